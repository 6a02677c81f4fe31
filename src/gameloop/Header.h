// The header chunk ("GEN8"; "GEN7" and "GENL" are read the same way): the data file's format
// version, the game's identity, the initial window and the flags that switch the runner
// between its older and newer behaviours. The first pass reads what is needed before the
// window exists and registers the built-in functions; the second pass reads the rest.
#pragma once

#include "platform/ShellHooks.h"

#include <cstdint>

// Debug flag of the header (byte 0).
extern bool g_DebugWad;
extern bool g_DebugBuild;
// The data file's format version (byte 1).
extern int g_wadVersion;
// A copy of the configuration name (null when the header has none); the project and display
// names are in platform/ShellHooks.h.
extern char* g_pZumoConfig;
// Frames per second of the new format (format 14 and above); 0 when the header has none.
extern float g_WadGameSpeed;

// Flags word bits.
constexpr uint32_t HEADER_FLAG_FULLSCREEN = 0x1;
constexpr uint32_t HEADER_FLAG_STEAM_WORKSHOP = 0x1000;
constexpr uint32_t HEADER_FLAG_OBJECT_MODE = 0x8000;

// The first pass: prints "Get Header Information\n", checks that the chunk holds every field
// its version implies, reads the first-pass fields, names the save area after the project and
// registers the built-in functions (InitQSLFunctions). False for a malformed header.
bool Header_FirstPass(const uint8_t* body, int size);
// The second-pass reader: the identity, the ids, the window, the room order and the game
// speed. False for a malformed header.
bool Header_Load(const uint8_t* body, int size, const uint8_t* base);
// Frees the name copies.
void Header_Free();
