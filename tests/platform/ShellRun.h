// Runs the shell as the runner's main does, on the fixed clock: the game files of a test in a
// folder of its save area, the process arguments, then shell ticks 2 ms apart. Every state the
// machine enters is written to standard error as "<state>@<milliseconds>", so a test run in a
// child process reads the machine's course from the child's error output. The compiled project
// is the file tests' one: its step event calls g_FileProjectStep.
#pragma once

#include "FileProject.h"

#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"
#include "support/ChildProcess.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A game of one room holding one instance of an object with a step event.
inline std::string StepGame(const std::string& name)
{
    return R"({"header": {"projectName": ")" + name + R"("},
        "objects": [{"name": "obj", "events": [{"type": "step", "code": 0}]}],
        "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}]}]})";
}

class ShellRun : public testing::Test {
protected:
    static constexpr int64_t kTick = 2000;

    void SetUp() override
    {
        m_save = UseTestSaveArea("shell_");
        m_games = EmptyFolderBeside(m_save, ".games");
    }
    void TearDown() override { g_FileProjectStep = nullptr; }

    // Builds a game from its JSON description into the test's folder; its path.
    std::string WriteGame(const std::string& name, const std::string& json)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(DataBuilder_Build(json.c_str(), ".", bytes, error)) << error;
        const std::string path = m_games + name;
        std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
        return path;
    }

    // In the child: the arguments (the program's path is added first), the clock at 0, pacing
    // off, and the launch.
    void Launch(const std::vector<std::string>& args)
    {
        m_args.assign(1, "runner");
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        g_argc = (int)m_argv.size();
        g_argv = m_argv.data();
        CodeBinding_SetProject(FileProject_InitLLVM);
        FixedClock_Set(0);
        g_bRoomSpeedSync = false;
        m_lastState = -1;
        macRunnerDelegate->applicationDidFinishLaunching();
        Note();
    }
    // In the child: up to n ticks, until the application terminates; true when it did.
    bool Tick(int n = 1)
    {
        for (int i = 0; i < n && !macRunnerDelegate->shouldExit(); ++i) {
            Shell_Tick();
            Note();
            FixedClock_Advance(kTick);
        }
        return macRunnerDelegate->shouldExit();
    }
    // In the child: ticks until the state is reached (at most n ticks); true when it was.
    bool TickUntil(int state, int n = 5000)
    {
        for (int i = 0; i < n && macRunnerDelegate->engineState != state; ++i)
            if (Tick())
                break;
        return macRunnerDelegate->engineState == state;
    }
    // Writes the state on standard error when it changed.
    void Note()
    {
        const Mac_RunnerAppDelegate* d = macRunnerDelegate;
        if (d->engineState == m_lastState && d->dateStateEntered == m_lastEntered)
            return;
        m_lastState = d->engineState;
        m_lastEntered = d->dateStateEntered;
        fprintf(stderr, "%d@%lld ", d->engineState, (long long)(d->dateStateEntered / 1000));
    }

    std::string m_save, m_games;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_lastState = -1;
    int64_t m_lastEntered = -1;
};
