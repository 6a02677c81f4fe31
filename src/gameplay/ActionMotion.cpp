// The movement and object actions: motion, position, paths and motion planning of self, and
// creating, changing and destroying instances and setting self's sprite and image. Each acts
// on self and does nothing without one; the relative flag adds self's position to a place, or
// the current value to an amount.

#include "gameplay/ActionSupport.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Random.h"
#include "gameloop/Command.h"
#include "gameplay/GameFunctionsMove.h"
#include "gameplay/MotionPlanner.h"
#include "gameplay/PathFunctions.h"

#include <cstring>
#include <iterator>

namespace {

// The directions of action_move: a numeric keypad from its bottom row up (index = key - 1).
constexpr int MOVE_DIRECTIONS = 9;
// Index 4 is key 5, the middle of the keypad. It is handled before the angle table is read, so the
// table's entry for it is only a placeholder.
constexpr int MOVE_STOP = 4;
// Angles are in degrees, with 0 to the right and 90 up. Index 0 is key 1, down and left at 225;
// index 7 is key 8, straight up at 90.
constexpr float MOVE_ANGLE[MOVE_DIRECTIONS] = {225.0f, 270.0f, 315.0f, 180.0f, 0.0f, 0.0f, 135.0f, 90.0f, 45.0f};
// Candidate places of action_move_random (one fewer than move_random's).
constexpr int ACTION_RANDOM_TRIES = 99;
// The target of the motion-planning steps: every instance.
constexpr int TARGET_ALL = -3;
// The mirror bits of action_sprite_transform.
constexpr int MIRROR_X = 1, MIRROR_Y = 2;

// Changes shared state and not the instance, so it works without self and affects the actions that
// follow in the same event.
void F_ActionSetRelative(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    KZQSL_action_set_relative(KZGetBool(args, 0));
}

void F_ActionMove(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // The text may be null; KZQSL_action_move tests for that together with the length.
    KZQSL_action_move(self, RV_Text(&args[0]), KZGetFloat(args, 1));
}

void F_ActionSetMotion(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float direction = KZGetFloat(args, 0);
    const float speed = KZGetFloat(args, 1);
    if (!self)
        return;
    // In relative mode the pair is handed over as one motion to add. Adding the two numbers
    // separately would give a different result, because directions do not add up like amounts.
    if (Argument_Relative) {
        self->AddTo_Speed(direction, speed);
        return;
    }
    self->SetDirection(direction);
    self->SetSpeed(speed);
}

void F_ActionSetHspeed(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float hspeed = KZGetFloat(args, 0);
    // The speed goes through its setter, unlike friction below, which is a plain field write.
    // Writing i_hspeed directly would bypass whatever the setter keeps up to date.
    if (self)
        self->SetHspeed(Action_Amount(hspeed, self->i_hspeed));
}

void F_ActionSetVspeed(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float vspeed = KZGetFloat(args, 0);
    if (self)
        self->SetVspeed(Action_Amount(vspeed, self->i_vspeed));
}

void F_ActionSetGravity(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_action_set_gravity(self, KZGetFloat(args, 0), KZGetFloat(args, 1));
}

void F_ActionSetFriction(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float friction = KZGetFloat(args, 0);
    // With the flag on, 0.5 given at a friction of 0.25 stores 0.75.
    if (self)
        self->i_friction = Action_Amount(friction, self->i_friction);
}

void F_ActionMovePoint(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_action_move_point(self, KZGetFloat(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2));
}

void F_ActionMoveTo(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    if (!self)
        return;
    // In relative mode the arguments are a step from the present place: 8, 0 with self at (100,
    // 50) moves it to (108, 50).
    Action_Relative(self, x, y);
    self->SetPosition(x, y);
}

// Goes back to the stored start position whatever the relative flag says, since there is no
// argument for it to change.
void F_ActionMoveStart(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    if (self)
        self->SetPosition(self->i_xstart, self->i_ystart);
}

void F_ActionMoveRandom(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int32_t hsnap = KZGetInt32(args, 0);
    const int32_t vsnap = KZGetInt32(args, 1);
    Move_Random(self, hsnap, vsnap, ACTION_RANDOM_TRIES);
}

// 0 horizontal, 1 vertical, 2 both; anything else neither.
void F_ActionWrap(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int direction = KZGetInt32(args, 0);
    // An unlisted value such as 3 still makes the call, but with both axes off.
    if (self)
        Command_Wrap(self, direction == 0 || direction == 2, direction == 1 || direction == 2);
}

void F_ActionReverseXdir(RValue&, CInstance* self, CInstance*, int, RValue*) { KZQSL_action_reverse_xdir(self); }

void F_ActionReverseYdir(RValue&, CInstance* self, CInstance*, int, RValue*) { KZQSL_action_reverse_ydir(self); }

void F_ActionMoveContact(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float direction = KZGetFloat(args, 0);
    const float maximum = KZGetFloat(args, 1);
    // Any non-zero number counts as true here, so -1 means all instances. The potential step below
    // tests for a number above zero instead, so there -1 means false.
    const bool all = KZGetInt32(args, 2) != 0;
    if (self)
        Command_MoveContact(self, direction, maximum, all);
}

void F_ActionBounce(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const bool precise = KZGetBool(args, 0);
    const bool all = KZGetBool(args, 1);
    if (self)
        Command_Bounce(self, precise, all);
}

void F_ActionPath(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // The last argument says whether the path is relative. It is separate from the relative flag,
    // which this action does not read.
    KZQSL_action_path(self, KZGetInt32(args, 0), KZGetFloat(args, 1), KZGetInt32(args, 2), KZGetBool(args, 3));
}

void F_ActionPathPosition(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float position = KZGetFloat(args, 0);
    // The amount is added to or replaces the present position and goes to the setter with no limit
    // applied here.
    if (self)
        self->SetPathPosition(Action_Amount(position, self->i_pathposition));
}

void F_ActionPathSpeed(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float speed = KZGetFloat(args, 0);
    if (self)
        self->SetPathSpeed(Action_Amount(speed, self->i_pathspeed));
}

void F_ActionLinearStep(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_action_linear_step(self, KZGetFloat(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetBool(args, 3));
}

void F_ActionPotentialStep(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    const float speed = KZGetFloat(args, 2);
    const bool avoidAll = KZGetInt32(args, 3) > 0;
    if (!self)
        return;
    // Only the goal is moved by the flag; the speed is a step length and stays as given.
    Action_Relative(self, x, y);
    Motion_Potential_Step(self, x, y, speed, TARGET_ALL, avoidAll);
}

// ---- Objects and sprites ----

void F_ActionKillObject(RValue&, CInstance* self, CInstance*, int, RValue*) { KZQSL_action_kill_object(self); }

void F_ActionCreateObject(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // self serves only to offset the place in relative mode; the new instance takes nothing else
    // from it here.
    KZQSL_action_create_object(self, KZGetInt32(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2));
}

void F_ActionCreateObjectMotion(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_action_create_object_motion(self, KZGetInt32(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2),
                                      KZGetFloat(args, 3), KZGetFloat(args, 4));
}

// One of four objects drawn at random among those that exist; nothing (and no message) when
// none does.
void F_ActionCreateObjectRandom(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = KZGetInt32(args, i);
        // Remembers whether at least one slot names an existing object, which the drawing loop
        // below depends on to finish.
        any = any || Object_Exists(objects[i]);
    }
    float x = KZGetFloat(args, 4), y = KZGetFloat(args, 5);
    // Without this return the loop below would never end when none of the four objects exists.
    if (!any)
        return;
    Action_Relative(self, x, y);
    int object;
    // Draws a slot and tries again while it names no object. The choice is among slots and not
    // among distinct objects: with objects 5, 5 and 7 existing and the fourth slot naming none, 5
    // is twice as likely as 7.
    do
        object = objects[KZRandom(4)];
    while (!Object_Exists(object));
    Command_Create(object, x, y);
}

void F_ActionChangeObject(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    KZQSL_action_change_object(self, KZGetInt32(args, 0), KZGetBool(args, 1));
}

// Acts on whatever is at the place, not on self in particular; self only supplies the offset in
// relative mode.
void F_ActionKillPosition(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    Action_Relative(self, x, y);
    Command_DestroyAt(x, y);
}

void F_ActionSpriteSet(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int sprite = KZGetInt32(args, 0);
    const int subimage = KZGetInt32(args, 1);
    const float speed = KZGetFloat(args, 2);
    if (!self)
        return;
    // The sprite is changed first, so the image index and speed that follow are applied to the new
    // one.
    Command_SetSprite(self, sprite);
    // A negative subimage skips the call, so this action sets no image index then, while the speed
    // is set in either case.
    if (subimage >= 0)
        self->SetImageIndex((float)subimage);
    self->SetImageSpeed(speed);
}

void F_ActionSpriteTransform(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float xscale = KZGetFloat(args, 0);
    const float yscale = KZGetFloat(args, 1);
    const float angle = KZGetFloat(args, 2);
    const int mirror = KZGetInt32(args, 3);
    if (!self)
        return;
    // The scales are set afresh before any mirroring, so repeating the action does not flip the
    // image back. With xscale 2 and mirror 1 the result is -2 each time, and an xscale of -2
    // mirrors to 2.
    self->SetImageScaleX(xscale);
    self->SetImageScaleY(yscale);
    self->SetImageAngle(angle);
    // 1 mirrors horizontally, 2 vertically, 3 both.
    if (mirror == 1 || mirror == 3)
        self->SetImageScaleX(-self->i_imagescalex);
    // Whole values are compared, not bits, so a number outside 1 to 3 mirrors nothing: 5 leaves
    // both scales as given.
    if (mirror == 2 || mirror == 3)
        self->SetImageScaleY(-self->i_imagescaley);
}

void F_ActionSpriteColor(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const uint32_t colour = (uint32_t)KZGetInt32(args, 0);
    const float alpha = KZGetFloat(args, 1);
    if (!self)
        return;
    // Colour and alpha replace the old values even in relative mode, and the alpha is stored
    // without being limited to a range.
    self->i_imageblend = colour;
    self->i_imagealpha = alpha;
}

// Snapping and ending a path point directly at functions from other headers, so changing those
// functions changes these actions too. The row order fixes the call indices.
const SFunctionEntry s_movement[] = {
    {"action_set_relative", F_ActionSetRelative, 1},
    {"action_move", F_ActionMove, 2},
    {"action_set_motion", F_ActionSetMotion, 2},
    {"action_set_hspeed", F_ActionSetHspeed, 1},
    {"action_set_vspeed", F_ActionSetVspeed, 1},
    {"action_set_gravity", F_ActionSetGravity, 2},
    {"action_set_friction", F_ActionSetFriction, 1},
    {"action_move_point", F_ActionMovePoint, 3},
    {"action_move_to", F_ActionMoveTo, 2},
    {"action_move_start", F_ActionMoveStart, 0},
    {"action_move_random", F_ActionMoveRandom, 2},
    {"action_snap", F_MoveSnap, 2},
    {"action_wrap", F_ActionWrap, 1},
    {"action_reverse_xdir", F_ActionReverseXdir, 0},
    {"action_reverse_ydir", F_ActionReverseYdir, 0},
    {"action_move_contact", F_ActionMoveContact, 3},
    {"action_bounce", F_ActionBounce, 2},
    {"action_path", F_ActionPath, 4},
    {"action_path_end", F_PathEnd, 0},
    {"action_path_position", F_ActionPathPosition, 1},
    {"action_path_speed", F_ActionPathSpeed, 1},
    {"action_linear_step", F_ActionLinearStep, 4},
    {"action_potential_step", F_ActionPotentialStep, 4},
};

// Both spellings of the colour action need a row of their own, since each name takes up a call
// index.
const SFunctionEntry s_objects[] = {
    {"action_kill_object", F_ActionKillObject, 0},
    {"action_create_object", F_ActionCreateObject, 3},
    {"action_create_object_motion", F_ActionCreateObjectMotion, 5},
    {"action_create_object_random", F_ActionCreateObjectRandom, 6},
    {"action_change_object", F_ActionChangeObject, 2},
    {"action_kill_position", F_ActionKillPosition, 2},
    {"action_sprite_set", F_ActionSpriteSet, 3},
    {"action_sprite_transform", F_ActionSpriteTransform, 4, true},
    {"action_sprite_color", F_ActionSpriteColor, 2, true},
    {"action_sprite_colour", F_ActionSpriteColor, 2, true},
};

} // namespace

