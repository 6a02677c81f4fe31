// Emitters, the listener and listener masks.
// TODO(audio emitters): placeholders until emitters exist.

#include "audio/AudioEmitter.h"

// Answers the emitter, listener and mask calls with fixed values, so their callers run without
// special cases. Setters drop their arguments, and the listener pointer is the only state kept
// here; Audio_Init makes the object when the pointer is null.
CListener* g_pAudioListener = nullptr;

void CEmitter::RemoveNoiseFromEmitter(CNoise*) {}
void CListener::Update() {}
void CListener::SetGain(float) {}
float CListener::GetGain() const { return 1.0f; }

int Audio_CreateEmitter() { return -1; }
void Audio_ReleaseEmitter(int) {}
bool Audio_EmitterExists(int) { return false; }
void Audio_SetEmitterPosition(int, double, double, double) {}
void Audio_SetEmitterVelocity(int, double, double, double) {}
// All three elements are written, so a caller may pass an array it has not initialised.
void Audio_GetEmitterPosition(int, float out[3]) { out[0] = out[1] = out[2] = 0.0f; }
void Audio_GetEmitterVelocity(int, float out[3]) { out[0] = out[1] = out[2] = 0.0f; }
void Audio_SetEmitterFalloff(int, double, double, double) {}
void Audio_SetEmitterGain(int, double) {}
float Audio_GetEmitterGain(int) { return 0.0f; }
void Audio_SetEmitterPitch(int, double) {}
float Audio_GetEmitterPitch(int) { return 1.0f; }
// The mask getters give 1, the value g_GlobalListenerMask also starts with.
uint32_t Audio_EmitterGetListenerMask(int) { return 1; }
void Audio_EmitterSetListenerMask(int, uint32_t) {}
// -1 is what the other plays return when they get no voice, so callers need no separate check.
int Audio_PlaySoundOn(int, int, int, double) { return -1; }

void Audio_SetListenerPosition(int, double, double, double) {}
void Audio_SetListenerVelocity(int, double, double, double) {}
void Audio_SetListenerOrientation(int, double, double, double, double, double, double) {}
int Audio_GetListenerData(int) { return -1; }
int Audio_GetListenerInfo(int) { return -1; }
int Audio_GetListenerCount() { return 1; }
uint32_t Audio_GetListenerMask() { return 1; }
void Audio_SetListenerMask(uint32_t) {}
uint32_t Audio_SoundGetListenerMask(int) { return 1; }
void Audio_SoundSetListenerMask(int, uint32_t) {}
void Audio_FalloffSet(int) {}

void Audio_UpdateEmitters() {}
void Audio_ClearEmitterVoices() {}
