// The sound, room, timing and timeline actions and the information, game and resource actions.
// Sounds go to the audio engine when the game uses it, else to the legacy sound layer; rooms
// and the game are changed through the game loop's requests; the replace actions reload a
// resource from a file of the save area or the bundle, keeping the resource's own settings.

#include "gameplay/ActionSupport.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "audio/Audio.h"
#include "audio/AudioNoise.h"
#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Timing.h"
#include "gameloop/Command.h"
#include "gameloop/Run.h"
#include "gameloop/SaveGame.h"
#include "gameplay/DialogSupport.h"
#include "gameplay/SplashFunctions.h"
#include "platform/Dialogs.h"
#include "platform/IO.h"
#include "platform/SupportFile.h"
#include "render/Display.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomTable.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// The priority of a sound the actions play on the audio engine.
constexpr double SOUND_PRIORITY = 1.0;
// The longest sleep, in microseconds: the 64-bit count of any finite double is kept in range.
constexpr double SLEEP_LIMIT_US = 9.0e18;

void F_ActionSound(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The script action and the direct entry for compiled code share one body, so a change there
    // reaches both.
    KZQSL_action_sound(KZGetInt32(args, 0), KZGetBool(args, 1));
}

void F_ActionEndSound(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_action_end_sound(KZGetInt32(args, 0)); }

// Unlike playing or stopping, asking about a sound that does not exist shows no message on the
// legacy layer: playing stays false and the result is 0.
void F_ActionIfSound(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    bool playing = false;
    if (g_UseNewAudio)
        playing = Audio_SoundIsPlaying(index);
    else if (CSound* sound = Sound_Data(index))
        playing = SND_IsPlaying(sound->m_pFileName, sound->GetSoundId());
    Result_SetReal(result, playing ? 1.0 : 0.0);
}

void F_ActionAnotherRoom(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_GotoRoom(KZGetInt32(args, 0)); }

void F_ActionCurrentRoom(RValue&, CInstance*, CInstance*, int, RValue*) { Command_CurrentRoom(); }

void F_ActionPreviousRoom(RValue&, CInstance*, CInstance*, int, RValue*) { Command_PreviousRoom(); }

void F_ActionNextRoom(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_action_next_room(); }

// Answers 1 unless the current room is the first one; the test compares room indices and does not
// change the room.
void F_ActionIfPreviousRoom(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, Current_Room != Room_First() ? 1.0 : 0.0);
}

// The mirror of the previous-room question, measured against the last room.
void F_ActionIfNextRoom(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, Current_Room != Room_Last() ? 1.0 : 0.0);
}

void F_ActionSetAlarm(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // The step count comes first and the alarm number second. Both are ints, so a swapped pair
    // would still compile.
    KZQSL_action_set_alarm(self, KZGetInt32(args, 0), KZGetInt32(args, 1));
}

void F_ActionSleep(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const double milliseconds = KZGetReal(args, 0);
    // When asked to redraw, the room is drawn and its frame finished before the pause, so the
    // player sees the present state while the game sleeps. A new frame is then started, so that
    // drawing done later has one open.
    if (KZGetBool(args, 1)) {
        Draw_Room();
        GR_D3D_Finish_Frame(true);
        GR_D3D_Start_Frame();
    }
    // NOTE: in 64 bits: the microseconds of a sleep of a few seconds overflow 32.
    const double us = std::round(milliseconds * 1000.0);
    // Zero, negative and NaN lengths all fail this test and do not sleep, and so does anything
    // that rounds to zero: 0.0004 ms is 0.4 microseconds, which becomes 0. An infinite length is
    // cut to 9.0e18, which still fits int64_t, so the cast stays defined.
    if (us > 0.0)
        Timing_Sleep((int64_t)(us < SLEEP_LIMIT_US ? us : SLEEP_LIMIT_US));
}

void F_ActionSetTimeline(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int timeline = KZGetInt32(args, 0);
    const float position = KZGetFloat(args, 1);
    // The arguments are read before this test, so they are converted the same way whether or not
    // there is an instance.
    if (!self)
        return;
    self->i_timelineindex = timeline;
    // The position replaces the old one even while the relative flag is set; only the separate
    // position action adds to it.
    self->i_timelineposition = position;
    self->SetTimelineRunning(true);
}