// Defined outside the unnamed namespace because the first group in ActionFunctions.cpp registers
// it, ahead of the tables here.
void F_ActionSetSprite(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int sprite = KZGetInt32(args, 0);
    const float scale = KZGetFloat(args, 1);
    if (!self)
        return;
    Command_SetSprite(self, sprite);
    // One scale serves both axes. Zero or a negative number means no change, so this action can
    // neither shrink an image to nothing nor mirror it.
    if (scale > 0.0f) {
        self->SetImageScaleX(scale);
        self->SetImageScaleY(scale);
    }
}

// Registered right after the first group, so a row added to this table shifts the indices of all
// the families that follow.
void AddActionMovementFunctions() { Family_Register(s_movement, std::size(s_movement)); }

void AddActionObjectFunctions() { Family_Register(s_objects, std::size(s_objects)); }

void KZQSL_action_set_relative(bool flag) { Argument_Relative = flag; }

// directions is a string of nine characters, one per keypad key, where '1' allows that direction.
// One allowed direction is drawn at random: "000101000" picks index 3 (180, left) or index 5 (0,
// right) with equal chance.
void KZQSL_action_move(CInstance* self, const char* directions, float speed)
{
    // The exact length is what keeps both the memchr below and the random index within the string.
    // A wrong string is reported even when there is no self.
    if (!directions || strlen(directions) != MOVE_DIRECTIONS) {
        Error_Show_Action("Wrong argument to action_move().", false);
        return;
    }
    // A string with no '1' leaves the motion as it is and shows no message. Without this test the
    // drawing loop would never find an allowed direction.
    if (!self || !memchr(directions, '1', MOVE_DIRECTIONS))
        return;
    // Relative mode adds to the present speed. This comes before the draw, so that choosing the
    // middle key can still override it with 0.
    self->SetSpeed(Action_Amount(speed, self->i_speed));
    int index;
    do
        index = (int)KZRandom(MOVE_DIRECTIONS);
    while (directions[index] != '1');
    // The middle key means stop: direction and speed both become 0, whatever speed was given and
    // even in relative mode.
    if (index == MOVE_STOP) {
        self->SetDirection(0.0f);
        self->SetSpeed(0.0f);
        return;
    }
    self->SetDirection(MOVE_ANGLE[index]);
}

