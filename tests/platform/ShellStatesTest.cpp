// The engine-state machine on the fixed clock, each run in a child process: start-up and splash
// timing, when the shell's next tick is due, the end of a run with and without a restart, a single
// step while paused, game archives, a headless run and the save folder a fresh machine gets.
#include "MakeZip.h"
#include "ShellRun.h"

#include "core/Errors.h"
#include "gameloop/Command.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "gameloop/StartUp.h"
#include "platform/Platform.h"
#include "services/ZumoFunctions.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using ShellStates = ShellRun;

// A step hook that names the game and ends it at its first step.
void EndAtFirstStep()
{
    g_FileProjectStep = [](CInstance*) {
        fprintf(stderr, "[%s] ", g_pGameProjectName);
        Command_EndGame();
    };
}

TEST_F(ShellStates, StartUpSplashAndGameEndFollowTheClock)
{
    const std::string game = WriteGame("game.ios", StepGame("States"));
    ChildResult r = RunInChild([&] {
        EndAtFirstStep();
        Launch({"-game", game});
        const bool ended = Tick(5000);
        fprintf(stderr, "| ended %d code %d", ended, macRunnerDelegate->exitCode());
    });
    // The first splash frame 0.2 s into state 6, state 7 for 0.2 s, state 8 until 3 s; the
    // second pass, one frame that ends the game, and termination.
    EXPECT_EQ(r.err, "5@0 6@0 7@200 8@400 9@3400 11@3402 [States] 13@3404 | ended 1 code 0");
}

TEST_F(ShellStates, ARestartReentersTheSecondPassWithoutSplash)
{
    WriteGame("second.ios", StepGame("Second"));
    const std::string first = WriteGame("first.ios", StepGame("First"));
    ChildResult r = RunInChild([&] {
        EndAtFirstStep();
        Launch({"-game", first, "-exit", m_games + "second.ios"});
        ASSERT_TRUE(TickUntil(eEngineState_Running));
        const bool ended = Tick(100);
        fprintf(stderr, "| ended %d first run %d", ended, g_FirstRun);
    });
    EXPECT_EQ(r.err, "5@0 6@0 7@200 8@400 9@3400 11@3402 [First] 9@3404 11@3406 [Second] 13@3408 | ended 1 first run 0");
}

TEST_F(ShellStates, ASingleStepWhilePausedRunsOneFrame)
{
    const std::string game = WriteGame("game.ios", StepGame("Paused"));
    ChildResult r = RunInChild([&] {
        static int steps = 0;
        g_FileProjectStep = [](CInstance*) { ++steps; };
        Launch({"-game", game});
        ASSERT_TRUE(TickUntil(eEngineState_Running));
        Tick();
        const int before = steps;
        macRunnerDelegate->debugWindowPause();
        Tick(3);
        const int paused = steps;
        macRunnerDelegate->debugWindowSingleStep();
        Tick();
        const int stepped = steps;
        const bool stillPaused = Run_Paused;
        Tick(3);
        fprintf(stderr, "| %d %d %d %d %d", before, paused, stepped, stillPaused, steps);
    });
    EXPECT_NE(r.err.find("| 1 1 2 1 2"), std::string::npos) << r.err;
}

TEST_F(ShellStates, TheShellWaitsOnlyUntilSomethingIsDue)
{
    const std::string game = WriteGame("game.ios", StepGame("Due"));
    ChildResult r = RunInChild([&] {
        static int steps = 0;
        g_FileProjectStep = [](CInstance*) { ++steps; };
        Launch({"-game", game});
        // The shell's loop on the fixed clock: a tick, then the clock moved on to when the next
        // tick is due (the timer's next tick is 2 ms on).
        int ticksInSplashWait = 0;
        auto step = [&] {
            ticksInSplashWait += macRunnerDelegate->engineState == eEngineState_Splash;
            Shell_Tick();
            Note();
            const int64_t now = Platform_GetTime();
            FixedClock_Advance(macRunnerDelegate->nextTickDue(now + kTick, now) - now);
        };
        for (int i = 0; i < 5000 && macRunnerDelegate->engineState != eEngineState_Running; ++i)
            step();
        step();
        // Running, frames follow one another at once; paused, the timer paces the ticks.
        const int64_t running = Platform_GetTime();
        step();
        step();
        const int64_t paused = Platform_GetTime();
        macRunnerDelegate->debugWindowPause();
        step();
        step();
        fprintf(stderr, "| splash wait %d ticks | running +%lld ms %d steps | paused +%lld ms %d steps",
                ticksInSplashWait, (long long)(paused - running) / 1000, steps,
                (long long)(Platform_GetTime() - paused) / 1000, steps);
    });
    // The splash's durations stay as they were.
    EXPECT_EQ(r.err, "5@0 6@0 7@200 8@400 9@3400 11@3402 | splash wait 1 ticks | running +0 ms 3 steps | "
                     "paused +4 ms 3 steps");
}

TEST_F(ShellStates, HeadlessPassesTheSplashStatesAtOnce)
{
    const std::string game = WriteGame("game.ios", StepGame("Headless"));
    ChildResult r = RunInChild([&] {
        Launch({"-game", game, "-headless"});
        Tick(3);
    });
    EXPECT_EQ(r.err, "5@0 6@0 9@2 11@4 ");
}

