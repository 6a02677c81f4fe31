// When the splash is drawn: the splash states tick every few milliseconds, but the picture they
// show changes only with the window, so a splash frame is drawn (and presented) only when it
// would differ from the one on screen: the first one, after the drawable changed size, and after
// the window system lost the window's contents (an expose) or reported a new size, each followed
// by one frame more (the first may be drawn into buffers that take the window's new size only at
// its swap).
#pragma once

// True when a splash frame is due for a drawable of width x height: after a change, and on the
// next call after that; the size is remembered as drawn.
bool SplashRedraw_Due(int width, int height);
// The next SplashRedraw_Due is true (the window's contents were lost, or the splash changed).
void SplashRedraw_Invalidate();
