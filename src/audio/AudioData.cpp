// The "AUDO" table read once for either sound layer, every entry checked before it is used.

#include "audio/AudioData.h"

#include "gameloop/DataFile.h"

#include <cstddef>

bool AUDO_ReadEntries(const uint8_t* body, int size, const uint8_t* base, std::vector<SAudioEntry>& entries)
{
    entries.clear();
    int32_t count = 0;
    if (!WAD_SlotTable("AUDO", "audio entry", body, size, base, count))
        return false;
    CChunkReader r("AUDO", body, size);
    entries.assign((size_t)count, SAudioEntry{});
    for (int i = 0; i < count; ++i) {
        const uint32_t offset = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (offset == 0)
            continue;
        const uint8_t* entry = nullptr;
        if (!r.Record(offset, 4, entry, "entry %d", i))
            return false;
        const int32_t length = WAD_Int(entry);
        if (length < 0 || !r.Record(offset, 4 + (uint32_t)length, entry, "entry %d length %d", i, length))
            return false;
        entries[(size_t)i] = {entry + 4, length};
    }
    return true;
}
