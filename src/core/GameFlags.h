// Flags of the loaded game that many modules branch on.
#pragma once

// The new-format flag: set by the data file's header reader when the authoring tool's major
// version is above 1 (layers and cameras; no '#' line breaks in texts).
extern bool g_isTolvar;
// Object/GC mode: script objects carry property lists and are reclaimed by the collector.
// Set by the header reader.
extern bool g_fJSGarbageCollection;
// Set by the header reader when the code version is above 14: code entries carry
// sub-functions and variable names are looked up per scope.
extern bool g_subFunctionsOption;
// Game option: reading a variable that does not exist gives 12345678.9 and a failure.
extern bool option_variableerrors;
// Debug mode (true from start-up until qsl_release_mode switches it off): extra checks and
// warnings in built-in functions.
extern bool g_DebugMode;
// Set by the header or "-steam" for workshop builds; the calling-convention constants are left
// out while it is set.
extern bool g_SteamWorkshop;
