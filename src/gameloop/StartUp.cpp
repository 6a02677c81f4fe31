// Start-up and shutdown in their fixed orders. The data file is read and checked in the first
// pass and loaded in the second; a restart goes through Quit and starts again from the first
// pass with the new arguments, so nothing of the previous data file is used after it was
// freed.

#include "gameloop/StartUp.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/GraphicsText.h"
#include "assets/Sprite.h"
#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "containers/functions/DsGridFunctions.h"
#include "core/BuiltinVariables.h"
#include "core/CRC.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "core/TextHelpers.h"
#include "core/Timing.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "core/Version.h"
#include "gameloop/BuiltinVariableLists.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CommandLine.h"
#include "gameloop/CoreHooks.h"
#include "gameloop/GameFile.h"
#include "gameloop/GraphicsStart.h"
#include "gameloop/Header.h"
#include "gameloop/HighScore.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/Run.h"
#include "gameloop/TimeLine.h"
#include "gameplay/MotionGrid.h"
#include "gameplay/Path.h"
#include "js/MathRandom.h"
#include "particles/Particles.h"
#include "physics/PhysicsFixture.h"
#include "platform/DataFile.h"
#include "platform/HttpRequest.h"
#include "platform/IO.h"
#include "platform/Shell.h"
#include "platform/functions/FileFunctions.h"
#include "render/Graphics.h"
#include "render/RenderStateApi.h"
#include "render/RomDisk.h"
#include "render/Shader.h"
#include "render/VertexBuffer.h"
#include "render/VertexFormat.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Room.h"
#include "services/Extension.h"
#include "services/Player.h"
#include "services/Steam.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"
#include "vm/VM.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

int64_t g_StartTime = 0;

namespace {

// DrawSplash passes the frame numbers 0 to 49 to DrawLogo.
constexpr int SPLASH_FRAMES = 50;

// The words are freed before the array that holds them. Resetting the pointers and the count means
// a later call finds nothing left to free twice.
void FreeRestart()
{
    for (int i = 0; i < g_nRestartArgC; ++i)
        MemoryManager::Free(g_pRestartArgV[i]);
    MemoryManager::Free(g_pRestartArgV);
    g_pRestartArgV = nullptr;
    g_nRestartArgC = 0;
    MemoryManager::Free(g_pCommandLine);
    g_pCommandLine = nullptr;
}

// The restart's words, and its command line as text with the names quoted.
void SetRestart(const std::vector<std::string>& words)
{
    FreeRestart();
    // The array has exactly one entry per word and no closing null, so readers must stop at
    // g_nRestartArgC.
    g_pRestartArgV = (char**)MemoryManager::Alloc(sizeof(char*) * words.size(), __FILE__, __LINE__, true);
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        g_pRestartArgV[i] = KZStrDup(words[i].c_str());
        text += i ? " " : "";
        // Words come in pairs of option and name, so the odd positions are the names: the words
        // -game and b.win become -game "b.win". Only this text carries the quotes; the word array
        // keeps the plain names.
        text += (i % 2) ? "\"" + words[i] + "\"" : words[i];
    }
    g_nRestartArgC = (int)words.size();
    g_pCommandLine = KZStrDup(text.c_str());
}

// Takes the pointer by reference so that the caller's variable itself becomes null. A request is
// therefore used up once and is not seen again by the next RunGame.
void TakeName(char*& name)
{
    MemoryManager::Free(name);
    name = nullptr;
}

// A failed load does not end the pass early: the resolution step is skipped, but the start time is
// still taken and the window still created. The caller learns of the failure only from the result.
bool FirstPass()
{
    init_csol->Output("\n***************************************\n*     Zumo Games Runner v%d.%d(%d)[r%d]    *\n"
                      "***************************************\t \n",
                      g_RunnerMajor, g_RunnerMinor, g_RunnerBuild, g_RunnerRevision);
    bool ok = RunnerLoadGame();
    g_StartTime = (int64_t)time(nullptr);
    init_csol->Output("Get Resolution\n");
    ok = ok && GetResolution(g_pGameFileBuffer, g_GameFileLength);
    init_csol->Output("Create Window\n");
    // Comes after GetResolution, so that a size read from the header is in place before the window
    // is made.
    CreateDesktopWindow(g_InitialScreenSizeX, g_InitialScreenSizeY);
    // Cleared on failure too, so the next BeginToEnd runs the second pass whatever this one
    // returned. A caller must check the result before calling again.
    g_bGetResolution = false;
    return ok;
}

