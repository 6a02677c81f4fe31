// The "SOND" and "AUDO" tables read for either sound layer, every offset checked before it is
// followed.

#include "audio/AudioData.h"

#include "platform/DataFile.h"

#include <cstddef>

// Turns the bodies of the "AUDO" and "SOND" chunks into vectors with one element per slot, so a
// slot's number stays its index even when the slot is empty. Both readers let WAD_SlotTable check
// the count and offset table first, then follow each offset through a CChunkReader. Nothing is
// copied out of an entry: it points into the file's bytes, which must outlive the vector.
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
        // The first check covers only the length word, so that it can be read; this one covers the
        // word and its bytes, 104 for a length of 100. A negative length is turned away before the
        // cast could make it a huge count.
        if (length < 0 || !r.Record(offset, 4 + (uint32_t)length, entry, "entry %d length %d", i, length))
            return false;
        entries[(size_t)i] = {entry + 4, length};
    }
    return true;
}

bool SOND_ReadRecords(const uint8_t* body, int size, const uint8_t* base,
                      std::vector<std::optional<SSoundRecord>>& records)
{
    records.clear();
    int32_t count = 0;
    if (!WAD_SlotTable("SOND", "sound", body, size, base, count))
        return false;
    CChunkReader r("SOND", body, size);
    records.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        const uint32_t offset = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (offset == 0)
            continue;
        const uint8_t* word = nullptr;
        SSoundRecord record;
        // Record comes first because it sets word, which the later operands read. The offsets from
        // word are in bytes: nine words take 36, the last starting at 32.
        if (!r.Record(offset, 9 * 4, word, "sound %d", i) ||
            !r.Text((uint32_t)WAD_Int(word), record.m_pName, "sound %d name", i) ||
            !r.Text((uint32_t)WAD_Int(word + 8), record.m_pExtension, "sound %d extension", i) ||
            !r.Text((uint32_t)WAD_Int(word + 12), record.m_pFile, "sound %d file name", i)) {
            records.clear();
            return false;
        }
        record.m_kind = WAD_Int(word + 4);
        record.m_effects = WAD_Int(word + 16);
        record.m_volume = WAD_Float(word + 20);
        record.m_pan = WAD_Float(word + 24);
        record.m_group = WAD_Int(word + 28);
        record.m_audioIndex = WAD_Int(word + 32);
        records[(size_t)i] = record;
    }
    return true;
}
