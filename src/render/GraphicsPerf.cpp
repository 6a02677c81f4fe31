// The debug overlay's measuring side: the frame's timing markers (fixed records, so that a
// marker costs no allocation), the frame rate and its statistics, and the overlay's pointer
// handling with the two unlock sequences. The drawing lives in GraphicsPerfDraw.cpp.
#include "render/GraphicsPerf.h"

#include "core/Hooks.h"
#include "core/Timing.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "render/DebugFontTable.h"
#include "render/RomDisk.h"
#include "render/Texture.h"
#include "render/VertexBatcher.h"
#include "render/ViewState.h"

#include <algorithm>
#include <climits>

int GraphicsPerf::ms_DisplayFlags = 0;
int64_t GraphicsPerf::ms_Time = 0;
float GraphicsPerf::ms_Resolution = 66666.664f;
int64_t GraphicsPerf::ms_TimingOverflow = 0;
int GraphicsPerf::ms_minFPS = INT_MAX;
int GraphicsPerf::ms_maxFPS = INT_MIN;
int GraphicsPerf::ms_avgFPS = 30;
int GraphicsPerf::ms_frameCount = 0;
float GraphicsPerf::ms_heightFont = 14.0f;

Texture* g_pDebugFont = nullptr;
float g_curRoomFPS = 0.0f;
int g_PerfPosX = 0;
int g_PerfPosY = 0;
int g_PerfDebugCount = 0;
int g_PerfCurrentBlock = 0;
int g_BeginPerf = 0;
STimingBlock TimingData[GraphicsPerf::kMaxMarkers];

namespace {

constexpr const char* kMissingStatistics = "GraphicsPerf_SetStatistics (the audio debug displays)";
void (*s_audioDebug)() = [] { Hook_Missing(kMissingStatistics); };
void (*s_audioSyncDebug)() = [] { Hook_Missing(kMissingStatistics); };

} // namespace

void GraphicsPerf_SetStatistics(void (*audio)(), void (*audioSync)())
{
    s_audioDebug = audio;
    s_audioSyncDebug = audioSync;
}

// Steps as column | row << 8 | tolerance << 16.
const uint32_t g_PerfDebugSeq[7] = {0x10703, 0x20206, 0x10401, 0x20608, 0x10302, 0x20807, 0x10104};
const uint32_t g_PerfDebugSeq2[8] = {0x10602, 0x10307, 0x10804, 0x10501, 0x10106, 0x10408, 0x10203, 0x10705};

namespace {

// The open markers, innermost last; one slot per marker, so it cannot overflow.
STimingBlock* TimingStack[GraphicsPerf::kMaxMarkers];
int SP = 0;

// Frames that end before the statistics start.
constexpr int kWarmUpFrames = 101;

// Advances the unlock progress with a tap at overlay point (x, y) on the window's 10 x 10 grid;
// true when the tap completes the sequence. A tap off the grid changes nothing.
bool CheckSequence(const uint32_t* steps, int length, int x, int y)
{
    const int rw = GR_Window_Get_Region_Width(), rh = GR_Window_Get_Region_Height();
    if (rw <= 0 || rh <= 0)
        return false;
    const float fc = (float)x / (float)rw * 10.0f, fr = (float)y / (float)rh * 10.0f;
    // Cells count by truncation toward zero: (-1, 10) exclusive holds exactly columns 0 to 9,
    // and nothing out of int range is converted.
    if (!(fc > -1.0f && fc < 10.0f && fr > -1.0f && fr < 10.0f))
        return false;
    const int column = (int)fc, row = (int)fr;
    // NOTE: both sequences share the progress; progress made on the longer one must not index
    // past the end of the shorter one.
    if (g_PerfDebugCount >= length)
        g_PerfDebugCount = 0;
    const uint32_t step = steps[g_PerfDebugCount];
    const int stepColumn = (int)(step & 0xFF), stepRow = (int)(step >> 8 & 0xFF), tolerance = (int)(step >> 16 & 0xFF);
    if (std::abs(column - stepColumn) > tolerance || std::abs(row - stepRow) > tolerance) {
        g_PerfDebugCount = 0;
        return false;
    }
    if (++g_PerfDebugCount < length)
        return false;
    g_PerfDebugCount = 0;
    return true;
}

// The size overlay units span: the room's, view 0's port when the room draws through views and
// view 0 is visible, or the device's without a room.
void OverlaySpace(int& w, int& h)
{
    w = g_DeviceWidth;
    h = g_DeviceHeight;
    int roomW = 0, roomH = 0;
    if (g_ViewHooks.overlaySpace(roomW, roomH)) {
        w = roomW;
        h = roomH;
    }
}

} // namespace

