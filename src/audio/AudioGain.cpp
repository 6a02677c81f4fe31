// Gains, pitches, fades and track positions.
// TODO(audio gains): placeholders until gains and fades exist.

#include "audio/AudioGain.h"

void Audio_SoundGain(int, float, int) {}
void Audio_SetGainForNoise(CNoise*, float, int) {}
float Audio_GetSoundGain(int) { return 0.0f; }
void Audio_SetGainGroup(int, float, int) {}
void Audio_SetMasterGain(int, double) {}
float Audio_GetMasterGain(int) { return 0.0f; }
void Audio_SoundPitch(int, float) {}
float Audio_GetSoundPitch(int) { return 1.0f; }
void Audio_SetTrackPos(int, float) {}
float Audio_GetTrackPos(int) { return 0.0f; }
void Audio_UpdateSoundFades() {}
void Audio_UpdateNoiseGain(CNoise*) {}
