// Window and room coordinates through the view table: the letterbox of the application
// surface, a window point to a room point through one view (its camera's inverse view x
// projection in the new format, else the view rectangle, rotated about its centre), a room
// point back to the window, and the search for the view under a window point that mouse_x and
// mouse_y go through. Empty clients, ports and views convert nothing; every float-to-int
// conversion saturates.

#include "rooms/GraphicsWindow.h"

#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "platform/Shell.h"
#include "render/Graphics.h"
#include "rooms/Camera.h"
#include "rooms/Room.h"
#include "rooms/RoomView.h"

#include <cmath>

namespace {

// Angles below these (in degrees) count as unrotated: into the room, out of it.
constexpr double ANGLE_EPSILON_IN = 0.0001;
constexpr float ANGLE_EPSILON_OUT = 0.01f;
constexpr double DEG_TO_RAD = 0.017453292f;

// Truncated toward zero; a non-number gives 0 and values past the int range saturate.
int SatInt(double d)
{
    if (!(d == d))
        return 0;
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return (int)d;
}

// Rounded to the nearest integer, halves to even, then saturated.
int Round(double d) { return SatInt(std::nearbyint(d)); }

// The application surface's margins in the window: one-sided (ox, oy) and two-sided (mx, my);
// all 0 unless the surface is used with its aspect ratio kept.
struct SLetterbox {
    int ox = 0, oy = 0, mx = 0, my = 0;
    double aspect = 0.0; // application width / height, 0 without letterbox
    bool pillarbox = false;
};

SLetterbox Letterbox()
{
    SLetterbox lb;
    if (!g_KeepAspectRatio || !g_bUsingAppSurface || g_ApplicationWidth <= 0 || g_ApplicationHeight <= 0)
        return lb;
    lb.aspect = (double)g_ApplicationWidth / g_ApplicationHeight;
    lb.pillarbox = g_DeviceWidth / lb.aspect >= g_DeviceHeight;
    if (lb.pillarbox)
        lb.ox = SatInt((g_DeviceWidth - g_DeviceHeight * lb.aspect) * 0.5);
    else
        lb.oy = SatInt((g_DeviceHeight - g_DeviceWidth / lb.aspect) * 0.5);
    lb.mx = 2 * lb.ox;
    lb.my = 2 * lb.oy;
    return lb;
}

// The scales from the window's client area (less its margins) to the ports; false when the
// client area is empty.
bool ClientToPort(const SLetterbox& lb, float& sx, float& sy)
{
    const float cw = (float)(g_ClientWidth - lb.mx) * g_DisplayScaleX;
    const float ch = (float)(g_ClientHeight - lb.my) * g_DisplayScaleY;
    if (cw == 0.0f || ch == 0.0f)
        return false;
    sx = (float)g_ApplicationWidth / cw;
    sy = (float)g_ApplicationHeight / ch;
    return true;
}

// The slot's view of the running room when it is visible and draws to its port.
const CViewWZ* PortView(int i)
{
    if (!_views[i].defined || !Run_Room || i >= ROOM_VIEWS)
        return nullptr;
    const CViewWZ* view = Run_Room->m_views[i];
    return view->m_visible && view->m_surfaceId == -1 ? view : nullptr;
}

// GR_Window_View_Convert with the client's scales worked out (false: an empty client).
void ConvertThrough(const SWindowView& v, bool client, float sx, float sy, int wx, int wy, int& rx, int& ry)
{
    if (v.portW == 0.0f || v.portH == 0.0f || !client)
        return;
    // The point in the port.
    const int px = SatInt(sx * (float)wx) - SatInt(v.portX);
    const int py = SatInt(sy * (float)wy) - SatInt(v.portY);
    if (g_isTolvar) {
        rx = px;
        ry = py;
        const CCamera* camera = g_CM.GetCamera(v.camera);
        if (!camera)
            return;
        const kzMatrix& m = camera->GetInvViewProjMat();
        const float nx = (float)px / v.portW * 2.0f - 1.0f, ny = (float)py / v.portH * 2.0f - 1.0f;
        rx = SatInt(nx * m.m[0] + ny * m.m[4] + m.m[12]);
        ry = SatInt(nx * m.m[1] + ny * m.m[5] + m.m[13]);
        return;
    }
    const double c = px * (double)v.viewW / v.portW, d = py * (double)v.viewH / v.portH;
    if (std::fabs((double)v.angle) >= ANGLE_EPSILON_IN) {
        const double hw = v.viewW / 2.0, hh = v.viewH / 2.0;
        rx = Round(v.viewX + hw + v.cosA * (c - hw) + v.sinA * (d - hh));
        ry = Round(v.viewY + hh + v.cosA * (d - hh) - v.sinA * (c - hw));
    } else {
        rx = Round(v.viewX + c);
        ry = Round(v.viewY + d);
    }
}

// Converts a window point (margins taken off) through the qualifying views from slot 31 down
// and returns the first slot that holds it (-1: none). (rx, ry) keep the conversion through
// the last slot tried; `any` tells whether a slot qualified.
int ScanViews(const SLetterbox& lb, int wx, int wy, int& rx, int& ry, bool& any)
{
    any = false;
    float sx = 0.0f, sy = 0.0f;
    const bool client = ClientToPort(lb, sx, sy);
    for (int i = WINDOW_VIEW_SLOTS - 1; i >= 0; --i) {
        if (!PortView(i))
            continue;
        any = true;
        const SWindowView& v = _views[i];
        ConvertThrough(v, client, sx, sy, wx, wy, rx, ry);
        if (g_isTolvar) {
            if (!client)
                continue;
            const int px = SatInt(sx * (float)wx), py = SatInt(sy * (float)wy);
            if (px >= v.portX && px < v.portX + v.portW && py >= v.portY && py < v.portY + v.portH)
                return i;
        } else if (rx >= v.viewX && rx < v.viewX + v.viewW && ry >= v.viewY && ry < v.viewY + v.viewH) {
            return i;
        }
    }
    return -1;
}

} // namespace

