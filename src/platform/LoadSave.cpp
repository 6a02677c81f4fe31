// The file layer's roots and whole-file reads and writes. Names from scripts and data files
// are mapped into the save area or the bundle folder and never leave them, so a name cannot
// reach another place on disk by being absolute or by climbing out with "..". A file is
// written to a temporary file beside it and renamed over it, so a failed write leaves the
// previous content in place.
#include "platform/LoadSave.h"

#include "core/MemoryManager.h"
#include "platform/Shell.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kDefaultGameName = "runner";

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string DataHome()
{
    // XDG: a relative or empty XDG_DATA_HOME is to be ignored.
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return WithSlash(xdg);
    }
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') ? pw->pw_dir : nullptr;
    }
    return home == nullptr ? std::string() : WithSlash(home) + ".local/share/";
}

// The "assets" folder beside the executable ("assets/" when its path cannot be read).
std::string DefaultBundleRoot()
{
    const std::string exe = GetExeName();
    return exe.substr(0, exe.rfind('/') + 1) + "assets/";
}

std::string SaveRootFor(const char* gameName)
{
    const std::string home = DataHome();
    return home.empty() ? std::string() : home + gameName + "/";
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

bool HasParentComponent(const std::string& rel)
{
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) {
            end = rel.size();
        }
        if (rel.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Maps name under root into out; "" and false when it would lie elsewhere or does not fit.
bool MapName(char* out, int capacity, const char* name, const std::string& root)
{
    if (out == nullptr || capacity <= 0) {
        return false;
    }
    out[0] = '\0';
    if (name == nullptr || name[0] == '\0' || root.empty()) {
        return false;
    }
    std::string n(name);
    for (char& ch : n) {
        if (ch == '\\') {
            ch = '/';
        }
    }
    std::string rel;
    if (n.compare(0, root.size(), root) == 0) {
        rel = n.substr(root.size()); // already under the root
    } else if (n[0] == '/') {
        return false;
    } else {
        rel = n;
    }
    if (rel.empty() || HasParentComponent(rel)) {
        return false;
    }
    const std::string full = root + rel;
    if (full.size() + 1 > static_cast<size_t>(capacity)) {
        return false;
    }
    memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

bool IsRegularFile(const char* path)
{
    struct stat st;
    return path[0] != '\0' && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

char* ReadWholeFile(const char* path, int* pLength)
{
    if (pLength != nullptr) {
        *pLength = 0;
    }
    if (path[0] == '\0') {
        return nullptr;
    }
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= INT_MAX) {
        fclose(f);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    char* data = static_cast<char*>(MemoryManager::Alloc(size > 0 ? size : 1, __FILE__, __LINE__, size == 0));
    if (data == nullptr || fread(data, 1, size, f) != size) {
        MemoryManager::Free(data);
        fclose(f);
        return nullptr;
    }
    fclose(f);
    if (pLength != nullptr) {
        *pLength = static_cast<int>(size);
    }
    return data;
}

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool LoadSave::SetGameName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || strchr(name, '/') != nullptr || strcmp(name, ".") == 0 ||
        strcmp(name, "..") == 0) {
        return false;
    }
    GetRoots().save = SaveRootFor(name);
    return true;
}

void LoadSave::SetBundleRoot(const char* folder)
{
    GetRoots().bundle = WithSlash(folder != nullptr ? folder : "");
}

void LoadSave::SetUp(IniFile*) {}

bool LoadSave::_GetSaveFileName(char* out, int capacity, const char* name)
{
    return MapName(out, capacity, name, GetRoots().save);
}

bool LoadSave::_GetBundleFileName(char* out, int capacity, const char* name)
{
    return MapName(out, capacity, name, GetRoots().bundle);
}

bool LoadSave::SaveFileExists(const char* name)
{
    char path[1024];
    return _GetSaveFileName(path, sizeof(path), name) && IsRegularFile(path);
}

bool LoadSave::BundleFileExists(const char* name)
{
    char path[1024];
    return _GetBundleFileName(path, sizeof(path), name) && IsRegularFile(path);
}

char* LoadSave::ReadSaveFile(const char* name, int* pLength)
{
    char path[1024];
    _GetSaveFileName(path, sizeof(path), name);
    return ReadWholeFile(path, pLength);
}

char* LoadSave::ReadBundleFile(const char* name, int* pLength)
{
    char path[1024];
    _GetBundleFileName(path, sizeof(path), name);
    return ReadWholeFile(path, pLength);
}

bool LoadSave::WriteFile(const char* name, const char* data, int length)
{
    char path[1024];
    if (length < 0 || (data == nullptr && length > 0) || !_GetSaveFileName(path, sizeof(path), name)) {
        return false;
    }
    const std::string full(path);
    if (!EnsureDirectoryIsCreated(full.substr(0, full.rfind('/')).c_str())) {
        return false;
    }
    std::string temp = full + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, data, static_cast<size_t>(length));
    ok = (close(fd) == 0) && ok;
    if (ok) {
        ok = rename(temp.c_str(), full.c_str()) == 0;
    }
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

bool EnsureDirectoryIsCreated(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::string p(path);
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string prefix = p.substr(0, i);
            if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

const char* GetSavePrePend()
{
    return GetRoots().save.c_str();
}
