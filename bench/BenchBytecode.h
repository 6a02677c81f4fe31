// Bytecode games for the interpreter's benchmarks: a description built and started as the
// runner starts a game (both loader passes, prepared, first room started), frame pacing off.
#pragma once

#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A bytecode word as a description text ("0x...").
inline std::string BenchBytecode_Hex(uint32_t w)
{
    char text[16];
    snprintf(text, sizeof text, "\"0x%08X\"", w);
    return text;
}

// False (with the builder's error on stderr) when the game does not build or load.
inline bool BenchBytecode_Start(const std::string& json)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!DataBuilder_Build(json.c_str(), ".", bytes, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    Timing_Init();
    Init();
    CodeBinding_SetProject(nullptr);
    CodeBinding_Create();
    auto* buffer = (uint8_t*)MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false);
    memcpy(buffer, bytes.data(), bytes.size());
    if (!GetResolution(buffer, (int)bytes.size()) || !LoadGameData(buffer, (int)bytes.size()) || !PrepareGame())
        return false;
    g_bRoomSpeedSync = false;
    Run_Start();
    return true;
}
