// A skeleton's bounds and precise collision tests. The bounding-box attachments of the posed
// skeleton are polygons that the animation moves with the bones; every test poses the skeleton
// first (raising no events itself: the caller names the instance in ms_drawInstance, so that
// animation events passed while posing reach it). A rectangle or segment collides only when it
// crosses a polygon's edge; sprites and ellipses are scanned on whole points.

#include "particles/Skeleton.h"

#include "assets/Sprite.h"
#include "particles/skeleton/SkeletonRuntime.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers box queries and hit tests from the polygons kept in m_bounds. A test checks its
// pointers, opens a CSkeletonUseScope, calls Pose and only then reads m_bounds, so the polygons
// and their box belong to the placement asked for. Points are tested for containment, while lines,
// rectangles and other skeletons are tested for edge crossings through Crosses. Sprites and
// ellipses are walked point by point over the overlap that ScanRange finds. The getters without a
// placement refresh m_bounds from the skeleton as it was last posed.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The runtime returns the polygon that was hit, or null. A segment lying wholly inside a polygon
// crosses no edge and gives false.
bool Crosses(const spSkeletonBounds* bounds, float x1, float y1, float x2, float y2)
{
    return spSkeletonBounds_intersectsSegment(bounds, x1, y1, x2, y2) != nullptr;
}

// The whole range from max(a0, b0) to min(a1, b1), each limit truncated; false when empty.
bool ScanRange(double a0, double a1, double b0, double b1, int& from, int& to)
{
    // Truncation goes toward zero: limits 0..10 and 2.7..8.9 give 2..8. It can admit a point just
    // outside a limit (0..5 and 5.5..9 give 5..5), which the polygon test at the end of each scan
    // then decides.
    const double lo = std::trunc(std::max(a0, b0)), hi = std::trunc(std::min(a1, b1));
    // The negated comparison also treats a NaN lo or hi as empty. The limits are checked before
    // the casts because converting a double outside the int range is undefined. On false, from and
    // to stay unset.
    if (!(lo <= hi) || lo < -2147483648.0 || hi > 2147483647.0)
        return false;
    from = (int)lo;
    to = (int)hi;
    return true;
}

// d² / r² of one axis of the ellipse test; a zero radius keeps only its centre line.
double AxisTerm(int d, int r)
{
    // 2.0 is already above the caller's limit of 1.0, so a point off the centre line fails
    // whatever the other axis adds.
    if (r == 0)
        return d == 0 ? 0.0 : 2.0;
    // Converting before multiplying keeps large distances from overflowing int. For d = 3 and r =
    // 5 the term is 0.36.
    return (double)d * d / ((double)r * r);
}

} // namespace

void CSkeletonInstance::Pose(int frame, float x, float y, float xscale, float yscale, float angle)
{
    SetAnimationTransform(frame, x, y, xscale, yscale, angle, nullptr);
}

bool CSkeletonInstance::ComputeBoundingBox(tagKZRECT* box, int frame, float x, float y, float xscale, float yscale,
                                           float angle)
{
    // The count dates from the previous bounds update, so a skeleton without polygons returns here
    // unposed and box is untouched.
    if (!m_bounds || m_bounds->count == 0 || !box)
        return false;
    // Opened before posing, so that m_bounds can still be read afterwards even if an event handler
    // released this skeleton.
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    // Adding a half before the cast rounds positive values to the nearest pixel: 10.4 gives 10 and
    // 10.6 gives 11.
    box->left = (int32_t)(m_bounds->minX + 0.5f);
    box->top = (int32_t)(m_bounds->minY + 0.5f);
    box->right = (int32_t)(m_bounds->maxX + 0.5f);
    box->bottom = (int32_t)(m_bounds->maxY + 0.5f);
    return true;
}

bool CSkeletonInstance::GetBoundingBox(float* minX, float* minY, float* maxX, float* maxY)
{
    if (!m_bounds || m_bounds->count == 0 || !m_skeleton)
        return false;
    // Bone world transforms come first, because the polygon vertices are computed from them.
    spSkeleton_updateWorldTransform(m_skeleton);
    // The last argument asks for the enclosing box as well as the polygons; minX to maxY below
    // depend on it.
    spSkeletonBounds_update(m_bounds, m_skeleton, 1);
    *minX = m_bounds->minX;
    *minY = m_bounds->minY;
    *maxX = m_bounds->maxX;
    *maxY = m_bounds->maxY;
    return true;
}

