// The header chunk: the data file's format version and the game's flags.
// TODO(issue 7): placeholder until the header reader exists: only the format version.
#pragma once

// The data file's format version (byte 1 of the header).
extern int g_wadVersion;
