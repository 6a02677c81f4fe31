// The debug overlay: each frame is measured with nested, named timing markers, and on top of
// the frame the overlay draws timing bars with the frame rate and the texture-swap and batch
// counts, a version panel with its own small option menu, and the audio debug displays. A tap
// sequence on a 10 x 10 grid of the window unlocks the panel, a second one the menu. The
// overlay's text uses the built-in debug font (a 256 x 128 texture and GeneralFontTable), which
// is also the default font of text drawing.
#pragma once

#include <cstdint>

class Texture;

// Display flags (GraphicsPerf::ms_DisplayFlags).
enum : int {
    ePerfFlag_VersionPanel = 0x1,
    ePerfFlag_TimingBars = 0x2,
    ePerfFlag_OptionMenu = 0x8,
    ePerfFlag_AudioDebug = 0x10,
    ePerfFlag_AudioSyncDebug = 0x20,
};

class GraphicsPerf {
public:
    // Markers one frame can hold.
    static constexpr int kMaxMarkers = 1024;
    // Bytes a formatted overlay text is cut to (the terminator included).
    static constexpr int kTextBuffer = 2048;

    static int ms_DisplayFlags;
    // Start time of the open frame (us); the time spanned by the bars' full width (1/15 s).
    static int64_t ms_Time;
    static float ms_Resolution;
    // Extra time of the last frame measured at frame finish, added when the rate is computed.
    static int64_t ms_TimingOverflow;
    // Frame-rate statistics, taken from the 102nd frame on.
    static int ms_minFPS;
    static int ms_maxFPS;
    static int ms_avgFPS;
    // Frames ended.
    static int ms_frameCount;
    // Line height of the debug font.
    static float ms_heightFont;

    // At graphics start-up: the debug font texture and the line height; no frame open.
    static void Init();
    // At scene begin: opens the frame and its marker "Total"; the back end's counters restart.
    static void BeginFrame();
    // Opens a timing marker of a colour and name (opening a frame first when none is open);
    // beyond 1024 markers in a frame nothing is recorded.
    static void Push(uint32_t colour, const char* name);
    // Closes the innermost open marker; nothing when none is open.
    static void Pop();
    // At scene end: closes the frame, updates the rate and its statistics, handles the
    // overlay's taps and draws what the display flags ask for.
    static void EndFrame();
    // Sets up drawing in device pixels (no depth test, culling, lighting or fog; blending on);
    // EndDebugDraw restores the states and the view and projection matrices.
    static void BeginDebugDraw();
    static void EndDebugDraw();
    // Draws at most max characters of text in the debug font at (x, y), scaled; the advance.
    static float Print(float x, float y, float sx, float sy, uint32_t colour, const char* text, int max);
    // Formats and draws the text with a one-pixel outline; the advance + 2.
    static float oprintf(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Formats and draws the text once.
    static void printf(float x, float y, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Formats and draws the text centred across width.
    static void cprintf(float y, int width, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The width of the first length characters of text.
    static int strwidth(const char* text, int length);
    // An untextured rectangle at z 0.
    static void RenderRectangle(float x, float y, float w, float h, uint32_t colour);
    // The version panel and, when shown, its option menu.
    static void DisplayVersionInfo();
    // The timing bars of this frame's markers under five tick lines 1/60 s apart.
    static void BuildPerfDisplay();
    // The overlay's pointer: its position in overlay units, the CLOSE label, the option menu
    // and the unlock sequences.
    static void HandleInput();
};

// The debug font texture (null until GraphicsPerf::Init).
extern Texture* g_pDebugFont;
// 1,000,000 / the last frame's time in us.
extern float g_curRoomFPS;
// The pointer in overlay units; taps matched so far in the unlock sequences.
extern int g_PerfPosX;
extern int g_PerfPosY;
extern int g_PerfDebugCount;
// Markers used in this frame; a frame is open.
extern int g_PerfCurrentBlock;
extern int g_BeginPerf;
// The unlock sequences: per step byte 0 column, byte 1 row, byte 2 tolerance in cells.
extern const uint32_t g_PerfDebugSeq[7];
extern const uint32_t g_PerfDebugSeq2[8];

// One timing marker: start and end (us), colour and name.
struct STimingBlock {
    int64_t start;
    int64_t end;
    uint32_t colour;
    const char* name;
};
// The markers of the current frame in the order they were opened.
extern STimingBlock TimingData[GraphicsPerf::kMaxMarkers];

// The audio debug displays the overlay draws when its flags ask, registered by audio at
// start-up (from CoreHooks_Install).
void GraphicsPerf_SetStatistics(void (*audio)(), void (*audioSync)());
