// Script functions that play and control voices, ask about sounds, make streams, drive sync
// groups and switch the audio debug display, and the music functions kept only by name. Every
// one returns at once, its result undefined, while audio is off.

#include "audio/functions/AudioFunctions.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "drawing/functions/ResourceSupport.h"

#include <iterator>

namespace {

using namespace audio_functions;

void F_AudioPlaySound(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    // Sound and priority are read first and the integer last, in the call, which keeps the reads
    // in argument order.
    const int sound = KZGetInt32(args, 0);
    const double priority = KZGetReal(args, 1);
    Result_SetReal(result, Audio_PlaySound(sound, priority, KZGetInt32(args, 2)));
}

void F_AudioPlaySoundAt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int sound = KZGetInt32(args, 0);
    double v[6];
    // Arguments 1 to 6 are the six reals, which leaves the loop flag at 7 and the closing real at
    // 8. With the sound at 0 that makes the 9 arguments of the row.
    for (int i = 0; i < 6; ++i)
        v[i] = KZGetReal(args, 1 + i);
    const int loop = KZGetInt32(args, 7);
    // The last real can be read inside the call because the other arguments are already in locals,
    // so it is still the last one read.
    Result_SetReal(result, Audio_PlaySoundAt(sound, v[0], v[1], v[2], v[3], v[4], v[5], loop, KZGetReal(args, 8)));
}

// The functions of no argument and no result.
template <void (*Act)()>
void F_AudioAll(RValue&, CInstance*, CInstance*, int, RValue*)
{
    if (!g_fNoAudio)
        Act();
}

// F_AudioAll needs a function without parameters, and Audio_StopAll takes one. This wrapper fixes
// that argument to false for audio_stop_all.
void StopAllSoftly() { Audio_StopAll(false); }

void F_AudioSystem(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Asks the engine even though it takes no script argument. While audio is off the result stays
    // undefined, so it is not 0 then.
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_Model() ? 1.0 : 0.0);
}

void F_AudioGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Stores a string result, which the shared number and bool templates cannot do.
    if (!g_fNoAudio)
        Result_SetString(result, Audio_GetName(KZGetInt32(args, 0)));
}

void F_AudioCreateStream(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The argument is a string and the result a number; that number is what audio_destroy_stream
    // takes as its argument.
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_CreateStream(KZGetString(args, 0)));
}

void F_AudioCreateSyncGroup(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Only a value above 0 counts as true: 1 gives true, while 0 and -1 give false.
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_CreateSyncGroup(KZGetInt32(args, 0) > 0));
}

void F_AudioPlayInSyncGroup(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int group = KZGetInt32(args, 0);
    // The group is read before the sound, and the engine's number is returned as it is.
    Result_SetReal(result, Audio_PlayInSyncGroup(group, KZGetInt32(args, 1)));
}

// The sync-group controls: one group argument, the result 0.
template <void (*Act)(int)>
void F_AudioSyncControl(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    Act(KZGetInt32(args, 0));
    // The 0 is written after the call whatever the engine did, so it tells the script nothing
    // about success. It only makes the result a number instead of undefined.
    Result_SetReal(result, 0.0);
}

void F_AudioDebug(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    // Uses the same threshold as audio_create_sync_group: 1 switches the display on, 0 or a
    // negative number switches it off.
    Audio_Debug(KZGetInt32(args, 0) > 0);
    Result_SetReal(result, 0.0);
}

// The music functions kept by name only: one line on the debug console, nothing else.
template <const char* Line, bool Zero>
void F_AudioDeprecated(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // With audio off even the console line is left out, so these functions keep to the same rule
    // as the working ones.
    if (g_fNoAudio)
        return;
    // The text is passed as data for "%s", so a percent sign in it would be printed and not taken
    // as a format. The line break is part of Line itself.
    dbg_csol->Output("%s", Line);
    // Zero is true only for audio_music_is_playing, which therefore answers 0, meaning not
    // playing. The other five leave their result undefined.
    if (Zero)
        Result_SetReal(result, 0.0);
}

