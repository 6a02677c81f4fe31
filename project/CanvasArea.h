// The canvas area of the editor in room pixels: the pointer is on the canvas when
// 191 < mouse_x < 832 and 128 < mouse_y < 768, all four strict within the comparison tolerance.
// Placing, dragging and the handles' drags take effect only inside it.
#pragma once

#include "QSLCode.h"

// True when the room point (mx, my) lies inside the canvas area.
inline bool QSL_InCanvas(double mx, double my)
{
    return QSL_Gt(mx, 191) && QSL_Lt(mx, 832) && QSL_Gt(my, 128) && QSL_Lt(my, 768);
}
