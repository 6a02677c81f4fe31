// Sprites made at run time from image files in the save area: strips cut into frames, the same
// picture as PNG, JPEG and GIF, a file that only looks like a JPEG; frames added from bitmaps
// (stretched nearest-neighbour), merging and alpha that need duplicated sprites, and frame copies.
#include "ImageFiles.h"
#include "render/Bitmap.h"
#include "assets/Sprite.h"
#include "core/Errors.h"
#include "render/Bitmap32.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "support/ErrorLines.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A distinct opaque colour per column and row.
uint32_t Ramp(int x, int y) { return 0xFF000000u | (uint32_t)(x * 2) | (uint32_t)(y * 8) << 8 | 0x400000u; }

// A new platform bitmap of a picture (the caller owns it).
IBitmap* BitmapOf(const Picture& p)
{
    // The loader goes away when this returns. The bitmap does not: the caller has to take it over,
    // as the grab test does with unique_ptr. The callers also declare the Picture before the
    // bitmap, so its pixels outlive it.
    std::unique_ptr<IBitmapLoader> loader(IBitmapLoader::Create((const uint8_t*)p.pixels.data(), p.width, p.height));
    return loader->Create(0);
}

// Runs the tests on a real GL context with an empty sprite table, which is why the first add in a
// test can be expected to return 0. Files are written under the full path m_save plus a name,
// while Sprite_Add is given the bare name and finds the file in the save area.
class SpriteImages : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        m_save = UseTestSaveArea("spr_images_");
        Sprite_Init();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the textures go while the table still lists their sprites, then
        // the table is reset, and the GL context is closed last because freeing textures needs it.
        Sprite_FreeTextures();
        Sprite_Init();
        FreeTextureResources();
        GLTest::TearDown();
    }
    std::string m_save;
};

TEST_F(SpriteImages, AStripIsCutIntoEqualFrames)
{
    const Picture strip = MakePicture(100, 20, Ramp);
    WritePNG(m_save + "strip.png", strip);
    // Asks for 3 frames with the origin at (4, 5); both come back unchanged in the checks below.
    const int id = Sprite_Add("strip.png", 3, false, false, false, true, 4, 5);
    ASSERT_EQ(id, 0);
    const CSprite* s = Sprite_Data(id);
    EXPECT_EQ(s->m_numb, 3);
    // The frame width is the integer quotient 100 / 3 = 33. Three frames cover columns 0 to 98, so
    // column 99 belongs to none.
    EXPECT_EQ(s->m_width, 33) << "the last column is dropped";
    EXPECT_EQ(s->m_height, 20);
    EXPECT_EQ(s->m_xOrigin, 4);
    EXPECT_EQ(s->m_yOrigin, 5);
    EXPECT_EQ(s->m_numTextures, 3);
    ASSERT_EQ(s->m_numBitmaps, 3);
    // Frame 1 starts one frame width in, so its first pixel is column 33 of the strip.
    EXPECT_EQ(s->m_ppBitmaps[1]->Pixels()[0], strip.At(33, 0));
    // The bottom right pixel of the last frame: column 32 of row 19 in a frame 33 wide. In the
    // strip that is column 2 * 33 + 32 = 98.
    EXPECT_EQ(s->m_ppBitmaps[2]->Pixels()[32 + 19 * 33], strip.At(98, 19));
    EXPECT_EQ(s->GetTexture(2), s->m_pTextures[2]);

    // A failed add returns -1, for which Sprite_Data gives null, so the ASSERT_NE below catches a
    // failed load as well.
    const CSprite* whole = Sprite_Data(Sprite_Add("strip.png", 0, false, false, false, true, 0, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->m_numb, 1) << "frame count 0 loads one frame";
    EXPECT_EQ(whole->m_width, 100);
}

TEST_F(SpriteImages, TheSamePictureInEveryFormatGivesTheSameFrames)
{
    // Two frames of 8 x 8 blocks of four colours (blocks keep the JPEG close).
    const uint32_t colours[4] = {0xFF2020E0, 0xFF20E020, 0xFFE02020, 0xFFE0E0E0};
    // The picture is 4 blocks wide and 2 high, and the second row of blocks is shifted by one
    // colour. The blocks line up with the 8 x 8 blocks JPEG compresses, so each is one flat
    // colour. The cut at x = 16 falls on a block edge too.
    const Picture picture = MakePicture(32, 16, [&](int x, int y) { return colours[(x / 8 + y / 8) % 4]; });
    WritePNG(m_save + "pic.png", picture);
    WriteGIF(m_save + "pic.gif", picture);
    const std::vector<uint8_t> jpeg = EncodeJPEG(picture);
    WriteBytes(m_save + "pic.jpg", jpeg.data(), jpeg.size());
    for (const char* file : {"pic.png", "pic.gif", "pic.jpg"}) {
        const CSprite* s = Sprite_Data(Sprite_Add(file, 2, false, false, false, true, 0, 0));
        ASSERT_NE(s, nullptr) << file;
        ASSERT_EQ(s->m_numBitmaps, 2) << file;
        EXPECT_EQ(s->m_width, 16) << file;
        // The character at index 4 is the first letter of the extension, which works only because
        // each name starts with "pic.". JPEG is lossy and may be off by 12 per channel. PNG is
        // lossless, and four colours fit a GIF palette, so both must match exactly.
        const int tolerance = file[4] == 'j' ? 12 : 0;
        for (int f = 0; f < 2; ++f)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const uint32_t got = s->m_ppBitmaps[f]->Pixels()[y * 16 + x], want = picture.At(f * 16 + x, y);
                    // Compares the bytes at shifts 0, 8, 16 and 24 one by one, so the tolerance
                    // applies to each channel separately, alpha included.
                    for (int k = 0; k < 32; k += 8)
                        ASSERT_LE(abs((int)(got >> k & 0xFF) - (int)(want >> k & 0xFF)), tolerance)
                            << file << " frame " << f << " at " << x << ", " << y;
                }
    }
}

