// The source pool and the plays: how a voice is found for a new play (a finished voice first,
// then a new one while the pool has room, then the earliest voice of the lowest priority below
// the new one), how it is started on its mixer source, and the plain, positioned and sync-group
// plays. Mixer errors along a play are written on the debug console and do not stop it.

#include "audio/Audio.h"

#include "audio/AudioBuffer.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioGroup.h"
#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"

// Turns a play request into a running voice, where a voice's m_sourceIndex is both its place in
// playingsounds and its source in g_pAudioSources. Plain and positioned plays check the sound, get
// a voice from Audio_GetSoundSourceToPlay, stamp it with Audio_TakeVoice, set up the source and
// only then call Audio_StartSoundNoise. Audio_CreateSources must have run first, since without a
// pool no voice is given. Resizing or freeing the pool deletes the voices, so a CNoise pointer
// must not be kept across it. Sync-group plays skip the pool and go straight to g_OggAudio.
std::vector<CNoise*> playingsounds;
unsigned* g_pAudioSources = nullptr;
int g_NumSources = kDefaultAudioSources;
// One below the source count because Audio_Init adds the one back when it calls
// Audio_CreateSources, which then sets both to the same number.
int g_MaxNumPlayingSounds = kDefaultAudioSources - 1;
// Only ever counts up, even when the pool is rebuilt, so the handle of an ended play does not come
// to name a newer one.
int g_NoiseHandleIndex = BASE_SOUND_INDEX + 1;
uint32_t g_GlobalListenerMask = 1;
float g_Audio_Max_Distance = 100000.0f;

namespace {

// The range is half open: the first stream id is no longer a queue.
bool IsQueueId(int id) { return id >= QUEUE_SOUND_BASE && id < STREAM_SOUND_BASE; }

ALint SourceState(const CNoise* voice)
{
    ALint state = 0;
    alGetSourcei(g_pAudioSources[voice->m_sourceIndex], AL_SOURCE_STATE, &state);
    return state;
}

// Reading the error also clears it, so a report placed before a step keeps an older error from
// being blamed on that step. The code is passed even to formats that do not print it.
void ReportALError(const char* format)
{
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        dbg_csol->Output(format, error);
}

// The reuse pass: a free voice, or an uncompressed one whose source has finished.
CNoise* ReusableVoice(bool newIsOgg)
{
    for (CNoise* voice : playingsounds) {
        if (IsQueueId(voice->m_soundId)) {
            // A queue's voice is kept for its queue while buffers remain on the source, even when
            // it is inactive or has stopped; another sound taking it would meet those buffers.
            ALint queued = 0;
            alGetSourcei(g_pAudioSources[voice->m_sourceIndex], AL_BUFFERS_QUEUED, &queued);
            if (queued > 0)
                continue;
        }
        if (!voice->m_bActive)
            return voice;
        if (voice->m_bOgg) {
            // An active compressed voice can go only to another compressed sound, and only once
            // its hard stop was sent and the countdown that Audio_Tick runs is back at 0. Its
            // source state is not asked, as the stream channel decides when it is idle.
            if (newIsOgg && voice->m_bHardStopSent && voice->m_stopCountdown == 0) {
                if (voice->m_pEmitter) {
                    voice->m_pEmitter->RemoveNoiseFromEmitter(voice);
                    voice->m_pEmitter = nullptr;
                }
                return voice;
            }
            continue;
        }
        const ALint state = SourceState(voice);
        // A sample that plays out does not clear m_bActive by itself, so the source is asked.
        // Paused sources are neither initial nor stopped and keep their voice.
        if (state == AL_INITIAL || state == AL_STOPPED) {
            Audio_SetNoiseInactive(voice);
            return voice;
        }
    }
    return nullptr;
}

} // namespace

