// Record layouts of the header, options, languages, scripts, global scripts, fonts,
// timelines and objects, checked word by word on the full description.
#include "DataFileView.h"
#include "FullDescription.h"

namespace
{
class ChunkRecord : public testing::Test
{
protected:
    // Runs before every test, so each one reads a fresh build of the full description.
    void SetUp() override { bytes = BuildOrFail(kFullDescription, &layout); }

    // The record an offset field points at.
    uint32_t Record(const std::string& field) const { return file.Field(layout, field); }

    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes;
    // Declared after bytes because members are initialised in order. The view is made while bytes
    // is still empty and SetUp fills the vector later, so it has to refer to the vector itself.
    CDataFileView file{bytes};
};

TEST_F(ChunkRecord, HeaderAtVersion15InTheNewFormat)
{
    uint32_t h = file.Body(layout, "GEN8");
    // Each pair is a byte offset from the start of the body and the word expected there. The
    // version sits above the low byte, which holds the debug flag.
    ExpectWords(file, h,
                {{0, 15u << 8},     // debug flag 0, format version 15
                 {12, 100010},      // last instance id: the largest placed one
                 {16, 1},           // last tile id
                 {20, 77},          // game id
                 {24, 0x33221100}, {36, 0xFFEEDDCC}, // GUID bytes in order
                 {44, 2},           // new format
                 {60, 320}, {64, 200}, {68, 0x20},
                 {120, 5},          // Steam app id
                 {124, 6510},       // debugger port
                 {128, 2}, {132, 1}, {136, 0}, // room order {1, 0}
                 {140, 0}, {176, 0}, // ten unused words
                 {180, FloatBits(30.0f)}},
                "GEN8");
    // The room count is at 128, two rooms take 132 and 136, ten unused words run from 140 to 176,
    // and the speed at 180 ends the body at 184.
    EXPECT_EQ(file.U32(h - 4), 184u) << "176 + 4 bytes per room in the order";
    // Text fields hold an offset to the string, so each needs a second lookup through Text.
    EXPECT_EQ(file.Text(file.U32(h + 8)), "Default");
    EXPECT_EQ(file.Text(file.U32(h + 40)), "Full");
    EXPECT_EQ(file.Text(file.U32(h + 100)), "Full Game");
}

TEST_F(ChunkRecord, HeaderFormatChoices)
{
    SDataBuilderLayout l;
    std::vector<uint8_t> b = BuildOrFail(
        R"({"header": {"projectName": "p", "formatVersion": 14, "newFormat": false, "debug": true}})", &l);
    CDataFileView f(b);
    uint32_t h = f.Body(l, "GEN8");
    // Version 14 with the debug flag set gives 0xE01.
    EXPECT_EQ(f.U32(h), (14u << 8) | 1u);
    EXPECT_EQ(f.U32(h + 44), 1u) << "old format";
    EXPECT_EQ(f.U32(h + 12), 100000u) << "no instance placed";
    EXPECT_EQ(f.U32(h + 124), 6502u) << "default debugger port";
    EXPECT_EQ(f.U32(h + 128), 0u) << "no rooms, empty order";
    // With no rooms the ten unused words start at 132, so the speed moves up to 132 + 40 = 172.
    // The default is 60.
    EXPECT_EQ(f.U32(h + 172), FloatBits(60.0f));
}

TEST_F(ChunkRecord, HeaderFieldsFollowTheFormatVersion)
{
    struct SCase
    {
        int version;
        uint32_t orderAt; // byte of the room order's count
        uint32_t size;    // body size with one room in the order
    };
    // After the count come one room index and ten unused words, so the size is orderAt + 48: 100
    // gives 148 for version 9. From version 14 the speed adds 4 more: 128 + 48 + 4 = 180.
    const SCase cases[] = {{9, 100, 148}, {10, 104, 152}, {11, 112, 160}, {12, 120, 168}, {13, 124, 172},
                           {14, 128, 180}, {15, 128, 180}};
    for (const SCase& c : cases)
    {
        // Adds the version to failure messages, since every case runs the same checks.
        SCOPED_TRACE(c.version);
        std::string json = R"({"header": {"projectName": "p", "formatVersion": )" + std::to_string(c.version) +
                           R"(}, "rooms": [{"name": "r"}]})";
        SDataBuilderLayout l;
        std::vector<uint8_t> b = BuildOrFail(json, &l);
        CDataFileView f(b);
        uint32_t h = f.Body(l, "GEN8");
        EXPECT_EQ(f.U32(h) >> 8, static_cast<uint32_t>(c.version));
        EXPECT_EQ(f.U32(h + c.orderAt), 1u);
        EXPECT_EQ(f.U32(h + c.orderAt + 4), 0u);
        EXPECT_EQ(DataBuilder_FindChunk(l, "GEN8")->size, c.size);
        // In version 9 byte 100 holds the room order's count, so reading it as a text offset makes
        // sense only from version 10. No display name is given here, and the project name takes
        // its place.
        if (c.version >= 10)
        {
            EXPECT_EQ(f.Text(f.U32(h + 100)), "p") << "display name";
        }
        if (c.version >= 14)
        {
            EXPECT_EQ(f.U32(h + c.size - 4), FloatBits(60.0f)) << "game speed last";
        }
    }
}

TEST_F(ChunkRecord, OptionsInTheOlderLayout)
{
    SDataBuilderLayout l;
    std::vector<uint8_t> b = BuildOrFail(R"({"header": {"projectName": "p"},
        "options": {"layout": "older", "fullScreen": true, "showCursor": false, "scale": 50, "windowColour": 7,
                    "priority": 2, "loadImageAlpha": false, "creationEventOrder": true,
                    "constants": [{"name": "A", "value": "1"}]}})",
                                         &l);
    CDataFileView f(b);
    uint32_t o = f.Body(l, "OPTN");
    // Options have a word each here instead of sharing a bit field: the scale of 50 is at 20, the
    // window colour at 32 and the priority at 84.
    ExpectWords(f, o,
                {{0, 1}, {4, 0}, {16, 0}, {20, 50}, {32, 7}, {60, 1}, {80, 1}, {84, 2}, {92, 1}, {104, 0}, {112, 0},
                 {116, 1}, {136, 1}, {140, 1}},
                "older OPTN");
    EXPECT_EQ(f.Text(f.U32(o + 144)), "A");
    // The constant count at 140 is followed by a name offset and a value offset per constant: 144
    // + 8 = 152.
    EXPECT_EQ(DataBuilder_FindChunk(l, "OPTN")->size, 152u);
}

