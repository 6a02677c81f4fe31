// The legacy sound functions act on the older sound layer's resources and sample table, and
// only while that layer is in use: in a run of the newer audio engine, or with audio off, they
// do nothing and report nothing (three 3D settings test only the audio-off flag). Effects,
// panning, tempo, search folder and 3D settings keep no state on this platform: those
// functions only check the sound and read their arguments. The audio-CD functions report a
// drive that plays nothing; "MCI_command" answers with empty text.

#include "audio/functions/SoundFunctions.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "audio/functions/AudioFunctions.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Support.h"
#include "drawing/functions/ResourceSupport.h"
#include "gameloop/QSLFunctions.h"

#include <iterator>

namespace {

// One flag is enough to switch the legacy layer off. It is asked again at each call, so a change
// of either flag takes effect at the next script call.
bool LegacyOff() { return g_fNoAudio || g_UseNewAudio; }

// The sound of index with its sample-table id; null (reported unless quiet) when there is none.
CSound* SoundOf(int32_t index, int& id, bool quiet = false)
{
    // On failure id is left as it was. Callers start it at -1 and use it only after a non-null
    // result, a rule that new callers have to keep.
    CSound* sound = Sound_Data(index);
    if (!sound) {
        // Only F_SoundIsPlaying asks quietly, since for it a missing sound is an ordinary answer
        // and not an error.
        if (!quiet)
            Error_Show_Action("Sound does not exist.", false);
        return nullptr;
    }
    // The index names the resource and this id names its sample; the SND_ calls below that take an
    // id want this one, not the script's index.
    id = sound->GetSoundId();
    return sound;
}

// The first argument's sound for a function that runs only with the legacy layer.
CSound* LegacySound(const RValue* args, int& id)
{
    // Null has two meanings here, layer off or no such sound, and callers stop in both cases. When
    // the layer is off the arguments are not even read and no error is shown, because the
    // conditional evaluates only one branch.
    return LegacyOff() ? nullptr : SoundOf(KZGetInt32(args, 0), id);
}

// The same for the 3D settings that a run of the newer engine also reaches.
CSound* Sound3D(const RValue* args, int& id)
{
    // Tests only g_fNoAudio, so in a run of the newer engine the sound is still looked up and a
    // missing one is still reported.
    return g_fNoAudio ? nullptr : SoundOf(KZGetInt32(args, 0), id);
}

// Reads count real arguments from first on, in order.
void ReadReals(const RValue* args, int first, double* out, int count)
{
    // The header has a function of the same name in the namespace audio_functions. This file does
    // not open that namespace, so the calls below reach this one without a clash.
    for (int i = 0; i < count; ++i)
        out[i] = KZGetReal(args, first + i);
}

// Shared by sound_play, sound_loop and KZQSL_sound_play. The flag test has to be here because
// KZQSL_sound_play comes in directly, without a wrapper that tests first.
void Play(int32_t index, bool loop)
{
    if (LegacyOff())
        return;
    int id = -1;
    CSound* sound = SoundOf(index, id);
    if (!sound)
        return;
    SND_Play(sound->m_pFileName, id, loop);
    // Applies the volume kept in the resource after the start, so a level given earlier through
    // sound_volume also holds for this play.
    SND_Set_Volume(id, sound->m_volume, 1);
}

void F_SoundPlay(RValue&, CInstance*, CInstance*, int, RValue* args) { Play(KZGetInt32(args, 0), false); }

// Tests the flags before it reads its argument, and Play tests them again. F_SoundPlay and
// F_SoundStop leave the test to the shared function, so they read their argument even with the
// layer off.
void F_SoundLoop(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!LegacyOff())
        Play(KZGetInt32(args, 0), true);
}

// The counterpart of Play, shared by sound_stop and KZQSL_sound_stop, with its own flag test for
// the same reason. A missing sound is reported by SoundOf and nothing is stopped.
void Stop(int32_t index)
{
    if (LegacyOff())
        return;
    int id = -1;
    if (CSound* sound = SoundOf(index, id))
        SND_Stop(sound->m_pFileName, id);
}

