// The position-dependent other events: outside room (once per exit), intersect boundary (every
// step while the box crosses the room's edge), and for each visible view outside view and
// intersect view boundary. A view's area is computed once per pass: an axis-aligned box, or
// for a rotated view (and every camera's view in the new format) the box around the rotated
// rectangle plus its four edges, against which points and box corners are tested by side.

#include "gameloop/StepEvents.h"

#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "core/RValue.h"
#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Run.h"
#include "rooms/Camera.h"
#include "rooms/Room.h"
#include "rooms/RoomView.h"
#include "vm/Profiler.h"

#include <cmath>

namespace {

// Other-event sub-types.
constexpr int OTHER_OUTSIDE = 0;
constexpr int OTHER_BOUNDARY = 1;
constexpr int OTHER_OUTSIDE_VIEW0 = 40;
constexpr int OTHER_BOUNDARY_VIEW0 = 50;
// A view angle up to this counts as unrotated.
constexpr float ANGLE_EPSILON = 0.0001f;

struct SPoint {
    float x, y;
};

// A view's area: its box, and for a rotated view the rectangle's corners in order.
struct SViewArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool rotated = false;
    SPoint corner[4];
    SPoint centre;
};

// True when the instance has a sprite or a mask sprite (it is then tested by its box).
bool HasShape(const CInstance* inst) { return Sprite_Exists(inst->i_spriteindex) || Sprite_Exists(inst->i_maskindex); }

const tagKZRECT& Box(CInstance* inst)
{
    if (inst->i_bboxdirty)
        inst->Compute_BoundingBox(true);
    return inst->i_bbox;
}

// Which side of edge e of the area p lies on: > 0 inside, < 0 outside, 0 on the edge.
float Side(const SViewArea& a, int e, SPoint p)
{
    SPoint c = a.corner[e], d = a.corner[(e + 1) & 3];
    float dx = d.x - c.x, dy = d.y - c.y;
    float cross = dx * (p.y - c.y) - dy * (p.x - c.x);
    // The centre is inside by definition: the edge's inner side is the centre's side.
    float inner = dx * (a.centre.y - c.y) - dy * (a.centre.x - c.x);
    return inner < 0.0f ? -cross : cross;
}

// The box around the rotated area's corners, each coordinate truncated.
void BoxAroundCorners(SViewArea& a)
{
    float minX = a.corner[0].x, minY = a.corner[0].y, maxX = minX, maxY = minY;
    for (const SPoint& p : a.corner) {
        minX = fminf(minX, p.x);
        maxX = fmaxf(maxX, p.x);
        minY = fminf(minY, p.y);
        maxY = fmaxf(maxY, p.y);
    }
    // Truncated as a plain cast would be, but defined for huge and non-number corners.
    a.left = KZDoubleToInt32(minX);
    a.top = KZDoubleToInt32(minY);
    a.right = KZDoubleToInt32(maxX);
    a.bottom = KZDoubleToInt32(maxY);
}