// The new voice for a play: the next handle, the sound and a fresh gain.
void Audio_TakeVoice(CNoise* voice, int soundId, int loop, float priority)
{
    // A reused voice gets a new handle, so the handle of its previous play no longer matches it.
    // Activity is not set here; Audio_StartSoundNoise does that once the start succeeds.
    voice->m_handle = g_NoiseHandleIndex++;
    voice->m_soundId = soundId;
    voice->m_gain = 1.0f;
    voice->m_fadeTicks = 0;
    voice->m_listenerMask = g_GlobalListenerMask;
    voice->m_bLoop = loop > 0;
    voice->m_priority = priority;
}

void Audio_SetVoiceUnplaced(const CNoise* voice, const cAudio_Sound* sound)
{
    // A source keeps its settings from play to play, so a voice last used for a positioned sound
    // has to be reset. Relative to the listener at position zero, the sound stays with the
    // listener wherever that moves.
    const ALuint source = g_pAudioSources[voice->m_sourceIndex];
    alSourcef(source, AL_MAX_DISTANCE, g_Audio_Max_Distance);
    alSourcef(source, AL_GAIN, sound->m_gain);
    alSourcef(source, AL_PITCH, sound->m_pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
}

// Messages of a play refused before a voice is sought; true when the play may go on.
bool Audio_CheckPlayable(int soundId, const cAudio_Sound* sound)
{
    if (!sound) {
        dbg_csol->Output("Error: no sound exists for soundid %d\n", soundId);
        return false;
    }
    if (!g_AudioGroups.IsGroupLoaded(sound->m_group)) {
        dbg_csol->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), sound->m_group);
        return false;
    }
    return true;
}


// Checks the sound, finds a voice and stamps it, giving null when any of this fails. refusal then
// holds what the play should return: 0 when the sound is unknown or its group not loaded, -1 when
// no voice could be had.
CNoise* Audio_VoiceForPlay(int soundId, const cAudio_Sound* sound, int loop, double priority, int& refusal)
{
    refusal = 0;
    if (!Audio_CheckPlayable(soundId, sound))
        return nullptr;
    refusal = -1;
    CNoise* voice = Audio_GetSoundSourceToPlay(soundId, (float)priority);
    if (voice)
        Audio_TakeVoice(voice, soundId, loop, (float)priority);
    return voice;
}

void Audio_CreateSources(int n)
{
    g_NumSources = n;
    g_pAudioSources = new unsigned[(size_t)n]();
    alGenSources(n, g_pAudioSources);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        dbg_csol->Output("Error creating audio sources %d\n", error);
    // The Ogg layer gets the same count because Play_Sound is called with a voice's source index.
    g_OggAudio.Init(4, n);
    // With the limit equal to the number of sources, a new voice's index stays below n and so
    // inside the array.
    g_MaxNumPlayingSounds = n;
    checkAL("Audio_CreateSources");
}

void Audio_FreeSources()
{
    if (g_pAudioSources) {
        // OpenAL does not let a buffer be deleted while a source still holds it, so the buffers
        // are detached before their owners free them.
        for (int i = 0; i < g_NumSources; ++i)
            alSourcei(g_pAudioSources[i], AL_BUFFER, 0);
        alDeleteSources(g_NumSources, g_pAudioSources);
        delete[] g_pAudioSources;
        g_pAudioSources = nullptr;
    }
    // The voices go with the sources, as their indexes mean nothing in the next pool.
    for (CNoise* voice : playingsounds)
        delete voice;
    playingsounds.clear();
}