TEST_F(SpriteImages, AFileStartingFFD800IsTriedAsPNGOnly)
{
    // A JPEG starts with the bytes FF D8 FF. Clearing the third keeps the two-byte start marker
    // and spoils only what follows it.
    std::vector<uint8_t> jpeg = EncodeJPEG(MakePicture(8, 8, Ramp));
    WriteBytes(m_save + "good.jpg", jpeg.data(), jpeg.size());
    jpeg[2] = 0x00;
    WriteBytes(m_save + "odd.jpg", jpeg.data(), jpeg.size());
    const int id = Sprite_Add("good.jpg", 1, false, false, false, true, 0, 0);
    ASSERT_EQ(id, 0);
    // The sprite is filled from the good file first so that there is something to preserve. The
    // failing load asks for 2 frames, so a partial update would show up in the frame count or the
    // width.
    CSprite* s = Sprite_Data(id);
    // Created after the good load, so that the exact comparison below is about the failing load
    // alone.
    ErrorLines lines;
    EXPECT_FALSE(s->LoadFromFile((m_save + "odd.jpg").c_str(), 2, false, false, false, true, 0, 0, true));
    EXPECT_EQ(lines.Text(), "Not a PNG\nReadPNG :: a PNG error occured\n") << "no JPEG attempt";
    EXPECT_EQ(s->m_numb, 1) << "the sprite is as it was";
    EXPECT_EQ(s->m_width, 8);
}

