// The name index of a resource table: which slots hold a resource of each name, so that a lookup
// by name is one hash probe instead of a scan of the table. The table tells the index a slot's
// name whenever the slot changes (its resource made, replaced, renamed or deleted), and forgets
// everything when it is emptied; names are copied, so they may be freed after the call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CNameIndex {
public:
    // The slot now holds a resource of that name; null: the slot holds nothing to find.
    void Set(int slot, const char* name);
    // The lowest slot holding a resource of exactly that name (as a scan from the first slot
    // finds), -1 when none does or name is null.
    int Find(const char* name) const;
    // Forgets every slot.
    void Clear();

private:
    struct SHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Slots by name, ascending (usually one).
    std::unordered_map<std::string, std::vector<int>, SHash, std::equal_to<>> m_slots;
    // The name each slot is indexed under (a key of m_slots), null when none.
    std::vector<const std::string*> m_names;
};