// These are named arrays because a string literal cannot be a template argument, while the address
// of an object with static storage can. Each array thus gives F_AudioDeprecated its own instance
// and its own line of text.
constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicIsPlaying[] = "audio_music_is_playing :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";

// Controls that return nothing use F_AudioOfId or F_AudioAll, questions use the Ask templates, and
// the sync-group controls use F_AudioSyncControl for their constant 0. Moving a row to a different
// template changes what scripts get back, even if the same engine function is called.
const SFunctionEntry s_rows[] = {
    {"audio_system", F_AudioSystem, 0, true},
    {"audio_play_sound", F_AudioPlaySound, 3, true},
    {"audio_play_sound_at", F_AudioPlaySoundAt, 9, true},
    {"audio_stop_sound", F_AudioOfId<Audio_StopSound>, 1, true},
    {"audio_pause_sound", F_AudioOfId<Audio_PauseSound>, 1, true},
    {"audio_resume_sound", F_AudioOfId<Audio_ResumeSound>, 1, true},
    {"audio_pause_all", F_AudioAll<Audio_PauseAll>, 0, true},
    {"audio_resume_all", F_AudioAll<Audio_ResumeAll>, 0, true},
    {"audio_stop_all", F_AudioAll<StopAllSoftly>, 0, true},
    {"audio_is_playing", F_AudioAskBool<Audio_SoundIsPlaying>, 1, true},
    {"audio_is_paused", F_AudioAskBool<Audio_SoundIsPaused>, 1, true},
    {"audio_exists", F_AudioAskBool<Audio_Exists>, 1, true},
    {"audio_get_type", F_AudioAskNumber<int, Audio_GetSoundType>, 1, true},
    {"audio_channel_num", F_AudioOfId<Audio_SetNumChannels>, 1, true},
    {"audio_get_name", F_AudioGetName, 1, true},
    {"audio_sound_length", F_AudioAskNumber<float, Audio_SoundLength>, 1, true},
    {"audio_create_stream", F_AudioCreateStream, 1, false},
    {"audio_destroy_stream", F_AudioAskNumber<int, Audio_DestroyStream>, 1, false},
    {"audio_create_sync_group", F_AudioCreateSyncGroup, 1, false},
    {"audio_destroy_sync_group", F_AudioSyncControl<Audio_DestroySyncGroup>, 1, false},
    {"audio_play_in_sync_group", F_AudioPlayInSyncGroup, 4, false},
    {"audio_start_sync_group", F_AudioSyncControl<Audio_StartSyncGroup>, 1, false},
    {"audio_pause_sync_group", F_AudioSyncControl<Audio_PauseSyncGroup>, 1, false},
    {"audio_resume_sync_group", F_AudioSyncControl<Audio_ResumeSyncGroup>, 1, false},
    {"audio_stop_sync_group", F_AudioSyncControl<Audio_StopSyncGroup>, 1, false},
    {"audio_sync_group_get_track_pos", F_AudioAskNumber<float, Audio_SyncGroupGetTrackPos>, 1, false},
    {"audio_sync_group_debug", F_AudioSyncControl<Audio_SyncGroupDebug>, 1, false},
    {"audio_sync_group_is_playing", F_AudioAskBool<Audio_SyncGroupIsPlaying>, 1, false},
    {"audio_debug", F_AudioDebug, 1, false},
    {"audio_play_music", F_AudioDeprecated<kPlayMusic, false>, 2, false},
    {"audio_stop_music", F_AudioDeprecated<kStopMusic, false>, 0, true},
    {"audio_pause_music", F_AudioDeprecated<kPauseMusic, false>, 0, true},
    {"audio_resume_music", F_AudioDeprecated<kResumeMusic, false>, 0, true},
    {"audio_music_is_playing", F_AudioDeprecated<kMusicIsPlaying, true>, 0, true},
    {"audio_music_gain", F_AudioDeprecated<kMusicGain, false>, 2, true},
};

} // namespace

// count is an output only: its value on entry is overwritten, and std::size keeps it in step with
// the table when rows change.
const SFunctionEntry* AudioPlayFunctions(size_t& count)
{
    count = std::size(s_rows);
    return s_rows;
}
