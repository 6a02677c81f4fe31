// Gesture recognisers: one object per finger that turns into the next (unknown into tap or
// drag, tap into double tap, double tap into drag). Times and physical distances decide each
// turn. A quick tap is told only once the double-tap time has passed after its release, so
// that a second touch can still make it a double tap.

#include "gameloop/Gestures.h"

#include "containers/DsHelpers.h"
#include "core/GameFlags.h"
#include "core/Timing.h"
#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "rooms/GraphicsWindow.h"
#include "services/DeviceMouse.h"
#include "services/PlatformHooks.h"

#include <algorithm>
#include <cmath>
#include <memory>

int64_t g_GestureDragTriggerTime = 160000;
float g_GestureDragTriggerDistance = 0.1f;
float g_GestureFlickTriggerSpeed = 2.0f;
int64_t g_GestureDoubleTapTriggerTime = 160000;
float g_GestureDoubleTapTriggerDistance = 0.1f;

namespace {

constexpr int GESTURE_GLOBAL = 64;
constexpr int STATE_RUNNING = 0;
constexpr int STATE_DRAG_STARTED = 1;
constexpr int STATE_FINISHED = -1;
constexpr double MICROSECONDS = 1000000.0;

int g_GestureID = 0;

struct CGestureEvent {
    int kind;
    int map; // -1 for none
    std::vector<int> instances;
};

std::vector<CGestureEvent> g_Gesture_Events;

} // namespace

class CGesture {
public:
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool IsUsingTouch(int touch) = 0;
};

class CSingleFingerGesture : public CGesture {
public:
    CSingleFingerGesture(int touch, int64_t now, int x, int y, int startX, int startY)
        : m_id(g_GestureID++), m_startTime(now), m_lastUpdateTime(now), m_touch(touch), m_x(x), m_y(y),
          m_prevX(x), m_prevY(y), m_startX(startX), m_startY(startY)
    {
    }
    bool IsUsingTouch(int touch) override { return touch == m_touch; }
    // The touch's new position, while it is down.
    void CommonUpdate();
    // The event map of a point against a reference point.
    int GenerateMap(int x, int y, int refX, int refY);
    // Queues an event at a point with a map against a reference point; the listed instances are
    // those hit at the point for (13, hitSub), or the gesture's present list when hitSub is -1.
    int Emit(int kind, int x, int y, int refX, int refY, int hitSub);

    bool TouchDown() const { return IO_Button_Down(1, m_touch); }
    int64_t Age(int64_t now) const { return now - m_startTime; }
    float FrameMoveInches() const { return CalcDistInches((float)m_dx, (float)m_dy); }

    int m_id;
    std::vector<int> m_instances;
    int m_state = STATE_RUNNING;
    int64_t m_startTime;
    int64_t m_lastUpdateTime;
    int m_touch;
    int m_view = -1;
    int m_x, m_y;         // at the last update while down
    int m_prevX, m_prevY; // before that
    // Differences of positions are taken in 64 bits: positions are any ints.
    int64_t m_dx = 0, m_dy = 0;
    int m_startX, m_startY;
};

class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int touch, int64_t now, int x, int y) : CSingleFingerGesture(touch, now, x, y, x, y) {}
    void Update(int64_t now) override;
};

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int touch, int64_t now, int x, int y, int startX, int startY)
        : CSingleFingerGesture(touch, now, x, y, startX, startY)
    {
    }
    void Update(int64_t now) override;
};

class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int touch, int64_t now, int x, int y) : CGestureTap(touch, now, x, y, x, y) {}
    void Update(int64_t now) override;
};

class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int touch, int64_t now, int x, int y) : CSingleFingerGesture(touch, now, x, y, x, y) {}
    void Update(int64_t now) override;
};

namespace {

// Single-finger gestures in the order they were made (multi-finger gestures are never made).
std::vector<std::unique_ptr<CSingleFingerGesture>> g_SF_Gestures;

void Append(CSingleFingerGesture* g) { g_SF_Gestures.emplace_back(g); }

void DeleteEvents()
{
    for (const CGestureEvent& e : g_Gesture_Events)
        if (e.map >= 0)
            DestroyDsMap(e.map);
    g_Gesture_Events.clear();
}

// A display that tells no resolution counts as 96 dots per inch.
float Dpi(double dpi) { return dpi > 0 ? (float)dpi : 96.0f; }

} // namespace

float CalcDistInches(float dx, float dy)
{
    const float x = dx / Dpi(GetDPIX()), y = dy / Dpi(GetDPIY());
    return std::sqrt(x * x + y * y);
}

void CalcVelocity(float x0, float y0, float x1, float y1, float time, float* vx, float* vy)
{
    *vx = time != 0 ? (x1 - x0) / time : 0.0f;
    *vy = time != 0 ? (y1 - y0) / time : 0.0f;
}

