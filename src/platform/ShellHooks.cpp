// The game's state the platform shares with the game loop, and the game loop's calls the shell
// makes. Until the game loop registers its calls, each one names itself as a missing hook.

#include "platform/ShellHooks.h"

#include "core/Hooks.h"

bool Run_Running = false;
bool Run_Paused = false;
int g_DoReset = 0;
bool g_bGetResolution = true;
char* g_pCommandLine = nullptr;
int g_nRestartArgC = 0;
char** g_pRestartArgV = nullptr;
bool g_ReStart = false;
bool Secure_Mode = false;
bool g_OSPauseEventRaised = false;

char* g_pGameProjectName = nullptr;
char* g_pGameDisplayName = nullptr;
int g_InitialScreenSizeX = 0;
int g_InitialScreenSizeY = 0;
uint32_t g_InitialScreenFlags = 0;
const uint8_t* g_pKZHeader = nullptr;

namespace {

constexpr const char* kMissing = "Shell_SetCallbacks (the game loop's start-up, frame and shutdown)";

} // namespace

SShellCallbacks g_ShellCallbacks = {
    [] {
        Hook_Missing(kMissing);
        return false;
    },
    [] {
        Hook_Missing(kMissing);
        return false;
    },
    [] {
        Hook_Missing(kMissing);
        return 60;
    },
    [] { Hook_Missing(kMissing); },
    [] { Hook_Missing(kMissing); },
    [] { Hook_Missing(kMissing); },
    [] { Hook_Missing(kMissing); },
    [] { Hook_Missing(kMissing); },
    [](const char*) { Hook_Missing(kMissing); },
    [](int, const char* const*) { Hook_Missing(kMissing); },
};

void Shell_SetCallbacks(const SShellCallbacks& callbacks) { g_ShellCallbacks = callbacks; }
