// What the skeleton runtime's modules share and callers never see: timelines, text helpers and
// the growth of counted arrays.
#pragma once

#include "particles/skeleton/SkeletonRuntime.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// A malloc'd copy of text (null for null).
char* SkDup(const char* text);
// A malloc'd copy of length bytes, zero-terminated.
char* SkDupN(const char* text, size_t length);

// Appends item to a malloc'd array of count items with room for capacity, growing it.
template <typename T> void SkPush(T*& items, int& count, int& capacity, const T& item)
{
    if (count == capacity) {
        capacity = capacity ? capacity * 2 : 4;
        items = (T*)realloc((void*)items, sizeof(T) * (size_t)capacity);
    }
    items[count++] = item;
}

// The shape of the way from a key to the next one.
enum SkCurveType { SK_CURVE_LINEAR, SK_CURVE_STEPPED, SK_CURVE_BEZIER };

struct SkCurve {
    SkCurveType type = SK_CURVE_LINEAR;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
};

// The eased fraction (0..1) of the way between two keys for a fraction of their time.
float SkCurve_apply(const SkCurve& curve, float fraction);

enum SkTimelineType {
    SK_TIMELINE_ROTATE,
    SK_TIMELINE_TRANSLATE,
    SK_TIMELINE_SCALE,
    SK_TIMELINE_ATTACHMENT,
    SK_TIMELINE_COLOR,
    SK_TIMELINE_EVENT
};

// One key: its time, up to four values (angle; x, y; r, g, b, a), the curve to the next key,
// and for attachment keys a name (null empties the slot), for event keys the event.
struct SkKey {
    float time = 0;
    float values[4] = {0, 0, 0, 0};
    SkCurve curve;
    char* name = nullptr;
    spEvent* event = nullptr;
};

struct spTimeline {
    SkTimelineType type;
    int target; // bone or slot index; unused by event timelines
    std::vector<SkKey> keys; // in time order
};

spTimeline* SkTimeline_create(SkTimelineType type, int target);
void SkTimeline_dispose(spTimeline* timeline);
void spAnimation_dispose(spAnimation* animation);

// The world transform of a bone's space applied to a local point.
inline void SkBone_toWorld(const spBone* bone, float x, float y, float* wx, float* wy)
{
    *wx = bone->a * x + bone->b * y + bone->worldX;
    *wy = bone->c * x + bone->d * y + bone->worldY;
}

// A mesh's page texture coordinates from its region coordinates and its region.
void SkMesh_updateUVs(spMeshAttachment* mesh);
