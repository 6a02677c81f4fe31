// Test helpers for data files made by the builder: bounds-checked little-endian reads
// (a read outside the file fails the test instead of reading past the buffer) and a
// build that fails the test on a description error.
#pragma once

#include "databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CDataFileView
{
public:
    explicit CDataFileView(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

    uint32_t U32(uint32_t at) const
    {
        if (static_cast<uint64_t>(at) + 4 > m_bytes.size())
        {
            ADD_FAILURE() << "read of 4 bytes at " << at << " outside a file of " << m_bytes.size();
            return 0;
        }
        return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16 |
               uint32_t(m_bytes[at + 3]) << 24;
    }
    int32_t S32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(uint32_t at) const
    {
        uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Tag(uint32_t at) const
    {
        return at + 4 <= m_bytes.size() ? std::string(reinterpret_cast<const char*>(&m_bytes[at]), 4) : "";
    }
    // The NUL-terminated text at a file offset; fails when no NUL comes before the end.
    std::string Text(uint32_t at) const
    {
        for (uint32_t i = at; i < m_bytes.size(); ++i)
            if (m_bytes[i] == 0)
                return std::string(reinterpret_cast<const char*>(&m_bytes[at]), i - at);
        ADD_FAILURE() << "no NUL-terminated text at " << at;
        return "";
    }
    // The value stored in a named field of the layout map.
    uint32_t Field(const SDataBuilderLayout& layout, const std::string& name) const
    {
        const SDataBuilderField* f = DataBuilder_FindField(layout, name);
        if (f == nullptr)
        {
            ADD_FAILURE() << "no field " << name;
            return 0;
        }
        return U32(f->offset);
    }
    // Start of the body of the chunk with that tag.
    uint32_t Body(const SDataBuilderLayout& layout, const std::string& tag) const
    {
        const SDataBuilderChunk* c = DataBuilder_FindChunk(layout, tag);
        if (c == nullptr)
        {
            ADD_FAILURE() << "no chunk " << tag;
            return 0;
        }
        return c->offset + 8;
    }

private:
    const std::vector<uint8_t>& m_bytes;
};

// Builds a description; the test fails (and the result is empty) on an error.
inline std::vector<uint8_t> BuildOrFail(const std::string& json, SDataBuilderLayout* layout = nullptr)
{
    std::vector<uint8_t> out;
    std::string error;
    if (!DataBuilder_Build(json.c_str(), ".", out, error, layout))
        ADD_FAILURE() << "build failed: " << error;
    return out;
}

// One (byte offset from a base, expected 32-bit word) pair of a record check.
struct SWordCheck
{
    uint32_t at;
    uint32_t value;
};

// Checks a table of words of a record starting at base.
inline void ExpectWords(const CDataFileView& file, uint32_t base, std::initializer_list<SWordCheck> checks,
                        const char* what)
{
    for (const SWordCheck& c : checks)
        EXPECT_EQ(file.U32(base + c.at), c.value) << what << " word at byte " << c.at;
}

inline uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
