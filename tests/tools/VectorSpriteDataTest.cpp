// Vector sprite data from the builder: the two header forms and the mesh words, run-length
// masks, the kind-1 "SPRT" record around the data, and description errors naming their field.
#include "DataFileView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A triangle shape in one frame; extra goes into the mesh, tail after the timeline.
std::string Vector(const std::string& head, const std::string& mesh = "", const std::string& tail = "")
{
    // The three pieces are pasted in as raw JSON, so the commas belong to the caller: head goes
    // before "items" and must end with one, while mesh and tail follow a finished value and must
    // begin with one. Head fields are how a test sets the version; without one the data comes out
    // as version 6.
    return "{" + head + R"("items": [{"kind": "shape", "id": 3, "subShapes": [{"fills": [{"kind": "solid",
        "colour": "0xFF0000FF"}], "meshes": [{"fill": 0, "vertices": [[0, 0], [200, 0], [0, 200]],
        "triangles": [[0, 1, 2]])" + mesh + R"(}]}]}],
        "timeline": {"bounds": [0, 200, -20, 220], "frames": [{"objects": [{"item": 0, "depth": 1}]}]})" + tail + "}";
}

// Reads the bytes as little-endian words; one to three bytes left at the end are dropped.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    // The top byte is cast before its shift because a byte of 0x80 or more moved up by 24 does not
    // fit a signed int.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | (uint32_t)bytes[4 * i + 3] << 24;
    return words;
}

// A failed build is recorded but does not stop the test, so callers that index into the result
// check its size first or rely on the build having worked.
std::vector<uint8_t> BuildVectorOrFail(const std::string& json)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(DataBuilder_BuildVectorSprite(json.c_str(), ".", out, error)) << error;
    return out;
}

TEST(VectorSpriteData, HeadersMeshesAndMasksAreWrittenWordByWord)
{
    const std::vector<uint32_t> v6 = Words(BuildVectorOrFail(Vector(
        "", R"(, "fringeEdges": [[1, 2]], "fringeOffsets": [[0, 0], [1, 0], [0, 1]])")));
    // The first word has its top bit set and the version follows it. After the line style
    // 0xFFFFFFFF (none) come nine counts: 3 vertices, 1 triangle, 1 fringe edge and 3 fringe
    // offsets are the ones not zero here. The vertices start right after this list.
    const std::vector<uint32_t> head6 = {0x80000000u, 6, 1, 1, 3, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0xFF0000FFu,
                                         0, 0, 0xFFFFFFFFu, 3, 0, 1, 0, 0, 1, 3, 0, 0};
    ASSERT_GE(v6.size(), head6.size() + 10);
    EXPECT_EQ(std::vector<uint32_t>(v6.begin(), v6.begin() + (long)head6.size()), head6);
    // Vertices (6 floats), the triangle, the edge as two 16-bit halves, the offsets.
    const size_t at = head6.size();
    // Two floats to a vertex, so the third float is the x of the second vertex, [200, 0].
    EXPECT_EQ(v6[at + 2], FloatBits(200.0f));
    // Triangle corners take a full word each, but the fringe edge [1, 2] shares one: 1 in the low
    // half and 2 in the high half give 0x00020001.
    EXPECT_EQ(std::vector<uint32_t>(v6.begin() + (long)at + 6, v6.begin() + (long)at + 10),
              (std::vector<uint32_t>{0, 1, 2, 0x00020001u}));
    // The offsets start at +10 with [0, 0], so +12 is the x of [1, 0].
    EXPECT_EQ(v6[at + 12], FloatBits(1.0f));

    // Version 4: the first word is the tables' length and the meshes have five counts.
    const std::vector<uint32_t> v4 = Words(BuildVectorOrFail(Vector(R"("version": 4, )")));
    EXPECT_EQ(std::vector<uint32_t>(v4.begin(), v4.begin() + 3), (std::vector<uint32_t>{0, 1, 1}));
    // The line style sits at word 16 here and at word 17 in version 6, because this header has one
    // word less in front of the tables. The two zeros after the five counts are the first vertex,
    // [0, 0].
    EXPECT_EQ(std::vector<uint32_t>(v4.begin() + 16, v4.begin() + 24),
              (std::vector<uint32_t>{0xFFFFFFFFu, 3, 0, 1, 0, 0, 0, 0}))
        << "line style, five counts, then the vertices";

    // Masks: 7 solid and 3 clear pixels, then a row of 300 solid ones in runs of 128.
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "ffffffff";
    // A pixel is eight hex digits, hence the factors of 8.
    const std::string narrow = R"({"width": 10, "height": 1, "rgba": ")" + std::string(7 * 8, 'f') +
                               std::string(3 * 8, '0') + "\"}";
    const std::vector<uint8_t> masked = BuildVectorOrFail(
        Vector("", "", R"(, "masks": [)" + narrow + "]"));
    const std::vector<uint32_t> w = Words(masked);
    // Timeline head: kept word, 1 frame, bounds, then 1 mask of 10 x 1.
    const std::vector<uint32_t> timeline = {0, 1, 0, 200, 0xFFFFFFECu, 220, 1, 10, 1};
    // The timeline is searched for because its position depends on the length of the tables before
    // it. 0xFFFFFFEC is the bound -20 as a signed word.
    const auto found = std::search(w.begin(), w.end(), timeline.begin(), timeline.end());
    ASSERT_NE(found, w.end());
    EXPECT_EQ(w[w.size() - 2], 2u) << "the mask's byte length";
    // Each run is one byte: the top bit is set for solid pixels and the low seven bits hold the
    // length less one. 7 solid pixels give 0x80 + 6 = 0x86 and 3 clear ones give 0x02, with the
    // first run in the lowest byte.
    EXPECT_EQ(w.back(), 0x0286u);
    const std::vector<uint8_t> long_ = BuildVectorOrFail(
        Vector("", "", R"(, "masks": [{"width": 300, "height": 1, "rgba": ")" + wide + "\"}]"));
    // 300 is 128 + 128 + 44, so three runs. The stored length counts only those bytes, not the
    // zero that fills up the last word.
    EXPECT_EQ(Words(long_)[Words(long_).size() - 2], 3u);
    // A full run of 128 is 0x80 + 127 = 0xFF, and the remaining 44 pixels are 0x80 + 43 = 0xAB.
    EXPECT_EQ(Words(long_).back(), 0x00ABFFFFu);
}

