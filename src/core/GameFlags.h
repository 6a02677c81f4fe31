// Flags of the loaded game that many modules branch on.
#pragma once

// The new-format flag: set by the data file's header reader when the authoring tool's major
// version is above 1 (layers and cameras; no '#' line breaks in texts).
extern bool g_isTolvar;