void GraphicsPerf::Init()
{
    ms_Resolution = 66666.664f;
    SP = 0;
    if (!g_pDebugFont)
        g_pDebugFont = RomDisk::LoadTexture(15);
    g_BeginPerf = 0;
    ms_heightFont = (float)GeneralFontTable['@' - kDebugFontFirst][3] + 2.0f;
}

void GraphicsPerf::BeginFrame()
{
    SP = 0;
    g_BeginPerf = 1;
    ms_Time = Timing_Time();
    g_PerfCurrentBlock = 0;
    g_numTextureSwaps = 0;
    g_numVertexBatches = 0;
    Push(0xFF000080, "Total");
}

void GraphicsPerf::Push(uint32_t colour, const char* name)
{
    if (!g_BeginPerf)
        BeginFrame();
    if (g_PerfCurrentBlock >= kMaxMarkers)
        return;
    STimingBlock& marker = TimingData[g_PerfCurrentBlock++];
    // A marker left open spans nothing rather than whatever the record held last frame.
    marker.start = marker.end = Timing_Time();
    marker.colour = colour;
    marker.name = name;
    TimingStack[SP++] = &marker;
}

void GraphicsPerf::Pop()
{
    if (SP > 0)
        TimingStack[--SP]->end = Timing_Time();
}

void GraphicsPerf::EndFrame()
{
    if (!g_BeginPerf)
        BeginFrame();
    if (SP > 0)
        TimingStack[SP - 1]->end = Timing_Time();
    SP = 0;

    // A frame measured at 0 us counts as 1 us: no division by zero, no rate beyond an int.
    const int64_t total = std::max<int64_t>(TimingData[0].end - TimingData[0].start, 1);
    const int64_t measured = std::max<int64_t>(total + ms_TimingOverflow, 1);
    const int fps = (int)(1000000.0f / (float)measured);
    g_curRoomFPS = 1000000.0f / (float)total;
    if (ms_frameCount >= kWarmUpFrames) {
        ms_minFPS = std::min(ms_minFPS, fps);
        ms_maxFPS = std::max(ms_maxFPS, fps);
        ms_avgFPS = (int)(((int64_t)ms_avgFPS + fps) / 2);
    }
    ++ms_frameCount;

    HandleInput();
    BeginDebugDraw();
    if (ms_DisplayFlags & ePerfFlag_TimingBars) {
        BuildPerfDisplay();
        oprintf(0, 0, 0xFF000000, 0xFFFFFFFF, "%dfps\t\t(%d)(%d)", fps, g_numTextureSwaps, g_numVertexBatches);
    }
    if (ms_DisplayFlags & ePerfFlag_VersionPanel)
        DisplayVersionInfo();
    if (ms_DisplayFlags & ePerfFlag_AudioDebug)
        s_audioDebug();
    if (ms_DisplayFlags & ePerfFlag_AudioSyncDebug)
        s_audioSyncDebug();
    EndDebugDraw();
    g_BeginPerf = 0;
}

void GraphicsPerf::HandleInput()
{
    int w, h;
    OverlaySpace(w, h);
    // Without a drawable there is nothing to scale by: the pointer stays as it is.
    g_PerfPosX = g_DeviceWidth > 0 ? (int)((int64_t)w * g_MouseX / g_DeviceWidth) : g_MouseX;
    g_PerfPosY = g_DeviceHeight > 0 ? (int)((int64_t)h * g_MouseY / g_DeviceHeight) : g_MouseY;
    if (!IO_Button_Released(1, 0))
        return;
    const int x = g_PerfPosX, y = g_PerfPosY;
    if (!(ms_DisplayFlags & ePerfFlag_VersionPanel)) {
        if (CheckSequence(g_PerfDebugSeq, 7, x, y))
            ms_DisplayFlags |= ePerfFlag_VersionPanel;
        return;
    }
    const int rw = GR_Window_Get_Region_Width();
    if (x > rw - 80 && x < rw - 16 && y >= 81 && y <= 95)
        ms_DisplayFlags &= ~(ePerfFlag_VersionPanel | ePerfFlag_OptionMenu);
    if (ms_DisplayFlags & ePerfFlag_OptionMenu) {
        if (x >= 11 && x <= 73) {
            if (y >= 11 && y <= 25)
                ms_DisplayFlags ^= ePerfFlag_TimingBars;
            else if (y >= 31 && y <= 45)
                ms_DisplayFlags ^= ePerfFlag_AudioDebug;
        }
    } else if (CheckSequence(g_PerfDebugSeq2, 8, x, y)) {
        ms_DisplayFlags |= ePerfFlag_OptionMenu;
    }
}
