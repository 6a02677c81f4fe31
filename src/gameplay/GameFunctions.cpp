// The room and game flow script functions (room changes, end and restart, saved games, the
// transition stubs and sleep) and the registration of the whole game-world family. The
// registration order is the call-index order compiled code was built against: the 20
// movement names, the 23 path and motion-planning names, the 30 collision and instance names,
// then the 21 room, game and geometry names. In the new format instance_create does not
// exist, and every name after it moves down by one.

#include "gameplay/GameFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/GameFlags.h"
#include "core/Timing.h"
#include "gameloop/Command.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/SaveGame.h"
#include "gameplay/GameFunctionsActivate.h"
#include "gameplay/GameFunctionsInstance.h"
#include "gameplay/GameFunctionsMove.h"
#include "gameplay/GeometryFunctions.h"
#include "gameplay/PathFunctions.h"
#include "rooms/RoomTable.h"

namespace {

// Passes the room number on unchecked, unlike room_previous and room_next, which test theirs with
// Room_Exists first. Since this is only a request, the rest of the calling event still runs in the
// old room.
void F_RoomGoto(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_GotoRoom(KZGetInt32(args, 0)); }

// Goes through the direct entry, so script calls and compiled code make the same request; a change
// to the behaviour belongs there, not here.
void F_RoomGotoPrevious(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_room_goto_previous(); }

void F_RoomGotoNext(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_room_goto_next(); }

// A pure query despite its likeness to room_goto_previous: it starts from the room given as the
// argument, not from the running one, and requests no change.
void F_RoomPrevious(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int room = KZGetInt32(args, 0);
    // The existence test comes first so that Room_Previous is not asked about an index without a
    // room; such an index answers -1. The conditional decides which of the two is evaluated, so
    // the lookup must stay inside it.
    Result_SetReal(result, Room_Exists(room) ? Room_Previous(room) : -1);
}

// The counterpart of room_previous with the same guard: the lookup runs only for a room that
// exists, and a bad index gives -1 rather than an error from here.
void F_RoomNext(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int room = KZGetInt32(args, 0);
    Result_SetReal(result, Room_Exists(room) ? Room_Next(room) : -1);
}

void F_RoomRestart(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_room_restart(); }

// Returns to the script like any other call. The end is left as a negative code in the pending
// room, which keeps it apart from a real room index.
void F_GameEnd(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_game_end(); }

void F_GameRestart(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_game_restart(); }

// Command_LoadGame is overloaded, and the type of the argument picks the form: text from
// KZGetString selects the one for a named save, an integer the one used by game_load_buffer.
// Changing the reader here would silently change the kind of load.
void F_GameLoad(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_LoadGame(KZGetString(args, 0)); }

// Selects the text form of Command_SaveGame; game_save_buffer reaches the integer form under the
// same name.
void F_GameSave(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_SaveGame(KZGetString(args, 0)); }

// Reads the argument as an integer, which is what selects the buffer overload. The number is
// handed on as given, with no check here that such a buffer exists.
void F_GameSaveBuffer(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_SaveGame(KZGetInt32(args, 0)); }

void F_GameLoadBuffer(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_LoadGame(KZGetInt32(args, 0)); }

// Transitions are not drawn on this platform.
void F_TransitionDefine(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, -1); }

// Gives the same -1 as transition_define whatever the argument, so a script that passes on the
// number it got from there receives a consistent answer.
void F_TransitionExists(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, -1); }

// The argument is in milliseconds and Timing_Sleep takes microseconds. The cast must apply before
// the multiplication: sleep(2147484), about 36 minutes, gives 2147484000, just above the 32-bit
// limit of 2147483647.
void F_Sleep(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // NOTE: in 64 bits: the microseconds of a long sleep overflow 32.
    Timing_Sleep((int64_t)KZGetInt32(args, 0) * 1000);
}

