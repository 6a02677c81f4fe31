// The debug overlay's drawing: pixel drawing over the frame, text in the built-in debug font,
// the timing bars and the version panel. Everything goes through the vertex batcher as 24-byte
// vertices, untextured except the text.
#include "render/GraphicsPerf.h"

#include "platform/GLHost.h"
#include "platform/Shell.h"
#include "platform/ShellHooks.h"
#include "render/DebugFontTable.h"
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "render/ViewState.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Turns overlay text, bars and panels into vertices written straight into blocks that the batcher
// hands out. BeginDebugDraw saves the current states and matrices and sets up a pixel projection,
// and EndDebugDraw puts them back, so coordinates mean device pixels between those two calls. The
// formatting calls expand their arguments into a local buffer and end in Print, which shares its
// glyph lookup with strwidth. With the depth test off, whatever is drawn later covers what came
// before.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kFontSheetW = 256.0f, kFontSheetH = 128.0f;
constexpr float kTabStop = 64.0f;

// What BeginDebugDraw changes and EndDebugDraw puts back.
constexpr eRenderState kSavedStates[] = {eRS_ZEnable, eRS_CullMode, eRS_Lighting, eRS_FogEnable};
// There is one set of slots, so a second BeginDebugDraw before EndDebugDraw would replace the
// game's values with the overlay's own.
uint32_t s_savedStates[std::size(kSavedStates)];
float s_savedProjection[16];
float s_savedView[16];

// The table row of a character drawn from the sheet; null for one the table lacks.
const uint8_t* Glyph(unsigned char c)
{
    // The bytes of a row serve as left, top, width and height in sheet pixels, and the width is
    // also the advance. The unsigned type keeps bytes above 127 from becoming negative indices.
    return c >= kDebugFontFirst && c <= kDebugFontLast ? GeneralFontTable[c - kDebugFontFirst] : nullptr;
}

// Formats into a buffer of GraphicsPerf::kTextBuffer bytes, cutting what does not fit.
struct SFormatted {
    char text[GraphicsPerf::kTextBuffer];

    SFormatted(const char* format, va_list args) { vsnprintf(text, sizeof(text), format, args); }
};

SVertex_Float* Alloc(ePrimType kind, Texture* texture, int n)
{
    return (SVertex_Float*)Graphics::AllocVerts(kind, texture, (int)sizeof(SVertex_Float), n);
}

} // namespace

void GraphicsPerf::BeginDebugDraw()
{
    for (size_t i = 0; i < std::size(kSavedStates); ++i)
        s_savedStates[i] = g_States.GetRenderState(kSavedStates[i]);
    Graphics::GetMatrix(eMatrix_Projection, s_savedProjection);
    Graphics::GetMatrix(eMatrix_View, s_savedView);

    // Device pixels, y down, pixel centres a hair inside.
    const int w = std::max(g_DeviceWidth, 1), h = std::max(g_DeviceHeight, 1);
    float view[16];
    memcpy(view, kIdentity, sizeof(view));
    // The view moves the window's centre to the origin, and the negative height in the projection
    // flips y. At 1280 x 720, x 0 becomes about -640 and y 0 about -360, which project to the left
    // and top edges.
    view[12] = -(float)(w / 2) - 1.0f / (float)w;
    view[13] = -(float)(h / 2) + 1.0f / (float)h;
    // Puts the overlay in the middle of the 1 to 32000 depth range, so the small z values used
    // here (0 to 0.7) stay clear of both clip planes.
    view[14] = 16000.0f;
    kzMatrix projection;
    g_ProjIsOrtho = true;
    g_ProjNear = 1.0f;
    g_ProjFar = 32000.0f;
    kzMatrix::OrthoLH(projection, (float)w, (float)-h, g_ProjNear, g_ProjFar);
    Graphics::SetMatrix(eMatrix_View, view);
    Graphics::SetMatrix(eMatrix_Projection, projection.m);
    Graphics::SetMatrix(eMatrix_World, kIdentity);
    // After the matrices: setting the projection puts the game's cull mode back.
    g_States.SetRenderState(eRS_CullMode, eCull_None);
    g_States.SetRenderState(eRS_ZEnable, 0);
    g_States.SetRenderState(eRS_Lighting, 0);
    g_States.SetRenderState(eRS_FogEnable, 0);
    g_States.SetRenderState(eRS_AlphaBlendEnable, 1);
    Graphics::SetTexture(g_DefaultTextureStage, g_pDebugFont);
}

