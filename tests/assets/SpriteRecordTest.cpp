// The "SPRT" record of one sprite: both layouts, the new-format fields, page entries, packed
// masks, the max radius, and records that do not fit the file.
#include "SpriteFile.h"

#include "core/GameFlags.h"

#include <gtest/gtest.h>

namespace {

// Each test writes a record into a SpriteFile, then reads it back with LoadFromChunk straight into
// m_sprite. The layout depends on the global g_isTolvar, so TearDown resets it; otherwise the next
// test would read its records in the wrong format.
class SpriteRecord : public testing::Test {
protected:
    void TearDown() override
    {
        g_isTolvar = false;
        Sprite_Init();
    }
    // Loads the record at `at` of the file into m_sprite.
    bool Read(SpriteFile& f, uint32_t at)
    {
        // Load comes before At, which turns offsets into pointers into the loaded file. Everything
        // a test needs has to be written before this call.
        f.Load();
        return m_sprite.LoadFromChunk((const KZSprite*)f.At(at), f.At(0));
    }
    CSprite m_sprite;
};

TEST_F(SpriteRecord, TypedLayoutInTheNewFormatReadsSpeedThenFrameCount)
{
    // The flag has to agree with the last argument of PutSprite: true here and true there, so that
    // writer and reader use the same format.
    g_isTolvar = true;
    SpriteFile f;
    const uint32_t entry = f.Entry(32, 32);
    SpriteFields s;
    // A frame word of -1 marks the typed layout. The real frame count, 2, then comes after the
    // speed and its type.
    s.frameWord = -1;
    s.kind = SPRITE_KIND_BITMAP;
    s.speed = 15.0f;
    s.speedType = 1;
    s.extraFrameWord = 2;
    s.entries = {entry, 0};
    const uint32_t at = PutSprite(f, s, true);
    ASSERT_TRUE(Read(f, at));
    EXPECT_EQ(m_sprite.m_kind, SPRITE_KIND_BITMAP);
    EXPECT_EQ(m_sprite.m_playbackSpeed, 15.0f);
    EXPECT_EQ(m_sprite.m_playbackSpeedType, 1);
    ASSERT_EQ(m_sprite.m_numb, 2);
    // The entries are not copied: the sprite points into the file's memory, so the file has to
    // stay alive as long as the sprite is drawn.
    EXPECT_EQ((const uint8_t*)m_sprite.m_ppTPE[0], f.At(entry));
    EXPECT_EQ(m_sprite.m_ppTPE[1], nullptr) << "an entry offset of 0 is a frame without an entry";
    EXPECT_TRUE(m_sprite.DrawsFromWADEntries());
    EXPECT_EQ(m_sprite.m_numWADMasks, 0);
}

TEST_F(SpriteRecord, OlderLayoutWithNoFramesReadsOneMoreWordInTheNewFormat)
{
    g_isTolvar = true;
    SpriteFile f;
    SpriteFields s;
    // In the new format a frame word of 0 is not final: one more word follows and gives the real
    // count, here 3.
    s.frameWord = 0;
    s.extraFrameWord = 3;
    s.masks = {Art(32, std::string(32, '#'))};
    const uint32_t at = PutSprite(f, s, true);
    ASSERT_TRUE(Read(f, at));
    EXPECT_EQ(m_sprite.m_numb, 3);
    EXPECT_EQ(m_sprite.m_playbackSpeed, 30.0f) << "only the typed layout has a speed";
    EXPECT_EQ(m_sprite.m_numWADMasks, 1);
    // Masks are separate only if there are as many as frames; one mask for three frames is shared
    // by all of them.
    EXPECT_FALSE(m_sprite.m_sepMasks) << "one mask for three frames";
}

TEST_F(SpriteRecord, FieldsBoxAndMaxRadius)
{
    SpriteFile f;
    SpriteFields s;
    s.bbox = tagKZRECT{1, 2, 30, 29};
    s.entries = {0};
    s.masks = {Art(32, std::string(32, '.'))};
    const uint32_t at = PutSprite(f, s, false);
    ASSERT_TRUE(Read(f, at));
    EXPECT_EQ(m_sprite.m_width, 32);
    EXPECT_EQ(m_sprite.m_bbox.left, 1);
    EXPECT_EQ(m_sprite.m_bbox.top, 2);
    EXPECT_EQ(m_sprite.m_bbox.right, 30);
    EXPECT_EQ(m_sprite.m_bbox.bottom, 29);
    // The far corner of the 32 x 32 frame is sqrt(32 * 32 + 32 * 32) = 45.25 away, rounded up to
    // 46. The size counts here, not the smaller collision box.
    EXPECT_EQ(m_sprite.m_maxRadius, 46) << "ceil of 45.25 from origin (0, 0)";
    EXPECT_TRUE(m_sprite.m_sepMasks) << "as many masks as frames";
    EXPECT_FALSE(m_sprite.m_maskCreated) << "packed masks wait for the first test";
}

TEST_F(SpriteRecord, OtherKindsReadNoFrames)
{
    SpriteFile f;
    SpriteFields skeleton;
    skeleton.frameWord = -1;
    skeleton.kind = SPRITE_KIND_SKELETON;
    const uint32_t at = PutSprite(f, skeleton, false);
    // After the unread word: skeleton text 4, atlas text 3, no texture image, 1 x 1.
    for (uint32_t v : {4u, 3u, 0u, 1u, 1u})
        f.Word(v);
    f.Text("{}\nab");
    SpriteFields other = skeleton;
    other.kind = 7;
    const uint32_t otherAt = PutSprite(f, other, false);
    ASSERT_TRUE(Read(f, at));
    // The largest int stands in place of a real frame count. No entry list goes with it, so it
    // must not be used to walk m_ppTPE.
    EXPECT_EQ(m_sprite.m_numb, 0x7FFFFFFF);
    EXPECT_NE(m_sprite.m_pSkeletonSprite, nullptr);
    EXPECT_EQ(m_sprite.m_ppTPE, nullptr);
    // Loads into the same sprite again without clearing it first, to show that the loader itself
    // drops the old contents. The file is already loaded, so Read is not needed.
    ASSERT_TRUE(m_sprite.LoadFromChunk((const KZSprite*)f.At(otherAt), f.At(0)));
    EXPECT_EQ(m_sprite.m_kind, 7);
    EXPECT_EQ(m_sprite.m_numb, 0);
    EXPECT_EQ(m_sprite.m_pSkeletonSprite, nullptr) << "the reload cleared the skeleton";
}

// A record that does not fit the file stops the load of the chunk, naming the sprite and the
// field, and leaves the table empty.
struct BadRecord {
    // Also becomes the test's name once everything but letters and digits is removed, so two cases
    // must still differ after that.
    const char* what;
    // Changes the fields of a good record before it is written. A plain function pointer is enough
    // because the lambdas capture nothing.
    void (*spoil)(SpriteFields& s);
    uint32_t cut; // bytes cut from the end of the file
    const char* message;
};

// Most cases write a wrong value, and those with a cut remove the end of the file instead. The
// entry offset 0x7FFFFFF0 is 2147483632 in decimal, as its message prints it. The skeleton case
// needs no cut, since no header words are written after the record and the file ends there.
const BadRecord kBadRecords[] = {
    {"frame count -7", [](SpriteFields& s) { s.frameWord = -7; }, 0, "frame count -7 is below -1"},
    {"entry offset past the end", [](SpriteFields& s) { s.entries = {0x7FFFFFF0u}; }, 0,
     "frame 0: texture-page entry offset 2147483632 lies outside the file"},
    {"masks cut short", [](SpriteFields& s) { s.masks = {Art(32, std::string(32, '#'))}; }, 8,
     "the collision masks runs past the end of the file"},
    {"frame list past the end", [](SpriteFields& s) { s.frameWord = 1000; }, 3000,
     "the frame list runs past the end of the file"},
    {"negative size", [](SpriteFields& s) { s.h = -1; }, 0, "size 32 x -1 is negative"},
    {"skeleton header past the end",
     [](SpriteFields& s) {
         s.frameWord = -1;
         s.kind = SPRITE_KIND_SKELETON;
     },
     0, "the skeleton header runs past the end of the file"},
};

class SpriteChunk : public testing::TestWithParam<BadRecord> {
protected:
    void TearDown() override { Sprite_Init(); }
};

TEST_P(SpriteChunk, BadRecordStopsTheLoadNamingSpriteAndField)
{
    const BadRecord& bad = GetParam();
    SpriteFile f;
    // The chunk is a count of 2 and two offsets, written as 0 and patched once the position of
    // each record is known.
    const uint32_t body = f.Word(2);
    f.Word(0);
    f.Word(0);
    SpriteFields good;
    good.name = "spr_good";
    f.Patch(body + 4, PutSprite(f, good, false));
    SpriteFields s;
    s.name = "spr_bad";
    bad.spoil(s);
    f.Patch(body + 8, PutSprite(f, s, false));
    // The bad record is written last, so cutting the end damages it and leaves "spr_good" whole.
    f.Truncate(f.Here() - bad.cut);
    f.Load();
    ErrorLines errors;
    // The length 12 is the count plus two offsets of 4 bytes each.
    EXPECT_FALSE(Sprite_Load(f.At(body), 12, f.At(0)));
    EXPECT_NE(errors.Text().find(std::string("ERROR: SPRT chunk: sprite 1 \"spr_bad\": ") + bad.message),
              std::string::npos)
        << errors.Text();
    // The good sprite 0 is gone as well: a failed chunk leaves no partly filled table.
    EXPECT_EQ(Sprite_Number(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteChunk, testing::ValuesIn(kBadRecords),
                         [](const testing::TestParamInfo<BadRecord>& info) {
                             // Test names may not contain spaces or signs, so "frame count -7"
                             // becomes "framecount7". The cast keeps isalnum defined for
                             // characters with negative values.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (isalnum((unsigned char)*c))
                                     name += *c;
                             return name;
                         });

} // namespace