// A new-format view's area: the corners of clip space taken back through its camera (updated
// first when a script changed its view); all 0 without a camera.
SViewArea CameraArea(const CViewWZ* v)
{
    SViewArea a;
    CCamera* camera = g_CM.GetCamera(v->m_cameraId);
    if (!camera)
        return a;
    if (camera->IsViewDirty())
        camera->CameraUpdate();
    const kzMatrix& m = camera->GetInvViewProjMat();
    const SPoint clip[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    a.rotated = true;
    a.centre = {0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const float x = clip[i].x * m.m[0] + clip[i].y * m.m[4] + m.m[12];
        const float y = clip[i].x * m.m[1] + clip[i].y * m.m[5] + m.m[13];
        const float w = clip[i].x * m.m[3] + clip[i].y * m.m[7] + m.m[15];
        a.corner[i] = w != 0.0f ? SPoint{x / w, y / w} : SPoint{x, y};
        a.centre.x += a.corner[i].x * 0.25f;
        a.centre.y += a.corner[i].y * 0.25f;
    }
    BoxAroundCorners(a);
    return a;
}

// The legacy view area.
SViewArea ComputeArea(const CViewWZ* v)
{
    SViewArea a;
    if (v->m_angle <= ANGLE_EPSILON) {
        a.left = (int32_t)lrintf(v->m_xview);
        a.top = (int32_t)lrintf(v->m_yview);
        a.right = (int32_t)lrintf(v->m_xview + v->m_wview);
        a.bottom = (int32_t)lrintf(v->m_yview + v->m_hview);
        return a;
    }
    a.rotated = true;
    a.centre = {v->m_xview + v->m_wview * 0.5f, v->m_yview + v->m_hview * 0.5f};
    const float angle = v->m_angle * -0.0174532925f;
    const float c = cosf(angle), s = sinf(angle);
    const SPoint local[4] = {{v->m_xview, v->m_yview},
                             {v->m_xview + v->m_wview, v->m_yview},
                             {v->m_xview + v->m_wview, v->m_yview + v->m_hview},
                             {v->m_xview, v->m_yview + v->m_hview}};
    for (int i = 0; i < 4; ++i) {
        float dx = local[i].x - a.centre.x, dy = local[i].y - a.centre.y;
        a.corner[i] = {a.centre.x + dx * c - dy * s, a.centre.y + dx * s + dy * c};
    }
    BoxAroundCorners(a);
    return a;
}

bool Overlaps(const tagKZRECT& b, const SViewArea& a)
{
    return !(b.right < a.left || b.left > a.right || b.bottom < a.top || b.top > a.bottom);
}

// The four corners of a box.
void Corners(const tagKZRECT& b, SPoint out[4])
{
    out[0] = {(float)b.left, (float)b.top};
    out[1] = {(float)b.right, (float)b.top};
    out[2] = {(float)b.right, (float)b.bottom};
    out[3] = {(float)b.left, (float)b.bottom};
}

// True when every corner lies strictly outside one and the same edge.
bool AllOutsideOneEdge(const SViewArea& a, const SPoint corners[4], bool includeOn)
{
    for (int e = 0; e < 4; ++e) {
        bool all = true;
        for (int k = 0; k < 4 && all; ++k) {
            float side = Side(a, e, corners[k]);
            all = includeOn ? side <= 0.0f : side < 0.0f;
        }
        if (all)
            return true;
    }
    return false;
}

bool OutsideView(CInstance* inst, const SViewArea& a)
{
    if (!HasShape(inst)) {
        if (inst->i_x < (float)a.left || inst->i_x > (float)a.right || inst->i_y < (float)a.top
            || inst->i_y > (float)a.bottom)
            return true;
        if (!a.rotated)
            return false;
        for (int e = 0; e < 4; ++e)
            if (Side(a, e, {inst->i_x, inst->i_y}) < 0.0f)
                return true;
        return false;
    }
    const tagKZRECT& b = Box(inst);
    if (!Overlaps(b, a))
        return true;
    if (!a.rotated)
        return false;
    SPoint corners[4];
    Corners(b, corners);
    return AllOutsideOneEdge(a, corners, false);
}

bool CrossesViewBoundary(CInstance* inst, const SViewArea& a)
{
    const tagKZRECT& b = Box(inst);
    if (!Overlaps(b, a))
        return false;
    if (!a.rotated)
        return !(b.left > a.left && b.right < a.right && b.top > a.top && b.bottom < a.bottom);
    SPoint corners[4];
    Corners(b, corners);
    if (AllOutsideOneEdge(a, corners, true))
        return false;
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 4; ++k)
            if (Side(a, e, corners[k]) < 0.0f)
                return true;
    return false;
}

} // namespace

void HandleOther()
{
    CProfileScope profile(PROFILE_ENGINE, 10);
    CRoom* room = Run_Room;
    if (!room)
        return;
    const float w = (float)room->m_width, h = (float)room->m_height;

    Event_Walk(EVENT_OTHER, OTHER_OUTSIDE, [&](CInstance* inst, const SFoundEvent& found) {
        bool outside;
        if (!HasShape(inst)) {
            outside = inst->i_x < 0.0f || inst->i_x > w || inst->i_y < 0.0f || inst->i_y > h;
        } else {
            const tagKZRECT& b = Box(inst);
            outside = b.right < 0 || (float)b.left > w || b.bottom < 0 || (float)b.top > h;
        }
        if (!outside) {
            inst->i_outside = false;
        } else if (!inst->i_outside) {
            inst->i_outside = true;
            Perform_Event_Found(found, inst);
        }
    });

    Event_Walk(EVENT_OTHER, OTHER_BOUNDARY, [&](CInstance* inst, const SFoundEvent& found) {
        bool crossing;
        if (!HasShape(inst)) {
            crossing = inst->i_x < 0.0f || inst->i_x > w || inst->i_y < 0.0f || inst->i_y > h;
        } else {
            const tagKZRECT& b = Box(inst);
            crossing = !(b.left >= 0 && (float)b.right <= w && b.top >= 0 && (float)b.bottom <= h);
        }
        if (crossing)
            Perform_Event_Found(found, inst);
    });

    if (!room->m_enableViews)
        return;
    SViewArea areas[ROOM_VIEWS];
    bool visible[ROOM_VIEWS];
    for (int v = 0; v < ROOM_VIEWS; ++v) {
        visible[v] = room->m_views[v]->m_visible;
        if (visible[v])
            areas[v] = g_isTolvar ? CameraArea(room->m_views[v]) : ComputeArea(room->m_views[v]);
    }
    for (int v = 0; v < ROOM_VIEWS; ++v) {
        if (!visible[v])
            continue;
        Event_Walk(EVENT_OTHER, OTHER_OUTSIDE_VIEW0 + v, [&](CInstance* inst, const SFoundEvent& found) {
            if (OutsideView(inst, areas[v]))
                Perform_Event_Found(found, inst);
        });
    }
    for (int v = 0; v < ROOM_VIEWS; ++v) {
        if (!visible[v])
            continue;
        Event_Walk(EVENT_OTHER, OTHER_BOUNDARY_VIEW0 + v, [&](CInstance* inst, const SFoundEvent& found) {
            if (HasShape(inst) && CrossesViewBoundary(inst, areas[v]))
                Perform_Event_Found(found, inst);
        });
    }
}
