// File helpers of the file layer.
// TODO: placeholder until the file layer exists.

#include "platform/SupportFile.h"

#include "core/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

char* ExtractFilePath(const char* path)
{
    if (!path)
        return KZStrDup("");
    const char* slash = strrchr(path, '/');
    const char* back = strrchr(path, '\\');
    const char* last = slash > back ? slash : back;
    if (!last)
        return KZStrDup("");
    return KZStrDup(std::string(path, (size_t)(last - path)).c_str());
}

char* File_TempDir()
{
    const char* tmp = getenv("TMPDIR");
    std::string dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return KZStrDup(dir.c_str());
}
