// The main window's options, full screen and sizing: the game's display options applied once
// the window exists, full screen in and out (the desktop's resolution), the window fitted to the
// room size on the screen, user resizing held to the game's limits and aspect, and the system
// cursor. The window system offers no hook before a user resize, so the answer such a hook would
// give is applied once the window reports its new size.
#include "platform/AppDelegate.h"

#include "core/Console.h"
#include "platform/OpenGLView.h"
#include "platform/OpenGLViewRender.h"
#include "platform/Platform.h"
#include "platform/ShellHooks.h"
#include "platform/StartOptions.h"
#include "platform/WindowServices.h"
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/ViewState.h"

#include <algorithm>
#include <cstdio>

// Sizes the main window, moves it in and out of full screen and keeps the system cursor's state.
// Two free functions do the size arithmetic without touching the window; the delegate methods
// gather their inputs and apply the results through the platform calls. The fitted size goes to
// the window, while the renderer is given the wanted size. noteClientSize ties the two resize
// paths together: it records each size the code itself asks for, so that windowDidResizeTo can
// tell a user's resize from its own.
bool g_FS_Flags_AllowDockAndMenuPopup = false;
bool g_TransitioningToFullScreen = false;
bool g_NeedsResizeAfterFullScreen = false;
bool g_CursorHidden = false;
bool PassedInitialSetup = false;

namespace {

// Display option bits of g_InitialScreenFlags.
enum : unsigned {
    kFlagVSync = 0x02,
    kFlagInterpolate = 0x08,
    kFlagKeepAspect = 0x10,
    kFlagShowCursor = 0x20,
    kFlagResizable = 0x40,
    kFlagDockAndMenu = 0x100,
};

// The decorations: frame less client.
void Decorations(float* w, float* h)
{
    int top, left, bottom, right;
    Platform_GetWindowBorders(&top, &left, &bottom, &right);
    *w = (float)(left + right);
    *h = (float)(top + bottom);
}

} // namespace

// Shrinks but never enlarges, keeping the room's aspect. The width is fitted first and the height
// second; the second step only makes the width smaller, so the first limit still holds. A room of
// 1600 by 1200 on a visible 1920 by 1080 with minHeight 40 passes the width test, then has 1040
// available and becomes 1600 * 1040 / 1200 = 1386.67 by 1040.
void Shell_FitContentSize(float roomW, float roomH, float visibleW, float visibleH, float minHeight, float* w, float* h)
{
    const float available = visibleH - minHeight;
    float cw = roomW, ch = roomH;
    if (roomW > visibleW) {
        cw = visibleW;
        ch = roomH * visibleW / roomW;
    }
    if (ch > available) {
        cw = cw * available / ch;
        ch = available;
    }
    *w = cw;
    *h = ch;
}

void Shell_WindowWillResize(const SResizeRequest& r, float* w, float* h)
{
    // Handing back the current frame undoes the user's resize. Until the initial setup has passed,
    // a window without the resizable flag goes through the limits below instead.
    if (r.passedInitialSetup && !(r.flags & kFlagResizable)) {
        *w = r.frameW;
        *h = r.frameH;
        return;
    }
    // The limits are client sizes and the proposal is a frame size, so the decorations are added
    // to each limit. The maximum is applied after the minimum and wins if they conflict; a maximum
    // of 0 or less means no limit.
    float width = std::max((float)r.minW + r.decoW, r.proposedW);
    if (r.maxW > 0)
        width = std::min(width, (float)r.maxW + r.decoW);
    float height = std::max((float)r.minH + r.decoH, r.proposedH);
    if (r.maxH > 0)
        height = std::min(height, (float)r.maxH + r.decoH);
    // The width follows the clamped height, and the proposed width is dropped. The ratio holds for
    // the client area, so the decorations come off before scaling and go back on after it: a 640
    // by 480 room, a frame height of 510 and decorations of 2 by 30 give 640 / 480 * 480 + 2 =
    // 642.
    if ((r.flags & kFlagKeepAspect) && r.roomW > 0 && r.roomH > 0)
        width = ((float)r.roomW / (float)r.roomH) * (height - r.decoH) + r.decoW;
    *w = width;
    *h = height;
}

