// Chunk body buffer: little-endian writes, labels and fix-ups. Nothing here knows
// absolute positions; the layout step (Layout.cpp) resolves every fix-up once
// all chunk bodies exist and their order is fixed.
#include "ChunkBuffer.h"

#include "StringPool.h"

#include <cstring>

// Builds a chunk body as a growing byte vector and records beside it which words are named and
// which must be filled in later. Labels come from one table shared by the build's chunks, so a
// word in one chunk can refer to a place in another. A reference may be written before its label
// is bound, as only the label's number is stored in the fix-up.
int CLabelTable::New()
{
    m_labels.emplace_back();
    return static_cast<int>(m_labels.size()) - 1;
}

// The label must come from New, as it is not checked here; binding it again replaces its place.
void CLabelTable::Bind(int label, int chunk, uint32_t pos)
{
    m_labels[label].chunk = chunk;
    m_labels[label].pos = pos;
}

bool CLabelTable::IsBound(int label) const
{
    return label >= 0 && label < static_cast<int>(m_labels.size()) && m_labels[label].chunk >= 0;
}

// The reference points into the table, so it must not be kept across a call of New, which may move
// the elements.
const SLabel& CLabelTable::Get(int label) const
{
    static const SLabel unbound;
    if (label < 0 || label >= static_cast<int>(m_labels.size()))
        return unbound;
    return m_labels[label];
}

CChunkBuffer::CChunkBuffer(CLabelTable& labels, CStringPool& strings, int index, const std::string& tag)
    : m_labels(labels), m_strings(strings), m_index(index), m_tag(tag)
{
}

void CChunkBuffer::Put8(uint8_t value)
{
    m_bytes.push_back(value);
}

void CChunkBuffer::Put16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void CChunkBuffer::Put32(uint32_t value)
{
    // Shifting gives the same order on any host: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void CChunkBuffer::PutS32(int32_t value)
{
    Put32(static_cast<uint32_t>(value));
}

void CChunkBuffer::PutF32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bits);
}

void CChunkBuffer::PutBytes(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void CChunkBuffer::PutZeros(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
}

// Alignment counts from the start of the body: 5 bytes grow to 8, and 8 stay 8.
void CChunkBuffer::Align4()
{
    while (m_bytes.size() % 4 != 0)
        m_bytes.push_back(0);
}

// Must be called before the word is written, since it records the current position.
void CChunkBuffer::AddField(const std::string& field, EDataField kind)
{
    m_fields.push_back({field, Position(), kind});
}

void CChunkBuffer::PutCount(uint32_t count, const std::string& field)
{
    AddField(field, EDataField::Count);
    Put32(count);
}

std::vector<int> CChunkBuffer::PutOffsetList(size_t count, const std::string& field)
{
    return PutOffsetList(std::vector<bool>(count, true), field);
}

// For {true, false, true} it writes a count of 3 and three words, and returns two new labels with
// -1 between them. The caller must skip the -1 when binding.
std::vector<int> CChunkBuffer::PutOffsetList(const std::vector<bool>& present, const std::string& field)
{
    PutCount(static_cast<uint32_t>(present.size()), field + ".count");
    std::vector<int> items(present.size(), -1);
    for (size_t i = 0; i < present.size(); ++i)
    {
        std::string item = field + "[" + std::to_string(i) + "]";
        if (!present[i])
        {
            PutNullOffset(item);
            continue;
        }
        items[i] = m_labels.New();
        PutOffset(items[i], 0, item);
    }
    return items;
}

void CChunkBuffer::PutIndex(int32_t index, const std::string& field)
{
    AddField(field, EDataField::Index);
    PutS32(index);
}

void CChunkBuffer::PutOffset(int label, int32_t addend, const std::string& field)
{
    AddField(field, EDataField::Offset);
    // The zero only holds the place; the fix-up has to take the position before the word is
    // appended.
    m_fixups.push_back({Position(), label, addend, false});
    Put32(0);
}

void CChunkBuffer::PutNullOffset(const std::string& field)
{
    AddField(field, EDataField::Offset);
    Put32(0);
}

// A label at position 100 referred to from a word at 40 gives 60, plus the addend.
void CChunkBuffer::PutRelative(int label, int32_t addend, const std::string& field)
{
    AddField(field, EDataField::RelativeOffset);
    m_fixups.push_back({Position(), label, addend, true});
    Put32(0);
}

void CChunkBuffer::PutText(const std::string& text, const std::string& field)
{
    PutOffset(m_strings.Ref(text), 0, field);
}

// Any padding must be written before this call, or the label points at the padding instead of the
// record.
void CChunkBuffer::Bind(int label)
{
    m_labels.Bind(label, m_index, Position());
}

// All four bytes must already exist. The size does not change, so recorded positions stay valid.
void CChunkBuffer::Patch32(uint32_t pos, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}
