// The debug overlay on a recording OpenGL and a fixed clock: timing markers and their limit,
// the frame rate with its warm-up, the layout of debug-font text and the taps that unlock the
// version panel and its option menu.
#include "render/GraphicsPerf.h"

#include "render/RomDisk.h"
#include "core/Timing.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "render/DebugFontTable.h"
#include "render/FakeGLTest.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "rooms/GraphicsWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The time in microseconds that the overlay reads. It moves only when a test adds to it, so
// measured spans are exact.
int64_t s_now = 0;
int64_t FixedClock() { return s_now; }

// The glyph's width from the font table, whose rows start at the font's first character. There is
// no range check, so the character must be one the font has.
int Width(char c) { return GeneralFontTable[c - kDebugFontFirst][2]; }

class Overlay : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        RomDisk::Init(g_RomDisk);
        GraphicsPerf::Init();
        s_now = 1000;
        Timing_SetClock(FixedClock);
        GraphicsPerf::ms_DisplayFlags = 0;
        GraphicsPerf::ms_frameCount = 0;
        // The minimum starts at the largest int and the maximum at the smallest, so the first rate
        // that counts replaces both.
        GraphicsPerf::ms_minFPS = INT_MAX;
        GraphicsPerf::ms_maxFPS = INT_MIN;
        GraphicsPerf::ms_avgFPS = 30;
        GraphicsPerf::ms_TimingOverflow = 0;
    }
    void TearDown() override
    {
        // The clock and the flags below are globals. Without this, later tests would run on a
        // clock that stands still, or with a frame still marked open by a test that stopped
        // halfway.
        Timing_SetClock(nullptr);
        GraphicsPerf::ms_DisplayFlags = 0;
        g_BeginPerf = 0;
        FakeGLTest::TearDown();
    }

    // One frame of us microseconds.
    static void Frame(int64_t us)
    {
        GraphicsPerf::BeginFrame();
        s_now += us;
        GraphicsPerf::EndFrame();
    }
    // The x of the top-left corner of each quad in the batch (six vertices a quad).
    static std::vector<float> QuadLefts()
    {
        // Reads the vertices still waiting in the batch, so it must run before they are flushed or
        // reset. The loop bound skips an incomplete quad at the end.
        std::vector<float> xs;
        const auto* v = (const SVertex_Float*)SrcVerts;
        for (int i = 0; i + 6 <= g_CurrentVertexCount; i += 6)
            xs.push_back(v[i].x);
        return xs;
    }
};

TEST_F(Overlay, FrameRateIsTruncatedAndStatisticsWaitFor101Frames)
{
    // 1000000 / 20000 is 50 frames a second. The room's rate already shows it after these frames,
    // while the statistics must still hold their starting values.
    for (int i = 0; i < 101; ++i)
        Frame(20000);
    EXPECT_EQ(GraphicsPerf::ms_frameCount, 101);
    EXPECT_EQ(GraphicsPerf::ms_minFPS, INT_MAX) << "initial for the first 101 frames";
    EXPECT_EQ(GraphicsPerf::ms_maxFPS, INT_MIN);
    EXPECT_EQ(GraphicsPerf::ms_avgFPS, 30);
    EXPECT_FLOAT_EQ(g_curRoomFPS, 50.0f);

    // This is frame 102, the first to count. The average is taken with the previous average of 30
    // in whole numbers, so 44.5 becomes 44.
    Frame(16667);
    EXPECT_EQ(GraphicsPerf::ms_minFPS, 59) << "1e6 / 16667 = 59.998, truncated";
    EXPECT_EQ(GraphicsPerf::ms_maxFPS, 59);
    EXPECT_EQ(GraphicsPerf::ms_avgFPS, 44) << "(30 + 59) / 2";

    // 16667 + 3333 is 20000 us, hence exactly 50 for the minimum.
    GraphicsPerf::ms_TimingOverflow = 3333;
    Frame(16667);
    EXPECT_EQ(GraphicsPerf::ms_minFPS, 50) << "the flip's extra time counts in the rate";
    EXPECT_FLOAT_EQ(g_curRoomFPS, 1000000.0f / 16667.0f) << "but not in the room's rate";

    GraphicsPerf::ms_TimingOverflow = 0;
    // With no time passed the rate would divide by zero; the floor of 1 us gives 1000000 instead.
    Frame(0);
    EXPECT_EQ(GraphicsPerf::ms_maxFPS, 1000000) << "a frame of 0 us counts as 1 us";
    EXPECT_FLOAT_EQ(g_curRoomFPS, 1000000.0f);
}