TEST_F(ChunkRecord, OptionsInTheNewerLayout)
{
    uint32_t o = file.Body(layout, "OPTN");
    // Full screen set, show cursor cleared; the six keys, show progress and scale
    // progress keep their defaults (set).
    uint32_t bits = 1u | (0x3Fu << 9) | (1u << 16) | (1u << 18);
    ExpectWords(file, o,
                {{0, 0x80000000u}, {4, 2}, {8, bits}, {16, 50}, {20, 0x123456}, {52, 0}, {56, 1}, {60, 1}},
                "OPTN");
    EXPECT_EQ(file.Text(file.U32(o + 64)), "LIVES");
    EXPECT_EQ(file.Text(file.U32(o + 68)), "3");
    // The constant count is at 60, so one constant ends the body at 64 + 8 = 72.
    EXPECT_EQ(file.U32(o - 4), 72u);
}

TEST_F(ChunkRecord, OptionDefaultsMatchAFileWithoutOptions)
{
    SDataBuilderLayout l;
    std::vector<uint8_t> b = BuildOrFail(R"({"header": {"projectName": "p"}})", &l);
    CDataFileView f(b);
    uint32_t o = f.Body(l, "OPTN");
    // Against the previous test bit 4 is set and bit 0 is clear, which gives 0x57E10. The chunk is
    // written even though the description has no options.
    uint32_t bits = (1u << 4) | (0x3Fu << 9) | (1u << 16) | (1u << 18);
    ExpectWords(f, o, {{8, bits}, {16, 100}, {20, 0xFFFFFF}, {56, 1}, {60, 0}}, "OPTN defaults");
}

