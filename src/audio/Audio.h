// The newer audio engine: sounds (audio/AudioSound.h) played on voices over a pool of mixer
// sources (audio/AudioNoise.h), its life cycle and its per-frame step. It runs only when the
// data file's options select it (g_UseNewAudio); every operation does nothing, or gives its empty
// result, while audio is off (g_fNoAudio) or the legacy sound layer is in use.
#pragma once

#include "audio/AudioNoise.h"
#include "audio/AudioSound.h"

class SoundHardware;

// Set by the options chunk: the newer engine reads "SOND", "AGRP" and "AUDO".
extern bool g_UseNewAudio;
// True while the engine is suspended: its frame step and the legacy hardware's tick wait.
extern bool g_bAudioInterupt;
// The legacy hardware object that opened the mixer.
extern SoundHardware* g_pSoundHardware;

// Starts the engine once the mixer is open: the listener, the source pool, the distance model.
// With audio off the newer engine is switched off instead.
void Audio_Init(SoundHardware* hardware);
// The frame step: group loads, the listener, streaming, fades, soft stops, emitters,
// recordings and play queues, in that order.
void Audio_Tick();
// Stops every voice, ends the streaming threads and groups, deletes the sources and frees every
// sound and voice (before the mixer closes).
void Audio_Quit();
// Suspends and resumes the engine (the frame step does nothing meanwhile).
void Audio_Suspend();
void Audio_Unsuspend();
// True when the newer engine is in use.
bool Audio_Model();
// The overlay's audio sources display on or off; the sync group display for a group (-1: off).
void Audio_Debug(bool on);
void Audio_SyncGroupDebug(int group);
// Writes "OpenAL error: ..." on the debug console when the mixer has an error pending.
void checkAL(const char* text);
// Does nothing.
void Audio_Clean();

// The audio debug displays of the debug overlay: the mixer's playing sources (audio/mixer/);
// the sync groups.
void KZAudioDrawDebug();
void OggAudioSyncDrawDebug();
