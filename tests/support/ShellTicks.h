// Runs the shell as the runner's main does, on the fixed clock: the process arguments, the
// compiled project handed over, then shell ticks 2 ms apart. Every state the machine enters is
// written to standard error as "<state>@<milliseconds>", so a test run in a child process reads
// the machine's course from the child's error output.
#pragma once

#include "core/CodeTables.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class ShellTicks : public testing::Test {
protected:
    static constexpr int64_t kTick = 2000;

    // In the child: the arguments (the program's path is added first), the project, the clock
    // at 0, pacing off, and the launch.
    void LaunchProject(const std::vector<std::string>& args, PFN_InitLLVM project)
    {
        m_args.assign(1, "runner");
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        g_argc = (int)m_argv.size();
        g_argv = m_argv.data();
        CodeBinding_SetProject(project);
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

    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_lastState = -1;
    int64_t m_lastEntered = -1;
};
