// Skeleton bounds: the world polygons of the bounding boxes a posed skeleton shows, the box round
// them, and the point and segment tests that collisions use.
#include "particles/skeleton/SkeletonInternal.h"

#include <cfloat>
#include <cmath>

namespace {

// Turns the bounding box attachments of a skeleton's slots into world polygons and tests points
// and segments against them. spSkeletonBounds_update fills the polygons, the attachment list
// beside them and, on request, the enclosing box. The spSkeletonBounds queries then walk the first
// count polygons and return the attachment at the matching index. They see only the state of the
// last update, so it has to run again after the pose or the attachments change.
double Cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    // Twice the signed area of the triangle a, b, c, and 0 when they share a line. With a (0,0)
    // and b (4,0), c (1,2) gives 8 and c (1,-2) gives -8.
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether c, known to lie on the line through a and b, lies between them.
bool Within(double ax, double ay, double bx, double by, double cx, double cy)
{
    return cx >= fmin(ax, bx) && cx <= fmax(ax, bx) && cy >= fmin(ay, by) && cy <= fmax(ay, by);
}

// Whether the segments a-b and c-d cross or touch.
bool SegmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double d1 = Cross(cx, cy, dx, dy, ax, ay), d2 = Cross(cx, cy, dx, dy, bx, by);
    const double d3 = Cross(ax, ay, bx, by, cx, cy), d4 = Cross(ax, ay, bx, by, dx, dy);
    // A true crossing has the ends of each segment strictly on opposite sides of the other. For
    // (0,0)-(4,4) and (0,4)-(4,0) the four values are -16, 16, 16, -16.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero puts an end on the other segment's line, where Within settles whether it touches.
    // This also catches overlapping segments on one line.
    return (d1 == 0 && Within(cx, cy, dx, dy, ax, ay)) || (d2 == 0 && Within(cx, cy, dx, dy, bx, by)) ||
           (d3 == 0 && Within(ax, ay, bx, by, cx, cy)) || (d4 == 0 && Within(ax, ay, bx, by, dx, dy));
}

} // namespace

spSkeletonBounds* spSkeletonBounds_create() { return (spSkeletonBounds*)calloc(1, sizeof(spSkeletonBounds)); }

void spSkeletonBounds_dispose(spSkeletonBounds* bounds)
{
    if (!bounds)
        return;
    // Runs to capacity, not count, because polygons beyond count stay allocated for reuse. The
    // attachments themselves are only borrowed and are not freed.
    for (int i = 0; i < bounds->capacity; ++i) {
        free(bounds->polygons[i]->vertices);
        free(bounds->polygons[i]);
    }
    free(bounds->polygons);
    free(bounds->boundingBoxes);
    free(bounds);
}

void spSkeletonBounds_update(spSkeletonBounds* bounds, const spSkeleton* skeleton, int updateAabb)
{
    if (!bounds || !skeleton)
        return;
    bounds->count = 0;
    for (int s = 0; s < skeleton->slotsCount; ++s) {
        const spSlot* slot = skeleton->slots[s];
        if (!slot->attachment || slot->attachment->type != SP_ATTACHMENT_BOUNDING_BOX)
            continue;
        const spBoundingBoxAttachment* box = (const spBoundingBoxAttachment*)slot->attachment;
        // Both arrays grow together so that one index serves both. New polygons start zeroed, so
        // their first realloc acts as malloc.
        if (bounds->count == bounds->capacity) {
            const int capacity = bounds->capacity ? bounds->capacity * 2 : 4;
            bounds->polygons = (spPolygon**)realloc((void*)bounds->polygons, sizeof(spPolygon*) * (size_t)capacity);
            bounds->boundingBoxes = (spBoundingBoxAttachment**)realloc(
                (void*)bounds->boundingBoxes, sizeof(spBoundingBoxAttachment*) * (size_t)capacity);
            for (int i = bounds->capacity; i < capacity; ++i)
                bounds->polygons[i] = (spPolygon*)calloc(1, sizeof(spPolygon));
            bounds->capacity = capacity;
        }
        spPolygon* polygon = bounds->polygons[bounds->count];
        const int length = box->super.worldVerticesLength;
        if (length > polygon->capacity) {
            polygon->vertices = (float*)realloc(polygon->vertices, sizeof(float) * (size_t)length);
            polygon->capacity = length;
        }
        polygon->count = length;
        spBoundingBoxAttachment_computeWorldVertices(box, slot, polygon->vertices);
        bounds->boundingBoxes[bounds->count++] = (spBoundingBoxAttachment*)box;
    }
    if (!updateAabb)
        return;
    // The limits start reversed so that the first point replaces them all; if none does, minX
    // stays above maxX.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int i = 0; i < bounds->count; ++i) {
        const spPolygon* polygon = bounds->polygons[i];
        for (int k = 0; k + 1 < polygon->count; k += 2) {
            minX = fminf(minX, polygon->vertices[k]);
            maxX = fmaxf(maxX, polygon->vertices[k]);
            minY = fminf(minY, polygon->vertices[k + 1]);
            maxY = fmaxf(maxY, polygon->vertices[k + 1]);
        }
    }
    if (minX > maxX) // no points at all
        minX = minY = maxX = maxY = 0;
    bounds->minX = minX;
    bounds->minY = minY;
    bounds->maxX = maxX;
    bounds->maxY = maxY;
}

int spPolygon_containsPoint(const spPolygon* polygon, float x, float y)
{
    // Even-odd rule: count the edges a ray to the right of the point crosses.
    bool inside = false;
    const float* v = polygon->vertices;
    const int n = polygon->count / 2;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = v[i * 2], yi = v[i * 2 + 1], xj = v[j * 2], yj = v[j * 2 + 1];
        // The strict comparisons skip horizontal edges, so yj - yi is never 0 here, and count a
        // shared corner once. In the square (0,0)-(4,4), the point (0,2) passes only the right
        // edge's test and is inside; (4,2) passes none and is outside.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? 1 : 0;
}

// Tests the edges only, so a segment lying wholly inside without touching an edge gives 0.
int spPolygon_intersectsSegment(const spPolygon* polygon, float x1, float y1, float x2, float y2)
{
    const float* v = polygon->vertices;
    const int n = polygon->count / 2;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if (SegmentsMeet(x1, y1, x2, y2, v[j * 2], v[j * 2 + 1], v[i * 2], v[i * 2 + 1]))
            return 1;
    return 0;
}

// Returns the first hit in slot order, or null for null bounds or no hit.
spBoundingBoxAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y)
{
    for (int i = 0; bounds && i < bounds->count; ++i)
        if (spPolygon_containsPoint(bounds->polygons[i], x, y))
            return bounds->boundingBoxes[i];
    return nullptr;
}

spBoundingBoxAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1,
                                                            float x2, float y2)
{
    for (int i = 0; bounds && i < bounds->count; ++i)
        if (spPolygon_intersectsSegment(bounds->polygons[i], x1, y1, x2, y2))
            return bounds->boundingBoxes[i];
    return nullptr;
}
