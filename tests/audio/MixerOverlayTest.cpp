// The mixer's page of the debug overlay, drawn by a real overlay frame with the audio flag on and
// read back from the headless drawable. The overlay lays out 1024 x 1024 device pixels; the GL
// viewport is moved so that the 64 x 64 drawable shows the part of that page under test, pixel
// for pixel.
#include "audio/MixerDevice.h"

#include "render/RomDisk.h"
#include "audio/OggAudio.h"
#include "render/GraphicsPerf.h"
#include "render/Primitives.h"
#include "rooms/GraphicsWindow.h"
#include "support/GLTest.h"

namespace {

constexpr int kPage = 1024;

class MixerOverlay : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        g_DeviceWidth = g_DeviceHeight = kPage;
        wind_regionwidth = wind_regionheight = kPage;
        testing::internal::CaptureStdout();  // the textures' uploads
        InitTextureResources();
        RomDisk::Init(g_RomDisk);
        GraphicsPerf::Init();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        GraphicsPerf::ms_DisplayFlags = 0;
        g_DeviceWidth = g_DeviceHeight = 0;
        wind_regionwidth = wind_regionheight = 0;
        g_GL.Viewport(0, 0, kHeadlessWidth, kHeadlessHeight);
        FreeTextureResources();
        GLTest::TearDown();
    }

    // One overlay frame with only the audio page (or the page of flags), the page's point (x, y)
    // at the drawable's top-left pixel.
    static void FrameFrom(int x, int y, uint32_t flags = ePerfFlag_AudioDebug)
    {
        g_GL.Viewport(0, 0, kHeadlessWidth, kHeadlessHeight);
        GR_Draw_Clear(0xFF000000);
        g_GL.Viewport(-x, kHeadlessHeight + y - kPage, kPage, kPage);
        GraphicsPerf::ms_DisplayFlags = flags;
        GraphicsPerf::BeginFrame();
        GraphicsPerf::EndFrame();
        Graphics::Flush();
    }

    static bool Lit(int x, int y) { return ReadPixel(x, y) != std::array<uint8_t, 4>{0, 0, 0, 255}; }
    // Whether any pixel of the drawable's rows from top, h high, is lit.
    static bool RowLit(int top, int h)
    {
        for (int y = top; y < top + h; ++y)
            for (int x = 4; x < 60; ++x)
                if (Lit(x, y))
                    return true;
        return false;
    }
};

TEST_F(MixerOverlay, APlayingSourceShowsItsRowAndItsQueue)
{
    MixerDevice mixer;
    const ALuint buffer = MixerDevice::Constant(1000, 100);
    const ALuint source = MixerDevice::Source();
    alSourceQueueBuffers(source, 1, &buffer);
    alSourcePlay(source);

    const int h = (int)GraphicsPerf::ms_heightFont;
    const int box = 10 + 4 * GraphicsPerf::strwidth("MMM", 3) + GraphicsPerf::strwidth("MMMMM", 5) +
                    2 * GraphicsPerf::strwidth("MMMMMMMM", 8);
    const int row = 100 + 2 * h;
    const std::array<uint8_t, 4> white{255, 255, 255, 255}, red{255, 0, 0, 255}, black{0, 0, 0, 255};

    // The title at (10, 100).
    FrameFrom(6, 96);
    bool title = false;
    for (int y = 4; y < 4 + h; ++y)
        for (int x = 4; x < 60; ++x)
            title |= Lit(x, y);
    EXPECT_TRUE(title) << "\"Audio Debug!\" at (10, 100)";
    for (int x = 0; x < 64; ++x)
        EXPECT_FALSE(Lit(x, 2)) << "nothing above the title, x " << x;

    // The queue's box: 100 wide and a line high, the play-position marker at its left edge.
    FrameFrom(box - 4, row - 4);
    EXPECT_EQ(ReadPixel(4, 4 + h / 2), red) << "the marker at position 0";
    for (int x = 5; x < 40; ++x)
        EXPECT_EQ(ReadPixel(x, 4 + h / 2), white) << "x " << x;
    EXPECT_EQ(ReadPixel(20, 4), white);
    EXPECT_EQ(ReadPixel(20, 3 + h), white);
    EXPECT_EQ(ReadPixel(20, 4 + h), black);
    FrameFrom(box + 60, row - 4);
    EXPECT_EQ(ReadPixel(39, 4 + h / 2), white) << "the box's last column, x " << box + 99;
    EXPECT_EQ(ReadPixel(40, 4 + h / 2), black) << "100 wide";

    // Nothing without a playing source.
    alSourceStop(source);
    FrameFrom(box - 4, row - 4);
    EXPECT_EQ(ReadPixel(20, 4 + h / 2), black);
}

TEST_F(MixerOverlay, TheSyncGroupPageShowsTheSelectedGroup)
{
    MixerDevice mixer;
    g_OggAudio.Init(4, 128);
    const int group = g_OggAudio.Create_SyncThread(false);
    const int h = (int)GraphicsPerf::ms_heightFont;
    for (int selected : {group, group + 1}) {
        SCOPED_TRACE(selected);
        g_OggAudio.DebugSyncGroup(selected);
        FrameFrom(6, 96, ePerfFlag_AudioSyncDebug);
        EXPECT_TRUE(RowLit(4, h)) << "the title at (10, 100)";
        EXPECT_FALSE(RowLit(0, 3));
        // A group shows its queue line two lines down; an empty slot only the count.
        EXPECT_EQ(RowLit(4 + 2 * h, h), selected == group);
    }
    g_OggAudio.DebugSyncGroup(-1);
    g_OggAudio.Quit();
}

} // namespace
