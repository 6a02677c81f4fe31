// A game started as the shell starts it, from a bundle folder of the test's own holding the data
// file, options.ini, a fresh copy of the stand-in game-service library and its state file; the
// stand-in's test entry points; and helpers to read the console and the call log.
#pragma once

#include "SteamProject.h"

#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/GameFile.h"
#include "gameloop/GameLoader.h"
#include "gameloop/PrepareGame.h"
#include "services/Steam.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

constexpr const char* STANDIN_NAME = "libsteam_api.so";

// The lines of text that start with one of the prefixes, in order.
inline std::vector<std::string> LinesStartingWith(const std::string& text, std::vector<std::string> prefixes)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        for (const std::string& p : prefixes)
            if (line.compare(0, p.size(), p) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

class SteamGame : public testing::Test {
protected:
    void SetUp() override
    {
        m_save = UseTestSaveArea("steam_");
        m_bundle = EmptyFolderBeside(m_save, ".bundle");
    }
    void TearDown() override
    {
        g_SteamStepHook = nullptr;
        g_SteamEventHook = nullptr;
        if (m_started) {
            testing::internal::CaptureStdout();
            EndAndUnloadGame();
            testing::internal::GetCapturedStdout();
        }
        g_SteamAppId = 0;
        g_bUseSteam = g_bSteamInitFailed = false;
    }

    // Writes the bundle (the stand-in library unless left out, its state, options.ini when ini
    // is not empty, the data file with the header's application id) and starts the game from
    // it (only its header is read unless run). The start's console output.
    std::string Start(const std::string& state, const std::string& ini, int headerId = 0, bool library = true,
                      bool run = true)
    {
        if (library)
            std::filesystem::copy_file(STEAM_STANDIN_LIBRARY, m_bundle + STANDIN_NAME,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(m_bundle + "state.json") << state;
        setenv("STEAM_STANDIN_STATE", (m_bundle + "state.json").c_str(), 1);
        if (!ini.empty())
            std::ofstream(m_bundle + "options.ini") << ini;
        const std::string game = R"({"header": {"projectName": "SteamGame", "steamAppId": )" + std::to_string(headerId)
            + R"(}, "objects": [{"name": "obj_steam", "events": [{"type": "step", "code": 0},
               {"type": "other", "sub": 69, "code": 1}]}],
             "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}]}]})";
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(DataBuilder_Build(game.c_str(), ".", bytes, error)) << error;
        std::ofstream(m_bundle + "game.ios", std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup((m_bundle + "game.ios").c_str());
        testing::internal::CaptureStdout();
        Init();
        CodeBinding_SetProject(SteamProject_InitLLVM);
        m_started = true;
        const bool read = RunnerLoadGame() && GetResolution(g_pGameFileBuffer, g_GameFileLength);
        const bool prepared = read && (!run || (RunnerLoadWad() && PrepareGame()));
        g_bRoomSpeedSync = false;
        if (prepared && run)
            Run_Start();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(prepared) << out;
        return out;
    }
    // Starts with a release id from options.ini (nothing is written beside the executable).
    std::string StartReleased(const std::string& state, int appId = 480)
    {
        return Start(state, "[Mac]\nKZMacSteamId=" + std::to_string(appId) + "\n");
    }

    // Runs n frames; their console output.
    static std::string Frames(int n)
    {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n && Run_Running; ++i)
            MainLoop_Process();
        return testing::internal::GetCapturedStdout();
    }

    // The stand-in this test loaded (null when it is not loaded).
    void* StandIn() const { return dlopen((m_bundle + STANDIN_NAME).c_str(), RTLD_LAZY | RTLD_NOLOAD); }
    template <class F>
    F Entry(const char* name) const
    {
        void* handle = StandIn();
        return handle ? (F)dlsym(handle, name) : nullptr;
    }
    // The calls made of the stand-in since the last look.
    std::string CallLog() const
    {
        auto log = Entry<const char* (*)()>("StandIn_CallLog");
        return log ? log() : "<no stand-in>";
    }
    // The calls since the last look whose lines start with one of the prefixes.
    std::vector<std::string> Calls(std::vector<std::string> prefixes) const
    {
        return LinesStartingWith(CallLog(), prefixes);
    }
    // Raises a client event at the next pump.
    void Trigger(const char* name, int64_t a, int64_t b = 0) const
    {
        auto trigger = Entry<bool (*)(const char*, int64_t, int64_t)>("StandIn_Trigger");
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger(name, a, b)) << name;
    }

    std::string m_save, m_bundle;
    bool m_started = false;
};
