// Legacy sounds: the table of sound resources of the older sound layer.
// TODO: placeholder until audio exists: no sound is loaded yet.
#pragma once

#include <cstdint>

class IniFile;

// The index of the legacy sound of that name; -1 when none.
int Sound_Find(const char* name);

// "-noaudio": no audio at all.
extern bool g_fNoAudio;

// Empties the legacy sound table (start of every data load).
void Sound_Init();
// The legacy "SOND" and "AUDO" readers (they accept their chunks until audio exists).
bool Sound_Load(const uint8_t* body, int size, const uint8_t* base);
bool Sound_WAVs(const uint8_t* body, int size, const uint8_t* base);
// Preparation step of the loaded sounds; true.
bool Sound_Prepare();
// Platform audio set-up from options.ini (nothing here).
void Sound_Setup(IniFile* ini);
// Audio start and stop.
void SND_Init();
void SND_End();
// Module start and shutdown.
void INITIALIZE_Sound_DirectX();
void FINALIZE_Sound();
