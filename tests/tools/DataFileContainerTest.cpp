// The container the builder writes: "FORM" and its length, chunks back to back in the
// loader's order, aligned sizes, offsets inside the file, and the text pool that
// serves both reference styles.
#include "DataFileView.h"
#include "FullDescription.h"

#include <set>

namespace
{
// These tests check the file as a whole rather than the meaning of single records. They walk the
// chunk headers, follow the offsets and compare what they find with the layout map that the same
// build returned. The map therefore serves both as a guide to named fields and as something under
// test. Small descriptions are used where an exact chunk list or a shared text has to be
// predictable.
TEST(DataFileContainer, FormLengthAndChunksBackToBackInLoaderOrder)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(kFullDescription, &layout);
    CDataFileView file(bytes);
    ASSERT_GT(file.Size(), 8u);
    EXPECT_EQ(file.Tag(0), "FORM");
    // The length leaves out the 8 bytes of the tag and of the length word itself.
    EXPECT_EQ(file.U32(4), file.Size() - 8);

    std::vector<std::string> tags;
    uint32_t pos = 8;
    size_t i = 0;
    // Goes on while a full 8-byte chunk header still fits, so the tag and size reads stay inside
    // the file.
    while (pos + 8 <= file.Size())
    {
        uint32_t size = file.U32(pos + 4);
        EXPECT_EQ(size % 4, 0u) << file.Tag(pos);
        // Must stop the test here, because the next lines index layout.chunks with i.
        ASSERT_LT(i, layout.chunks.size());
        EXPECT_EQ(layout.chunks[i].offset, pos);
        EXPECT_EQ(layout.chunks[i].size, size);
        tags.push_back(file.Tag(pos));
        pos += 8 + size;
        ++i;
    }
    EXPECT_EQ(pos, file.Size()) << "the last chunk must end exactly at the end of the file";
    EXPECT_EQ(tags, (std::vector<std::string>{"GEN8", "OPTN", "LANG", "SPRT", "BGND", "SCPT", "GLOB", "FONT", "TMLN",
                                              "OBJT", "ROOM", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "EMBI"}));
}

TEST(DataFileContainer, MinimalDescriptionGivesHeaderOptionsAndStrings)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "p"}})", &layout);
    ASSERT_EQ(layout.chunks.size(), 3u);
    EXPECT_EQ(layout.chunks[0].tag, "GEN8");
    EXPECT_EQ(layout.chunks[0].size, 176u) << "44 words with an empty room order";
    EXPECT_EQ(layout.chunks[1].tag, "OPTN");
    EXPECT_EQ(layout.chunks[2].tag, "STRG");
}

TEST(DataFileContainer, EveryOffsetAndCountLiesInsideTheFile)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(kFullDescription, &layout);
    CDataFileView file(bytes);
    int offsets = 0;
    for (const SDataBuilderField& f : layout.fields)
    {
        // Every field in the map is a 4-byte word; the assert ends the test before a read outside
        // the file.
        ASSERT_LE(f.offset + 4, file.Size()) << f.name;
        uint32_t v = file.U32(f.offset);
        // An offset of 0 means that nothing is referenced, so it is left out of the range checks
        // and of the tally.
        if (f.kind == EDataField::Offset && v != 0)
        {
            EXPECT_GE(v, 8u) << f.name;
            EXPECT_LT(v, file.Size()) << f.name;
            EXPECT_EQ(v % 4, 0u) << f.name << ": records and texts start 4-byte aligned";
            ++offsets;
        }
        if (f.kind == EDataField::RelativeOffset)
        {
            // The distance may be negative. The sum is unsigned, so a target before the file start
            // wraps to a huge number and fails too: 100 + (-120) becomes 4294967276.
            EXPECT_LT(f.offset + static_cast<int32_t>(v), file.Size()) << f.name;
        }
        if (f.kind == EDataField::Count)
        {
            EXPECT_LT(v, file.Size()) << f.name;
        }
    }
    // Keeps the loop from passing on a map with hardly any offsets to check.
    EXPECT_GT(offsets, 50);
}