void Audio_SetNumChannels(int n)
{
    if (!g_UseNewAudio)
        return;
    if (n > kMaxAudioSources) {
        dbg_csol->Output("audio_channel_num : %d channels asked for, at most %d are allowed\n", n, kMaxAudioSources);
        return;
    }
    // Rounds up to a multiple of 4, with 4 as the least: 1 gives 4, 5 gives (5 + 3) / 4 * 4 = 8,
    // and 8 stays 8. Comparing the rounded value below avoids cutting off all sound when the pool
    // would not change.
    const int m = n < 2 ? 4 : (n + 3) / 4 * 4;
    if (m == g_NumSources)
        return;
    dbg_csol->Output("Audio setting channel count to %d\n", m);
    if (!g_fNoAudio)
        for (CNoise* voice : playingsounds)
            Audio_StopSoundNoise(voice, true);
    // The order matters: voices are stopped while their sources exist, the Ogg layer closes before
    // the sources go, and emitters let go of voices before Audio_FreeSources deletes them.
    // Audio_CreateSources then starts the Ogg layer again.
    g_OggAudio.Quit();
    for (CNoise* voice : playingsounds)
        if (voice->m_pEmitter) {
            voice->m_pEmitter->RemoveNoiseFromEmitter(voice);
            voice->m_pEmitter = nullptr;
        }
    Audio_FreeSources();
    Audio_CreateSources(m);
}

CNoise* Audio_GetSoundSourceToPlay(int soundId, float priority)
{
    // No pool before the engine's start.
    if (g_fNoAudio || !g_pAudioSources)
        return nullptr;
    const cAudio_Sound* sound = Audio_GetSound(soundId);
    const bool newIsOgg = sound && sound->IsOgg();
    // A queue keeps to one voice, so that later stretches land on the source that holds the
    // earlier ones. A voice in its stop countdown is not taken for it.
    if (sound && sound->m_bIsQueue)
        for (CNoise* voice : playingsounds)
            if (voice->m_stopCountdown == 0 && voice->m_soundId == soundId)
                return voice;
    if (CNoise* voice = ReusableVoice(newIsOgg))
        return voice;
    if ((int)playingsounds.size() < g_MaxNumPlayingSounds) {
        CNoise* voice = new CNoise;
        // Taken before push_back, so the index is the voice's own place in the list; the pool
        // grows only at its end.
        voice->m_sourceIndex = (int)playingsounds.size();
        voice->m_listenerMask = g_GlobalListenerMask;
        playingsounds.push_back(voice);
        return voice;
    }
    // Stealing: the earliest voice of the lowest priority strictly below the new one.
    CNoise* candidate = nullptr;
    // The threshold drops with each candidate and the test is strict. For a new priority of 4
    // against voices of 5, 2 and 2, the 5 is passed over, the first 2 is taken and the second is
    // not below it. A voice of equal priority is never stolen.
    float threshold = priority;
    for (CNoise* voice : playingsounds) {
        // An uncompressed sound does not take over a compressed voice, matching the rule in
        // ReusableVoice.
        if (!newIsOgg && voice->m_bOgg)
            continue;
        if (voice->m_priority < threshold) {
            candidate = voice;
            threshold = voice->m_priority;
        }
    }
    if (candidate)
        Audio_StopSoundNoise(candidate, true);
    return candidate;
}

