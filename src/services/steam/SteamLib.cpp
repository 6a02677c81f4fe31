// Opening the game-service client library: it is looked for beside the executable, then beside
// the game file, opened with lazy binding and reached only through the entry points taken from
// it by name. The context then asks the client for each interface by its version string.

#include "services/steam/SteamLib.h"

#include "core/Console.h"
#include "platform/DataFile.h"
#include "platform/Shell.h"

#include <dlfcn.h>

// Finds the client library, resolves its functions by name, and collects the interface pointers
// the rest of the engine calls through. LoadSteamLib has to succeed before CSteamAPIContext::Init
// can do anything, because Init works through the pointers stored in g_SteamAPI. A function name
// that cannot be resolved does not fail the load; its slot stays null and a line goes to the
// console, so code using a slot has to test it first. Both globals are plain shared state with no
// locking here.
SSteamEntryPoints g_SteamAPI;
CSteamAPIContext g_SteamContext;
const char* const STEAM_LIBRARY_NAME = "libsteam_api.so";

namespace {

// Set by LoadSteamLib, read by Take, and not closed in this code, so the addresses in g_SteamAPI
// stay valid once taken.
void* s_library = nullptr;

// The folder part of a path ("" when it has none).
std::string FolderOf(const char* path)
{
    // A null path counts as empty. The last slash is dropped because Open adds its own:
    // "/opt/game/runner" gives "/opt/game".
    const std::string p = path ? path : "";
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

void* Open(const std::string& folder)
{
    const std::string path = folder + "/" + STEAM_LIBRARY_NAME;
    // The path holds a slash, so dlopen opens exactly that file and does not search the system's
    // library folders.
    return dlopen(path.c_str(), RTLD_LAZY);
}

template <class T>
void Take(T& slot, const char* name)
{
    // Clears any error left by an earlier call, so the text read below belongs to this lookup.
    dlerror();
    slot = (T)dlsym(s_library, name);
    if (!slot) {
        const char* error = dlerror();
        dbg_csol->Output("ERROR: Failed to find function %s :error %s\n", name, error ? error : "");
    }
}

void InitFunctions()
{
    Take(g_SteamAPI.Init, "SteamAPI_Init");
    Take(g_SteamAPI.InitSafe, "SteamAPI_InitSafe");
    Take(g_SteamAPI.Client, "SteamClient");
    Take(g_SteamAPI.RunCallbacks, "SteamAPI_RunCallbacks");
    Take(g_SteamAPI.Shutdown, "SteamAPI_Shutdown");
    Take(g_SteamAPI.GetHSteamUser, "SteamAPI_GetHSteamUser");
    Take(g_SteamAPI.GetHSteamPipe, "SteamAPI_GetHSteamPipe");
    Take(g_SteamAPI.RegisterCallback, "SteamAPI_RegisterCallback");
    Take(g_SteamAPI.UnregisterCallback, "SteamAPI_UnregisterCallback");
    Take(g_SteamAPI.RegisterCallResult, "SteamAPI_RegisterCallResult");
    Take(g_SteamAPI.UnregisterCallResult, "SteamAPI_UnregisterCallResult");
}

} // namespace

bool LoadSteamLib(std::string& error)
{
    const std::string exeFolder = FolderOf(GetExeName());
    s_library = Open(exeFolder);
    if (!s_library) {
        // dlerror hands out its message once and the next dl call replaces it, so it is read
        // before the second attempt.
        const char* why = dlerror();
        dbg_csol->Output("Error: Failed to load %s from  %s\n", STEAM_LIBRARY_NAME, exeFolder.c_str());
        dbg_csol->Output("dlerror:%s\n", why ? why : "");
        if (!g_pGameName) {
            dbg_csol->Output("GameName not set at this point\n");
        } else {
            s_library = Open(FolderOf(g_pGameName));
            if (!s_library) {
                why = dlerror();
                dbg_csol->Output("Error: Failed to load %s: %s\n", STEAM_LIBRARY_NAME, why ? why : "");
            }
        }
    }
    if (!s_library) {
        // The caller gets only the file name; the loader's own reasons are in the console lines
        // above.
        error = std::string("Error loading ") + STEAM_LIBRARY_NAME;
        return false;
    }
    InitFunctions();
    return true;
}

void UnloadSteamLib() {}

// A false result does not undo the work. If the client lacks ISteamApps, m_pSteamUserStats and
// those before it stay set, while m_pSteamNetworking and those after it are null, so users test
// the pointer they need.
bool CSteamAPIContext::Init()
{
    // Drops pointers from an earlier call, which a chain that stops early would otherwise leave in
    // place.
    Clear();
    if (!g_SteamAPI.Client || !g_SteamAPI.GetHSteamUser || !g_SteamAPI.GetHSteamPipe)
        return false;
    m_pSteamClient = g_SteamAPI.Client();
    if (!m_pSteamClient)
        return false;
    const HSteamUser user = g_SteamAPI.GetHSteamUser();
    const HSteamPipe pipe = g_SteamAPI.GetHSteamPipe();
    ISteamClient* c = m_pSteamClient;
    auto generic = [&](const char* version) { return c->GetISteamGenericInterface(user, pipe, version); };
    // Each getter runs only while every interface before it was had.
    return (m_pSteamUser = c->GetISteamUser(user, pipe, STEAMUSER_INTERFACE_VERSION))
        && (m_pSteamFriends = c->GetISteamFriends(user, pipe, STEAMFRIENDS_INTERFACE_VERSION))
        && (m_pSteamUtils = c->GetISteamUtils(pipe, STEAMUTILS_INTERFACE_VERSION))
        && (m_pSteamMatchmaking = generic(STEAMMATCHMAKING_INTERFACE_VERSION))
        && (m_pSteamMatchmakingServers = generic(STEAMMATCHMAKINGSERVERS_INTERFACE_VERSION))
        && (m_pSteamUserStats = c->GetISteamUserStats(user, pipe, STEAMUSERSTATS_INTERFACE_VERSION))
        && (m_pSteamApps = c->GetISteamApps(user, pipe, STEAMAPPS_INTERFACE_VERSION))
        && (m_pSteamNetworking = generic(STEAMNETWORKING_INTERFACE_VERSION))
        && (m_pSteamRemoteStorage = c->GetISteamRemoteStorage(user, pipe, STEAMREMOTESTORAGE_INTERFACE_VERSION))
        && (m_pSteamScreenshots = c->GetISteamScreenshots(user, pipe, STEAMSCREENSHOTS_INTERFACE_VERSION))
        && (m_pSteamHTTP = generic(STEAMHTTP_INTERFACE_VERSION))
        && (m_pSteamUnifiedMessages = generic(STEAMUNIFIEDMESSAGES_INTERFACE_VERSION))
        && (m_pSteamController = generic(STEAMCONTROLLER_INTERFACE_VERSION))
        && (m_pSteamUGC = c->GetISteamUGC(user, pipe, STEAMUGC_INTERFACE_VERSION))
        && (m_pSteamAppList = generic(STEAMAPPLIST_INTERFACE_VERSION))
        && (m_pSteamMusic = generic(STEAMMUSIC_INTERFACE_VERSION))
        && (m_pSteamMusicRemote = generic(STEAMMUSICREMOTE_INTERFACE_VERSION))
        && (m_pSteamHTMLSurface = generic(STEAMHTMLSURFACE_INTERFACE_VERSION))
        && (m_pSteamInventory = generic(STEAMINVENTORY_INTERFACE_VERSION))
        && (m_pSteamVideo = generic(STEAMVIDEO_INTERFACE_VERSION));
}

// Assigns a fresh object, so a new member is reset only if it has a default initializer. Nothing
// is released.
void CSteamAPIContext::Clear() { *this = CSteamAPIContext(); }

// The text is passed as an argument, so a percent sign in it is printed and not taken as a format.
// The severity is ignored.
void SteamAPIDebugTextHook(int, const char* text) { dbg_csol->Output("%s", text ? text : ""); }
