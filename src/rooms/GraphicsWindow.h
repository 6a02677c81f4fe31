// The game window's view table: window coordinates (mouse, touch) to room coordinates.
// TODO: placeholder until rooms and views exist: no views, window and room coordinates agree.
#pragma once

// The window caption (a memory-manager text, null until set); the dialogs' title.
extern char* g_pWindowCaption;

// The room position of pointer 0 to 9 (through the views while a room runs); 0 above 9.
int GR_Window_Views_Mouse_Get_X(int pointer);
int GR_Window_Views_Mouse_Get_Y(int pointer);
// Recomputes the drawing region from the visible views (the room size without views).
void Draw_Room_SetSize();

// The width and height in pixels of the current drawing region.
int GR_Window_Get_Region_Width();
int GR_Window_Get_Region_Height();
