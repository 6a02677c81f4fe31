// Legacy sounds: the sound table.
// TODO: placeholder until audio exists; the table is empty.

#include "audio/Sound.h"

int Sound_Find(const char*) { return -1; }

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

void Sound_Tick() {}

// TODO(audio): placeholders until audio exists: the table stays empty.
bool Sound_Exists(int) { return false; }
CSound* Sound_Data(int) { return nullptr; }
const char* Sound_Name(int) { return "<undefined>"; }
int Sound_Add(const char*, int, bool) { return -1; }
bool Sound_Replace(int, const char*, int, bool) { return false; }
bool Sound_Delete(int) { return false; }