int ConvertGestureEventToWZEvent(int kind, bool global)
{
    if (kind < GESTURE_TAP || kind > GESTURE_FLICK)
        return -1;
    return global ? GESTURE_GLOBAL + kind : kind;
}

void CSingleFingerGesture::CommonUpdate()
{
    if (!TouchDown())
        return;
    m_prevX = m_x;
    m_prevY = m_y;
    m_x = GetRawMouseX(m_touch);
    m_y = GetRawMouseY(m_touch);
    m_dx = (int64_t)m_x - m_prevX;
    m_dy = (int64_t)m_y - m_prevY;
    if (m_view < 0)
        m_view = GR_Window_Views_Get_ID(m_x, m_y);
}

int CSingleFingerGesture::GenerateMap(int x, int y, int refX, int refY)
{
    // NOTE: a view that is no longer defined converts nothing: the raw points stand then.
    int rx = x, ry = y, rrx = refX, rry = refY;
    if (m_view >= 0) {
        GR_Window_View_Convert(m_view, x, y, rx, ry);
        GR_Window_View_Convert(m_view, refX, refY, rrx, rry);
    } else {
        GR_Window_Views_Convert(x, y, rx, ry);
        GR_Window_Views_Convert(refX, refY, rrx, rry);
    }
    float gx, gy, rgx, rgy;
    ConvertRawToGUI((float)x, (float)y, gx, gy);
    ConvertRawToGUI((float)refX, (float)refY, rgx, rgy);
    const char* none = nullptr;
    return CreateDsMap(14, "gesture", (double)m_id, none, "touch", (double)m_touch, none, "posX", (double)rx, none,
                       "posY", (double)ry, none, "rawposX", (double)x, none, "rawposY", (double)y, none, "guiposX",
                       (double)gx, none, "guiposY", (double)gy, none, "diffX", (double)((int64_t)rx - rrx), none,
                       "diffY", (double)((int64_t)ry - rry), none, "rawdiffX", (double)((int64_t)x - refX), none,
                       "rawdiffY", (double)((int64_t)y - refY), none, "guidiffX", (double)(gx - rgx), none, "guidiffY",
                       (double)(gy - rgy), none);
}

int CSingleFingerGesture::Emit(int kind, int x, int y, int refX, int refY, int hitSub)
{
    if (hitSub >= 0)
        GetInstanceListWithEventType(EVENT_GESTURE, hitSub, x, y, m_instances, false);
    const int map = GenerateMap(x, y, refX, refY);
    g_Gesture_Events.push_back({kind, map, m_instances});
    return map;
}

void CGestureUnknown::Update(int64_t now)
{
    CommonUpdate();
    if (TouchDown()) {
        if (Age(now) > g_GestureDragTriggerTime || FrameMoveInches() > g_GestureDragTriggerDistance) {
            Append(new CGestureDrag(m_touch, now, m_startX, m_startY));
            m_state = STATE_FINISHED;
        }
        return;
    }
    Append(new CGestureTap(m_touch, now, m_x, m_y, m_startX, m_startY));
    m_state = STATE_FINISHED;
}

void CGestureTap::Update(int64_t now)
{
    CommonUpdate();
    if (Age(now) > g_GestureDoubleTapTriggerTime) {
        Emit(GESTURE_TAP, m_x, m_y, m_prevX, m_prevY, GESTURE_TAP);
        m_state = STATE_FINISHED;
    } else if (TouchDown()) {
        // A second touch far from where the first began is a new gesture: this one was a tap.
        if (CalcDistInches((float)((int64_t)m_x - m_startX), (float)((int64_t)m_y - m_startY)) >=
            g_GestureDoubleTapTriggerDistance)
            Emit(GESTURE_TAP, m_x, m_y, m_prevX, m_prevY, GESTURE_TAP);
        else
            Append(new CGestureDoubleTap(m_touch, now, m_x, m_y));
        m_state = STATE_FINISHED;
    }
}

void CGestureDoubleTap::Update(int64_t now)
{
    CommonUpdate();
    if (TouchDown()) {
        // Held or moved: the first touch was a tap and this one starts a drag.
        if (Age(now) > g_GestureDragTriggerTime || FrameMoveInches() > g_GestureDragTriggerDistance) {
            Append(new CGestureDrag(m_touch, now, m_startX, m_startY));
            Emit(GESTURE_TAP, m_startX, m_startY, m_prevX, m_prevY, GESTURE_TAP);
            m_state = STATE_FINISHED;
        }
        return;
    }
    Emit(GESTURE_DOUBLE_TAP, m_x, m_y, m_prevX, m_prevY, GESTURE_DOUBLE_TAP);
    m_state = STATE_FINISHED;
}

