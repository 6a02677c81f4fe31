// The splash's redraw policy: a splash frame is due the first time, after the drawable changed
// size and after the window's contents were lost, never on a tick that would draw the same.
#include "platform/SplashRedraw.h"

#include <gtest/gtest.h>

namespace {

TEST(SplashRedraw, AFrameIsDueOnlyWhenThePictureWouldChange)
{
    SplashRedraw_Invalidate();
    const struct {
        const char* what;
        bool invalidate;
        int width, height;
        bool due;
    } steps[] = {
        {"the first frame", false, 1024, 768, true},
        {"the next tick", false, 1024, 768, false},
        {"another tick", false, 1024, 768, false},
        {"a wider drawable", false, 1280, 768, true},
        {"a taller drawable", false, 1280, 800, true},
        {"the same size again", false, 1280, 800, false},
        {"the contents lost", true, 1280, 800, true},
        {"after the redraw", false, 1280, 800, false},
    };
    for (const auto& s : steps) {
        if (s.invalidate)
            SplashRedraw_Invalidate();
        EXPECT_EQ(SplashRedraw_Due(s.width, s.height), s.due) << s.what;
    }
}

} // namespace
