// Sprites from the builder: both "SPRT" record layouts word by word, the automatic box, packed
// masks per frame and shared, frames referring to their texture-page records, skeleton sprite
// records with their scrambled texts, and the description errors.
#include "DataFileView.h"

#include "databuilder/chunks/TextureImages.h"
#include "particles/Skeleton.h"

#include <filesystem>
#include <fstream>

namespace
{

// A hex text of a w x h image drawn as rows: '#' opaque red, '.' transparent.
std::string Image(const std::vector<std::string>& rows)
{
    // The result is a whole JSON object, ready to stand in a frames list. The width comes from the
    // first row, so there must be at least one row and all rows must be equally long, or the pixel
    // data would not match width x height.
    std::string hex;
    for (const std::string& row : rows)
        for (char c : row)
            hex += c == '#' ? "ff0000ff" : "00000000";
    return "{\"width\": " + std::to_string(rows[0].size()) + ", \"height\": " + std::to_string(rows.size()) +
           ", \"rgba\": \"" + hex + "\"}";
}

// The header text is pasted behind the project name inside the header object, so it must begin
// with a comma when it is not empty. Several sprites are passed as one comma-separated text.
std::string Game(const std::string& sprites, const std::string& header = "")
{
    return R"({"header": {"projectName": "p")" + header + R"(}, "sprites": [)" + sprites + "]}";
}

// 9 x 2 frames: the masks' rows take two bytes.
const std::string kFrameA = Image({".#.......", "........#"});
// Its only opaque pixel is in column 0, while frame A starts at column 1. A box or shared mask
// made from one frame alone would therefore differ from the expected union.
const std::string kFrameB = Image({"#........", "........."});

TEST(SpriteChunk, TypedLayoutWithAMaskPerFrame)
{
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes = BuildOrFail(
        Game(R"({"name": "spr_a", "frames": [)" + kFrameA + ", " + kFrameB +
             R"(], "originX": 4, "originY": -1, "precise": true, "speed": 12.5, "speedType": 1})"),
        &layout);
    const CDataFileView file(bytes);
    const uint32_t at = file.Field(layout, "SPRT[0]");
    EXPECT_EQ(file.Text(file.U32(at)), "spr_a");
    // Size; box (automatic: the union of both frames) as left, right, bottom, top; transparent,
    // smooth, preload, bbox mode, precise; origin; typed layout: -1, 0, kind 0, speed, type.
    ExpectWords(file, at,
                {{4, 9}, {8, 2}, {12, 0}, {16, 8}, {20, 1}, {24, 0}, {28, 1}, {32, 0}, {36, 1}, {40, 0}, {44, 1},
                 {48, 4}, {52, 0xFFFFFFFFu}, {56, 0xFFFFFFFFu}, {60, 0}, {64, 0}, {68, FloatBits(12.5f)}, {72, 1},
                 {76, 2}},
                "typed record");
    // A frame is stored as the file position of its texture-page record, and the frames get these
    // records in their own order.
    EXPECT_EQ(file.U32(at + 80), file.Field(layout, "TPAG[0]"));
    EXPECT_EQ(file.U32(at + 84), file.Field(layout, "TPAG[1]"));
    // The mask count follows the two frame offsets: 80 + 2 * 4 = 88. The mask bytes start right
    // after it, at 92.
    EXPECT_EQ(file.U32(at + 88), 2u) << "one mask per frame";
    // Frame A: row 0 = 01000000 0, row 1 = 00000000 1; frame B: row 0 = 10000000 0.
    const uint8_t masks[] = {0x40, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0x00};
    for (size_t i = 0; i < sizeof masks; ++i)
        EXPECT_EQ(file.U32(at + 92 + (uint32_t)i) & 0xFF, masks[i]) << "mask byte " << i;
}

TEST(SpriteChunk, OlderLayoutSharedMaskAndManualBox)
{
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes = BuildOrFail(
        Game(R"(null, {"name": "spr_b", "frames": [)" + kFrameA + ", " + kFrameB +
             R"(], "layout": "older", "precise": true, "masks": "shared", "bboxMode": "manual",
                 "bbox": {"left": 1, "top": 0, "right": 5, "bottom": 1}, "transparent": false})"),
        &layout);
    const CDataFileView file(bytes);
    EXPECT_EQ(file.Field(layout, "SPRT[0]"), 0u) << "an empty slot";
    const uint32_t at = file.Field(layout, "SPRT[1]");
    // The older record lacks the five typed words (20 bytes), so the frame count moves from 76 to
    // 56 and the mask count from 88 to 68. The box is taken as given, and mode 2 stands for
    // manual.
    ExpectWords(file, at, {{12, 1}, {16, 5}, {20, 1}, {24, 0}, {28, 0}, {40, 2}, {56, 2}}, "older record");
    EXPECT_EQ(file.U32(at + 68), 1u) << "one mask for both frames";
    // The shared mask joins the frames: x = 0 from B and x = 1 from A give 0x80 | 0x40 = 0xC0, and
    // x = 8 in row 1 comes from A. The manual box of columns 1 to 5 does not cut the mask, since
    // bits 0 and 8 stay set.
    const uint8_t mask[] = {0xC0, 0x00, 0x00, 0x80};
    for (size_t i = 0; i < sizeof mask; ++i)
        EXPECT_EQ(file.U32(at + 72 + (uint32_t)i) & 0xFF, mask[i]) << "mask byte " << i;

