// The engine's window interface (CreateDesktopWindow and the GR_Window_ and GR_Display_
// functions) and the plain platform services under it: the window's size and position, the
// pointer and the cursor, full screen through a display reset, the screens, and the game's name
// and copyright on the window. The services reach the window through the application delegate
// and the platform contract.
#pragma once

// The wanted full-screen state (the window follows it at the next display reset).
extern bool wind_fullscreen;
// The window's client size and the client origin.
extern int g_WindowWidth;
extern int g_WindowHeight;
extern int g_WindowClientX;
extern int g_WindowClientY;
// The engine's window handle: none on this platform.
extern void* g_pMainWindow;
// The game's cursor constant (0 default, -1 none, ...).
extern int gMainWindowCursor;

// Sizes the window to the room size and shows it with the game's display options.
void CreateDesktopWindow(int width, int height);
// Nothing: the window lives as long as the application.
void kzDestroyWindow(void* window);
// The engine's window handle (null).
void* Shell_MainWindow();

// Full screen: the wanted state (a display reset follows) and the state as the engine sees it.
void GR_Window_Set_FullScreen(bool on);
bool GR_Window_Get_FullScreen();
// The window's title.
void GR_Window_Set_CaptionM(const char* caption, bool flag);
// Nothing: the limits the window layer keeps apply when the user resizes.
void GR_Window_Set_Min_WidthM(int width);
void GR_Window_Set_Max_WidthM(int width);
void GR_Window_Set_Min_HeightM(int height);
void GR_Window_Set_Max_HeightM(int height);
// The pointer to (x, y) of the client area.
void GR_Window_Mouse_Set(int x, int y);
// The window centred on its screen; moved to (x, y); sized to width x height (both above 0).
void GR_Window_Center();
void GR_Window_Set_Position(int x, int y);
void GR_Window_Set_Size(int width, int height);
// The window frame's left and top.
int GR_Window_Get_X();
int GR_Window_Get_Y();
// The device width in pixels (the height: GR_Window_Get_Height of GLHost.h).
int GR_Window_Get_Width();
// Display_Get_Visible_Rects.
int GR_Display_Get_Visible_Rects(int x1, int y1, int x2, int y2, double** out);
// The game's cursor: -1 (none) and -5 hide the system cursor, anything else shows it.
int GR_Window_Get_Cursor();
void GR_Window_Set_Cursor(int cursor);

// Applies the display options to the window (the delegate's setWindowOptions).
void DisplayMainWindow();
// The system cursor hidden or shown.
void HideMouseCursor();
void ShowMouseCursor();
// The window's client size becomes width x height, fitted to the screen; the room, client and
// region sizes then hold what the window really shows. Nothing when it is the size already.
void SetWindowSize(int width, int height);
// The window frame's top-left corner at (x, y) of the desktop; nothing in full screen.
void SetWindowPosition(int x, int y);
// The window centred on its screen; nothing in full screen.
void Window_Center();
// The window frame's left, and its top measured down from the top of its screen.
int GetWindowX();
int GetWindowY();
// The pointer to (x, y) of the client area.
void SetMousePosition(int x, int y);
// For every screen eight doubles (the area x1, y1, x2, y2 clipped to the screen, all 0 when
// they do not meet; then the screen's left, top, right, bottom) in a new block from malloc that
// the caller frees; the screen count (nothing allocated for 0).
int Display_Get_Visible_Rects(int x1, int y1, int x2, int y2, double** out);
// The platform part of a display reset: full screen brought in step with wind_fullscreen, the
// vertical-blank wait applied again.
void GraphicsResetM();
// The game's name (the window title) and copyright; surrounding double quotes are dropped.
void PropagateGameName(const char* text);
void PropagateCopyright(const char* text);
