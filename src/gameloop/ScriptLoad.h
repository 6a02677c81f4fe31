// The script chunk ("SCPT") into the core's script table.
#pragma once

#include <cstdint>

// The script chunk reader (offsets count from base, the loaded file's start); the chunk's
// scripts, then one per sub-function. False (and an empty table) for a malformed chunk.
bool Script_Load(const uint8_t* body, int length, const uint8_t* base);