    // Without precise collision no masks are written; a full box covers the frame.
    const std::vector<uint8_t> plain =
        BuildOrFail(Game(R"({"name": "spr_c", "frames": [)" + kFrameB + R"(], "bboxMode": "full"})"), &layout);
    // The layout now describes this second file, so lookups in the first one must come before this
    // build.
    const CDataFileView plainFile(plain);
    const uint32_t c = plainFile.Field(layout, "SPRT[0]");
    // Frame B has one opaque pixel at (0, 0), so an automatic box would end at right 0 and bottom
    // 0. Right 8 and bottom 1 prove that the full mode ignores the pixels.
    ExpectWords(plainFile, c, {{12, 0}, {16, 8}, {20, 1}, {24, 0}, {40, 1}, {44, 0}}, "full box");
    EXPECT_EQ(plainFile.Field(layout, "SPRT[0].masks.count"), 0u);
}

// Each case breaks one rule, and the message must begin with the path of the offending value in
// the description.
TEST(SpriteChunk, DescriptionErrors)
{
    struct Case
    {
        std::string sprite;
        // Extra header fields with their leading comma, as Game expects; only the case about the
        // typed layout needs one.
        std::string header;
        std::string error;
    } cases[] = {
        {R"({"name": "s", "frames": []})", "", "sprites[0].frames: a sprite needs at least one frame"},
        {R"({"name": "s", "frames": [)" + kFrameA + ", " + Image({"#"}) + "]}", "",
         "sprites[0].frames[1]: is 1 x 1, frame 0 is 9 x 2"},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "bboxMode": "tight"})", "",
         "sprites[0].bboxMode: expected \"automatic\", \"full\" or \"manual\""},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "bboxMode": "manual"})", "", "sprites[0].bbox: missing"},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "bbox": {"left": 0}})", "",
         "sprites[0].bbox: only with \"bboxMode\": \"manual\""},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "masks": "some"})", "",
         "sprites[0].masks: expected \"separate\", \"shared\" or \"none\""},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "layout": "older", "speed": 2})", "",
         "sprites[0].speed: only in the typed layout"},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "layout": "typed"})", R"(, "newFormat": false)",
         "sprites[0].layout: the typed layout needs the new format"},
        {R"({"name": "s", "frames": [)" + kFrameA + R"(], "group": "x"})", "",
         "sprites[0].group: unknown texture group \"x\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sprite);
        std::vector<uint8_t> out;
        std::string error;
        const std::string json = Game(c.sprite, c.header);
        EXPECT_FALSE(DataBuilder_Build(json.c_str(), ".", out, error));
        // Only the start of the message is compared, so a build may add detail behind it. A
        // message shorter than expected still fails.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

// The files of a skeleton sprite in the test's temporary folder: the texts as given, and a
// 3 x 2 PNG; the folder.
std::string SkeletonFiles(const std::string& json, const std::string& atlas)
{
    // The path ends in a slash, so callers append file names directly.
    const std::string dir = testing::TempDir() + "skeleton-record/";
    std::filesystem::create_directories(dir);
    // Binary mode keeps line ends as they are, because the record's text lengths are checked
    // against these strings. Each stream is a temporary that closes at the end of its statement,
    // so the file is complete before a build reads it.
    std::ofstream(dir + "s.json", std::ios::binary) << json;
    std::ofstream(dir + "s.atlas", std::ios::binary) << atlas;
    STexImage image;
    image.width = 3;
    image.height = 2;
    image.rgba.assign(3 * 2 * 4, 0x80);
    const std::vector<uint8_t> png = DataBuilder_EncodePNG(image);
    std::ofstream(dir + "s.png", std::ios::binary).write((const char*)png.data(), (std::streamsize)png.size());
    // This file exists and can be read, so the error it causes is about its content and not about
    // opening it.
    std::ofstream(dir + "bad.png", std::ios::binary) << "not an image at all, though long enough";
    return dir;
}

TEST(SpriteChunk, ASkeletonSpriteIsAKindTwoRecordWithScrambledTexts)
{
    // Texts of odd and even length (each with its zero byte): both key schedules.
    const std::string json = "{\"bones\": []}", atlas = "page.png\nsize: 3, 2\n";
    const std::string dir = SkeletonFiles(json, atlas);
    // Kept as a fragment without outer braces so that the valid sprite and the case that wrongly
    // adds frames can share it.
    const std::string skeleton = R"("skeleton": {"json": ")" + dir + R"(s.json", "atlas": ")" + dir +
                                 R"(s.atlas", "image": ")" + dir + R"(s.png"})";
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes =
        BuildOrFail(Game(R"({"name": "hero", )" + skeleton + R"(, "precise": true, "speed": 15})"), &layout);
    const CDataFileView file(bytes);
    const uint32_t at = file.Field(layout, "SPRT[0]");
    // The stored lengths include the zero byte: 13 + 1 = 14 for the JSON and 20 + 1 = 21 for the
    // atlas, one even and one odd.
    const uint32_t jsonLength = (uint32_t)json.size() + 1, atlasLength = (uint32_t)atlas.size() + 1;
    // Size and full box of the image, precise; typed: -1, 0, kind 2, speed, type; a zero word,
    // the two text lengths, the image's size in bytes, its width and height.
    ExpectWords(file, at,
                {{4, 3}, {8, 2}, {12, 0}, {16, 2}, {20, 1}, {24, 0}, {44, 1}, {56, 0xFFFFFFFFu}, {60, 0}, {64, 2},
                 {68, FloatBits(15.0f)}, {72, 0}, {76, 0}, {80, jsonLength}, {84, atlasLength}, {92, 3}, {96, 2}},
                "skeleton record");
    // Works on a copy, since unscrambling changes the bytes in place.
    std::vector<uint8_t> texts(bytes.begin() + at + 100, bytes.begin() + at + 100 + jsonLength + atlasLength);
    EXPECT_NE(std::string(texts.begin(), texts.begin() + json.size()), json) << "stored scrambled";
    // The texts are scrambled separately, each over its own length with the zero byte. One call
    // over both would not restore them.
    SkeletonText_Unscramble(texts.data(), jsonLength);
    SkeletonText_Unscramble(texts.data() + jsonLength, atlasLength);
    EXPECT_EQ(std::string(texts.begin(), texts.end()), json + '\0' + atlas + '\0');
    const uint32_t imageSize = file.U32(at + 88);
    // A PNG starts with the byte 0x89 and then "PNG", so the letter is at index 1. With lengths 14
    // and 21 the image starts at 135 and the 'P' is at 136.
    EXPECT_EQ(bytes[at + 100 + jsonLength + atlasLength + 1], 'P') << "the PNG follows the texts";
    // The PNG signature alone takes 8 bytes, so a real image must be larger.
    EXPECT_GT(imageSize, 8u);

    // Errors in the skeleton's files and fields. The frames list is refused even when empty, and
    // the last case, which also lacks an atlas and an image, shows that the JSON file is reported
    // first.
    struct Case
    {
        std::string sprite;
        std::string error;
    } cases[] = {
        {R"({"name": "s", "skeleton": {"json": ")" + dir + R"(s.json", "atlas": ")" + dir + R"(none.atlas", "image": ")" +
             dir + R"(s.png"}})",
         "sprites[0].skeleton.atlas: cannot read"},
        {R"({"name": "s", "skeleton": {"json": ")" + dir + R"(s.json", "atlas": ")" + dir + R"(s.atlas", "image": ")" +
             dir + R"(bad.png"}})",
         "sprites[0].skeleton.image: is not a PNG image"},
        {R"({"name": "s", )" + skeleton + R"(, "frames": []})", "sprites[0].frames: not for a skeleton sprite"},
        {R"({"name": "s", "skeleton": {"json": "a"}})", "sprites[0].skeleton.json: cannot read"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out;
        std::string error;
        // The temporary string from Game lives until the end of the full expression, so its
        // pointer stays valid during the build.
        EXPECT_FALSE(DataBuilder_Build(Game(c.sprite).c_str(), ".", out, error)) << c.error;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

} // namespace
