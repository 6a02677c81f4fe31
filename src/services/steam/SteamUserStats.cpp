// The user's statistics and achievements. They are requested at the start; until the client
// has sent them every operation gives 0 and changes nothing. A successful change marks a store,
// and the step stores once, keeping the mark while the client refuses the store.

#include "services/steam/SteamUserStats.h"

#include "core/Console.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamLeaderboards.h"
#include "services/steam/SteamServices.h"

namespace {

// Opened by OnUserStatsReceived alone and closed by Init and Shutdown. ReadyStats tests it on
// behalf of the operations below.
bool m_bStatsReady = false;
// However many changes a step makes, they share this one mark and so cost one StoreStats call.
bool m_bStoreStats = false;

// Whether a record's game id names the running application (its upper 32 bits zero).
bool IsThisGame(uint64_t gameId) { return gameId == (uint64_t)Steam_Utils_GetAppId(); }

// Its three members connect client callbacks to the handlers for as long as the object lives, so
// creating and deleting it switches the listening on and off. The handlers touch the file's flags
// and the console, not the object's own state.
class UserStatCallbacks {
public:
    UserStatCallbacks()
        : m_stored(this, &UserStatCallbacks::OnUserStatsStored),
          m_achievementStored(this, &UserStatCallbacks::OnAchievementStored),
          m_received(this, &UserStatCallbacks::OnUserStatsReceived)
    {
    }

private:
    void OnUserStatsReceived(UserStatsReceived_t* record)
    {
        if (!IsThisGame(record->m_nGameID))
            return;
        // A failed request leaves the ready flag as it was and is not repeated here, so after a
        // failed first request the operations go on giving 0.
        if (record->m_eResult != k_EResultOK) {
            dbg_csol->Output("RequestStats - failed: %d\n", record->m_eResult);
            return;
        }
        dbg_csol->Output("Received stats and achievements from Steam\n");
        m_bStatsReady = true;
    }
    // Reports to the console and nothing more. The store mark was already cleared when the client
    // accepted the call, so a failure told here does not bring about another store.
    void OnUserStatsStored(UserStatsStored_t* record)
    {
        if (!IsThisGame(record->m_nGameID))
            return;
        if (record->m_eResult == k_EResultOK)
            dbg_csol->Output("StoreStats - success\n");
        else if (record->m_eResult == k_EResultInvalidParam)
            dbg_csol->Output("StoreStats - some failed to validate\n");
        else
            dbg_csol->Output("Error storing stats\n");
    }
    void OnAchievementStored(UserAchievementStored_t* record)
    {
        if (IsThisGame(record->m_nGameID))
            dbg_csol->Output("achievement store SUCCESS\n");
    }

    // Registered in this order.
    CSteamCallback<UserStatCallbacks, UserStatsStored_t> m_stored;
    CSteamCallback<UserStatCallbacks, UserAchievementStored_t> m_achievementStored;
    CSteamCallback<UserStatCallbacks, UserStatsReceived_t> m_received;
};

UserStatCallbacks* s_callbacks = nullptr;

// The statistics interface once the statistics are at hand, else null.
ISteamUserStats* ReadyStats(const char* name = "")
{
    // The default name is not null, so callers without a name pass this test, while a script's
    // null name is treated like statistics that are not ready.
    return m_bStatsReady && name ? g_SteamContext.m_pSteamUserStats : nullptr;
}

// 1 and a store marked when the change succeeded, else 0.
int Changed(bool ok)
{
    if (ok)
        m_bStoreStats = true;
    return ok ? 1 : 0;
}

} // namespace

void Steam_UserStats_Init()
{
    // Deleting first makes a repeated Init harmless to the callbacks: the old object goes before
    // the new one registers, so no record is handled twice.
    delete s_callbacks;
    s_callbacks = new UserStatCallbacks();
    Steam_Leaderboards_Init();
    // The flags are cleared and the callbacks registered before the request goes out, so its
    // answer finds a handler and cannot be wiped by this reset.
    m_bStatsReady = m_bStoreStats = false;
    if (ISteamUserStats* stats = g_SteamContext.m_pSteamUserStats)
        stats->RequestCurrentStats();
}

void Steam_UserStats_Process()
{
    ISteamUserStats* stats = ReadyStats();
    if (!m_bStoreStats || !stats)
        return;
    dbg_csol->Output("StoreStats called\n");
    // True means that the client took the request. On false the mark stays, and the next step
    // tries again.
    if (stats->StoreStats())
        m_bStoreStats = false;
}

void Steam_UserStats_Shutdown()
{
    delete s_callbacks;
    s_callbacks = nullptr;
    Steam_Leaderboards_Shutdown();
    m_bStatsReady = m_bStoreStats = false;
}

bool Steam_UserStats_StatsReady() { return m_bStatsReady; }

int Steam_UserStats_SetAchievement(const char* name)
{
    ISteamUserStats* stats = ReadyStats(name);
    return stats ? Changed(stats->SetAchievement(name)) : 0;
}

int Steam_UserStats_GetAchievement(const char* name)
{
    ISteamUserStats* stats = ReadyStats(name);
    bool achieved = false;
    // An unknown name or a failed read gives 0, the same as an achievement not yet earned.
    return stats && stats->GetAchievement(name, &achieved) && achieved ? 1 : 0;
}

int Steam_UserStats_ClearAchievement(const char* name)
{
    ISteamUserStats* stats = ReadyStats(name);
    return stats ? Changed(stats->ClearAchievement(name)) : 0;
}

int Steam_UserStats_SetStatInt(const char* name, int32_t value)
{
    ISteamUserStats* stats = ReadyStats(name);
    // The int32_t argument picks the integer overload of SetStat; the float setter below picks the
    // other one. The client refuses a call whose type differs from the statistic's definition,
    // which then gives 0 and marks no store.
    return stats ? Changed(stats->SetStat(name, value)) : 0;
}

int Steam_UserStats_SetStatFloat(const char* name, float value)
{
    ISteamUserStats* stats = ReadyStats(name);
    return stats ? Changed(stats->SetStat(name, value)) : 0;
}

int Steam_UserStats_SetStatAvgRate(const char* name, float count, double length)
{
    ISteamUserStats* stats = ReadyStats(name);
    // Passes on this session's count and length; the client works out the running average itself.
    return stats ? Changed(stats->UpdateAvgRateStat(name, count, length)) : 0;
}

int32_t Steam_UserStats_GetStatInt(const char* name)
{
    ISteamUserStats* stats = ReadyStats(name);
    int32_t value = 0;
    // The value is used just when GetStat succeeds, so a 0 may be a stored zero or a failed read.
    return stats && stats->GetStat(name, &value) ? value : 0;
}

float Steam_UserStats_GetStatFloat(const char* name)
{
    ISteamUserStats* stats = ReadyStats(name);
    float value = 0;
    return stats && stats->GetStat(name, &value) ? value : 0.0f;
}

// The client presents an average-rate statistic as a float, so the plain float getter reads it.
float Steam_UserStats_GetStatAvgRate(const char* name) { return Steam_UserStats_GetStatFloat(name); }

void Steam_UserStats_ResetAllStats()
{
    if (ISteamUserStats* stats = ReadyStats()) {
        // The argument tells whether achievements are reset too. Unlike the setters, a reset marks
        // the store without looking at the call's return value.
        stats->ResetAllStats(false);
        m_bStoreStats = true;
    }
}

void Steam_UserStats_ResetAllStatsAndAchievements()
{
    if (ISteamUserStats* stats = ReadyStats()) {
        stats->ResetAllStats(true);
        m_bStoreStats = true;
    }
}
