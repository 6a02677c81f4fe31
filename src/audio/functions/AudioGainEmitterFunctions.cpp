// Script functions of gains, pitches and track positions, emitters, the listener and listener
// masks. Every one returns at once, its result undefined, while audio is off. A mask argument is
// read as an integer and handed on as its 32-bit pattern; a mask result is that pattern read as
// unsigned.

#include "audio/functions/AudioFunctions.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioGain.h"
#include "audio/Sound.h"
#include "core/ArgReaders.h"

#include <cstdint>
#include <iterator>

namespace {

using namespace audio_functions;

// The first two arguments are read into locals and the third inside the call, which fixes the
// order of the reads as 0, 1, 2. C++ leaves the order in which the arguments of a call are
// evaluated open, so putting the reads together in one call would lose that order. The wrappers
// below keep the same pattern.
void F_AudioSoundGain(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int id = KZGetInt32(args, 0);
    // The gain is narrowed to float here, while the third argument goes on as an integer.
    const float gain = KZGetFloat(args, 1);
    Audio_SoundGain(id, gain, KZGetInt32(args, 2));
}

// An id or emitter and one float argument, no result.
template <void (*Set)(int, float)>
void F_AudioSetFloat(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int id = KZGetInt32(args, 0);
    // The value reaches the engine as a float. F_AudioSetReal below differs only in passing a
    // double; which template a row uses follows from the parameter type of the engine function it
    // names.
    Set(id, KZGetFloat(args, 1));
}

// An id or emitter and one real argument, no result.
template <void (*Set)(int, double)>
void F_AudioSetReal(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int id = KZGetInt32(args, 0);
    Set(id, KZGetReal(args, 1));
}

// The short form for listener 0: audio_master_gain(0.5) makes the same engine call as
// audio_set_master_gain(0, 0.5), whose row reaches Audio_SetMasterGain through F_AudioSetReal.
void F_AudioMasterGain(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Audio_SetMasterGain(0, KZGetReal(args, 0));
}

// Takes no arguments. The number the engine returns is what scripts later pass as the first
// argument of the other emitter functions, so it has to go back to the script unchanged.
void F_AudioEmitterCreate(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_CreateEmitter());
}

void F_AudioEmitterFree(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Audio_ReleaseEmitter(KZGetInt32(args, 0));
}

void F_AudioEmitterExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The answer becomes the number 1 or 0. While audio is off the result is not set at all, so a
    // script does not get 0 in that case.
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_EmitterExists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

// An emitter (or listener) and three reals, no result.
template <void (*Set)(int, double, double, double)>
void F_AudioEmitterSet3(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int emitter = KZGetInt32(args, 0);
    double v[3];
    // Index 0 holds the emitter, so the reals start at index 1. A call with (2, 10, 20, 0) ends as
    // Set(2, 10.0, 20.0, 0.0). The listener rows that use this template put the listener's number
    // in the same place.
    ReadReals(args, 1, v, 3);
    Set(emitter, v[0], v[1], v[2]);
}

// One of the three values an emitter getter gives.
template <void (*Get)(int, float*), int Which>
void F_AudioEmitterGet3(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    float v[3];
    Get(KZGetInt32(args, 0), v);
    // Which is fixed at compile time by the row: 0, 1 and 2 give x, y and z, or vx, vy and vz.
    // Each script function makes its own engine call for the full triple and keeps one value, so
    // reading a whole position costs three calls.
    Result_SetReal(result, v[Which]);
}

// Listener 0's position or velocity from three reals.
template <void (*Set)(int, double, double, double)>
void F_AudioListener3(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    double v[3];
    ReadReals(args, 0, v, 3);
    // The listener number is the constant 0 and the reals therefore start at argument 0.
    // audio_listener_position(1, 2, 3) does the same as audio_listener_set_position(0, 1, 2, 3),
    // which goes through F_AudioEmitterSet3 to the same engine function.
    Set(0, v[0], v[1], v[2]);
}

void F_AudioListenerOrientation(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    double v[6];
    // The six reals are handed on in the order the script gave them; nothing here normalises or
    // checks them.
    ReadReals(args, 0, v, 6);
    Audio_SetListenerOrientation(0, v[0], v[1], v[2], v[3], v[4], v[5]);
}

void F_AudioListenerSetOrientation(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int listener = KZGetInt32(args, 0);
    double v[6];
    // One place further on than in F_AudioListenerOrientation, because argument 0 is the listener.
    // The row must therefore give 7 arguments, against 6 for the form without a listener.
    ReadReals(args, 1, v, 6);
    Audio_SetListenerOrientation(listener, v[0], v[1], v[2], v[3], v[4], v[5]);
}

void F_AudioGetListenerCount(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_GetListenerCount());
}

// An id or emitter and a mask, no result.
template <void (*Set)(int, uint32_t)>
void F_AudioSetMask(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int id = KZGetInt32(args, 0);
    // The cast keeps the bits of a negative integer: -1 is handed on as 4294967295, a mask with
    // its 32 bits set.
    Set(id, (uint32_t)KZGetInt32(args, 1));
}

void F_AudioGetListenerMask(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // A double holds each 32-bit unsigned value exactly, so no bit of the mask is lost on the way
    // to the script.
    if (!g_fNoAudio)
        Result_SetReal(result, (double)Audio_GetListenerMask());
}

void F_AudioSetListenerMask(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Audio_SetListenerMask((uint32_t)KZGetInt32(args, 0));
}

void F_AudioFalloffSetModel(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Audio_FalloffSet(KZGetInt32(args, 0));
}

