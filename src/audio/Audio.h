// The newer audio engine: its sound, group and audio-data chunk readers.
// TODO: placeholder until audio exists: the readers accept their chunks.
#pragma once

#include <cstdint>

// Set by the options chunk: the newer engine reads "SOND", "AGRP" and "AUDO".
extern bool g_UseNewAudio;

// The "SOND", "AGRP" and "AUDO" readers of the newer engine (group: 0 for the data file).
bool Audio_Load(const uint8_t* body, int size, const uint8_t* base);
bool AudioGroup_Load(const uint8_t* body, int size, const uint8_t* base);
bool Audio_WAVs(const uint8_t* body, int size, const uint8_t* base, int group);
// Last preparation step of the loaded audio.
void Audio_Prepare();
