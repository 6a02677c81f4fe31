// The PATH chunk as the builder writes it: paths load with their names, settings and points;
// every corrupt count or offset, and a record that leaves the chunk, is refused by name and
// leaves no path behind.
#include "core/Console.h"
#include "platform/DataFile.h"
#include "gameplay/Path.h"
#include "tools/DataFileView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// Builds a small data file with three path slots, runs the PATH reader over it and checks what
// reaches the path table. SetUp makes the good bytes and the layout that tells where each count
// and offset was written. LoadChunk hands bytes to the reader, and ExpectRefused first overwrites
// one word in a copy. The path table and the current file are global state, so TearDown resets
// both.
const char* const kPaths = R"([
    {"name": "path_corner", "kind": 1, "closed": false, "precision": 9,
     "points": [[0, 0], [100, 0, 50], [100, 100]]},
    null,
    {"name": "path_odd", "kind": 7, "precision": -2, "points": [[5, 5], [9, 8]]}])";

class PathLoad : public testing::Test {
protected:
    void SetUp() override
    {
        Path_Init();
        m_good = BuildOrFail(std::string(R"({"header": {"projectName": "p"}, "paths": )") + kPaths + "}", &m_layout);
    }
    void TearDown() override
    {
        Path_Quit();
        WAD_SetFile(nullptr, 0);
    }
    // Runs the PATH reader over the file; what it reports goes to out.
    bool LoadChunk(std::vector<uint8_t>& file, std::string& out)
    {
        const SDataBuilderChunk* c = DataBuilder_FindChunk(m_layout, "PATH");
        WAD_SetFile(file.data(), (int)file.size());
        TErrStreamConsole errors;
        // The reader reports through the global console, so it is swapped for this call alone. It
        // must be put back before errors goes out of scope, or rel_csol would point at a dead
        // local.
        tagIConsole* saved = rel_csol;
        rel_csol = &errors;
        const bool ok = Path_Load(file.data() + c->offset + 8, (int)c->size, file.data());
        rel_csol = saved;
        out = errors.m_pText ? errors.m_pText : "";
        return ok;
    }
    // Loads the file with the word at a field replaced; expects the refusal.
    void ExpectRefused(const std::string& field, uint32_t value, const char* message)
    {
        // Working on a copy keeps m_good intact for the next case. The size stays the same, so the
        // offsets in m_layout still hold.
        std::vector<uint8_t> file = m_good;
        const SDataBuilderField* f = DataBuilder_FindField(m_layout, field);
        ASSERT_NE(f, nullptr) << field;
        memcpy(&file[f->offset], &value, 4);
        std::string out;
        EXPECT_FALSE(LoadChunk(file, out)) << field << " = " << value;
        EXPECT_THAT(out, HasSubstr(message)) << field << " = " << value;
        EXPECT_EQ(Path_Number(), 0) << "nothing is kept";
    }

    SDataBuilderLayout m_layout;
    std::vector<uint8_t> m_good;
};

TEST_F(PathLoad, PathsKeepTheirNamesSettingsAndPoints)
{
    std::string out;
    ASSERT_TRUE(LoadChunk(m_good, out)) << out;
    // The null entry keeps its slot, which is why path_odd is found at index 2 and not 1.
    ASSERT_EQ(Path_Number(), 3);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_Find("path_odd"), 2);
    EXPECT_STREQ(Path_Name(0), "path_corner");

    const CPath* corner = Path_Data(0);
    EXPECT_EQ(corner->GetKind(), 1);
    EXPECT_FALSE(corner->GetClosed());
    EXPECT_EQ(corner->GetPrecision(), 8) << "a precision past 8 is clamped as the setter clamps";
    ASSERT_EQ(corner->GetCount(), 3);
    EXPECT_EQ(corner->GetPoint(1).speed, 50.0f);
    EXPECT_EQ(corner->GetPoint(2).speed, 100.0f) << "the builder's default speed";
    EXPECT_GT(corner->GetInternalCount(), 3) << "computed as a curve";

    const CPath* odd = Path_Data(2);
    EXPECT_EQ(odd->GetKind(), 7) << "the kind is kept as read";
    EXPECT_EQ(odd->GetPrecision(), 0);
    EXPECT_TRUE(odd->GetClosed());
    EXPECT_EQ(odd->GetInternalCount(), 3) << "any kind but 1 computes straight";
    // From (5, 5) to (9, 8) is a 3-4-5 triangle, so 5 there and 5 back to close.
    EXPECT_FLOAT_EQ(odd->GetPathLength(), 10.0f);
}

TEST_F(PathLoad, BadRecordsAreRefusedByName)
{
    const uint32_t size = (uint32_t)m_good.size();
    // An offset inside the file but in another chunk: a check against the file size alone would
    // let it through.
    const uint32_t header = DataBuilder_FindChunk(m_layout, "GEN8")->offset + 8;
    const struct {
        const char* field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"PATH[0].points.count", 1000, "path 0 points"},
        {"PATH[2].points.count", 3, "path 2 points"},
        {"PATH[0].points.count", 0xFFFFFFFFu, "path 0 point count -1 is negative"},
        {"PATH[0].name", size, "path 0 name"},
        {"PATH[2].name", 0, "path 2 has no name"},
        {"PATH[2]", size - 4, "path 2 record"},
        {"PATH[0]", header, "path 0 record at offset"},
        {"PATH.count", 0x7FFFFFF0u, "bad path count"},
    };
    for (const auto& c : cases)
        ExpectRefused(c.field, c.value, c.message);

    // Every other count and offset, set far out of range.
    int tried = 0;
    for (const SDataBuilderField& field : m_layout.fields) {
        if (field.name.rfind("PATH", 0) != 0 || (field.kind != EDataField::Count && field.kind != EDataField::Offset))
            continue;
        // One value close to the largest signed int, one just past the end of the file, and one
        // that is -1 when read as signed.
        for (uint32_t bad : {0x7FFFFFF0u, size, 0xFFFFFFFFu})
            ExpectRefused(field.name, bad, "PATH");
        ++tried;
    }
    // Guards against the name filter matching nothing, which would let the loop pass without
    // testing. The null path adds a slot but no name or point count.
    EXPECT_EQ(tried, 8) << "the count, three slots, two names and two point counts";
}

} // namespace
