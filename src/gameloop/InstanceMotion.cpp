// Instance motion: the coupled motion fields (speed and direction against hspeed and vspeed),
// friction and gravity once per step, and path following. Everything is single precision, as
// the stored fields are; components within 0.0001 of an integer are snapped to it so that the
// rounding noise of sin and cos does not leave 90 degrees with a sideways drift.

#include "gameloop/Instance.h"

#include "gameplay/Path.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.295776f;
constexpr float SNAP = 0.0001f;
// Directions beyond this many turns are reduced with fmod instead of turn by turn.
constexpr float TURN_LOOP_LIMIT = 360.0f * 64.0f;

// A value less than 0.0001 from an integer becomes that integer: 2.99995 gives 3, while 2.9998 is
// kept as it is.
float Snap(float v)
{
    float r = std::nearbyint(v);
    // + 0.0f turns a snapped -0 into 0, as an integer conversion would.
    return std::fabs(v - r) < SNAP ? r + 0.0f : v;
}

// The remainder keeps the sign of d, so -90 stays -90 and callers deal with negative input
// themselves; 360 becomes 0.
float Mod360(float d) { return (float)std::fmod((double)d, 360.0); }

} // namespace

void CInstance::SetPosition(float x, float y)
{
    // Writing the same position again leaves the box as it is, so it costs no recomputation.
    if (x == i_x && y == i_y)
        return;
    Settle();
    i_x = x;
    i_y = y;
    MarkBBoxDirty();
}

void CInstance::SetImageScaleX(float scale)
{
    if (scale == i_imagescalex)
        return;
    i_imagescalex = scale;
    MarkBBoxDirty();
}

void CInstance::SetImageScaleY(float scale)
{
    if (scale == i_imagescaley)
        return;
    i_imagescaley = scale;
    MarkBBoxDirty();
}

void CInstance::SetImageAngle(float angle)
{
    if (angle == i_imageangle)
        return;
    i_imageangle = angle;
    MarkBBoxDirty();
}

void CInstance::SetDirection(float d)
{
    // NOTE: turn by turn in float as scripts expect; a huge or infinite direction would never
    // get there (a float that large does not change by 360), so it is reduced directly.
    if (std::fabs(d) < TURN_LOOP_LIMIT) {
        // -450 becomes -90 and then 270. Exactly 360 passes both loops unchanged and is brought to
        // 0 by the Mod360 that follows them.
        while (d < 0.0f)
            d += 360.0f;
        while (d > 360.0f)
            d -= 360.0f;
    } else {
        d = Mod360(d);
        if (d < 0.0f)
            d += 360.0f;
    }
    i_direction = Mod360(d);
    Compute_Speed2();
}

// The sign of the speed is kept: at direction 0 a speed of -3 gives an hspeed of -3, and the
// direction stays 0.
void CInstance::SetSpeed(float speed)
{
    if (speed == i_speed)
        return;
    i_speed = speed;
    Compute_Speed2();
}

void CInstance::SetHspeed(float hspeed)
{
    if (hspeed == i_hspeed)
        return;
    i_hspeed = hspeed;
    Compute_Speed1();
}

void CInstance::SetVspeed(float vspeed)
{
    if (vspeed == i_vspeed)
        return;
    i_vspeed = vspeed;
    Compute_Speed1();
}

// Rederives the components after speed or direction changed. Since y grows downwards the sine is
// negated: direction 90 at speed 4 gives hspeed 0 and vspeed -4.
void CInstance::Compute_Speed2()
{
    float a = i_direction * DEG_TO_RAD;
    i_hspeed = Snap(cosf(a) * i_speed);
    i_vspeed = Snap(-(i_speed * sinf(a)));
    MarkBBoxDirty();
    NoteMotion();
}