// Only InitGraphics and DoTheWork can make this pass fail; the steps between them are not checked
// here.
bool SecondPass()
{
    init_csol->Output("Init Graphics\n");
    if (!InitGraphics())
        return false;
    init_csol->Output("IO Init\n");
    IO_Init();
    init_csol->Output("Process Messages\n");
    ProcessMessages();
    init_csol->Output("Splash!\n");
    DrawSplash();
    init_csol->Output("Start Frame\n");
    // DrawSplash finishes each frame it starts, or draws none at all, so a new frame is opened
    // here for the steps that follow.
    GR_D3D_Start_Frame();
    init_csol->Output("Part Create Textures\n");
    Part_CreateTextures();
    init_csol->Output("Debug Init Remote Interface\n");
    Debug_InitRemoteInterface();
    init_csol->Output("VM Init\n");
    VM::Init();
    init_csol->Output("Create Score Form\n");
    Run_Score::Create();
    init_csol->Output("Create Load Form\n");
    init_csol->Output("Create Error Form\n");
    ErrorForm.Create();
    init_csol->Output("Do The Work\n");
    return DoTheWork();
}

} // namespace

bool Init()
{
    CoreHooks_Install();
    RomDisk::Init(g_RomDisk);
    Timing_Init();
    InitFastCRC();
    INITIALIZE_PlatformSpecific();
    INITIALIZE_Support_File();
    INITIALIZE_Graphics_Draw();
    INITIALIZE_Code_Constant();
    INITIALIZE_Graphics_Window();
    INITIALIZE_Particle_Main();
    INITIALIZE_Run_Global();
    INITIALIZE_Sound_DirectX();
    INITIALIZE_Variable_BuiltIn();
    INITIALIZE_Path();
    INITIALIZE_Score();
    INITIALIZE_Main();
    CCameraManager::SetupQSLFunctions();
    ProcessMessages();
    // Makes the next BeginToEnd run the first pass.
    g_bGetResolution = true;
    return true;
}

bool BeginToEnd()
{
    // The flag alone picks the pass: Init and Quit set it, FirstPass clears it. After Quit the
    // sequence therefore begins again with the first pass, without another call to Init.
    return g_bGetResolution ? FirstPass() : SecondPass();
}

void DrawSplash()
{
    if (g_fDisableWindow || !ShouldDisplaySplash())
        return;
    // The current setting is saved because the splash forces interpolation on; it is put back once
    // the loop ends, so the game starts with the setting it had.
    bool interpolate = GR_D3D_Get_Texture_Interpolation();
    GR_D3D_Set_Texture_Interpolation(true);
    for (int i = 0; i < SPLASH_FRAMES; ++i) {
        GR_D3D_Start_Frame();
        GR_Draw_Clear(0xFF000000u);
        DrawLogo(i);
        GR_D3D_Finish_Frame(true);
        // Messages are handled once per frame, so the window keeps responding while the loop holds
        // control.
        ProcessMessages();
    }
    GR_D3D_Set_Texture_Interpolation(interpolate);
    // -1 lies outside the loop's frame numbers and is passed once, after the last frame was
    // finished.
    DrawLogo(-1);
}

// Each step relies on the one before having succeeded: a failed load returns before the globals
// are set up, and a failed preparation returns before Run_Start, so no run begins on a partly
// prepared game.
bool DoTheWork()
{
    // Math.random's sequence starts again from the fixed seed.
    JS_Math_SeedRandom(JS_MATH_RANDOM_SEED);
    if (!RunnerLoadWad()) {
        dbg_csol->Output("Failed to load the game\n");
        return false;
    }
    Variable_Global_Init();
    init_csol->Output("PrepareGame()\n");
    if (!PrepareGame())
        return false;
    init_csol->Output("Run_Start\n");
    Run_Start();
    return true;
}

