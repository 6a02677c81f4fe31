// File helpers of the file layer: path pieces and the temporary folder.
// TODO: placeholder until the file layer exists: the two helpers the built-in variables use.
#pragma once

// A new memory-manager copy of path up to, not including, its last '\' or '/'; the empty
// string when there is none. The caller frees it.
char* ExtractFilePath(const char* path);
// A new memory-manager copy of the temporary folder's path (with a trailing '/'); the caller
// frees it.
char* File_TempDir();