// With the relative flag on, 10 given at position 25 leads to 35; with it off, to 10. The running
// state is not touched.
void F_ActionSetTimelinePosition(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float position = KZGetFloat(args, 0);
    if (self)
        self->i_timelineposition = Action_Amount(position, self->i_timelineposition);
}

// Follows the same rule as the position: the amount is added to the present speed when the flag is
// on and replaces it otherwise.
void F_ActionSetTimelineSpeed(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const float speed = KZGetFloat(args, 0);
    if (self)
        self->i_timelinespeed = Action_Amount(speed, self->i_timelinespeed);
}

// start 0 runs the timeline at once, loop 1 makes it loop (the editor's list choices).
void F_ActionTimelineSet(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int timeline = KZGetInt32(args, 0);
    const float position = KZGetFloat(args, 1);
    const int start = KZGetInt32(args, 2);
    const int loop = KZGetInt32(args, 3);
    if (!self)
        return;
    self->i_timelineindex = timeline;
    self->i_timelineposition = position;
    // The argument is a list index and not a flag: 0 starts the timeline and every other value
    // leaves it stopped, so passing 1 for "yes" has the opposite effect.
    self->SetTimelineRunning(start == 0);
    self->i_timelineloop = loop == 1;
}

void F_ActionTimelineStart(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    if (self)
        self->SetTimelineRunning(true);
}

// Keeps the position, so a later start carries on from the same place.
void F_ActionTimelinePause(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    if (self)
        self->SetTimelineRunning(false);
}

// Differs from pausing by going back to position 0 first; the timeline index is kept, so a later
// start runs the same timeline from its beginning.
void F_ActionTimelineStop(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    if (!self)
        return;
    self->i_timelineposition = 0.0f;
    self->SetTimelineRunning(false);
}

// ---- Information, game and resources ----

// Shown as show_message shows it, so that a run without a window writes it to the log
// instead of waiting for a click on a box nobody can see.
void F_ActionMessage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    {
        // The inner block ends the modal state as soon as the box is closed, before the input is
        // cleared, while the text outlives both.
        CModalDialog modal;
        ShowMessage(text.get());
    }
    // Clearing comes last so that input gathered while the message was up is not taken for input
    // to the game.
    IO_Clear();
}

// No information is displayed; the input clearing is the only effect left of this action.
void F_ActionShowInfo(RValue&, CInstance*, CInstance*, int, RValue*) { IO_Clear(); }

void F_ActionEndGame(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_action_end_game(); }

void F_ActionRestartGame(RValue&, CInstance*, CInstance*, int, RValue*) { KZQSL_action_restart_game(); }

void F_ActionSaveGame(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_SaveGame(Arg_Text(args, 0)); }

void F_ActionLoadGame(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_LoadGame(Arg_Text(args, 0)); }

// The checks of the replace actions: the resource exists and so does the file.
bool CanReplace(bool exists, const char* file)
{
    // The resource is tested before the file, so when both are missing only the first message
    // appears.
    if (!exists) {
        Error_Show_Action("Trying to replace non-existing resource.", false);
        return false;
    }
    if (!FileExists(file)) {
        Error_Show_Action("File does not exist.", false);
        return false;
    }
    return true;
}

void F_ActionReplaceSprite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const char* file = Arg_Text(args, 1);
    const int images = KZGetInt32(args, 2);
    // The pointer may be null here. It is dereferenced only after CanReplace has returned true, so
    // the settings must stay inside the guarded call.
    const CSprite* sprite = Sprite_Data(index);
    if (CanReplace(sprite != nullptr, file))
        Sprite_Replace(index, file, images, sprite->m_precise, sprite->m_transparent, sprite->m_smooth,
                       sprite->m_preload, sprite->m_xOrigin, sprite->m_yOrigin);
}

void F_ActionReplaceSound(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const char* file = Arg_Text(args, 1);
    const CSound* sound = Sound_Data(index);
    // The kind and preload setting are taken from the sound being replaced, so the script supplies
    // only the index and the file.
    if (CanReplace(sound != nullptr, file))
        Sound_Replace(index, file, sound->m_kind, sound->m_preload);
}

void F_ActionReplaceBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const char* file = Arg_Text(args, 1);
    const CBackground* background = Background_Data(index);
    // The present transparency, smoothing and preload settings are handed back in, because the
    // action has no arguments for them.
    if (CanReplace(background != nullptr, file))
        Background_Replace(index, file, background->GetTransparent(), background->Smooth(), background->GetPreload());
}

