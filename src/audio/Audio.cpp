// The newer audio engine's chunk readers.
// TODO: placeholder until audio exists.

#include "audio/Audio.h"

bool g_UseNewAudio = false;

bool Audio_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool AudioGroup_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool Audio_WAVs(const uint8_t*, int, const uint8_t*, int) { return true; }
void Audio_Prepare() {}