int CSkeletonInstance::GetNumBoundingBoxAttachments()
{
    if (!m_bounds || !m_skeleton)
        return 0;
    // Recounts from the attachments the slots hold now. The count does not depend on bone
    // positions, so no world transform is needed first.
    spSkeletonBounds_update(m_bounds, m_skeleton, 1);
    return m_bounds->count;
}

bool CSkeletonInstance::GetBoundingBoxAttachment(int index, const char** name, int* count, float* points)
{
    if (!m_bounds || !m_skeleton || index < 0 || index >= m_bounds->count)
        return false;
    // The pointer is borrowed from the attachment, not copied. It may already be set when the
    // second index check returns false.
    if (name)
        *name = m_bounds->boundingBoxes[index]->super.super.name;
    spSkeleton_updateWorldTransform(m_skeleton);
    spSkeletonBounds_update(m_bounds, m_skeleton, 1);
    // Checked again because the update rebuilds the list, which may now be shorter than when index
    // was first tested.
    if (index >= m_bounds->count)
        return false;
    const spPolygon* polygon = m_bounds->polygons[index];
    // The polygon counts floats, two to a point: 8 floats are 4 points. The points buffer needs
    // twice this number of floats, so a caller can ask first with null points to learn the size.
    if (count)
        *count = polygon->count / 2;
    if (points)
        std::copy(polygon->vertices, polygon->vertices + (polygon->count / 2) * 2, points);
    return true;
}

bool CSkeletonInstance::PointCollision(int frame, float x, float y, float xscale, float yscale, float angle, float px,
                                       float py)
{
    if (!m_bounds)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    return spSkeletonBounds_containsPoint(m_bounds, px, py) != nullptr;
}

bool CSkeletonInstance::LineCollision(int frame, float x, float y, float xscale, float yscale, float angle, float x1,
                                      float y1, float x2, float y2)
{
    if (!m_bounds)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    return Crosses(m_bounds, x1, y1, x2, y2);
}

bool CSkeletonInstance::RectangleCollision(int frame, float x, float y, float xscale, float yscale, float angle,
                                           float x1, float y1, float x2, float y2)
{
    if (!m_bounds)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    // The diagonal catches a polygon that lies inside the rectangle without reaching its border,
    // such as a small one round (5, 5) in a rectangle from (0, 0) to (10, 10). A rectangle wholly
    // inside a polygon crosses nothing and gives false.
    return Crosses(m_bounds, x1, y1, x2, y2) || Crosses(m_bounds, x1, y1, x2, y1) ||
           Crosses(m_bounds, x2, y1, x2, y2) || Crosses(m_bounds, x2, y2, x1, y2) || Crosses(m_bounds, x1, y2, x1, y1);
}

bool CSkeletonInstance::SkeletonCollision(int frame, float x, float y, float xscale, float yscale, float angle,
                                          CSkeletonInstance* other, int otherFrame, float otherX, float otherY,
                                          float otherXscale, float otherYscale, float otherAngle)
{
    if (!m_bounds || !other || !other->m_bounds)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    // Both skeletons must be posed before the loop, which compares their world coordinates
    // directly.
    other->Pose(otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle);
    const spSkeletonBounds* theirs = other->m_bounds;
    for (int p = 0; p < theirs->count; ++p) {
        const spPolygon* polygon = theirs->polygons[p];
        const int points = polygon->count / 2;
        const float* v = polygon->vertices;
        for (int i = 0; i < points; ++i) {
            // The modulo closes the polygon: 4 points give the edges 0-1, 1-2, 2-3 and 3-0. With
            // no points the loop body does not run, so there is no division by zero.
            const int j = (i + 1) % points;
            if (Crosses(m_bounds, v[2 * i], v[2 * i + 1], v[2 * j], v[2 * j + 1]))
                return true;
        }
    }
    return false;
}

