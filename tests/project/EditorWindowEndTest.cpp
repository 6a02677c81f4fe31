// The runner with the editor in a real window on a virtual X server, clicked through the server
// as a user clicks: a shape, a frame of it, then SAVE FRAME 1, whose "Frame 1 saved!" opens the
// window system's message box. SIGTERM while the box is open ends the game as it would without
// the box: the runner exits, the box goes with it, and the frame's files are in the save area.
#include "XScreen.h"

#include "support/ChildProcess.h"
#include "support/ScreenFile.h"
#include "support/WaitUntil.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The room's size, in which the points below are given.
constexpr int kRoomWidth = 1024, kRoomHeight = 768;
// The canvas colour, and more pixels of it than the canvas leaves out when drawn.
constexpr uint32_t kCanvas = 0x2B2F38;
constexpr long kCanvasShown = 300000;

std::vector<std::string> Files(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir, ignored))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EditorWindowEnd, SigtermWhileTheSaveMessageShowsEndsTheGameWithTheFrameSaved)
{
    char dirName[] = "/tmp/editor_end_XXXXXX";
    ASSERT_NE(mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    const CXvfb server({"-screen", "0", "1280x1024x24", "-fbdir", dir});
    if (server.Display().empty()) {
        std::filesystem::remove(dir);
        GTEST_SKIP() << "Xvfb is not installed";
    }
    CXScreen x(server.Display());
    ASSERT_TRUE(x.Open()) << "no test extension on " << server.Display();
    const std::string log = dir + "/runner.log";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // NOTE: the X11 video driver's D-Bus library keeps a block it never frees.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        execl(RUNNER_EXE, RUNNER_EXE, "-debugoutput", log.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    bool ended = false;
    auto running = [&] {
        if (!ended && waitpid(child, &status, WNOHANG) == child)
            ended = true;
        return !ended;
    };
    auto stop = [&] {
        if (running()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    };
    auto finish = [&] {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    };

    // Into the game, with the editor's canvas on the screen.
    CScreenFile screen(dir + "/Xvfb_screen0");
    auto canvasShows = [&] { return screen.Count(kCanvas) > kCanvasShown || !running(); };
    WaitUntil([&] { return ReadWholeFile(log).find("Engine state 11\n") != std::string::npos || !running(); });
    WaitUntil(canvasShows);
    const CXScreen::WindowId window = x.ShownTitled("Shape Editor");
    if (!running() || window == 0) {
        finish();
        FAIL() << "no editor window\n" << ReadWholeFile(log);
    }
    // A click, then frames drawn until the game has taken it: the screen blanked and drawn again,
    // three times over, so that a step has run after the click's events arrived.
    auto click = [&](int px, int py) {
        ASSERT_TRUE(x.Click(window, px, py, kRoomWidth, kRoomHeight));
        for (int i = 0; i < 3 && running(); ++i) {
            ASSERT_TRUE(screen.Blank());
            WaitUntil(canvasShows);
        }
        ASSERT_TRUE(running()) << ReadWholeFile(log);
    };
    click(48, 146);  // the circle
    click(600, 400); // placed on the canvas
    click(127, 47);  // a frame of it
    if (HasFatalFailure())
        return finish();

    // SAVE FRAME 1: its message opens a box window of its own.
    const std::set<CXScreen::WindowId> before = x.Shown();
    ASSERT_TRUE(x.Click(window, 96, 504, kRoomWidth, kRoomHeight));
    CXScreen::WindowId box = 0;
    auto boxShown = [&] {
        for (CXScreen::WindowId w : x.Shown())
            if (!before.count(w))
                box = w;
        return box != 0 || !running();
    };
    WaitUntil(boxShown);
    if (box == 0) {
        finish();
        FAIL() << "no message box\n" << ReadWholeFile(log);
    }

    // The request to end the game: the runner ends, and its box with it.
    kill(child, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return !running(); })) << "the runner waits on its box";
    const bool endedBySigterm = ended;
    stop();
    EXPECT_TRUE(endedBySigterm && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(WaitUntil([&] { return x.Shown().count(box) == 0; })) << "the box outlived the game";
    // The frame's files: its one shape's record and the index naming it (beside what the runner
    // keeps of its own).
    std::vector<std::string> frameFiles;
    for (const std::string& f : Files(dir + "/data/ShapeEditor"))
        if (f.rfind("0_", 0) == 0 || f == "frame1_data.dat")
            frameFiles.push_back(f);
    ASSERT_EQ(frameFiles.size(), 2u) << (frameFiles.empty() ? "" : frameFiles[0]);
    EXPECT_EQ(frameFiles[1], "frame1_data.dat");
    for (const std::string& f : frameFiles)
        EXPECT_GT(std::filesystem::file_size(dir + "/data/ShapeEditor/" + f), 0u) << f;
    finish();
}

} // namespace