void F_SoundStop(RValue&, CInstance*, CInstance*, int, RValue* args) { Stop(KZGetInt32(args, 0)); }

void F_SoundStopAll(RValue&, CInstance*, CInstance*, int, RValue*)
{
    // Needs no sound, so the flag test stands alone and the resource lookup is skipped.
    if (!LegacyOff())
        SND_StopAll();
}

void F_SoundIsPlaying(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (LegacyOff())
        return;
    int id = -1;
    CSound* sound = SoundOf(KZGetInt32(args, 0), id, true);
    // The && stops at a null sound, so neither the file name nor the id of a missing sound is
    // used; the script then gets 0. With the layer off the function has already returned and the
    // result is undefined, not 0.
    Result_SetReal(result, sound && SND_IsPlaying(sound->m_pFileName, id) ? 1.0 : 0.0);
}

void F_SoundVolume(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (CSound* sound = LegacySound(args, id)) {
        // The level is stored in the resource first and then applied from there. The stored value
        // is what Play uses later, so leaving out this line would make the setting last only until
        // the next play.
        sound->m_volume = KZGetReal(args, 1);
        SND_Set_Volume(id, sound->m_volume, 1);
    }
}

void F_SoundFade(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (LegacySound(args, id)) {
        // The target volume is not stored in the resource. After sound_volume(s, 0.8) and a fade
        // to 0, the next sound_play(s) sets 0.8 again.
        const double volume = KZGetReal(args, 1);
        SND_Set_Volume(id, volume, KZGetInt32(args, 2));
    }
}

void F_SoundPan(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    // The sound is looked up even though the panning itself keeps no state, so a wrong index still
    // shows the error message.
    if (LegacySound(args, id))
        SND_Set_Panning(id, KZGetReal(args, 1));
}

void F_SoundBackgroundTempo(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // A setting for the whole layer: there is no sound to check, and argument 0 is the value
    // itself.
    if (!LegacyOff())
        SND_Set_Global_Tempo(KZGetReal(args, 0));
}

void F_SoundGlobalVolume(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The value is read as a float here, while the volume of a single sound is read as a real.
    if (!LegacyOff())
        SND_Set_Global_Volume(KZGetFloat(args, 0));
}

void F_SoundSetSearchDirectory(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!LegacyOff())
        SND_Set_Search_Directory(KZGetString(args, 0));
}

void F_SoundEffectSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    // The effect number is read only when the sound exists; otherwise the call ends after the
    // error message.
    if (LegacySound(args, id))
        SND_Set_Effect(id, KZGetInt32(args, 1));
}

// Chorus and flanger share their arguments: four reals, an int, a real, an int.
template <void (*Set)(int, double, double, double, double, int, double, int)>
void F_SoundEffectModulated(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    double v[4];
    // With the sound at 0, the reals take arguments 1 to 4, the wave 5, the delay 6 and the last
    // integer 7, which gives the 8 arguments of both rows. The mixed types are why one ReadReals
    // call cannot take them all.
    ReadReals(args, 1, v, 4);
    const int wave = KZGetInt32(args, 5);
    const double delay = KZGetReal(args, 6);
    Set(id, v[0], v[1], v[2], v[3], wave, delay, KZGetInt32(args, 7));
}

void F_SoundEffectCompressor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    double v[6];
    // Six reals from argument 1 on, the last at index 6, so the row gives 7 arguments.
    ReadReals(args, 1, v, 6);
    SND_Set_Effect_Compressor(id, v[0], v[1], v[2], v[3], v[4], v[5]);
}

void F_SoundEffectEcho(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    double v[4];
    ReadReals(args, 1, v, 4);
    // The fifth setting is an integer and is read last, after the four reals, which keeps the
    // reads in argument order.
    SND_Set_Effect_Echo(id, v[0], v[1], v[2], v[3], KZGetInt32(args, 5));
}

