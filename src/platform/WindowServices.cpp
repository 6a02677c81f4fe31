// The engine's window interface and the plain window services under it. They reach the main
// window through the application delegate (sizing, options, cursor, full screen) and the
// platform contract (position, screens, pointer). Positions are desktop coordinates with the
// origin at the top left of the first screen, y downwards, as the engine wants them.
#include "platform/WindowServices.h"

#include "core/Console.h"
#include "platform/AppDelegate.h"
#include "platform/GLHost.h"
#include "platform/OpenGLViewRender.h"
#include "platform/Platform.h"
#include "platform/ShellHooks.h"
#include "render/Display.h"
#include "render/ViewState.h"

#include <cstdlib>
#include <cstring>

// Translates the engine's window calls into calls on the application delegate and the platform,
// and holds the sizes, the cursor number and the full-screen wish they share. Creation sets the
// size first and then applies the display options, which centre and show the window. Full screen
// takes two steps: the setter records the wish and requests a reset, and GraphicsResetM makes the
// switch. The delegate must exist before most of these functions are called.
bool wind_fullscreen = false;
int g_WindowWidth = 0;
int g_WindowHeight = 0;
int g_WindowClientX = 0;
int g_WindowClientY = 0;
void* g_pMainWindow = nullptr;
int gMainWindowCursor = 0;

namespace {

// The cursor constants that hide the system cursor.
constexpr int kCursorNone = -1;
constexpr int kCursorHidden = -5;

// Keeps the wanted screen size, the window size and the region size equal.
void SetAllSizes(int width, int height)
{
    g_InitialScreenSizeX = g_WindowWidth = wind_regionwidth = width;
    g_InitialScreenSizeY = g_WindowHeight = wind_regionheight = height;
}

// The title texts are kept in 512 bytes, without surrounding double quotes.
void Unquote(const char* text, char* out, size_t size)
{
    if (!text) {
        out[0] = 0;
        return;
    }
    size_t n = strlen(text);
    // The closing quote is dropped on the strength of the opening one, so a text that opens with a
    // quote must also end with one. A quoted Game has n = 6 and keeps 4 characters; a lone quote
    // gives an empty text.
    if (text[0] == '"') {
        ++text;
        n = n > 1 ? n - 2 : 0;
    }
    snprintf(out, size, "%.*s", (int)n, text);
}

} // namespace

// ---- The engine's window interface ----

void CreateDesktopWindow(int width, int height)
{
    g_GLViewRender.initWithFrame(width, height);
    SetWindowSize(width, height);
    g_WindowClientX = g_WindowClientY = 0;
    // SetWindowSize may have left the smaller size the window reported. The window and region
    // sizes return to the requested one, which the centring in DisplayMainWindow then uses.
    g_WindowWidth = wind_regionwidth = width;
    g_WindowHeight = wind_regionheight = height;
    g_pMainWindow = nullptr;
    DisplayMainWindow();
}

void kzDestroyWindow(void*) {}

void* Shell_MainWindow() { return g_pMainWindow; }

void GR_Window_Set_FullScreen(bool on)
{
    // Only the wish changes here. From this point SetWindowPosition and Window_Center already do
    // nothing, although the window has not switched yet.
    wind_fullscreen = on;
    g_DoReset = 1;
}

bool GR_Window_Get_FullScreen() { return wind_fullscreen; }

void GR_Window_Set_CaptionM(const char* caption, bool) { PropagateGameName(caption); }

void GR_Window_Set_Min_WidthM(int) {}

void GR_Window_Set_Max_WidthM(int) {}

void GR_Window_Set_Min_HeightM(int) {}

void GR_Window_Set_Max_HeightM(int) {}

void GR_Window_Mouse_Set(int x, int y) { SetMousePosition(x, y); }

void GR_Window_Center() { Window_Center(); }

void GR_Window_Set_Position(int x, int y) { SetWindowPosition(x, y); }

void GR_Window_Set_Size(int width, int height)
{
    if (width > 0 && height > 0)
        SetWindowSize(width, height);
}

int GR_Window_Get_X() { return GetWindowX(); }

int GR_Window_Get_Y() { return GetWindowY(); }

int GR_Window_Get_Width() { return g_DeviceWidth; }

int GR_Display_Get_Visible_Rects(int x1, int y1, int x2, int y2, double** out)
{
    return Display_Get_Visible_Rects(x1, y1, x2, y2, out);
}

int GR_Window_Get_Cursor() { return gMainWindowCursor; }

void GR_Window_Set_Cursor(int cursor)
{
    gMainWindowCursor = cursor;
    if (cursor == kCursorNone || cursor == kCursorHidden)
        HideMouseCursor();
    else
        ShowMouseCursor();
}

// ---- Platform services ----

