// The small synchronous services: the user and the application, the game's languages, other
// users' persona names and the overlay, whose active flag the friends callback keeps (scripts
// poll it; no event is raised).

#include "services/steam/SteamServices.h"

#include "core/Console.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamEvent.h"

namespace {

// Answers questions about the user, the application and the overlay straight from the client
// interfaces, and opens overlay pages. The interface pointers are read from the shared context on
// each call and tested for null, so a missing one gives a fallback value. Only the overlay's
// active flag is state of its own: it lives in an object made by Steam_Friends_Init, is updated by
// the client's callback and is gone after shutdown. The order of the names below is the page
// number scripts pass, so 0 is "Friends" and 5 "Achievements".
const char* const OVERLAY_PAGES[] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup", "Achievements"};
constexpr uint32_t OVERLAY_PAGE_COUNT = sizeof OVERLAY_PAGES / sizeof OVERLAY_PAGES[0];

class CSteamFriendsCallbacks {
public:
    CSteamFriendsCallbacks() : m_overlay(this, &CSteamFriendsCallbacks::OnGameOverlayActivated) {}

    void OnGameOverlayActivated(GameOverlayActivated_t* record)
    {
        m_bOverlayActive = record->m_bActive != 0;
        dbg_csol->Output(m_bOverlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }

    bool m_bOverlayActive = false;

private:
    CSteamCallback<CSteamFriendsCallbacks, GameOverlayActivated_t> m_overlay;
};

CSteamFriendsCallbacks* s_friends = nullptr;

} // namespace

void Steam_Friends_Init()
{
    // A repeated init replaces the old object, so only one callback stays registered and the flag
    // starts again as inactive.
    delete s_friends;
    s_friends = new CSteamFriendsCallbacks();
}

void Steam_Friends_Shutdown()
{
    delete s_friends;
    s_friends = nullptr;
}

bool Steam_User_IsLoggedOn()
{
    ISteamUser* user = g_SteamContext.m_pSteamUser;
    return user && user->BLoggedOn();
}

uint64_t Steam_User_GetSteamID()
{
    ISteamUser* user = g_SteamContext.m_pSteamUser;
    return user ? user->GetSteamID().ConvertToUint64() : 0;
}

// The account id is the low 32 bits of the 64-bit id; without a user interface both are 0.
uint32_t Steam_User_GetAccountID() { return (uint32_t)(Steam_User_GetSteamID() & 0xFFFFFFFFu); }

uint32_t Steam_Utils_GetAppId()
{
    ISteamUtils* utils = g_SteamContext.m_pSteamUtils;
    return utils ? utils->GetAppID() : 0;
}

bool Steam_Utils_IsOverlayEnabled()
{
    ISteamUtils* utils = g_SteamContext.m_pSteamUtils;
    return utils && utils->IsOverlayEnabled();
}

const char* Steam_Apps_CurrentGameLanguage()
{
    ISteamApps* apps = g_SteamContext.m_pSteamApps;
    return apps ? apps->GetCurrentGameLanguage() : nullptr;
}

const char* Steam_Apps_AvailableGameLanguages()
{
    ISteamApps* apps = g_SteamContext.m_pSteamApps;
    return apps ? apps->GetAvailableGameLanguages() : nullptr;
}

const char* Steam_Friends_GetPersonaName()
{
    ISteamFriends* friends = g_SteamContext.m_pSteamFriends;
    return friends ? friends->GetPersonaName() : "Unknown";
}

int Steam_Friends_GetUserPersonaName(uint64_t id)
{
    ISteamFriends* friends = g_SteamContext.m_pSteamFriends;
    // The id is drawn before anything is tested, so the script gets one even when no event will
    // follow.
    const int request = Steam_NextRequestId();
    // True: the client fetches the user first; a later call finds the name at hand.
    if (!friends || friends->RequestUserInformation(CSteamID(id), true))
        return request;
    // Reached only when the client already has the user's data. The event is queued, not run here,
    // so the script receives the id before the event that carries it.
    CSteamEventMap event;
    event.Number("id", request);
    event.Text("event_type", "user_persona_name");
    event.Text("persona_name", friends->GetFriendPersonaName(CSteamID(id)));
    event.Int64("steamid", (int64_t)id);
    event.Raise();
    return request;
}

int Steam_Friends_ActivateGameOverlay(int32_t page)
{
    ISteamFriends* friends = g_SteamContext.m_pSteamFriends;
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is not
    // below the 6 pages.
    if ((uint32_t)page >= OVERLAY_PAGE_COUNT || !friends)
        return 0;
    friends->ActivateGameOverlay(OVERLAY_PAGES[page]);
    return 1;
}

bool Steam_Friends_IsOverlayActive() { return s_friends && s_friends->m_bOverlayActive; }

int Steam_Friends_ActivateOverlayBrowser(const char* url)
{
    if (ISteamFriends* friends = g_SteamContext.m_pSteamFriends)
        friends->ActivateGameOverlayToWebPage(url ? url : "");
    // The result is 1 even without a friends interface; it does not tell whether the overlay
    // opened.
    return 1;
}

int Steam_Friends_ActivateOverlayUser(const char* dialog, uint64_t id)
{
    if (ISteamFriends* friends = g_SteamContext.m_pSteamFriends)
        friends->ActivateGameOverlayToUser(dialog ? dialog : "", CSteamID(id));
    return 1;
}

int Steam_Friends_ActivateOverlayStore(uint32_t app)
{
    if (ISteamFriends* friends = g_SteamContext.m_pSteamFriends)
        friends->ActivateGameOverlayToStore(app, 0);
    return 1;
}
