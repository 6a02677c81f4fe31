// The debug overlay drawn on the headless context (64 x 64) and read back: with the timing bars
// shown, a frame's end draws the tick lines and the frame-rate line over the top rows.
#include "render/GraphicsPerf.h"

#include "render/RomDisk.h"
#include "platform/GLHost.h"
#include "render/Texture.h"
#include "rooms/GraphicsWindow.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

namespace {

class OverlayPixels : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        g_DeviceWidth = kHeadlessWidth;
        g_DeviceHeight = kHeadlessHeight;
        wind_regionwidth = kHeadlessWidth;
        wind_regionheight = kHeadlessHeight;
        testing::internal::CaptureStdout(); // the textures' uploads
        InitTextureResources();
        RomDisk::Init(g_RomDisk);
        GraphicsPerf::Init();
        Graphics::SetTexture(0, g_pDebugFont);
        Graphics::SetTexture(0, nullptr);
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        GraphicsPerf::ms_DisplayFlags = 0;
        wind_regionwidth = wind_regionheight = 0;
        FreeTextureResources();
        GLTest::TearDown();
    }

    // Clears to black, runs an overlay frame and counts the pixels of rows 0 to 20 that are
    // not black.
    static int LitTopPixels()
    {
        GR_Draw_Clear(0xFF000000);
        GraphicsPerf::BeginFrame();
        GraphicsPerf::EndFrame();
        Graphics::Flush();
        int lit = 0;
        for (int y = 0; y <= 20; ++y)
            for (int x = 0; x < kHeadlessWidth; ++x)
                lit += ReadPixel(x, y) != std::array<uint8_t, 4>{0, 0, 0, 255};
        return lit;
    }
};

TEST_F(OverlayPixels, TimingBarsAndFrameRateDrawInTheTopRows)
{
    EXPECT_EQ(LitTopPixels(), 0) << "nothing shown";

    GraphicsPerf::ms_DisplayFlags = ePerfFlag_TimingBars;
    EXPECT_GT(LitTopPixels(), 20);
    // The view's hair to the left puts the line at x 16 on pixel column 15.
    EXPECT_EQ(ReadPixel(15, 19), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the tick at 1/60 s";
    EXPECT_EQ(ReadPixel(15, 40), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "nothing below the overlay";
}

} // namespace
