// The movement script functions: random placement, snapping, wrapping, heading for a point,
// moving into and out of contact, bouncing, setting and adding motion, the free, empty and
// meeting tests of a place, and distances from the caller's bounding box. They always act on
// self (and do nothing without one); InitGameFunctions registers them.
#pragma once

#include "core/Functions.h"

// move_random(hsnap, vsnap): self at a random free place keeping its box in the room.
void F_MoveRandom(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// place_free(x, y): 1 when self at (x, y) meets no solid instance.
void F_PlaceFree(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// place_empty(x, y): 1 when self at (x, y) meets no instance.
void F_PlaceEmpty(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// place_meeting(x, y, target): 1 when self at (x, y) meets an instance of target.
void F_PlaceMeeting(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// place_snapped(hsnap, vsnap): 1 when self's position lies on the grid.
void F_PlaceSnapped(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_snap(hsnap, vsnap): self's position rounded to the grid.
void F_MoveSnap(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_towards_point(x, y, speed): self heads for the point at the speed.
void F_MoveTowardsPoint(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_contact(direction): into contact with a solid instance, or out of one.
void F_MoveContact(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_contact_solid(direction, maximum): up to contact with a solid instance.
void F_MoveContactSolid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_contact_all(direction, maximum): up to contact with any instance.
void F_MoveContactAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_outside_solid(direction, maximum): out of contact with solid instances.
void F_MoveOutsideSolid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_outside_all(direction, maximum): out of contact with every instance.
void F_MoveOutsideAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_bounce and move_bounce_solid(advanced): bounces off solid instances.
void F_MoveBounceSolid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_bounce_all(advanced): bounces off any instance.
void F_MoveBounceAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// move_wrap(horizontal, vertical, margin): self wrapped around the room's edges.
void F_MoveWrap(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// motion_set(direction, speed): self's direction and speed.
void F_MotionSet(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// motion_add(direction, speed): adds that motion to self's.
void F_MotionAdd(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// distance_to_point(x, y): from the point to self's box.
void F_DistanceToPoint(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// distance_to_object(target): the least gap between self's box and a box of target.
void F_DistanceToObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// Self at a random free place keeping its box in the room, snapped to the grid (sizes below 1
// leave an axis alone); tries candidates at most, else self stays.
void Move_Random(CInstance* self, int32_t hsnap, int32_t vsnap, int tries);

// Direct entries for compiled code, as the script functions.
bool KZQSL_place_free(CInstance* self, float x, float y);
void KZQSL_move_snap(CInstance* self, float hsnap, float vsnap);
void KZQSL_motion_set(CInstance* self, float direction, float speed);
