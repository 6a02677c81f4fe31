// Flags of the loaded game that many modules branch on.
#pragma once

// The new-format flag: set by the data file's header reader when the authoring tool's major
// version is above 1 (layers and cameras; no '#' line breaks in texts).
extern bool g_isTolvar;
// Debug mode (true from start-up until qsl_release_mode switches it off): extra checks and
// warnings in built-in functions.
extern bool g_DebugMode;
