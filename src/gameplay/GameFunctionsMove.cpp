// The movement script functions: each reads its arguments, then moves or tests self through the
// instance commands and the motion setters of the instance. Distances are measured from self's
// bounding box, brought up to date first.

#include "gameplay/GameFunctionsMove.h"

#include "assets/Sprite.h"
#include "core/ArgReaders.h"
#include "core/Random.h"
#include "gameloop/Command.h"
#include "gameloop/Run.h"
#include "gameloop/WithObjIterator.h"
#include "gameplay/GameFunctionsSupport.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

// Candidate places move_random tries before it gives up.
constexpr int RANDOM_TRIES = 100;
// distance_to_object when no instance is measured.
constexpr float NO_DISTANCE = 1000000.0f;

// i_bbox may be stale while i_bboxdirty is set, so every function here that reads a box calls this
// first; a box that is already current costs only the flag test.
void UpdateBox(CInstance* inst)
{
    if (inst->i_bboxdirty)
        inst->Compute_BoundingBox(true);
}

// Rounded to nearest, ties to even, saturated to 32 bits.
int32_t RoundToInt(float f) { return KZDoubleToInt32(std::nearbyint((double)f)); }

// Clamps rather than wraps. Move_Random's free sizes are differences of two 32-bit values held in
// 64 bits, so a plain narrowing could turn a huge size into an unrelated one.
int32_t Saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : (int32_t)v); }

// The multiple of snap at or below v (the quotient floored in floats).
double SnapDown(double v, int32_t snap) { return (double)snap * std::floor((double)((float)v / (float)snap)); }

// Within 0.001 of a multiple of snap; a snap of 0 or less is not tested.
bool OnGrid(double v, double snap) { return snap <= 0.0 || std::fabs(v - std::nearbyint(v / snap) * snap) < 0.001; }

// The gap between two spans, negative when other lies before self; 0 when they share a pixel.
float Gap(int32_t selfLo, int32_t selfHi, int32_t otherLo, int32_t otherHi)
{
    // Both ends of a span belong to it. With self at 10 to 20, another at 0 to 4 gives 4 - 10 =
    // -6, one at 21 to 30 gives 1, and one starting at 20 gives 0. The subtraction is done in 64
    // bits so that far apart edges cannot overflow.
    if (otherHi < selfLo)
        return (float)((int64_t)otherHi - selfLo);
    const int64_t after = (int64_t)otherLo - selfHi;
    return after > 0 ? (float)after : 0.0f;
}

// A contact or outside move of self with its direction and maximum distance arguments.
void ContactMove(CInstance* self, RValue* args, void (*move)(CInstance*, float, float, bool), bool all)
{
    // Both arguments are converted before the test of self, so that happens even when there is no
    // instance to move.
    const float direction = KZGetFloat(args, 0);
    const float maximum = KZGetFloat(args, 1);
    if (self)
        move(self, direction, maximum, all);
}

} // namespace

void F_MoveRandom(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int32_t hsnap = KZGetInt32(args, 0);
    const int32_t vsnap = KZGetInt32(args, 1);
    Move_Random(self, hsnap, vsnap, RANDOM_TRIES);
}

