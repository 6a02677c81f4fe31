// LoadSave: the engine's file layer. Reads look in the per-user save area and then in the
// game's bundle folder; writes go to the save area. Every name given to it is mapped inside
// one of those two roots: absolute names outside them and ".." components are refused.
//
// TODO(#2): the save area and bundle roots only; streams, whitelists and the rest of the
// file layer come with the platform shell.
#pragma once

#include "platform/HttpRequest.h"

#include <cstdint>

class IniFile;

class LoadSave {
public:
    // Save area becomes $XDG_DATA_HOME/<name>/ (default ~/.local/share/<name>/); false when
    // the name is empty, holds a '/' or is "." or "..".
    static bool SetGameName(const char* name);
    // The bundle's game folder (default "assets/" beside the executable).
    static void SetBundleRoot(const char* folder);
    // The file layer's settings from options.ini (nothing on this platform).
    static void SetUp(IniFile* ini);

    // Writes into out (capacity bytes) the save-area path of name; false and "" when the
    // name is null, empty, outside the save area, holds "..", or does not fit.
    static bool _GetSaveFileName(char* out, int capacity, const char* name);
    // The same mapping into the bundle's game folder.
    static bool _GetBundleFileName(char* out, int capacity, const char* name);

    // True when name, mapped into the save area, is an existing regular file.
    static bool SaveFileExists(const char* name);
    // True when name, mapped into the bundle folder, is an existing regular file.
    static bool BundleFileExists(const char* name);

    // The whole file from the save area in a new memory-manager block (at least 1 byte; no
    // terminator), its length through pLength; null when it cannot be read.
    static char* ReadSaveFile(const char* name, int* pLength);
    // The same from the bundle folder.
    static char* ReadBundleFile(const char* name, int* pLength);

    // Writes length bytes as the whole file at the save-area mapping of name, creating
    // missing folders first; true on success.
    static bool WriteFile(const char* name, const char* data, int length);

    // Queues an HTTP GET of url (128 KB receive buffer); result runs on the main thread when it
    // completes and returns the async event sub-type, cleanup when the request is destroyed.
    static void HTTP_Get(const char* url, int kind, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData);
};

// Creates every missing folder of path (the whole path names a folder); true when it exists.
bool EnsureDirectoryIsCreated(const char* path);
// The save-area prefix, ending in '/' (not to be freed).
const char* GetSavePrePend();