TEST_F(Overlay, MarkersNestAndStopAt1024)
{
    GraphicsPerf::Pop(); // nothing open: nothing happens
    GraphicsPerf::Push(0xFF00FF00, "Step"); // opens the frame first
    EXPECT_EQ(g_BeginPerf, 1);
    // Block 0 is the frame's own Total, opened by the first push, and block 1 is Step, so the next
    // free index is 2.
    ASSERT_EQ(g_PerfCurrentBlock, 2);
    EXPECT_STREQ(TimingData[0].name, "Total");
    EXPECT_EQ(TimingData[0].colour, 0xFF000080u);
    s_now += 40;
    GraphicsPerf::Pop();
    EXPECT_EQ(TimingData[1].end - TimingData[1].start, 40);

    // Indexes 2 to 1023 take 1022 of these pushes and the last 8 are dropped, which keeps writes
    // inside the table.
    for (int i = 0; i < 1030; ++i)
        GraphicsPerf::Push(0xFFFFFFFF, "x");
    EXPECT_EQ(g_PerfCurrentBlock, 1024) << "the rest are not recorded";
    s_now += 100;
    // None of the markers was popped. Ending the frame gives an end time to the innermost one
    // only, so even Total keeps an end equal to its start.
    GraphicsPerf::EndFrame();
    EXPECT_EQ(g_BeginPerf, 0);
    EXPECT_EQ(TimingData[1023].end - TimingData[1023].start, 100) << "the innermost is closed at the end";
    EXPECT_EQ(TimingData[0].end, TimingData[0].start) << "an outer marker left open spans nothing";
    EXPECT_EQ(GraphicsPerf::ms_frameCount, 1);
}

// The advance returned is measured from the x passed in, while tab stops count from x = 0. In the
// third text the literal is split before B because B is a hexadecimal digit and would otherwise be
// read as part of the escape.
TEST_F(Overlay, TextStopsAtTabsOf64)
{
    const uint32_t white = 0xFFFFFFFF;
    EXPECT_FLOAT_EQ(GraphicsPerf::Print(10, 0, 1, 1, white, "A\tB", 100), (float)(64 + Width('B') - 10));
    ASSERT_EQ(QuadLefts(), (std::vector<float>{10, 64})) << "the pen after A is at 21";
    EXPECT_EQ(g_pLastTexture, (void*)g_pDebugFont);
    // The batch is emptied between texts so that the next check sees only its own quads.
    Graphics::ResetVBuffers();
    // Starting exactly on a stop, A moves the pen to 75, and the tab goes on to the next multiple
    // of 64, which is 128.
    GraphicsPerf::Print(64, 0, 1, 1, white, "A\tB", 100);
    EXPECT_EQ(QuadLefts(), (std::vector<float>{64, 128})) << "the pen after A is at 75";
    Graphics::ResetVBuffers();

    // A space advances without drawing; characters the font lacks neither draw nor advance;
    // max counts characters.
    EXPECT_FLOAT_EQ(GraphicsPerf::Print(0.5f, 0, 1, 1, white, "A \x01\xFF" "B", 5),
                    Width('A') + Width(' ') + Width('B') - 0.5f);
    // The start of 0.5 is cut to 0 for the quads, yet the returned advance still subtracts the 0.5
    // given.
    EXPECT_EQ(QuadLefts(), (std::vector<float>{0, (float)(Width('A') + Width(' '))}));
    // Five characters could need 30 vertices, but only A and B are drawn, at six each.
    EXPECT_EQ(g_CurrentVertexCount, 12) << "unused vertices given back";
    Graphics::ResetVBuffers();
    GraphicsPerf::Print(0, 0, 2, 1, white, "AB", 1);
    ASSERT_EQ(g_CurrentVertexCount, 6);
    const auto* v = (const SVertex_Float*)SrcVerts;
    EXPECT_FLOAT_EQ(v[1].x, 2.0f * Width('A')) << "scaled";
    EXPECT_FLOAT_EQ(v[2].y, GeneralFontTable['A' - kDebugFontFirst][3]) << "the glyph's height";
    EXPECT_FLOAT_EQ(v[0].z, 0.7f);
    const uint8_t* glyph = GeneralFontTable['A' - kDebugFontFirst];
    // A glyph row holds x, y, width and height in the font's texture. Dividing by 256 across and
    // 128 down turns them into texture coordinates; vertex 2 takes the bottom edge, y plus height.
    EXPECT_FLOAT_EQ(v[0].u, glyph[0] / 256.0f);
    EXPECT_FLOAT_EQ(v[2].v, (glyph[1] + glyph[3]) / 128.0f);
    Graphics::ResetVBuffers();

    // The limit of 3 takes in A, B and the tab. The tab adds no width here, and C is beyond the
    // limit.
    EXPECT_EQ(GraphicsPerf::strwidth("AB\tC", 3), Width('A') + Width('B'));
}

TEST_F(Overlay, FormattedTextIsCutAtTheBuffer)
{
    // 5000 characters don't fit the text buffer. One place goes to the terminating zero, so
    // kTextBuffer - 1 glyphs count, and the result is 2 more than their widths.
    const std::string longText(5000, 'x');
    const float advance = GraphicsPerf::oprintf(0, 0, 0xFF000000, 0xFFFFFFFF, "%s", longText.c_str());
    EXPECT_FLOAT_EQ(advance, (float)(GraphicsPerf::kTextBuffer - 1) * Width('x') + 2.0f);
    Graphics::ResetVBuffers();
}

