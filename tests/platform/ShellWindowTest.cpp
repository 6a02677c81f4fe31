// The window: the sizing rules as tables, the window services, the off-screen render target
// and the splash blit on the offscreen video driver (in child processes: each opens a context),
// and a real window on a virtual X server.
#include "ShellRun.h"

#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "platform/GLHost.h"
#include "platform/GLRenderTarget.h"
#include "platform/IO.h"
#include "platform/LoadSave.h"
#include "platform/MessageBox.h"
#include "platform/OpenGLViewRender.h"
#include "platform/SplashImage.h"
#include "platform/WindowServices.h"
#include "render/ImageCodec.h"
#include "render/gl/GLApi.h"
#include "rooms/GraphicsWindow.h"
#include "support/WaitUntil.h"
#include "support/Xvfb.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>

namespace {

TEST(ShellSizing, TheContentIsFittedToTheScreen)
{
    struct Case {
        float roomW, roomH, visibleW, visibleH, minHeight, w, h;
    };
    const Case cases[] = {
        {2000, 1000, 1440, 877, 22, 1440, 720}, // width-limited
        {640, 960, 1440, 877, 22, 570, 855},    // height-limited
        {800, 600, 1440, 877, 22, 800, 600},    // fits as it is
    };
    for (const Case& c : cases) {
        float w, h;
        Shell_FitContentSize(c.roomW, c.roomH, c.visibleW, c.visibleH, c.minHeight, &w, &h);
        EXPECT_FLOAT_EQ(w, c.w) << c.roomW << " x " << c.roomH;
        EXPECT_FLOAT_EQ(h, c.h) << c.roomW << " x " << c.roomH;
    }
}

TEST(ShellSizing, AUserResizeIsHeldToTheOptionsAndLimits)
{
    // A frame of 600 x 450 with no decorations, a room of 800 x 600, no limits.
    const SResizeRequest base{700, 300, 600, 450, 0, 0, 0x40, true, -1, -1, -1, -1, 800, 600};
    struct Case {
        const char* what;
        SResizeRequest r;
        float w, h;
    };
    std::vector<Case> cases = {{"resizable", base, 700, 300}};
    cases.push_back({"keeping the aspect", base, 400, 300});
    cases.back().r.flags = 0x40 | 0x10;
    cases.push_back({"not resizable after the set-up", base, 600, 450});
    cases.back().r.flags = 0;
    cases.push_back({"not resizable before the set-up", base, 700, 300});
    cases.back().r.flags = 0;
    cases.back().r.passedInitialSetup = false;
    cases.push_back({"limits with decorations", base, 510, 322});
    cases.back().r.decoW = 10;
    cases.back().r.decoH = 22;
    cases.back().r.maxW = 500;
    cases.back().r.minH = 300;
    cases.push_back({"a maximum of 0 is none", base, 700, 300});
    cases.back().r.maxW = 0;
    for (const Case& c : cases) {
        float w, h;
        Shell_WindowWillResize(c.r, &w, &h);
        EXPECT_FLOAT_EQ(w, c.w) << c.what;
        EXPECT_FLOAT_EQ(h, c.h) << c.what;
    }
}

TEST(ShellPaths, TheFilePrefixIsTheGameFilesFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/A/Contents/Resources/game.ios", "/A/Contents/Resources/"},
        {"game.ios", "/"},
        {nullptr, "/"},
        {"data\\game.ios", "data/"},
    };
    for (const auto& [name, prefix] : cases) {
        char out[64];
        EXPECT_STREQ(sysFilePrePendOf(name, out, sizeof out), prefix) << (name ? name : "null");
    }
    // Recomputed once the flag is cleared.
    ChildResult r = RunInChild([] {
        g_pGameName = KZStrDup("/A/Contents/Resources/game.ios");
        g_InitFilePathBuffer = false;
        fprintf(stderr, "%s", GetFilePrePend());
    });
    EXPECT_EQ(r.err, "/A/Contents/Resources/");
}

using ShellStart = ShellRun;

