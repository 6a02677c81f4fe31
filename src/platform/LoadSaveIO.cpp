// The file layer's operations on real paths: whole-file reads and writes, sizes and existence.
// A file is written to a temporary file beside it and renamed over it, so a failed write leaves
// the previous content in place. The empty path (a name the mapping refused) is never opened.
#include "platform/LoadSave.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/CommandFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t READ_STREAM_BUFFER = 32 * 1024;

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= (size_t)n;
    }
    return true;
}

} // namespace

bool LoadSave::_FileExists(const char* path)
{
    struct stat st;
    return path && path[0] && stat(path, &st) == 0;
}

int LoadSave::_GetSize(const char* path)
{
    if (!path || !path[0])
        return -1;
    FILE* f = ::fopen(path, "rb");
    if (!f)
        return -1;
    struct stat st;
    const bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < INT_MAX;
    ::fclose(f);
    return ok ? (int)st.st_size : -1;
}

char* LoadSave::_ReadFile(const char* path, int* pLength)
{
    if (pLength)
        *pLength = 0;
    if (!path || !path[0])
        return nullptr;
    FILE* f = ::fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "_ReadFile : %s ", path);
        perror(nullptr);
        dbg_csol->Output("filename is %s\n", path);
        return nullptr;
    }
    setvbuf(f, nullptr, _IOFBF, READ_STREAM_BUFFER);
    // NOTE: only regular files below 2 GiB are read: lengths are ints throughout the engine.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= INT_MAX) {
        ::fclose(f);
        return nullptr;
    }
    const size_t length = (size_t)st.st_size;
    char* data = (char*)MemoryManager::Alloc(length > 0 ? length : 1, __FILE__, __LINE__, true);
    if (!data) {
        ::fclose(f);
        return nullptr;
    }
    size_t done = 0;
    while (done < length) {
        const size_t got = ::fread(data + done, 1, length - done, f);
        if (got == 0)
            break;
        if (got < length - done)
            printf("read underflow detected\n");
        done += got;
    }
    ::fclose(f);
    // A file cut short while it was read gives the bytes that arrived.
    if (pLength)
        *pLength = (int)done;
    return data;
}

bool LoadSave::_WriteFile(const char* path, const char* data, int length)
{
    if (!path || !path[0] || length < 0 || (!data && length > 0))
        return false;
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        perror("_WriteFile");
        return false;
    }
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, data, (size_t)length);
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), path) == 0;
    if (!ok) {
        perror("_WriteFile");
        unlink(temp.c_str());
    }
    return ok;
}

int LoadSave::_ExpandCompressedFile(const char* folder, const char* archive, char* out, int stride, int count)
{
    // The archive is read at its real path (one named on the command line may lie anywhere);
    // its entries are written through the save area's mapping all the same.
    int length = 0;
    char* bytes = _FileExists(archive) ? _ReadFile(archive, &length) : nullptr;
    return Command_UnzipBlock(bytes, length, archive, folder, count, stride, out);
}
