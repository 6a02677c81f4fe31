// Gains, pitches, fades and track positions. A voice's source gain is sound gain x voice gain x
// emitter gain (the mixer adds the listener gain and distance). Timed gain changes run in whole
// frames: the frame step moves a fade one step per frame, and a fade never ends above 1.

#include "audio/AudioGain.h"

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <algorithm>
#include <cmath>

namespace {

bool EngineOff() { return g_fNoAudio || !g_UseNewAudio; }

bool IsQueueId(int id) { return id >= QUEUE_SOUND_BASE && id < STREAM_SOUND_BASE; }

ALuint SourceOf(const CNoise* voice) { return g_pAudioSources[voice->m_sourceIndex]; }

bool HasSource(const CNoise* voice)
{
    return g_pAudioSources && voice->m_sourceIndex >= 0 && voice->m_sourceIndex < g_NumSources;
}

float EmitterGain(const CNoise* voice) { return voice->m_pEmitter ? voice->m_pEmitter->m_gain : 1.0f; }

float SoundGainOf(const CNoise* voice)
{
    const cAudio_Sound* sound = Audio_GetSound(voice->m_soundId);
    return sound ? sound->m_gain : 1.0f;
}

// Frames a fade of time ms lasts, at the game's frame rate (counted as at least 1 per second, so a
// room speed of 0 cannot divide by zero).
int FadeTicks(int time)
{
    int fps = 30;
    if (g_isTolvar)
        fps = (int)g_GameTimer.GetFPS();
    else if (Run_Room)
        fps = Run_Room->m_speed;
    fps = std::max(fps, 1);
    const int msPerTick = std::max(1000 / fps, 1);
    return std::max(time / msPerTick, 1);
}

// Starts a fade of gain toward target over time ms, or sets it at once (time 0): true when the
// gain was set at once and the sources must follow.
bool ChangeGain(float& gain, float& step, int32_t& ticks, float& fadeTarget, float target, int time)
{
    if (time != 0) {
        ticks = FadeTicks(time);
        fadeTarget = target;
        step = (target - gain) / (float)ticks;
        return false;
    }
    if (target == gain && ticks == 0)
        return false;
    gain = target;
    ticks = 0;
    return true;
}

void AdvanceFade(float& gain, float step, int32_t& ticks, float target)
{
    gain = std::clamp(--ticks == 0 ? target : gain + step, 0.0f, 1.0f);
}

void setGainForNoiseImmediate(CNoise* voice)
{
    if (!voice->m_bActive || voice->m_stopCountdown > 0 || !HasSource(voice))
        return;
    alSourcef(SourceOf(voice), AL_GAIN, SoundGainOf(voice) * voice->m_gain * EmitterGain(voice));
}

void setGainForSoundImmediate(int id)
{
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id)
            setGainForNoiseImmediate(voice);
}

// The position in seconds of a playing voice.
float NoisePosition(const CNoise* voice)
{
    cAudio_Sound* sound = Audio_GetSound(voice->m_soundId);
    if (!sound || !HasSource(voice))
        return 0.0f;
    if (!sound->IsOgg()) {
        ALfloat seconds = 0.0f;
        alGetSourcef(SourceOf(voice), AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    if (voice->m_bHardStopSent)
        return 0.0f;
    if (sound->m_sampleRate < 1)
        g_OggAudio.CalcSoundInfo(sound);
    ALint offset = 0;
    alGetSourcei(SourceOf(voice), AL_SAMPLE_OFFSET, &offset);
    checkAL("Audio_GetTrackPos");
    const SOggChannel* channel = g_OggAudio.GetOggChannel(voice->m_sourceIndex, voice->m_syncGroup);
    if (!channel || sound->m_sampleRate <= 0)
        return 0.0f;
    const int channels = std::max(sound->m_channels, 1);
    const double samplesPerBuffer = (double)(16384 / (channels * 2));
    const float position = (float)((samplesPerBuffer * channel->m_consumed.load() + offset) / sound->m_sampleRate +
                                   channel->m_startTime.load());
    if (sound->m_length > 0.0f && position > sound->m_length)
        return voice->m_bLoop ? std::fmod(position, sound->m_length) : sound->m_length;
    return position;
}

} // namespace

void Audio_SoundGain(int id, float gain, int time)
{
    if (EngineOff())
        return;
    const float target = std::max(gain, 0.0f);
    if (id >= BASE_SOUND_INDEX) {
        if (CNoise* voice = Audio_GetNoiseFromID(id))
            Audio_SetGainForNoise(voice, target, time);
        return;
    }
    cAudio_Sound* sound = Audio_GetSound(id);
    if (sound && ChangeGain(sound->m_gain, sound->m_gainStep, sound->m_fadeTicks, sound->m_fadeTarget, target, time))
        setGainForSoundImmediate(id);
}

void Audio_SetGainForNoise(CNoise* voice, float gain, int time)
{
    if (g_fNoAudio || !voice)
        return;
    const float target = std::max(gain, 0.0f);
    if (ChangeGain(voice->m_gain, voice->m_gainStep, voice->m_fadeTicks, voice->m_fadeTarget, target, time))
        setGainForNoiseImmediate(voice);
}

float Audio_GetSoundGain(int id)
{
    if (EngineOff())
        return 0.0f;
    if (id >= BASE_SOUND_INDEX) {
        const CNoise* voice = Audio_GetNoiseFromID(id);
        return voice ? voice->m_gain : 0.0f;
    }
    const cAudio_Sound* sound = Audio_GetSound(id);
    return sound ? sound->m_gain : 0.0f;
}

void Audio_SetGainGroup(int group, float gain, int time)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->m_group == group)
            Audio_SoundGain((int)i, gain, time);
}