// In registration order: the order fixes the functions' call indices.
const SFunctionEntry s_functions[] = {
    // Movement.
    {"move_random", F_MoveRandom, 2},
    {"place_free", F_PlaceFree, 2},
    {"place_empty", F_PlaceEmpty, 2},
    {"place_meeting", F_PlaceMeeting, 3},
    {"place_snapped", F_PlaceSnapped, 2},
    {"move_snap", F_MoveSnap, 2},
    {"move_towards_point", F_MoveTowardsPoint, 3},
    {"move_contact", F_MoveContact, 1},
    {"move_contact_solid", F_MoveContactSolid, 2},
    {"move_contact_all", F_MoveContactAll, 2},
    {"move_outside_solid", F_MoveOutsideSolid, 2},
    {"move_outside_all", F_MoveOutsideAll, 2},
    {"move_bounce", F_MoveBounceSolid, 1},
    {"move_bounce_solid", F_MoveBounceSolid, 1},
    {"move_bounce_all", F_MoveBounceAll, 1},
    {"move_wrap", F_MoveWrap, 3},
    {"motion_set", F_MotionSet, 2},
    {"motion_add", F_MotionAdd, 2},
    {"distance_to_point", F_DistanceToPoint, 2},
    {"distance_to_object", F_DistanceToObject, 1},
    // Paths and motion planning.
    {"path_start", F_PathStart, 4},
    {"path_end", F_PathEnd, 0},
    {"mp_linear_step", F_MpLinearStep, 4},
    {"mp_linear_step_object", F_MpLinearStepObject, 4},
    {"mp_potential_step", F_MpPotentialStep, 4},
    {"mp_potential_step_object", F_MpPotentialStepObject, 4},
    {"mp_potential_settings", F_MpPotentialSettings, 4},
    {"mp_linear_path", F_MpLinearPath, 5, true},
    {"mp_linear_path_object", F_MpLinearPathObject, 5, true},
    {"mp_potential_path", F_MpPotentialPath, 6, true},
    {"mp_potential_path_object", F_MpPotentialPathObject, 6, true},
    {"mp_grid_create", F_MpGridCreate, 6, true},
    {"mp_grid_destroy", F_MpGridDestroy, 1, true},
    {"mp_grid_clear_all", F_MpGridClearAll, 1, true},
    {"mp_grid_clear_cell", F_MpGridClearCell, 3, true},
    {"mp_grid_clear_rectangle", F_MpGridClearRectangle, 5, true},
    {"mp_grid_add_cell", F_MpGridAddCell, 3, true},
    {"mp_grid_get_cell", F_MpGridGetCell, 3, true},
    {"mp_grid_add_rectangle", F_MpGridAddRectangle, 5, true},
    {"mp_grid_add_instances", F_MpGridAddInstances, 3, true},
    {"mp_grid_path", F_MpGridPath, 7, true},
    {"mp_grid_draw", F_MpGridDraw, 1, true},
    {"mp_grid_to_ds_grid", F_MpGridToDsGrid, 2, true},
    // Collisions and instances.
    {"collision_point", F_CollisionPoint, 5},
    {"collision_rectangle", F_CollisionRectangle, 7},
    {"collision_circle", F_CollisionCircle, 6},
    {"collision_ellipse", F_CollisionEllipse, 7},
    {"collision_line", F_CollisionLine, 7},
    {"instance_find", F_InstanceFind, 2},
    {"instance_exists", F_InstanceExists, 1},
    {"instance_number", F_InstanceNumber, 1},
    {"instance_position", F_InstancePosition, 3},
    {"instance_nearest", F_InstanceNearest, 3},
    {"instance_furthest", F_InstanceFurthest, 3},
    {"instance_place", F_InstancePlace, 3},
    {"instance_create", F_InstanceCreate, 3}, // not in the new format
    {"instance_create_depth", F_InstanceCreateDepth, 4},
    {"instance_create_layer", F_InstanceCreateLayer, 4},
    {"instance_copy", F_InstanceCopy, 1},
    {"instance_change", F_InstanceChange, 2},
    {"instance_destroy", F_InstanceDestroy, -1},
    {"instance_sprite", F_InstanceSprite, 1},
    {"position_empty", F_PositionEmpty, 2},
    {"position_meeting", F_PositionMeeting, 3},
    {"position_destroy", F_PositionDestroy, 2},
    {"position_change", F_PositionChange, 4},
    {"instance_id_get", F_InstanceIdGet, 1},
    {"instance_deactivate_all", F_InstanceDeactivateAll, 1},
    {"instance_deactivate_object", F_InstanceDeactivateObject, 1},
    {"instance_deactivate_region", F_InstanceDeactivateRegion, 6},
    {"instance_activate_all", F_InstanceActivateAll, 0},
    {"instance_activate_object", F_InstanceActivateObject, 1},
    {"instance_activate_region", F_InstanceActivateRegion, 5},
    // Room and game flow, saved games, geometry.
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, 0},
    {"game_restart", F_GameRestart, 0},
    {"game_load", F_GameLoad, 1},
    {"game_save", F_GameSave, 1},
    {"game_save_buffer", F_GameSaveBuffer, 1},
    {"game_load_buffer", F_GameLoadBuffer, 1},
    {"transition_define", F_TransitionDefine, 2, true},
    {"transition_exists", F_TransitionExists, 1, true},
    {"sleep", F_Sleep, 1},
    {"point_in_rectangle", F_Point_In_Rectangle, 6, true},
    {"point_in_triangle", F_Point_In_Triangle, 8, true},
    {"point_in_circle", F_Point_In_Circle, 5, true},
    {"rectangle_in_rectangle", F_Rectangle_In_Rectangle, 8, true},
    {"rectangle_in_triangle", F_Rectangle_In_Triangle, 10, true},
    {"rectangle_in_circle", F_Rectangle_In_Circle, 7, true},
};

} // namespace

// Needs g_isTolvar to hold its final value beforehand, because the flag decides the numbering.
// instance_create is the 13th name of the third group, so it takes index 20 + 23 + 12 = 55; when
// it is left out, instance_create_depth moves from 56 to 55 and the last name from 93 to 92.
void InitGameFunctions()
{
    // The row to skip is recognised by its handler, not its name. That works because
    // F_InstanceCreate stands in one row only; a shared handler such as F_MoveBounceSolid would
    // drop both move_bounce and move_bounce_solid.
    for (const SFunctionEntry& row : s_functions)
        if (!(g_isTolvar && row.function == F_InstanceCreate))
            Function_Add(row.name, row.function, row.argumentCount, row.flag);
}

// Takes no instance and returns nothing, so compiled code can call it without building an argument
// array or a result value.
void KZQSL_room_goto_previous() { Command_PreviousRoom(); }

void KZQSL_room_goto_next() { Command_NextRoom(); }

void KZQSL_room_restart() { Command_CurrentRoom(); }

void KZQSL_game_end() { Command_EndGame(); }

// Uses the same pending room code as game_end, with a different value, so only one of the two
// requests can be held at a time.
void KZQSL_game_restart() { Command_RestartGame(); }
