// Bounding boxes of instances: the inclusive integer rectangle that the mask sprite covers at
// the instance's position, scale and rotation. Every collision question starts from it, and
// the collision tree keeps it. The rounding and the order of the single-precision operations
// are part of the behaviour: boxes decide which instances collide, so they must come out the
// same pixel for pixel on every run and platform.

#include "gameloop/Instance.h"

#include "assets/Sprite.h"
#include "gameloop/CollisionMath.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Options.h"
#include "vm/Profiler.h"

#include <cmath>

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;

// Fast collision without its compatibility switch truncates box edges; otherwise they are
// rounded to nearest, ties to even.
struct SBoxRounding {
    bool truncate = option_use_fast_collision && !option_fast_collision_compatibility;
    int32_t operator()(float v) const { return truncate ? Collision_Trunc(v) : Collision_Round(v); }
};

// A difference of sprite fields as a float; formed in double so that no field value overflows.
float Span(int32_t a, int32_t b, int32_t extra = 0) { return (float)((double)a - (double)b + extra); }

} // namespace

CSprite* CInstance::MaskSprite() const { return Sprite_Data(i_maskindex >= 0 ? i_maskindex : i_spriteindex); }

void CInstance::Compute_BoundingBox(bool updateTree)
{
    if (g_bProfile)
        g_Profiler.Push(6, 2);
    const tagKZRECT oldBox = i_bbox;
    CSprite* mask = MaskSprite();
    if (!mask) {
        // Always truncated, whatever the options.
        i_bbox.left = i_bbox.right = Collision_Trunc(i_x);
        i_bbox.top = i_bbox.bottom = Collision_Trunc(i_y);
        i_precise = false;
    } else {
        const SBoxRounding R;
        const tagKZRECT& sb = mask->m_bbox;
        const int32_t ox = mask->m_xOrigin, oy = mask->m_yOrigin;
        const float sx = i_imagescalex, sy = i_imagescaley;
        if (i_imageangle == 0.0f) {
            // The far edge is placed from the already rounded near edge, so a box never changes
            // width with the position; a negative scale mirrors it about the origin.
            const int32_t L = R(Span(sb.left, ox) * sx + i_x);
            const int32_t X2 = R((float)L + sx * Span(sb.right, sb.left, 1));
            i_bbox.left = L < X2 ? L : X2;
            i_bbox.right = (L < X2 ? X2 : L) - 1;
            const int32_t T = R(Span(sb.top, oy) * sy + i_y);
            const int32_t Y2 = R((float)T + sy * Span(sb.bottom, sb.top, 1));
            i_bbox.top = T < Y2 ? T : Y2;
            i_bbox.bottom = (T < Y2 ? Y2 : T) - 1;
        } else {
            // The axis-aligned box of the rotated rectangle (counter-clockwise on screen, y down).
            const float a = i_imageangle * DEG_TO_RAD;
            const float c = cosf(a), s = sinf(a);
            const int32_t l = sb.left < sb.right ? sb.left : sb.right;
            const int32_t r = sb.left < sb.right ? sb.right : sb.left;
            const int32_t t = sb.top < sb.bottom ? sb.top : sb.bottom;
            const int32_t b = sb.top < sb.bottom ? sb.bottom : sb.top;
            const float x1 = Span(l, ox) * sx, x2 = Span(r, ox, 1) * sx;
            const float y1 = Span(t, oy) * sy, y2 = Span(b, oy, 1) * sy;
            const float cx1 = c * x1, cx2 = c * x2, cy1 = c * y1, cy2 = c * y2;
            const float sx1 = s * x1, sx2 = s * x2, sy1 = s * y1, sy2 = s * y2;
            const float minCX = fminf(cx1, cx2), maxCX = fmaxf(cx1, cx2);
            const float minCY = fminf(cy1, cy2), maxCY = fmaxf(cy1, cy2);
            const float minSX = fminf(sx1, sx2), maxSX = fmaxf(sx1, sx2);
            const float minSY = fminf(sy1, sy2), maxSY = fmaxf(sy1, sy2);
            // NOTE: the sums are formed in these orders (different for the two roundings); in
            // single precision the order can move an edge by a pixel.
            i_bbox.left = R((minCX + i_x) + minSY);
            i_bbox.right = (R.truncate ? R((i_x + maxCX) + maxSY) : R((maxSY + maxCX) + i_x)) - 1;
            i_bbox.top = R((minCY - maxSX) + i_y);
            i_bbox.bottom = R((maxCY - minSX) + i_y) - 1;
        }
        i_precise = mask->m_precise;
    }
    i_bboxdirty = false;
    if (updateTree)
        CollisionUpdate(this, oldBox);
    if (g_bProfile)
        g_Profiler.Pop();
}

bool InEll(const tagKZRECT* rect, int32_t x, int32_t y)
{
    // Integer halving toward zero, in 64 bits so that no edge sum overflows.
    const int64_t cx = ((int64_t)rect->left + rect->right) / 2;
    const int64_t cy = ((int64_t)rect->top + rect->bottom) / 2;
    const int64_t hx = ((int64_t)rect->right - rect->left) / 2;
    const int64_t hy = ((int64_t)rect->bottom - rect->top) / 2;
    // NOTE: a half-extent of 0 divides by zero: the quotient is infinite or NaN and the point
    // counts as outside, as a degenerate ellipse holds no point.
    const double dx = (double)(x - cx) / (double)hx;
    const double dy = (double)(y - cy) / (double)hy;
    return dx * dx + dy * dy <= 1.0;
}