void CGestureDrag::Update(int64_t now)
{
    CommonUpdate();
    if (m_state == STATE_RUNNING) {
        // One list for the whole drag: the instances under its start point.
        GetInstanceListWithEventType(EVENT_GESTURE, GESTURE_DRAG_START, m_startX, m_startY, m_instances, false);
        for (int sub : {GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK})
            GetInstanceListWithEventType(EVENT_GESTURE, sub, m_startX, m_startY, m_instances, true);
        Emit(GESTURE_DRAG_START, m_startX, m_startY, m_startX, m_startY, -1);
        m_state = STATE_DRAG_STARTED;
        return;
    }
    if (TouchDown()) {
        if (m_x != m_prevX || m_y != m_prevY)
            Emit(GESTURE_DRAGGING, m_x, m_y, m_prevX, m_prevY, -1);
        return;
    }
    const int map = Emit(GESTURE_DRAG_END, m_x, m_y, m_prevX, m_prevY, -1);
    // The release speed: the last frame's move over the time since, each part truncated.
    float vx, vy;
    CalcVelocity((float)m_prevX, (float)m_prevY, (float)m_x, (float)m_y,
                 (float)((double)(now - m_lastUpdateTime) / MICROSECONDS), &vx, &vy);
    vx = (float)KZDoubleToInt32(vx);
    vy = (float)KZDoubleToInt32(vy);
    const bool flick = CalcDistInches(vx, vy) > g_GestureFlickTriggerSpeed;
    AddToDsMap(map, "isflick", flick ? 1.0 : 0.0);
    if (flick) {
        GetInstanceListWithEventType(EVENT_GESTURE, GESTURE_FLICK, m_x, m_y, m_instances, true);
        Emit(GESTURE_FLICK, m_x, m_y, m_prevX, m_prevY, -1);
    }
    m_state = STATE_FINISHED;
}

void GetInstanceListWithEventType(int type, int sub, int rawX, int rawY, std::vector<int>& list, bool append)
{
    int rx, ry;
    GR_Window_Views_Convert(rawX, rawY, rx, ry);
    if (!append)
        list.clear();
    const size_t before = list.size();
    Event_Walk(type, sub, [&](CInstance* inst) {
        if (!inst->Collision_Point((float)rx, (float)ry, true))
            return;
        if (append && std::find(list.begin(), list.begin() + (long)before, inst->i_id) != list.begin() + (long)before)
            return;
        list.push_back(inst->i_id);
    });
}

void ProcessGestureEvents()
{
    for (const CGestureEvent& e : g_Gesture_Events) {
        const int sub = ConvertGestureEventToWZEvent(e.kind, false);
        const int64_t pass = CInstance::ms_CurrentCreateCounter++;
        g_Generic_EventData = e.map;
        for (int id : e.instances) {
            CInstance* inst = Instance_Find(id);
            if (!inst || !Instance_IsLive(inst) || inst->i_createcounter > pass)
                continue;
            CObjectWZ* obj = Object_Data(inst->i_objindex);
            if (obj && obj->HasEventRecursive(EVENT_GESTURE, sub))
                Perform_Event(inst, inst, EVENT_GESTURE, sub);
        }
        const int global = ConvertGestureEventToWZEvent(e.kind, true);
        Event_WalkPass(EVENT_GESTURE, global, pass,
                       [](CInstance* inst, const SFoundEvent& found) { Perform_Event_Found(found, inst); });
        g_Generic_EventData = -1;
    }
}

void HandleGestures()
{
    if (!g_isTolvar)
        return;
    DeleteEvents();
    const int64_t now = Timing_Time();
    // Gestures appended by an update are updated in this same loop.
    for (size_t i = 0; i < g_SF_Gestures.size(); ++i) {
        CSingleFingerGesture* g = g_SF_Gestures[i].get();
        g->Update(now);
        g->m_lastUpdateTime = now;
    }
    ProcessGestureEvents();
    std::erase_if(g_SF_Gestures, [](const auto& g) { return g->m_state == STATE_FINISHED; });
    for (int touch = 0; touch < IO_MAX_POINTERS; ++touch) {
        if (!IO_Button_Down(1, touch))
            continue;
        const bool claimed = std::any_of(g_SF_Gestures.begin(), g_SF_Gestures.end(),
                                         [touch](const auto& g) { return g->IsUsingTouch(touch); });
        if (!claimed)
            Append(new CGestureUnknown(touch, now, GetRawMouseX(touch), GetRawMouseY(touch)));
    }
}

void CleanGestures()
{
    g_SF_Gestures.clear();
    DeleteEvents();
}
