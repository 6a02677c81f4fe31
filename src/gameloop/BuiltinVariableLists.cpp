// The built-in variables' registration lists in their fixed order (ids are registry indexes,
// and the compiled project binds its variables to them by name at load). The accessors live
// with the subsystems they read; the registry is the core's.

#include "gameloop/BuiltinVariableLists.h"

#include "core/MemoryManager.h"
#include "core/Variables.h"
#include "gameloop/BuiltinVariablesAccess.h"
#include "services/ZumoFunctions.h"

// Rebuilds the registry of built-in variables from nothing: each slot is released and blanked, the
// count returns to 0, and the two registration functions fill it again in source order. An entry
// ties a script-visible name to a getter and a setter, and a null setter marks the variable as
// read-only. Because position decides the id, the order of the calls is data in its own right: an
// entry inserted, removed or moved shifts the id of the entries after it. The instance variables
// must therefore go in before the game-wide ones, and the clearing must come before both.
void INITIALIZE_Variable_BuiltIn()
{
    // The loop covers the whole table and not just the first builtin_numb slots, so nothing from
    // an earlier fill survives past the new count. Taking each slot by reference matters, since a
    // copy would leave the table itself unchanged.
    for (RBuiltinVariable& v : builtin_variables) {
        // The registry owns its names, and they have to be blocks of MemoryManager because they
        // are released here. This must come before the slot is overwritten, or the only pointer to
        // the name would be lost.
        MemoryManager::Free(v.name);
        // Blanking the slot drops the freed name pointer together with the accessors, so running
        // the initialisation again cannot free the same name twice.
        v = RBuiltinVariable{};
    }
    // Ids count from the start of the table, so the count has to be 0 before the first
    // registration. The instance variables then take 0 to 84 and the game-wide ones begin at 85.
    builtin_numb = 0;
    InitLocalVariables();
    InitGlobalVariables();
}

