// Stopping, pausing and asking about voices. A soft stop silences a voice at once and leaves
// the stop itself to the frame step two frames later, so that the source does not click; an
// immediate stop ends it now. Ids from BASE_SOUND_INDEX up are handles of one voice, smaller
// ids act on every voice of that sound.

#include "audio/Audio.h"

#include "audio/AudioBuffer.h"
#include "audio/AudioEmitter.h"
#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/SoundHardware.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"

namespace {

// Half-open range: STREAM_SOUND_BASE itself is no queue id. The stop functions use this to let a
// queue's voice through even while it is not active.
bool IsQueueId(int id) { return id >= QUEUE_SOUND_BASE && id < STREAM_SOUND_BASE; }

// True also while the legacy layer is in use, so calls by id do nothing to this engine's voices
// then.
bool EngineOff() { return g_fNoAudio || !g_UseNewAudio; }

// The voice must already have its place in the pool; a fresh CNoise holds index -1, which names no
// source.
ALuint SourceOf(const CNoise* voice) { return g_pAudioSources[voice->m_sourceIndex]; }

ALint SourceState(const CNoise* voice)
{
    ALint state = 0;
    alGetSourcei(SourceOf(voice), AL_SOURCE_STATE, &state);
    return state;
}

bool Stopping(const CNoise* voice) { return voice->m_stopCountdown > 0; }

// The voice of a handle, or every voice of a sound id, to act.
template <typename Act>
void ForVoices(int id, Act act)
{
    // A handle whose voice has finished or is stopping softly finds nothing, so nothing is done.
    // The sound id loop below filters nothing: the act has to reject inactive voices itself.
    if (id >= BASE_SOUND_INDEX) {
        if (CNoise* voice = Audio_GetNoiseFromID(id))
            act(voice);
        return;
    }
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id)
            act(voice);
}

// The sound of a voice that is active while audio is on; null otherwise.
const cAudio_Sound* SoundOfLiveVoice(const CNoise* voice)
{
    // The activity test matters because a freed voice keeps its old sound id and would still find
    // a sound.
    return voice && voice->m_bActive && !g_fNoAudio ? Audio_GetSound(voice->m_soundId) : nullptr;
}

// A pending mixer error, written with the voice's sound id and the error code.
void ReportVoiceError(const char* format, const CNoise* voice)
{
    // Reading the error also clears it. The mixer keeps the first error until it is read, so one
    // left by an earlier call can show up here.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        dbg_csol->Output(format, voice->m_soundId, error);
}

// A paused source counts as playing, since it still holds its voice and can go on.
bool OnSourcePlaying(const CNoise* voice)
{
    const ALint state = SourceState(voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

} // namespace

void Audio_StopSoundNoise(CNoise* voice, bool immediate)
{
    // A queue's voice may be stopped while inactive; other voices must be active.
    if (!voice || g_fNoAudio || (!voice->m_bActive && !IsQueueId(voice->m_soundId)))
        return;
    if (immediate) {
        // Set before the branch so that Audio_StopSound passes over a streamed voice that has
        // already been told to stop. Audio_SetNoiseInactive clears it.
        voice->m_bHardStopSent = true;
        const cAudio_Sound* sound = Audio_GetSound(voice->m_soundId);
        if (sound && sound->IsOgg()) {
            // The streaming channel has the same index as the source. The voice is not freed here:
            // it stays active, with the hard stop noted, after this return.
            g_OggAudio.Stop_Sound(voice->m_sourceIndex);
            return;
        }
        // The source must be stopped before the voice is freed: the mixer refuses a buffer change
        // on a playing or paused source, and stopping marks its queued buffers as processed.
        alSourceStop(SourceOf(voice));
        ReportVoiceError("Error stopping sound %d error code %d\n", voice);
        Audio_SetNoiseInactive(voice);
        return;
    }
    // A repeated soft stop must not restart the count: a voice at 2 stays at 2 instead of going
    // back to 1.
    if (Stopping(voice))
        return;
    voice->m_stopCountdown = 1;
    voice->m_gain = 0.0f;
    // The lowest priority makes a stopping voice the first to be taken when a new play finds the
    // pool full.
    voice->m_priority = kStoppingPriority;
    alSourcef(SourceOf(voice), AL_GAIN, 0.0f);
}

// Ends a voice's use but leaves its sound id and handle in place, which is why searches by id test
// m_bActive as well.
void Audio_SetNoiseInactive(CNoise* voice)
{
    voice->m_bActive = false;
    voice->m_stopCountdown = 0;
    voice->m_bHardStopSent = false;
    if (voice->m_pEmitter) {
        // The emitter is told while the voice still points to it; the pointer is then cleared so
        // that the next play does not inherit it.
        voice->m_pEmitter->RemoveNoiseFromEmitter(voice);
        voice->m_pEmitter = nullptr;
    }
    // Comes before the buffer is cleared, because setting AL_BUFFER to 0 empties the source's
    // queue and would leave nothing to take off it.
    Audio_Unqueue_Processed_Buffers(voice, voice->m_soundId, true);
    alSourcei(SourceOf(voice), AL_BUFFER, 0);
}

void Audio_StopSound(int id)
{
    if (EngineOff())
        return;
    if (id >= BASE_SOUND_INDEX) {
        // A handle that finds no voice passes null, which Audio_StopSoundNoise ignores.
        Audio_StopSoundNoise(Audio_GetNoiseFromID(id), false);
        return;
    }
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id && !voice->m_bHardStopSent && (voice->m_bActive || IsQueueId(id)) &&
            !Stopping(voice))
            Audio_StopSoundNoise(voice, false);
}

