// The splash's redraw policy (see SplashRedraw.h).
#include "platform/SplashRedraw.h"

namespace {

bool s_drawn = false;
// The frame drawn for a change is followed by one more: the window system may hand the GL its
// buffers at the new size only at that frame's swap, so the first can land in the old ones.
bool s_settle = false;
int s_width = 0, s_height = 0;

} // namespace

bool SplashRedraw_Due(int width, int height)
{
    if (s_drawn && width == s_width && height == s_height) {
        const bool settle = s_settle;
        s_settle = false;
        return settle;
    }
    s_drawn = true;
    s_settle = true;
    s_width = width;
    s_height = height;
    return true;
}

void SplashRedraw_Invalidate() { s_drawn = false; }