TEST_F(ShellStart, ArgumentsHoldingABlankAreQuotedBeforeTheGame)
{
    const std::string game = WriteGame("game.ios", StepGame("Line"));
    ChildResult r = RunInChild([&] {
        const char* args[] = {"runner", "-debug", "x y"};
        g_argc = 3;
        g_argv = (char**)args;
        g_PackageBuild = true;
        g_pGameName = KZStrDup(game.c_str());
        Mac_Startup();
    });
    EXPECT_NE(r.out.find("CommandLine: -debug \"x y\" -game \"" + game + "\"\n"), std::string::npos) << r.out;
}

// In the child: the view's window of 800 x 600 on the offscreen driver.
void OpenView()
{
    g_GLViewRender.initWithFrame(800, 600);
    if (!g_GLViewRender.bContextCreated) {
        fprintf(stderr, "no context: %s", Platform_GetError());
        _exit(2);
    }
}

TEST(ShellWindow, TheWindowServices)
{
    ChildResult r = RunInChild([] {
        OpenView();
        SetWindowSize(800, 600);
        fflush(stdout);
        fprintf(stderr, "same ");
        SetWindowSize(2000, 1000);
        fprintf(stderr, "| %d %d %d %d ", g_WindowWidth, g_WindowHeight, g_InitialScreenSizeX, wind_regionheight);
        SetWindowPosition(100, 50);
        fprintf(stderr, "| %d %d ", GetWindowX(), GetWindowY());
        for (int cursor : {-5, -2, -1})
            GR_Window_Set_Cursor(cursor), fprintf(stderr, "%d ", g_CursorHidden);
        PropagateGameName("\"Quoted\"");
        fprintf(stderr, "| [%s] ", macRunnerDelegate->gameName());
        PropagateGameName("\"");
        fprintf(stderr, "[%s] ", macRunnerDelegate->gameName());
        for (std::array<int, 4> area : {std::array<int, 4>{2000, 2000, 2100, 2100}, {100, 100, 2000, 300}}) {
            double* rects = nullptr;
            const int n = Display_Get_Visible_Rects(area[0], area[1], area[2], area[3], &rects);
            fprintf(stderr, "| %d:", n);
            for (int i = 0; i < 8 * n; ++i)
                fprintf(stderr, " %g", rects[i]);
            free(rects);
        }
    });
    // The offscreen driver's one screen is 1024 x 768: 2000 x 1000 fits as 1024 x 512.
    EXPECT_EQ(r.err, "same | 1024 512 1024 512 | 100 50 1 0 1 | [Quoted] [] | 1: 0 0 0 0 0 0 1024 768|"
                     " 1: 100 100 1024 300 0 0 1024 768");
    // The size it had already changed nothing, not even the fit.
    const size_t fit = r.out.find("Setting content size to");
    EXPECT_NE(fit, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Setting content size to", fit + 1), std::string::npos) << r.out;
}

TEST(ShellWindow, MovingTheWindowTakesThePointerWhereItIsNow)
{
    ChildResult r = RunInChild([] {
        OpenView();
        // The pointer is put at (30, 40) of the window; no event tells the view.
        Platform_WarpMouse(30, 40);
        g_MouseX = g_MouseY = -1;
        SetWindowPosition(100, 50);
        fprintf(stderr, "%d %d", g_MouseX, g_MouseY);
    });
    EXPECT_EQ(r.err, "30 40");
}

TEST(ShellWindow, AnIncompleteRenderTargetSaysSoAndKeepsTheBindings)
{
    ChildResult r = RunInChild([] {
        OpenView();
        GLuint framebuffer = 0;
        g_GL.GenFramebuffers(1, &framebuffer);
        g_GL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        {
            GLRenderTarget empty(0, 0);
            GLint bound = 0;
            g_GL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            fprintf(stderr, "%d %d %d | ", empty.isOk(), std::isnan(empty.aspectWbyH()), bound == (GLint)framebuffer);
        }
        GLRenderTarget target(100.9f, 50.2f);
        fprintf(stderr, "%d %g %g %u", target.isOk(), target.width(), target.height(), g_GL.GetError());
    });
    EXPECT_EQ(r.err, "0 1 1 | 1 100.9 50.2 0");
    EXPECT_NE(r.out.find("Ooops frame buffer Kaput 0x"), std::string::npos) << r.out;
}

TEST(ShellWindow, TheSplashIsReadAndKeepsItsProportions)
{
    // A PNG of 1024 x 512: the top half red, the bottom half blue; and the same file cut short.
    std::vector<uint32_t> pixels(1024 * 512, 0xFF0000FFu);
    std::fill(pixels.begin() + 1024 * 256, pixels.end(), 0xFFFF0000u);
    size_t length = 0;
    uint8_t* png = EncodePNG32((const uint8_t*)pixels.data(), 1024, 512, &length);
    ASSERT_NE(png, nullptr);
    const std::string folder = UseTestSaveArea("splash_");
    std::ofstream(folder + "splash.png", std::ios::binary).write((const char*)png, (long)length);
    std::ofstream(folder + "broken.png", std::ios::binary).write((const char*)png, 40); // cut short
    KZ_FREE(png);
    ChildResult r = RunInChild([&] {
        OpenView();
        for (const char* name : {"missing.png", "broken.png"}) {
            _tTexture none;
            KZOpenGLUtility::loadTexturePath((folder + name).c_str(), &none);
            fprintf(stderr, "%d %d %u | ", none.width, none.height, none.tid);
        }
        _tTexture& splash = g_GLViewRender.splash;
        KZOpenGLUtility::loadTexturePath((folder + "splash.png").c_str(), &splash);
        fprintf(stderr, "%d %d %d | ", splash.width, splash.height, splash.tid != 0);
        g_GLViewRender.beginRender(true);
        for (int row : {50, 150, 450, 550}) {
            uint8_t rgba[4];
            g_GL.ReadPixels(400, g_DeviceHeight - 1 - row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            fprintf(stderr, "%d:%d,%d,%d ", row, rgba[0], rgba[1], rgba[2]);
        }
        g_GLViewRender.endRender(true);
        fprintf(stderr, "| %u", g_GL.GetError());
    });
    EXPECT_EQ(r.err, "0 0 0 | 0 0 0 | 1024 512 1 | 50:0,0,0 150:255,0,0 450:0,0,255 550:0,0,0 | 0");
}

} // namespace

namespace {

// Under a real X server: the window of the room size titled with the game's display name from
// options.ini, placed where it was asked; and without options.ini, titled with the display name
// of the game's header, as the X server holds it (read back with xprop). Each test starts itself
// again on a virtual X server (the variable below marks the inner run), whose output the outer
// run checks.
constexpr const char* kInXvfb = "RUNNER_TEST_IN_XVFB";

using ShellXvfb = ShellRun;

// In the outer run: this test's own program on a virtual X server with the X11 video driver;
// false (with the reason) when a program it needs is not installed.
bool RunUnderXvfb(const char* test, std::string& out, std::initializer_list<const char*> tools = {})
{
    for (const char* tool : tools)
        if (system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
            out = std::string(tool) + " is not installed";
            return false;
        }
    const CXvfb server;
    if (server.Display().empty()) {
        out = "Xvfb is not installed";
        return false;
    }
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    // NOTE: the X11 video driver's D-Bus library keeps a block it never frees; the leak check
    // of the inner run would report it.
    const std::string command = "env DISPLAY=" + server.Display() +
                                " SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " + kInXvfb + "=1 " + exe +
                                " --gtest_filter=ShellXvfb." + test + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        out = "the test could not be started again";
        return false;
    }
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << out;
    return true;
}

// In the inner run: the title properties the X server holds for the runner's window, once every
// request the runner made has reached it (a round trip on the runner's own connection).
std::string ServerTitle()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
        return "no X11 window";
    // SDL loaded the X library; its XSync waits until the server has handled every request.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto sync = x11 ? (int (*)(Display*, Bool))dlsym(x11, "XSync") : nullptr;
    if (!sync)
        return "no XSync";
    sync(info.info.x11.display, False);
    dlclose(x11);
    const std::string command = "xprop -id " + std::to_string(info.info.x11.window) + " WM_NAME _NET_WM_NAME";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char line[1024];
    while (pipe && fgets(line, sizeof line, pipe))
        out += line;
    if (pipe)
        pclose(pipe);
    return out;
}

