// The development package: with no game file the runner fetches "GameAssetsMac.zip" from the
// development host named in its settings, expands it into the save area and runs the
// "game.ios" of its "assets" folder; a game archive named on the command line is expanded the
// same way. The settings are an ini file in the user's configuration folder, written with the
// loopback host and the default port when empty. The download panel's lines go to the debug
// console.
//
// The package is code that the runner then executes, and the host offers no signature: it is
// fetched only from the configured host (a host or port that would make the address name
// another one is refused), and a failed attempt is retried after a second, not at once.
#include "platform/AppDelegate.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"
#include "platform/LoadSave.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/SupportFile.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kSettingsFile = "settings.ini";
const char* const kSettingsSection = "Development";
const char* const kHostKey = "host_ip_address_preference";
const char* const kPortKey = "host_port_preference";
const char* const kDefaultHost = "127.0.0.1";
const char* const kDefaultPort = "51268";
const char* const kPackageName = "GameAssetsMac.zip";
// The download and expansion paths are built in buffers of this size.
constexpr size_t kPathCapacity = 1024;
constexpr int64_t kRetryDelay = 1000000;

// $XDG_CONFIG_HOME/<name>/ (default ~/.config/<name>/); "" without a home.
std::string SettingsFolder(const char* name)
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.config";
    return base.empty() ? base : base + "/" + name + "/";
}

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could end the host
// part of an address early (no '/', '@', '?', '#' or blank).
bool IsHost(const std::string& host)
{
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
    return !host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
                                std::string::npos;
}

bool IsPort(const std::string& port)
{
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long n = strtol(port.c_str(), nullptr, 10);
    return n > 0 && n < 65536;
}

void DownloadDone(void* user, bool finished, int status, const char* error)
{
    static_cast<Mac_RunnerAppDelegate*>(user)->requestDone(finished, status, error);
}

} // namespace

void Mac_RunnerAppDelegate::panelMessage(const char* text) { dbg_csol->Output("Download: %s\n", text); }

void Mac_RunnerAppDelegate::stateNoGame()
{
    if (Platform_GetTime() < m_nextDownload)
        return;
    const std::string folder = SettingsFolder(m_gameName);
    const std::string path = folder.empty() ? folder : folder + kSettingsFile;
    IniFile settings;
    int length = 0;
    if (char* text = LoadSave::_FileExists(path.c_str()) ? LoadSave::_ReadFile(path.c_str(), &length) : nullptr) {
        settings.SetText(std::string(text, (size_t)length).c_str());
        MemoryManager::Free(text);
    }
    const std::string host = settings.ReadString(kSettingsSection, kHostKey, "");
    const std::string port = settings.ReadString(kSettingsSection, kPortKey, "");
    currentRequest = 0;
    if (host.empty() || port.empty()) {
        settings.SetKey(kSettingsSection, kHostKey, kDefaultHost);
        settings.SetKey(kSettingsSection, kPortKey, kDefaultPort);
        char* text = settings.WriteIniFile();
        const bool written = !folder.empty() && ForceDirectories(folder.c_str()) &&
                             LoadSave::_WriteFile(path.c_str(), text, (int)strlen(text));
        MemoryManager::Free(text);
        if (!written) {
            dbg_csol->Output("The development host settings cannot be written to %s\n", path.c_str());
            m_nextDownload = Platform_GetTime() + kRetryDelay;
        } else {
            dbg_csol->Output("Development host settings: %s\n", path.c_str());
        }
        return;
    }
    m_nextDownload = Platform_GetTime() + kRetryDelay;
    if (!IsHost(host) || !IsPort(port)) {
        dbg_csol->Output("The development host \"%s\" port \"%s\" in %s is no host name and port\n", host.c_str(),
                         port.c_str(), path.c_str());
        return;
    }
    const std::string destination = std::string(GetSavePrePend()) + "game/" + kPackageName;
    if (destination.size() >= kPathCapacity) {
        dbg_csol->Output("The save folder's path is too long for the development package\n");
        return;
    }
    EnsureDirectoryIsCreated(destination.c_str());
    const std::string url = "http://" + host + ":" + port + "/" + kPackageName;
    dbg_csol->Output("Download: %s port %s\n", host.c_str(), port.c_str());
    panelMessage("Connecting...");
    currentRequest = Platform_HttpDownload(url.c_str(), destination.c_str(), DownloadDone, this);
    if (!currentRequest) {
        dbg_csol->Output("Download Error : %s\n", Platform_GetError());
        return;
    }
    enterState(eEngineState_Downloading);
}

void Mac_RunnerAppDelegate::requestDone(bool finished, int status, const char* error)
{
    (void)status; // a response of any status is expanded; a page that is no archive fails there
    if (error) {
        dbg_csol->Output("Download Error : %s\n", error);
        if (finished || currentRequest)
            panelMessage(error);
    }
    if (!currentRequest)
        return;
    currentRequest = 0;
    if (finished) {
        enterState(eEngineState_Downloaded);
    } else {
        m_nextDownload = Platform_GetTime() + kRetryDelay;
        enterState(eEngineState_Retry);
    }
}

void Mac_RunnerAppDelegate::restartDownload()
{
    if (currentRequest)
        Platform_HttpCancel(currentRequest);
    currentRequest = 0;
    enterState(eEngineState_NoGame);
}

void Mac_RunnerAppDelegate::stateExpand()
{
    const std::string folder = std::string(GetSavePrePend()) + "game";
    const std::string archive = g_pGameName ? std::string(g_pGameName) : folder + "/" + kPackageName;
    const std::string assets = folder + "/assets";
    const std::string game = assets + "/game.ios";
    if (game.size() >= kPathCapacity || archive.size() >= kPathCapacity) {
        dbg_csol->Output("The save folder's path is too long for the development package\n");
        m_nextDownload = Platform_GetTime() + kRetryDelay;
        enterState(eEngineState_NoGame);
        return;
    }
    ForceDirectories(assets.c_str());
    dbg_csol->Output("game name - %s\n", archive.c_str());
    dbg_csol->Output("game dir name - %s\n", folder.c_str());
    dbg_csol->Output("assets dir name - %s\n", assets.c_str());
    const int entries = LoadSave::_ExpandCompressedFile(folder.c_str(), archive.c_str(), nullptr, 0, 0);
    if (entries <= 0) {
        panelMessage("Error on Expand, will retry...");
    } else if (LoadSave::_FileExists(game.c_str())) {
        snprintf(g_requestedExecutableFile, sizeof g_requestedExecutableFile, "%s", game.c_str());
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup(game.c_str());
        g_InitFilePathBuffer = false;
        enterState(eEngineState_Startup);
        return;
    } else {
        panelMessage("Not an iOS package, will retry...");
    }
    m_nextDownload = Platform_GetTime() + kRetryDelay;
    enterState(eEngineState_NoGame);
}
