// The stand-in client's interfaces over the state: every version string gets an interface, and
// every call is logged with its arguments. Asynchronous calls queue their result for the next
// pump. Cloud files and screenshots (StandInStorage.cpp) and workshop items (StandInUGC.cpp) are
// served in files of their own.

#include "StandIn.h"

#include <algorithm>
#include <cinttypes>

namespace standin {

namespace {

class CUser final : public ISteamUser {
public:
    bool BLoggedOn() override
    {
        Log("BLoggedOn");
        return g_state.loggedOn;
    }
    CSteamID GetSteamID() override
    {
        Log("GetSteamID");
        return CSteamID(g_state.userId);
    }
};

// The persona name of a known user, null for others.
const char* KnownName(uint64_t id)
{
    auto it = g_state.personas.find(id);
    if (it != g_state.personas.end())
        return it->second.c_str();
    return id == g_state.userId ? g_state.userName.c_str() : nullptr;
}

class CFriends final : public ISteamFriends {
public:
    const char* GetPersonaName() override
    {
        Log("GetPersonaName");
        return g_state.userName.c_str();
    }
    const char* GetFriendPersonaName(CSteamID id) override
    {
        Log("GetFriendPersonaName %" PRIu64, id.ConvertToUint64());
        const char* name = KnownName(id.ConvertToUint64());
        return name ? name : "";
    }
    bool RequestUserInformation(CSteamID id, bool nameOnly) override
    {
        Log("RequestUserInformation %" PRIu64 " %d", id.ConvertToUint64(), nameOnly ? 1 : 0);
        return KnownName(id.ConvertToUint64()) == nullptr;
    }
    void ActivateGameOverlay(const char* dialog) override { Log("ActivateGameOverlay %s", dialog); }
    void ActivateGameOverlayToUser(const char* dialog, CSteamID id) override
    {
        Log("ActivateGameOverlayToUser %s %" PRIu64, dialog, id.ConvertToUint64());
    }
    void ActivateGameOverlayToWebPage(const char* url) override { Log("ActivateGameOverlayToWebPage %s", url); }
    void ActivateGameOverlayToStore(AppId_t app, int flag) override
    {
        Log("ActivateGameOverlayToStore %u %d", app, flag);
    }
};

class CUtils final : public ISteamUtils {
public:
    AppId_t GetAppID() override
    {
        Log("GetAppID");
        return g_state.appId;
    }
    bool IsOverlayEnabled() override
    {
        Log("IsOverlayEnabled");
        return true;
    }
};

class CApps final : public ISteamApps {
public:
    const char* GetCurrentGameLanguage() override
    {
        Log("GetCurrentGameLanguage");
        return g_state.language.c_str();
    }
    const char* GetAvailableGameLanguages() override
    {
        Log("GetAvailableGameLanguages");
        return g_state.languages.c_str();
    }
};

SBoard* Board(SteamLeaderboard_t handle)
{
    return handle >= 1 && handle <= g_state.boards.size() ? &g_state.boards[handle - 1] : nullptr;
}

SteamLeaderboard_t BoardHandle(const char* name)
{
    for (size_t i = 0; i < g_state.boards.size(); ++i)
        if (g_state.boards[i].name == name)
            return i + 1;
    return 0;
}

class CUserStats final : public ISteamUserStats {
public:
    bool RequestCurrentStats() override
    {
        Log("RequestCurrentStats");
        return true;
    }
    bool GetStat(const char* name, int32_t* value) override
    {
        Log("GetStat %s int", name);
        auto it = g_state.stats.find(name);
        if (it == g_state.stats.end())
            return false;
        *value = (int32_t)it->second;
        return true;
    }
    bool GetStat(const char* name, float* value) override
    {
        Log("GetStat %s float", name);
        auto it = g_state.stats.find(name);
        if (it == g_state.stats.end())
            return false;
        *value = (float)it->second;
        return true;
    }
    bool SetStat(const char* name, int32_t value) override
    {
        Log("SetStat %s %d", name, value);
        return Set(name, value);
    }
    bool SetStat(const char* name, float value) override
    {
        Log("SetStat %s %g", name, value);
        return Set(name, value);
    }
    bool UpdateAvgRateStat(const char* name, float count, double length) override
    {
        Log("UpdateAvgRateStat %s %g %g", name, count, length);
        return length > 0 && Set(name, count / length);
    }
    bool GetAchievement(const char* name, bool* achieved) override
    {
        Log("GetAchievement %s", name);
        auto it = g_state.achievements.find(name);
        if (it == g_state.achievements.end())
            return false;
        *achieved = it->second;
        return true;
    }
    bool SetAchievement(const char* name) override
    {
        Log("SetAchievement %s", name);
        return Achieve(name, true);
    }
    bool ClearAchievement(const char* name) override
    {
        Log("ClearAchievement %s", name);
        return Achieve(name, false);
    }
    bool StoreStats() override
    {
        Log("StoreStats");
        return !TakeFailure("StoreStats");
    }
    bool ResetAllStats(bool achievementsToo) override
    {
        Log("ResetAllStats %d", achievementsToo ? 1 : 0);
        for (auto& s : g_state.stats)
            s.second = 0;
        if (achievementsToo)
            for (auto& a : g_state.achievements)
                a.second = false;
        return true;
    }
    SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override
    {
        Log("FindOrCreateLeaderboard %s %d %d", name, sort, display);
        if (!BoardHandle(name))
            g_state.boards.push_back({name, {}});
        return Result("FindOrCreateLeaderboard", LeaderboardFindResult_t{BoardHandle(name), 1});
    }
    SteamAPICall_t FindLeaderboard(const char* name) override
    {
        Log("FindLeaderboard %s", name);
        const SteamLeaderboard_t handle = BoardHandle(name);
        return Result("FindLeaderboard", LeaderboardFindResult_t{handle, (uint8_t)(handle != 0)});
    }
    const char* GetLeaderboardName(SteamLeaderboard_t board) override
    {
        const SBoard* b = Board(board);
        return b ? b->name.c_str() : "";
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, ELeaderboardDataRequest kind, int32_t start,
                                              int32_t end) override
    {
        Log("DownloadLeaderboardEntries %" PRIu64 " %d %d %d", board, (int)kind, start, end);
        std::vector<SEntry> picked;
        if (const SBoard* b = Board(board)) {
            int32_t userRank = 0;
            for (const SEntry& e : b->entries)
                if (e.id == g_state.userId)
                    userRank = e.rank;
            for (const SEntry& e : b->entries) {
                const bool global = kind == k_ELeaderboardDataRequestGlobal && e.rank >= start && e.rank <= end;
                // The range around the user in 64 bits: a start or end near the ends of int32 wraps.
                const bool around = kind == k_ELeaderboardDataRequestGlobalAroundUser && userRank > 0
                    && e.rank >= (int64_t)userRank + start && e.rank <= (int64_t)userRank + end;
                if (global || around || kind == k_ELeaderboardDataRequestFriends)
                    picked.push_back(e);
            }
        }
        m_downloads.push_back(picked);
        return Result("DownloadLeaderboardEntries",
                      LeaderboardScoresDownloaded_t{board, m_downloads.size(), (int32_t)picked.size()});
    }
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index, LeaderboardEntry_t* entry,
                                       int32_t* details, int32_t maxDetails) override
    {
        if (entries < 1 || entries > m_downloads.size() || index < 0
            || (size_t)index >= m_downloads[entries - 1].size())
            return false;
        const SEntry& e = m_downloads[entries - 1][(size_t)index];
        *entry = LeaderboardEntry_t{CSteamID(e.id), e.rank, e.score, (int32_t)e.details.size(), 0};
        const size_t n = std::min(e.details.size(), (size_t)std::max(maxDetails, 0));
        std::copy(e.details.begin(), e.details.begin() + (long)n, details);
        return true;
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, ELeaderboardUploadScoreMethod method, int32_t score,
                                          const int32_t* details, int32_t count) override
    {
        std::string values;
        for (int32_t i = 0; i < count; ++i)
            values += " " + std::to_string(details[i]);
        Log("UploadLeaderboardScore %s %d %d %d%s", GetLeaderboardName(board), (int)method, score, count,
            values.c_str());
        bool changed = false;
        if (SBoard* b = Board(board)) {
            auto it = std::find_if(b->entries.begin(), b->entries.end(),
                                   [](const SEntry& e) { return e.id == g_state.userId; });
            if (it == b->entries.end()) {
                b->entries.push_back({g_state.userId, score, (int32_t)b->entries.size() + 1, {}});
                it = b->entries.end() - 1;
                changed = true;
            } else if (method == k_ELeaderboardUploadScoreMethodForceUpdate || score > it->score) {
                it->score = score;
                changed = true;
            }
            if (changed)
                it->details.assign(details, details + count);
        }
        return Result("UploadLeaderboardScore",
                      LeaderboardScoreUploaded_t{(uint8_t)(Board(board) != nullptr), board, score, (uint8_t)changed, 0, 0});
    }

private:
    static bool Set(const char* name, double value)
    {
        auto it = g_state.stats.find(name);
        if (it == g_state.stats.end())
            return false;
        it->second = value;
        return true;
    }
    static bool Achieve(const char* name, bool on)
    {
        auto it = g_state.achievements.find(name);
        if (it == g_state.achievements.end())
            return false;
        it->second = on;
        return true;
    }

