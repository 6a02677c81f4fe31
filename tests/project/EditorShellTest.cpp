// The editor run by the shell as the runner runs it (a child process, the fixed clock, the
// built bundle): the bundle's options.ini titles the window, and where the window system
// refuses its message box (a stand-in here), the save's messages are drawn in the game window
// and answered there with a click on their OK button, the save going on only afterwards.
#include "EditorGame.h"

#include "core/Functions.h"
#include "platform/MessageBox.h"
#include "platform/MessageWindow.h"
#include "render/gl/GLApi.h"
#include "support/ChildProcess.h"
#include "support/InputEvents.h"
#include "support/MessageClicker.h"
#include "support/ShellTicks.h"

#include <SDL.h>

#include <array>
#include <filesystem>

namespace {

// The stand-in for the window system's box: it refuses every box, keeping the text asked for.
std::string s_boxText;
int RefusingBox(const char*, const char* text, const char* const*, int)
{
    s_boxText = text ? text : "";
    return -1;
}

std::string s_index; // the save's index file
TRoutine s_showMessage = nullptr;

// A pixel of the window's framebuffer at the render point (x, y): the view draws the message's
// frames there, one pixel per render pixel, its rows counted from the bottom. The offscreen
// window's surface keeps the size it was made with (800 x 480), so only render points with
// x < 800 and y >= 288 can be read.
std::array<uint8_t, 4> WindowPixel(int x, int y)
{
    GLint bound = 0;
    g_GL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    std::array<uint8_t, 4> rgba{};
    g_GL.ReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)bound);
    return rgba;
}

// show_message as the editor calls it, with a click on the in-window message's one button
// (512, 546 at 1024 x 768) from another thread while it shows. Afterwards the last message
// frame is still in the window (the game draws its own frame only after the step): written on
// standard error are the stand-in's text, the message's text, whether the message's grey, its
// button under the pointer and the button's "OK" show, and whether the index file existed
// before and after the message.
void ShowMessageAnsweredInTheWindow(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    const bool before = std::filesystem::exists(s_index);
    CMessageClicker clicker(512, 546);
    s_showMessage(result, self, other, argc, args);
    clicker.Done();
    // The message rectangle is (256, 192, 512, 384); its button (384, 536, 256, 20).
    const std::array<uint8_t, 4> grey = WindowPixel(300, 300), button = WindowPixel(400, 546);
    int ink = 0;
    for (int y = 538; y < 556; ++y)
        for (int x = 496; x < 528; ++x) {
            const std::array<uint8_t, 4> p = WindowPixel(x, y);
            ink += p[0] < 64 && p[1] < 64 && p[2] < 64;
        }
    fprintf(stderr, "| box \"%s\" window \"%s\" grey %d button %d ink %d index %d %d ", s_boxText.c_str(),
            g_windowMessage.message.c_str(), grey[0] == 128 && grey[1] == 128 && grey[2] == 128,
            button[0] == 192 && button[1] == 192 && button[2] == 255, ink > 5, before,
            std::filesystem::exists(s_index));
}

class EditorShell : public ShellTicks {
protected:
    void SetUp() override { ASSERT_TRUE(m_dataHome.Make()); }
    void TearDown() override { m_dataHome.Restore(); }
    // In the child: a press and its release at (x, y) as the window system delivers them, a
    // tick after each.
    void Click(int x, int y)
    {
        TestInputEvents::Move(x, y);
        TestInputEvents::Button(SDL_BUTTON_LEFT, true, x, y);
        Tick();
        TestInputEvents::Button(SDL_BUTTON_LEFT, false, x, y);
        Tick();
    }

    CTempDataHome m_dataHome;
};

TEST_F(EditorShell, TheBundleTitlesTheWindowAndTheSavesMessagesShowInItWhereNoBoxOpens)
{
    s_index = m_dataHome.Path() + "/ShapeEditor/frame1_data.dat";
    ChildResult r = RunInChild([&] {
        LaunchProject({"-game", EDITOR_GAME_FILE}, InitLLVM);
        if (!TickUntil(eEngineState_Running))
            return;
        fprintf(stderr, "| title \"%s\" ", SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()));
        Platform_SetButtonBoxStandIn(RefusingBox);
        int index = -1, count = 0, flag = 0;
        const char* name = nullptr;
        if (!Code_Function_Find("show_message", &index))
            return;
        Code_Function_GET_the_function(index, &name, &s_showMessage, &count, &flag);
        Function_Replace("show_message", ShowMessageAnsweredInTheWindow);
        Tick(2);
        Click(96, 504);  // save without a frame
        Click(127, 47);  // frame 1
        Click(96, 504);  // save it
        fprintf(stderr, "| index %d", std::filesystem::exists(s_index));
    });
    const size_t title = r.err.find("| title");
    ASSERT_NE(title, std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(title),
              "| title \"Shape Editor\" "
              "| box \"You have not created a Frame. Please create a frame, then save again.\" "
              "window \"You have not created a Frame. Please create a frame, then save again.\" grey 1 button 1 ink 1 "
              "index 0 0 | box \"Frame 1 saved!\" window \"Frame 1 saved!\" grey 1 button 1 ink 1 index 0 0 "
              "| index 1");
}

} // namespace
