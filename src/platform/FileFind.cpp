// File searches for file_find_first and file_find_next. Patterns are expanded by the system's
// glob without flags; names are taken as the file system stores them. A wildcard may match a
// link to a folder elsewhere, so every match is checked to lie where its pattern does.
#include "platform/FileFind.h"

#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <cstring>
#include <glob.h>

kzFindData* g_kzFindData = nullptr;
bool filesrused = false;

namespace {

void AddName(kzFindData* data, const char* name)
{
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return;
    for (int i = 0; i < data->count; ++i) {
        if (strcmp(data->items[i], name) == 0)
            return;
    }
    if (!MemoryManager::SetLength((void**)&data->items, sizeof(char*) * (size_t)(data->count + 1), __FILE__, __LINE__))
        return;
    data->items[data->count++] = KZStrDup(name);
}

void AddMatches(kzFindData* data, const char* pattern)
{
    if (!pattern || !pattern[0])
        return;
    glob_t found;
    if (glob(pattern, 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            if (!LoadSave::_StaysInPlace(found.gl_pathv[i]))
                continue;
            const char* slash = strrchr(found.gl_pathv[i], '/');
            AddName(data, slash ? slash + 1 : found.gl_pathv[i]);
        }
    }
    globfree(&found);
}

} // namespace

kzFindData* CreateFindData(const char* savePattern, const char* bundlePattern)
{
    auto* data = (kzFindData*)MemoryManager::Alloc(sizeof(kzFindData), __FILE__, __LINE__, true);
    if (!data)
        return nullptr;
    AddMatches(data, savePattern);
    AddMatches(data, bundlePattern);
    return data;
}

void FreeFindData(kzFindData* data)
{
    if (!data)
        return;
    for (int i = 0; i < data->count; ++i)
        MemoryManager::Free(data->items[i]);
    MemoryManager::Free(data->items);
    MemoryManager::Free(data);
}

void File_FindClose()
{
    FreeFindData(g_kzFindData);
    g_kzFindData = nullptr;
    filesrused = false;
}