// The flag applies to both amounts separately, not as a vector: 20 added to a gravity direction of
// 350 is stored as 370. The direction is a plain field write, while the strength goes through its
// setter.
void KZQSL_action_set_gravity(CInstance* self, float direction, float gravity)
{
    if (!self)
        return;
    // Stored as given: the step brings the direction into range when it applies gravity.
    self->i_gravitydir = Action_Amount(direction, self->i_gravitydir);
    self->SetGravity(Action_Amount(gravity, self->i_gravity));
}

void KZQSL_action_move_point(CInstance* self, float x, float y, float speed)
{
    if (!self)
        return;
    // The target becomes an offset from self in relative mode; the speed is never added to the
    // present one.
    Action_Relative(self, x, y);
    Command_MoveTowards(self, x, y, speed);
}

// Only the horizontal part changes sign, so motion at 30 degrees turns to 150 with its speed
// unchanged. A horizontal speed of 0 has no visible effect.
void KZQSL_action_reverse_xdir(CInstance* self)
{
    if (self)
        self->SetHspeed(-self->i_hspeed);
}

// Flips the vertical part in the same way: motion at 30 degrees turns to 330.
void KZQSL_action_reverse_ydir(CInstance* self)
{
    if (self)
        self->SetVspeed(-self->i_vspeed);
}

