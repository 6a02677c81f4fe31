// The drag-and-drop action functions: one built-in per action of the visual editor (the
// action_ names), each acting on the calling instance through the instance commands, the motion
// setters, the drawing, dialog, sound and particle services, or the game's score, lives and
// health. InitActionFunctions (gameloop/QSLFunctions.h) resets the action particle state and
// registers them; compiled code also reaches 21 of them through the direct entries below.
#pragma once

#include "core/Code.h"
#include "core/RValue.h"

class CInstance;

// The relative flag is Argument_Relative (core/Code.h): set only by action_set_relative; while
// set, the actions that honour it add the current value (or self's position) to the one they
// are given. Each event starts with it off and gives the caller's back when it ends.

// The particle state of the action library: its system (-1: none) and the 16 particle type and
// 16 emitter slots the actions' type and emitter arguments name (-1: empty).
namespace Function_Action {
constexpr int SLOT_COUNT = 16;
extern int part_syst;
extern int part_type[SLOT_COUNT];
extern int part_emit[SLOT_COUNT];
// Back to no system and every slot empty (nothing is destroyed).
void ResetParticles();
} // namespace Function_Action

// Direct entries for compiled code, each with the behaviour of its script name.
void KZQSL_action_move(CInstance* self, const char* directions, float speed);
void KZQSL_action_set_gravity(CInstance* self, float direction, float gravity);
void KZQSL_action_move_point(CInstance* self, float x, float y, float speed);
void KZQSL_action_reverse_xdir(CInstance* self);
void KZQSL_action_reverse_ydir(CInstance* self);
void KZQSL_action_path(CInstance* self, int path, float speed, int endAction, bool relative);
void KZQSL_action_linear_step(CInstance* self, float x, float y, float speed, bool stopAtAll);
void KZQSL_action_create_object(CInstance* self, int object, float x, float y);
void KZQSL_action_create_object_motion(CInstance* self, int object, float x, float y, float speed, float direction);
void KZQSL_action_change_object(CInstance* self, int object, bool perform);
void KZQSL_action_kill_object(CInstance* self);
void KZQSL_action_sound(int sound, bool loop);
void KZQSL_action_end_sound(int sound);
void KZQSL_action_next_room();
void KZQSL_action_set_alarm(CInstance* self, int steps, int alarm);
void KZQSL_action_end_game();
void KZQSL_action_restart_game();
bool KZQSL_action_if_number(int object, int number, int operation);
bool KZQSL_action_if_variable(const RValue& value1, const RValue& value2, int operation);
void KZQSL_action_fullscreen(int action);
void KZQSL_action_set_relative(bool flag);
