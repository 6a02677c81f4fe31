// File helpers of the platform: path texts (split at the last '\' or '/', by UTF-8 characters),
// folder creation and removal, the temporary folder in the save area, and the process-argument
// and number helpers of the file script functions.
#include "platform/SupportFile.h"

#include "core/MemoryManager.h"
#include "core/Random.h"
#include "core/Utf8.h"
#include "platform/LoadSave.h"
#include "platform/StartOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// Cuts path texts, makes and removes folders, and looks files up through LoadSave, which knows the
// save area and the bundle. ForceDirectories does the folder creation: it climbs by
// ExtractFilePath to a folder that exists and makes the missing ones on its way back, while
// EnsureDirectoryIsCreated only strips the file name before calling it.
char* CopyOf(const char* from, size_t n) { return KZStrDup(std::string(from, n).c_str()); }

} // namespace

char* ExtractFilePath(const char* path)
{
    const char* last = path ? utf8_strrchr(path, '\\', '/') : nullptr;
    // "/a/b" gives "/a", but "/a" gives "", not "/"; ForceDirectories meets that empty parent at
    // the top of an absolute path.
    return last && last != path ? CopyOf(path, (size_t)(last - path)) : KZStrDup("");
}

char* ExtractFileName(const char* path)
{
    if (!path)
        return KZStrDup("");
    const char* last = utf8_strrchr(path, '\\', '/');
    return KZStrDup(last ? last + 1 : path);
}

char* ExtractFileExt(const char* path)
{
    const char* dot = path ? strrchr(path, '.') : nullptr;
    return KZStrDup(dot ? dot : "");
}

const char* ExtractFileDrive(const char* path) { return path; }

bool IsPathDelimiter(const char* text, int index)
{
    return text && index > 0 && (size_t)index < strlen(text) && (text[index] == '/' || text[index] == '\\');
}

char* ExcludeTrailingPathDelimiter(char* text)
{
    const size_t n = text ? strlen(text) : 0;
    // A lone "/" is left as it is, so the root does not turn into an empty path.
    if (n >= 2 && (text[n - 1] == '/' || text[n - 1] == '\\'))
        text[n - 1] = '\0';
    return text;
}

bool ForceDirectories(const char* path)
{
    if (!path || !path[0])
        return false;
    std::string p(path);
    if (p.back() == '/' || p.back() == '\\')
        p.pop_back();
    // NOTE: short paths are created too ("/a" of "/a/b/c"); a path needs no drive letter here.
    if (DirectoryExists(p.c_str()))
        return true;
    char* parent = ExtractFilePath(p.c_str());
    // Only an empty p equals its own parent: "/" loses its delimiter above, arrives here as "" and
    // counts as present.
    const bool same = p == parent;
    // A false result must not stop the work: the parent of "/a" is "", which gives false, and "/a"
    // can still be made below.
    const bool parentOk = same || ForceDirectories(parent);
    MemoryManager::Free(parent);
    // Making the parent can bring the path itself into being: once "a" exists, so does "a/.".
    if (same || DirectoryExists(p.c_str()))
        return parentOk;
    // EEXIST means something took the name after the check above; that is a success only if it is
    // a folder.
    return mkdir(p.c_str(), 0775) == 0 || (errno == EEXIST && DirectoryExists(p.c_str()));
}

bool EnsureDirectoryIsCreated(const char* path)
{
    if (!path)
        return true;
    const char* cut = strrchr(path, '\\');
    if (!cut)
        cut = strrchr(path, '/');
    if (!cut)
        return true;
    return ForceDirectories(std::string(path, (size_t)(cut - path)).c_str());
}

bool iDeleteDirectory(const char* path)
{
    if (!path || !path[0])
        return false;
    // remove_all removes a link itself, never what it points to.
    std::error_code error;
    // A path that does not exist is no error to remove_all, just a count of 0, hence the second
    // test below.
    const std::uintmax_t removed = std::filesystem::remove_all(path, error);
    return !error && removed > 0;
}

void DestroyDir(const char* path) { iDeleteDirectory(path); }

bool DirectoryExists(const char* path)
{
    struct stat st;
    return path && path[0] && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const char* name) { return LoadSave::SaveFileExists(name) || LoadSave::BundleFileExists(name); }

std::string FindLocalFile(const char* name)
{
    char path[1024];
    // The save area is asked first, so a saved file hides the bundle's file of the same name.
    if (LoadSave::SaveFileExists(name) && LoadSave::_GetSaveFileName(path, sizeof path, name))
        return path;
    if (LoadSave::BundleFileExists(name) && LoadSave::_GetBundleFileName(path, sizeof path, name))
        return path;
    return "";
}

bool File_Execute(const char*, const char*, const char*, bool) { return false; }

bool File_ShellExecute(const char*, const char*, const char*) { return false; }

char* File_TempDir() { return KZStrDup((std::string(GetSavePrePend()) + "tmp/").c_str()); }

char* File_TempFile(const char* extension)
{
    char* dir = File_TempDir();
    char name[4096];
    do {
        // The number is drawn again while the name is taken in either place. No file is created
        // here, so the name is not reserved for the caller.
        snprintf(name, sizeof name, "%s\\a%d%s", dir, (int)KZRandom(100000), extension ? extension : "");
    } while (LoadSave::SaveFileExists(name) || LoadSave::BundleFileExists(name));
    MemoryManager::Free(dir);
    return KZStrDup(name);
}

bool CreateTempDir() { return true; }

void MakeTempDir() {}

void DestroyTempDir() {}

int ParamCount() { return g_nArgC; }

char* ParamStr(int n) { return n >= 0 && n < g_nArgC && g_pArgV[n] ? KZStrDup(g_pArgV[n]) : nullptr; }

double MyStrToFloat(const char* text)
{
    const size_t n = text ? strlen(text) : 0;
    // 63 characters and the terminator just fill copy.
    if (n == 0 || n > 63)
        return 0.0;
    char copy[64];
    memcpy(copy, text, n + 1);
    for (char* p = copy; *p; ++p) {
        // "1,5" is read as 1.5; every comma changes, so "1,234,5" becomes "1.234.5" and atof stops
        // at the second point.
        if (*p == ',')
            *p = '.';
    }
    return atof(copy);
}

int KZGetFileAttributes(const char*, int) { return 0; }

bool CheckAttrib(int) { return true; }
