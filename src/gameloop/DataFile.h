// The loaded data file: where it lies in memory. Every chunk reader resolves the file's
// offsets against its start and checks them against its end.
// TODO(issue 7): placeholder until the data file loader exists; only the file bounds.
#pragma once

#include <cstdint>

// Start and end (one past the last byte) of the loaded data file; null before a load.
extern const uint8_t* g_pWADBaseAddress;
extern const uint8_t* g_pWADEndAddress;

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
