// The splash's redraw policy (see SplashRedraw.h).
#include "platform/SplashRedraw.h"

namespace {

// Remembers the size of the last splash frame granted and refuses another until the size differs
// or the splash is invalidated.
bool s_drawn = false;
int s_width = 0, s_height = 0;

} // namespace

bool SplashRedraw_Due(int width, int height)
{
    if (s_drawn && width == s_width && height == s_height)
        return false;
    s_drawn = true;
    s_width = width;
    s_height = height;
    return true;
}

void SplashRedraw_Invalidate() { s_drawn = false; }