void GraphicsPerf::EndDebugDraw()
{
    Graphics::SetTexture(g_DefaultTextureStage, nullptr);
    // Matrices go before states: setting the projection touches the cull mode, so the saved one
    // has to be written afterwards.
    Graphics::SetMatrix(eMatrix_Projection, s_savedProjection);
    Graphics::SetMatrix(eMatrix_View, s_savedView);
    for (size_t i = 0; i < std::size(kSavedStates); ++i)
        g_States.SetRenderState(kSavedStates[i], s_savedStates[i]);
    g_States.SetRenderState(eRS_AlphaBlendEnable, 1);
}

// Reserves six vertices per character, the most the text can need, fills quads for the visible
// glyphs and hands back the rest. The start is cut to whole pixels, which drops the half pixel
// cprintf can produce.
float GraphicsPerf::Print(float x, float y, float sx, float sy, uint32_t colour, const char* text, int max)
{
    if (!text)
        return 0.0f;
    const int n = (int)strnlen(text, (size_t)std::max(max, 0));
    SVertex_Float* v = n > 0 ? Alloc(ePrim_TriangleList, g_pDebugFont, n * 6) : nullptr;
    if (!v)
        return 0.0f;
    float pen = (float)(int)x;
    const float top = (float)(int)y;
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const auto c = (unsigned char)text[i];
        if (c == '\t') {
            // Tab stops count from x 0, not from the start of the text: a pen at 10 moves to 64,
            // and one already at 64 stays there.
            pen = std::floor((pen + kTabStop - 1.0f) / kTabStop) * kTabStop;
            continue;
        }
        const uint8_t* g = Glyph(c);
        if (!g)
            continue; // no glyph: no advance either
        const float w = (float)g[2] * sx;
        if (c != ' ') {
            const float bottom = top + (float)g[3] * sy;
            const float ul = g[0] / kFontSheetW, vt = g[1] / kFontSheetH;
            const float ur = (g[0] + g[2]) / kFontSheetW, vb = (g[1] + g[3]) / kFontSheetH;
            SVertex_Float* q = v + 6 * used++;
            q[0] = {pen, top, 0.7f, colour, ul, vt};
            q[1] = {pen + w, top, 0.7f, colour, ur, vt};
            q[2] = {pen + w, bottom, 0.7f, colour, ur, vb};
            q[3] = q[2];
            q[4] = {pen, bottom, 0.7f, colour, ul, vb};
            q[5] = q[0];
        }
        pen += w;
    }
    // The quads are packed at the front, so the surplus is one tail. For "a b", three characters
    // reserve 18 vertices, the space makes no quad, and the last 6 go back.
    Graphics::FreeVerts((n - used) * 6);
    return pen - x;
}

float GraphicsPerf::oprintf(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const SFormatted f(format, args);
    va_end(args);
    // The four diagonal copies come first so that the text itself covers them; the 2 added to the
    // advance allows for the outline pixel on either side.
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
        Print(x + (float)dx, y + (float)dy, 1, 1, outline, f.text, kTextBuffer);
    return Print(x, y, 1, 1, colour, f.text, kTextBuffer) + 2.0f;
}

void GraphicsPerf::printf(float x, float y, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const SFormatted f(format, args);
    va_end(args);
    Print(x, y, 1, 1, colour, f.text, kTextBuffer);
}

void GraphicsPerf::cprintf(float y, int width, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const SFormatted f(format, args);
    va_end(args);
    // With width 640 and a text 101 wide this gives (641 - 101) / 2 = 270. A text wider than width
    // + 1 starts at a negative x.
    const float x = (float)(width + 1 - strwidth(f.text, kTextBuffer)) * 0.5f;
    Print(x, y, 1, 1, colour, f.text, kTextBuffer);
}