TEST_F(ChunkRecord, Languages)
{
    uint32_t l = file.Body(layout, "LANG");
    // Three words come first, then the key's own name at 12, then the language's name, region and
    // translated text. That is 12 + 4 + 12 = 28 bytes.
    ExpectWords(file, l, {{0, 0}, {4, 1}, {8, 1}}, "LANG");
    EXPECT_EQ(file.Text(file.U32(l + 12)), "hello");
    EXPECT_EQ(file.Text(file.U32(l + 16)), "English");
    EXPECT_EQ(file.Text(file.U32(l + 20)), "US");
    EXPECT_EQ(file.Text(file.U32(l + 24)), "Hello");
    EXPECT_EQ(file.U32(l - 4), 28u);
}

TEST_F(ChunkRecord, ScriptsKeepEmptySlotsAndUnnamedScripts)
{
    uint32_t s = file.Body(layout, "SCPT");
    EXPECT_EQ(file.U32(s), 3u);
    EXPECT_EQ(file.U32(s + 8), 0u) << "null entry: empty slot";
    // Slot i has its offset at 4 + 4 * i, empty or not, so the null entry in slot 1 does not shift
    // the script in slot 2.
    uint32_t r0 = file.U32(s + 4), r2 = file.U32(s + 12);
    EXPECT_EQ(file.Text(file.U32(r0)), "scr_a");
    EXPECT_EQ(file.U32(r0 + 4), 0u);
    // Here the record exists and only its name offset is 0, unlike slot 1, where the record offset
    // itself is 0.
    EXPECT_EQ(file.U32(r2), 0u) << "null name: offset 0";
    EXPECT_EQ(file.U32(r2 + 4), 1u);
}

TEST_F(ChunkRecord, GlobalScripts)
{
    uint32_t g = file.Body(layout, "GLOB");
    // The list holds its value directly after the count, with no offset to a record in between.
    ExpectWords(file, g, {{0, 1}, {4, 2}}, "GLOB");
}

TEST_F(ChunkRecord, FontWithGlyphsSortedByCodeAndTheCodePage)
{
    const uint32_t f = file.Body(layout, "FONT");
    EXPECT_EQ(file.U32(f), 2u);
    EXPECT_EQ(file.U32(f + 4), 0u) << "null entry: empty slot";
    const uint32_t r = Record("FONT[1]");
    EXPECT_EQ(file.Text(file.U32(r)), "fnt");
    EXPECT_EQ(file.Text(file.U32(r + 4)), "Serif");
    // First character 65, charset 2, antialias + 1 in the packed word; last 66.
    ExpectWords(file, r, {{8, 10}, {12, 1}, {16, 0}, {20, 65 | 2 << 16 | 4 << 24}, {24, 66},
                          {32, FloatBits(2.0f)}, {36, FloatBits(1.0f)}, {40, 2}}, "fnt");
    EXPECT_NE(file.U32(r + 28), 0u) << "a texture-page entry";
    // The glyph count at 40 is followed by one offset per glyph record.
    const uint32_t a = file.U32(r + 44), b = file.U32(r + 48);
    // Glyph records pack two 16-bit values into a word, the first in the low half, so masks and
    // shifts pick out single fields.
    EXPECT_EQ(file.U32(a) & 0xFFFF, 65u) << "glyphs sorted by code";
    EXPECT_EQ(file.U32(a + 8) >> 16, 4u) << "A's shift";
    EXPECT_EQ(file.U32(a + 4) >> 16, 0u) << "A has no image";
    EXPECT_EQ(file.U32(b) & 0xFFFF, 66u);
    EXPECT_EQ(file.U32(b + 4) >> 16, 2u) << "width";
    EXPECT_EQ(file.U32(b + 8), 1u | 5u << 16) << "height and shift";
    // The low half is -1 as a 16-bit value and the high half, the pair count, is 0.
    EXPECT_EQ(file.U32(b + 12), 0xFFFFu) << "offset -1, no kerning pairs";
    // The chunk ends with 256 16-bit codes mapping each code to itself.
    const uint32_t end = f + DataBuilder_FindChunk(layout, "FONT")->size;
    // 256 codes of 2 bytes take 512 bytes. The first word holds codes 0 and 1, the last one 254
    // and 255, each with the smaller code in the low half.
    EXPECT_EQ(file.U32(end - 512), 0u | 1u << 16);
    EXPECT_EQ(file.U32(end - 4), 254u | 255u << 16);
}

