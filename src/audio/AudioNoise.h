// Voices: one play of a sound on one source of the mixer. The engine owns a pool of mixer
// sources (128 unless a script changes the count) and at most one voice per source; voices are
// made on demand, reused once finished, and stolen by priority when the pool is full. Scripts
// name a voice by its handle, handed out from 400001 upward and never reused.
#pragma once

#include <cstdint>
#include <vector>

class CEmitter;
class cAudio_Sound;

// The priority of a voice asked to stop softly: below any a script gives.
constexpr float kStoppingPriority = -1000000000.0f;

class CNoise {
public:
    bool m_bLoop = false;
    // Started and not yet collected; false: the voice is free.
    bool m_bActive = false;
    // 0: not stopping; a soft stop sets 1, the frame step stops the voice when it reaches 3.
    int32_t m_stopCountdown = 0;
    bool m_bOgg = false;
    // An immediate stop was sent to the voice's streaming channel.
    bool m_bHardStopSent = false;
    int32_t m_sourceIndex = -1;
    int32_t m_handle = 0;
    int32_t m_soundId = 0;
    float m_priority = 1.0f;
    float m_pitch = 1.0f;
    float m_gain = 1.0f;
    float m_gainStep = 0.0f;
    int32_t m_fadeTicks = 0;
    // Where a running fade ends: its last step lands there, free of rounding.
    float m_fadeTarget = 0.0f;
    int32_t m_syncGroup = -1;
    uint32_t m_listenerMask = 1;
    CEmitter* m_pEmitter = nullptr;
};

// Every voice, in creation order (a voice's source index is its position).
extern std::vector<CNoise*> playingsounds;
// The pool's mixer source names; their count; the voice limit.
extern unsigned* g_pAudioSources;
extern int g_NumSources;
extern int g_MaxNumPlayingSounds;
// The next voice handle.
extern int g_NoiseHandleIndex;
// The listener mask and maximum distance given to voices started without an emitter.
extern uint32_t g_GlobalListenerMask;
extern float g_Audio_Max_Distance;
// The pool's size at start.
constexpr int kDefaultAudioSources = 128;
// The most sources a script may ask for: a larger count is refused and the pool kept.
constexpr int kMaxAudioSources = 1024;

// Makes the pool of n mixer sources and hands them to the streaming threads.
void Audio_CreateSources(int n);
// Rebuilds the pool with n sources (at least 4, a multiple of 4), stopping every voice.
void Audio_SetNumChannels(int n);
// Deletes every voice and the pool's sources (the engine's quit and a pool rebuild).
void Audio_FreeSources();

// A voice for a new play of the sound at priority: a finished one, a new one, or the earliest
// of the lowest priority below it (stopped at once); null when none can be had.
CNoise* Audio_GetSoundSourceToPlay(int soundId, float priority);
// Messages of a play refused before a voice is sought (no sound, its group not loaded); true
// when the play may go on.
bool Audio_CheckPlayable(int soundId, const cAudio_Sound* sound);
// A voice taken for a new play: the next handle, the sound, gain 1 without a fade, the global
// listener mask.
void Audio_TakeVoice(CNoise* voice, int soundId, int loop, float priority);
// The voice's source set for a play not placed in space: the sound's gain and pitch, at the
// listener and still, the global maximum distance.
void Audio_SetVoiceUnplaced(const CNoise* voice, const cAudio_Sound* sound);
// The voice taken for a positioned play of a sound: null when the play is refused (refusal 0,
// with its message) or no voice can be had (refusal -1).
CNoise* Audio_VoiceForPlay(int soundId, const cAudio_Sound* sound, int loop, double priority, int& refusal);
// Starts the voice on the sound; false (the voice stays free) when it cannot play.
bool Audio_StartSoundNoise(cAudio_Sound* sound, CNoise* voice);

// Plays a sound not placed in space, or at a point: the voice handle; -1 or 0 on failure.
int Audio_PlaySound(int soundId, double priority, int loop);
int Audio_PlaySoundAt(int soundId, double x, double y, double z, double reference, double maximum,
                      double factor, int loop, double priority);
// Plays an Ogg sound in a sync group: the group's result, or -1.
int Audio_PlayInSyncGroup(int group, int soundId);

// Stops a voice at once or softly (silent now, stopped two frame steps later).
void Audio_StopSoundNoise(CNoise* voice, bool immediate);
// A soft stop of a voice handle, or of every voice of a sound id.
void Audio_StopSound(int id);
// Stops every voice (immediate: at once, else softly).
void Audio_StopAll(bool immediate);
// Soft-stops every voice of an audio group; true when none of its voices still plays.
void Audio_StopAllGroup(int group);
bool Audio_AllGroupSoundsStopped(int group);
// Frees a voice: it stops being active and gives its source's buffer back.
void Audio_SetNoiseInactive(CNoise* voice);

void Audio_PauseSoundNoise(CNoise* voice);
void Audio_ResumeSoundNoise(CNoise* voice);
// A voice handle, or every voice of a sound id.
void Audio_PauseSound(int id);
void Audio_ResumeSound(int id);
void Audio_PauseAll();
void Audio_ResumeAll();

bool Audio_NoiseIsPlaying(const CNoise* voice);
bool Audio_NoiseIsPaused(const CNoise* voice);
bool Audio_NoiseIsPlayingOgg(const CNoise* voice);
bool Audio_SoundIsPlaying(int id);
bool Audio_SoundIsPaused(int id);
// The active, not stopping voice of a handle; the countdown-0 voice of a play queue.
CNoise* Audio_GetNoiseFromID(int handle);
CNoise* Audio_GetNoiseFromQueuedSoundID(int queueId);

// Sync groups, forwarded to the streaming front end.
int Audio_CreateSyncGroup(bool loop);
void Audio_DestroySyncGroup(int group);
void Audio_StartSyncGroup(int group);
void Audio_StopSyncGroup(int group);
void Audio_PauseSyncGroup(int group);
void Audio_ResumeSyncGroup(int group);
float Audio_SyncGroupGetTrackPos(int group);
bool Audio_SyncGroupIsPlaying(int group);

// The legacy layer's music, paused and resumed only when that layer is in use.
void Audio_PauseMusic();
void Audio_ResumeMusic();
