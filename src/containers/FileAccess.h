// The game's files as the containers reach them: the save area, and the game's bundle for
// reading. The file layer (src/platform) installs the calls at start-up; until then no file
// is found and nothing is written.
#pragma once

struct SFileAccess {
    bool (*saveFileExists)(const char* name) = nullptr;
    bool (*bundleFileExists)(const char* name) = nullptr;
    // The whole file as a memory-manager block, its length in *length; null when unreadable.
    char* (*readSaveFile)(const char* name, int* length) = nullptr;
    char* (*readBundleFile)(const char* name, int* length) = nullptr;
    // Writes a file of the save area; false when it could not be written.
    bool (*writeFile)(const char* name, const char* data, int length) = nullptr;
};

// Installs the calls (a copy is kept).
void File_SetAccess(const SFileAccess& access);
// The file from the save area, else from the bundle (a memory-manager block, its length in
// *length, 0 when there is none); null when neither has it.
char* File_ReadSaveOrBundle(const char* name, int* length);
// The file of the save area (as File_ReadSaveOrBundle); null when it has none.
char* File_ReadSave(const char* name, int* length);
// Writes a file of the save area; false when it could not be written.
bool File_Write(const char* name, const char* data, int length);