TEST_F(SpriteImages, AGrabAddedToASmallerSpriteIsStretchedNearestNeighbour)
{
    const Picture small = MakePicture(32, 32, [](int, int) { return 0xFF0000FFu; });
    // With 64 rows, y * 8 in Ramp reaches 504 and spills into bit 16. The constant 0x400000 uses
    // only bit 22, so the rows still get different colours.
    const Picture grab = MakePicture(64, 64, Ramp);
    const int id = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(id);
    // The sprite is only lent these bitmaps through get(); the test keeps ownership and frees
    // them.
    std::unique_ptr<IBitmap> first(BitmapOf(small)), second(BitmapOf(grab));
    // The first frame fixes the sprite's size at 32 x 32, and later frames are fitted to it.
    s->CreateFromBitmap(first.get(), true, false, false, true, 0, 0, false);
    ASSERT_TRUE(s->AddFromBitmap(second.get(), false, false, false));
    EXPECT_EQ(s->m_numb, 2);
    ASSERT_EQ(s->m_numBitmaps, 2);
    const CBitmap32* frame = s->m_ppBitmaps[1];
    ASSERT_EQ(frame->GetWidth(), 32);
    ASSERT_EQ(frame->GetHeight(), 32);
    // The scale is 64 / 32 = 2, so pixel (x, y) is taken from (2x, 2y), and (31, 31) from (62,
    // 62). Neighbouring ramp colours differ, so any blending would fail the exact comparison.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(frame->Pixels()[y * 32 + x], grab.At(2 * x, 2 * y)) << x << ", " << y;
    EXPECT_EQ(s->m_numLocalTPE, 2);
    EXPECT_EQ(s->m_ppTPE[1]->texture, s->m_pTextures[1]);

    std::unique_ptr<IBitmap> copy(s->GetBitmap32(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWidth(), 32);
    // With two frames the valid indexes are 0 and 1. These getters return null outside that range,
    // whereas GetTexture wraps the index round.
    EXPECT_EQ(s->GetBitmap32(2), nullptr);
    EXPECT_EQ(s->GetBitmap24(-1), nullptr);
}

TEST_F(SpriteImages, MergingAndAlphaNeedDuplicatedSprites)
{
    WritePNG(m_save + "two.png", MakePicture(8, 4, Ramp));
    // Cutting 8 x 4 in two gives frames of 4 x 4, the size of the dark sprite merged in below.
    const int source = Sprite_Add("two.png", 2, false, false, false, true, 0, 0);
    const int empty = Sprite_AddEmpty();
    KZErrorCapture errors;
    Sprite_Data(empty)->AddFromSprite(Sprite_Data(source));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("sprite_merge() requires the destination sprite to have been duplicated"),
              std::string::npos);
    EXPECT_EQ(Sprite_Data(empty)->m_numb, 0);
    EXPECT_EQ(Sprite_Data(source)->m_numb, 2);
    // The same pair with the roles swapped: the destination now has bitmap frames and passes, so
    // the complaint is about the source.
    Sprite_Data(source)->AddFromSprite(Sprite_Data(empty));
    EXPECT_NE(std::string(errors.Text()).find("sprite_merge() requires the source sprite to have been duplicated"),
              std::string::npos);

    // A 4 x 4 frame merged into the 4-wide frames of the strip; then alpha from a dark sprite.
    WritePNG(m_save + "dark.png", MakePicture(4, 4, [](int x, int) { return x < 2 ? 0xFF000000u : 0xFFFFFFFFu; }));
    const int dark = Sprite_Add("dark.png", 1, false, false, false, true, 0, 0);
    CSprite* s = Sprite_Data(source);
    // The merged frame goes after the existing two, as frame 2.
    s->AddFromSprite(Sprite_Data(dark));
    EXPECT_EQ(s->m_numb, 3);
    EXPECT_EQ(s->m_ppBitmaps[2]->GetHeight(), 4);
    // Brightness becomes alpha: the black left half of the dark sprite gives 0, the white right
    // half 255. The ramp was opaque throughout, so pixel 0 is the one that proves a change.
    s->SetAlphaFromSprite(Sprite_Data(dark));
    EXPECT_EQ(s->m_ppBitmaps[0]->Pixels()[0] >> 24, 0u);
    EXPECT_EQ(s->m_ppBitmaps[0]->Pixels()[3] >> 24, 255u);
}

} // namespace