// On a fresh machine (an empty data home) a bare -profiledump name lands in the game's save
// folder, which is made for it; no other folder is made.
TEST_F(ShellStates, AProfileDumpOfABareNameLandsInTheNewSaveFolder)
{
    const std::string game = WriteGame("game.ios", StepGame("Profiled"));
    const std::string home = EmptyFolderBeside(m_save, ".home");
    ChildResult r = RunInChild([&] {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        // The start-up default of a fresh process, under the new data home.
        LoadSave::SetGameName("runner");
        EndAtFirstStep();
        Launch({"-headless", "-game", game, "-profiledump", "prof.txt"});
        fprintf(stderr, "| ended %d", Tick(100));
    });
    EXPECT_NE(r.err.find("[Profiled] "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("| ended 1"), std::string::npos) << r.err;
    EXPECT_EQ((r.out + r.err).find("FAILED to open file"), std::string::npos) << r.out;
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(home))
        folders.push_back(entry.path().filename().string());
    EXPECT_EQ(folders, std::vector<std::string>{"Profiled"});
    const std::string report = ReadWholeFile(home + "Profiled/prof.txt");
    EXPECT_NE(report.find("Frame Count:"), std::string::npos) << report;
}

TEST_F(ShellStates, OnlyALowerCaseZipGameIsExpanded)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(StepGame("Zipped").c_str(), ".", bytes, error)) << error;
    const std::string game(bytes.begin(), bytes.end());
    MakeZip(m_games + "pkg.zip", {{"assets/game.ios", game}});
    MakeZip(m_games + "PKG.ZIP", {{"assets/game.ios", game}});
    struct Case {
        const char* archive;
        int firstState;
        std::string gameAfterTick;
    };
    const std::vector<Case> cases = {
        {"pkg.zip", eEngineState_Expand, m_save + "game/assets/game.ios"},
        {"PKG.ZIP", eEngineState_Startup, m_games + "PKG.ZIP"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            Launch({"-game", m_games + c.archive});
            const int first = macRunnerDelegate->engineState;
            if (first == eEngineState_Expand)
                Tick();
            fprintf(stderr, "| %d %d %s", first, macRunnerDelegate->engineState, g_pGameName);
        });
        EXPECT_NE(r.err.find("| " + std::to_string(c.firstState) + " 5 " + c.gameAfterTick), std::string::npos)
            << c.archive << ": " << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(m_save + "game/assets/game.ios"));
}

// A game named on the command line that cannot be used is named on the console, and the runner
// ends at once with a failure status instead of waiting for a development package.
TEST_F(ShellStates, AnUnusableGameFileIsNamedAndEndsTheRunnerWithAFailure)
{
    const std::string folder = m_games + "folder.ios";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {"/", "it is a folder"},
        {folder, "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {m_games + std::string(9000, 'x') + ".ios", "the name is too long"},
        {m_games + "missing.ios", strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            Launch({"-game", c.path});
            const bool ended = Tick(5);
            fprintf(stderr, "| ended %d code %d", ended, macRunnerDelegate->exitCode());
        });
        const std::string shortPath = c.path.substr(0, 60);
        EXPECT_NE(r.out.find("The game file " + c.path + " cannot be used: " + c.why + "\n"), std::string::npos)
            << shortPath << ": " << r.out.substr(0, 300);
        EXPECT_EQ(r.err, "13@0 | ended 1 code 1") << shortPath;
    }
}

} // namespace

namespace {

// Quitting, closing and the focus while a game runs (the window system's answers).
TEST_F(ShellStates, QuitCloseAndFocusAreAnswered)
{
    const std::string game = WriteGame("game.ios", StepGame("Answers"));
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* trace;
    };
    const std::vector<Case> cases = {
        // A quit ends the running game and terminates.
        {"quit", [] { Shell_QuitRequested(); }, "13@3404 | exit 1 running 0"},
        // Closing the window stops the run and terminates.
        {"close", [] { Shell_WindowEvent(ePlatformWindow_Close, 0, 0); }, "13@3404 | exit 1 running 0"},
        // Launched from another game: quitting is refused; the run ends through state 12 and
        // starts again.
        {"quit refused",
         [] {
             g_bLaunchedFromPlayer = true;
             Shell_QuitRequested();
         },
         "12@3404 9@3404 11@3406 | exit 0 running 1"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            Launch({"-game", game});
            ASSERT_TRUE(TickUntil(eEngineState_Running));
            fprintf(stderr, "| ");
            c.act();
            Note();
            Tick(3);
            fprintf(stderr, "| exit %d running %d", macRunnerDelegate->shouldExit(), Run_Running);
        });
        const std::string trace = r.err.substr(r.err.find("| ") + 2);
        EXPECT_EQ(trace, std::string("") + c.trace) << c.what << ": " << r.err;
    }
    ChildResult focus = RunInChild([&] {
        Shell_WindowEvent(ePlatformWindow_FocusLost, 0, 0);
        fprintf(stderr, "%d ", g_OSPauseEventRaised);
        Shell_WindowEvent(ePlatformWindow_FocusGained, 0, 0);
        fprintf(stderr, "%d", g_OSPauseEventRaised);
    });
    EXPECT_EQ(focus.err, "1 0");
}

// Launched from another game, a run that ends without a next game reaches state 13, where the
// quit is refused: the run ends through state 12 and the game starts again.
TEST_F(ShellStates, AQuitRefusedAfterTheRunStartsItAgain)
{
    const std::string game = WriteGame("game.ios", StepGame("Once"));
    ChildResult r = RunInChild([&] {
        static int steps = 0;
        g_FileProjectStep = [](CInstance*) {
            if (++steps == 1) {
                g_bLaunchedFromPlayer = true;
                Command_EndGame();
            }
        };
        Launch({"-game", game});
        Tick(1800);
        fprintf(stderr, "| steps %d running %d", steps, Run_Running);
    });
    // (State 13 lasts until the same tick's quit is refused.)
    EXPECT_NE(r.err.find("11@3402 12@3404 9@3406 11@3408 | steps "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("running 1"), std::string::npos) << r.err;
}

} // namespace