void Move_Random(CInstance* self, int32_t hsnap, int32_t vsnap, int tries)
{
    if (!self || !Run_Room)
        return;
    // The free area: where self's position can go with its whole box inside the room.
    int64_t left = 0, top = 0;
    // With neither a sprite nor a mask there is no box to keep inside, so these defaults let the
    // position range over the whole room.
    int64_t width = Run_Room->m_width, height = Run_Room->m_height;
    if (Sprite_Exists(self->i_spriteindex) || Sprite_Exists(self->i_maskindex)) {
        UpdateBox(self);
        const tagKZRECT& box = self->i_bbox;
        // The distance from the box's left edge to self's position is the smallest x that keeps
        // the box in the room. For x = 100, a box of 84 to 115 and a room 640 wide, left is 16,
        // the upper limit is 640 + 100 - 115 = 625, and width is 625 - 16 = 609.
        left = RoundToInt(self->i_x - (float)box.left);
        top = RoundToInt(self->i_y - (float)box.top);
        width = RoundToInt((float)Run_Room->m_width + self->i_x - (float)box.right) - left;
        height = RoundToInt((float)Run_Room->m_height + self->i_y - (float)box.bottom) - top;
    }
    for (int i = 0; i < tries; ++i) {
        // NOTE: x is drawn before y. A free size of 0 draws 0 (and leaves the generator alone).
        double x = (double)(left + KZRandom(Saturate(width)));
        double y = (double)(top + KZRandom(Saturate(height)));
        // A draw of 75 with a snap of 32 becomes 64. The test also keeps SnapDown from dividing by
        // zero.
        if (hsnap >= 1)
            x = SnapDown(x, hsnap);
        if (vsnap >= 1)
            y = SnapDown(y, vsnap);
        // The place is tested after snapping, so the position checked is exactly the one self
        // takes. The first free candidate ends the search; a blocked one costs a fresh pair of
        // draws.
        if (Command_IsFree(self, (float)x, (float)y)) {
            self->SetPosition((float)x, (float)y);
            return;
        }
    }
}

void F_PlaceFree(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    Result_SetReal(result, KZQSL_place_free(self, x, y) ? 1.0 : 0.0);
}

void F_PlaceEmpty(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    Result_SetReal(result, Command_IsEmpty(self, x, y) ? 1.0 : 0.0);
}

void F_PlaceMeeting(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    // self and other become instance ids before the search. Noone is then ruled out without
    // searching, and the test of self comes first so that the command is not reached without an
    // instance.
    const int target = Target_ResolveSelfOther(KZGetInt32(args, 2), self, other);
    const bool meeting = self && target != TARGET_NOONE && Command_InstancePlace(self, x, y, target);
    Result_SetReal(result, meeting ? 1.0 : 0.0);
}

void F_PlaceSnapped(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const double hsnap = KZGetReal(args, 0);
    const double vsnap = KZGetReal(args, 1);
    // For an hsnap of 16, an x of 48.0004 passes: the nearest multiple is 48 and the difference is
    // below 0.001. An x of 48.5 fails. Both axes must pass.
    const bool snapped = self && OnGrid(self->i_x, hsnap) && OnGrid(self->i_y, vsnap);
    Result_SetReal(result, snapped ? 1.0 : 0.0);
}

void F_MoveSnap(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_move_snap(self, KZGetFloat(args, 0), KZGetFloat(args, 1));
}

void F_MoveTowardsPoint(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const float speed = KZGetFloat(args, 2);
    if (self)
        Command_MoveTowards(self, x, y, speed);
}

void F_MoveContact(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float direction = KZGetFloat(args, 0);
    if (!self)
        return;
    // No maximum: up to 1000 steps either way.
    if (Command_IsFree(self, self->i_x, self->i_y))
        Command_MoveContact(self, direction, 0.0f, false);
    else
        Command_MoveOutside(self, direction, 0.0f, false);
}

void F_MoveContactSolid(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // The four contact and outside functions differ only in the command handed to ContactMove and
    // in the last flag, which is false for solid instances and true for all.
    ContactMove(self, args, Command_MoveContact, false);
}

void F_MoveContactAll(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    ContactMove(self, args, Command_MoveContact, true);
}

void F_MoveOutsideSolid(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    ContactMove(self, args, Command_MoveOutside, false);
}

void F_MoveOutsideAll(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    ContactMove(self, args, Command_MoveOutside, true);
}

void F_MoveBounceSolid(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const bool advanced = KZGetBool(args, 0);
    if (self)
        Command_Bounce(self, advanced, false);
}

void F_MoveBounceAll(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const bool advanced = KZGetBool(args, 0);
    if (self)
        Command_Bounce(self, advanced, true);
}

