// Text: 100 GR_Text_Draw calls of 20 characters per frame in DejaVu Sans 12 added at run time
// (glyphs come from the font's glyph cache, rendered once before timing), then the frame's
// flush. "engine" runs with every OpenGL call a no-op: the engine's own CPU cost; "GL 64x64"
// draws on the headless context and waits for OpenGL at the end of each frame. And Font_Add of
// DejaVu Sans 12: every character's metrics and the kerning pairs.
#include "../tests/support/RenderCore.h"

#include "assets/Font.h"
#include "platform/LoadSave.h"
#include "assets/GraphicsText.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kCallsPerFrame = 100;
const char* const kText = "The quick brown fox!"; // 20 characters

// A bundle folder holding DejaVu Sans as "dejavusans.ttf"; false when the font is missing.
bool UseFontBundle()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_text_bundle";
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "dejavusans.ttf",
                               std::filesystem::copy_options::overwrite_existing, e);
    LoadSave::SetBundleRoot(dir.c_str());
    return !e;
}

void DrawFrame()
{
    for (int i = 0; i < kCallsPerFrame; ++i)
        GR_Text_Draw((float)(i % 4) * 16 - 40, (float)(i / 4) * 2.5f, kText, -1, -1);
    Graphics::Flush();
    ++GraphicsPerf::ms_frameCount;
}

// range(0): 1 rasterises on the headless context, 0 runs with no-op OpenGL calls.
void BM_TextDraw(benchmark::State& state)
{
    if (!OpenHeadlessGL() || !UseFontBundle()) {
        state.SkipWithError("no headless OpenGL context or no DejaVu Sans");
        return;
    }
    const bool withGL = state.range(0) == 1;
    StartRenderCore();
    InitTextureResources();
    GR_Texture_Init();
    Font_Init();
    GR_Text_Set_Font(Font_Add("dejavusans.ttf", 12, false, false, 32, 128));
    Draw_Color = 0xFFFFFF;
    const float pixel[16] = {2.0f / kHeadlessWidth, 0, 0, 0, 0, -2.0f / kHeadlessHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    Graphics::SetMatrix(eMatrix_Projection, pixel);
    DrawFrame(); // renders the glyphs and uploads the cache
    const GLApi real = g_GL;
    if (!withGL)
        g_GL = GLApi_NoOps();
    for (auto _ : state) {
        DrawFrame();
        if (withGL)
            g_GL.Finish();
    }
    g_GL = real;
    FINALIZE_Font_Main();
    FINALIZE_Graphics_Text();
    GR_Texture_End();
    FreeTextureResources();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kCallsPerFrame);
    state.SetLabel(withGL ? "GL 64x64" : "engine");
}

void BM_FontAdd(benchmark::State& state)
{
    if (!OpenHeadlessGL() || !UseFontBundle()) {
        state.SkipWithError("no headless OpenGL context or no DejaVu Sans");
        return;
    }
    StartRenderCore();
    GR_Texture_Init();
    Font_Init();
    for (auto _ : state) {
        const int id = Font_Add("dejavusans.ttf", 12, false, false, 32, 128);
        state.PauseTiming();
        Font_Delete(id);
        state.ResumeTiming();
    }
    FINALIZE_Font_Main();
    GR_Texture_End();
    StopRenderCore();
}

} // namespace

BENCHMARK(BM_TextDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontAdd)->Unit(benchmark::kMillisecond);
