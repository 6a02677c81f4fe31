// Gestures from the mouse on a fixed clock: a tap is told once the double-tap time has passed,
// a quick second touch makes a double tap, holding starts a drag, and the release speed decides
// the flick. The screen has 96 dots per inch here (the offscreen driver tells none).
#include "InputGame.h"

#include "core/Timing.h"
#include "gameloop/Event.h"
#include "gameloop/Gestures.h"

namespace {

int64_t s_now = 0;
int64_t FixedClock() { return s_now; }

// "key=value" of some entries of each gesture event's map, in event order.
std::vector<std::string> s_maps;

class Gestures : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        s_now = 1000000;
        s_maps.clear();
        Timing_SetClock(FixedClock);
        Start(OneObjectGame(LoggingObject("obj_a", {{"gesture", 0}, {"gesture", 1}, {"gesture", 2}, {"gesture", 3},
                                                    {"gesture", 4}, {"gesture", 5}})),
              [] { GiveSprite(0, 200, 200); });
        g_RoomsHook = [](CInstance*, int type, int sub) {
            if (type != EVENT_GESTURE)
                return;
            const int map = g_Generic_EventData;
            std::string text = std::to_string(sub) + ":";
            for (const char* key : {"diffX", "diffY", "rawdiffX", "isflick"})
                text += std::string(" ") + key + "=" + MapEntry(map, key);
            s_maps.push_back(text);
        };
    }
    void TearDown() override
    {
        InputGame::TearDown();
        Timing_SetClock(nullptr);
    }

    // Held still past the drag time: a drag starts, with all differences 0.
    void StartDrag()
    {
        Button(SDL_BUTTON_LEFT, true, 50, 50);
        Tick(10000);
        std::string log;
        for (int i = 0; i < 4; ++i)
            log += Tick(40000);
        EXPECT_EQ(log, "") << "0.16 s is not past the drag time";
        EXPECT_EQ(Tick(40000), "obj_a event13.2 100001");
        EXPECT_EQ(s_maps, (std::vector<std::string>{"2: diffX=0 diffY=0 rawdiffX=0 isflick=-"}));
        s_maps.clear();
    }

    // Moves the clock on, then one tick.
    std::string Tick(int64_t us)
    {
        s_now += us;
        return Step();
    }
};

TEST_F(Gestures, ATapIsToldTheDoubleTapTimeAfterItsRelease)
{
    Button(SDL_BUTTON_LEFT, true, 50, 50);
    EXPECT_EQ(Tick(10000), "");
    Button(SDL_BUTTON_LEFT, false, 50, 50);
    EXPECT_EQ(Tick(10000), "");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tick(40000), "") << "0.16 s is not past the double-tap time";
    EXPECT_EQ(Tick(40000), "obj_a event13.0 100001");
    EXPECT_EQ(Tick(40000), "");
}

TEST_F(Gestures, AQuickSecondTouchNearTheFirstIsOneDoubleTapAndNoTap)
{
    Button(SDL_BUTTON_LEFT, true, 50, 50);
    Tick(10000);
    Button(SDL_BUTTON_LEFT, false, 50, 50);
    Tick(10000);
    // 2 pixels: 0.02 inch from where the first touch began.
    Button(SDL_BUTTON_LEFT, true, 52, 50);
    EXPECT_EQ(Tick(40000), "");
    Button(SDL_BUTTON_LEFT, false, 52, 50);
    EXPECT_EQ(Tick(40000), "obj_a event13.1 100001");
    std::string later;
    for (int i = 0; i < 10; ++i)
        later += Tick(40000);
    EXPECT_EQ(later, "");
}

TEST_F(Gestures, ASecondTouchFarFromTheFirstEndsTheTap)
{
    Button(SDL_BUTTON_LEFT, true, 50, 50);
    Tick(10000);
    Button(SDL_BUTTON_LEFT, false, 50, 50);
    Tick(10000);
    // 20 pixels: about 0.2 inch.
    Button(SDL_BUTTON_LEFT, true, 70, 50);
    EXPECT_EQ(Tick(40000), "obj_a event13.0 100001");
}

TEST_F(Gestures, ADragReleasedAtThreeInchesPerSecondIsAFlick)
{
    StartDrag();
    EXPECT_EQ(Tick(31250), "") << "no move, no dragging event";
    // 9 pixels in 1/32 s: 288 pixels, 3 inches per second.
    Move(59, 50, SDL_BUTTON_LMASK);
    EXPECT_EQ(Tick(31250), "obj_a event13.3 100001");
    Button(SDL_BUTTON_LEFT, false, 59, 50);
    EXPECT_EQ(Tick(31250), "obj_a event13.4 100001; obj_a event13.5 100001");
    EXPECT_EQ(s_maps, (std::vector<std::string>{"3: diffX=9 diffY=0 rawdiffX=9 isflick=-",
                                                "4: diffX=9 diffY=0 rawdiffX=9 isflick=1",
                                                "5: diffX=9 diffY=0 rawdiffX=9 isflick=-"}));
}

TEST_F(Gestures, ADragReleasedAtOneInchPerSecondIsNoFlick)
{
    StartDrag();
    // 3 pixels in 1/32 s: 96 pixels, 1 inch per second.
    Move(53, 50, SDL_BUTTON_LMASK);
    Tick(31250);
    Button(SDL_BUTTON_LEFT, false, 53, 50);
    EXPECT_EQ(Tick(31250), "obj_a event13.4 100001");
    EXPECT_EQ(s_maps.back(), "4: diffX=3 diffY=0 rawdiffX=3 isflick=0");
}

} // namespace
