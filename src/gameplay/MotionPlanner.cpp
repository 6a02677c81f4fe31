// The linear and potential-field step planners and the path planners built on them. All
// arithmetic is single precision; directions are degrees with y growing downwards (90 = up).
// The path planners move the instance step by step, record where it went, and put it back
// where it was; the path is written once at the end.

#include "gameplay/MotionPlanner.h"

#include "gameloop/Command.h"
#include "gameloop/Instance.h"
#include "gameplay/Path.h"

#include <cmath>
#include <vector>

namespace Motion_Potential {
float Pot_Maxrot = 30.0f;
float Pot_Step = 10.0f;
float Pot_Ahead = 3.0f;
bool Pot_OnSpot = true;
} // namespace Motion_Potential

using namespace Motion_Potential;

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.295776f;
constexpr int TARGET_ALL = -3;
constexpr float ROUTE_SPEED = 100.0f;
// A potential path ends when its length has not grown this many passes in a row.
constexpr int MAX_STALLED = 99;

bool TestFree(CInstance* inst, float x, float y, int obj, bool checkAll)
{
    if (obj == TARGET_ALL)
        return checkAll ? Command_IsEmpty(inst, x, y) : Command_IsFree(inst, x, y);
    return !Command_IsMeeting(inst, obj, x, y);
}

float ComputeDir(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0f)
        return dy > 0.0f ? 270.0f : (dy < 0.0f ? 90.0f : 0.0f);
    const float a = atan2f(dy, dx) * RAD_TO_DEG;
    return a > 0.0f ? 360.0f - a : -a;
}

// Into 0..360 by whole turns (a direction too large for that is reduced with fmod).
float Wrap(float a)
{
    if (!(std::fabs(a) < 720.0f))
        a = std::fmod(a, 360.0f);
    while (a < 0.0f)
        a += 360.0f;
    while (a > 360.0f)
        a -= 360.0f;
    return a;
}

float DiffDir(float a, float b)
{
    const float d = std::fabs(Wrap(b) - Wrap(a));
    return d > 180.0f ? 360.0f - d : d;
}

bool TryDir(float dir, CInstance* inst, float stepSize, int obj, bool checkAll)
{
    if (DiffDir(dir, inst->i_direction) > Pot_Maxrot)
        return false;
    const float r = dir * DEG_TO_RAD;
    const float c = cosf(r), s = sinf(r);
    const float x = inst->i_x, y = inst->i_y;
    if (!TestFree(inst, x + Pot_Ahead * stepSize * c, y - Pot_Ahead * stepSize * s, obj, checkAll))
        return false;
    const float nx = x + c * stepSize, ny = y - s * stepSize;
    if (!TestFree(inst, nx, ny, obj, checkAll))
        return false;
    inst->SetDirection(dir);
    inst->SetPosition(nx, ny);
    return true;
}

float Distance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    return sqrtf(dx * dx + dy * dy);
}

// NOTE: a position, goal or factor that is no finite number would let a path planner step on
// forever (a NaN position never stops changing, an infinite factor never runs out), so the
// planners refuse them.
bool Plannable(const CInstance* inst, float xgoal, float ygoal)
{
    return std::isfinite(inst->i_x) && std::isfinite(inst->i_y) && std::isfinite(xgoal) && std::isfinite(ygoal);
}

// Where a path planner's instance has been: the points of the path it writes. The length
// grows as the path's own would, so a planner can read it without recomputing the path.
class CRoute {
public:
    explicit CRoute(CInstance* inst)
        : m_inst(inst), m_x(inst->i_x), m_y(inst->i_y), m_direction(inst->i_direction)
    {
        Add(m_x, m_y);
    }
    void Add(float x, float y)
    {
        if (!m_points.empty())
            m_length += Distance(m_points.back().x, m_points.back().y, x, y);
        m_points.push_back(SPathPoint{x, y, ROUTE_SPEED});
    }
    void AddCurrent() { Add(m_inst->i_x, m_inst->i_y); }
    float Length() const { return m_length; }
    float StartX() const { return m_x; }
    float StartY() const { return m_y; }
    // Writes the points into path (straight, open) and puts the instance back.
    bool Finish(CPath* path, bool result)
    {
        path->SetKind(0);
        path->SetClosed(false);
        path->SetPoints(m_points.data(), (int)m_points.size());
        m_inst->SetPosition(m_x, m_y);
        m_inst->SetDirection(m_direction);
        return result;
    }

private:
    CInstance* m_inst;
    float m_x, m_y, m_direction;
    float m_length = 0.0f;
    std::vector<SPathPoint> m_points;
};

} // namespace

