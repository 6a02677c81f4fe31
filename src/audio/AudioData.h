// The sound chunks shared by both sound layers. "SOND": a count, then the file offsets of sound
// records of nine words (name, kind, extension, file name, effects, volume, pan, audio group or
// preload flag, "AUDO" index). "AUDO": a count, then the file offsets of entries, each a 32-bit
// byte length followed by a file image (a WAV file or an Ogg Vorbis stream).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// One "SOND" record, its texts checked (null for an offset of 0).
struct SSoundRecord {
    const char* m_pName = nullptr;
    int32_t m_kind = 0;
    const char* m_pExtension = nullptr;
    const char* m_pFile = nullptr;
    int32_t m_effects = 0;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    // The audio group (the legacy layer's preload flag).
    int32_t m_group = 0;
    int32_t m_audioIndex = -1;
};

// Reads the sound records of the loaded file, one per slot (none for an offset of 0). Every
// offset, record and text is checked against the file; a bad one is reported naming "SOND" and
// the sound, and gives false.
bool SOND_ReadRecords(const uint8_t* body, int size, const uint8_t* base,
                      std::vector<std::optional<SSoundRecord>>& records);

// One entry: its bytes (after the length word) and their count; null for an offset of 0.
struct SAudioEntry {
    const uint8_t* m_pBytes = nullptr;
    int32_t m_length = 0;
};

// Reads the table of the loaded file, checking every entry, used or not, against the file; a
// bad one is reported naming "AUDO" and the entry, and gives false.
bool AUDO_ReadEntries(const uint8_t* body, int size, const uint8_t* base, std::vector<SAudioEntry>& entries);
