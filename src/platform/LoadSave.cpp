// The file layer's roots and its name mapping. A name is first made an absolute, standardised
// path (relative names are taken from the working directory); only then is it placed:
// - save area: a path below the working directory moves to the same place below the save
//   prefix; a path already below the save prefix, or admitted by the save whitelist, stays;
// - bundle: a path below the file prefix (or the working directory) is placed below the file
//   prefix, and the part after the prefix is rewritten as shipped files are stored: lower case,
//   '_' for blanks; a path admitted by the read whitelist stays (read only, like the bundle).
// Anything else maps to the empty path. Because the standardising happens before the placing,
// no ".." or '\' can lead a mapped path out of its folder; a placed path whose symbolic links
// would lead it out (platform/PathBeneath.h) maps to the empty path too.
#include "platform/LoadSave.h"

#include "core/BuiltinVariables.h"
#include "platform/PathBeneath.h"
#include "platform/Shell.h"
#include "platform/SupportFile.h"
#include "platform/Whitelist.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

const char* const kDefaultGameName = "runner";

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string DataHome()
{
    // XDG: a relative or empty XDG_DATA_HOME is to be ignored.
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return WithSlash(xdg);
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = (pw && pw->pw_dir && pw->pw_dir[0] == '/') ? pw->pw_dir : nullptr;
    }
    return home ? WithSlash(home) + ".local/share/" : std::string();
}

std::string SaveRootFor(const char* gameName)
{
    const std::string home = DataHome();
    return home.empty() ? std::string() : home + gameName + "/";
}

std::string CurrentDir()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

// Resolves "." and ".." and repeated separators of an absolute path ('\' counts as '/'); a ".."
// at the root stays at the root. No trailing '/' except for the root itself.
std::string Standardise(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && (path[i] == '/' || path[i] == '\\'))
            ++i;
        size_t end = i;
        while (end < path.size() && path[end] != '/' && path[end] != '\\')
            ++end;
        const size_t n = end - i;
        if (n == 2 && path[i] == '.' && path[i + 1] == '.') {
            size_t cut = out.rfind('/');
            out.resize(cut == std::string::npos ? 0 : cut);
        } else if (n > 0 && !(n == 1 && path[i] == '.')) {
            out += '/';
            out.append(path, i, n);
        }
        i = end;
    }
    return out.empty() ? std::string("/") : out;
}

// A folder as an absolute, standardised path ending in '/'; empty stays empty.
std::string FolderPath(const std::string& folder)
{
    if (folder.empty())
        return folder;
    const std::string absolute = folder[0] == '/' ? folder : CurrentDir() + "/" + folder;
    return WithSlash(Standardise(absolute));
}

// The "assets" folder beside the executable.
std::string DefaultBundleRoot()
{
    const std::string exe = GetExeName();
    return FolderPath(exe.substr(0, exe.rfind('/') + 1) + "assets");
}

struct Roots {
    std::string save = SaveRootFor(kDefaultGameName);
    std::string bundle = DefaultBundleRoot();
};

Roots& GetRoots()
{
    static Roots roots;
    return roots;
}

// The working directory the names are taken from: the game's folder once known, else the file
// prefix (a game named without a folder has an empty working directory).
std::string WorkingDir()
{
    if (g_pWorkingDirectory && g_pWorkingDirectory[0])
        return FolderPath(g_pWorkingDirectory);
    return GetRoots().bundle;
}

std::string FullPath(const char* name, const std::string& workingDir)
{
    if (name[0] == '/' || name[0] == '\\')
        return Standardise(name);
    return Standardise(workingDir + name);
}

