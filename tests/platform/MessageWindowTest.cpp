// The in-window message: its rectangle, text line and buttons laid out at 1024 x 768, the click
// as a release inside a button after a frame held down, and the game paused meanwhile.
#include "gameloop/InputGame.h"

#include "gameloop/MainLoop.h"
#include "platform/MessageWindow.h"

namespace {

// Lays out n sprite-less buttons at 1024 x 768; their rectangles.
std::vector<SMessageRect> Buttons(int n, SMessageRect* rect = nullptr)
{
    // A default message has no button text, so n = 0 lays out a message with no captions.
    _windowMessage m;
    for (int i = 0; i < n; ++i)
        m.button[i].text = "b";
    const SMessageRect r = getMesageWindowRect(m, 1024, 768);
    if (rect)
        *rect = r;
    // Room for three rectangles, the most a message lays out here, so n must not exceed 3.
    SMessageRect rects[3];
    int index[3];
    const int count = Message_ButtonRects(m, r, rects, index);
    return std::vector<SMessageRect>(rects, rects + count);
}

TEST(MessageWindow, RectangleTextAndButtonsAt1024x768)
{
    SMessageRect r;
    const std::vector<SMessageRect> one = Buttons(1, &r);
    // Half the window each way and centred: 1024 / 2 = 512 wide, starting at (1024 - 512) / 2 =
    // 256.
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.w, r.h}), (std::vector<float>{256, 192, 512, 384}));
    const SMessageRect text = Message_TextRect(r);
    EXPECT_EQ(text.y, 242);
    EXPECT_EQ(text.w, 452);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ((std::vector<float>{one[0].x - r.x, one[0].y, one[0].w, one[0].h}),
              (std::vector<float>{128, 192 + 384 - 40, 256, 20}));
    const struct {
        int n;
        // The expected centres are whole steps of width / (n + 1): 512 / 3 gives 170, then 2 * 170
        // = 340 rather than 341; 512 / 4 gives 128 exactly.
        std::vector<float> centres; // from the rectangle's left
    } cases[] = {{2, {170, 340}}, {3, {128, 256, 384}}};
    for (const auto& c : cases) {
        const std::vector<SMessageRect> b = Buttons(c.n);
        ASSERT_EQ(b.size(), (size_t)c.n);
        for (int k = 0; k < c.n; ++k) {
            EXPECT_EQ(b[k].x - r.x + b[k].w / 2, c.centres[k]) << c.n << " buttons, " << k;
            EXPECT_GE(b[k].w, 20) << "wide enough to be clicked";
            EXPECT_EQ(b[k].h, 20);
        }
    }
    EXPECT_EQ(Buttons(0).size(), 1u) << "a message without buttons can still be closed";
}

TEST(MessageWindow, AClickIsAReleaseInsideAfterAFrameHeldDown)
{
    const SMessageRect r{100, 100, 50, 20};
    const struct {
        const char* name;
        // Only the last frame's result is compared. Where the press began does not matter, but a
        // release needs an earlier frame with the button down.
        std::vector<std::tuple<float, float, bool>> frames; // pointer and left button per frame
        bool clicked;                                        // at the last frame
    } cases[] = {
        {"down and up inside", {{110, 110, true}, {110, 110, false}}, true},
        {"down outside, up inside", {{10, 10, true}, {110, 110, false}}, true},
        {"down inside, up outside", {{110, 110, true}, {10, 10, false}}, false},
        {"up inside without a press", {{110, 110, false}, {110, 110, false}}, false},
        {"held inside", {{110, 110, true}, {110, 110, true}}, false},
    };
    for (const auto& c : cases) {
        // A fresh button for each case, because it carries the held state from one frame to the
        // next.
        _windowMessageButton b;
        bool clicked = false;
        for (const auto& [x, y, down] : c.frames)
            clicked = Message_ButtonClicked(b, r, x, y, down);
        EXPECT_EQ(clicked, c.clicked) << c.name;
    }
}

// Runs a one-object game, so that entering and leaving message mode acts on a live run. TearDown
// leaves the mode before it resets the global message, and both come before the game itself is
// torn down, so a failed case leaves no message showing.
class MessageMode : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        Start(OneObjectGame(LoggingObject("obj_a", {{"step", 0}})));
    }
    void TearDown() override
    {
        exitMessageWindowMode();
        g_windowMessage = _windowMessage();
        InputGame::TearDown();
    }
};

TEST_F(MessageMode, AButtonClickClosesTheMessageAndTheGameResumes)
{
    g_windowMessage.button[1].text = "OK";
    enterMessageWindowMode(0);
    EXPECT_TRUE(Run_Paused);
    // The one button is (384, 536, 256, 20) at 1024 x 768.
    Button(SDL_BUTTON_LEFT, true, 400, 540);
    // The press needs a pump and a frame of its own: the pump hands the event to the view,
    // updateEvents refreshes the pointer record, and the message frame then sees the button held.
    // The release below goes the same way and closes the message.
    Platform_PumpEvents();
    g_GLView.updateEvents();
    updateRenderMessageWindow(1024, 768);
    EXPECT_TRUE(g_windowMessage.bIsInMessageMode) << "held down";
    Button(SDL_BUTTON_LEFT, false, 400, 540);
    Platform_PumpEvents();
    g_GLView.updateEvents();
    updateRenderMessageWindow(1024, 768);
    EXPECT_FALSE(g_windowMessage.bIsInMessageMode);
    EXPECT_FALSE(Run_Paused);
}

} // namespace