void F_SoundEffectGargle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    // Kept in a local so that argument 1 is read before argument 2.
    const int rate = KZGetInt32(args, 1);
    SND_Set_Effect_Gargle(id, rate, KZGetInt32(args, 2));
}

void F_SoundEffectEqualizer(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    double v[3];
    // Three reals after the sound. Array size, count and the row's 4 arguments belong together.
    ReadReals(args, 1, v, 3);
    SND_Set_Effect_Equalizer(id, v[0], v[1], v[2]);
}

void F_SoundEffectReverb(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!LegacySound(args, id))
        return;
    double v[4];
    // Four reals like the echo, but with no integer after them, so the row gives 5 arguments and
    // not 6.
    ReadReals(args, 1, v, 4);
    SND_Set_Effect_Reverb(id, v[0], v[1], v[2], v[3]);
}

void F_Sound3DPosition(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    // The position uses LegacySound, so it also does nothing in a run of the newer engine. The
    // velocity, distance and cone below use Sound3D and go on in such a run.
    if (!LegacySound(args, id))
        return;
    double v[3];
    ReadReals(args, 1, v, 3);
    SND_3D_Set_Sound_Position(id, v[0], v[1], v[2]);
}

void F_Sound3DVelocity(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    // The early return covers both audio off and a missing sound; the reals are not read in either
    // case.
    if (!Sound3D(args, id))
        return;
    double v[3];
    ReadReals(args, 1, v, 3);
    SND_3D_Set_Sound_Velocity(id, v[0], v[1], v[2]);
}

void F_Sound3DDistance(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!Sound3D(args, id))
        return;
    double v[2];
    // Two reals only, at arguments 1 and 2.
    ReadReals(args, 1, v, 2);
    SND_3D_Set_Sound_Distance(id, v[0], v[1]);
}

void F_Sound3DCone(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    int id = -1;
    if (!Sound3D(args, id))
        return;
    double v[3];
    ReadReals(args, 1, v, 3);
    // The two variables are initialised from left to right, so argument 4 is read before argument
    // 5, and the real at 6 follows in the call. The three reals before them took arguments 1 to 3.
    const int inside = KZGetInt32(args, 4), outside = KZGetInt32(args, 5);
    SND_3D_Set_Sound_Cone(id, v[0], v[1], v[2], inside, outside, KZGetReal(args, 6));
}

// Audio-CD functions: no argument is used beyond being read.
void F_CDInit(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Init(); }
// The audio-CD functions test neither g_fNoAudio nor g_UseNewAudio, so those that answer set their
// result even while audio is off.
void F_CDPresent(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Present() ? 1.0 : 0.0); }
void F_CDNumber(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_NumberOfTracks()); }
void F_CDPlaying(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Playing() ? 1.0 : 0.0); }
void F_CDPaused(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Paused() ? 1.0 : 0.0); }
void F_CDTrack(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Track()); }
void F_CDLength(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Length()); }
void F_CDTrackLength(RValue& r, CInstance*, CInstance*, int, RValue* args)
{
    // The track number is passed on without a range check here.
    Result_SetReal(r, CD_TrackLength(KZGetInt32(args, 0)));
}
void F_CDPosition(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_Position()); }
void F_CDTrackPosition(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, CD_TrackPosition()); }
void F_CDPlay(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Read into a local so that the first argument is taken before the second.
    const int first = KZGetInt32(args, 0);
    CD_Play(first, KZGetInt32(args, 1));
}
void F_CDStop(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Stop(); }
void F_CDPause(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Pause(); }
void F_CDResume(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Resume(); }
void F_CDSetPosition(RValue&, CInstance*, CInstance*, int, RValue* args) { CD_SetPosition(KZGetInt32(args, 0)); }
void F_CDSetTrackPosition(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CD_SetTrackPosition(KZGetInt32(args, 0));
}
void F_CDOpenDoor(RValue&, CInstance*, CInstance*, int, RValue*) { CD_OpenDoor(); }
void F_CDCloseDoor(RValue&, CInstance*, CInstance*, int, RValue*) { CD_CloseDoor(); }

