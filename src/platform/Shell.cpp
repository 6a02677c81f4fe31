// The platform's start, frame and end of a run, as the engine-state machine calls them, and the
// two fixed folders every path is built on: the file prefix (the game file's folder) and the
// save prefix (the per-user save folder). The file layer keeps both; this module recomputes them
// when the game file changes and after every run.
#include "platform/Shell.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/AppDelegate.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"
#include "platform/LoadSave.h"
#include "platform/ShellHooks.h"
#include "platform/StartOptions.h"
#include "platform/SupportFile.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

int g_MajorVersion = 1;
int g_MinorVersion = 0;
int g_BuildVersion = 0;
int g_argc = 0;
char** g_argv = nullptr;
bool g_InitFilePathBuffer = true;
bool g_FirstRun = true;

namespace {

// The command line of the first run: the arguments after the program's path, each followed by
// a blank (one holding a blank in double quotes, so that it stays one token), then the game file
// when it came with the application.
std::string FirstCommandLine()
{
    std::string line;
    for (int i = 1; i < g_argc; ++i) {
        const char* a = g_argv[i] ? g_argv[i] : "";
        line += strchr(a, ' ') ? std::string("\"") + a + "\"" : std::string(a);
        line += ' ';
    }
    if (g_PackageBuild)
        line += std::string("-game \"") + (g_pGameName ? g_pGameName : g_requestedExecutableFile) + "\"";
    return line;
}

// The first start-up pass. The window is titled by options.ini's display name as the file is
// read; without one it takes the header's display name (a game made without options.ini), and
// without that it keeps the application's name.
bool FirstPass()
{
    const bool ok = g_ShellCallbacks.init() && g_ShellCallbacks.beginToEnd();
    const bool iniNamesGame = g_pGameINI && g_pGameINI->ReadString("Mac", "DisplayName", nullptr);
    if (!iniNamesGame && g_pGameDisplayName && *g_pGameDisplayName)
        macRunnerDelegate->propagateGameName(g_pGameDisplayName);
    return ok;
}

} // namespace

bool Mac_Startup()
{
    dbg_csol->Output("\n***************************************\n*     Zumo Games Mac Runner V0.1      *\n"
                     "***************************************\t \n");
    if (!g_bLaunchedFromPlayer && !g_pCommandLine) {
        g_pCommandLine = KZStrDup(FirstCommandLine().c_str());
        dbg_csol->Output("CommandLine: %s\n", g_pCommandLine);
    }
    MemoryManager::Init();
    dbg_csol->Output("MemoryManager allocated: %d\n", (int)MemoryManager::m_Total);
    dbg_csol->Output("Processing command line %s\n", g_pCommandLine ? g_pCommandLine : "");
    g_ShellCallbacks.commandLine(g_pCommandLine);
    return FirstPass();
}

bool Mac_Restart()
{
    // The restart's words stay whole (a name may hold blanks or quotes); without any the first
    // run's command line is used again.
    if (g_nRestartArgC > 0)
        g_ShellCallbacks.commandArguments(g_nRestartArgC, g_pRestartArgV);
    else
        g_ShellCallbacks.commandLine(g_pCommandLine);
    return FirstPass();
}

int Mac_Process() { return g_ShellCallbacks.process(); }

void Mac_End()
{
    if (!Run_Running)
        g_ShellCallbacks.endGame();
    g_ShellCallbacks.endOfGame();
    g_ShellCallbacks.quit();
    g_ShellCallbacks.runGame();
    g_ShellCallbacks.finalizeRun();
    g_InitFilePathBuffer = false;
}

// ---- Prefixes and paths ----

const char* sysFilePrePendOf(const char* gameName, char* out, int size)
{
    if (!out || size <= 0)
        return out;
    const char* cut = gameName ? strrchr(gameName, '/') : nullptr;
    if (gameName && !cut)
        cut = strrchr(gameName, '\\');
    const size_t n = cut ? (size_t)(cut - gameName) : 0;
    snprintf(out, (size_t)size, "%.*s/", (int)n, gameName ? gameName : "");
    return out;
}

void sysInitPrePends()
{
    if (g_InitFilePathBuffer)
        return;
    g_InitFilePathBuffer = true;
    // NOTE: a game named without a folder (a restart's "-exit" name) is looked up beside the
    // previous one: its prefix "/" would look for it at the root of the disk, and would open the
    // whole disk to the bundle's reads. The folder the file layer holds stays then.
    if (g_pGameName && (strchr(g_pGameName, '/') || strchr(g_pGameName, '\\'))) {
        char prefix[2048];
        LoadSave::SetBundleRoot(sysFilePrePendOf(g_pGameName, prefix, sizeof prefix));
    }
    // NOTE: the save folder is not made here: the game names it only when its header is read,
    // and the file layer makes it at its first use (LoadSave::_GetSaveFileName).
}

const char* pathForDataFile()
{
    static char folder[2048];
    snprintf(folder, sizeof folder, "%s", GetSavePrePend());
    ExcludeTrailingPathDelimiter(folder);
    ForceDirectories(folder);
    return folder;
}

const char* GetExeName()
{
    static char path[PATH_MAX];
    if (!path[0]) {
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        path[n > 0 ? n : 0] = 0;
    }
    return path;
}

char* GetCurrentDir()
{
    char buffer[PATH_MAX];
    return KZStrDup(getcwd(buffer, sizeof buffer) ? buffer : "");
}

// ---- Hooks ----

void DrawLogo(int) {}

bool ShouldDisplaySplash() { return false; }

void Terminate() {}

void ProcessMessages() {}

void RestrictOrientation(bool, bool, bool, bool) {}

void INITIALIZE_PlatformSpecific() {}

void FINALIZE_PlatformSpecific() {}

void INITIALIZE_Support_File() {}

void FINALIZE_Support_File() {}