// True when path lies strictly below folder (which ends in '/').
bool Below(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// path (below root) when its links keep it inside root, else the empty path.
std::string Beneath(const std::string& root, std::string path, bool followLast)
{
    return Path_StaysBeneath(root, path, followLast) ? path : std::string();
}

// With followLast a link named last is followed (the file it leads to is meant); without, the
// link itself is meant.
std::string SavePath(const char* name, bool followLast = true)
{
    if (!name)
        return std::string();
    const std::string wd = WorkingDir();
    const std::string& save = GetRoots().save;
    const std::string full = FullPath(name, wd);
    const bool inWorking = Below(full, wd), inSave = Below(full, save);
    // NOTE: where one folder lies inside the other, the deeper one decides, so that a path
    // already in the save area maps to itself even when the save area lies below the working
    // directory.
    if (inWorking && (!inSave || wd.size() > save.size()))
        return Beneath(save, save + full.substr(wd.size()), followLast);
    if (inSave)
        return Beneath(save, full, followLast);
    // A whitelisted path was picked by the user as it is.
    return IsFilenameInWhiteList(g_pSaveWhitelist, full.c_str()) ? full : std::string();
}

// Shipped files are stored in lower case with '_' for blanks.
std::string BundleSpelling(std::string rest)
{
    for (char& c : rest) {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        else if (c == ' ')
            c = '_';
    }
    return rest;
}

std::string BundlePath(const char* name)
{
    if (!name)
        return std::string();
    const std::string wd = WorkingDir();
    const std::string& prefix = GetRoots().bundle;
    const std::string full = FullPath(name, wd);
    if (Below(full, prefix))
        return Beneath(prefix, prefix + BundleSpelling(full.substr(prefix.size())), true);
    if (Below(full, wd))
        return Beneath(prefix, prefix + BundleSpelling(full.substr(wd.size())), true);
    // A folder opened for reading is read as it is (reads look here after the save area).
    return IsFilenameInWhiteList(g_pReadWhitelist, full.c_str()) ? full : std::string();
}

bool CopyOut(const std::string& path, char* out, int capacity)
{
    if (!out || capacity <= 0)
        return false;
    if (path.empty() || path.size() + 1 > (size_t)capacity) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

bool LoadSave::SetGameName(const char* name)
{
    if (!name || !name[0] || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    GetRoots().save = SaveRootFor(name);
    return true;
}

void LoadSave::SetBundleRoot(const char* folder) { GetRoots().bundle = FolderPath(folder ? folder : ""); }

void LoadSave::SetUp(IniFile*) {}

void LoadSave::SaveData(const void*, int) {}

char* LoadSave::LoadData(int* pLength)
{
    if (pLength)
        *pLength = 0;
    return nullptr;
}

bool LoadSave::_GetSaveFileName(char* out, int capacity, const char* name)
{
    const std::string path = SavePath(name);
    // A path in the save area is asked for to be used, mostly to be written: the area's folder
    // is made now, so every writer finds it, and a run that never uses the area makes none.
    const std::string& save = GetRoots().save;
    if (Below(path, save))
        ForceDirectories(save.c_str());
    return CopyOut(path, out, capacity);
}

bool LoadSave::_GetBundleFileName(char* out, int capacity, const char* name)
{
    return CopyOut(BundlePath(name), out, capacity);
}

bool LoadSave::_GetSaveEntryName(char* out, int capacity, const char* name)
{
    return CopyOut(SavePath(name, false), out, capacity);
}

bool LoadSave::SaveFileExists(const char* name) { return _FileExists(SavePath(name).c_str()); }

bool LoadSave::BundleFileExists(const char* name) { return _FileExists(BundlePath(name).c_str()); }

int LoadSave::GetSaveFileSize(const char* name) { return _GetSize(SavePath(name).c_str()); }

int LoadSave::GetBundleFileSize(const char* name) { return _GetSize(BundlePath(name).c_str()); }

char* LoadSave::ReadSaveFile(const char* name, int* pLength) { return _ReadFile(SavePath(name).c_str(), pLength); }

char* LoadSave::ReadBundleFile(const char* name, int* pLength)
{
    // NOTE: a name is read as given only when it already lies in one of the two places (a
    // path the mapping handed out); any other name goes through the bundle mapping, so this
    // never reads a file elsewhere on disk.
    if (name && (name[0] == '/' || name[0] == '\\')) {
        const std::string full = Standardise(name);
        const Roots& roots = GetRoots();
        const std::string inside = Below(full, roots.save)     ? Beneath(roots.save, full, true)
                                   : Below(full, roots.bundle) ? Beneath(roots.bundle, full, true)
                                                               : std::string();
        if (!inside.empty() && _FileExists(inside.c_str()))
            return _ReadFile(inside.c_str(), pLength);
    }
    return _ReadFile(BundlePath(name).c_str(), pLength);
}

bool LoadSave::WriteFile(const char* name, const char* data, int length)
{
    const std::string path = SavePath(name);
    if (path.empty())
        return false;
    EnsureDirectoryIsCreated(path.c_str());
    return _WriteFile(path.c_str(), data, length);
}

bool LoadSave::RemoveSaveFile(const char* name)
{
    const std::string path = SavePath(name, false);
    return !path.empty() && unlink(path.c_str()) == 0;
}

bool LoadSave::_StaysInPlace(const char* path)
{
    if (!path)
        return false;
    const Roots& roots = GetRoots();
    const std::string full = Standardise(path);
    if (Below(full, roots.save))
        return Path_StaysBeneath(roots.save, full, false);
    return !Below(full, roots.bundle) || Path_StaysBeneath(roots.bundle, full, false);
}

const char* GetSavePrePend()
{
    sysInitPrePends();
    return GetRoots().save.c_str();
}

const char* GetFilePrePend()
{
    sysInitPrePends();
    return GetRoots().bundle.c_str();
}

namespace {

// The standardised path of name taken from folder, cut to the buffer and zero-filled.
char* PathInto(const char* name, const std::string& folder, char* out, int size)
{
    if (!out || size <= 0)
        return out;
    const std::string full = FullPath(name ? name : "", folder);
    const size_t n = full.size() < (size_t)size - 1 ? full.size() : (size_t)size - 1;
    memcpy(out, full.data(), n);
    memset(out + n, 0, (size_t)size - n);
    return out;
}

} // namespace

char* GetFullPathName(const char* name, char* out, int size) { return PathInto(name, WorkingDir(), out, size); }

char* GetAbsolutePathName(const char* name, char* out, int size)
{
    return PathInto(name, WithSlash(CurrentDir()), out, size);
}
