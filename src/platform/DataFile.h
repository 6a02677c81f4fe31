// The loaded data file: the buffer the whole game is read from, the file-level globals of the
// loader and the checked reads every chunk reader uses. The file is an IFF-style container:
// "FORM", the length of the rest, then chunks {tag, size, body} back to back. Offsets stored
// inside chunks count from the start of the file; 0 means none. The game loop's loader fills it
// (WAD_SetFile and the names); the platform and the chunk readers of every layer read it.
#pragma once

#include <cstdint>

class IniFile;

// The loaded file (writable: some readers patch it in place), its length, and the length
// plus 128.
extern uint8_t* g_pGameFileBuffer;
extern int g_GameFileLength;
extern int g_GameFileSize;
// Start and end (one past the last byte) of the loaded data file; null before a load.
extern const uint8_t* g_pWADBaseAddress;
extern const uint8_t* g_pWADEndAddress;
// The data file's path after resolution (both hold the same text), and the game name as
// first resolved (kept across restarts).
extern char* g_pGameName;
extern char* g_pGameFileName;
extern char* g_pOrigName;
// "options.ini" beside the data file (null when absent) and its path.
extern IniFile* g_pGameINI;
extern char* g_pGameININame;
// The debug side file: its buffer, its start and its path; the bodies (+4) of its "DBGI",
// "INST" (with the name count) and "SCPT" chunks.
extern uint8_t* g_pDebugFile;
extern const uint8_t* g_pDEBUGBaseAddress;
extern char* g_pGameDBGName;
extern const uint8_t* g_ppDebugInfo;
extern const uint8_t* g_ppDebugInstNames;
extern int g_DebugInstNameCount;
extern const uint8_t* g_ppDebugScript;
// The entries of "DBGI" and "SCPT", and the side file's length.
extern int g_DebugInfoCount;
extern int g_DebugScriptCount;
extern int g_DebugFileLength;
// 800, or 700 when the header chunk is tagged "GEN7" or "GENL".
extern int g_fileVersion;
// Set for encrypted data files; nothing sets it on this platform.
extern bool g_bIsEncryptedFile;

// Every chunk reader has this shape: the body (just past the 8-byte chunk head), its size and
// the start of the file. It returns false only for a malformed chunk (after reporting what is
// wrong); the load then stops.
typedef bool (*FChunkReader)(const uint8_t* body, int size, const uint8_t* base);

// The address of file offset off when [off, off + size) lies inside the loaded file, else
// null. Offset 0 ("none") gives null as well.
const uint8_t* WAD_At(uint32_t off, uint32_t size);
// The NUL-terminated text at file offset off when the whole text lies inside the file, else
// null (also for offset 0).
const char* WAD_Text(uint32_t off);
// Reads the little-endian 32-bit word at p (no alignment needed).
int32_t WAD_Int(const uint8_t* p);
// As WAD_At for a size computed in 64 bits (a count times a record size), so that a corrupt
// count cannot wrap around.
const uint8_t* WAD_Span(uint32_t off, uint64_t size);
// Reads the little-endian 32-bit float at p.
float WAD_Float(const uint8_t* p);
// Writes the little-endian 32-bit word at p (no alignment needed).
void WAD_SetInt(uint8_t* p, int32_t value);
// The writable address of a position inside the loaded file (null outside it).
uint8_t* WAD_Writable(const uint8_t* p);
// The file offset of a position inside the loaded file; 0 ("none") for a position outside it
// (no record starts at offset 0, the container's tag).
uint32_t WAD_OffsetOf(const uint8_t* p);

// The slot table that opens a chunk of numbered records (objects, timelines, rooms): the body
// lies inside the loaded file (base its start) and holds a count with that many record offsets
// after it. Otherwise reports "ERROR: TAG chunk: ..." naming what is wrong and returns false.
bool WAD_SlotTable(const char* tag, const char* what, const uint8_t* body, int length, const uint8_t* base,
                   int32_t& count);

// Makes buffer the loaded data file (the bounds every offset is checked against). The buffer
// stays the caller's.
void WAD_SetFile(uint8_t* buffer, int length);

// Checks the container of a file image: "FORM", a length field equal to the file size - 8,
// and every chunk head and body inside the file. Reports the first fault on the release
// console (naming what) and returns false.
bool WAD_CheckContainer(const uint8_t* buffer, int length, const char* what);
// The chunk tag as printable text (four characters; other bytes shown as '?').
void WAD_TagText(const uint8_t* tag, char out[5]);

// Bounds-checked reads of one chunk for its reader. Every failure is reported once on the
// release console as "ERROR: data file chunk TAG: <field> ..." and makes the reader fail.
class CChunkReader {
public:
    CChunkReader(const char* tag, const uint8_t* body, int size);

    // The 32-bit word at byte at of the body; false when it does not lie inside the chunk.
    bool Word(uint32_t at, int32_t& out, const char* field, ...) __attribute__((format(printf, 4, 5)));
    // True when count items of itemSize bytes from byte at lie inside the chunk.
    bool Fits(uint32_t at, uint64_t count, uint64_t itemSize, const char* field, ...)
        __attribute__((format(printf, 5, 6)));
    // A counted list at byte at: the count word, then count items of itemSize bytes. False when
    // the count lies outside the chunk, is negative, or its items do not fit.
    bool List(uint32_t at, uint64_t itemSize, int32_t& count, const char* countField, const char* itemsField);
    // The address of a record of size bytes at file offset off (anywhere in the file); false
    // for an offset of 0 or one outside the file.
    bool Record(uint32_t off, uint32_t size, const uint8_t*& out, const char* field, ...)
        __attribute__((format(printf, 5, 6)));
    // The text at file offset off: null for 0, else a NUL-terminated text inside the file.
    bool Text(uint32_t off, const char*& out, const char* field, ...) __attribute__((format(printf, 4, 5)));
    // Reports a fault of a field; always false.
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    const char* Tag() const { return m_tag; }
    const uint8_t* Body() const { return m_body; }
    uint32_t Size() const { return m_size; }

private:
    const char* m_tag;
    const uint8_t* m_body;
    uint32_t m_size;
};
