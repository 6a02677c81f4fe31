// Gains, pitches, fades and track positions of sounds and voices.
// TODO(audio gains): placeholders until gains and fades exist: the setters do nothing, the getters give
// the defaults (gain 0, pitch 1, position 0), and the frame step's fade passes do nothing.
#pragma once

class CNoise;

// A voice handle or a sound id to gain over time ms (0: at once).
void Audio_SoundGain(int id, float gain, int time);
void Audio_SetGainForNoise(CNoise* voice, float gain, int time);
float Audio_GetSoundGain(int id);
// Every resource of an audio group to gain over time ms.
void Audio_SetGainGroup(int group, float gain, int time);
// The master gain of a listener (only listener 0 has one).
void Audio_SetMasterGain(int listener, double gain);
float Audio_GetMasterGain(int listener);
void Audio_SoundPitch(int id, float pitch);
float Audio_GetSoundPitch(int id);
// Track position in seconds of a voice, or where a sound's next play starts.
void Audio_SetTrackPos(int id, float seconds);
float Audio_GetTrackPos(int id);

// Frame step: the sounds' fades; one voice's fade and its source's gain.
void Audio_UpdateSoundFades();
void Audio_UpdateNoiseGain(CNoise* voice);
