// The platform shell's steps around the runner's start-up, frames and end.
// TODO: placeholder until the platform shell exists: the window is the OpenGL host's drawable,
// never resized; no splash frames.

#include "platform/Shell.h"

#include "gameloop/CommandLine.h"
#include "gameloop/Header.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/GLHost.h"
#include "platform/HttpClient.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"
#include "render/Display.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int g_MajorVersion = 1;
int g_MinorVersion = 0;
int g_BuildVersion = 0;

void CreateDesktopWindow(int width, int height)
{
    // A restart keeps the window the first run opened.
    if (Platform_HasContext())
        return;
    GLHost_Open(g_pGameProjectName ? g_pGameProjectName : "", width, height,
                g_fHeadless ? ePlatformSurface_Headless : ePlatformSurface_Window);
}

void* Shell_MainWindow() { return nullptr; }

void ProcessMessages()
{
    // A quit request ends the run; the main loop then ends the game as after its last frame.
    if (!Platform_PumpInputEvents())
        Run_Running = false;
    Platform_HttpPoll();
    g_GLView.updateEvents();
}

void performMessageStep()
{
    int width = 0, height = 0;
    Platform_GetDrawableSize(&width, &height);
    GR_D3D_Start_Frame();
    updateRenderMessageWindow(width, height);
    GR_D3D_Finish_Frame(true);
}

void GR_Window_Set_Cursor(int) {}

void GR_Window_Set_CaptionM(const char*, bool) {}
void GR_Window_Set_Min_WidthM(int) {}
void GR_Window_Set_Max_WidthM(int) {}
void GR_Window_Set_Min_HeightM(int) {}
void GR_Window_Set_Max_HeightM(int) {}
void GR_Window_Mouse_Set(int, int) {}
void GR_Window_Set_Position(int, int) {}
void GR_Window_Set_Size(int, int) {}

void DrawLogo(int) {}

bool ShouldDisplaySplash() { return false; }

void PropagateGameName(const char*) {}

void PropagateCopyright(const char*) {}

void RestrictOrientation() {}

const char* GetExeName()
{
    static char path[PATH_MAX];
    if (!path[0]) {
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        path[n > 0 ? n : 0] = 0;
    }
    return path;
}

void INITIALIZE_PlatformSpecific() {}

void FINALIZE_PlatformSpecific() {}

void INITIALIZE_Support_File() {}

void FINALIZE_Support_File() {}

bool Mac_Startup(int argc, const char* const* argv)
{
    std::vector<const char*> words(argv, argv + (argc > 0 ? argc : 0));
    bool named = false;
    for (const char* w : words)
        named = named || (w && strcmp(w, "-game") == 0);
    // Without a named game the data file is the one in the bundle's assets folder.
    std::string exe = GetExeName();
    std::string fallback = exe.substr(0, exe.rfind('/') + 1) + "assets/game.ios";
    if (!named) {
        words.push_back("-game");
        words.push_back(fallback.c_str());
    }
    ProcessCommandArguments((int)words.size(), words.data());
    Init();
    return BeginToEnd();
}

int Mac_Process()
{
    GLHost_BeginFrame();
    const int speed = MainLoop_Process();
    GLHost_EndFrame();
    return speed;
}

void Mac_End()
{
    // The frame loop calls this once the run has stopped: the game's end (room end, game end
    // events, the rooms destroyed) comes first.
    if (!Run_Running)
        Run_EndGame();
    EndOfGame();
    Quit();
    RunGame();
    FINALIZE_Run_Global();
}