// Ends the run but leaves the game's tables in place; freeing those is left to Quit.
void EndOfGame()
{
    IO_Quit();
    SND_End();
    g_Profiler.ProfileDump();
}

// The order matters more than the single calls: whatever refers to another module's data goes
// before that data. When adding a module, place its call ahead of everything its cleanup still
// reads.
void Quit()
{
    // Requests still in the list are dropped before the tables their cleanups touch go.
    HttpRequests_Free();
    QuitZumoFunctions();
    QuitNetworkingFunctions();
    Steam_Shutdown();
    Extension_Quit();
    FINALIZE_Score();
    FINALIZE_Code_Constant();
    FINALIZE_Code_Function();
    FINALIZE_Code_Main();
    FINALIZE_Code_Variable();
    FINALIZE_Motion_Grid();
    FINALIZE_Room_Main();
    FINALIZE_Physics_Main();
    // Instances go before their objects: an instance leaves its object's lists when deleted.
    FINALIZE_Instance_Class();
    FINALIZE_Run_Main();
    FINALIZE_Object_Lists();
    FINALIZE_Object_Main();
    FINALIZE_Object_Class();
    FINALIZE_Particle_Main();
    FINALIZE_Sprite_Class();
    FINALIZE_Sprite_Main();
    FINALIZE_Support_File();
    FINALIZE_VertexFormats();
    // The shaders' records point into the data file, which goes below.
    Shader_Quit();
    FINALIZE_Graphics_Display();
    FINALIZE_Background();
    FINALIZE_Graphics_Texture();
    FINALIZE_Script_Main();
    FINALIZE_Variable_Main();
    FINALIZE_Font_Main();
    FINALIZE_Graphics_Text();
    // Events keep no action-library table: nothing to free for them.
    FINALIZE_Function_File();
    FINALIZE_Timeline_Main();
    FINALIZE_Runner_Form();
    FINALIZE_Sound();
    FINALIZE_All();
    // EndOfGame writes the profile, so it has to run before this call if the dump is wanted.
    g_Profiler.Clean();
    GR_D3D_End();
    FINALIZE_PlatformSpecific();
    VM::Quit();
    // Set last, so that a restart reads its data file in a first pass instead of going on with the
    // second.
    g_bGetResolution = true;
}

// Handles at most one request per call, and a requested game comes before a pending
// g_pExitGame_CMD, which then stays for a later call. With neither set, g_ReStart stays false and
// the stored restart words are left as they were.
void RunGame()
{
    g_ReStart = false;
    if (g_pExecuteGame) {
        std::vector<std::string> words = {"-game", g_pExecuteGame};
        // An exit game is used only together with a game to execute. Executing b.win with exit
        // game a.win gives four words and the text -game "b.win" -exit "a.win".
        if (g_pExitGame) {
            words.push_back("-exit");
            words.push_back(g_pExitGame);
        }
        SetRestart(words);
        printf("%s\n", g_pCommandLine);
        g_bLaunchedFromPlayer = true;
        g_ReStart = true;
        // The names may be freed now because SetRestart has made its own copies of them.
        TakeName(g_pExecuteGame);
        TakeName(g_pExitGame);
    } else if (g_pExitGame_CMD) {
        // Only this branch clears the abort flag; a restart through g_pExecuteGame leaves it
        // unchanged.
        aborterror = false;
        SetRestart({"-game", g_pExitGame_CMD});
        g_bLaunchedFromPlayer = false;
        g_ReStart = true;
        TakeName(g_pExitGame_CMD);
    }
}

void SetDebugMode(bool flag)
{
    // Both setups run on every call, even when the flag has not changed, and get the same value
    // that is stored here.
    g_DebugMode = flag;
    Setup_SetupDataStructureFunctions(flag);
    Setup_VertexBufferFunctions(flag);
}
