// Legacy sounds: the sound resources of the older sound layer (the "SOND" records with their
// "AUDO" data, and sounds added from files at run time). A sound that is played is registered
// in the legacy sample table (audio/SoundTable.h), which plays it through the sound hardware.
#pragma once

#include <cstdint>

class CStream;
class IniFile;

// "-noaudio": no audio at all.
extern bool g_fNoAudio;

// A legacy sound resource.
class CSound {
public:
    CSound() = default;
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Back to an empty record (kind -1); unregisters the sound.
    void Clear();
    // Fills the sound from its checked "SOND" record (texts may be null).
    void LoadFromChunk(const char* name, int32_t kind, const char* extension, const char* file, int32_t effects,
                       double volume, double pan, bool preload, int32_t audioIndex);
    // Fills the sound from a file of the save area or the bundle; false when it cannot be read.
    bool LoadFromFile(const char* file, int kind, bool preload);
    // Registers the sound when it is preloaded.
    void Prepare();
    // Registers the sound in the sample table.
    void Restore();
    // Takes the sound out of the sample table (its entry stays).
    void Discard();
    // The sound's sample-table entry, registering it first when needed; -1 when it has none.
    int GetSoundId();

    int32_t m_kind = -1;
    char* m_pExtension = nullptr;
    char* m_pFileName = nullptr;
    // The record's resource name, which a refused image is reported under when there is no file
    // name (may be null).
    char* m_pName = nullptr;
    CStream* m_pStream = nullptr;
    bool m_preload = true;
    int32_t m_effects = 0;
    double m_volume = 1.0;
    double m_pan = 0.0;
    int32_t m_soundId = -1;
    // The file bytes of the sound's "AUDO" entry and their count (checked against the file).
    const uint8_t* m_pData = nullptr;
    int32_t m_dataLength = 0;
    int32_t m_audioIndex = -1;
};

// Empties the legacy sound table (start of every data load).
void Sound_Init();
// The "SOND" and "AUDO" readers of the older layer: every offset, text and entry length is
// checked against the file; a bad one fails the load naming the chunk and the index.
bool Sound_Load(const uint8_t* body, int size, const uint8_t* base);
bool Sound_WAVs(const uint8_t* body, int size, const uint8_t* base);
// Registers the preloaded sounds; true.
bool Sound_Prepare();
// Platform audio set-up from options.ini (nothing here).
void Sound_Setup(IniFile* ini);
// Module start and end hooks of the sound device (nothing here); shutdown (every sound
// destroyed).
void INITIALIZE_Sound_DirectX();
void FINALIZATION_Sound_DirectX();
void FINALIZE_Sound();

// The number of sound slots.
int Sound_Number();
// True when the index is in range and its slot holds a sound.
bool Sound_Exists(int index);
// The slot's sound; null out of range or for an empty slot.
CSound* Sound_Data(int index);
// The sound's name; "<undefined>" when it does not exist.
const char* Sound_Name(int index);
// The first sound of exactly that name; -1 when none.
int Sound_Find(const char* name);
// A new slot named by the file text holding a sound loaded from the file; its index, or -1
// when the file cannot be loaded (the slot and its name stay).
int Sound_Add(const char* name, int kind, bool preload);
// Reloads a slot from a file, keeping its name; false for a bad index or a failed load.
bool Sound_Replace(int index, const char* name, int kind, bool preload);
// Frees a sound; its slot stays empty. False when it does not exist.
bool Sound_Delete(int index);
