// Copies of data-file images drawn on the headless context: a duplicated background of a trimmed
// image, and a duplicated sprite stored on its page at half size, draw exactly where their
// sources draw (pixels read back), and no frame is added to the source; a stretched background
// with no width or height draws nothing.
#include "gameloop/GameLoader.h"

#include "assets/Background.h"
#include "render/Bitmap.h"
#include "assets/Sprite.h"
#include "core/Errors.h"
#include "render/Bitmap32.h"
#include "render/Display.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An w x h image: a transparent margin of m pixels around a core whose pixel (x, y) is red
// when x + y is even, else blue.
std::string Framed(int w, int h, int m)
{
    std::string hex;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            hex += x < m || y < m || x >= w - m || y >= h - m ? "00000000" : (x + y) % 2 ? "0000ffff" : "ff0000ff";
    return R"({"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "rgba": ")" + hex +
           "\"}";
}

class RuntimeImageDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        ProjectPixels();
        GR_D3D_Set_Texture_Interpolation(false);
        // Sprites cull against the room area in view.
        g_roomExtents = tagKZRECT{0, 0, kHeadlessWidth, kHeadlessHeight};
        DirtyRoomExtents();
    }
    void TearDown() override
    {
        g_roomExtents = tagKZRECT();
        DirtyRoomExtents();
        UnloadGame();
        FreeTextureResources();
        GLTest::TearDown();
    }
    void Load(const std::string& json)
    {
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(json), out)) << out;
    }
    // The pixels of (x, y, w, h) after a draw on a black frame.
    static std::vector<std::array<uint8_t, 4>> Drawn(const std::function<void()>& draw, int x, int y, int w, int h)
    {
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
        draw();
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
        std::vector<std::array<uint8_t, 4>> pixels;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                pixels.push_back(ReadPixel(i, j));
        return pixels;
    }
};

TEST_F(RuntimeImageDraw, ADuplicatedTrimmedBackgroundDrawsWhereItsSourceDraws)
{
    Load(R"({"header": {"projectName": "p"}, "backgrounds": [{"name": "bg", "image": )" + Framed(10, 8, 2) + "}]}");
    const int copy = Background_Duplicate(0);
    ASSERT_EQ(copy, 1);
    EXPECT_EQ(Background_Duplicate(5), -1);
    CBackground* source = Background_Data(0);
    CBackground* dup = Background_Data(copy);
    ASSERT_NE(dup->m_pBitmap, nullptr) << "an in-memory copy";
    EXPECT_EQ(dup->m_pBitmap->GetWidth(), 10) << "the untrimmed size";
    EXPECT_EQ(dup->m_pBitmap->GetHeight(), 8);
    EXPECT_EQ(dup->m_pBitmap->Pixels()[0] >> 24, 0u) << "the margin is transparent";
    EXPECT_EQ(dup->m_pBitmap->Pixels()[2 * 10 + 2], 0xFF0000FFu);
    EXPECT_TRUE(dup->m_localTPE);
    EXPECT_EQ(dup->GetWidth(), 10);

    const auto expected = Drawn([&] { source->Draw(20, 10, 2, 2, 0, 0xFFFFFF, 1); }, 16, 6, 28, 24);
    EXPECT_EQ(Drawn([&] { dup->Draw(20, 10, 2, 2, 0, 0xFFFFFF, 1); }, 16, 6, 28, 24), expected);
    EXPECT_EQ(expected[(size_t)(10 - 6 + 4) * 28 + (20 - 16 + 4)], (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(RuntimeImageDraw, ABackgroundStretchedToNothingDrawsNothing)
{
    Load(R"({"header": {"projectName": "p"}, "backgrounds": [{"name": "bg", "image": )" + Framed(4, 4, 0) + "}]}");
    CBackground* bg = Background_Data(0);
    const int colour = Background_AddEmpty();
    Background_Data(colour)->CreateColor(4, 4, 0x00FF00, true);
    for (CBackground* b : {bg, Background_Data(colour)}) {
        auto vertices = [&](float w, float h) {
            Graphics::ResetVBuffers();
            b->DrawStretched(0, 0, w, h, 0xFFFFFF, 1);
            const int n = g_CurrentVertexCount;
            Graphics::ResetVBuffers();
            return n;
        };
        EXPECT_GT(vertices(8, 8), 0);
        EXPECT_EQ(vertices(0, 8), 0);
        EXPECT_EQ(vertices(8, -1), 0);
    }
    EXPECT_EQ(Drawn([&] { Background_Data(colour)->DrawStretched(2, 2, 8, 6, 0xFFFFFF, 1); }, 9, 7, 1, 1)[0],
              (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(RuntimeImageDraw, ADuplicatedHalfSizeSpriteDrawsAtFullSize)
{
    Load(R"({"header": {"projectName": "p"},
             "textures": {"groups": [{"name": "half", "pageScale": 2}]},
             "sprites": [{"name": "spr", "group": "half", "frames": [)" +
         Framed(12, 8, 2) + ", " + Framed(12, 8, 2) + "]}]}");
    const CSprite* source = Sprite_Data(0);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->m_ppTPE[0]->w, 4) << "stored at half size";
    const int copy = Sprite_Duplicate(0);
    ASSERT_EQ(copy, 1);
    CSprite* dup = Sprite_Data(copy);
    ASSERT_EQ(dup->m_numBitmaps, 2);
    EXPECT_EQ(dup->m_ppBitmaps[1]->GetWidth(), 6) << "half the untrimmed size";
    EXPECT_EQ(dup->m_ppBitmaps[1]->GetHeight(), 4);
    ASSERT_TRUE(dup->m_ownsLocalTPE);
    EXPECT_EQ(dup->m_ppTPE[1]->untrimmedWidth, 12) << "drawn at full size";
    EXPECT_EQ(dup->m_ppTPE[1]->cropHeight, 8);

    CSprite* src = Sprite_Data(0);
    {
        // Frames on the file's pages have no bitmaps to add to.
        KZErrorCapture errors;
        std::unique_ptr<IBitmap> grab(dup->GetBitmap32(0));
        EXPECT_FALSE(src->AddFromBitmap(grab.get(), false, false, true));
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_EQ(src->m_numb, 2);
        EXPECT_TRUE(src->DrawsFromWADEntries());
    }
    const auto expected = Drawn([&] { src->DrawSimple(1, 20, 10); }, 16, 6, 20, 14);
    EXPECT_EQ(Drawn([&] { dup->DrawSimple(1, 20, 10); }, 16, 6, 20, 14), expected);
    EXPECT_EQ(expected[(size_t)(10 - 6 + 3) * 20 + (20 - 16 + 3)], (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

} // namespace
