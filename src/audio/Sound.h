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

// Per frame audio update.
void Sound_Tick();

// A legacy sound: its kind and preload flag and its place in the legacy playback layer.
// TODO(audio): placeholder until audio exists: no sound is ever made.
class CSound {
public:
    // Takes the sound out of the playback layer; adds it again from its file data.
    void Discard() {}
    void Restore() {}

    int32_t m_kind = 0;
    bool m_preload = false;
};

// True when the index is in range and its slot holds a sound.
bool Sound_Exists(int index);
// The slot's sound; null out of range or for an empty slot.
CSound* Sound_Data(int index);
// The sound's name; "<undefined>" when it does not exist.
const char* Sound_Name(int index);
// A new sound from a file, named by the file name; its index, -1 when it cannot be loaded.
int Sound_Add(const char* name, int kind, bool preload);
// Reloads a slot from a file; false for a bad index or a file that cannot be loaded.
bool Sound_Replace(int index, const char* name, int kind, bool preload);
// Frees a sound; its slot stays empty. False when it does not exist.
bool Sound_Delete(int index);
