// Script functions of audio groups, buffer sounds, play queues and recording. Every one but
// audio_stop_recording returns at once, its result undefined, while audio is off; that one asks
// the engine in any case, so a recorder never stays open.

#include "audio/functions/AudioFunctions.h"

#include "audio/Audio.h"
#include "audio/AudioBuffer.h"
#include "audio/AudioGain.h"
#include "audio/AudioGroup.h"
#include "audio/Sound.h"
#include "core/ArgReaders.h"
#include "drawing/functions/ResourceSupport.h"

#include <iterator>

namespace {

using namespace audio_functions;

// The wrapper templates take plain function pointers, which a method of g_AudioGroups cannot be.
// These four functions bind the global object so that the rows can name them as template
// arguments.
bool LoadGroup(int group) { return g_AudioGroups.LoadGroup(group); }
bool UnloadGroup(int group) { return g_AudioGroups.UnloadGroup(group); }
bool IsGroupLoaded(int group) { return g_AudioGroups.IsGroupLoaded(group); }
double GroupProgress(int group) { return g_AudioGroups.GetLoadProgress(group); }

// Has a wrapper of its own because the answer is a string, and the shared templates only store
// numbers.
void F_AudioGroupName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Result_SetString(result, g_AudioGroups.GetGroupName(KZGetInt32(args, 0)));
}

void F_AudioGroupSetGain(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    const int group = KZGetInt32(args, 0);
    // Read before the call so that the group, the gain and the last integer are taken in argument
    // order.
    const float gain = KZGetFloat(args, 1);
    Audio_SetGainGroup(group, gain, KZGetInt32(args, 2));
}

// Reads count integer arguments from 0 on, in order.
void ReadInts(const RValue* args, int* out, int count)
{
    // Filling an array in a loop fixes the order of the reads; the same reads written inside one
    // engine call could run in a different order.
    for (int i = 0; i < count; ++i)
        out[i] = KZGetInt32(args, i);
}

void F_AudioCreateBufferSound(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    int v[6];
    // The six integers go on by position, so argument 0 becomes v[0] and argument 5 becomes v[5].
    // The array size, the count here and the row's 6 have to agree.
    ReadInts(args, v, 6);
    Result_SetReal(result, Audio_CreateBufferSound(v[0], v[1], v[2], v[3], v[4], v[5]));
}

void F_AudioCreatePlayQueue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    int v[3];
    ReadInts(args, v, 3);
    // The engine's number is the script's only hold on the queue.
    Result_SetReal(result, Audio_CreatePlayQueue(v[0], v[1], v[2]));
}

void F_AudioQueueSound(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_fNoAudio)
        return;
    int v[4];
    ReadInts(args, v, 4);
    // The engine's integer answer is handed back as it is; no argument is checked here.
    Result_SetReal(result, Audio_QueueBufferSound(v[0], v[1], v[2], v[3]));
}

// Has no test of g_fNoAudio, so it sets its result even while audio is off. For that reason it
// cannot use F_AudioAskNumber, which starts with that test.
void F_AudioStopRecording(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Audio_StopRecording(KZGetInt32(args, 0)));
}

void F_AudioGetRecorderCount(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (!g_fNoAudio)
        Result_SetReal(result, Audio_GetRecorderCount());
}

// The freeing and recording rows use F_AudioAskNumber<int, ...>, so their engine functions return
// an integer that the script receives. audio_group_stop_all uses F_AudioOfId and leaves the result
// undefined.
const SFunctionEntry s_rows[] = {
    {"audio_group_load", F_AudioAskBool<LoadGroup>, 1, false},
    {"audio_group_unload", F_AudioAskBool<UnloadGroup>, 1, false},
    {"audio_group_is_loaded", F_AudioAskBool<IsGroupLoaded>, 1, false},
    {"audio_group_load_progress", F_AudioAskNumber<double, GroupProgress>, 1, false},
    {"audio_group_name", F_AudioGroupName, 1, false},
    {"audio_group_stop_all", F_AudioOfId<Audio_StopAllGroup>, 1, false},
    {"audio_group_set_gain", F_AudioGroupSetGain, 3, false},
    {"audio_create_buffer_sound", F_AudioCreateBufferSound, 6, false},
    {"audio_free_buffer_sound", F_AudioAskNumber<int, Audio_FreeBufferSound>, 1, false},
    {"audio_create_play_queue", F_AudioCreatePlayQueue, 3, false},
    {"audio_free_play_queue", F_AudioAskNumber<int, Audio_FreePlayQueue>, 1, false},
    {"audio_queue_sound", F_AudioQueueSound, 4, false},
    {"audio_start_recording", F_AudioAskNumber<int, Audio_StartRecording>, 1, false},
    {"audio_stop_recording", F_AudioStopRecording, 1, false},
    {"audio_get_recorder_count", F_AudioGetRecorderCount, 0, false},
    {"audio_get_recorder_info", F_AudioAskNumber<int, Audio_GetRecorderInfo>, 1, false},
};

} // namespace

// The table has static storage: the pointer stays valid for the whole run and the caller must not
// free it.
const SFunctionEntry* AudioGroupBufferFunctions(size_t& count)
{
    count = std::size(s_rows);
    return s_rows;
}