TEST_F(ChunkRecord, TimelineMomentsWithActionLists)
{
    uint32_t t = Record("TMLN[0]");
    EXPECT_EQ(file.Text(file.U32(t)), "tl_a");
    // Moments are pairs of a step and a list offset, starting at byte 8: steps 0 and 10 are at 8
    // and 16, their lists at 12 and 20.
    ExpectWords(file, t, {{4, 2}, {8, 0}, {16, 10}}, "TMLN record");
    for (uint32_t k = 0; k < 2; ++k)
    {
        uint32_t list = file.U32(t + 12 + 8 * k);
        EXPECT_EQ(file.U32(list), 1u) << "one action";
        // The list's count is followed by offsets, so the action record is one more lookup away.
        uint32_t action = file.U32(list + 4);
        EXPECT_EQ(file.U32(action + 32), k + 1) << "code index at byte 32 of the action";
        EXPECT_EQ(file.U32(action), 0u);
    }
}

TEST_F(ChunkRecord, ObjectWithEventsAndDefaultPhysics)
{
    uint32_t o = Record("OBJT[0]");
    EXPECT_EQ(file.Text(file.U32(o)), "obj_a");
    // Negative values are stored as two's complement words, so -5 reads as 0xFFFFFFFB. The point
    // count at 64 is 0, which lets the event part start at 80, right after the fixed physics
    // words.
    ExpectWords(file, o,
                {{4, 3}, {8, 1}, {12, 0}, {16, uint32_t(-5)}, {20, 0}, {24, uint32_t(-1)}, {28, uint32_t(-1)},
                 {32, 0}, {64, 0}, {68, FloatBits(0.2f)}, {72, 1}, {76, 0}, // physics part, version 9 and above
                 {80, 14}},                                                 // event part: 14 types
                "obj_a");
    // Lists of types 0 (create), 3 (step), 4 (collision) hold one record each.
    struct SExpect
    {
        uint32_t type, sub, code;
    };
    for (SExpect e : {SExpect{0, 0, 0}, SExpect{3, 2, 1}, SExpect{4, 1, 2}})
    {
        // The 14 list offsets follow the type count at 80, so type 4 has its offset at 84 + 16 =
        // 100.
        uint32_t list = file.U32(o + 84 + 4 * e.type);
        // Fatal on purpose: with a count of 0 the next word would not be an event offset, and the
        // reads below would be meaningless.
        ASSERT_EQ(file.U32(list), 1u) << "type " << e.type;
        uint32_t ev = file.U32(list + 4);
        EXPECT_EQ(file.U32(ev), e.sub);
        EXPECT_EQ(file.U32(ev + 4), 1u) << "action count";
        // The word at ev + 8 is the first action's offset, and its code index is at byte 32, the
        // same place as in a timeline's action.
        EXPECT_EQ(file.U32(file.U32(ev + 8) + 32), e.code);
    }
    // A type without events still has a list, whose count is 0, so the offset can be followed
    // without testing it first.
    for (uint32_t t : {1u, 2u, 5u, 8u, 12u, 13u})
        EXPECT_EQ(file.U32(file.U32(o + 84 + 4 * t)), 0u) << "type " << t << " has no events";
}

TEST_F(ChunkRecord, ObjectWithParentAndPhysicsPoints)
{
    uint32_t o = Record("OBJT[1]");
    // Three points of two floats each, (0, 0), (4, 0) and (4, 4), fill bytes 80 to 103. They push
    // the event part from 80 to 80 + 3 * 8 = 104, so its position depends on the point count at
    // 64.
    ExpectWords(file, o,
                {{4, uint32_t(-1)}, {8, 0}, {12, 1}, {20, 1}, {24, 0}, {28, 2},
                 {32, 1}, {40, 2}, {44, FloatBits(0.5f)}, {64, 3},
                 {80, 0}, {84, 0}, {88, FloatBits(4.0f)}, {92, 0}, {96, FloatBits(4.0f)}, {100, FloatBits(4.0f)},
                 {104, 14}},
                "obj_b");
}
} // namespace
