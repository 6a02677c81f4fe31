// LoadSave: the engine's file layer. Names from scripts and engine modules are mapped onto two
// real folders: the bundle folder (the game's data file and the files shipped with it, read
// only) and the per-user save area (everything the game writes). Reads look in the save area
// and then in the bundle; writes go to the save area. A name that maps into neither place (nor
// into the save whitelist, nor for reads into the read whitelist), or whose symbolic links
// would lead it out of its place, maps to the empty path, on which every open, test or write
// fails.
//
// The in-memory file (_KZFILE, platform/KZFile.h) of the binary and text file functions is
// served by the fopen family below.
#pragma once

#include "platform/HttpRequest.h"

#include <cstdint>

class IniFile;
struct _KZFILE;

class LoadSave {
public:
    // Save area becomes $XDG_DATA_HOME/<name>/ (default ~/.local/share/<name>/); false when
    // the name is empty, holds a '/' or is "." or "..".
    static bool SetGameName(const char* name);
    // The bundle folder, the file prefix (default "assets/" beside the executable); a relative
    // folder is taken from the current directory.
    static void SetBundleRoot(const char* folder);
    // The file layer's settings from options.ini (nothing on this platform).
    static void SetUp(IniFile* ini);
    // Platform data blocks (nothing on this platform; LoadData gives null).
    static void SaveData(const void* data, int length);
    static char* LoadData(int* pLength);

    // Writes into out (capacity bytes) the save-area path of name, making the save area's
    // folder when the path lies in it; false and "" when the name maps nowhere or the path
    // does not fit.
    static bool _GetSaveFileName(char* out, int capacity, const char* name);
    // The same for the bundle path (lower case and '_' for blanks below the file prefix).
    static bool _GetBundleFileName(char* out, int capacity, const char* name);
    // The save-area path of name for deleting or renaming what it names: a link named last is
    // the link itself, never what it leads to.
    static bool _GetSaveEntryName(char* out, int capacity, const char* name);

    // True when the save-area path of name exists (file or folder).
    static bool SaveFileExists(const char* name);
    // True when the bundle path of name exists.
    static bool BundleFileExists(const char* name);
    // Size in bytes of the save-area / bundle file of name; -1 when it cannot be opened.
    static int GetSaveFileSize(const char* name);
    static int GetBundleFileSize(const char* name);
    // Size in bytes of the file at a real path; -1 when it cannot be opened.
    static int _GetSize(const char* path);

    // The whole save-area file in a new memory-manager block (at least 1 byte; no
    // terminator), its length through pLength; null when it cannot be read.
    static char* ReadSaveFile(const char* name, int* pLength);
    // The whole file: name itself when it is a path inside the save area or the bundle folder
    // and exists, else its bundle path.
    static char* ReadBundleFile(const char* name, int* pLength);
    // The whole file at a real path, as above.
    static char* _ReadFile(const char* path, int* pLength);
    // Writes length bytes as the whole save-area file of name, creating missing folders first.
    static bool WriteFile(const char* name, const char* data, int length);
    // Writes length bytes as the whole file at a real path.
    static bool _WriteFile(const char* path, const char* data, int length);
    // Deletes the save-area file of name (a link itself, never what it leads to); true when
    // deleted.
    static bool RemoveSaveFile(const char* name);
    // True when a real path exists.
    static bool _FileExists(const char* path);
    // False when a real path below the save area or the bundle folder leaves it through a link
    // (a link named last counts as itself); true otherwise, also for paths elsewhere.
    static bool _StaysInPlace(const char* path);

    // Opens an in-memory file on a path ('r', 'w', 'a', '+', 't' anywhere in mode); null when
    // nothing could be opened.
    static _KZFILE* fopen(const char* path, const char* mode);
    // Writes a writable file back to the save area, then frees it.
    static void fclose(_KZFILE* file);
    // The position.
    static int ftell(_KZFILE* file);
    // Moves the position (origin 0 start, 1 current, 2 back from the end); the new position.
    static int fseek(_KZFILE* file, int offset, int origin);
    // True at or past the end.
    static bool kzfeof(_KZFILE* file);
    // True at or past the end, or before a CR or LF.
    static bool kzfeoln(_KZFILE* file);
    // The next byte as a signed character, -1 at the end (the position advances either way).
    static int fgetc(_KZFILE* file);
    // Reads a number in text form into *out (0 when none); the characters used, white space
    // before it not counted.
    static int freadreal(_KZFILE* file, double* out);
    // Reads up to size x count bytes; the bytes read.
    static int fread(void* destination, int size, int count, _KZFILE* file);
    // Writes size x count bytes at the position; the bytes written.
    static int fwrite(const void* source, int size, int count, _KZFILE* file);
    // Writes text with every LF not preceded by CR written as CR LF; the bytes written.
    static int fputs(_KZFILE* file, const char* text);

    // Expands the archive at a real path (read as it is, like the other real-path functions)
    // into folder of the save area through Command_Unzip's extraction: the entry count.
    // The first count entries' paths go to out, one per stride bytes.
    static int _ExpandCompressedFile(const char* folder, const char* archive, char* out, int stride, int count);

    // HTTP requests (platform/HttpRequest.h): a request record with a 131072-byte body buffer
    // pushed at the head of the request list, then the request started on the HTTP client with
    // the record's id as its tag; the id. A GET (size ignored), a form POST of body, a request
    // of any method with a header text and a body (null: none; length ignored).
    static int HTTP_Get(const char* url, int size, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData);
    static int HTTP_Post(const char* url, const char* body, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup,
                         void* userData);
    static int HTTP_Request(const char* url, const char* method, const char* headers, const char* body,
                            PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData, int length);
};

// The save-area prefix, ending in '/' (not to be freed).
const char* GetSavePrePend();
// The file prefix (the bundle folder), absolute and ending in '/' (not to be freed).
const char* GetFilePrePend();
// Writes into out (size bytes, always terminated) the absolute, standardised path of name: a
// relative name is joined to the working directory (or the file prefix when there is none);
// '\' counts as '/', and ".", ".." and repeated separators are resolved.
char* GetFullPathName(const char* name, char* out, int size);
// The same with a relative name taken from the current directory.
char* GetAbsolutePathName(const char* name, char* out, int size);
