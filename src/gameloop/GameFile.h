// Finding and reading the game: the data file's path, "options.ini" and the debug side file
// beside it, the whole data file read into memory (kept for the run, since resource tables
// point into it), and the release of all of it at shutdown.
#pragma once

#include <cstdint>

// Resolves the data file named by the command line ("-game"): a name with a folder is read
// from that folder, which becomes the bundle folder, so everything beside it is found there;
// a bare name is looked up in the bundle folder, then in the save area. Reads options.ini and
// the debug side file beside it, then the data file. A missing file shows "Unable to find
// game!!: <name>" and ends the program with exit code 1 (launched from the player: returns
// false). True when the file is in memory.
bool RunnerLoadGame();
// The debug side file's readers: the container check and chunk walk (nothing calls it), and
// the three chunk bodies.
bool LoadDebugInfo(const uint8_t* buffer, int length);
void DebugScript_Load(const uint8_t* body);
void DebugInfo_Load(const uint8_t* body);
void DebugInstNames_Load(const uint8_t* body);
// Takes over a debug side file image (freed with the game, or at once when it is refused);
// false when its container is unsound.
bool DebugSideFile_Use(uint8_t* data, int length);
// The address of [offset, offset + size) of the side file, null outside it (or for offset 0).
const uint8_t* DebugFile_At(uint32_t offset, uint64_t size);
// The text of a {u32 length, text, NUL} record at offset, null when it does not lie inside.
const char* DebugFile_Text(uint32_t offset);
// Entry index of a chunk's offset table of count entries: the address it names, or null.
const uint8_t* DebugFile_Entry(const uint8_t* table, int count, int index);
// Nothing on this platform.
int RunnerGetWADSize();
void DecryptWad(uint8_t* buffer, int length);
// Shutdown: paths and timelines, then the data file, the binding record, the debug side file
// and options.ini are freed and every pointer into them cleared.
void FINALIZE_Runner_Form();
