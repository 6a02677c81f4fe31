// The precise collision tests: after the instance code found two boxes (or a box and a shape)
// to overlap, the pixels of the overlap are mapped back into the sprite's frame and tested
// against its mask. A sprite whose masks are not ready counts as solid over its whole frame.
//
// Every float-to-integer conversion is defined: a coordinate is tested against the frame in
// floating point first, so a scale of 0, an infinity or a NaN simply puts the pixel outside.
// The scan order does not change a result (any pixel that counts for both decides), so the
// scans go row by row, along the masks' memory.

#include "assets/Sprite.h"

#include "vm/Profiler.h"

#include <cmath>

namespace {

constexpr float DEG_TO_RAD_NEG = -0.017453292f;
constexpr float UNROTATED = 0.0001f;

// What a sprite's frame holds for the tests: its mask, or solid everywhere (masks not ready),
// or nothing at all (a mask that cannot serve this frame).
struct SMaskView {
    const uint8_t* data = nullptr; // w x h bytes when not solid
    int w = 0;
    int h = 0;
    bool solid = false;
    bool empty = false;

    bool Set(int mx, int my) const { return solid || data[(size_t)my * (size_t)w + (size_t)mx] != 0; }
};

SMaskView ViewOf(const CSprite* s, int frame)
{
    SMaskView v;
    v.w = s->m_width;
    v.h = s->m_height;
    if (!s->m_maskCreated) {
        v.solid = true;
        return v;
    }
    const CMask* mask = s->MaskOfFrame(frame);
    if (mask)
        v.data = mask->m_pMaskData;
    else
        v.empty = true;
    return v;
}

// The opening of the point, rectangle, ellipse and line tests: the masks unpacked, then 1 (true)
// without masks, 0 (false) without frames or a mask for the frame, or -1: scan the view.
int Opening(CSprite* s, int frame, SMaskView& v)
{
    s->UnpackWADMask();
    if (!s->m_maskCreated)
        return 1;
    if (s->m_numb <= 0)
        return 0;
    v = ViewOf(s, frame);
    return v.empty ? 0 : -1;
}

// The cell of a frame coordinate, truncated (toward zero) or floored. The value is tested
// against the frame before the conversion, so every value, NaN included, is defined; inside the
// tested range the conversion itself truncates as asked.
inline bool Trunc(float v, int limit, int& out)
{
    if (!(v > -1.0f && v < (float)limit))
        return false;
    out = (int)v;
    return true;
}

inline bool Floor(float v, int limit, int& out)
{
    if (!(v >= 0.0f && v < (float)limit))
        return false;
    out = (int)v;
    return true;
}

// True when any of n bytes is set in a (and in b at the same place, when b is given); a null
// row counts as all set. Blocks of 32 reduce without branches, so they vectorise.
bool AnySet(const uint8_t* a, const uint8_t* b, int64_t n)
{
    if (n <= 0)
        return false;
    if (!a && !b)
        return true;
    if (!a) {
        a = b;
        b = nullptr;
    }
    int64_t i = 0;
    if (b) {
        for (; i + 32 <= n; i += 32) {
            unsigned acc = 0;
            for (int k = 0; k < 32; ++k)
                acc |= (unsigned)(a[i + k] & b[i + k]);
            if (acc)
                return true;
        }
        for (; i < n; ++i)
            if (a[i] & b[i])
                return true;
        return false;
    }
    for (; i + 32 <= n; i += 32) {
        unsigned acc = 0;
        for (int k = 0; k < 32; ++k)
            acc |= a[i + k];
        if (acc)
            return true;
    }
    for (; i < n; ++i)
        if (a[i])
            return true;
    return false;
}

int64_t Max3(int64_t a, int64_t b, int64_t c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
int64_t Min3(int64_t a, int64_t b, int64_t c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// One sprite placed in the room for the sprite-against-sprite test.
struct SPlaced {
    SMaskView view;
    int64_t x, y;   // position
    float ox, oy;   // origin
    float ix, iy;   // inverse scales
    float s, c;     // of the negated angle
    int32_t iox, ioy;

    SPlaced(const CSprite* sprite, int frame, int px, int py, float xscale, float yscale, float angle)
        : view(ViewOf(sprite, frame)), x(px), y(py), ox((float)sprite->m_xOrigin), oy((float)sprite->m_yOrigin),
          ix(1.0f / xscale), iy(1.0f / yscale), iox(sprite->m_xOrigin), ioy(sprite->m_yOrigin)
    {
        const float a = angle * DEG_TO_RAD_NEG;
        s = sinf(a);
        c = cosf(a);
    }

    // The frame row (unrotated) of room row py, and the frame column of room column px.
    bool Row(int64_t py, int& my) const { return Trunc((float)(py - y) * iy + oy, view.h, my); }
    bool Column(int64_t px, int& mx) const { return Trunc(ox + (float)(px - x) * ix, view.w, mx); }
    // The frame cell (rotated) of room column px in a row whose terms dy x s and dy x c are given.
    bool Cell(float dys, float dyc, int64_t px, int& mx, int& my) const
    {
        const float dx = (float)(px - x);
        return Trunc((dys + dx * c) * ix + ox, view.w, mx) && Trunc((dyc - dx * s) * iy + oy, view.h, my);
    }
};

// Unrotated and unscaled: frame cells are integer offsets, so each row of the overlap is a run
// of both masks.
bool OverlapDirect(const SPlaced& a, const SPlaced& b, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    const int64_t ax = a.x - a.iox, ay = a.y - a.ioy; // room position of frame pixel (0, 0)
    const int64_t bx = b.x - b.iox, by = b.y - b.ioy;
    const int64_t x0 = Max3(left, ax, bx), x1 = Min3(right, ax + a.view.w - 1, bx + b.view.w - 1);
    const int64_t y0 = Max3(top, ay, by), y1 = Min3(bottom, ay + a.view.h - 1, by + b.view.h - 1);
    for (int64_t y = y0; y <= y1 && x0 <= x1; ++y) {
        const uint8_t* ra = a.view.solid ? nullptr : a.view.data + (y - ay) * a.view.w + (x0 - ax);
        const uint8_t* rb = b.view.solid ? nullptr : b.view.data + (y - by) * b.view.w + (x0 - bx);
        if (AnySet(ra, rb, x1 - x0 + 1))
            return true;
    }
    return false;
}

// Scaled, unrotated: frame rows follow room rows, frame columns room columns.
bool OverlapScaled(const SPlaced& a, const SPlaced& b, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    for (int64_t y = top; y <= bottom; ++y) {
        int ay, by;
        if (!a.Row(y, ay) || !b.Row(y, by))
            continue;
        for (int64_t x = left; x <= right; ++x) {
            int ax, bx;
            if (a.Column(x, ax) && a.view.Set(ax, ay) && b.Column(x, bx) && b.view.Set(bx, by))
                return true;
        }
    }
    return false;
}

// Rotated: every pixel is mapped into both frames; the row's terms are formed once.
bool OverlapRotated(const SPlaced& a, const SPlaced& b, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    for (int64_t y = top; y <= bottom; ++y) {
        const float dya = (float)(y - a.y), dyb = (float)(y - b.y);
        const float as = dya * a.s, ac = dya * a.c, bs = dyb * b.s, bc = dyb * b.c;
        for (int64_t x = left; x <= right; ++x) {
            int ax, ay, bx, by;
            if (a.Cell(as, ac, x, ax, ay) && a.view.Set(ax, ay) && b.Cell(bs, bc, x, bx, by) && b.view.Set(bx, by))
                return true;
        }
    }
    return false;
}

// Maps room pixels into one placed sprite's frame for the point, rectangle, ellipse and line
// tests: integer offsets when unscaled and unrotated, else divisions by the scales, floored.
struct SFrameMap {
    int64_t x, y;     // position
    int32_t iox, ioy; // origin
    float ox, oy, xscale, yscale, s, c;
    int w, h;
    bool direct;

    SFrameMap(const CSprite* sprite, int px, int py, float xs, float ys, float angle)
        : x(px), y(py), iox(sprite->m_xOrigin), ioy(sprite->m_yOrigin), ox((float)sprite->m_xOrigin),
          oy((float)sprite->m_yOrigin), xscale(xs), yscale(ys), w(sprite->m_width), h(sprite->m_height),
          direct(xs == 1.0f && ys == 1.0f && fabsf(angle) < UNROTATED)
    {
        const float a = angle * DEG_TO_RAD_NEG;
        s = sinf(a);
        c = cosf(a);
    }
    // The cell of an offset (fx, fy) from the position, rotated and scaled.
    bool Cell(float fx, float fy, int& mx, int& my) const
    {
        return Floor((fy * s + fx * c) / xscale + ox, w, mx) && Floor((fy * c - fx * s) / yscale + oy, h, my);
    }
    // The cell of room pixel (col, row).
    bool CellOf(int64_t col, int64_t row, int& mx, int& my) const
    {
        if (!direct)
            return Cell((float)(col - x), (float)(row - y), mx, my);
        const int64_t cx = col - x + iox, cy = row - y + ioy;
        if (cx < 0 || cx >= w || cy < 0 || cy >= h)
            return false;
        mx = (int)cx;
        my = (int)cy;
        return true;
    }
};

// The overlap of two rectangles; false when empty.
bool Overlap(const tagKZRECT& a, const tagKZRECT& b, int64_t& l, int64_t& t, int64_t& r, int64_t& bo)
{
    l = a.left > b.left ? a.left : b.left;
    r = a.right < b.right ? a.right : b.right;
    t = a.top > b.top ? a.top : b.top;
    bo = a.bottom < b.bottom ? a.bottom : b.bottom;
    return l <= r && t <= bo;
}

// The opening of the rectangle and ellipse tests: as above, and 0 when the instance's box and
// the shape's rectangle do not overlap; else their overlap.
int Opening(CSprite* s, int frame, SMaskView& v, const tagKZRECT* box, const tagKZRECT* rect, int64_t& left,
            int64_t& top, int64_t& right, int64_t& bottom)
{
    const int known = Opening(s, frame, v);
    if (known >= 0)
        return known;
    return box && rect && Overlap(*box, *rect, left, top, right, bottom) ? -1 : 0;
}

} // namespace

bool CSprite::PreciseCollision(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                               CSprite* other, int otherFrame, const tagKZRECT* otherBox, int otherX, int otherY,
                               float otherXscale, float otherYscale, float otherAngle)
{
    if (!other || !box || !otherBox || m_numb <= 0 || other->m_numb <= 0)
        return false;
    if (g_bProfile)
        g_Profiler.Push(6, 3);
    UnpackWADMask();
    other->UnpackWADMask();
    const SPlaced a(this, frame, x, y, xscale, yscale, angle);
    const SPlaced b(other, otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle);
    int64_t left, top, right, bottom;
    bool hit = false;
    if (!a.view.empty && !b.view.empty && Overlap(*box, *otherBox, left, top, right, bottom)) {
        if (angle != 0.0f || otherAngle != 0.0f)
            hit = OverlapRotated(a, b, left, top, right, bottom);
        else if (a.ix == 1.0f && a.iy == 1.0f && b.ix == 1.0f && b.iy == 1.0f)
            hit = OverlapDirect(a, b, left, top, right, bottom);
        else
            hit = OverlapScaled(a, b, left, top, right, bottom);
    }
    if (g_bProfile)
        g_Profiler.Pop();
    return hit;
}

bool CSprite::PreciseCollisionPoint(int frame, const tagKZRECT*, int x, int y, float xscale, float yscale,
                                    float angle, int px, int py)
{
    SMaskView v;
    if (const int known = Opening(this, frame, v); known >= 0)
        return known != 0;
    const float dx = (float)((int64_t)px - x), dy = (float)((int64_t)py - y);
    int mx, my;
    bool inside;
    if (fabsf(angle) >= UNROTATED) {
        inside = SFrameMap(this, x, y, xscale, yscale, angle).Cell(dx, dy, mx, my);
    } else {
        inside = Floor((float)m_xOrigin + dx / xscale, v.w, mx) && Floor((float)m_yOrigin + dy / yscale, v.h, my);
    }
    return inside && v.Set(mx, my);
}

bool CSprite::PreciseCollisionRectangle(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                        float angle, const tagKZRECT* rect)
{
    SMaskView v;
    int64_t left, top, right, bottom;
    if (const int known = Opening(this, frame, v, box, rect, left, top, right, bottom); known >= 0)
        return known != 0;
    const SFrameMap map(this, x, y, xscale, yscale, angle);
    if (map.direct) {
        // Frame cells are integer offsets: runs of the mask rows.
        const int64_t fx = map.x - map.iox, fy = map.y - map.ioy; // room place of cell (0, 0)
        const int64_t x0 = left > fx ? left : fx, x1 = right < fx + v.w - 1 ? right : fx + v.w - 1;
        const int64_t y0 = top > fy ? top : fy, y1 = bottom < fy + v.h - 1 ? bottom : fy + v.h - 1;
        for (int64_t row = y0; row <= y1 && x0 <= x1; ++row)
            if (AnySet(v.data + (row - fy) * v.w + (x0 - fx), nullptr, x1 - x0 + 1))
                return true;
        return false;
    }
    for (int64_t row = top; row <= bottom; ++row) {
        for (int64_t col = left; col <= right; ++col) {
            int mx, my;
            if (map.CellOf(col, row, mx, my) && v.Set(mx, my))
                return true;
        }
    }
    return false;
}

bool CSprite::PreciseCollisionEllipse(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                      float angle, const tagKZRECT* rect)
{
    SMaskView v;
    int64_t left, top, right, bottom;
    if (const int known = Opening(this, frame, v, box, rect, left, top, right, bottom); known >= 0)
        return known != 0;
    const float ecx = (float)(((int64_t)rect->left + rect->right) / 2);
    const float ecy = (float)(((int64_t)rect->top + rect->bottom) / 2);
    const float erx = (float)(((int64_t)rect->right - rect->left) / 2);
    const float ery = (float)(((int64_t)rect->bottom - rect->top) / 2);
    // A half-extent of 0 leaves no pixel in the ellipse.
    if (erx == 0.0f || ery == 0.0f)
        return false;
    const SFrameMap map(this, x, y, xscale, yscale, angle);
    for (int64_t row = top; row <= bottom; ++row) {
        const float ey = ((float)row - ecy) / ery;
        for (int64_t col = left; col <= right; ++col) {
            const float ex = ((float)col - ecx) / erx;
            int mx, my;
            if (ex * ex + ey * ey <= 1.0f && map.CellOf(col, row, mx, my) && v.Set(mx, my))
                return true;
        }
    }
    return false;
}

bool CSprite::PreciseCollisionLine(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                   float angle, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 || y1 == y2) {
        const tagKZRECT rect{x1, y1 < y2 ? y1 : y2, x2, y1 < y2 ? y2 : y1};
        return PreciseCollisionRectangle(frame, box, x, y, xscale, yscale, angle, &rect);
    }
    SMaskView v;
    if (const int known = Opening(this, frame, v); known >= 0)
        return known != 0;
    if (!box)
        return false;
    const SFrameMap map(this, x, y, xscale, yscale, angle);
    auto hit = [&](float fx, float fy) {
        int mx, my;
        return map.Cell(fx, fy, mx, my) && v.Set(mx, my);
    };
    const int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    if ((dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy)) {
        // Steep: one sample per row, at the segment's x there.
        const bool firstIsTop = y1 < y2;
        const int64_t xa = firstIsTop ? x1 : x2, ya = firstIsTop ? y1 : y2;
        const int64_t xb = firstIsTop ? x2 : x1, yb = firstIsTop ? y2 : y1;
        const int64_t from = ya > box->top ? ya : box->top, to = yb < box->bottom ? yb : box->bottom;
        for (int64_t row = from; row <= to; ++row) {
            const float fx = (float)(row - ya) * (float)(xb - xa) / (float)(yb - ya) + (float)xa - (float)x;
            if (hit(fx, (float)(row - y)))
                return true;
        }
    } else {
        const bool firstIsLeft = x1 < x2;
        const int64_t xa = firstIsLeft ? x1 : x2, ya = firstIsLeft ? y1 : y2;
        const int64_t xb = firstIsLeft ? x2 : x1, yb = firstIsLeft ? y2 : y1;
        const int64_t from = xa > box->left ? xa : box->left, to = xb < box->right ? xb : box->right;
        for (int64_t col = from; col <= to; ++col) {
            const float fy = (float)(col - xa) * (float)(yb - ya) / (float)(xb - xa) + (float)ya - (float)y;
            if (hit((float)(col - x), fy))
                return true;
        }
    }
    return false;
}