TEST_F(ShellXvfb, InAWindow)
{
    if (getenv(kInXvfb)) {
        const std::string game = WriteGame("game.ios", R"({"header": {"projectName": "Xvfb", "windowWidth": 320,
            "windowHeight": 200}, "rooms": [{"name": "room0", "width": 320, "height": 200}]})");
        std::ofstream(m_games + "options.ini") << "[Mac]\nDisplayName=\"Shape Editor\"\n";
        Launch({"-game", game});
        ASSERT_TRUE(TickUntil(eEngineState_Splash));
        int w = 0, h = 0;
        Platform_GetWindowSize(&w, &h);
        SetWindowPosition(100, 50);
        printf("window %dx%d \"%s\" at %d,%d\n", w, h, SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), GetWindowX(),
               GetWindowY());
        return;
    }
    std::string out;
    if (!RunUnderXvfb("InAWindow", out))
        GTEST_SKIP() << out;
    EXPECT_NE(out.find("window 320x200 \"Shape Editor\" at 100,50\n"), std::string::npos) << out;
}

TEST_F(ShellXvfb, WithoutOptionsIniTheHeaderNamesTheWindow)
{
    if (getenv(kInXvfb)) {
        const std::string game = WriteGame("game.ios", R"({"header": {"projectName": "PhysicsPop",
            "displayName": "Physics Pop"}, "rooms": [{"name": "room0"}]})");
        ASSERT_FALSE(std::filesystem::exists(m_games + "options.ini"));
        Launch({"-game", game});
        ASSERT_TRUE(TickUntil(eEngineState_Splash));
        printf("%s", ServerTitle().c_str());
        return;
    }
    std::string out;
    if (!RunUnderXvfb("WithoutOptionsIniTheHeaderNamesTheWindow", out, {"xprop"}))
        GTEST_SKIP() << out;
    // The window manager's title and the older one (which a plain text may keep in either encoding).
    std::string titles;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("WM_NAME(") != std::string::npos)
            titles += line.substr(0, line.find('(')) + " " + line.substr(line.find(" = ") + 3) + "\n";
    EXPECT_EQ(titles, "WM_NAME \"Physics Pop\"\n_NET_WM_NAME \"Physics Pop\"\n") << out;
}