// Checks the record at fixed byte offsets, then that the data inside it equals what the vector
// builder alone makes from the same description.
TEST(VectorSpriteData, AVectorSpriteIsAKindOneRecord)
{
    SDataBuilderLayout layout;
    const std::string vector = Vector("");
    const std::vector<uint8_t> bytes = BuildOrFail(
        R"({"header": {"projectName": "p"}, "sprites": [{"name": "v", "vector": )" + vector +
            R"(, "originX": 3, "speed": 15.0}]})",
        &layout);
    const CDataFileView file(bytes);
    // Bounds are in twentieths of a pixel: 200 gives 10, 220 gives 11 and -20 gives -1. The height
    // of 11 equals the bottom edge, not the 12 pixels from top to bottom.
    const uint32_t at = file.Field(layout, "SPRT[0]");
    // Size from the timeline (10 x 11 pixels), its box as left, right, bottom, top; origin; the
    // typed head with kind 1 and the speed; a word not read; the data.
    ExpectWords(file, at,
                {{4, 10}, {8, 11}, {12, 0}, {16, 10}, {20, 11}, {24, (uint32_t)-1}, {48, 3}, {56, 0xFFFFFFFFu},
                 {64, 1}, {68, FloatBits(15.0f)}, {76, 0}, {80, 0x80000000u}, {84, 6}, {88, 1}},
                "vector record");
    std::vector<uint8_t> data = BuildVectorOrFail(vector);
    // The data starts 80 bytes into the record. The first differing word ends the test, since one
    // shifted word would make all those after it differ too.
    for (size_t i = 0; i < data.size(); i += 4)
        ASSERT_EQ(file.U32(at + 80 + (uint32_t)i), Words(data)[i / 4]) << "data word " << i / 4;

    // The older format has no speed in the head.
    const std::vector<uint8_t> older = BuildOrFail(
        R"({"header": {"projectName": "p", "newFormat": false}, "sprites": [{"name": "v", "vector": )" + vector +
            "}]}",
        &layout);
    const CDataFileView olderFile(older);
    // The layout now has to be the one from the second build, as offsets from the first would not
    // fit this file.
    const uint32_t o = olderFile.Field(layout, "SPRT[0]");
    // The data begins at 72 instead of 80: the head is two words shorter in this format.
    ExpectWords(olderFile, o, {{64, 1}, {68, 0}, {72, 0x80000000u}}, "older vector record");
}