TEST(DataFileContainer, TextsArePooledOnceAndServeBothReferenceStyles)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(kFullDescription, &layout);
    CDataFileView file(bytes);
    uint32_t strg = file.Body(layout, "STRG");
    uint32_t count = file.U32(strg);
    std::set<std::string> texts;
    std::set<uint32_t> textOffsets;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The table lists {u32 length, bytes, NUL}.
        uint32_t entry = file.U32(strg + 4 + 4 * i);
        uint32_t length = file.U32(entry);
        std::string text = file.Text(entry + 4);
        // Text stops at the first NUL, so equal sizes show that the length is right and that the
        // terminator follows directly.
        EXPECT_EQ(text.size(), length);
        EXPECT_TRUE(texts.insert(text).second) << "\"" << text << "\" stored twice";
        textOffsets.insert(entry + 4);
    }
    EXPECT_EQ(file.Text(file.U32(strg + 4) + 4), "hello world") << "the description's strings come first";

    // Every text field of a record points at a pooled text.
    for (const char* name : {"GEN8.configName", "GEN8.projectName", "GEN8.displayName", "OBJT[0].name", "ROOM[0].name",
                             "ROOM[0].caption", "LANG.ids[0]", "TMLN[0].name", "CODE[2].name", "VARI[0].name"})
    {
        uint32_t at = file.Field(layout, name);
        EXPECT_TRUE(textOffsets.count(at)) << name;
    }
    EXPECT_EQ(file.Text(file.Field(layout, "GEN8.projectName")), "Full");
    EXPECT_EQ(file.Text(file.Field(layout, "ROOM[0].caption")), "A");
}

TEST(DataFileContainer, EqualTextsShareOneCopy)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "same", "displayName": "same"},
        "rooms": [{"name": "same", "caption": "same"}]})", &layout);
    CDataFileView file(bytes);
    uint32_t at = file.Field(layout, "GEN8.projectName");
    // Equal offsets, not just equal contents, prove that the four fields share one stored text.
    EXPECT_EQ(file.Field(layout, "GEN8.displayName"), at);
    EXPECT_EQ(file.Field(layout, "ROOM[0].name"), at);
    EXPECT_EQ(file.Field(layout, "ROOM[0].caption"), at);
}

TEST(DataFileContainer, ExtraChunksGoWhereTheDescriptionSays)
{
    // Loader tests need unknown tags and empty chunks between real ones.
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "p"},
        "extraChunks": [{"tag": "ZZZZ", "after": "GEN8", "hex": "010203"},
                        {"tag": "OPTN", "after": "FORM"}]})", &layout);
    CDataFileView file(bytes);
    // The three chunks of a minimal file plus two extras. "after": "FORM" puts the empty OPTN
    // first, so the regular OPTN comes later at index 3.
    ASSERT_EQ(layout.chunks.size(), 5u);
    EXPECT_EQ(layout.chunks[0].tag, "OPTN");
    EXPECT_EQ(layout.chunks[0].size, 0u);
    EXPECT_EQ(layout.chunks[1].tag, "GEN8");
    EXPECT_EQ(layout.chunks[2].tag, "ZZZZ");
    EXPECT_EQ(layout.chunks[2].size, 3u);
    // The bytes 01 02 03 read as a little-endian word give 0x030201. The mask drops the fourth
    // byte, which already belongs to the next chunk.
    EXPECT_EQ(file.U32(layout.chunks[2].offset + 8) & 0xFFFFFFu, 0x030201u);
    EXPECT_EQ(layout.chunks[3].offset, layout.chunks[2].offset + 8 + 3) << "no padding after an odd extra chunk";
    EXPECT_EQ(file.U32(4), file.Size() - 8);
    // Offsets still resolve after the shift: the project name is intact.
    EXPECT_EQ(file.Text(file.Field(layout, "GEN8.projectName")), "p");
}

TEST(DataFileContainer, SameDescriptionGivesSameBytes)
{
    // Two separate builds must agree in every byte, so nothing in the output may depend on the
    // run.
    EXPECT_EQ(BuildOrFail(kFullDescription), BuildOrFail(kFullDescription));
}
} // namespace
