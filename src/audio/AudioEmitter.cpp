// Emitters, the listener and listener masks. An emitter's settings reach its voices' sources when
// a voice starts on it and, for position and velocity, at every frame step; the listener's reach
// the mixer at every frame step. Only listener 0 exists: other indexes are ignored.

#include "audio/AudioEmitter.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "containers/DsHelpers.h"
#include "core/Console.h"

CListener* g_pAudioListener = nullptr;
std::vector<CEmitter*> emitters;

namespace {

bool EngineOff() { return g_fNoAudio || !g_UseNewAudio; }

ALuint SourceOf(const CNoise* voice) { return g_pAudioSources[voice->m_sourceIndex]; }

// An Ogg voice, or one whose source is playing or paused.
bool StillPlaying(const CNoise* voice)
{
    if (voice->m_bOgg)
        return true;
    ALint state = 0;
    alGetSourcei(SourceOf(voice), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void ReportError(const char* format)
{
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        dbg_csol->Output(format, error);
}

void Set3(float v[3], double x, double y, double z)
{
    v[0] = (float)x;
    v[1] = (float)y;
    v[2] = (float)z;
}

} // namespace

void CEmitter::Reset()
{
    for (int i = 0; i < 3; ++i)
        m_position[i] = m_velocity[i] = 0.0f;
    m_bActive = false;
    m_falloffRef = 100.0f;
    m_falloffMax = 100000.0f;
    m_falloffFactor = 1.0f;
    m_gain = 1.0f;
    m_pitch = 1.0f;
    m_listenerMask = g_GlobalListenerMask;
}

void CEmitter::AddNoiseToEmitter(CNoise* voice)
{
    voice->m_pEmitter = this;
    voice->m_listenerMask = m_listenerMask;
    for (CNoise*& slot : m_noises)
        if (!slot || !slot->m_bActive) {
            slot = voice;
            return;
        }
    m_noises.push_back(voice);
}

void CEmitter::RemoveNoiseFromEmitter(CNoise* voice)
{
    for (CNoise*& slot : m_noises)
        if (slot == voice) {
            slot = nullptr;
            voice->m_pEmitter = nullptr;
            return;
        }
}

void CListener::Reset()
{
    for (int i = 0; i < 3; ++i)
        m_position[i] = m_velocity[i] = 0.0f;
    const float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        m_orientation[i] = orientation[i];
    m_gain = 1.0f;
}

void CListener::Update()
{
    if (!alcGetCurrentContext())
        return;
    alListener3f(AL_POSITION, m_position[0], m_position[1], m_position[2]);
    ReportError("Error setting listener position %d\n");
    alListener3f(AL_VELOCITY, m_velocity[0], m_velocity[1], m_velocity[2]);
    ReportError("Error setting listener velocity %d\n");
    alListenerfv(AL_ORIENTATION, m_orientation);
    ReportError("Error setting listener orientation %d\n");
}

void CListener::SetGain(float gain)
{
    m_gain = gain;
    alListenerf(AL_GAIN, gain);
}

CEmitter* Audio_GetEmitter(int emitter)
{
    if (!g_UseNewAudio || emitter < 0 || emitter >= (int)emitters.size())
        return nullptr;
    CEmitter* e = emitters[(size_t)emitter];
    return e && e->m_bActive ? e : nullptr;
}

int Audio_CreateEmitter()
{
    if (!g_UseNewAudio)
        return -1;
    for (size_t i = 0; i < emitters.size(); ++i) {
        if (!emitters[i])
            emitters[i] = new CEmitter;
        if (!emitters[i]->m_bActive) {
            emitters[i]->Reset();
            emitters[i]->m_bActive = true;
            return (int)i;
        }
    }
    const size_t first = emitters.size();
    emitters.resize(first + 8, nullptr);
    emitters[first] = new CEmitter;
    emitters[first]->m_bActive = true;
    return (int)first;
}

void Audio_ReleaseEmitter(int emitter)
{
    CEmitter* e = Audio_GetEmitter(emitter);
    if (!e)
        return;
    for (CNoise* voice : e->m_noises)
        if (voice && voice->m_bActive && voice->m_stopCountdown == 0 && voice->m_sourceIndex >= 0)
            Audio_StopSound(voice->m_handle);
    e->m_bActive = false;
}

bool Audio_EmitterExists(int emitter) { return !g_fNoAudio && Audio_GetEmitter(emitter); }

void Audio_SetEmitterPosition(int emitter, double x, double y, double z)
{
    if (CEmitter* e = Audio_GetEmitter(emitter))
        Set3(e->m_position, x, y, z);
}

void Audio_SetEmitterVelocity(int emitter, double x, double y, double z)
{
    if (CEmitter* e = Audio_GetEmitter(emitter))
        Set3(e->m_velocity, x, y, z);
}

void Audio_GetEmitterPosition(int emitter, float out[3])
{
    const CEmitter* e = Audio_GetEmitter(emitter);
    for (int i = 0; i < 3; ++i)
        out[i] = e ? e->m_position[i] : 0.0f;
}

void Audio_GetEmitterVelocity(int emitter, float out[3])
{
    const CEmitter* e = Audio_GetEmitter(emitter);
    for (int i = 0; i < 3; ++i)
        out[i] = e ? e->m_velocity[i] : 0.0f;
}

void Audio_SetEmitterFalloff(int emitter, double reference, double maximum, double factor)
{
    CEmitter* e = Audio_GetEmitter(emitter);
    if (!e)
        return;
    e->m_falloffRef = (float)reference;
    e->m_falloffMax = (float)maximum;
    e->m_falloffFactor = (float)factor;
    for (const CNoise* voice : e->m_noises) {
        if (!voice || !voice->m_bActive || !StillPlaying(voice))
            continue;
        alSourcef(SourceOf(voice), AL_MAX_DISTANCE, e->m_falloffMax);
        alSourcef(SourceOf(voice), AL_REFERENCE_DISTANCE, e->m_falloffRef);
        alSourcef(SourceOf(voice), AL_ROLLOFF_FACTOR, e->m_falloffFactor);
        if (alGetError() != AL_NO_ERROR)
            dbg_csol->Output("Error updating emitter\n");
    }
}

void Audio_SetEmitterGain(int emitter, double gain)
{
    CEmitter* e = g_fNoAudio || gain < 0.0 ? nullptr : Audio_GetEmitter(emitter);
    if (e)
        e->m_gain = (float)gain;
}

float Audio_GetEmitterGain(int emitter)
{
    const CEmitter* e = g_fNoAudio ? nullptr : Audio_GetEmitter(emitter);
    return e ? e->m_gain : 0.0f;
}

void Audio_SetEmitterPitch(int emitter, double pitch)
{
    CEmitter* e = g_fNoAudio || pitch < 0.0 ? nullptr : Audio_GetEmitter(emitter);
    if (!e)
        return;
    e->m_pitch = (float)pitch;
    for (const CNoise* voice : e->m_noises) {
        if (!voice || !voice->m_bActive || voice->m_stopCountdown > 0 || voice->m_sourceIndex < 0)
            continue;
        if (const cAudio_Sound* sound = Audio_GetSound(voice->m_soundId))
            alSourcef(SourceOf(voice), AL_PITCH, e->m_pitch * sound->m_pitch);
    }
}

float Audio_GetEmitterPitch(int emitter)
{
    const CEmitter* e = g_fNoAudio ? nullptr : Audio_GetEmitter(emitter);
    return e ? e->m_pitch : 1.0f;
}

uint32_t Audio_EmitterGetListenerMask(int emitter)
{
    const CEmitter* e = g_fNoAudio ? nullptr : Audio_GetEmitter(emitter);
    return e ? e->m_listenerMask : 1u;
}

void Audio_EmitterSetListenerMask(int emitter, uint32_t mask)
{
    if (CEmitter* e = Audio_GetEmitter(emitter))
        e->m_listenerMask = mask;
}

int Audio_PlaySoundOn(int emitter, int soundId, int loop, double priority)
{
    if (EngineOff())
        return -1;
    ReportError("Error prior to playing sample 2 %d\n");
    if (emitter < 0 || emitter >= (int)emitters.size())
        return -1;
    CEmitter* e = Audio_GetEmitter(emitter);
    if (!e) {
        dbg_csol->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitter);
        return -1;
    }
    cAudio_Sound* sound = Audio_GetSound(soundId);
    int refusal = 0;
    CNoise* voice = Audio_VoiceForPlay(soundId, sound, loop, priority, refusal);
    if (!voice)
        return refusal;
    e->AddNoiseToEmitter(voice);
    ReportError("Error prior to playing sample %d\n");
    const ALuint source = SourceOf(voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, e->m_falloffMax);
    alSourcef(source, AL_GAIN, sound->m_gain * e->m_gain);
    alSourcef(source, AL_PITCH, e->m_pitch * sound->m_pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, e->m_falloffRef);
    alSourcef(source, AL_ROLLOFF_FACTOR, e->m_falloffFactor);
    alSource3f(source, AL_POSITION, e->m_position[0], e->m_position[1], e->m_position[2]);
    alSource3f(source, AL_VELOCITY, e->m_velocity[0], e->m_velocity[1], e->m_velocity[2]);
    Audio_StartSoundNoise(sound, voice);
    ReportError("Error playing sample %d\n");
    return voice->m_handle;
}

void Audio_SetListenerPosition(int listener, double x, double y, double z)
{
    if (listener == 0 && g_pAudioListener)
        Set3(g_pAudioListener->m_position, x, y, z);
}

void Audio_SetListenerVelocity(int listener, double x, double y, double z)
{
    if (listener == 0 && g_pAudioListener)
        Set3(g_pAudioListener->m_velocity, x, y, z);
}

void Audio_SetListenerOrientation(int listener, double lookX, double lookY, double lookZ, double upX, double upY,
                                  double upZ)
{
    if (listener != 0 || !g_pAudioListener)
        return;
    Set3(g_pAudioListener->m_orientation, lookX, lookY, lookZ);
    Set3(g_pAudioListener->m_orientation + 3, upX, upY, upZ);
}

int Audio_GetListenerData(int listener)
{
    if (listener != 0 || !g_pAudioListener)
        return -1;
    const CListener& l = *g_pAudioListener;
    const char* const null = nullptr;
    return CreateDsMap(12, "x", (double)l.m_position[0], null, "y", (double)l.m_position[1], null, "z",
                       (double)l.m_position[2], null, "vx", (double)l.m_velocity[0], null, "vy",
                       (double)l.m_velocity[1], null, "vz", (double)l.m_velocity[2], null, "lookat_x",
                       (double)l.m_orientation[0], null, "lookat_y", (double)l.m_orientation[1], null, "lookat_z",
                       (double)l.m_orientation[2], null, "up_x", (double)l.m_orientation[3], null, "up_y",
                       (double)l.m_orientation[4], null, "up_z", (double)l.m_orientation[5], null);
}

int Audio_GetListenerInfo(int listener)
{
    if (listener != 0)
        return -1;
    const char* const null = nullptr;
    return CreateDsMap(3, "name", 0.0, "default", "mask", 1.0, null, "index", 0.0, null);
}

int Audio_GetListenerCount() { return 1; }
uint32_t Audio_GetListenerMask() { return g_GlobalListenerMask; }
void Audio_SetListenerMask(uint32_t mask) { g_GlobalListenerMask = mask; }

uint32_t Audio_SoundGetListenerMask(int handle)
{
    const CNoise* voice = EngineOff() || handle < BASE_SOUND_INDEX ? nullptr : Audio_GetNoiseFromID(handle);
    return voice ? voice->m_listenerMask : 1u;
}

void Audio_SoundSetListenerMask(int handle, uint32_t mask)
{
    CNoise* voice = EngineOff() || handle < BASE_SOUND_INDEX ? nullptr : Audio_GetNoiseFromID(handle);
    if (!voice)
        return;
    voice->m_listenerMask = mask;
    alSourceSetListenerMask(SourceOf(voice), mask);
}

void Audio_FalloffSet(int model)
{
    if (g_fNoAudio)
        return;
    static const ALenum kModels[] = {AL_NONE,
                                     AL_INVERSE_DISTANCE,
                                     AL_INVERSE_DISTANCE_CLAMPED,
                                     AL_LINEAR_DISTANCE,
                                     AL_LINEAR_DISTANCE_CLAMPED,
                                     AL_EXPONENT_DISTANCE,
                                     AL_EXPONENT_DISTANCE_CLAMPED};
    if (model < 0 || model >= (int)(sizeof(kModels) / sizeof(kModels[0]))) {
        dbg_csol->Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    alDistanceModel(kModels[model]);
}

void Audio_UpdateEmitters()
{
    for (CEmitter* e : emitters) {
        if (!e || !e->m_bActive)
            continue;
        for (CNoise*& voice : e->m_noises) {
            if (!voice)
                continue;
            if (voice->m_bActive && StillPlaying(voice)) {
                alSource3f(SourceOf(voice), AL_POSITION, e->m_position[0], e->m_position[1], e->m_position[2]);
                alSource3f(SourceOf(voice), AL_VELOCITY, e->m_velocity[0], e->m_velocity[1], e->m_velocity[2]);
                if (alGetError() != AL_NO_ERROR)
                    dbg_csol->Output("Error updating emitter\n");
                continue;
            }
            voice->m_bActive = false;
            voice->m_stopCountdown = 0;
            voice->m_bHardStopSent = false;
            voice->m_pEmitter = nullptr;
            voice = nullptr;
        }
    }
}

void Audio_ClearEmitterVoices()
{
    for (CEmitter* e : emitters)
        delete e;
    emitters.clear();
}
