// The runner with the editor in a real window on a virtual X server that keeps its screen in a
// file. The runner's own account of its course ("-debugoutput": every state it
// enters, every splash frame it shows) says that it showed the splash and went on into the game;
// the screen then shows the editor's canvas; the test blanks the screen, sees the runner draw the
// canvas again (it goes on drawing frames) and ends it. Every wait is for something the runner
// did, never for a time: the splash's few seconds can pass unseen on a loaded machine.
#include "support/ChildProcess.h"
#include "support/ScreenFile.h"
#include "support/WaitUntil.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The runner's course in its log, up to the game's state: the states it entered ("6", "7", ...)
// and "splash" for each run of splash frames shown between them.
std::vector<std::string> Course(const std::string& log)
{
    std::vector<std::string> course;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line == "Splash frame drawn" && (course.empty() || course.back() != "splash"))
            course.push_back("splash");
        else if (line.rfind("Engine state ", 0) == 0)
            course.push_back(line.substr(13));
        if (!course.empty() && course.back() == "11")
            break;
    }
    return course;
}

TEST(EditorWindow, TheRunnerShowsTheSplashThenKeepsDrawingUnderXvfb)
{
    char dirName[] = "/tmp/editor_window_XXXXXX";
    ASSERT_NE(mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    const CXvfb server({"-screen", "0", "1280x1024x24", "-fbdir", dir});
    if (server.Display().empty()) {
        std::filesystem::remove(dir);
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string log = dir + "/runner.log";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // NOTE: the X11 video driver's D-Bus library keeps a block it never frees; the leak
        // check of the runner would report it.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        execl(RUNNER_EXE, RUNNER_EXE, "-debugoutput", log.c_str(), (char*)nullptr);
        _exit(127);
    }
    auto running = [&] {
        int status = 0;
        return waitpid(child, &status, WNOHANG) == 0;
    };

    // Into the game: the splash states in order, splash frames shown in them, then the game.
    std::vector<std::string> course;
    WaitUntil([&] {
        course = Course(ReadWholeFile(log));
        return (!course.empty() && course.back() == "11") || !running();
    });
    std::vector<std::string> states;
    for (const std::string& step : course)
        if (step != "splash")
            states.push_back(step);
    EXPECT_EQ(states, (std::vector<std::string>{"5", "6", "7", "8", "9", "11"})) << ReadWholeFile(log);
    // The first splash frame is shown as the splash begins; more may follow on an expose.
    const auto splash = std::find(course.begin(), course.end(), "6");
    EXPECT_TRUE(splash != course.end() && splash + 1 != course.end() && splash[1] == "splash")
        << "no splash frame shown";

    CScreenFile screen(dir + "/Xvfb_screen0");
    auto canvasShows = [&] { return screen.Count(0x2B2F38) > 300000 || !running(); };
    WaitUntil(canvasShows);
    EXPECT_GT(screen.Count(0x2B2F38), 300000) << "no canvas on the screen";
    // Blanked, the screen shows the canvas again only if frames are still being drawn.
    ASSERT_TRUE(screen.Blank());
    WaitUntil(canvasShows);
    EXPECT_GT(screen.Count(0x2B2F38), 300000) << "no frame drawn after the screen was blanked";
    EXPECT_TRUE(running()) << "the runner ended";

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
