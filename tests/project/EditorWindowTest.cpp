// The runner with the editor in a real window: started under xvfb-run, whose X server keeps its
// screen in a file, the runner first shows the bundle's splash image, is still running after 2
// seconds and then shows the editor's canvas; the test then blanks the screen, sees the runner
// draw the canvas again (it goes on drawing frames) and ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The screen file of the virtual X server: a window dump header (big-endian words), the
// colour map, then the pixels.
class CScreenFile {
public:
    explicit CScreenFile(std::string path) : m_path(std::move(path)) {}

    // Pixels of the screen equal to each colour (0xRRGGBB), read at once; -1 each when the file
    // is not (yet) readable. With a step above 1 only every step-th pixel of every step-th row
    // is looked at and the counts are scaled up: a quicker estimate.
    std::vector<long> Count(std::initializer_list<uint32_t> colours, int step = 1)
    {
        std::vector<uint8_t> pixels;
        if (!Read(pixels))
            return std::vector<long>(colours.size(), -1);
        // Each colour as the screen stores it, so that a pixel is one comparison.
        const uint32_t rgb = m_red | m_green | m_blue;
        std::vector<uint32_t> stored;
        for (uint32_t c : colours)
            stored.push_back(Place(c >> 16 & 0xFF, m_red) | Place(c >> 8 & 0xFF, m_green) | Place(c & 0xFF, m_blue));
        std::vector<long> n(colours.size(), 0);
        for (size_t y = 0; y < m_height; y += (size_t)step)
            for (size_t x = 0; x < m_width; x += (size_t)step) {
                const uint8_t* p = &pixels[y * m_bytesPerLine + x * 4];
                const uint32_t v = (m_lsbFirst ? p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24
                                               : (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]) &
                                   rgb;
                for (size_t k = 0; k < stored.size(); ++k)
                    n[k] += v == stored[k];
            }
        for (long& count : n)
            count *= (long)step * step;
        return n;
    }
    long Count(uint32_t colour) { return Count(std::initializer_list<uint32_t>{colour})[0]; }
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

// Polls until the canvas colour covers most of the canvas (640 x 640 less its grid) or the
// time is up; the last count.
long WaitForCanvas(CScreenFile& screen, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    long n = -1;
    while (std::chrono::steady_clock::now() < end) {
        n = screen.Count(0x2B2F38);
        if (n > 300000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return n;
}

// Polls until the splash shows (the room colour over most of the window, the orange outline of
// its body, no canvas) or the time is up; false when it never showed, or the canvas showed
// first. The splash shows for about 3 s: a poll is a quick estimate, so that some fall in it.
bool WaitForSplash(CScreenFile& screen, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<long> n = screen.Count({0x1F2229, 0xFF6517, 0x2B2F38}, 4);
        if (n[0] > 500000 && n[1] > 1500 && n[2] == 0)
            return true;
        if (n[2] > 300000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(EditorWindow, TheRunnerShowsTheSplashThenKeepsDrawingUnderXvfb)
{
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    char dirName[] = "/tmp/editor_window_XXXXXX";
    ASSERT_NE(mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    const std::string serverArgs = "-screen 0 1280x1024x24 -fbdir " + dir;
    const std::string dataHome = "XDG_DATA_HOME=" + dir + "/data", configHome = "XDG_CONFIG_HOME=" + dir + "/config";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process group of its own, so that the server and the runner end together.
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // NOTE: the X11 video driver's D-Bus library keeps a block it never frees; the leak
        // check of the runner would report it.
        execlp("xvfb-run", "xvfb-run", "-a", "-s", serverArgs.c_str(), "env", "SDL_VIDEODRIVER=x11",
               "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0", dataHome.c_str(), configHome.c_str(),
               RUNNER_EXE, (char*)nullptr);
        _exit(127);
    }
    setpgid(child, child);
    auto running = [&] {
        int status = 0;
        return waitpid(child, &status, WNOHANG) == 0;
    };

    CScreenFile screen(dir + "/Xvfb_screen0");
    EXPECT_TRUE(WaitForSplash(screen, std::chrono::seconds(120))) << "no splash before the canvas";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(running()) << "the runner ended within 2 s";
    EXPECT_GT(WaitForCanvas(screen, std::chrono::seconds(60)), 300000) << "no canvas on the screen";
    // Blanked, the screen shows the canvas again only if frames are still being drawn.
    ASSERT_TRUE(screen.Blank());
    EXPECT_GT(WaitForCanvas(screen, std::chrono::seconds(30)), 300000) << "no frame drawn after the screen was blanked";
    EXPECT_TRUE(running());

    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Whatever of the group is left after 5 s.
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
