// The game window's view table: window coordinates (mouse, touch) to room coordinates.
// TODO: placeholder until rooms and views exist: no views, window and room coordinates agree.
#pragma once

// The window caption (a memory-manager text, null until set); the dialogs' title.
extern char* g_pWindowCaption;

// The room position of pointer 0 to 9 (through the views while a room runs); 0 above 9.
int GR_Window_Views_Mouse_Get_X(int pointer);
int GR_Window_Views_Mouse_Get_Y(int pointer);
// A window point to a room point through the visible view under it (through view i); the
// view under a window point, -1 for none.
void GR_Window_Views_Convert(int wx, int wy, int& rx, int& ry);
void GR_Window_View_Convert(int i, int wx, int wy, int& rx, int& ry);
int GR_Window_Views_Get_ID(int wx, int wy);
// The rectangle the application surface occupies in the window (right and bottom edges).
void Get_FullScreenOffset(int& x0, int& y0, int& x1, int& y1);
// Recomputes the drawing region from the visible views (the room size without views).
void Draw_Room_SetSize();

// The width and height in pixels of the current drawing region.
int GR_Window_Get_Region_Width();
int GR_Window_Get_Region_Height();