bool Audio_StartSoundNoise(cAudio_Sound* sound, CNoise* voice)
{
    if (g_fNoAudio || !sound || !voice)
        return false;
    const ALuint source = g_pAudioSources[voice->m_sourceIndex];
    if (sound->m_bIsQueue) {
        // A queue's buffers are already on the source, so nothing is attached; setting AL_BUFFER
        // would replace the queue.
        alSourcePlay(source);
    } else if (sound->IsOgg()) {
        sound->ResolveStreamPath(nullptr, 0);
        // The last argument is the sync group, -1 for a voice that plays on its own.
        if (g_OggAudio.Play_Sound(voice->m_sourceIndex, sound, voice->m_bLoop, sound->m_startPosition,
                                  voice->m_listenerMask, -1) == -1)
            return false;
    } else {
        // Both -1 and 0 mean there is no buffer to play; the voice is then left as it was, not
        // marked active.
        if (sound->m_alBuffer == (unsigned)-1 || sound->m_alBuffer < 1)
            return false;
        alSourcei(source, AL_BUFFER, (ALint)sound->m_alBuffer);
        alBufferDebugName(sound->m_alBuffer, sound->m_pFileName ? sound->m_pFileName : "");
        ReportALError("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->m_bLoop ? 1 : 0);
        if (sound->m_startPosition > 0.0f) {
            // Set before the play, so the source begins at this position and not at the start of
            // the sample.
            alSourcef(source, AL_SEC_OFFSET, sound->m_startPosition);
            checkAL("set track position offset failed");
        }
        alcSetListenerMask(voice->m_listenerMask);
        alSourcePlay(source);
    }
    // Reached only when the start went through. These flags steer ReusableVoice: m_bOgg picks its
    // rule, and clearing m_bHardStopSent keeps the new stream from being taken as already stopped.
    voice->m_bHardStopSent = false;
    voice->m_bOgg = sound->IsOgg();
    voice->m_bActive = true;
    return true;
}

int Audio_PlaySound(int soundId, double priority, int loop)
{
    if (g_fNoAudio || !g_UseNewAudio)
        return -1;
    cAudio_Sound* sound = Audio_GetSound(soundId);
    if (!sound) {
        // Called only for its message: an unknown sound gives 0, while one whose group is not
        // loaded gives -1.
        Audio_CheckPlayable(soundId, sound);
        return 0;
    }
    if (!Audio_CheckPlayable(soundId, sound))
        return -1;
    CNoise* voice = Audio_GetSoundSourceToPlay(soundId, (float)priority);
    // A queue gets its own voice back, so a source already playing means the queue is running; the
    // play is refused before that voice is given a new handle.
    if (!voice || (IsQueueId(soundId) && SourceState(voice) == AL_PLAYING))
        return -1;
    ReportALError("Error before playing sample %d\n");
    Audio_TakeVoice(voice, soundId, loop, (float)priority);
    Audio_SetVoiceUnplaced(voice, sound);
    Audio_StartSoundNoise(sound, voice);
    ReportALError("Error playing simple sound %d\n");
    return voice->m_handle;
}

int Audio_PlaySoundAt(int soundId, double x, double y, double z, double reference, double maximum, double factor,
                      int loop, double priority)
{
    if (g_fNoAudio || !g_UseNewAudio)
        return -1;
    cAudio_Sound* sound = Audio_GetSound(soundId);
    int refusal = 0;
    CNoise* voice = Audio_VoiceForPlay(soundId, sound, loop, priority, refusal);
    if (!voice)
        return refusal;
    ReportALError("Error prior to playing sample\n");
    const ALuint source = g_pAudioSources[voice->m_sourceIndex];
    // Undoes the listener-relative setting a plain play may have left, so that the position counts
    // in world coordinates.
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, sound->m_gain);
    alSourcef(source, AL_PITCH, sound->m_pitch);
    ReportALError("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, (float)maximum);
    ReportALError("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, (float)reference);
    alSourcef(source, AL_ROLLOFF_FACTOR, (float)factor);
    alSource3f(source, AL_POSITION, (float)x, (float)y, (float)z);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    ReportALError("Error updating sample position\n");
    Audio_StartSoundNoise(sound, voice);
    return voice->m_handle;
}

int Audio_PlayInSyncGroup(int group, int soundId)
{
    if (g_fNoAudio || !g_UseNewAudio)
        return -1;
    cAudio_Sound* sound = Audio_GetSound(soundId);
    if (!sound) {
        dbg_csol->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!sound->IsOgg()) {
        dbg_csol->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!Audio_CheckPlayable(soundId, sound))
        return -1;
    sound->ResolveStreamPath(nullptr, 0);
    // No voice is involved, so the source index is -1 and the result is the Ogg layer's own. The
    // track does not loop by itself and starts at 0, with listener mask 1.
    return g_OggAudio.Play_Sound(-1, sound, false, 0.0f, 1, group);
}
