// The software mixer's programming interface: the OpenAL 1.1 calls it implements (declared by
// the system's <AL/al.h> and <AL/alc.h>, defined here with C linkage so that freealut binds to
// them), its own additions, and the two steps the output device runs for every block.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstdint>

extern "C" {
// The current context's listener mask: the mask alSourcePlay gives a source.
void alcSetListenerMask(ALuint mask);
// A source's listener mask until its next alSourcePlay.
void alSourceSetListenerMask(ALuint source, ALuint mask);
// The buffer's name in the mixer's debug overlay (a copy of text).
void alBufferDebugName(ALuint buffer, const char* text);
}

// Microseconds of the engine clock: the end of the last render pass that produced output (0 until
// then), and the game thread's time of its last audio step, with which alSourcePlay stamps a source.
extern std::atomic<int64_t> g_mixerTimestamp;
extern std::atomic<int64_t> g_audioTimestamp;

// The render pass: mixes every audible source of the current context into out, which receives
// frames x device channels floats (left untouched without a context or a mixing routine).
void aluMixData(ALCdevice* device, void* out, int frames);
// Moves every playing source of the current context on by what the last pass played.
void aluAdvanceSource(ALCdevice* device, int frames);
