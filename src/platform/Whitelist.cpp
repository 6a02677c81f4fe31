// File-name whitelists.
// TODO: placeholder until the file layer consults them.

#include "platform/Whitelist.h"

#include "core/MemoryManager.h"

#include <cstring>
#include <strings.h>

KZWhitelistFilename* g_pSaveWhitelist = nullptr;

void AddToWhiteList(KZWhitelistFilename** list, const char* name, bool prefix)
{
    if (!list || !name)
        return;
    auto* entry = (KZWhitelistFilename*)MemoryManager::Alloc(sizeof(KZWhitelistFilename), __FILE__, __LINE__, true);
    if (!entry)
        return;
    entry->m_pText = KZStrDup(name);
    entry->m_bPrefix = prefix;
    entry->m_pNext = *list;
    *list = entry;
}

bool IsFilenameInWhiteList(const KZWhitelistFilename* list, const char* name)
{
    if (!name)
        return false;
    for (; list; list = list->m_pNext) {
        if (!list->m_pText)
            continue;
        if (list->m_bPrefix ? strncmp(name, list->m_pText, strlen(list->m_pText)) == 0
                            : strcasecmp(name, list->m_pText) == 0)
            return true;
    }
    return false;
}