bool CSkeletonInstance::SpriteCollision(int frame, float x, float y, float xscale, float yscale, float angle,
                                        CSprite* sprite, const tagKZRECT* spriteBox, int spriteFrame, float spriteX,
                                        float spriteY, float spriteXscale, float spriteYscale, float spriteAngle)
{
    // Zero scales are refused here because both are divisors in the mapping below.
    if (!m_bounds || !sprite || sprite->m_numb <= 0 || !spriteBox || spriteXscale == 0.0f || spriteYscale == 0.0f)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    sprite->UnpackWADMask();
    // With a null mask the whole width by height rectangle of the sprite counts as solid.
    const CMask* mask = sprite->m_precise ? sprite->MaskOfFrame(spriteFrame) : nullptr;
    int i0, i1, j0, j1;
    if (!ScanRange(spriteBox->left, spriteBox->right, m_bounds->minX, m_bounds->maxX, i0, i1) ||
        !ScanRange(spriteBox->top, spriteBox->bottom, m_bounds->minY, m_bounds->maxY, j0, j1))
        return false;
    // The negated angle turns a room offset back into the unrotated sprite. At 90 degrees s is -1
    // and c is 0, so a point 5 pixels above the sprite's position (dy = -5) lands 5 columns right
    // of the origin at scale 1.
    const double a = -(double)spriteAngle * kDegToRad, s = std::sin(a), c = std::cos(a);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const double dx = i - (double)spriteX, dy = j - (double)spriteY;
            const double fx = sprite->m_xOrigin + (dy * s + dx * c) / spriteXscale;
            const double fy = sprite->m_yOrigin + (dy * c - dx * s) / spriteYscale;
            // Values between -1 and 0 pass because the cast truncates them to pixel 0. Testing the
            // doubles first also keeps NaN and huge values away from the int casts.
            if (!(fx > -1.0 && fx < sprite->m_width) || !(fy > -1.0 && fy < sprite->m_height))
                continue;
            const int px = (int)fx, py = (int)fy;
            if (px < 0 || py < 0 || px >= sprite->m_width || py >= sprite->m_height)
                continue;
            // The mask is stored row by row: with width 16, pixel (3, 2) is entry 35.
            if (mask && !mask->m_pMaskData[(size_t)py * sprite->m_width + px])
                continue;
            if (spSkeletonBounds_containsPoint(m_bounds, (float)i, (float)j))
                return true;
        }
    return false;
}

bool CSkeletonInstance::EllipseCollision(int frame, float x, float y, float xscale, float yscale, float angle,
                                         const tagKZRECT* rect)
{
    if (!m_bounds || !m_skeleton || !rect)
        return false;
    CSkeletonUseScope use;
    Pose(frame, x, y, xscale, yscale, angle);
    // Integer halves drop the remainder: a rect from 10 to 21 has centre 15 and radius 5.
    const int cx = (rect->left + rect->right) / 2, cy = (rect->top + rect->bottom) / 2;
    const int rx = (rect->right - rect->left) / 2, ry = (rect->bottom - rect->top) / 2;
    const double minX = m_bounds->minX, minY = m_bounds->minY;
    // How far the skeleton's position lies from the left and top of its posed box; both branches
    // below use it to place points within that box.
    const double dx0 = m_skeleton->x - minX, dy0 = m_skeleton->y - minY;
    const double w = m_bounds->maxX - minX, h = m_bounds->maxY - minY;
    int i0, i1, j0, j1;
    if (!ScanRange(rect->left, rect->right, minX, m_bounds->maxX, i0, i1) ||
        !ScanRange(rect->top, rect->bottom, minY, m_bounds->maxY, j0, j1))
        return false;
    // Without scale or rotation a point needs only an offset to be compared with the box;
    // otherwise it is mapped back through the angle and scales.
    const bool plain = xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < 0.0001f;
    const double c0 = std::trunc(x - 0.5 - dx0), d0 = std::trunc(y - 0.5 - dy0);
    const double a = -(double)angle * kDegToRad, s = std::sin(a), c = std::cos(a);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            // With radii 10 and 5, offset (6, 3) gives 0.36 + 0.36 and is kept, while (8, 4) gives
            // 0.64 + 0.64 and is skipped.
            if (AxisTerm(i - cx, rx) + AxisTerm(j - cy, ry) > 1.0)
                continue;
            if (plain) {
                // Keeps the columns from c0 up to but not including c0 + w: with c0 = 100 and w =
                // 20, columns 100 to 119. Rows work the same way.
                if (!(i - c0 >= 0 && i - c0 < w && j - d0 >= 0 && j - d0 < h))
                    continue;
            } else {
                // For angle 0, xscale 2, x = 100 and dx0 = 10, column 120 maps to 20 / 2 + 10 =
                // 20.
                const double k = std::floor(((j - y) * s + (i - x) * c) / xscale + dx0);
                const double l = std::floor(((j - y) * c - (i - x) * s) / yscale + dy0);
                // A zero scale makes k or l infinite or NaN, and the negated test then skips the
                // point.
                if (!(k >= 0 && k < w && l >= 0 && l < h))
                    continue;
            }
            if (spSkeletonBounds_containsPoint(m_bounds, (float)i, (float)j))
                return true;
        }
    return false;
}
