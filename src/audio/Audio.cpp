// Audio assets: the audio asset table.
// TODO: placeholder until audio exists; the table is empty.

#include "audio/Audio.h"

int Audio_Find(const char*) { return -1; }

bool g_UseNewAudio = false;

bool Audio_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool AudioGroup_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool Audio_WAVs(const uint8_t*, int, const uint8_t*, int) { return true; }
void Audio_Prepare() {}
void Audio_Init() {}
void Audio_Tick() {}
void Audio_Quit() {}
bool g_bAudioInterupt = false;
void Audio_StopAll(bool) {}
void OggAudioSyncDrawDebug() {}

// TODO(audio): placeholders until audio exists.
bool Audio_Exists(int) { return false; }
const char* Audio_GetName(int) { return "<undefined>"; }
