// The runner with the editor in a real window on a virtual X server that keeps its screen in a
// file. The runner's own account of its course ("-debugoutput": every state it
// enters, every splash frame it shows) says that it showed the splash and went on into the game;
// the screen then shows the editor's canvas; the test blanks the screen, sees the runner draw the
// canvas again (it goes on drawing frames) and ends it. Every wait is for something the runner
// did, never for a time: the splash's few seconds can pass unseen on a loaded machine.
#include "support/ChildProcess.h"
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

// The screen file of the virtual X server: a window dump header (big-endian words), the
// colour map, then the pixels.
class CScreenFile {
public:
    explicit CScreenFile(std::string path) : m_path(std::move(path)) {}

    // Pixels of the screen equal to the colour (0xRRGGBB); -1 when the file is not (yet) readable.
    long Count(uint32_t colour)
    {
        std::vector<uint8_t> pixels;
        if (!Read(pixels))
            return -1;
        // The colour as the screen stores it, so that a pixel is one comparison.
        const uint32_t rgb = m_red | m_green | m_blue;
        const uint32_t stored =
            Place(colour >> 16 & 0xFF, m_red) | Place(colour >> 8 & 0xFF, m_green) | Place(colour & 0xFF, m_blue);
        long n = 0;
        for (size_t y = 0; y < m_height; ++y)
            for (size_t x = 0; x < m_width; ++x) {
                const uint8_t* p = &pixels[y * m_bytesPerLine + x * 4];
                const uint32_t v = (m_lsbFirst ? p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24
                                               : (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]) &
                                   rgb;
                n += v == stored;
            }
        return n;
    }
    // Overwrites every pixel with black.
    bool Blank()
    {
        std::vector<uint8_t> pixels;
        if (!Read(pixels))
            return false;
        std::fstream f(m_path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((std::streamoff)m_pixelsAt);
        const std::vector<uint8_t> zeros(pixels.size(), 0);
        f.write((const char*)zeros.data(), (std::streamsize)zeros.size());
        return f.good();
    }

private:
    static uint32_t Word(const std::vector<uint8_t>& b, size_t i)
    {
        return (uint32_t)b[4 * i] << 24 | b[4 * i + 1] << 16 | b[4 * i + 2] << 8 | b[4 * i + 3];
    }
    // A channel's value placed where the mask keeps it.
    static uint32_t Place(uint32_t value, uint32_t mask)
    {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask >> shift & 1))
            ++shift;
        return value << shift & mask;
    }
    bool Read(std::vector<uint8_t>& pixels)
    {
        std::ifstream f(m_path, std::ios::binary);
        std::vector<uint8_t> head(100);
        if (!f.read((char*)head.data(), 100))
            return false;
        // header size, version 7, format, depth, width, height, x offset, byte order, ...,
        // bits per pixel (11), bytes per line (12), ..., masks (14-16), ..., colours (19).
        if (Word(head, 1) != 7 || Word(head, 11) != 32)
            return false;
        m_lsbFirst = Word(head, 7) == 0;
        m_red = Word(head, 14);
        m_green = Word(head, 15);
        m_blue = Word(head, 16);
        m_pixelsAt = Word(head, 0) + 12 * (size_t)Word(head, 19);
        m_width = Word(head, 4);
        m_height = Word(head, 5);
        m_bytesPerLine = Word(head, 12);
        if (m_bytesPerLine < m_width * 4)
            return false;
        const size_t size = m_bytesPerLine * m_height;
        pixels.resize(size);
        f.seekg((std::streamoff)m_pixelsAt);
        return (bool)f.read((char*)pixels.data(), (std::streamsize)size);
    }

    std::string m_path;
    bool m_lsbFirst = true;
    uint32_t m_red = 0, m_green = 0, m_blue = 0;
    size_t m_pixelsAt = 0;
    size_t m_width = 0, m_height = 0, m_bytesPerLine = 0;
};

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