void Audio_StopAll(bool immediate)
{
    if (EngineOff())
        return;
    // Free voices need no test here; Audio_StopSoundNoise turns them away.
    for (CNoise* voice : playingsounds)
        Audio_StopSoundNoise(voice, immediate);
}

void Audio_StopAllGroup(int group)
{
    if (EngineOff())
        return;
    for (CNoise* voice : playingsounds) {
        // Only active voices are looked up, as a free voice still carries the id of the sound it
        // played last.
        const cAudio_Sound* sound = voice->m_bActive ? Audio_GetSound(voice->m_soundId) : nullptr;
        if (sound && sound->m_group == group && !Stopping(voice))
            Audio_StopSoundNoise(voice, false);
    }
}

// A voice in a soft stop is still active and counts as not stopped, so this stays false right
// after Audio_StopAllGroup until the last voice is freed. With no active voice of the group it is
// true.
bool Audio_AllGroupSoundsStopped(int group)
{
    for (const CNoise* voice : playingsounds) {
        const cAudio_Sound* sound = voice->m_bActive ? Audio_GetSound(voice->m_soundId) : nullptr;
        if (sound && sound->m_group == group)
            return false;
    }
    return true;
}

void Audio_PauseSoundNoise(CNoise* voice)
{
    const cAudio_Sound* sound = SoundOfLiveVoice(voice);
    if (!sound)
        return;
    // Streamed voices are paused through their channel; for others the source is paused directly,
    // and only if it is playing, so a stopped or already paused one is left alone.
    if (sound->IsOgg()) {
        g_OggAudio.Pause_Sound(voice->m_sourceIndex);
    } else if (SourceState(voice) == AL_PLAYING) {
        alSourcePause(SourceOf(voice));
        ReportVoiceError("Error pausing sound %d error code %d\n", voice);
    }
}

void Audio_ResumeSoundNoise(CNoise* voice)
{
    const cAudio_Sound* sound = SoundOfLiveVoice(voice);
    if (!sound)
        return;
    if (sound->IsOgg()) {
        g_OggAudio.Resume_Sound(voice->m_sourceIndex);
    } else if (SourceState(voice) == AL_PAUSED) {
        // The call names no source, so the voice's own mask is handed over just before the play.
        alcSetListenerMask(voice->m_listenerMask);
        alSourcePlay(SourceOf(voice));
        ReportVoiceError("Error resuming sound %d error code %d\n", voice);
    }
}

void Audio_PauseSound(int id)
{
    if (!EngineOff())
        ForVoices(id, Audio_PauseSoundNoise);
}

void Audio_ResumeSound(int id)
{
    if (!EngineOff())
        ForVoices(id, Audio_ResumeSoundNoise);
}

