// The collision and instance script functions: which instance lies at a point or touches a
// shape, finding, counting, creating, copying, changing and destroying instances, and the point
// search of position_meeting. Searches see live instances only (neither marked for removal nor
// deactivated); InitGameFunctions registers them.
#pragma once

#include "core/Functions.h"

// collision_point(x, y, target, precise, notme): the first instance of target under the point.
void F_CollisionPoint(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// collision_rectangle(x1, y1, x2, y2, target, precise, notme): the first one touching the rectangle.
void F_CollisionRectangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// collision_circle(x, y, radius, target, precise, notme): the first one touching the circle.
void F_CollisionCircle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// collision_ellipse(x1, y1, x2, y2, target, precise, notme): the first one touching the ellipse.
void F_CollisionEllipse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// collision_line(x1, y1, x2, y2, target, precise, notme): the first one touching the segment.
void F_CollisionLine(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_find(target, n): the n-th live instance of target, from 0.
void F_InstanceFind(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_exists(target): 1 when target names a live instance.
void F_InstanceExists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_number(target): the number of live instances of target.
void F_InstanceNumber(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_position(x, y, target): the first instance of target precisely under the point.
void F_InstancePosition(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_nearest(x, y, target): the instance of target nearest to the point.
void F_InstanceNearest(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_furthest(x, y, target): the instance of target furthest from the point.
void F_InstanceFurthest(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_place(x, y, target): the first instance of target that self would meet at (x, y).
void F_InstancePlace(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_create(x, y, object): a new instance with its create event run; -1 when none.
void F_InstanceCreate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_create_depth(x, y, depth, object): the same at a depth.
void F_InstanceCreateDepth(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_create_layer(x, y, layer id or name, object): the same on a layer; -4 when none.
void F_InstanceCreateLayer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_copy(perform): a copy of self (with its create event when perform); the copy's id.
void F_InstanceCopy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_change(object, perform): self becomes an instance of object.
void F_InstanceChange(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_destroy([target [, run destroy event]]): destroys self or the instances of target.
void F_InstanceDestroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_sprite(sprite): self's sprite.
void F_InstanceSprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// position_empty(x, y): 1 when no instance lies precisely under the point.
void F_PositionEmpty(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// position_meeting(x, y, target): whether an instance of target lies under the point (a bool).
void F_PositionMeeting(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// position_destroy(x, y): destroys every instance under the point.
void F_PositionDestroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// position_change(x, y, object, perform): changes every instance under the point into object.
void F_PositionChange(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_id_get(n): the id of the n-th instance of the room's active list; -4 when none.
void F_InstanceIdGet(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The destroy walk of instance_destroy: every live instance of target gets the destroy and
// clean-up events (only the clean-up event without runDestroyEvent) and is marked for removal.
// The layer manager calls it too when an instance element leaves a layer.
void DoInstanceDestroy(CInstance* self, CInstance* other, int target, bool runDestroyEvent);

// Direct entries for compiled code, as the script functions.
bool KZQSL_instance_exists(CInstance* self, CInstance* other, int target);
int KZQSL_instance_number(CInstance* self, CInstance* other, int target);
// The new instance's id, or -1; the id also in object mode.
int KZQSL_instance_create(float x, float y, int object);
// The optional target and run-destroy-event flag as for instance_destroy.
void KZQSL_instance_destroy(CInstance* self, CInstance* other, int argc, KZRValue** args);
void KZQSL_instance_change(CInstance* self, int object, bool perform);
// 1 or 0.
int KZQSL_position_meeting(CInstance* self, CInstance* other, float x, float y, int target);