bool Motion_Linear_Step(CInstance* inst, float xgoal, float ygoal, float stepSize, int obj, bool checkAll)
{
    const float x = inst->i_x, y = inst->i_y;
    if (x == xgoal && y == ygoal)
        return true;
    const float d = Distance(x, y, xgoal, ygoal);
    const bool reached = d <= stepSize;
    const float tx = reached ? xgoal : x + (xgoal - x) * stepSize / d;
    const float ty = reached ? ygoal : y + (ygoal - y) * stepSize / d;
    // NOTE: a blocked goal within one step still counts as reached.
    if (!TestFree(inst, tx, ty, obj, checkAll))
        return reached;
    inst->SetDirection(ComputeDir(x, y, tx, ty));
    inst->SetPosition(tx, ty);
    return reached;
}

bool Motion_Potential_Step(CInstance* inst, float xgoal, float ygoal, float stepSize, int obj, bool checkAll)
{
    const float x = inst->i_x, y = inst->i_y;
    if (x == xgoal && y == ygoal)
        return true;
    if (Distance(x, y, xgoal, ygoal) <= stepSize) {
        if (TestFree(inst, xgoal, ygoal, obj, checkAll)) {
            inst->SetDirection(ComputeDir(x, y, xgoal, ygoal));
            inst->SetPosition(xgoal, ygoal);
        }
        return true;
    }
    // Directions ever further to either side of the goal's, the nearer side first.
    const float goal = ComputeDir(x, y, xgoal, ygoal);
    for (float o = 0.0f; o < 180.0f; o += Pot_Step) {
        if (TryDir(goal - o, inst, stepSize, obj, checkAll) || TryDir(goal + o, inst, stepSize, obj, checkAll))
            return false;
    }
    if (Pot_OnSpot)
        inst->SetDirection(inst->i_direction + Pot_Maxrot);
    return false;
}

bool Motion_Linear_Path(CInstance* inst, CPath* path, float xgoal, float ygoal, float stepSize, int obj,
                        bool checkAll)
{
    if (!path || !(stepSize > 0.0f) || !Plannable(inst, xgoal, ygoal))
        return false;
    CRoute route(inst);
    for (;;) {
        const float x = inst->i_x, y = inst->i_y;
        if (Motion_Linear_Step(inst, xgoal, ygoal, stepSize, obj, checkAll)) {
            route.Add(xgoal, ygoal);
            return route.Finish(path, true);
        }
        if (inst->i_x == x && inst->i_y == y)
            return route.Finish(path, false);
        route.AddCurrent();
    }
}

bool Motion_Potential_Path(CInstance* inst, CPath* path, float xgoal, float ygoal, float stepSize, float factor,
                           int obj, bool checkAll)
{
    if (!(stepSize > 0.0f) || !path || !(factor >= 1.0f) || !std::isfinite(factor) || !Plannable(inst, xgoal, ygoal))
        return false;
    CRoute route(inst);
    if (Motion_Potential_Step(inst, xgoal, ygoal, stepSize, obj, checkAll)) {
        route.Add(xgoal, ygoal);
        return route.Finish(path, true);
    }
    // The path may grow to factor times the straight distance; it fails when it stops growing.
    const float longest = factor * Distance(route.StartX(), route.StartY(), xgoal, ygoal);
    float previous = 0.0f;
    int stalled = 0;
    for (;;) {
        route.AddCurrent();
        const float length = route.Length();
        if (length > longest)
            return route.Finish(path, false);
        if (length == previous) {
            if (stalled > MAX_STALLED)
                return route.Finish(path, false);
            ++stalled;
        } else {
            stalled = 0;
        }
        previous = length;
        if (Motion_Potential_Step(inst, xgoal, ygoal, stepSize, obj, checkAll)) {
            route.Add(xgoal, ygoal);
            return route.Finish(path, true);
        }
    }
}

void Motion_Potential_Settings(float maxRotation, float rotationStep, float ahead, bool onSpot)
{
    auto atLeastOne = [](float v) { return v >= 1.0f ? v : 1.0f; };
    Pot_Maxrot = atLeastOne(maxRotation);
    Pot_Step = atLeastOne(rotationStep);
    Pot_Ahead = atLeastOne(ahead);
    Pot_OnSpot = onSpot;
}
