// The "AUDO" table shared by both sound layers: a count, then the file offsets of entries, each
// a 32-bit byte length followed by a file image (a WAV file or an Ogg Vorbis stream).
#pragma once

#include <cstdint>
#include <vector>

// One entry: its bytes (after the length word) and their count; null for an offset of 0.
struct SAudioEntry {
    const uint8_t* m_pBytes = nullptr;
    int32_t m_length = 0;
};

// Reads the table of the loaded file, checking every entry, used or not, against the file; a
// bad one is reported naming "AUDO" and the entry, and gives false.
bool AUDO_ReadEntries(const uint8_t* body, int size, const uint8_t* base, std::vector<SAudioEntry>& entries);