// Kept apart from the information rows but registered directly before them, so a row added here
// moves the indices of that table and of every family after it.
const SFunctionEntry s_flow[] = {
    {"action_sound", F_ActionSound, 2},
    {"action_end_sound", F_ActionEndSound, 1},
    {"action_if_sound", F_ActionIfSound, 1},
    {"action_another_room", F_ActionAnotherRoom, 1},
    {"action_current_room", F_ActionCurrentRoom, 0},
    {"action_previous_room", F_ActionPreviousRoom, 0},
    {"action_next_room", F_ActionNextRoom, 0},
    {"action_if_previous_room", F_ActionIfPreviousRoom, 0},
    {"action_if_next_room", F_ActionIfNextRoom, 0},
    {"action_set_alarm", F_ActionSetAlarm, 2},
    {"action_sleep", F_ActionSleep, 2},
    {"action_set_timeline", F_ActionSetTimeline, 2},
    {"action_set_timeline_position", F_ActionSetTimelinePosition, 1},
    {"action_set_timeline_speed", F_ActionSetTimelineSpeed, 1},
    {"action_timeline_set", F_ActionTimelineSet, 4},
    {"action_timeline_start", F_ActionTimelineStart, 0},
    {"action_timeline_pause", F_ActionTimelinePause, 0},
    {"action_timeline_stop", F_ActionTimelineStop, 0},
};

// The video row points straight at the splash function, so that action has no wrapper here.
const SFunctionEntry s_info[] = {
    {"action_message", F_ActionMessage, 1},
    {"action_show_info", F_ActionShowInfo, 0},
    {"action_show_video", F_ShowVideo, 3, true},
    {"action_end_game", F_ActionEndGame, 0},
    {"action_restart_game", F_ActionRestartGame, 0},
    {"action_save_game", F_ActionSaveGame, 1},
    {"action_load_game", F_ActionLoadGame, 1},
    {"action_replace_sprite", F_ActionReplaceSprite, 3, true},
    {"action_replace_sound", F_ActionReplaceSound, 2, true},
    {"action_replace_background", F_ActionReplaceBackground, 2, true},
};

} // namespace

// Must run before AddActionInfoFunctions, as InitActionFunctions does, because indices follow the
// order of registration.
void AddActionFlowFunctions() { Family_Register(s_flow, std::size(s_flow)); }

void AddActionInfoFunctions() { Family_Register(s_info, std::size(s_info)); }

void KZQSL_action_sound(int sound, bool loop)
{
    // On the audio engine the index is passed on without a lookup, so the missing-sound message
    // below belongs to the legacy layer alone.
    if (g_UseNewAudio) {
        Audio_PlaySound(sound, SOUND_PRIORITY, loop ? 1 : 0);
        return;
    }
    CSound* data = Sound_Data(sound);
    if (!data) {
        Error_Show_Action("Trying to play non-existing sound.", false);
        return;
    }
    SND_Play(data->m_pFileName, data->GetSoundId(), loop);
}

void KZQSL_action_end_sound(int sound)
{
    if (g_UseNewAudio) {
        Audio_StopSound(sound);
        return;
    }
    CSound* data = Sound_Data(sound);
    if (!data) {
        Error_Show_Action("Trying to stop non-existing sound.", false);
        return;
    }
    // Stops by the same file name and sound id that playing passes to SND_Play, so the two calls
    // have to keep using the same pair.
    SND_Stop(data->m_pFileName, data->GetSoundId());
}

void KZQSL_action_next_room() { Command_NextRoom(); }

void KZQSL_action_set_alarm(CInstance* self, int steps, int alarm)
{
    if (!self)
        return;
    // A stopped alarm (-1) is simply set: relative steps count from 0.
    const int current = self->GetTimer(alarm);
    // With the flag on, 30 steps on an alarm at 10 give 40, while on a stopped alarm they give 30
    // and not 29.
    if (Argument_Relative && current >= 0) {
        // The sum is taken in 64 bits and capped: 2147483647 steps on an alarm at 10 stay
        // 2147483647 instead of wrapping to a negative number. No lower cap is needed, because
        // current is not negative here and steps already fits an int.
        const int64_t sum = (int64_t)steps + current;
        steps = sum > INT32_MAX ? INT32_MAX : (int)sum;
    }
    self->SetTimer(alarm, steps);
}

void KZQSL_action_end_game() { Command_EndGame(); }

void KZQSL_action_restart_game() { Command_RestartGame(); }