void Get_FullScreenOffset(int& x0, int& y0, int& x1, int& y1)
{
    const SLetterbox lb = Letterbox();
    x0 = y0 = 0;
    x1 = g_DeviceWidth;
    y1 = g_DeviceHeight;
    if (lb.aspect == 0.0)
        return;
    if (lb.pillarbox) {
        x0 = lb.ox;
        x1 = SatInt(lb.ox + g_DeviceHeight * lb.aspect);
    } else {
        y0 = lb.oy;
        y1 = SatInt(lb.oy + g_DeviceWidth / lb.aspect);
    }
}

void GR_Window_View_Convert(int i, int wx, int wy, int& rx, int& ry)
{
    if (i < 0 || i >= WINDOW_VIEW_SLOTS || !_views[i].defined)
        return;
    float sx = 0.0f, sy = 0.0f;
    const bool client = ClientToPort(Letterbox(), sx, sy);
    ConvertThrough(_views[i], client, sx, sy, wx, wy, rx, ry);
}

void GR_Window_View_Convert_World(int i, float x, float y, int& wx, int& wy)
{
    wx = Round(x);
    wy = Round(y);
    if (i < 0 || i >= WINDOW_VIEW_SLOTS || !_views[i].defined)
        return;
    const SWindowView& v = _views[i];
    if (v.viewW == 0.0f || v.viewH == 0.0f)
        return;
    if (g_isTolvar) {
        const CCamera* camera = g_CM.GetCamera(v.camera);
        if (!camera)
            return;
        const kzMatrix& m = camera->GetViewProjMat();
        const float X = x * m.m[0] + y * m.m[4] + m.m[12];
        const float Y = x * m.m[1] + y * m.m[5] + m.m[13];
        const float W = x * m.m[3] + y * m.m[7] + m.m[15];
        wx = SatInt((X * 0.5f / W + 0.5f) * v.portW + v.portX);
        wy = SatInt((Y * 0.5f / W + 0.5f) * v.portH + v.portY);
        return;
    }
    const double c = (x - v.viewX) * (double)v.portW / v.viewW, d = (y - v.viewY) * (double)v.portH / v.viewH;
    if (std::fabs(v.angle) >= ANGLE_EPSILON_OUT) {
        // The turn the other way: the sine changes sign.
        const double hw = v.portW / 2.0, hh = v.portH / 2.0;
        wx = Round(v.portX + hw + v.cosA * (c - hw) - v.sinA * (d - hh));
        wy = Round(v.portY + hh + v.cosA * (d - hh) + v.sinA * (c - hw));
    } else {
        wx = Round(v.portX + c);
        wy = Round(v.portY + d);
    }
}