void DisplayMainWindow() { macRunnerDelegate->setWindowOptions(); }

void HideMouseCursor() { macRunnerDelegate->hideMouseCursor(); }

void ShowMouseCursor() { macRunnerDelegate->showMouseCursor(); }

void SetWindowSize(int width, int height)
{
    if (g_WindowWidth == width && g_WindowHeight == height)
        return;
    // The wanted size must be stored first, because updateRoomSize reads it from
    // g_InitialScreenSizeX and g_InitialScreenSizeY. If 1600 by 1200 is fitted to 1386 by 1040,
    // the sizes hold the first pair during that call and the second afterwards.
    SetAllSizes(width, height);
    macRunnerDelegate->updateRoomSize();
    // What the window really shows: the screen may have been too small for the room.
    int w = 0, h = 0;
    Platform_GetWindowSize(&w, &h);
    SetAllSizes(w, h);
    if (Platform_IsFullScreen()) {
        // windowDidExitFullScreen reads this flag and runs updateRoomSize again once the window is
        // back.
        g_NeedsResizeAfterFullScreen = true;
        dbg_csol->Output("Setting needs resize flag in setwindowsize\n");
    }
}

void SetWindowPosition(int x, int y)
{
    if (wind_fullscreen)
        return;
    Platform_SetWindowPosition(x, y);
    macRunnerDelegate->updateMousePos();
}

void Window_Center()
{
    if (wind_fullscreen)
        return;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    Platform_GetDisplayBounds(Platform_GetWindowDisplay(), &sx, &sy, &sw, &sh);
    // The display's origin is added afterwards, so the window stays on its own display: on one
    // 1920 wide starting at x 1920, a 640 wide window gets 1920 + 640 = 2560. A window larger than
    // the display gets a negative offset.
    const float x = (float)(sw - g_WindowWidth) * 0.5f, y = (float)(sh - g_WindowHeight) * 0.5f;
    Platform_SetWindowPosition(sx + (int)x, sy + (int)y);
}

int GetWindowX()
{
    int x = 0;
    Platform_GetWindowPosition(&x, nullptr);
    return x;
}

int GetWindowY()
{
    int y = 0, sy = 0;
    Platform_GetWindowPosition(nullptr, &y);
    Platform_GetDisplayBounds(Platform_GetWindowDisplay(), nullptr, &sy, nullptr, nullptr);
    return y - sy;
}

void SetMousePosition(int x, int y) { Platform_WarpMouse(x, y); }

// Fills eight doubles per display: the overlap with the given area, then the display's own edges.
// For the area 100,100 to 2000,500, a 1920 by 1080 display at the origin yields 100,100,1920,500
// and then 0,0,1920,1080. The caller releases the block with free(). With no displays or a failed
// allocation *out is not written, so the result must be checked first.
int Display_Get_Visible_Rects(int x1, int y1, int x2, int y2, double** out)
{
    const int count = Platform_GetDisplayCount();
    if (count <= 0)
        return count;
    double* rects = (double*)calloc((size_t)count * 8, sizeof(double));
    if (!rects)
        return 0;
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        Platform_GetDisplayBounds(i, &x, &y, &w, &h);
        double* r = rects + i * 8;
        const float left = (float)x, top = (float)y, right = (float)(x + w), bottom = (float)(y + h);
        r[4] = left;
        r[5] = top;
        r[6] = right;
        r[7] = bottom;
        // The comparisons are strict, so a display that merely touches the area does not overlap
        // it. Its first four values stay at the zeros from calloc.
        if (left < (float)x2 && top < (float)y2 && right > (float)x1 && bottom > (float)y1) {
            r[0] = left > (float)x1 ? left : (float)x1;
            r[1] = top > (float)y1 ? top : (float)y1;
            r[2] = right < (float)x2 ? right : (float)x2;
            r[3] = bottom < (float)y2 ? bottom : (float)y2;
        }
    }
    *out = rects;
    return count;
}

void GraphicsResetM()
{
    // Compares the real state with the wish, so a reset without a pending change does not toggle.
    // The vertical sync setting is applied after any switch.
    if (Platform_IsFullScreen() != wind_fullscreen)
        macRunnerDelegate->safeToggleFullScreen();
    dbg_csol->Output("Calling GraphicsResetM\n");
    setWaitForVBlank(g_Sync);
}

void PropagateGameName(const char* text)
{
    char name[512];
    // The delegate receives a pointer into this stack buffer, valid only during the call. A null
    // text arrives as an empty name, and a longer one is cut to 511 bytes.
    Unquote(text, name, sizeof name);
    macRunnerDelegate->propagateGameName(name);
}

void PropagateCopyright(const char* text)
{
    char copyright[512];
    Unquote(text, copyright, sizeof copyright);
    macRunnerDelegate->propagateCopyright(copyright);
}