// The inverse of Compute_Speed2: hspeed 3 and vspeed 4 give speed 5 and direction 306.87. The
// speed comes out of a square root, so a negative speed turns positive here and the direction
// swings round to match.
void CInstance::Compute_Speed1()
{
    float h = i_hspeed, v = i_vspeed;
    float direction;
    if (h != 0.0f) {
        float r = atan2f(v, h) * RAD_TO_DEG;
        direction = r > 0.0f ? 360.0f - r : -r;
    } else {
        // Vertical motion gets exactly 270 or 90 without atan2f. With both components zero the
        // previous direction is lost and becomes 0.
        direction = v > 0.0f ? 270.0f : (v < 0.0f ? 90.0f : 0.0f);
    }
    // A tiny positive angle yields almost 360, which Snap makes 360 and Mod360 then makes 0, so
    // the result stays below 360.
    i_direction = Mod360(Snap(direction));
    i_speed = Snap(sqrtf(h * h + v * v));
    MarkBBoxDirty();
    NoteMotion();
}

void CInstance::SetGravity(float gravity)
{
    i_gravity = gravity;
    NoteMotion();
}

// Joins the movers of the instance's room, at most once; outside a room it does nothing. It never
// takes an instance out, so calling it after a change that stops the motion is harmless.
void CInstance::NoteMotion()
{
    if (i_roomlist && !SRoomInstanceList::MoverList::Contains(this) && Instance_MayMove(this))
        Instance_RoomList(this)->m_movers.Join(this);
}

void CInstance::NoteAnimated()
{
    if (i_roomlist && !SRoomInstanceList::AnimatedList::Contains(this) && Instance_Animated(this)) {
        // Settling comes before the join and only when a join really follows.
        Settle();
        Instance_RoomList(this)->m_animated.Join(this);
    }
}

void CInstance::SetTimelineRunning(bool running)
{
    i_timelinerunning = running;
    NoteAnimated();
}

// Adds a vector to the motion: hspeed 3 plus length 4 at direction 90 gives vspeed -4, speed 5 and
// direction 53.13.
void CInstance::AddTo_Speed(float direction, float length)
{
    float a = direction * DEG_TO_RAD;
    i_hspeed += cosf(a) * length;
    i_vspeed -= sinf(a) * length;
    Compute_Speed1();
}

// The direction survives, unlike when the components are set to zero one by one, so a later
// SetSpeed resumes the old heading.
void CInstance::StopMotion()
{
    i_speed = 0.0f;
    i_hspeed = 0.0f;
    i_vspeed = 0.0f;
    MarkBBoxDirty();
}

void CInstance::Adapt_Speed()
{
    float f = i_friction;
    if (f != 0.0f) {
        float s = i_speed;
        // Friction works on the magnitude for either sign of speed. A negative friction
        // accelerates: speed 3 with friction -1 becomes 4.
        float n = s > 0.0f ? s - f : s + f;
        // Friction stops a moving instance but never starts or reverses one.
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
            // Speed 0.3 with friction 0.5 would become -0.2, so the instance stops instead.
            StopMotion();
        } else if (s != 0.0f && n != s) {
            i_speed = n;
            Compute_Speed2();
        }
    }
    // Gravity acts on the components friction has just left, and Compute_Speed1 then brings speed
    // and direction into line with them.
    float g = i_gravity;
    if (g != 0.0f) {
        float a = i_gravitydir * DEG_TO_RAD;
        i_hspeed += cosf(a) * g;
        i_vspeed -= sinf(a) * g;
        Compute_Speed1();
    }
}

