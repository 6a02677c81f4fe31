// The legacy sound layer and the audio start and stop.
// TODO: placeholder until audio exists.

#include "audio/Sound.h"

bool g_fNoAudio = false;

void Sound_Init() {}
bool Sound_Load(const uint8_t*, int, const uint8_t*) { return true; }
bool Sound_WAVs(const uint8_t*, int, const uint8_t*) { return true; }
bool Sound_Prepare() { return true; }
void Sound_Setup(IniFile*) {}
void SND_Init() {}
void SND_End() {}
void INITIALIZE_Sound_DirectX() {}
void FINALIZE_Sound() {}