int GR_Window_Views_Get_ID(int wx, int wy)
{
    if (!Run_Room)
        return -1;
    const SLetterbox lb = Letterbox();
    int rx = 0, ry = 0;
    bool any;
    return ScanViews(lb, wx - lb.ox, wy - lb.oy, rx, ry, any);
}

void GR_Window_Views_Convert(int wx, int wy, int& rx, int& ry)
{
    const SLetterbox lb = Letterbox();
    wx -= lb.ox;
    wy -= lb.oy;
    rx = wx;
    ry = wy;
    bool any = false;
    if (Run_Room && (ScanViews(lb, wx, wy, rx, ry, any) >= 0 || any))
        return;
    const int cw = g_ClientWidth - lb.mx, ch = g_ClientHeight - lb.my;
    if (!Run_Room || cw == 0 || ch == 0)
        return;
    rx = SatInt((double)wx * Run_Room->m_width / cw);
    ry = SatInt((double)wy * Run_Room->m_height / ch);
}

int GR_Window_Mouse_Get_X() { return g_MousePosX[0]; }

int GR_Window_Mouse_Get_Y() { return g_MousePosY[0]; }

namespace {

struct SRoomPoint {
    int x, y;
};

// Pointer 0 less the margins, through slot i.
SRoomPoint ViewMouse(int i)
{
    const SLetterbox lb = Letterbox();
    SRoomPoint p = {g_MousePosX[0] - lb.ox, g_MousePosY[0] - lb.oy};
    GR_Window_View_Convert(i, p.x, p.y, p.x, p.y);
    return p;
}

// Pointer 0 to 9 in the room (its window position without a room); (0, 0) for another.
SRoomPoint ViewsMouse(int pointer)
{
    if (pointer < 0 || pointer >= IO_MAX_POINTERS)
        return {0, 0};
    SRoomPoint p = {g_MousePosX[pointer], g_MousePosY[pointer]};
    if (Run_Room)
        GR_Window_Views_Convert(p.x, p.y, p.x, p.y);
    return p;
}

} // namespace

int GR_Window_View_Mouse_Get_X(int i) { return ViewMouse(i).x; }

int GR_Window_View_Mouse_Get_Y(int i) { return ViewMouse(i).y; }

int GR_Window_Views_Mouse_Get_X(int pointer) { return ViewsMouse(pointer).x; }

int GR_Window_Views_Mouse_Get_Y(int pointer) { return ViewsMouse(pointer).y; }

void GR_Window_View_Mouse_Set(int i, int x, int y)
{
    if (i < 0 || i >= WINDOW_VIEW_SLOTS || !_views[i].defined)
        return;
    const SWindowView& v = _views[i];
    if (v.viewW == 0.0f || v.viewH == 0.0f)
        return;
    int wx, wy;
    if (g_isTolvar) {
        GR_Window_View_Convert_World(i, (float)x, (float)y, wx, wy);
    } else {
        float px = v.portX + ((float)x - v.viewX) * v.portW / v.viewW;
        float py = v.portY + ((float)y - v.viewY) * v.portH / v.viewH;
        if (fabsf(v.angle) >= ANGLE_EPSILON_OUT) {
            const float r = v.angle * (float)DEG_TO_RAD, cx = v.portX + v.portW * 0.5f, cy = v.portY + v.portH * 0.5f;
            const float c = px - cx, d = py - cy;
            px = cx + cosf(r) * c + sinf(r) * d;
            py = cy + cosf(r) * d - sinf(r) * c;
        }
        wx = SatInt(px);
        wy = SatInt(py);
    }
    GR_Window_Mouse_Set(wx, wy);
}
