// The platform-neutral side of the game window: the drawing region, the colour shown outside
// the views, the caption, size limits and placement (the platform's window services do the
// work), the letterbox of the application surface, and the table of view definitions through
// which window coordinates (mouse, touch) become room coordinates and back. Room drawing
// defines the running room's visible views here every frame.
#pragma once

#include "render/ViewState.h"

#include <cstdint>

// ---- Application surface and display scale (kept by room drawing, read here) ----

// The game wants the application surface; it is used for this frame (copied from the wish at
// the start of each frame).
extern bool g_AppSurfaceEnabled;
extern bool g_bUsingAppSurface;
// The application size to restore when the surface is switched back on.
extern int g_OldApplicationWidth;
extern int g_OldApplicationHeight;
// True while the application surface is being created.
extern bool g_creatingApplicationSurface;
// Selects the aspect-keeping copy of the application surface (1, never changed).
extern int g_Which;
// Scale from the view ports to the application surface and its offset (1 and 0 outside the
// view passes).
extern float g_DisplayScaleX;
extern float g_DisplayScaleY;
extern float g_DisplayOffsetX;
extern float g_DisplayOffsetY;

// ---- Window state ----

// The colour outside the views, 0xAABBGGRR, always opaque.
extern uint32_t g_OutsideViewColour;
// The caption (owned; null until first set).
extern char* g_pWindowCaption;
// The game placed the window itself: the platform does not centre it again.
extern bool g_DontMoveWindow;

// Every view slot undefined.
void INITIALIZE_Graphics_Window();

// Store a size limit and hand it to the platform.
void GR_Window_Set_Min_Width(int width);
void GR_Window_Set_Max_Width(int width);
void GR_Window_Set_Min_Height(int height);
void GR_Window_Set_Max_Height(int height);
// Moves and sizes the window; from then on the platform leaves its placement to the game.
void GR_Window_Set_Rectangle(int x, int y, int width, int height);
// The colour outside the views (script colour 0x00BBGGRR; stored opaque) and back.
void GR_Window_Set_Color(uint32_t colour);
uint32_t GR_Window_Get_Color();
// Stores a copy of the caption (null: "") and sets the window's title.
void GR_Window_Set_Caption(const char* text, bool flag);
// The stored caption (null until first set).
const char* GR_Window_Get_Caption();

// ---- The view table ----

// Number of view slots (room drawing defines 0 to 7).
constexpr int WINDOW_VIEW_SLOTS = 32;

// One view slot: the part of the room a view shows and the port of the window it shows it in.
struct SWindowView {
    bool defined;
    float viewX, viewY, viewW, viewH; // in the room
    float portX, portY, portW, portH; // in the window
    float angle;                      // degrees
    int surface;                      // target surface, -1 the port
    int camera;                       // camera id, -1 none
    double cosA, sinA;                // of the angle turned the other way (window to room)
};
extern SWindowView _views[WINDOW_VIEW_SLOTS];
// The number of defined slots.
extern int _views_count;

// Defines slot i (0 to 31; nothing otherwise): its port in the window, its view of the room,
// angle in degrees, target surface and camera.
void GR_Window_View_Define(int i, float portX, float portY, float portW, float portH, float viewX, float viewY,
                           float viewW, float viewH, float angle, int surface, int camera);
// Undefines slot i (0 to 31; nothing otherwise).
void GR_Window_View_UnDefine(int i);
// The number of defined slots.
int GR_Window_Views_Count();

// The rectangle the application surface occupies in the window: (0, 0, device size) without
// aspect keeping or without the application surface; x1 and y1 are the right and bottom edges.
void Get_FullScreenOffset(int& x0, int& y0, int& x1, int& y1);

// Window point (already moved by the letterbox margin) to room point through slot i; nothing
// is written for an undefined slot or an empty port, client or view.
void GR_Window_View_Convert(int i, int wx, int wy, int& rx, int& ry);
// Room point to window point through slot i; the point rounded when the slot is undefined or
// its view is empty.
void GR_Window_View_Convert_World(int i, float x, float y, int& wx, int& wy);
// The slot of the running room's visible port view under a window point (the higher slot
// where views overlap); -1 for none.
int GR_Window_Views_Get_ID(int wx, int wy);
// Window point to room point through the view that holds it (the higher slot where views
// overlap); without such views in proportion to the room, or unchanged without a room.
void GR_Window_Views_Convert(int wx, int wy, int& rx, int& ry);

// Pointer 0's window position.
int GR_Window_Mouse_Get_X();
int GR_Window_Mouse_Get_Y();
// Pointer 0 in the room through slot i (the unconverted point for an undefined slot).
int GR_Window_View_Mouse_Get_X(int i);
int GR_Window_View_Mouse_Get_Y(int i);
// Pointer 0 to 9 in the room (through the views while a room runs; its window position
// without a room); 0 for another pointer.
int GR_Window_Views_Mouse_Get_X(int pointer);
int GR_Window_Views_Mouse_Get_Y(int pointer);
// Moves the pointer to where slot i shows room point (x, y); nothing for an undefined slot or
// an empty view.
void GR_Window_View_Mouse_Set(int i, int x, int y);

// Recomputes the drawing region from the visible views (the room size without views), at
// least 8 x 8 and at most the display size (kept by room drawing).
void Draw_Room_SetSize();