void CInstance::SetPathPosition(float position)
{
    Settle();
    i_pathposition = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::SetPathPositionPrevious(float position)
{
    Settle();
    i_pathpositionprevious = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::Assign_Path(int path, float speed, float scale, float orientation, bool relative, int endAction)
{
    Settle();
    i_pathindex = path;
    if (path < 0)
        return;
    NoteMotion();
    CPath* p = Path_Data(path);
    // Adapt_Path divides by the length, so a path without a positive length is refused; the
    // negated test also catches NaN.
    if (!p || !(p->GetPathLength() > 0.0f)) {
        i_pathindex = -1;
        return;
    }
    i_pathspeed = speed;
    // A negative speed travels the path backwards, from its end.
    i_pathposition = speed < 0.0f ? 1.0f : 0.0f;
    i_pathpositionprevious = i_pathposition;
    i_pathscale = scale;
    if (scale < 0.0f) {
        i_pathindex = -1;
        return;
    }
    i_pathorientation = orientation;
    i_pathend = endAction;
    if (relative) {
        i_pathxstart = i_x;
        i_pathystart = i_y;
        return;
    }
    float x, y, pointSpeed;
    p->GetPosition(speed < 0.0f ? 1.0f : 0.0f, x, y, pointSpeed);
    SetPosition(x, y);
    // Adapt_Path measures offsets from the path's point at 0, so that point is the origin even
    // when travel begins at the end.
    p->GetPosition(0.0f, x, y, pointSpeed);
    i_pathxstart = x;
    i_pathystart = y;
}

// Moves the instance one step along its path. Returns true when an end was reached at nonzero path
// speed, also when the path then loops, continues or reverses.
bool CInstance::Adapt_Path()
{
    if (i_pathindex < 0)
        return false;
    Settle();
    CPath* p = Path_Data(i_pathindex);
    if (!p)
        return false;
    float length = p->GetPathLength();
    if (!(length > 0.0f))
        return false;

    float x0, y0, x1, y1, px, py, pointSpeed;
    p->GetPosition(i_pathposition, px, py, pointSpeed);
    // With length 200, point speed 100, scale 1 and path speed 4 the position advances by 0.02.
    // Scale 2 halves that, as the drawn path is twice as long.
    float position = i_pathposition + (pointSpeed / (i_pathscale * 100.0f)) * i_pathspeed / length;

    float a = i_pathorientation * DEG_TO_RAD;
    float c = cosf(a), s = sinf(a), k = i_pathscale;
    bool ended = false;
    if (position >= 1.0f || !(position > 0.0f)) {
        ended = i_pathspeed != 0.0f;
        switch (i_pathend) {
        case 0:
            if (i_pathspeed < 0.0f) {
                position = 0.0f;
                // Clearing the index ends the path from the next step on; p is still held, so this
                // step places the instance at the end point.
                i_pathindex = -1;
            } else if (i_pathspeed > 0.0f) {
                position = 1.0f;
                i_pathindex = -1;
            }
            break;
        case 1:
            position += position >= 0.0f ? -1.0f : 1.0f;
            break;
        case 2: {
            p->GetPosition(0.0f, x0, y0, pointSpeed);
            p->GetPosition(1.0f, x1, y1, pointSpeed);
            float dx = x1 - x0, dy = y1 - y0;
            // The vector from start to end, rotated and scaled like the path itself. Moving the
            // origin by it lets the next lap begin where this one ended.
            float vx = (s * dy + c * dx) * k, vy = (dy * c - s * dx) * k;
            if (position >= 0.0f) {
                i_pathxstart += vx;
                i_pathystart += vy;
                position -= 1.0f;
            } else {
                i_pathxstart -= vx;
                i_pathystart -= vy;
                position += 1.0f;
            }
            break;
        }
        case 3:
            if (position >= 0.0f) {
                // An overshoot is reflected: 1.02 becomes 0.98 and travel turns backwards.
                position = 2.0f - position;
                i_pathspeed = -std::fabs(i_pathspeed);
            } else {
                position = -position;
                i_pathspeed = std::fabs(i_pathspeed);
            }
            break;
        default:
            position = 1.0f;
            i_pathindex = -1;
            break;
        }
    }
    i_pathposition = position;

    p->GetPosition(0.0f, x0, y0, pointSpeed);
    p->GetPosition(position, px, py, pointSpeed);
    float dx = px - x0, dy = py - y0;
    float nx = (s * dy + c * dx) * k + i_pathxstart;
    float ny = (dy * c - s * dx) * k + i_pathystart;
    // The components point along the step, so the direction shows the way of travel.
    if (i_hspeed != nx - i_x) {
        i_hspeed = nx - i_x;
        Compute_Speed1();
    }
    if (i_vspeed != ny - i_y) {
        i_vspeed = ny - i_y;
        Compute_Speed1();
    }
    // The path moves the instance itself; the position update must add nothing.
    if (i_speed != 0.0f)
        StopMotion();
    SetPosition(nx, ny);
    return ended;
}
