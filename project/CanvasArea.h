// The canvas rectangle of the editor's room, fixed in code: shapes are placed and dragged only
// while the pointer lies inside it. Every bound is strict and compared within
// g_QSLMathEpsilon, so the pointer on a bound's pixel (x 191 or 832, y 128 or 768) is outside.
#pragma once

#include "QSLCode.h"

constexpr double CANVAS_LEFT = 191;
constexpr double CANVAS_RIGHT = 832;
constexpr double CANVAS_TOP = 128;
constexpr double CANVAS_BOTTOM = 768;

// True when (x, y) lies strictly inside the canvas.
inline bool Canvas_Contains(double x, double y)
{
    return QSL_Gt(x, CANVAS_LEFT) && QSL_Lt(x, CANVAS_RIGHT) && QSL_Gt(y, CANVAS_TOP) && QSL_Lt(y, CANVAS_BOTTOM);
}

// True when the pointer of self's room (mouse_x, mouse_y) lies inside the canvas.
inline bool Canvas_PointerInside(CInstance* self)
{
    return Canvas_Contains(QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)), QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y)));
}