void Audio_PauseAll()
{
    if (!EngineOff())
        for (CNoise* voice : playingsounds)
            Audio_PauseSoundNoise(voice);
}

void Audio_ResumeAll()
{
    if (!EngineOff())
        for (CNoise* voice : playingsounds)
            Audio_ResumeSoundNoise(voice);
}

bool Audio_NoiseIsPlaying(const CNoise* voice)
{
    if (!voice || !voice->m_bActive)
        return false;
    // An Ogg voice counts as playing for as long as it is active, whatever its source reports.
    return voice->m_bOgg || OnSourcePlaying(voice);
}

bool Audio_NoiseIsPaused(const CNoise* voice)
{
    // The source is asked for Ogg voices too, unlike in Audio_NoiseIsPlaying.
    return voice && voice->m_bActive && SourceState(voice) == AL_PAUSED;
}

bool Audio_NoiseIsPlayingOgg(const CNoise* voice)
{
    const cAudio_Sound* sound = g_fNoAudio || !voice ? nullptr : Audio_GetSound(voice->m_soundId);
    return sound && sound->IsOgg();
}

bool Audio_SoundIsPlaying(int id)
{
    if (EngineOff())
        return false;
    // A softly stopping voice is no longer found by its handle and gives false at once, while the
    // sound id loop below still counts it until it ends.
    if (id >= BASE_SOUND_INDEX)
        return Audio_NoiseIsPlaying(Audio_GetNoiseFromID(id));
    for (const CNoise* voice : playingsounds)
        if (voice->m_bActive && voice->m_soundId == id && (voice->m_bOgg || OnSourcePlaying(voice)))
            return true;
    return false;
}

bool Audio_SoundIsPaused(int id)
{
    if (EngineOff())
        return false;
    if (id >= BASE_SOUND_INDEX)
        return Audio_NoiseIsPaused(Audio_GetNoiseFromID(id));
    for (const CNoise* voice : playingsounds)
        if (voice->m_bActive && voice->m_soundId == id && SourceState(voice) == AL_PAUSED)
            return true;
    return false;
}

// Stopping voices are left out, so after a soft stop a script can no longer pause, resume or stop
// the voice through its handle.
CNoise* Audio_GetNoiseFromID(int handle)
{
    for (CNoise* voice : playingsounds)
        if (voice->m_bActive && !Stopping(voice) && voice->m_handle == handle)
            return voice;
    return nullptr;
}

CNoise* Audio_GetNoiseFromQueuedSoundID(int queueId)
{
    // Activity is not asked for: a queue's voice can be found while idle, as long as it is not
    // stopping.
    for (CNoise* voice : playingsounds)
        if (voice->m_stopCountdown == 0 && voice->m_soundId == queueId)
            return voice;
    return nullptr;
}

int Audio_CreateSyncGroup(bool loop)
{
    const int group = g_OggAudio.Create_SyncThread(loop);
    checkAL("Audio_CreateSyncGroup");
    return group;
}

void Audio_DestroySyncGroup(int group) { g_OggAudio.Delete_SyncThread(group); }
void Audio_StartSyncGroup(int group) { g_OggAudio.StartSyncGroup(group); }
void Audio_StopSyncGroup(int group) { g_OggAudio.StopSyncGroup(group); }
void Audio_PauseSyncGroup(int group) { g_OggAudio.PauseSyncGroup(group); }
void Audio_ResumeSyncGroup(int group) { g_OggAudio.ResumeSyncGroup(group); }
float Audio_SyncGroupGetTrackPos(int group) { return g_OggAudio.GetSyncGroupTrackPos(group); }

bool Audio_SyncGroupIsPlaying(int group) { return !EngineOff() && g_OggAudio.IsSyncGroupPlaying(group); }

void Audio_PauseMusic()
{
    // The reverse of the other calls' test: this acts only when audio is on and the newer engine
    // is not in use.
    if (!g_fNoAudio && !g_UseNewAudio && g_pSoundHW)
        g_pSoundHW->PauseMusic();
}

void Audio_ResumeMusic()
{
    if (!g_fNoAudio && !g_UseNewAudio && g_pSoundHW)
        g_pSoundHW->ResumeMusic();
}