// A release of the left button at (x, y) on a 1000 x 1000 window whose region is as large, so
// that the tap's cell is (x / 100, y / 100).
class OverlayTaps : public Overlay {
protected:
    void SetUp() override
    {
        Overlay::SetUp();
        // Equal window and region sizes leave mouse coordinates unscaled, so a cell is 100 units
        // on both axes.
        g_DeviceWidth = g_DeviceHeight = 1000;
        wind_regionwidth = wind_regionheight = 1000;
        g_PerfDebugCount = 0;
    }
    void TearDown() override
    {
        g_DeviceWidth = g_DeviceHeight = 0;
        wind_regionwidth = wind_regionheight = 0;
        g_MouseX = g_MouseY = 0;
        Overlay::TearDown();
    }
    static void Tap(int x, int y)
    {
        // The position is set before the input is handled, and the release lasts for that one
        // call; left set, it would turn a later HandleInput into another tap.
        g_MouseX = x;
        g_MouseY = y;
        _IO_ButtonReleased[0] = 1;
        GraphicsPerf::HandleInput();
        _IO_ButtonReleased[0] = 0;
    }
    // A tap in the middle of each cell (column, row).
    static void TapCells(const std::vector<std::pair<int, int>>& cells)
    {
        // The cell (3, 7) is tapped at (350, 750), well clear of its borders.
        for (auto [column, row] : cells)
            Tap(column * 100 + 50, row * 100 + 50);
    }
};

// The cells in the order they must be tapped. The seven here show the version panel; the eight
// below count once the panel is visible and add the option menu.
const std::vector<std::pair<int, int>> kFirst{{3, 7}, {6, 2}, {1, 4}, {8, 6}, {2, 3}, {7, 8}, {4, 1}};
const std::vector<std::pair<int, int>> kSecond{{2, 6}, {7, 3}, {4, 8}, {1, 5}, {6, 1}, {8, 4}, {3, 2}, {5, 7}};

TEST_F(OverlayTaps, SequencesUnlockThePanelAndItsMenu)
{
    TapCells({kFirst.begin(), kFirst.begin() + 3});
    EXPECT_EQ(g_PerfDebugCount, 3);
    // 1500 would be column 15 and -200 is left of the grid. Neither is a cell, so neither counts
    // as a wrong one.
    Tap(1500, 500);
    Tap(-200, 500);
    EXPECT_EQ(g_PerfDebugCount, 3) << "a tap outside the grid keeps the progress";
    // The mouse rests on the correct fourth cell but no button was released, so the progress must
    // not move.
    g_MouseX = kFirst[3].first * 100 + 50;
    g_MouseY = kFirst[3].second * 100 + 50;
    GraphicsPerf::HandleInput();
    EXPECT_EQ(g_PerfDebugCount, 3) << "only a release is a tap";
    TapCells({kFirst.begin() + 3, kFirst.end()});
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, ePerfFlag_VersionPanel);
    // The progress starts again at 0 because the same counter then follows the second sequence.
    EXPECT_EQ(g_PerfDebugCount, 0);

    TapCells({kSecond.begin(), kSecond.begin() + 4});
    TapCells({{0, 0}});
    EXPECT_EQ(g_PerfDebugCount, 0) << "a tap in a wrong cell resets the progress";
    // The step asks for (2, 6) and the tap lands one row below it.
    TapCells({{2, 7}}); // within the first step's tolerance of one cell
    EXPECT_EQ(g_PerfDebugCount, 1);
    TapCells({kSecond.begin() + 1, kSecond.end()});
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, ePerfFlag_VersionPanel | ePerfFlag_OptionMenu);

    // With the menu open, a tap on one of its rows toggles an option: the one at y 15 turns the
    // timing bars on here and off again further down.
    Tap(40, 15);
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags & ePerfFlag_TimingBars, ePerfFlag_TimingBars) << "FPS : ON";
    Tap(40, 35);
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags & ePerfFlag_AudioDebug, ePerfFlag_AudioDebug) << "AUDIO : ON";
    Tap(40, 15);
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags & ePerfFlag_TimingBars, 0);
    Tap(950, 90);
    // Closing clears only the two flags of the panel and its menu, so the audio option switched on
    // above remains.
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, ePerfFlag_AudioDebug) << "CLOSE hides the panel and the menu";
}

TEST_F(OverlayTaps, ProgressOnTheLongerSequenceStaysInsideTheShorterOne)
{
    // The visible panel selects the eight-step sequence. Seven steps done is valid there, but the
    // shorter sequence ends at index 6, so the same progress would read past its end once the
    // panel is hidden.
    GraphicsPerf::ms_DisplayFlags = ePerfFlag_VersionPanel;
    TapCells({kSecond.begin(), kSecond.begin() + 7});
    ASSERT_EQ(g_PerfDebugCount, 7);
    GraphicsPerf::ms_DisplayFlags = 0; // hidden from elsewhere (a script or the options)
    TapCells({kFirst[0]});
    EXPECT_EQ(g_PerfDebugCount, 1) << "the first sequence starts over";
}

} // namespace