void Mac_RunnerAppDelegate::setWindowOptions()
{
    const unsigned flags = g_InitialScreenFlags;
    if (flags & kFlagDockAndMenu)
        g_FS_Flags_AllowDockAndMenuPopup = true;
    // Centring reads g_WindowWidth and g_WindowHeight, so the sizes must be set before this method
    // runs.
    Window_Center();
    g_InterpolatePixels = (flags & kFlagInterpolate) != 0;
    std::fill(set_texlinear, set_texlinear + 8, g_InterpolatePixels);
    if (!(flags & kFlagShowCursor))
        hideMouseCursor();
    g_GLViewRender.setWaitForVBlank((flags & kFlagVSync) != 0);
    g_Sync = (flags & kFlagVSync) != 0;
    Platform_SetWindowResizable((flags & kFlagResizable) != 0);
    PassedInitialSetup = true;
    // A headless run shows no window.
    if (!g_fHeadless)
        Platform_ShowWindow(true);
}

// Runs the will-hook, the switch and the did-hook in that order. The direction is read once
// beforehand, because Platform_IsFullScreen may answer differently after the switch. On failure no
// did-hook runs: wind_fullscreen keeps its value, and the transition flag is cleared here instead.
void Mac_RunnerAppDelegate::safeToggleFullScreen()
{
    const bool entering = !Platform_IsFullScreen();
    entering ? windowWillEnterFullScreen() : windowWillExitFullScreen();
    if (!Platform_SetFullScreen(entering)) {
        dbg_csol->Output("Full screen cannot be %s\n", entering ? "entered" : "left");
        g_TransitioningToFullScreen = false;
        return;
    }
    entering ? windowDidEnterFullScreen() : windowDidExitFullScreen();
}

void Mac_RunnerAppDelegate::windowWillEnterFullScreen()
{
    int w = 0, h = 0;
    Platform_GetDisplayBounds(Platform_GetWindowDisplay(), nullptr, nullptr, &w, &h);
    dbg_csol->Output("window will enter setting glView frame to width %d height %d\n", w, h);
    g_TransitioningToFullScreen = true;
    fitCursor();
}

void Mac_RunnerAppDelegate::windowDidEnterFullScreen()
{
    g_TransitioningToFullScreen = false;
    wind_fullscreen = true;
    dbg_csol->Output("windowDidEnterFullScreen\n");
}

void Mac_RunnerAppDelegate::windowWillExitFullScreen()
{
    setContentSize();
    // The flag marks a switch in either direction, not only the way in.
    g_TransitioningToFullScreen = true;
}

void Mac_RunnerAppDelegate::windowDidExitFullScreen()
{
    g_TransitioningToFullScreen = false;
    if (g_NeedsResizeAfterFullScreen) {
        dbg_csol->Output("Call to updateRoomSize as we exited full screen\n");
        updateRoomSize();
    }
    wind_fullscreen = false;
}

void Mac_RunnerAppDelegate::setContentSize()
{
    int vw = 0, vh = 0;
    float decoW, decoH;
    Decorations(&decoW, &decoH);
    float w = (float)g_InitialScreenSizeX, h = (float)g_InitialScreenSizeY;
    // NOTE: without a screen (or with decorations as tall as it) nothing is fitted: the room
    // size stands, where the fit would divide by zero.
    if (Platform_GetDisplayUsableBounds(0, nullptr, nullptr, &vw, &vh) && (float)vh > decoH && w > 0 && h > 0)
        Shell_FitContentSize(w, h, (float)vw, (float)vh, decoH, &w, &h);
    printf("Setting content size to %f %f\n", w, h);
    // Recorded before the window is asked to change, so that the report of this size matches the
    // accepted one and is not taken for a user's resize. The casts cut fractions: 1386.67 becomes
    // 1386.
    noteClientSize((int)w, (int)h);
    Platform_SetWindowSize((int)w, (int)h);
}

// setContentSize may give the window a smaller size, but the render size set at the end is the
// unfitted one read here. The full-screen branch only logs the display's size.
void Mac_RunnerAppDelegate::updateRoomSize()
{
    const float w = (float)g_InitialScreenSizeX, h = (float)g_InitialScreenSizeY;
    setContentSize();
    fitCursor();
    if (Platform_IsFullScreen()) {
        int sw = 0, sh = 0;
        Platform_GetDisplayBounds(0, nullptr, nullptr, &sw, &sh);
        dbg_csol->Output("updateRoomSize setting new style glView frame to width %d height %d\n", sw, sh);
    } else {
        dbg_csol->Output("Not updating glView as not fullscreen (1)\n");
    }
    g_GLViewRender.setRenderSize(w, h);
}