void F_MoveWrap(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const bool horizontal = KZGetBool(args, 0);
    const bool vertical = KZGetBool(args, 1);
    const float margin = KZGetFloat(args, 2);
    if (!self || !Run_Room)
        return;
    // The span includes the margin on both sides, so self reappears as far beyond the opposite
    // edge as it was allowed to go. In a room 640 wide with a margin of 16 the span is 672: x =
    // -20 becomes 652, which is not past 656, so the second test leaves it there.
    if (horizontal) {
        const float span = (float)Run_Room->m_width + 2.0f * margin;
        if (self->i_x < -margin)
            self->SetPosition(self->i_x + span, self->i_y);
        if (self->i_x > (float)Run_Room->m_width + margin)
            self->SetPosition(self->i_x - span, self->i_y);
    }
    // SetPosition takes both coordinates, so this step passes on the x that the horizontal step
    // may just have changed; leaving through a corner wraps both axes in one call.
    if (vertical) {
        const float span = (float)Run_Room->m_height + 2.0f * margin;
        if (self->i_y < -margin)
            self->SetPosition(self->i_x, self->i_y + span);
        if (self->i_y > (float)Run_Room->m_height + margin)
            self->SetPosition(self->i_x, self->i_y - span);
    }
}

void F_MotionSet(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_motion_set(self, KZGetFloat(args, 0), KZGetFloat(args, 1));
}

void F_MotionAdd(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float direction = KZGetFloat(args, 0);
    const float speed = KZGetFloat(args, 1);
    if (self)
        self->AddTo_Speed(direction, speed);
}

void F_DistanceToPoint(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    // Without self the result is left as it was passed in, unlike distance_to_object, which then
    // answers NO_DISTANCE.
    if (!self)
        return;
    UpdateBox(self);
    const tagKZRECT& box = self->i_bbox;
    // Each axis measures to the nearest edge and is 0 between the edges. For a box from 10 to 20
    // on both axes, the point (26, 2) gives dx = 6 and dy = -8, hence a distance of 10.
    const double dx = x < (float)box.left ? (double)x - box.left : (x > (float)box.right ? (double)x - box.right : 0.0);
    const double dy = y < (float)box.top ? (double)y - box.top : (y > (float)box.bottom ? (double)y - box.bottom : 0.0);
    Result_SetReal(result, std::sqrt(dx * dx + dy * dy));
}

void F_DistanceToObject(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    // The starting value is also a ceiling: an instance this far away or further does not replace
    // it.
    float best = NO_DISTANCE;
    if (self) {
        UpdateBox(self);
        for (WithObjIterator it(target, self, other, false); CInstance* inst = *it; it.Next()) {
            // self would measure 0 against itself and win any search that includes it, so it is
            // passed over.
            if (inst == self || !Instance_IsLive(inst))
                continue;
            UpdateBox(inst);
            const tagKZRECT& a = self->i_bbox;
            const tagKZRECT& b = inst->i_bbox;
            // Gaps of 3 and 4 pixels give 5. The sign of a gap vanishes in the squares, and boxes
            // that share a pixel on both axes give 0.
            const float dx = Gap(a.left, a.right, b.left, b.right);
            const float dy = Gap(a.top, a.bottom, b.top, b.bottom);
            const float d = sqrtf(dx * dx + dy * dy);
            if (d < best)
                best = d;
        }
    }
    Result_SetReal(result, best);
}

bool KZQSL_place_free(CInstance* self, float x, float y) { return Command_IsFree(self, x, y); }

void KZQSL_move_snap(CInstance* self, float hsnap, float vsnap)
{
    if (self)
        Command_Snap(self, hsnap, vsnap);
}

void KZQSL_motion_set(CInstance* self, float direction, float speed)
{
    if (!self)
        return;
    // Both values replace self's present motion, whereas F_MotionAdd combines its arguments with
    // it through AddTo_Speed.
    self->SetDirection(direction);
    self->SetSpeed(speed);
}
