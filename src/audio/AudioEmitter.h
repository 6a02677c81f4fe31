// Emitters (points in space that voices play on), the listener, listener masks and the distance
// model. The engine hands these values to the mixer's sources and listener; the mixer computes
// attenuation, panning and Doppler shift.
#pragma once

#include <cstdint>
#include <vector>

class CNoise;

class CEmitter {
public:
    CEmitter() { Reset(); }

    // Every setting back to its default; the voice list is left as it is.
    void Reset();
    // Does nothing.
    void Clear() {}
    // The voice plays on this emitter from now (it takes the emitter's listener mask).
    void AddNoiseToEmitter(CNoise* voice);
    // Takes the voice out of the emitter's voice list.
    void RemoveNoiseFromEmitter(CNoise* voice);

    float m_position[3];
    float m_velocity[3];
    bool m_bActive;
    float m_falloffRef;
    float m_falloffMax;
    float m_falloffFactor;
    float m_gain;
    float m_pitch;
    uint32_t m_listenerMask;
    // Voices playing on it; a slot may be empty.
    std::vector<CNoise*> m_noises;
};

class CListener {
public:
    CListener() { Reset(); }

    void Reset();
    void Clear() {}
    // The listener's position, velocity and orientation to the mixer (every frame).
    void Update();
    // Stores the master gain and passes it to the mixer at once.
    void SetGain(float gain);
    float GetGain() const { return m_gain; }

    float m_position[3];
    float m_velocity[3];
    // Look-at x, y, z, then up x, y, z.
    float m_orientation[6];
    float m_gain;
};

// The one listener, made by the engine's start.
extern CListener* g_pAudioListener;
// Every emitter; an id is its slot index (the list grows by 8 slots).
extern std::vector<CEmitter*> emitters;

// The emitter of an id when it is in use; null otherwise.
CEmitter* Audio_GetEmitter(int emitter);

int Audio_CreateEmitter();
void Audio_ReleaseEmitter(int emitter);
bool Audio_EmitterExists(int emitter);
void Audio_SetEmitterPosition(int emitter, double x, double y, double z);
void Audio_SetEmitterVelocity(int emitter, double x, double y, double z);
// The three values through out.
void Audio_GetEmitterPosition(int emitter, float out[3]);
void Audio_GetEmitterVelocity(int emitter, float out[3]);
void Audio_SetEmitterFalloff(int emitter, double reference, double maximum, double factor);
void Audio_SetEmitterGain(int emitter, double gain);
float Audio_GetEmitterGain(int emitter);
void Audio_SetEmitterPitch(int emitter, double pitch);
float Audio_GetEmitterPitch(int emitter);
uint32_t Audio_EmitterGetListenerMask(int emitter);
void Audio_EmitterSetListenerMask(int emitter, uint32_t mask);
// Plays a sound on an emitter: the voice handle, or -1 (0 for no sound or an unloaded group).
int Audio_PlaySoundOn(int emitter, int soundId, int loop, double priority);

void Audio_SetListenerPosition(int listener, double x, double y, double z);
void Audio_SetListenerVelocity(int listener, double x, double y, double z);
void Audio_SetListenerOrientation(int listener, double lookX, double lookY, double lookZ, double upX, double upY,
                                  double upZ);
// New ds maps describing the listener; -1 for none.
int Audio_GetListenerData(int listener);
int Audio_GetListenerInfo(int listener);
int Audio_GetListenerCount();
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(uint32_t mask);
uint32_t Audio_SoundGetListenerMask(int handle);
void Audio_SoundSetListenerMask(int handle, uint32_t mask);
// The distance model for every voice (0 .. 6); another writes a message and changes nothing.
void Audio_FalloffSet(int model);

// Frame step: the emitters' positions to their voices, finished voices let go. Quit: every
// emitter freed with its voice list (a new start hands out ids from 0 again).
void Audio_UpdateEmitters();
void Audio_ClearEmitterVoices();
