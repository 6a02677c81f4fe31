// Emitters (sounds placed in space that voices play on), the listener, listener masks and the
// distance model.
// TODO(audio emitters): placeholders until emitters exist: no emitter is made (create gives -1), the
// getters give the defaults, and the listener passes nothing to the mixer.
#pragma once

#include <cstdint>

class CNoise;

class CEmitter {
public:
    // Takes the voice out of the emitter's voice list.
    void RemoveNoiseFromEmitter(CNoise* voice);
};

class CListener {
public:
    // The listener's position, velocity and orientation to the mixer (every frame).
    void Update();
    void SetGain(float gain);
    float GetGain() const;
};

// The one listener, made by the engine's start.
extern CListener* g_pAudioListener;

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
// Plays a sound on an emitter: the voice handle, or -1.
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
// The distance model for every voice.
void Audio_FalloffSet(int model);

// Frame step: the emitters' positions to their voices. Quit: every emitter's voice list emptied.
void Audio_UpdateEmitters();
void Audio_ClearEmitterVoices();