// Tests no flag and does not read its argument, so the answer is the same for each command and in
// each audio mode.
void F_MCICommand(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetString(result, ""); }

// The first eleven rows leave out the fourth value, which then takes the default of that field in
// SFunctionEntry. The number in each row covers the arguments its wrapper reads by fixed index, so
// a wrapper that reads one more needs its row raised too.
const SFunctionEntry s_functions[] = {
    {"sound_play", F_SoundPlay, 1},
    {"sound_loop", F_SoundLoop, 1},
    {"sound_stop", F_SoundStop, 1},
    {"sound_stop_all", F_SoundStopAll, 0},
    {"sound_isplaying", F_SoundIsPlaying, 1},
    {"sound_volume", F_SoundVolume, 2},
    {"sound_fade", F_SoundFade, 3},
    {"sound_pan", F_SoundPan, 2},
    {"sound_background_tempo", F_SoundBackgroundTempo, 1},
    {"sound_global_volume", F_SoundGlobalVolume, 1},
    {"sound_set_search_directory", F_SoundSetSearchDirectory, 1},
    {"sound_effect_set", F_SoundEffectSet, 2, true},
    {"sound_effect_chorus", F_SoundEffectModulated<SND_Set_Effect_Chorus>, 8, true},
    {"sound_effect_compressor", F_SoundEffectCompressor, 7, true},
    {"sound_effect_echo", F_SoundEffectEcho, 6, true},
    {"sound_effect_flanger", F_SoundEffectModulated<SND_Set_Effect_Flanger>, 8, true},
    {"sound_effect_gargle", F_SoundEffectGargle, 3, true},
    {"sound_effect_equalizer", F_SoundEffectEqualizer, 4, true},
    {"sound_effect_reverb", F_SoundEffectReverb, 5, true},
    {"sound_3d_set_sound_position", F_Sound3DPosition, 4, true},
    {"sound_3d_set_sound_velocity", F_Sound3DVelocity, 4, true},
    {"sound_3d_set_sound_distance", F_Sound3DDistance, 3, true},
    {"sound_3d_set_sound_cone", F_Sound3DCone, 7, true},
    {"cd_init", F_CDInit, 0, true},
    {"cd_present", F_CDPresent, 0, true},
    {"cd_number", F_CDNumber, 0, true},
    {"cd_playing", F_CDPlaying, 0, true},
    {"cd_paused", F_CDPaused, 0, true},
    {"cd_track", F_CDTrack, 0, true},
    {"cd_length", F_CDLength, 0, true},
    {"cd_track_length", F_CDTrackLength, 1, true},
    {"cd_position", F_CDPosition, 0, true},
    {"cd_track_position", F_CDTrackPosition, 0, true},
    {"cd_play", F_CDPlay, 2, true},
    {"cd_stop", F_CDStop, 0, true},
    {"cd_pause", F_CDPause, 0, true},
    {"cd_resume", F_CDResume, 0, true},
    {"cd_set_position", F_CDSetPosition, 1, true},
    {"cd_set_track_position", F_CDSetTrackPosition, 1, true},
    {"cd_open_door", F_CDOpenDoor, 0, true},
    {"cd_close_door", F_CDCloseDoor, 0, true},
    {"MCI_command", F_MCICommand, 1, true},
};

} // namespace

// An entry for code that has a plain index and no script arguments. It shares Play with
// sound_play, so the flag tests, the error for a missing sound and the stored volume behave the
// same.
void KZQSL_sound_play(int32_t index) { Play(index, false); }

// Ends in the same Stop as the script function, so it too does nothing while the legacy layer is
// off.
void KZQSL_sound_stop(int32_t index) { Stop(index); }

// Registers the legacy table first and the audio_ functions after it. The order of these two calls
// sets the order of the script names, so they must not be swapped. Callers need only this one
// function for both families and should not call InitAudioFunctions again.
void InitSoundFunctions()
{
    Family_Register(s_functions, std::size(s_functions));
    InitAudioFunctions();
}
