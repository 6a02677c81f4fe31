// Instance commands: the engine side of the collision, placement, motion, creation and game
// flow script functions. Queries answer questions about the running room's instances with
// the instances' collision tests, walking instance lists or, with fast collision, searching
// the collision tree. Actions move, create, destroy and change instances; room changes are
// requests that the frame acts on at its end.
//
// A target selects the instances asked about: -3 all instances of the running room, above
// 99999 the instance with that id, otherwise an object index (the object's instances and
// those of its descendants). Only live instances are ever returned or counted.
#pragma once

#include "platform/CommandFile.h"

class CInstance;
class CObjectWZ;

// ---- Queries ----

// The first instance of target on which the point lies (notme skips self), or null.
CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int target, bool precise, bool notme);
// The first instance of target touching the rectangle, or null.
CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int target,
                                      bool precise, bool notme);
// The first instance of target touching the ellipse inscribed in the rectangle, or null.
CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int target, bool precise,
                                    bool notme);
// The first instance of target touching the segment, or null.
CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int target, bool precise,
                                 bool notme);
// Whether an entry found in the collision tree is a live instance of target.
bool TreeTargetAccepts(const CInstance* found, int target);
// How target is searched: 1 through the tree, 2 by walking, -1 no object of that index;
// *object receives the object of an object target (null otherwise).
int ShouldUseFastCollision(int target, CObjectWZ** object);
// The number of live instances of target (an object also counts instances changed into it
// this step and not yet relinked).
int Command_InstanceNumber(int target);
// The first instance of target on which the point lies precisely, or null.
CInstance* Command_InstancePosition(float x, float y, int target);
// The instance of target (all or an object) nearest to the point (the first of equals), or null.
CInstance* Command_InstanceNearest(float x, float y, int target);
// The instance of target (all or an object) furthest from the point (the first of equals), or null.
CInstance* Command_InstanceFurthest(float x, float y, int target);
// The first instance of target that self would collide with at (x, y), or null; self stays put.
CInstance* Command_InstancePlace(CInstance* self, float x, float y, int target);
// True when self at (x, y) would collide with no instance.
bool Command_IsEmpty(CInstance* self, float x, float y);
// True when self at (x, y) would collide with no solid instance.
bool Command_IsFree(CInstance* self, float x, float y);
// True when self at (x, y) would collide with an instance of target.
bool Command_IsMeeting(CInstance* self, int target, float x, float y);
// True when an instance of target lies precisely under the point.
bool Command_ObjectAt(float x, float y, int target);
// Destroys every instance lying precisely under the point.
void Command_DestroyAt(float x, float y);
// Changes every instance lying precisely under the point into object (perform: with the
// destroy and create events).
void Command_ChangeAt(float x, float y, int object, bool perform);
// Command_IsEmpty when all, else Command_IsFree: the free-place test of the motion commands.
bool Contact_TestFree(CInstance* self, float x, float y, bool all);
bool Bounce_Test(CInstance* self, float x, float y, bool all);

// ---- Motion ----

// Snaps the position to a grid of h by v (a size of 0 or less leaves that axis).
void Command_Snap(CInstance* self, float h, float v);
// Wraps a moving instance that left the room around to the other side.
void Command_Wrap(CInstance* self, bool horizontal, bool vertical);
// Heads for the point at the speed.
void Command_MoveTowards(CInstance* self, float x, float y, float speed);
// Moves along direction, one pixel at a time, until just before contact (maxDistance <= 0:
// up to 1000 pixels); all: any instance counts, else only solid ones.
void Command_MoveContact(CInstance* self, float direction, float maxDistance, bool all);
// Moves along direction until out of contact (at most as far as Command_MoveContact).
void Command_MoveOutside(CInstance* self, float direction, float maxDistance, bool all);
// Bounces off what the instance collides with (precise: searching the free directions).
void Command_Bounce(CInstance* self, bool precise, bool all);

// ---- Instances ----

// A new instance of object in the running room with its create event run, or null.
CInstance* Command_Create(int object, float x, float y);
// The same with a speed and then a direction set before the create event.
CInstance* Command_Create_Moving(int object, float x, float y, float speed, float direction);
// The same at a depth.
CInstance* Command_Create_Depth(int object, float x, float y, int depth);
// The same on the layer of that id (null, logged, when there is none).
CInstance* Command_Create_Layer(int object, float x, float y, int layerId);
// The same on the layer of that name (a missing layer is fatal).
CInstance* Command_Create_Layer(int object, float x, float y, const char* layerName);
// Runs the destroy and clean-up events (once) and marks the instance for removal.
void Command_Destroy(CInstance* inst);
// Changes the instance's object (perform: destroy and clean-up events before, create after).
void Command_Change(CInstance* inst, int object, bool perform);
// Sets the instance's sprite when that sprite exists.
void Command_SetSprite(CInstance* inst, int sprite);

// ---- Game flow ----

// Requests that room (the transition is not used); an unknown room is fatal.
void Command_GotoRoom(int room, int transition = 0);
// Requests the room before the current one in the room order (fatal in the first room).
void Command_PreviousRoom(int transition = 0);
// Requests the room after the current one (fatal in the last room).
void Command_NextRoom(int transition = 0);
// Requests the current room again.
void Command_CurrentRoom(int transition = 0);
// Requests the end of the game.
void Command_EndGame();
// Requests a restart of the game.
void Command_RestartGame();
