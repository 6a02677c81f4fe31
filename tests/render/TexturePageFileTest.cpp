// Texture pages end to end on the headless context: a data file made by the builder with a
// 2 x 2 "RAW " page of four colours and a PNG page holding a trimmed image is loaded, its
// entries are drawn and the pixels read back; the frame is written as a PNG file and read
// again; damaged files (an entry naming a page that does not exist, a "RAW " page claiming more
// pixels than the file holds) draw nothing or blank.
#include "gameloop/GameLoader.h"
#include "gameloop/TextureChunk.h"
#include "render/EmbeddedImages.h"
#include "render/ImageCodec.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using RGBA = std::array<uint8_t, 4>;

// Four colours (red, green; blue, white) and an 8 x 8 image whose only opaque pixels are a
// yellow 3 x 2 block at (4, 5).
std::string Description()
{
    std::string block;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block += x >= 4 && x < 7 && y >= 5 && y < 7 ? "ffff00ff" : "00000000";
    return R"({"header": {"projectName": "p"},
        "textures": {"groups": [{"name": "raw", "format": "raw", "scaled": false, "padding": 0}, {"name": "png"}],
                     "images": [{"width": 2, "height": 2, "rgba": "ff0000ff00ff00ff0000ffffffffffff", "group": "raw"},
                                {"width": 8, "height": 8, "rgba": ")" + block + R"(", "group": "png"}]},
        "embeddedImages": [{"name": "big_pt_shape_disk", "width": 1, "height": 1, "rgba": "ffffffff", "group": "png"},
                           {"name": "pt_shape_disk", "width": 1, "height": 1, "rgba": "ffffffff", "group": "png"}]})";
}

class TexturePageFile : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
    }
    void TearDown() override
    {
        UnloadGame();
        FreeTextureResources();
        GLTest::TearDown();
    }

    // Builds, damages (when asked) and loads the file; the load's output is kept in out.
    bool Load(void (*damage)(std::vector<uint8_t>&, const SDataBuilderLayout&) = nullptr)
    {
        std::vector<uint8_t> bytes = BuildGame(Description(), &layout);
        if (damage)
            damage(bytes, layout);
        return LoadGameQuietly(bytes, out);
    }
    KZTPageEntry* Entry(int i)
    {
        const uint32_t offset = (uint32_t)WAD_Int(g_pWADBaseAddress + FieldAt(layout, "TPAG[" + std::to_string(i) + "]"));
        return (KZTPageEntry*)WAD_Writable(g_pWADBaseAddress + offset);
    }
    void Flush()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
    }

    SDataBuilderLayout layout;
    std::string out;
};

TEST_F(TexturePageFile, RawAndPNGPagesDrawAndReadBack)
{
    ASSERT_TRUE(Load()) << out;
    // The 2 x 2 page at scale 8 without interpolation: one colour per quadrant.
    EXPECT_TRUE(GR_Texture_Draw(Entry(0), 0, 0, 0, 0, 8, 8, 0, 0xFFFFFF, 1));
    // The trimmed image at (30, 30): its block lands at (34, 35)-(37, 37).
    EXPECT_TRUE(GR_Texture_Draw_Simple(Entry(1), 30, 30));
    Flush();
    EXPECT_EQ(ReadPixel(4, 4), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(12, 4), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(4, 12), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(ReadPixel(12, 12), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(34, 35), (RGBA{255, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(36, 36), (RGBA{255, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(33, 35), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(37, 35), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(34, 34), (RGBA{0, 0, 0, 255}));

    // The frame written as a PNG file and read back.
    std::vector<uint8_t> frame((size_t)kHeadlessWidth * kHeadlessHeight * 4);
    g_GL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_GL.ReadPixels(0, 0, kHeadlessWidth, kHeadlessHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    UseTestSaveArea("TexturePageFile");
    ASSERT_TRUE(WritePNG32("frame.png", frame.data(), kHeadlessWidth, kHeadlessHeight));
    int length = 0;
    char* file = LoadSave::ReadSaveFile("frame.png", &length);
    ASSERT_NE(file, nullptr);
    int w, h;
    const uint8_t* back = ReadPNGFile((const uint8_t*)file, (size_t)length, &w, &h, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back, back + frame.size()), frame);
    FreePNGFile();
    MemoryManager::Free(file);
}

TEST_F(TexturePageFile, EmbeddedImagesAreFoundByName)
{
    ASSERT_TRUE(Load()) << out;
    ASSERT_EQ(g_NumEmbeddedImages, 2);
    SEmbeddedImage* found = EmbeddedImage_Find("pt_shape_disk", true);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "big_pt_shape_disk");
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_disk", false), &g_EmbeddedImages[1]);
    EXPECT_EQ(g_EmbeddedImages[1].entry, Entry(3));
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_star", true), nullptr);
    EXPECT_EQ(EmbeddedImage_Find(nullptr, true), nullptr);
}

TEST_F(TexturePageFile, AnEntryNamingAPageThatDoesNotExistDrawsNothing)
{
    ASSERT_TRUE(Load([](std::vector<uint8_t>& b, const SDataBuilderLayout& l) {
        const uint32_t entry = ImageWord(b, FieldAt(l, "TPAG[0]"));
        b[entry + 20] = 7; // of 2 pages
    })) << out;
    EXPECT_EQ(out, "what!!!!\n");
    EXPECT_FALSE(GR_Texture_Draw(Entry(0), 0, 0, 0, 0, 8, 8, 0, 0xFFFFFF, 1));
    Flush();
    EXPECT_EQ(ReadPixel(4, 4), (RGBA{0, 0, 0, 255}));
}

TEST_F(TexturePageFile, ARawPageClaimingMorePixelsThanTheFileHoldsIsRefused)
{
    ASSERT_TRUE(Load([](std::vector<uint8_t>& b, const SDataBuilderLayout& l) {
        SetImageWord(b, ImageWord(b, FieldAt(l, "TXTR[0].image")) + 4, 100000); // width
    })) << out;
    EXPECT_NE(out.find("ERROR: texture data: \"RAW \" image of 100000 x 2 needs 800016 bytes"), std::string::npos)
        << out;
    // Drawn with the blank texture: white.
    EXPECT_TRUE(GR_Texture_Draw(Entry(0), 0, 0, 0, 0, 8, 8, 0, 0xFFFFFF, 1));
    Flush();
    EXPECT_EQ(ReadPixel(4, 4), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(12, 12), (RGBA{255, 255, 255, 255}));
}

} // namespace