// Each message starts with the path of the offending field, and the whole text is compared, so
// rewording an error or renaming a field breaks a case here.
TEST(VectorSpriteData, BadDescriptionsNameTheirField)
{
    // Two pixels in one row. It serves as mask 0, so that the 1 x 1 mask after it has a size to
    // disagree with.
    const std::string png = R"({"width": 2, "height": 1, "rgba": "ff0000ffff0000ff"})";
    struct Case
    {
        // The first case swaps one triangle for another of the same nine characters, so that
        // corner 3 points past vertices 0 to 2. The "line" case allows only -1 because the shape
        // has no line styles to refer to.
        std::string json;
        const char* error;
    } cases[] = {
        {Vector("", "").replace(Vector("", "").find("[0, 1, 2]"), 9, "[0, 1, 3]"),
         "items[0].subShapes[0].meshes[0].triangles[0]: index 3 is past the 3 entries it refers to"},
        {Vector(R"("version": 4, )", R"(, "fringeEdges": [[0, 1]], "fringeOffsets": [[0, 0], [1, 1]])"),
         "items[0].subShapes[0].meshes[0].fringeEdges: fill fringes need version 5 or above"},
        {Vector("", R"(, "fringeEdges": [[0, 2]], "fringeOffsets": [[0, 0], [1, 1]])"),
         "items[0].subShapes[0].meshes[0].fringeEdges[0]: index 2 is past the 2 entries it refers to"},
        {Vector("", R"(, "line": 0)"), "items[0].subShapes[0].meshes[0].line: must be between -1 and -1, got 0"},
        {R"({"items": [{"kind": "shape", "id": 1, "subShapes": [{"fills": [{"kind": "bitmap", "bitmap": 4}]}]}],
            "timeline": {"bounds": [0, 0, 0, 0], "frames": []}})",
         "items[0].subShapes[0].fills[0].bitmap: no earlier bitmap has id 4"},
        {R"({"items": [{"kind": "bitmap", "id": 1, "width": 1, "height": 1, "rgba": "ffffffff", "alpha": {}}],
            "timeline": {"bounds": [0, 0, 0, 0], "frames": []}})",
         "items[0].alpha: unknown field"},
        {R"({"items": [], "timeline": {"bounds": [0, 0, 0, 0], "frames": [{"objects": [{"item": 0, "depth": 1}]}]}})",
         "timeline.frames[0].objects[0].item: there are no items"},
        {Vector("", "", R"(, "masks": [)" + png + R"(, {"width": 1, "height": 1, "rgba": "ffffffff"}])"),
         "masks[1]: is not 2 x 1 like mask 0"},
        {Vector(R"("version": 7, )"), "version: must be between 4 and 6, got 7"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(DataBuilder_BuildVectorSprite(c.json.c_str(), ".", out, error)) << c.error;
        EXPECT_EQ(error, c.error);
        // A refused description must leave no partial output behind.
        EXPECT_TRUE(out.empty());
    }
    std::vector<uint8_t> out;
    std::string error;
    // This one goes through the whole game builder because the conflict is between two fields of
    // the sprite, "vector" and "frames", which the vector builder alone is never given.
    const std::string game = R"({"header": {"projectName": "p"}, "sprites": [{"name": "v", "vector": )" + Vector("") +
                             R"(, "frames": []}]})";
    EXPECT_FALSE(DataBuilder_Build(game.c_str(), ".", out, error));
    EXPECT_EQ(error, "sprites[0].frames: not for a vector sprite");
}

} // namespace