void Audio_SetMasterGain(int listener, double gain)
{
    if (listener == 0 && !EngineOff() && g_pAudioListener)
        g_pAudioListener->SetGain(std::max((float)gain, 0.0f));
}

float Audio_GetMasterGain(int listener)
{
    return listener == 0 && g_pAudioListener ? g_pAudioListener->GetGain() : 0.0f;
}

void Audio_SoundPitch(int id, float pitch)
{
    if (EngineOff())
        return;
    // NaN fails the comparison and so becomes the lowest pitch too.
    pitch = pitch >= 0.0039f ? std::min(pitch, 256.0f) : 0.0039f;
    if (id >= BASE_SOUND_INDEX) {
        CNoise* voice = Audio_GetNoiseFromID(id);
        if (!voice)
            return;
        voice->m_pitch = pitch;
        if (HasSource(voice))
            alSourcef(SourceOf(voice), AL_PITCH, pitch);
        return;
    }
    if (cAudio_Sound* sound = Audio_GetSound(id))
        sound->m_pitch = pitch;
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id && voice->m_bActive && voice->m_stopCountdown == 0 && HasSource(voice))
            alSourcef(SourceOf(voice), AL_PITCH, pitch * (voice->m_pEmitter ? voice->m_pEmitter->m_pitch : 1.0f));
}

float Audio_GetSoundPitch(int id)
{
    if (EngineOff())
        return 1.0f;
    if (id >= BASE_SOUND_INDEX) {
        const CNoise* voice = Audio_GetNoiseFromID(id);
        return voice ? voice->m_pitch : 1.0f;
    }
    const cAudio_Sound* sound = Audio_GetSound(id);
    return sound ? sound->m_pitch : 1.0f;
}

void Audio_SetTrackPos(int id, float seconds)
{
    if (EngineOff())
        return;
    seconds = std::max(seconds, 0.0f);
    if (IsQueueId(id)) {
        dbg_csol->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (id < BASE_SOUND_INDEX) {
        cAudio_Sound* sound = Audio_GetSound(id);
        if (sound && seconds < Audio_SoundLength(id))
            sound->m_startPosition = seconds;
        return;
    }
    CNoise* voice = Audio_GetNoiseFromID(id);
    const cAudio_Sound* sound = voice ? Audio_GetSound(voice->m_soundId) : nullptr;
    if (!sound || !HasSource(voice))
        return;
    if (sound->IsOgg()) {
        g_OggAudio.Seek_Sound(voice->m_sourceIndex, seconds);
        return;
    }
    ALint state = 0;
    alGetSourcei(SourceOf(voice), AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED)
        return;
    alSourcef(SourceOf(voice), AL_SEC_OFFSET, seconds);
    checkAL("Set track position failed");
}

float Audio_GetTrackPos(int id)
{
    if (EngineOff())
        return 0.0f;
    if (IsQueueId(id)) {
        const CNoise* voice = Audio_GetNoiseFromQueuedSoundID(id);
        return voice ? NoisePosition(voice) : 0.0f;
    }
    if (id < BASE_SOUND_INDEX) {
        const cAudio_Sound* sound = Audio_GetSound(id);
        return sound ? sound->m_startPosition : 0.0f;
    }
    const CNoise* voice = Audio_GetNoiseFromID(id);
    return voice ? NoisePosition(voice) : 0.0f;
}

void Audio_UpdateSoundFades()
{
    for (const std::vector<cAudio_Sound*>* list : {&items, &mBufferSounds, &mQueueSounds})
        for (cAudio_Sound* sound : *list)
            if (sound && sound->m_fadeTicks > 0)
                AdvanceFade(sound->m_gain, sound->m_gainStep, sound->m_fadeTicks, sound->m_fadeTarget);
}

void Audio_UpdateNoiseGain(CNoise* voice)
{
    if (voice->m_fadeTicks > 0)
        AdvanceFade(voice->m_gain, voice->m_gainStep, voice->m_fadeTicks, voice->m_fadeTarget);
    if (HasSource(voice))
        alSourcef(SourceOf(voice), AL_GAIN, SoundGainOf(voice) * voice->m_gain * EmitterGain(voice));
}
