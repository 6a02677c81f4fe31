// Loads a data file image the way start-up does (module start, binding record, both passes)
// and releases it the way shutdown does, for tests of the loader and its readers.
#pragma once

#include "audio/SoundTable.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "platform/DataFile.h"
#include "gameloop/GameFile.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Builds a description; the test fails (and the result is empty) on an error.
inline std::vector<uint8_t> BuildGame(const std::string& json, SDataBuilderLayout* layout = nullptr)
{
    std::vector<uint8_t> out;
    std::string error;
    if (!DataBuilder_Build(json.c_str(), ".", out, error, layout))
        ADD_FAILURE() << "build failed: " << error;
    return out;
}

// The 32-bit word at a file offset of an image.
inline uint32_t ImageWord(const std::vector<uint8_t>& b, uint32_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}
inline void SetImageWord(std::vector<uint8_t>& b, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4 && at + i < b.size(); ++i)
        b[at + i] = (uint8_t)(v >> (8 * i));
}
// The offset of a named field of the layout (the test fails when there is none).
inline uint32_t FieldAt(const SDataBuilderLayout& layout, const std::string& name)
{
    const SDataBuilderField* f = DataBuilder_FindField(layout, name);
    if (!f)
        ADD_FAILURE() << "no field " << name;
    return f ? f->offset : 0;
}

// Loads an image: Init, the project's binding record, the first and second pass. True when
// both passes accepted the file. The loaded file stays until UnloadGame.
// A debug side file image (side, when given and not empty) is taken over first.
inline bool LoadGame(const std::vector<uint8_t>& bytes, PFN_InitLLVM project = nullptr,
                     const std::vector<uint8_t>* side = nullptr)
{
    Init();
    if (side && !side->empty()) {
        auto* image = (uint8_t*)MemoryManager::Alloc(side->size(), __FILE__, __LINE__, false);
        memcpy(image, side->data(), side->size());
        DebugSideFile_Use(image, (int)side->size());
    }
    CodeBinding_SetProject(project);
    CodeBinding_Create();
    uint8_t* buffer = (uint8_t*)MemoryManager::Alloc(bytes.empty() ? 1 : bytes.size(), __FILE__, __LINE__, false);
    if (!bytes.empty())
        memcpy(buffer, bytes.data(), bytes.size());
    bool first = GetResolution(buffer, (int)bytes.size());
    bool second = LoadGameData(buffer, (int)bytes.size());
    return first && second;
}

// Shutdown: every module's tables, the data file and the global object.
inline void UnloadGame()
{
    Quit();
    FINALIZE_Run_Global();
    CodeBinding_SetProject(nullptr);
    Console_SetInitOutput(false);
    // Back to the flags of a fresh start for the tests that follow.
    g_isTolvar = g_fJSGarbageCollection = g_subFunctionsOption = false;
}

// Ends a started game as the shell does, unloads everything and leaves the run's flags as a
// fresh start has them.
inline void EndAndUnloadGame()
{
    Run_EndGame();
    Run_Running = false;
    SND_End();
    UnloadGame();
    g_bRoomSpeedSync = true;
    New_Room = -1;
}

// Runs LoadGame with standard output captured into out.
inline bool LoadGameQuietly(const std::vector<uint8_t>& bytes, std::string& out, PFN_InitLLVM project = nullptr,
                            const std::vector<uint8_t>* side = nullptr)
{
    testing::internal::CaptureStdout();
    bool ok = LoadGame(bytes, project, side);
    out = testing::internal::GetCapturedStdout();
    return ok;
}

// Loads a copy of the image whose word at a field of the layout is set to value: the load must
// fail with message in its output. The game stays loaded for the caller's checks.
inline void ExpectPatchedLoadFails(const std::vector<uint8_t>& bytes, const SDataBuilderLayout& layout,
                                   const char* field, uint32_t value, const std::string& message)
{
    std::vector<uint8_t> image = bytes;
    SetImageWord(image, FieldAt(layout, field), value);
    std::string out;
    EXPECT_FALSE(LoadGameQuietly(image, out)) << field;
    EXPECT_NE(out.find(message), std::string::npos) << field << ":\n" << out;
}