void F_AudioPlaySoundOn(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    // The emitter comes first and the sound second, while audio_play_sound starts with the sound.
    // The real argument is read last, inside the call.
    const int emitter = KZGetInt32(args, 0);
    const int sound = KZGetInt32(args, 1);
    const int loop = KZGetInt32(args, 2);
    Result_SetReal(result, Audio_PlaySoundOn(emitter, sound, loop, KZGetReal(args, 3)));
}

// The templates take the engine functions as compile-time arguments, so the type written in a row
// has to match the function's signature: F_AudioAskNumber<float, ...> accepts only a function that
// returns float. The number in a row covers the highest argument index its wrapper reads, so
// change both together.
const SFunctionEntry s_rows[] = {
    {"audio_listener_position", F_AudioListener3<Audio_SetListenerPosition>, 3, true},
    {"audio_listener_velocity", F_AudioListener3<Audio_SetListenerVelocity>, 3, true},
    {"audio_listener_orientation", F_AudioListenerOrientation, 6, true},
    {"audio_emitter_position", F_AudioEmitterSet3<Audio_SetEmitterPosition>, 4, true},
    {"audio_emitter_velocity", F_AudioEmitterSet3<Audio_SetEmitterVelocity>, 4, true},
    {"audio_emitter_create", F_AudioEmitterCreate, 0, true},
    {"audio_emitter_free", F_AudioEmitterFree, 1, true},
    {"audio_play_sound_on", F_AudioPlaySoundOn, 4, true},
    {"audio_falloff_set_model", F_AudioFalloffSetModel, 1, true},
    {"audio_master_gain", F_AudioMasterGain, 1, true},
    {"audio_emitter_exists", F_AudioEmitterExists, 1, true},
    {"audio_emitter_gain", F_AudioSetReal<Audio_SetEmitterGain>, 2, true},
    {"audio_emitter_pitch", F_AudioSetReal<Audio_SetEmitterPitch>, 2, true},
    {"audio_emitter_falloff", F_AudioEmitterSet3<Audio_SetEmitterFalloff>, 4, true},
    {"audio_sound_gain", F_AudioSoundGain, 3, true},
    {"audio_sound_pitch", F_AudioSetFloat<Audio_SoundPitch>, 2, true},
    {"audio_emitter_get_gain", F_AudioAskNumber<float, Audio_GetEmitterGain>, 1, true},
    {"audio_emitter_get_pitch", F_AudioAskNumber<float, Audio_GetEmitterPitch>, 1, true},
    {"audio_emitter_get_x", F_AudioEmitterGet3<Audio_GetEmitterPosition, 0>, 1, true},
    {"audio_emitter_get_y", F_AudioEmitterGet3<Audio_GetEmitterPosition, 1>, 1, true},
    {"audio_emitter_get_z", F_AudioEmitterGet3<Audio_GetEmitterPosition, 2>, 1, true},
    {"audio_emitter_get_vx", F_AudioEmitterGet3<Audio_GetEmitterVelocity, 0>, 1, true},
    {"audio_emitter_get_vy", F_AudioEmitterGet3<Audio_GetEmitterVelocity, 1>, 1, true},
    {"audio_emitter_get_vz", F_AudioEmitterGet3<Audio_GetEmitterVelocity, 2>, 1, true},
    {"audio_listener_set_position", F_AudioEmitterSet3<Audio_SetListenerPosition>, 4, true},
    {"audio_listener_set_velocity", F_AudioEmitterSet3<Audio_SetListenerVelocity>, 4, true},
    {"audio_listener_set_orientation", F_AudioListenerSetOrientation, 7, true},
    {"audio_listener_get_data", F_AudioAskNumber<int, Audio_GetListenerData>, 1, true},
    {"audio_set_master_gain", F_AudioSetReal<Audio_SetMasterGain>, 2, true},
    {"audio_get_master_gain", F_AudioAskNumber<float, Audio_GetMasterGain>, 1, true},
    {"audio_sound_get_gain", F_AudioAskNumber<float, Audio_GetSoundGain>, 1, true},
    {"audio_sound_get_pitch", F_AudioAskNumber<float, Audio_GetSoundPitch>, 1, true},
    {"audio_sound_set_track_position", F_AudioSetFloat<Audio_SetTrackPos>, 2, true},
    {"audio_sound_get_track_position", F_AudioAskNumber<float, Audio_GetTrackPos>, 1, true},
    {"audio_sound_get_listener_mask", F_AudioAskNumber<uint32_t, Audio_SoundGetListenerMask>, 1, true},
    {"audio_sound_set_listener_mask", F_AudioSetMask<Audio_SoundSetListenerMask>, 2, true},
    {"audio_emitter_get_listener_mask", F_AudioAskNumber<uint32_t, Audio_EmitterGetListenerMask>, 1, true},
    {"audio_emitter_set_listener_mask", F_AudioSetMask<Audio_EmitterSetListenerMask>, 2, true},
    {"audio_get_listener_mask", F_AudioGetListenerMask, 0, true},
    {"audio_set_listener_mask", F_AudioSetListenerMask, 1, true},
    {"audio_get_listener_info", F_AudioAskNumber<int, Audio_GetListenerInfo>, 1, true},
    {"audio_get_listener_count", F_AudioGetListenerCount, 0, true},
};

} // namespace

// Gives the static table and, through count, its length. These 42 rows, the 35 of the play file
// and the 16 of the group and buffer file make up the 93 functions that are registered, so a row
// added or dropped here changes that total.
const SFunctionEntry* AudioGainEmitterFunctions(size_t& count)
{
    count = std::size(s_rows);
    return s_rows;
}
