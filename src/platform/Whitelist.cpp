// File-name whitelists. A folder entry matches only at a '/' boundary, so the folder "/w/save"
// admits "/w/save/x" but not "/w/save2".
#include "platform/Whitelist.h"

#include "core/MemoryManager.h"
#include "core/Utf8.h"

#include <cstring>

// Keeps singly linked lists of admitted names and tests paths against whichever list head the
// caller passes. AddToWhiteList grows a list, and both queries walk it until an entry admits the
// path, so a null head admits nothing.
KZWhitelistFilename* g_pSaveWhitelist = nullptr;
KZWhitelistFilename* g_pLoadWhitelist = nullptr;
KZWhitelistFilename* g_pReadWhitelist = nullptr;

namespace {

// With the folder "/w/save" n is 7 and path[7] decides: '/' or the end of the path admits, the '2'
// of "/w/save2" does not. A folder ending in '/' already has the boundary inside the compared
// prefix. The matched prefix holds no null, so path[n] is within the text.
bool FolderAdmits(const char* folder, const char* path)
{
    const size_t n = strlen(folder);
    if (n == 0 || strncmp(path, folder, n) != 0)
        return false;
    return path[n] == '\0' || path[n] == '/' || folder[n - 1] == '/';
}

} // namespace

void AddToWhiteList(KZWhitelistFilename** list, const char* name, bool isDirectory)
{
    if (!list || !name)
        return;
    auto* entry = (KZWhitelistFilename*)MemoryManager::Alloc(sizeof(KZWhitelistFilename), __FILE__, __LINE__, true);
    if (!entry)
        return;
    entry->m_pName = KZStrDup(name);
    entry->m_bIsDirectory = isDirectory;
    entry->m_pNext = *list;
    *list = entry;
}

bool IsFilenameInWhiteList(const KZWhitelistFilename* list, const char* path)
{
    if (!path)
        return false;
    for (; list; list = list->m_pNext) {
        if (list->m_pName && (list->m_bIsDirectory ? FolderAdmits(list->m_pName, path) : utf8_stricmp(path, list->m_pName) == 0))
            return true;
    }
    return false;
}

bool IsDirectoryInWhitelist(const KZWhitelistFilename* list, const char* path)
{
    if (!path)
        return false;
    for (; list; list = list->m_pNext) {
        if (list->m_pName && list->m_bIsDirectory && FolderAdmits(list->m_pName, path))
            return true;
    }
    return false;
}
