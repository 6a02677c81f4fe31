// File helpers of the platform: path texts, folders, the temporary folder, and the small helpers
// of the file script functions. Every returned text is a new memory-manager copy that the
// caller frees, unless said otherwise.
#pragma once

#include <string>

// The text before the last '\' or '/'; empty when there is none or it is the first character.
char* ExtractFilePath(const char* path);
// The text after the last '\' or '/', or the whole path.
char* ExtractFileName(const char* path);
// The text from the last '.' of the whole path on, dot included; empty when there is none.
char* ExtractFileExt(const char* path);
// The path itself (no drives on this platform; no copy is made).
const char* ExtractFileDrive(const char* path);
// True when 0 < index < length and the character there is '/' or '\'.
bool IsPathDelimiter(const char* text, int index);
// Removes one trailing '/' or '\' in place from a text of at least two characters; the text.
char* ExcludeTrailingPathDelimiter(char* text);

// Creates the folder path and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(const char* path);
// Creates the folders of the file path (up to its last '\', else its last '/'); true when there
// is nothing to create or they exist afterwards.
bool EnsureDirectoryIsCreated(const char* path);
// Removes the file or folder at path with everything in it; links are removed, never followed.
// False for a null or empty path or when nothing could be removed.
bool iDeleteDirectory(const char* path);
// iDeleteDirectory of a folder.
void DestroyDir(const char* path);
// True when the path exists and is a folder.
bool DirectoryExists(const char* path);
// True when name exists in the save area or in the bundle.
bool FileExists(const char* name);
// The save-area path of name when the file is there, else its bundle path when it is there;
// "" when it is in neither.
std::string FindLocalFile(const char* name);

// Running programs is not offered on this platform: false.
bool File_Execute(const char* program, const char* arguments, const char* folder, bool wait);
bool File_ShellExecute(const char* program, const char* arguments, const char* folder);
// The temporary folder: "tmp/" in the save area, ending in '/'.
char* File_TempDir();
// A name "<temporary folder>\a<random below 100000><extension>" that exists neither in the save
// area nor in the bundle.
char* File_TempFile(const char* extension);
// Temporary-folder life cycle (nothing to do on this platform; CreateTempDir gives true).
bool CreateTempDir();
void MakeTempDir();
void DestroyTempDir();

// The process arguments: their count, and a copy of argument n (null outside the range).
int ParamCount();
char* ParamStr(int n);
// The number of a text of at most 63 characters, ',' read as '.'; 0 for a null, empty or
// longer text.
double MyStrToFloat(const char* text);
// File attributes are not available on this platform: 0, and every attribute set passes.
int KZGetFileAttributes(const char* name, int flag);
bool CheckAttrib(int attributes);
