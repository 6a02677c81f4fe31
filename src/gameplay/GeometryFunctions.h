// The geometry script functions: whether a point lies in a rectangle, triangle or circle, and
// whether a rectangle lies in (1), overlaps (2) or misses (0) a rectangle, triangle or circle.
// Coordinates are single precision; InitGameFunctions registers them.
#pragma once

#include "core/Functions.h"

// point_in_rectangle(px, py, x1, y1, x2, y2): 1 inside or on the edge (corners not reordered).
void F_Point_In_Rectangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// point_in_triangle(px, py, x1, y1, x2, y2, x3, y3): 1 inside (barycentric).
void F_Point_In_Triangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// point_in_circle(px, py, cx, cy, radius): 1 within the radius.
void F_Point_In_Circle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// rectangle_in_rectangle(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2): 1 inside, 2 overlapping, 0 apart.
void F_Rectangle_In_Rectangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// rectangle_in_triangle(sx1, sy1, sx2, sy2, x1, y1, x2, y2, x3, y3): by the rectangle's corners.
void F_Rectangle_In_Triangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// rectangle_in_circle(sx1, sy1, sx2, sy2, cx, cy, radius): 1 inside, 2 overlapping, 0 apart.
void F_Rectangle_In_Circle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
