// Shared index names. Every String object of n units enters the names "0" .. "n-1"; making each
// name anew costs two allocations per unit and scatters them over the heap, which is what made
// large String objects slow out of proportion to their length. The names are made once, in
// index order, and live as long as the process; each list entry holds a counted reference.

#include "js/IndexNames.h"

#include "core/CRC.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Each value holds one reference of its own, so no name is ever released. The table is never
// destroyed: objects still alive at exit may hold its names.
std::vector<SJSIndexName>& Table()
{
    static auto* table = new std::vector<SJSIndexName>();
    return *table;
}

} // namespace

const SJSIndexName* JS_IndexName(int index)
{
    if (index < 0 || index >= JS_SHARED_INDEX_NAMES)
        return nullptr;
    std::vector<SJSIndexName>& table = Table();
    if ((size_t)index >= table.size()) {
        // Doubling keeps the names made over a run of growing objects linear in the largest.
        const size_t want = std::min((size_t)JS_SHARED_INDEX_NAMES, std::max((size_t)index + 1, table.size() * 2));
        table.reserve(want);
        char name[16];
        for (size_t i = table.size(); i < want; ++i) {
            *std::to_chars(name, name + sizeof name - 1, i).ptr = '\0';
            SJSIndexName& entry = table.emplace_back();
            RV_Clear(&entry.name);
            KZSetString(&entry.name, name);
            entry.hash = (int32_t)CalcCRC_string(name);
        }
    }
    return &table[(size_t)index];
}