// Adds 85 entries in two runs: 53 with a setter (ids 0 to 52), then 32 without one (ids 53 to 84).
// It clears nothing itself, so calling it alone on a filled registry would not give these ids.
// Each name must match the script spelling exactly, as the project binds by name.
void InitLocalVariables()
{
    Variable_BuiltIn_Add("x", GV_X, SV_X, false);
    Variable_BuiltIn_Add("y", GV_Y, SV_Y, false);
    Variable_BuiltIn_Add("xprevious", GV_Xprevious, SV_Xprevious, false);
    Variable_BuiltIn_Add("yprevious", GV_Yprevious, SV_Yprevious, false);
    Variable_BuiltIn_Add("xstart", GV_Xstart, SV_Xstart, false);
    Variable_BuiltIn_Add("ystart", GV_Ystart, SV_Ystart, false);
    Variable_BuiltIn_Add("hspeed", GV_Hspeed, SV_Hspeed, false);
    Variable_BuiltIn_Add("vspeed", GV_Vspeed, SV_Vspeed, false);
    Variable_BuiltIn_Add("direction", GV_Direction, SV_Direction, false);
    Variable_BuiltIn_Add("speed", GV_Speed, SV_Speed, false);
    Variable_BuiltIn_Add("friction", GV_Friction, SV_Friction, false);
    Variable_BuiltIn_Add("gravity", GV_Gravity, SV_Gravity, false);
    Variable_BuiltIn_Add("gravity_direction", GV_GravityDirection, SV_GravityDirection, false);
    Variable_BuiltIn_Add("alarm", GV_Alarm, SV_Alarm, false);
    Variable_BuiltIn_Add("solid", GV_Solid, SV_Solid, false);
    Variable_BuiltIn_Add("visible", GV_Visible, SV_Visible, false);
    Variable_BuiltIn_Add("persistent", GV_Persistent, SV_Persistent, false);
    Variable_BuiltIn_Add("depth", GV_Depth, SV_Depth, false);
    Variable_BuiltIn_Add("sprite_index", GV_SpriteIndex, SV_SpriteIndex, false);
    Variable_BuiltIn_Add("image_index", GV_ImageIndex, SV_ImageIndex, false);
    Variable_BuiltIn_Add("image_single", GV_ImageSingle, SV_ImageSingle, false);
    Variable_BuiltIn_Add("image_xscale", GV_ImageXscale, SV_ImageXscale, false);
    Variable_BuiltIn_Add("image_yscale", GV_ImageYscale, SV_ImageYscale, false);
    Variable_BuiltIn_Add("image_angle", GV_ImageAngle, SV_ImageAngle, false);
    Variable_BuiltIn_Add("image_alpha", GV_ImageAlpha, SV_ImageAlpha, false);
    Variable_BuiltIn_Add("image_blend", GV_ImageBlend, SV_ImageBlend, false);
    Variable_BuiltIn_Add("image_speed", GV_ImageSpeed, SV_ImageSpeed, false);
    Variable_BuiltIn_Add("mask_index", GV_MaskIndex, SV_MaskIndex, false);
    Variable_BuiltIn_Add("path_position", GV_PathPosition, SV_PathPosition, false);
    Variable_BuiltIn_Add("path_positionprevious", GV_PathPositionprevious, SV_PathPositionprevious, false);
    Variable_BuiltIn_Add("path_speed", GV_PathSpeed, SV_PathSpeed, false);
    Variable_BuiltIn_Add("path_scale", GV_PathScale, SV_PathScale, false);
    Variable_BuiltIn_Add("path_orientation", GV_PathOrientation, SV_PathOrientation, false);
    Variable_BuiltIn_Add("path_endaction", GV_PathEndaction, SV_PathEndaction, false);
    Variable_BuiltIn_Add("timeline_index", GV_TimelineIndex, SV_TimelineIndex, false);
    Variable_BuiltIn_Add("timeline_position", GV_TimelinePosition, SV_TimelinePosition, false);
    Variable_BuiltIn_Add("timeline_speed", GV_TimelineSpeed, SV_TimelineSpeed, false);
    Variable_BuiltIn_Add("timeline_running", GV_TimelineRunning, SV_TimelineRunning, false);
    Variable_BuiltIn_Add("timeline_loop", GV_TimelineLoop, SV_TimelineLoop, false);
    // The phy_ entries up to phy_active sit in the writable run although their accessors belong to
    // the physics code. The read-only physics values come much later, from phy_mass on, because
    // the runs are split by writability and not by subject.
    Variable_BuiltIn_Add("phy_rotation", GV_PhyRotation, SV_PhyRotation, false);
    Variable_BuiltIn_Add("phy_position_x", GV_PhyPositionX, SV_PhyPositionX, false);
    Variable_BuiltIn_Add("phy_position_y", GV_PhyPositionY, SV_PhyPositionY, false);
    Variable_BuiltIn_Add("phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity, false);
    Variable_BuiltIn_Add("phy_linear_velocity_x", GV_PhyLinearVelocityX, SV_PhyLinearVelocityX, false);
    Variable_BuiltIn_Add("phy_linear_velocity_y", GV_PhyLinearVelocityY, SV_PhyLinearVelocityY, false);
    Variable_BuiltIn_Add("phy_speed_x", GV_PhySpeedX, SV_PhySpeedX, false);
    Variable_BuiltIn_Add("phy_speed_y", GV_PhySpeedY, SV_PhySpeedY, false);
    Variable_BuiltIn_Add("phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping, false);
    Variable_BuiltIn_Add("phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping, false);
    Variable_BuiltIn_Add("phy_bullet", GV_PhyBullet, SV_PhyBullet, false);
    Variable_BuiltIn_Add("phy_fixed_rotation", GV_PhyFixedRotation, SV_PhyFixedRotation, false);
    Variable_BuiltIn_Add("phy_active", GV_PhyActive, SV_PhyActive, false);
    // Last of the writable instance variables, id 52. A new entry added after it would move
    // object_index from 53 to 54 and push the later ones along with it.
    Variable_BuiltIn_Add("layer", GV_Layer, SV_Layer, false);

    // From here to the end of the function the setter is null, so these values can be read by
    // scripts but have no accessor to store through. Giving one of them a setter needs a matching
    // SV_ declaration in the access header as well, and the entry can keep its place.
    Variable_BuiltIn_Add("object_index", GV_ObjectIndex, nullptr, false);
    Variable_BuiltIn_Add("id", GV_Id, nullptr, false);
    Variable_BuiltIn_Add("bbox_left", GV_BboxLeft, nullptr, false);
    Variable_BuiltIn_Add("bbox_right", GV_BboxRight, nullptr, false);
    Variable_BuiltIn_Add("bbox_top", GV_BboxTop, nullptr, false);
    Variable_BuiltIn_Add("bbox_bottom", GV_BboxBottom, nullptr, false);
    Variable_BuiltIn_Add("image_number", GV_ImageNumber, nullptr, false);
    Variable_BuiltIn_Add("sprite_width", GV_SpriteWidth, nullptr, false);
    Variable_BuiltIn_Add("sprite_height", GV_SpriteHeight, nullptr, false);
    Variable_BuiltIn_Add("sprite_xoffset", GV_SpriteXoffset, nullptr, false);
    Variable_BuiltIn_Add("sprite_yoffset", GV_SpriteYoffset, nullptr, false);
    Variable_BuiltIn_Add("path_index", GV_PathIndex, nullptr, false);
    // The asynchronous pass destroys the event's map as soon as the handlers have run and sets the
    // global id back to -1, so a script can use this map only inside the event.
    Variable_BuiltIn_Add("async_load", GV_AsyncLoad, nullptr, false);
    Variable_BuiltIn_Add("event_data", GV_EventData, nullptr, false);
    Variable_BuiltIn_Add("phy_mass", GV_PhyMass, nullptr, false);
    Variable_BuiltIn_Add("phy_inertia", GV_PhyInertia, nullptr, false);
    Variable_BuiltIn_Add("phy_com_x", GV_PhyComX, nullptr, false);
    Variable_BuiltIn_Add("phy_com_y", GV_PhyComY, nullptr, false);
    Variable_BuiltIn_Add("phy_speed", GV_PhySpeed, nullptr, false);
    Variable_BuiltIn_Add("phy_dynamic", GV_PhyDynamic, nullptr, false);
    Variable_BuiltIn_Add("phy_kinematic", GV_PhyKinematic, nullptr, false);
    Variable_BuiltIn_Add("phy_sleeping", GV_PhySleeping, nullptr, false);
    Variable_BuiltIn_Add("phy_position_xprevious", GV_PhyPositionXprevious, nullptr, false);
    Variable_BuiltIn_Add("phy_position_yprevious", GV_PhyPositionYprevious, nullptr, false);
    Variable_BuiltIn_Add("phy_collision_points", GV_PhyCollisionPoints, nullptr, false);
    Variable_BuiltIn_Add("phy_collision_x", GV_PhyCollisionX, nullptr, false);
    Variable_BuiltIn_Add("phy_collision_y", GV_PhyCollisionY, nullptr, false);
    Variable_BuiltIn_Add("phy_col_normal_x", GV_PhyColNormalX, nullptr, false);
    Variable_BuiltIn_Add("phy_col_normal_y", GV_PhyColNormalY, nullptr, false);
    // These last three describe the display and the run more than an instance, yet they are
    // registered here. Moving them to the game-wide list would change their ids and those of the
    // entries they pass.
    Variable_BuiltIn_Add("display_aa", GV_DisplayAa, nullptr, false);
    Variable_BuiltIn_Add("delta_time", GV_DeltaTime, nullptr, false);
    Variable_BuiltIn_Add("webgl_enabled", GV_WebglEnabled, nullptr, false);
}

// Continues the numbering after the instance variables: 78 writable entries (ids 85 to 162), 39
// read-only ones (163 to 201), then the platform's. Run before InitLocalVariables, it would take
// the low ids instead.
void InitGlobalVariables()
{
    // The array index selects the script argument. Reading outside the arguments passed shows an
    // error and yields undefined. Writing first maps an index outside 0 to 15 to slot 0, so
    // argument[20] = v stores into argument 0 if the script received one.
    Variable_BuiltIn_Add("argument", GV_Argument, SV_Argument, false);
    // The numbered forms fix the argument and pass the array index on to the value it holds, so
    // argument0[3] reaches element 3 of an array in argument 0. In a script given two arguments,
    // reading argument2 quietly gives undefined, while writing it shows an error and fails.
    Variable_BuiltIn_Add("argument0", GV_Argument0, SV_Argument0, false);
    Variable_BuiltIn_Add("argument1", GV_Argument1, SV_Argument1, false);
    Variable_BuiltIn_Add("argument2", GV_Argument2, SV_Argument2, false);
    Variable_BuiltIn_Add("argument3", GV_Argument3, SV_Argument3, false);
    Variable_BuiltIn_Add("argument4", GV_Argument4, SV_Argument4, false);
    Variable_BuiltIn_Add("argument5", GV_Argument5, SV_Argument5, false);
    Variable_BuiltIn_Add("argument6", GV_Argument6, SV_Argument6, false);
    Variable_BuiltIn_Add("argument7", GV_Argument7, SV_Argument7, false);
    Variable_BuiltIn_Add("argument8", GV_Argument8, SV_Argument8, false);
    Variable_BuiltIn_Add("argument9", GV_Argument9, SV_Argument9, false);
    Variable_BuiltIn_Add("argument10", GV_Argument10, SV_Argument10, false);
    Variable_BuiltIn_Add("argument11", GV_Argument11, SV_Argument11, false);
    Variable_BuiltIn_Add("argument12", GV_Argument12, SV_Argument12, false);
    Variable_BuiltIn_Add("argument13", GV_Argument13, SV_Argument13, false);
    Variable_BuiltIn_Add("argument14", GV_Argument14, SV_Argument14, false);
    // The accessors for argument0 to argument15 come from one macro, and MAX_ARGUMENTS is 16 to
    // match. Another numbered argument would need the constant, the macro use, the declaration and
    // this list changed together.
    Variable_BuiltIn_Add("argument15", GV_Argument15, SV_Argument15, false);
    // Assigning does not store the value but asks Command_GotoRoom for the room change. The number
    // is rounded to nearest with ties to even, so 2.5 asks for room 2 and 3.5 for room 4.
    Variable_BuiltIn_Add("room", GV_Room, SV_Room, false);
    Variable_BuiltIn_Add("transition_kind", GV_TransitionKind, SV_TransitionKind, false);
    // The setter accepts a value and discards it, and the getter gives 0. It is kept non-null so
    // that an assignment still finds an accessor.
    Variable_BuiltIn_Add("transition_steps", GV_TransitionSteps, SV_TransitionSteps, false);
    Variable_BuiltIn_Add("score", GV_Score, SV_Score, false);
    // The new value is stored before the event is raised, so handlers read the updated count. Only
    // the crossing counts: going from 1 to 0 raises it, going from 0 to -1 does not.
    Variable_BuiltIn_Add("lives", GV_Lives, SV_Lives, false);
    // Unlike lives, health keeps its fraction. Setting it to 0.4 leaves it above 0 and raises
    // nothing, whereas lives set to 0.4 rounds to 0 and does raise its event.
    Variable_BuiltIn_Add("health", GV_Health, SV_Health, false);
    Variable_BuiltIn_Add("room_width", GV_RoomWidth, SV_RoomWidth, false);
    Variable_BuiltIn_Add("room_height", GV_RoomHeight, SV_RoomHeight, false);
    Variable_BuiltIn_Add("room_caption", GV_RoomCaption, SV_RoomCaption, false);
    Variable_BuiltIn_Add("room_speed", GV_RoomSpeed, SV_RoomSpeed, false);
    Variable_BuiltIn_Add("room_persistent", GV_RoomPersistent, SV_RoomPersistent, false);
    Variable_BuiltIn_Add("background_color", GV_BackgroundColor, SV_BackgroundColor, false);
    Variable_BuiltIn_Add("background_showcolor", GV_BackgroundShowcolor, SV_BackgroundShowcolor, false);
    // The British spellings reuse the accessors of background_color and background_showcolor, so
    // both names work on the same state while holding separate ids (113 and 115 for the colour
    // itself).
    Variable_BuiltIn_Add("background_colour", GV_BackgroundColor, SV_BackgroundColor, false);
    Variable_BuiltIn_Add("background_showcolour", GV_BackgroundShowcolor, SV_BackgroundShowcolor, false);
    Variable_BuiltIn_Add("background_visible", GV_BackgroundVisible, SV_BackgroundVisible, false);
    Variable_BuiltIn_Add("background_foreground", GV_BackgroundForeground, SV_BackgroundForeground, false);
    Variable_BuiltIn_Add("background_index", GV_BackgroundIndex, SV_BackgroundIndex, false);
    Variable_BuiltIn_Add("background_x", GV_BackgroundX, SV_BackgroundX, false);
    Variable_BuiltIn_Add("background_y", GV_BackgroundY, SV_BackgroundY, false);
    Variable_BuiltIn_Add("background_htiled", GV_BackgroundHtiled, SV_BackgroundHtiled, false);
    Variable_BuiltIn_Add("background_vtiled", GV_BackgroundVtiled, SV_BackgroundVtiled, false);
    Variable_BuiltIn_Add("background_xscale", GV_BackgroundXscale, SV_BackgroundXscale, false);
    Variable_BuiltIn_Add("background_yscale", GV_BackgroundYscale, SV_BackgroundYscale, false);
    Variable_BuiltIn_Add("background_hspeed", GV_BackgroundHspeed, SV_BackgroundHspeed, false);
    Variable_BuiltIn_Add("background_vspeed", GV_BackgroundVspeed, SV_BackgroundVspeed, false);
    Variable_BuiltIn_Add("background_blend", GV_BackgroundBlend, SV_BackgroundBlend, false);
    Variable_BuiltIn_Add("background_alpha", GV_BackgroundAlpha, SV_BackgroundAlpha, false);
    Variable_BuiltIn_Add("view_enabled", GV_ViewEnabled, SV_ViewEnabled, false);
    Variable_BuiltIn_Add("view_visible", GV_ViewVisible, SV_ViewVisible, false);
    Variable_BuiltIn_Add("view_xview", GV_ViewXview, SV_ViewXview, false);
    Variable_BuiltIn_Add("view_yview", GV_ViewYview, SV_ViewYview, false);
    Variable_BuiltIn_Add("view_wview", GV_ViewWview, SV_ViewWview, false);
    Variable_BuiltIn_Add("view_hview", GV_ViewHview, SV_ViewHview, false);
    Variable_BuiltIn_Add("view_xport", GV_ViewXport, SV_ViewXport, false);
    Variable_BuiltIn_Add("view_yport", GV_ViewYport, SV_ViewYport, false);
    Variable_BuiltIn_Add("view_wport", GV_ViewWport, SV_ViewWport, false);
    Variable_BuiltIn_Add("view_hport", GV_ViewHport, SV_ViewHport, false);
    Variable_BuiltIn_Add("view_angle", GV_ViewAngle, SV_ViewAngle, false);
    Variable_BuiltIn_Add("view_hborder", GV_ViewHborder, SV_ViewHborder, false);
    Variable_BuiltIn_Add("view_vborder", GV_ViewVborder, SV_ViewVborder, false);
    Variable_BuiltIn_Add("view_hspeed", GV_ViewHspeed, SV_ViewHspeed, false);
    Variable_BuiltIn_Add("view_vspeed", GV_ViewVspeed, SV_ViewVspeed, false);
    Variable_BuiltIn_Add("view_object", GV_ViewObject, SV_ViewObject, false);
    Variable_BuiltIn_Add("view_surface_id", GV_ViewSurfaceID, SV_ViewSurfaceID, false);
    Variable_BuiltIn_Add("view_camera", GV_ViewCamera, SV_ViewCamera, false);
    Variable_BuiltIn_Add("mouse_button", GV_MouseButton, SV_MouseButton, false);
    Variable_BuiltIn_Add("mouse_lastbutton", GV_MouseLastbutton, SV_MouseLastbutton, false);
    Variable_BuiltIn_Add("keyboard_key", GV_KeyboardKey, SV_KeyboardKey, false);
    Variable_BuiltIn_Add("keyboard_lastkey", GV_KeyboardLastkey, SV_KeyboardLastkey, false);
    Variable_BuiltIn_Add("keyboard_lastchar", GV_KeyboardLastchar, SV_KeyboardLastchar, false);
    Variable_BuiltIn_Add("keyboard_string", GV_KeyboardString, SV_KeyboardString, false);
    Variable_BuiltIn_Add("cursor_sprite", GV_CursorSprite, SV_CursorSprite, false);
    // The show_ flags are true when the rounded value is above 0, so 0.5 rounds to 0 and gives
    // false while 0.6 gives true. Setting show_score also records that it was set explicitly,
    // which show_lives and show_health do not do.
    Variable_BuiltIn_Add("show_score", GV_ShowScore, SV_ShowScore, false);
    Variable_BuiltIn_Add("show_lives", GV_ShowLives, SV_ShowLives, false);
    Variable_BuiltIn_Add("show_health", GV_ShowHealth, SV_ShowHealth, false);
    // The caption setters share the string's holder by taking a reference, and do so before
    // dropping the old one, so assigning a caption to itself is harmless. A value that is not a
    // string changes nothing and still reports success.
    Variable_BuiltIn_Add("caption_score", GV_CaptionScore, SV_CaptionScore, false);
    Variable_BuiltIn_Add("caption_lives", GV_CaptionLives, SV_CaptionLives, false);
    Variable_BuiltIn_Add("caption_health", GV_CaptionHealth, SV_CaptionHealth, false);
    // The threshold here is the unrounded 0.5, so 0.5 counts as true, unlike in the show_ flags.
    Variable_BuiltIn_Add("error_occurred", GV_ErrorOccurred, SV_ErrorOccurred, false);
    Variable_BuiltIn_Add("error_last", GV_ErrorLast, SV_ErrorLast, false);

    // The read-only part of the game-wide list starts here at id 163.
    Variable_BuiltIn_Add("argument_relative", GV_ArgumentRelative, nullptr, false);
    // This count is also the bound that the argument accessors check, so the valid indexes run
    // from 0 to argument_count - 1.
    Variable_BuiltIn_Add("argument_count", GV_ArgumentCount, nullptr, false);
    Variable_BuiltIn_Add("debug_mode", GV_DebugMode, nullptr, false);
    // This and the next two are constants exposed as variables: their getters build the value on
    // each read, with no state behind them.
    Variable_BuiltIn_Add("pointer_invalid", GV_PointerInvalid, nullptr, false);
    Variable_BuiltIn_Add("pointer_null", GV_PointerNull, nullptr, false);
    Variable_BuiltIn_Add("undefined", GV_Undefined, nullptr, false);
    Variable_BuiltIn_Add("room_first", GV_RoomFirst, nullptr, false);
    Variable_BuiltIn_Add("room_last", GV_RoomLast, nullptr, false);
    Variable_BuiltIn_Add("game_id", GV_GameId, nullptr, false);
    Variable_BuiltIn_Add("game_guid", GV_GameGuid, nullptr, false);
    Variable_BuiltIn_Add("game_display_name", GV_GameDisplayName, nullptr, false);
    Variable_BuiltIn_Add("game_project_name", GV_GameProjectName, nullptr, false);
    Variable_BuiltIn_Add("game_save_id", GV_GameSaveId, nullptr, false);
    Variable_BuiltIn_Add("working_directory", GV_WorkingDirectory, nullptr, false);
    // The text for this and program_directory is built anew for each read, copied into the result
    // and then freed, so repeated reads cost an allocation each.
    Variable_BuiltIn_Add("temp_directory", GV_TempDirectory, nullptr, false);
    Variable_BuiltIn_Add("program_directory", GV_ProgramDirectory, nullptr, false);
    Variable_BuiltIn_Add("instance_count", GV_InstanceCount, nullptr, false);
    // The getter walks the room's linked list from its head, so reading index i takes i steps. A
    // script loop over 100 instances makes 4950 steps in total, and an index outside the list
    // gives -4.
    Variable_BuiltIn_Add("instance_id", GV_InstanceId, nullptr, false);
    Variable_BuiltIn_Add("background_width", GV_BackgroundWidth, nullptr, false);
    Variable_BuiltIn_Add("background_height", GV_BackgroundHeight, nullptr, false);
    Variable_BuiltIn_Add("view_current", GV_ViewCurrent, nullptr, false);
    Variable_BuiltIn_Add("mouse_x", GV_MouseX, nullptr, false);
    Variable_BuiltIn_Add("mouse_y", GV_MouseY, nullptr, false);
    Variable_BuiltIn_Add("fps", GV_Fps, nullptr, false);
    Variable_BuiltIn_Add("fps_real", GV_FpsReal, nullptr, false);
    Variable_BuiltIn_Add("current_time", GV_CurrentTime, nullptr, false);
    // The calendar getters each make their own CurrentTimeToTM call, so values read one after
    // another can straddle a tick. Year and month are shifted from the C tm fields: tm_year 124
    // reads as 2024 and tm_mon 0 as 1. The weekday is passed on as it is, with 0 for Sunday.
    Variable_BuiltIn_Add("current_year", GV_CurrentYear, nullptr, false);
    Variable_BuiltIn_Add("current_month", GV_CurrentMonth, nullptr, false);
    Variable_BuiltIn_Add("current_day", GV_CurrentDay, nullptr, false);
    Variable_BuiltIn_Add("current_weekday", GV_CurrentWeekday, nullptr, false);
    Variable_BuiltIn_Add("current_hour", GV_CurrentHour, nullptr, false);
    Variable_BuiltIn_Add("current_minute", GV_CurrentMinute, nullptr, false);
    Variable_BuiltIn_Add("current_second", GV_CurrentSecond, nullptr, false);
    Variable_BuiltIn_Add("event_type", GV_EventType, nullptr, false);
    Variable_BuiltIn_Add("event_number", GV_EventNumber, nullptr, false);
    Variable_BuiltIn_Add("event_object", GV_EventObject, nullptr, false);
    Variable_BuiltIn_Add("event_action", GV_EventAction, nullptr, false);
    Variable_BuiltIn_Add("secure_mode", GV_SecureMode, nullptr, false);
    // Reading this has a side effect: the getter sets g_ApplicationSurfaceSeen, so even a read
    // whose result is dropped leaves a mark.
    Variable_BuiltIn_Add("application_surface", GV_ApplicationSurface, nullptr, false);

    // The platform's variables come last, so however many are registered there, the ids 0 to 201
    // above stay the same.
    InitZumoBuiltInVariables();
}
