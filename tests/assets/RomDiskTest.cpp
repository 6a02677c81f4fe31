// The built-in files: the table's sizes and lookups, the kinds of its images, and the debug
// font's glyph table against its sheet.
#include "render/RomDisk.h"
#include "render/DebugFontTable.h"
#include "render/ImageCodec.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t Word(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

class RomDiskTest : public testing::Test {
protected:
    void SetUp() override { RomDisk::Init(g_RomDisk); }
};

TEST_F(RomDiskTest, SizesAndLookups)
{
    EXPECT_EQ(RomDisk::Size(16), 3018);
    EXPECT_EQ(RomDisk::ms_nRomDiskSize, 380106);
    EXPECT_EQ(RomDisk::Load(17), nullptr);
    EXPECT_EQ(RomDisk::Load(-1), nullptr);
    EXPECT_EQ(RomDisk::Size(17), 0);
    EXPECT_EQ(RomDisk::Load(0), g_RomDisk + 256);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ((RomDisk::Load(i) - g_RomDisk) % 128, 0) << i;
    // The last byte of the last file is inside; the table's start is, an address before it is not.
    EXPECT_TRUE(RomDisk::MemoryInRomDisk(RomDisk::Load(16) + 3017));
    EXPECT_FALSE(RomDisk::MemoryInRomDisk(RomDisk::Load(16) + 3018));
    EXPECT_TRUE(RomDisk::MemoryInRomDisk(g_RomDisk));
    EXPECT_FALSE(RomDisk::MemoryInRomDisk((const uint8_t*)((uintptr_t)g_RomDisk - 1)));
}

TEST_F(RomDiskTest, TexturesOverTheFiles)
{
    // The debug font sheet and the PNG: sizes from their headers, nothing decoded yet.
    Texture* font = RomDisk::LoadTexture(15);
    EXPECT_EQ(font->m_Width, 256);
    EXPECT_EQ(font->m_Height, 128);
    EXPECT_EQ(font->m_pSource, RomDisk::Load(15));
    EXPECT_EQ(font->m_GLTexture, -1);
    Texture* png = RomDisk::LoadTexture(16);
    EXPECT_EQ(png->m_Width, 64);
    Texture* none = RomDisk::LoadTexture(17);
    EXPECT_EQ(none->m_pSource, nullptr);
    EXPECT_EQ(none->m_Width, 0);
    for (Texture* t : {font, png, none})
        Graphics::FreeTexture(t);
}

TEST_F(RomDiskTest, ImageKinds)
{
    // 0: opaque white; 1..14: white with the shape in the alpha; 15: the font sheet.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* f = RomDisk::Load(i);
        ASSERT_EQ(memcmp(f, "RAW ", 4), 0);
        const int w = Word(f + 4), h = Word(f + 8);
        EXPECT_EQ(w, i == 15 ? 256 : 64);
        EXPECT_EQ(h, i == 15 ? 128 : 64);
        EXPECT_EQ(Word(f + 12), 0);
        EXPECT_EQ(RomDisk::Size(i), 16 + w * h * 4);
        int opaque = 0;
        for (int p = 0; p < w * h; ++p) {
            ASSERT_EQ(memcmp(f + 16 + p * 4, "\xFF\xFF\xFF", 3), 0);
            opaque += f[16 + p * 4 + 3] == 255;
        }
        if (i == 0)
            EXPECT_EQ(opaque, w * h);
        else
            EXPECT_LT(opaque, w * h);
    }
    // 16: a 64 x 64 PNG that decodes.
    int w, h;
    ASSERT_NE(ReadPNGFile(RomDisk::Load(16), (size_t)RomDisk::Size(16), &w, &h, false), nullptr);
    FreePNGFile();
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
}

TEST_F(RomDiskTest, DebugFontGlyphTable)
{
    const int published[][5] = {{33, 7, 2, 7, 13},   {64, 0, 32, 13, 13},   {65, 14, 32, 11, 13},
                                 {97, 11, 65, 9, 14}, {128, 13, 104, 11, 13}, {136, 134, 103, 13, 13}};
    for (const auto& p : published) {
        const uint8_t* g = GeneralFontTable[p[0] - kDebugFontFirst];
        EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3]}), (std::vector<int>{p[1], p[2], p[3], p[4]})) << p[0];
    }
    // Every glyph lies on the sheet, within the size bounds, and none overlaps another; every
    // printable glyph but the space has ink.
    const uint8_t* sheet = RomDisk::Load(15) + 16;
    std::vector<int> owner(256 * 128, -1);
    for (int c = kDebugFontFirst; c <= kDebugFontLast; ++c) {
        SCOPED_TRACE(c);
        const uint8_t* g = GeneralFontTable[c - kDebugFontFirst];
        EXPECT_GE(g[2], 4);
        EXPECT_LE(g[2], 18);
        EXPECT_GE(g[3], 13);
        EXPECT_LE(g[3], 15);
        ASSERT_LE(g[0] + g[2], 256);
        ASSERT_LE(g[1] + g[3], 128);
        int ink = 0;
        for (int y = g[1]; y < g[1] + g[3]; ++y)
            for (int x = g[0]; x < g[0] + g[2]; ++x) {
                EXPECT_EQ(owner[y * 256 + x], -1) << "overlaps " << owner[y * 256 + x];
                owner[y * 256 + x] = c;
                ink += sheet[(y * 256 + x) * 4 + 3] > 128;
            }
        if (c != ' ') {
            EXPECT_GT(ink, 0);
        }
    }
}

} // namespace