int GraphicsPerf::strwidth(const char* text, int length)
{
    int width = 0;
    for (int i = 0; text && i < length && text[i]; ++i)
        if (const uint8_t* g = Glyph((unsigned char)text[i]))
            width += g[2];
    return width;
}

void GraphicsPerf::RenderRectangle(float x, float y, float w, float h, uint32_t colour)
{
    SVertex_Float* v = Alloc(ePrim_TriangleStrip, nullptr, 4);
    if (!v)
        return;
    v[0] = {x, y + h, 0.0f, colour, 0.0f, 0.0f};
    v[1] = {x, y, 0.0f, colour, 0.0f, 0.0f};
    v[2] = {x + w, y + h, 0.0f, colour, 0.0f, 0.0f};
    v[3] = {x + w, y, 0.0f, colour, 0.0f, 0.0f};
}

void GraphicsPerf::DisplayVersionInfo()
{
    const int rw = GR_Window_Get_Region_Width();
    RenderRectangle(0, 0, (float)rw, 100, 0xC0000000);
    cprintf(40, rw, kWhite, "Zumo Games Runner v%d.%d(%d)[%s]%c", 1, 0, 49, "r32908", ' ');
    if (g_pKZHeader)
        cprintf(54, rw, kWhite, "Game : %s v%d.%d", g_pGameProjectName ? g_pGameProjectName : "", g_MajorVersion,
                g_MinorVersion);
    // Inside the class, printf names the member that draws, not the C library function.
    printf((float)(rw - 80), 80, kWhite, "CLOSE");
    if (ms_DisplayFlags & ePerfFlag_OptionMenu) {
        printf(10, 10, kWhite, (ms_DisplayFlags & ePerfFlag_TimingBars) ? "FPS : ON" : "FPS : OFF");
        printf(10, 30, kWhite, (ms_DisplayFlags & ePerfFlag_AudioDebug) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

void GraphicsPerf::BuildPerfDisplay()
{
    if (Run_Paused)
        return;
    const int rw = GR_Window_Get_Region_Width();
    // Pixels per microsecond. With a 1280-pixel region and a full width of 66,667 us, a marker
    // from 10,000 to 20,000 us after the frame start spans x 192 to 384; longer frames run past
    // the right edge.
    const float scale = (float)rw / ms_Resolution;
    if (SVertex_Float* v = g_PerfCurrentBlock > 0 ? Alloc(ePrim_TriangleList, nullptr, g_PerfCurrentBlock * 6) : nullptr) {
        // Opening order draws a nested marker over the one that contains it.
        for (int i = 0; i < g_PerfCurrentBlock; ++i, v += 6) {
            const STimingBlock& m = TimingData[i];
            // Subtracting as 64-bit integers before the conversion keeps microseconds that a float
            // of the absolute time could lose.
            const float x1 = (float)(m.start - ms_Time) * scale, x2 = (float)(m.end - ms_Time) * scale;
            v[0] = {x1, 10.0f, 0.5f, m.colour, 0.0f, 0.0f};
            v[1] = {x2, 10.0f, 0.5f, m.colour, 0.0f, 0.0f};
            v[2] = {x2, 20.0f, 0.5f, m.colour, 0.0f, 0.0f};
            v[3] = v[2];
            v[4] = {x1, 20.0f, 0.5f, m.colour, 0.0f, 0.0f};
            v[5] = v[0];
        }
    }
    // Ticks 1/60 s apart: the full width is 1/15 s.
    const int quarter = rw / 4;
    if (SVertex_Float* v = Alloc(ePrim_LineList, nullptr, 10)) {
        for (int i = 0; i < 5; ++i) {
            const float x = (float)(i * quarter);
            v[2 * i] = {x, 8.0f, 0.4f, kWhite, 0.0f, 0.0f};
            v[2 * i + 1] = {x, 20.0f, 0.4f, kWhite, 0.0f, 0.0f};
        }
    }
}
