// The demonstration game: a counter that sets an alarm, counts steps and changes rooms when
// the alarm fires, and a mover that leaves the room. Every event prints what happened on the
// debug console.

#include "Demo.h"

#include "core/Errors.h"
#include "core/StackTrace.h"
#include "gameloop/Command.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

// Prints a trace of a short run, with each handler reached through its entry in g_DemoQSLFuncs.
// The counter's create event arms alarm 0, and that alarm's handler asks for room_second, whose
// creation code prints the last message. The mover only gets a horizontal speed and reports when
// its Other_0 event runs. The step count is the one piece of state kept here; nothing resets it,
// and all counter instances would share it.
int s_steps = 0;

const char* Name(CInstance* self) { return Object_Name(self->i_objindex); }

void qsl_Object_obj_counter_Create_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_counter_Create_0", 1);
    // The message below repeats the 3 as plain text, so change both together.
    self->SetTimer(0, 3);
    KZprintf("%s %d: create event; alarm 0 set to 3 steps\n", Name(self), self->i_id);
}

void qsl_Object_obj_counter_Step_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_counter_Step_0", 1);
    // Incremented before printing, so the first step shows 1.
    KZprintf("%s %d: step %d\n", Name(self), self->i_id, ++s_steps);
}

void qsl_Object_obj_counter_Alarm_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_counter_Alarm_0", 1);
    KZprintf("%s %d: alarm 0 fired; going to room_second\n", Name(self), self->i_id);
    Command_GotoRoom(Room_Find("room_second"));
}

// Its name carries no object, so the printed name comes from self.
void qsl_Object_Other_RoomStart(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_Other_RoomStart", 1);
    KZprintf("%s %d: room start in %s\n", Name(self), self->i_id, Room_Name(Current_Room));
}

void qsl_Object_Other_GameStart(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_Other_GameStart", 1);
    KZprintf("%s %d: game start\n", Name(self), self->i_id);
}

void qsl_Object_Other_RoomEnd(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_Other_RoomEnd", 1);
    KZprintf("%s %d: room end of %s\n", Name(self), self->i_id, Room_Name(Current_Room));
}

void qsl_Object_obj_mover_Create_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_mover_Create_0", 1);
    // The 40 is also literal text in the message below.
    self->SetHspeed(40.0f);
    KZprintf("%s %d: create event at x %g; moving right 40 pixels a step\n", Name(self), self->i_id, self->i_x);
}

void qsl_Object_obj_mover_Other_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_mover_Other_0", 1);
    KZprintf("%s %d: left the room at x %g\n", Name(self), self->i_id, self->i_x);
}

// Uses neither instance parameter, so its message carries no object name or id.
void qsl_Room_room_second_Create(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Room_room_second_Create", 1);
    KZprintf("room_second: creation code (a headless run ends here)\n");
}

} // namespace

// An entry's position is its code index: 0 is the counter's create event, 8 the room's creation
// code. Inserting one in the middle shifts all later indices away from the game description.
SCodeBinding g_DemoQSLFuncs[] = {
    {"qsl_Object_obj_counter_Create_0", qsl_Object_obj_counter_Create_0},
    {"qsl_Object_obj_counter_Step_0", qsl_Object_obj_counter_Step_0},
    {"qsl_Object_obj_counter_Alarm_0", qsl_Object_obj_counter_Alarm_0},
    {"qsl_Object_Other_RoomStart", qsl_Object_Other_RoomStart},
    {"qsl_Object_Other_GameStart", qsl_Object_Other_GameStart},
    {"qsl_Object_Other_RoomEnd", qsl_Object_Other_RoomEnd},
    {"qsl_Object_obj_mover_Create_0", qsl_Object_obj_mover_Create_0},
    {"qsl_Object_obj_mover_Other_0", qsl_Object_obj_mover_Other_0},
    {"qsl_Room_room_second_Create", qsl_Room_room_second_Create},
};
// Computed here because the header declares the array without a size, so sizeof cannot work
// elsewhere.
const int g_DemoCodeCount = (int)(sizeof g_DemoQSLFuncs / sizeof g_DemoQSLFuncs[0]);