void KZQSL_action_path(CInstance* self, int path, float speed, int endAction, bool relative)
{
    // Assign_Path takes relative before endAction, the reverse of this function's own order. A
    // bool and an int convert into each other silently, so a mix-up would still compile.
    if (self)
        self->Assign_Path(path, speed, 1.0f, 0.0f, relative, endAction);
}

void KZQSL_action_linear_step(CInstance* self, float x, float y, float speed, bool stopAtAll)
{
    if (!self)
        return;
    // x and y are this function's own copies, so offsetting them does not affect the caller.
    Action_Relative(self, x, y);
    Motion_Linear_Step(self, x, y, speed, TARGET_ALL, stopAtAll);
}

void KZQSL_action_create_object(CInstance* self, int object, float x, float y)
{
    Action_Relative(self, x, y);
    Command_Create(object, x, y);
}

// Speed comes before direction here, while action_set_motion takes the direction first. Neither is
// changed by the relative flag, which moves only the place.
void KZQSL_action_create_object_motion(CInstance* self, int object, float x, float y, float speed, float direction)
{
    Action_Relative(self, x, y);
    Command_Create_Moving(object, x, y, speed, direction);
}

// The perform flag is passed on untouched; without an instance there is nothing to change and the
// call does nothing.
void KZQSL_action_change_object(CInstance* self, int object, bool perform)
{
    if (self)
        Command_Change(self, object, perform);
}

void KZQSL_action_kill_object(CInstance* self) { Command_Destroy(self); }
