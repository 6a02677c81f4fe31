// Benchmarks of the shape editor on its built data file: reading the file, loading it with the
// compiled project as start-up does, running room0 frame by frame (drawn on the headless context
// or not), and unloading it again.
#pragma once

#include "BenchGL.h"
#include "Project.h"

#include "core/MemoryManager.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/GLHost.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// The bytes of a built data file (the editor's unless named).
inline std::vector<uint8_t> BenchEditor_ReadFile(const char* path = EDITOR_GAME_FILE)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both loader passes over a copy the loader owns, as start-up does.
inline bool BenchEditor_Load(const std::vector<uint8_t>& bytes)
{
    Init();
    CodeBinding_SetProject(InitLLVM);
    CodeBinding_Create();
    auto* buffer = (uint8_t*)MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false);
    memcpy(buffer, bytes.data(), bytes.size());
    bool first = GetResolution(buffer, (int)bytes.size());
    return LoadGameData(buffer, (int)bytes.size()) && first;
}

// Unloads what BenchEditor_Load loaded.
inline void BenchEditor_Unload()
{
    Quit();
    FINALIZE_Run_Global();
    CodeBinding_SetProject(nullptr);
}

// Loads and prepares the editor (or another built file of the project) and starts its first
// room, unpaced; with drawn, on the headless 1024 x 768 context first. False, with the benchmark
// marked skipped, when any of it fails.
inline bool BenchEditor_Start(benchmark::State& state, bool drawn, const char* file = EDITOR_GAME_FILE)
{
    if (drawn && !BenchGL_OpenDisplay(1024, 768)) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    if (!BenchEditor_Load(BenchEditor_ReadFile(file)) || !PrepareGame()) {
        state.SkipWithError("the editor's data file does not load");
        BenchEditor_Unload();
        return false;
    }
    g_bRoomSpeedSync = false;
    Run_Start();
    return true;
}

// One frame of the running editor; with drawn, inside the host's frame and finished by OpenGL.
inline void BenchEditor_Frame(bool drawn)
{
    if (drawn)
        GLHost_BeginFrame();
    MainLoop_Process();
    if (drawn) {
        GLHost_EndFrame();
        g_GL.Finish();
    }
}

// Ends the run BenchEditor_Start began and unloads the editor.
inline void BenchEditor_End()
{
    Run_EndGame();
    Run_Running = false;
    BenchEditor_Unload();
    g_bRoomSpeedSync = true;
    New_Room = -1;
}
