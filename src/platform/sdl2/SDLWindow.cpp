// The SDL2 backend of the contract's window, display and pointer services. The window is the one
// holding the OpenGL context; SDL places and measures the client area, so the frame's position
// is the client's less the decorations. What the engine asks of the window is also recorded,
// and displays a test sets stand in for the driver's (headless/HeadlessWindow.h).
#include "platform/Platform.h"
#include "platform/headless/HeadlessWindow.h"

#include <SDL.h>

namespace {

// Null while SDL's video system is down or no OpenGL context is current; the functions below then
// do nothing or answer with a default.
SDL_Window* Window() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

// Lets a caller pass null for an output it does not need, as Platform_SetWindowPosition does for
// the bottom and right borders.
void Put(int* out, int value)
{
    if (out)
        *out = value;
}

// ok follows SDL's convention, 0 for success. On anything else the four outputs become 0, so a
// caller that ignores the result still reads defined values.
bool PutRect(int ok, const SDL_Rect& r, int* x, int* y, int* width, int* height)
{
    const bool good = ok == 0;
    Put(x, good ? r.x : 0);
    Put(y, good ? r.y : 0);
    Put(width, good ? r.w : 0);
    Put(height, good ? r.h : 0);
    return good;
}

// The whole or usable rectangle of a test-set display: 0, or -1 when index names none.
int TestDisplayRect(int index, bool usable, SDL_Rect& r)
{
    const SHeadlessDisplay* d = HeadlessWindow_Display(index);
    if (!d)
        return -1;
    r = usable ? SDL_Rect{d->usableX, d->usableY, d->usableWidth, d->usableHeight}
               : SDL_Rect{d->x, d->y, d->width, d->height};
    return 0;
}

} // namespace

void Platform_SetWindowTitle(const char* title)
{
    // Recorded before the window is looked up, so the request is noted even when there is no
    // window to change.
    HeadlessWindow_RecordTitle(title);
    if (SDL_Window* w = Window())
        SDL_SetWindowTitle(w, title ? title : "");
}

void Platform_ShowWindow(bool show)
{
    SDL_Window* w = Window();
    if (!w)
        return;
    if (!show) {
        SDL_HideWindow(w);
        return;
    }
    SDL_ShowWindow(w);
    // Showing alone need not bring the window to the front, so it is raised as well.
    SDL_RaiseWindow(w);
}

void Platform_SetWindowSize(int width, int height)
{
    HeadlessWindow_RecordSize(width, height);
    // A size of zero or less is recorded above but never handed to SDL.
    if (SDL_Window* w = Window(); w && width > 0 && height > 0)
        SDL_SetWindowSize(w, width, height);
}

void Platform_GetWindowBorders(int* top, int* left, int* bottom, int* right)
{
    int t = 0, l = 0, b = 0, r = 0;
    SDL_Window* w = Window();
    // Some drivers cannot report decorations. A failed query counts as no borders, and positions
    // then refer to the client area itself.
    if (!w || SDL_GetWindowBordersSize(w, &t, &l, &b, &r) != 0)
        t = l = b = r = 0;
    Put(top, t);
    Put(left, l);
    Put(bottom, b);
    Put(right, r);
}

void Platform_SetWindowPosition(int x, int y)
{
    HeadlessWindow_RecordPosition(x, y);
    SDL_Window* w = Window();
    if (!w)
        return;
    // Left unset here because Platform_GetWindowBorders writes every output that is not null, even
    // on failure.
    int top, left;
    Platform_GetWindowBorders(&top, &left, nullptr, nullptr);
    // x and y name the frame's corner, SDL wants the client's. With a left border of 4 and a top
    // of 30, a frame at (100, 100) puts the client at (104, 130).
    SDL_SetWindowPosition(w, x + left, y + top);
}

void Platform_GetWindowPosition(int* x, int* y)
{
    int cx = 0, cy = 0, top = 0, left = 0;
    if (SDL_Window* w = Window()) {
        SDL_GetWindowPosition(w, &cx, &cy);
        Platform_GetWindowBorders(&top, &left, nullptr, nullptr);
    }
    // The reverse of Platform_SetWindowPosition: a client at 104 with a left border of 4 gives
    // 100. Without a window both results are 0.
    Put(x, cx - left);
    Put(y, cy - top);
}

void Platform_SetWindowResizable(bool resizable)
{
    if (SDL_Window* w = Window())
        SDL_SetWindowResizable(w, resizable ? SDL_TRUE : SDL_FALSE);
}

bool Platform_SetFullScreen(bool on)
{
    SDL_Window* w = Window();
    // The desktop kind of full screen keeps the display's current mode instead of switching it.
    return w && SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Platform_IsFullScreen()
{
    SDL_Window* w = Window();
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test also holds for the mode
    // Platform_SetFullScreen sets.
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Platform_IsMinimised()
{
    SDL_Window* w = Window();
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0;
}

int Platform_GetDisplayCount()
{
    if (HeadlessWindow_HasDisplays())
        return HeadlessWindow_DisplayCount();
    const int n = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumVideoDisplays() : 0;
    // SDL reports failure as a negative number, which becomes no displays.
    return n > 0 ? n : 0;
}

int Platform_GetWindowDisplay()
{
    SDL_Window* w = Window();
    const int index = w ? SDL_GetWindowDisplayIndex(w) : 0;
    // An SDL error, or an index past the count when a test sets fewer displays than the driver
    // has, falls back to display 0.
    return index > 0 && index < Platform_GetDisplayCount() ? index : 0;
}

bool Platform_GetDisplayBounds(int index, int* x, int* y, int* width, int* height)
{
    SDL_Rect r{};
    // PutRect takes r by reference, so it reads the rectangle TestDisplayRect has just filled in.
    if (HeadlessWindow_HasDisplays())
        return PutRect(TestDisplayRect(index, false, r), r, x, y, width, height);
    // With video down the count is 0, so no index passes and SDL is not asked.
    const int ok = index >= 0 && index < Platform_GetDisplayCount() ? SDL_GetDisplayBounds(index, &r) : -1;
    return PutRect(ok, r, x, y, width, height);
}

bool Platform_GetDisplayUsableBounds(int index, int* x, int* y, int* width, int* height)
{
    SDL_Rect r{};
    if (HeadlessWindow_HasDisplays())
        return PutRect(TestDisplayRect(index, true, r), r, x, y, width, height);
    const int ok = index >= 0 && index < Platform_GetDisplayCount() ? SDL_GetDisplayUsableBounds(index, &r) : -1;
    return PutRect(ok, r, x, y, width, height);
}

void Platform_WarpMouse(int x, int y)
{
    if (SDL_Window* w = Window())
        SDL_WarpMouseInWindow(w, x, y);
}

// Both pointers must be valid here, and they stay untouched when the result is false.
bool Platform_GetPointerInWindow(float* x, float* y)
{
    SDL_Window* w = Window();
    if (!w)
        return false;
    int px = 0, py = 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "offscreen") == 0) {
        // No desktop to ask: SDL's own pointer, already in the window's points.
        SDL_GetMouseState(&px, &py);
    } else {
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&px, &py);
        SDL_GetWindowPosition(w, &wx, &wy);
        // Desktop position less the client's origin. A pointer left of or above the window gives
        // negative values: 500 with the window at 600 gives -100.
        px -= wx;
        py -= wy;
    }
    *x = (float)px;
    *y = (float)py;
    return true;
}

void Platform_ShowCursor(bool show)
{
    HeadlessWindow_RecordCursor(show);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
