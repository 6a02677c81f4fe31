// A game built by the data-file builder, loaded with the logging project, prepared and run
// frame by frame without pacing; torn down as the shell ends a run.
#pragma once

#include "GameLoader.h"
#include "RoomsProject.h"

#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// An object description whose listed events ({type, sub}) all run the logging handler.
inline std::string LoggingObject(const std::string& name, std::initializer_list<std::pair<const char*, int>> events,
                                 const std::string& extra = "")
{
    std::string list;
    for (const auto& [type, sub] : events)
        list += std::string(list.empty() ? "" : ", ") + "{\"type\": \"" + type + "\", \"sub\": " + std::to_string(sub) +
                ", \"code\": 0}";
    return "{\"name\": \"" + name + "\", \"events\": [" + list + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

class RunningGame : public testing::Test {
protected:
    void TearDown() override { End(); }

    // Builds and loads a description with the logging project and prepares it; the log starts
    // empty. Hooks set afterwards see the game's start. afterLoad (when given) runs between the
    // load and the preparation.
    void Load(const std::string& json, const std::function<void()>& afterLoad = {})
    {
        std::vector<uint8_t> bytes = BuildGame(json);
        ASSERT_FALSE(bytes.empty());
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(bytes, out, RoomsProject_InitLLVM)) << out;
        m_loaded = true;
        if (afterLoad)
            afterLoad();
        ASSERT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
    }
    // Starts the run (the first room starts here).
    void Begin() { Run_Start(); }
    // Runs up to n frames while the run goes on; the number run.
    int Frames(int n)
    {
        int run = 0;
        for (; run < n && Run_Running; ++run)
            MainLoop_Process();
        return run;
    }
    // Ends the game as the shell does and unloads everything.
    void End()
    {
        if (!m_loaded)
            return;
        g_RoomsHook = nullptr;
        EndAndUnloadGame();
        m_loaded = false;
    }

    bool m_loaded = false;
};