void Mac_RunnerAppDelegate::noteClientSize(int width, int height)
{
    m_acceptedWidth = width;
    m_acceptedHeight = height;
}

void Mac_RunnerAppDelegate::windowDidResizeTo(int width, int height)
{
    // Only a user's resize asks the hook; full screen takes the screen's size as it is.
    if ((width != m_acceptedWidth || height != m_acceptedHeight) && !Platform_IsFullScreen()) {
        // The hook works on frame sizes, so the decorations are added to both client sizes here
        // and taken off its answer. With a minimum width of 400 and decorations 2 wide, a client
        // width of 300 is proposed as 302, answered with 402 and accepted as 400.
        SResizeRequest r{};
        Decorations(&r.decoW, &r.decoH);
        r.proposedW = (float)width + r.decoW;
        r.proposedH = (float)height + r.decoH;
        r.frameW = (float)m_acceptedWidth + r.decoW;
        r.frameH = (float)m_acceptedHeight + r.decoH;
        r.flags = g_InitialScreenFlags;
        r.passedInitialSetup = PassedInitialSetup;
        r.minW = g_WindowMinWidth;
        r.maxW = g_WindowMaxWidth;
        r.minH = g_WindowMinHeight;
        r.maxH = g_WindowMaxHeight;
        r.roomW = g_InitialScreenSizeX;
        r.roomH = g_InitialScreenSizeY;
        float fw, fh;
        Shell_WindowWillResize(r, &fw, &fh);
        noteClientSize((int)(fw - r.decoW), (int)(fh - r.decoH));
        // The window is resized only if the hook changed the reported size. The accepted size is
        // already stored, so the report that follows a granted request matches it and the exchange
        // ends.
        if (m_acceptedWidth != width || m_acceptedHeight != height)
            Platform_SetWindowSize(m_acceptedWidth, m_acceptedHeight);
    }
    mainWindowResized();
}

void Mac_RunnerAppDelegate::mainWindowResized()
{
    if (!bWindowResizable)
        return;
    int w = 0, h = 0;
    Platform_GetWindowSize(&w, &h);
    dbg_csol->Output("window width = %f, window height = %f\n", (double)w, (double)h);
}

void Mac_RunnerAppDelegate::windowDidResignKey() { g_OSPauseEventRaised = true; }

void Mac_RunnerAppDelegate::windowDidBecomeKey() { g_OSPauseEventRaised = false; }

void Mac_RunnerAppDelegate::hideMouseCursor()
{
    // The flag makes repeated calls harmless: the platform is called only when the state really
    // changes, here and in showMouseCursor.
    if (g_CursorHidden)
        return;
    Platform_ShowCursor(false);
    g_CursorHidden = true;
}

void Mac_RunnerAppDelegate::showMouseCursor()
{
    if (!g_CursorHidden)
        return;
    Platform_ShowCursor(true);
    g_CursorHidden = false;
}

void Mac_RunnerAppDelegate::updateMousePos()
{
    float x, y;
    if (!Platform_GetPointerInWindow(&x, &y))
        return;
    int w = 0, h = 0, dw = 0, dh = 0;
    Platform_GetWindowSize(&w, &h);
    Platform_GetDrawableSize(&dw, &dh);
    // The window size and the drawable's pixel size can differ on a high-density display, so the
    // view receives both, freshly read, before the point itself.
    g_GLView.setPointerSpace((float)w, (float)h, dw, dh);
    g_GLView.updateMousePos(x, y);
}

void Mac_RunnerAppDelegate::fitCursor()
{
    // An already hidden cursor takes this branch and stays hidden, so entering the window or
    // updating the room size does not reveal it.
    if (g_CursorHidden || gMainWindowCursor == -1)
        hideMouseCursor();
    else
        showMouseCursor();
}

void Mac_RunnerAppDelegate::mouseEntered() { fitCursor(); }

void Mac_RunnerAppDelegate::mouseExited() { showMouseCursor(); }
