// The name index of a resource table: a hash map from a name to the slots that hold it, and the
// name each slot is filed under, so that a slot's old name can be taken out when it changes.

#include "core/NameIndex.h"

#include <algorithm>

void CNameIndex::Set(int slot, const char* name)
{
    if (slot < 0)
        return;
    if ((size_t)slot >= m_names.size()) {
        if (!name)
            return;
        m_names.resize((size_t)slot + 1, nullptr);
    }
    const std::string*& filed = m_names[(size_t)slot];
    if (filed && name && *filed == name)
        return;
    if (filed) {
        auto at = m_slots.find(*filed);
        std::vector<int>& slots = at->second;
        slots.erase(std::find(slots.begin(), slots.end(), slot));
        if (slots.empty())
            m_slots.erase(at);
        filed = nullptr;
    }
    if (!name)
        return;
    auto at = m_slots.try_emplace(std::string(name)).first;
    std::vector<int>& slots = at->second;
    slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
    filed = &at->first;
}

int CNameIndex::Find(const char* name) const
{
    if (!name)
        return -1;
    auto at = m_slots.find(std::string_view(name));
    return at == m_slots.end() ? -1 : at->second.front();
}

void CNameIndex::Clear()
{
    m_slots.clear();
    m_names.clear();
}