    std::vector<std::vector<SEntry>> m_downloads;
};

// Untyped interfaces the engine asks for but never calls.
int s_generic;

class CClient final : public ISteamClient {
public:
    ISteamUser* GetISteamUser(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamUser %s", version);
        return &m_user;
    }
    ISteamFriends* GetISteamFriends(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamFriends %s", version);
        return &m_friends;
    }
    ISteamUtils* GetISteamUtils(HSteamPipe, const char* version) override
    {
        Log("GetISteamUtils %s", version);
        return &m_utils;
    }
    ISteamUserStats* GetISteamUserStats(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamUserStats %s", version);
        return &m_stats;
    }
    ISteamApps* GetISteamApps(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamApps %s", version);
        return &m_apps;
    }
    ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamRemoteStorage %s", version);
        return RemoteStorage();
    }
    ISteamScreenshots* GetISteamScreenshots(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamScreenshots %s", version);
        return Screenshots();
    }
    ISteamUGC* GetISteamUGC(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamUGC %s", version);
        return UGC();
    }
    void* GetISteamGenericInterface(HSteamUser, HSteamPipe, const char* version) override
    {
        Log("GetISteamGenericInterface %s", version);
        return &s_generic;
    }
    void SetWarningMessageHook(SteamAPIWarningMessageHook_t) override { Log("SetWarningMessageHook"); }

private:
    CUser m_user;
    CFriends m_friends;
    CUtils m_utils;
    CUserStats m_stats;
    CApps m_apps;
};

} // namespace

ISteamClient* Client()
{
    static CClient client;
    return &client;
}

} // namespace standin