// A question box of the window system, open over the window, when the window is closed: the box
// closes, answered with its last button (as a box the user closed), and the close stays queued
// for the shell, which ends the game.
TEST_F(ShellXvfb, ClosingTheWindowClosesAnOpenBox)
{
    if (getenv(kInXvfb)) {
        const std::string game = WriteGame("game.ios", R"({"header": {"projectName": "Boxed"},
            "rooms": [{"name": "room0"}]})");
        Launch({"-game", game});
        ASSERT_TRUE(TickUntil(eEngineState_Splash));
        const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        std::atomic<bool> answered{false};
        std::thread closer([window, &answered] {
            // The box's window, once the X server holds it; then the window's close.
            // NOTE: the box runs in a process forked from this one, which would inherit a pipe
            // open here and keep it from ever reaching its end; the listing goes through a file.
            const std::string listing = std::filesystem::temp_directory_path() /
                                        ("shell-xvfb-windows-" + std::to_string(getpid()));
            const std::string command = "xwininfo -root -children > '" + listing + "' 2>/dev/null";
            WaitUntil([&command, &listing] {
                if (system(command.c_str()) != 0)
                    return false;
                std::ifstream in(listing);
                std::stringstream out;
                out << in.rdbuf();
                return out.str().find("\"Close me\"") != std::string::npos;
            });
            std::remove(listing.c_str());
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = window;
            SDL_PushEvent(&e);
            // A box that stays open would hold the run for ever.
            if (!WaitUntil([&answered] { return answered.load(); })) {
                printf("the box stayed open\n");
                fflush(stdout);
                _exit(1);
            }
        });
        const char* const buttons[] = {"Yes", "No"};
        const int answer = Platform_ShowButtonBox("Close me", "The window closes.", buttons, 2);
        answered = true;
        closer.join();
        SDL_Event queued[8];
        const int n = SDL_PeepEvents(queued, 8, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        bool closeQueued = false;
        for (int i = 0; i < n; ++i)
            closeQueued = closeQueued || queued[i].window.event == SDL_WINDOWEVENT_CLOSE;
        printf("answer %d close queued %d\n", answer, closeQueued);
        return;
    }
    std::string out;
    if (!RunUnderXvfb("ClosingTheWindowClosesAnOpenBox", out, {"xwininfo"}))
        GTEST_SKIP() << out;
    EXPECT_NE(out.find("answer 1 close queued 1\n"), std::string::npos) << out;
}

} // namespace
