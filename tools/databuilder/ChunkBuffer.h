// The little-endian output buffer of one chunk body, with labels and fix-ups.
// Offsets in the data file are absolute, so no chunk knows where it will land until
// all chunks are written: a writer puts a label where a reference points and a fix-up
// where the reference is stored, and the layout step fills the fix-ups in.
#pragma once

#include "DataBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStringPool;

// A position inside a chunk body, known once the label is bound.
struct SLabel
{
    int chunk = -1;
    uint32_t pos = 0;
};

// Every label of one build; labels are plain numbers handed out in order.
class CLabelTable
{
public:
    // A new, unbound label.
    int New();
    // Binds a label to a position in a chunk body.
    void Bind(int label, int chunk, uint32_t pos);
    // True when the label exists and is bound.
    bool IsBound(int label) const;
    // The label's place (chunk -1 when unbound).
    const SLabel& Get(int label) const;

private:
    std::vector<SLabel> m_labels;
};

// A 32-bit word to fill when the layout is known: label position + addend, or for a
// relative fix-up that value minus the position of the word itself.
struct SFixup
{
    uint32_t pos = 0;
    int label = -1;
    int64_t addend = 0;
    bool relative = false;
};

// A named field of the body, reported in the layout map.
struct SChunkField
{
    std::string name;
    uint32_t pos = 0;
    EDataField kind = EDataField::Count;
};

class CChunkBuffer
{
public:
    CChunkBuffer(CLabelTable& labels, CStringPool& strings, int index, const std::string& tag);

    // The chunk's four-character tag and its index among the built chunks.
    const std::string& Tag() const { return m_tag; }
    int Index() const { return m_index; }
    // Current write position (bytes from the start of the body).
    uint32_t Position() const { return static_cast<uint32_t>(m_bytes.size()); }

    // Plain little-endian values.
    void Put8(uint8_t value);
    void Put16(uint16_t value);
    void Put32(uint32_t value);
    void PutS32(int32_t value);
    void PutF32(float value);
    void PutBytes(const void* data, size_t size);
    void PutZeros(size_t count);
    // Pads with zero bytes to the next multiple of 4.
    void Align4();

    // Named words, listed in the layout map.
    void PutCount(uint32_t count, const std::string& field);
    void PutIndex(int32_t index, const std::string& field);
    // An absolute offset to label + addend.
    void PutOffset(int label, int32_t addend, const std::string& field);
    // A counted list of offsets ("field.count", then "field[i]"), each to a new label; returns the
    // labels, for the caller to bind at each item's record.
    std::vector<int> PutOffsetList(size_t count, const std::string& field);
    // The same for a table with empty slots: an empty slot is an offset of 0 and its label -1.
    std::vector<int> PutOffsetList(const std::vector<bool>& present, const std::string& field);
    // An offset of 0 (none), still listed in the map.
    void PutNullOffset(const std::string& field);
    // An offset to label + addend counted from the position of this very word.
    void PutRelative(int label, int32_t addend, const std::string& field);
    // An absolute offset to the pooled copy of a text (first byte of the text).
    void PutText(const std::string& text, const std::string& field);

    // Binds a label to the current position.
    void Bind(int label);
    // Overwrites a word already written.
    void Patch32(uint32_t pos, uint32_t value);

    // Read by the layout step.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    const std::vector<SFixup>& Fixups() const { return m_fixups; }
    const std::vector<SChunkField>& Fields() const { return m_fields; }

private:
    void AddField(const std::string& field, EDataField kind);

    CLabelTable& m_labels;
    CStringPool& m_strings;
    int m_index;
    std::string m_tag;
    std::vector<uint8_t> m_bytes;
    std::vector<SFixup> m_fixups;
    std::vector<SChunkField> m_fields;
};
