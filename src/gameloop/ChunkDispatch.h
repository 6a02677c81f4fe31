// The two passes over the data file's chunks. The first pass (before the window exists) reads
// the header, the code, string and variable chunks; the second pass resets every resource
// module and calls each chunk's reader in file order. A malformed container or chunk stops
// the load with a message naming the chunk and field; a chunk tag no reader knows is
// reported, the walk goes on, and the load fails at its end.
#pragma once

#include <cstdint>

// First pass over buffer (which becomes the loaded file). False when the container or a
// first-pass chunk is malformed, or the file has no header; the second pass then fails too.
bool GetResolution(uint8_t* buffer, int length);
// Second pass. False when the file is malformed, the first pass failed or an unknown chunk
// was met.
bool LoadGameData(uint8_t* buffer, int length);
// Prints "LoadGameData()\n" and runs the second pass over the loaded file.
bool RunnerLoadWad();
