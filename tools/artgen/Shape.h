// The shape grammar of the art table: inside tests over 2D pixel coordinates (y down), written
// as texts such as "D(disc(32,32,28), disc(32,20,25))". Shapes are kept as signed distances:
// negative inside, so union, intersection, difference and dilation ("~d") stay one-liners and a
// shape's dilation is exact wherever its parts' distances are.
#pragma once

#include <string>
#include <vector>

// A node of a parsed shape.
struct SArtShape
{
    enum EKind
    {
        Disc,    // cx, cy, r
        Ellipse, // cx, cy, rx, ry
        Rect,    // x0, y0, x1, y1
        RRect,   // x0, y0, x1, y1, r: the inner rectangle dilated by r
        Poly,    // x0, y0, x1, y1, ...: even-odd inside
        Seg,     // x0, y0, x1, y1, w: a line w wide with round ends
        Ring,    // cx, cy, r0, r1
        Union,
        Intersect,
        Difference, // the first part less every other
        Transform,  // sx, sy, rot (degrees, counter-clockwise on screen), px, py, dx, dy
    };
    EKind kind = Disc;
    std::vector<double> p;
    std::vector<SArtShape> parts;
    double dilate = 0.0; // "~d": grown by d pixels
};

// An axis-aligned box in pixel coordinates.
struct SArtBox
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Parses a shape text: disc, ellipse, rect, rrect, poly (point list), seg, star (cx, cy, R, r,
// n, a0 degrees, d: a poly), ring, U, I, D and X(shape; sx, sy, rot, px, py), each optionally
// followed by "~d". False with a message naming the position on a malformed text.
bool ArtShape_Parse(const std::string& text, SArtShape& out, std::string& error);

// The signed distance of a point: negative inside. Exact for the primitives and their unions
// (so dilations of them are exact); elsewhere only its sign is.
double ArtShape_Distance(const SArtShape& shape, double x, double y);

// A box that holds every inside point.
SArtBox ArtShape_Bounds(const SArtShape& shape);

// The shape moved by a transform (scale sx, sy, then rotate counter-clockwise on screen by rot
// degrees, both about the pivot px, py, then move by dx, dy).
SArtShape ArtShape_Transformed(const SArtShape& shape, double sx, double sy, double rot, double px, double py,
                               double dx = 0, double dy = 0);
