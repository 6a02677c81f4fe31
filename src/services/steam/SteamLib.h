// Opening the game-service client library at run time, its entry points, and the context that
// holds the interfaces the engine asked the client for.
#pragma once

#include "services/steam/SteamApi.h"

#include <string>

// The library's entry points; null until the library is open (and for a name it lacks).
struct SSteamEntryPoints {
    PFN_SteamAPI_Init Init = nullptr;
    PFN_SteamAPI_InitSafe InitSafe = nullptr;
    PFN_SteamClient Client = nullptr;
    PFN_SteamAPI_RunCallbacks RunCallbacks = nullptr;
    PFN_SteamAPI_Shutdown Shutdown = nullptr;
    PFN_SteamAPI_GetHSteamUser GetHSteamUser = nullptr;
    PFN_SteamAPI_GetHSteamPipe GetHSteamPipe = nullptr;
    PFN_SteamAPI_RegisterCallback RegisterCallback = nullptr;
    PFN_SteamAPI_UnregisterCallback UnregisterCallback = nullptr;
    PFN_SteamAPI_RegisterCallResult RegisterCallResult = nullptr;
    PFN_SteamAPI_UnregisterCallResult UnregisterCallResult = nullptr;
};
extern SSteamEntryPoints g_SteamAPI;

// The library's file name.
extern const char* const STEAM_LIBRARY_NAME;

// Opens the library (lazy binding) beside the executable, else beside the game file, and takes
// its entry points. False, with the reason in error, when neither opens.
bool LoadSteamLib(std::string& error);
// Leaves the library open: callbacks may still name code in it.
void UnloadSteamLib();

// The interfaces the client handed out, in the order they are asked for; the first one the
// client lacks stops the filling, so it and every later one stay null.
class CSteamAPIContext {
public:
    // Asks the client for every interface; false when one was missing.
    bool Init();
    // Forgets every interface.
    void Clear();

    ISteamClient* m_pSteamClient = nullptr;
    ISteamUser* m_pSteamUser = nullptr;
    ISteamFriends* m_pSteamFriends = nullptr;
    ISteamUtils* m_pSteamUtils = nullptr;
    void* m_pSteamMatchmaking = nullptr;
    void* m_pSteamMatchmakingServers = nullptr;
    ISteamUserStats* m_pSteamUserStats = nullptr;
    ISteamApps* m_pSteamApps = nullptr;
    void* m_pSteamNetworking = nullptr;
    ISteamRemoteStorage* m_pSteamRemoteStorage = nullptr;
    ISteamScreenshots* m_pSteamScreenshots = nullptr;
    void* m_pSteamHTTP = nullptr;
    void* m_pSteamUnifiedMessages = nullptr;
    void* m_pSteamController = nullptr;
    ISteamUGC* m_pSteamUGC = nullptr;
    void* m_pSteamAppList = nullptr;
    void* m_pSteamMusic = nullptr;
    void* m_pSteamMusicRemote = nullptr;
    void* m_pSteamHTMLSurface = nullptr;
    void* m_pSteamInventory = nullptr;
    void* m_pSteamVideo = nullptr;
};
extern CSteamAPIContext g_SteamContext;

// The client's warning hook: the text goes to the debug console.
void SteamAPIDebugTextHook(int severity, const char* text);
