// The game window's view table.
// TODO: placeholder until rooms and views exist; pointers read their window position.

#include "rooms/GraphicsWindow.h"

#include "platform/IO.h"

char* g_pWindowCaption = nullptr;

int GR_Window_Views_Mouse_Get_X(int pointer)
{
    return pointer >= 0 && pointer < IO_MAX_POINTERS ? g_MousePosX[pointer] : 0;
}

int GR_Window_Views_Mouse_Get_Y(int pointer)
{
    return pointer >= 0 && pointer < IO_MAX_POINTERS ? g_MousePosY[pointer] : 0;
}

void GR_Window_Views_Convert(int wx, int wy, int& rx, int& ry)
{
    rx = wx;
    ry = wy;
}

void GR_Window_View_Convert(int, int wx, int wy, int& rx, int& ry) { GR_Window_Views_Convert(wx, wy, rx, ry); }

int GR_Window_Views_Get_ID(int, int) { return -1; }

// No window yet: an empty rectangle.
void Get_FullScreenOffset(int& x0, int& y0, int& x1, int& y1) { x0 = y0 = x1 = y1 = 0; }

void Draw_Room_SetSize() {}

// No window yet: the region is empty.
int GR_Window_Get_Region_Width() { return 0; }

int GR_Window_Get_Region_Height() { return 0; }
