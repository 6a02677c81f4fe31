// The game-service layer's start, pump and shutdown. The start runs once an application id is
// known: from the header (a development id, for which the client library expects the id in
// "steam_appid.txt" beside the executable) or from the release setting. It opens the client
// library, starts its session and then each service in a fixed order. A failed start is final
// for the process; without an id nothing is loaded and a later call may still start.

#include "services/Steam.h"

#include "core/Console.h"
#include "platform/Shell.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamServices.h"
#include "services/steam/SteamUserStats.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int g_SteamAppId = 0;
bool g_bUseSteam = false;
bool g_bSteamInitialised = false;
bool g_bSteamInitFailed = false;

namespace {

// The reason of the last failed start (empty: none given).
std::string s_errorMsg;

constexpr size_t APPID_PATH_MAX = 1024;

// The development id goes into "steam_appid.txt" beside the executable, as bare decimal text.
void WriteAppIdFile(int id)
{
    std::string folder = GetExeName();
    folder = folder.substr(0, folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
    const std::string path = folder + "/steam_appid.txt";
    FILE* f = path.size() < APPID_PATH_MAX ? fopen(path.c_str(), "wb") : nullptr;
    if (!f) {
        dbg_csol->Output("Failed to open %s\n", path.c_str());
        return;
    }
    dbg_csol->Output("steamfile:%s\n", path.c_str());
    fprintf(f, "%d", id);
    fclose(f);
}

void Fail()
{
    g_bSteamInitFailed = true;
    if (!s_errorMsg.empty())
        dbg_csol->Output("SteamInit failed: %s\n", s_errorMsg.c_str());
    else
        dbg_csol->Output("SteamInit failed with no msg\n");
    UnloadSteamLib();
}

} // namespace

void MacAppSteamInit(const char* text)
{
    long value = strtol(text ? text : "", nullptr, 10);
    // An id must survive being negated as a 32-bit number.
    if (value < -INT_MAX || value > INT_MAX) {
        dbg_csol->Output("MacAppSteamInit: the id %s is out of range\n", text);
        value = 0;
    }
    const int id = (int)value;
    dbg_csol->Output("MacAppSteamInit %d\n", id);
    if (id == 0)
        return;
    g_SteamAppId = -id;
    Steam_Init();
}

void Steam_Init()
{
    if (g_bSteamInitialised || g_bSteamInitFailed) {
        dbg_csol->Output("Steam already initialised\n");
        return;
    }
    if (g_SteamAppId != 0) {
        g_bUseSteam = true;
        if (g_SteamAppId < 0)
            dbg_csol->Output("Steam being initialised with appId %d\n", -g_SteamAppId);
        else
            WriteAppIdFile(g_SteamAppId);
    }
    if (!g_bUseSteam)
        return;
    dbg_csol->Output("Steam_Init\n");
    s_errorMsg.clear();
    if (!LoadSteamLib(s_errorMsg)) {
        dbg_csol->Output("Failed LoadSteamLib() call: %s\n", s_errorMsg.c_str());
        Fail();
        return;
    }
    dbg_csol->Output("Steam - SteamAPI_InitSafe\n");
    // A library without the entry points the layer needs cannot start a session.
    if (!g_SteamAPI.InitSafe || !g_SteamAPI.InitSafe()) {
        dbg_csol->Output("SteamAPI_InitSafe() failed\n");
        s_errorMsg = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        dbg_csol->Output("Steam_Init\n");
        Fail();
        return;
    }
    g_SteamContext.Init();
    dbg_csol->Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (g_SteamContext.m_pSteamClient)
        g_SteamContext.m_pSteamClient->SetWarningMessageHook(SteamAPIDebugTextHook);
    dbg_csol->Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    dbg_csol->Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    dbg_csol->Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    dbg_csol->Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    dbg_csol->Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    g_bSteamInitialised = true;
    dbg_csol->Output("g_bSteamInitialised being set to true");
    dbg_csol->Output("Steam_Init\n");
    dbg_csol->Output("LoadSteamLib and _steamInit both ok\n");
}

void Steam_Process()
{
    if (!g_bSteamInitialised)
        return;
    if (g_SteamAPI.RunCallbacks)
        g_SteamAPI.RunCallbacks();
    Steam_UserStats_Process();
}

void Steam_Shutdown()
{
    if (!g_bSteamInitialised)
        return;
    dbg_csol->Output("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    // Results still awaited would name handlers that are about to go.
    CSteamCallResultBase::DeleteAll();
    if (g_SteamAPI.Shutdown)
        g_SteamAPI.Shutdown();
    g_bSteamInitialised = false;
    g_SteamContext.Clear();
    UnloadSteamLib();
}

bool Steam_IsInitialised() { return g_bSteamInitialised; }
