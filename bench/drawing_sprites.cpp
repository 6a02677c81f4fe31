// draw_sprite_ext as scripts and compiled code call it: 10,000 rotated, scaled, tinted 64 x 64
// sprites per frame, then the frame's flush. "table" calls the built-in through the function
// table with nine number values, as compiled code calls a built-in it has no direct entry for;
// "direct" calls KZQSL_draw_sprite_ext with typed arguments. "GL, 1x1 scissor" draws on the
// headless context with rasterising kept out and waits for OpenGL at the end of each frame;
// "engine" runs with every OpenGL call a no-op. items_per_second counts sprites.
#include "BenchGL.h"
#include "BenchSprites.h"

#include "assets/Sprite.h"
#include "core/Functions.h"
#include "drawing/functions/GraphicFunctions.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "render/Display.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kSpritesPerFrame = kBenchSpritesPerFrame;

// range(0): 0 through the function table, 1 the direct entry; range(1): 0 no-op OpenGL, 1
// OpenGL with a 1x1 scissor.
void BM_DrawSpriteExt(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool direct = state.range(0) == 1, withGL = state.range(1) == 1;
    StartRenderCore();
    InitTextureResources();
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    InitSpriteTextFunctions();
    int function = -1;
    Code_Function_Find("draw_sprite_ext", &function);
    const int sprite = BenchSprites_Make();
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);

    KZRValue args[9];
    KZRValue* list[9];
    for (int i = 0; i < 9; ++i)
        list[i] = &args[i];
    KZRValue result;
    float turn = 0.0f;
    BenchGL_RunFrames(state, withGL, [&] {
        for (int i = 0; i < kSpritesPerFrame; ++i) {
            const SBenchSpritePlacement p(i, turn);
            if (direct) {
                KZQSL_draw_sprite_ext(nullptr, sprite, 0, p.x, p.y, p.scale, p.scale, p.angle, (int)p.tint, 0.8f);
                continue;
            }
            const double values[9] = {(double)sprite, 0, p.x, p.y, p.scale, p.scale, p.angle, (double)p.tint, 0.8};
            for (int a = 0; a < 9; ++a)
                args[a] = KZRValue(values[a]);
            KZQSL_CallLegacyFunction(nullptr, nullptr, result, 9, function, list);
        }
        Graphics::Flush();
        turn += 1.0f;
    });
    g_GL.Disable(GL_SCISSOR_TEST);
    Sprite_Init();
    FINALIZE_Code_Function();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kSpritesPerFrame);
    state.SetLabel(std::string(direct ? "direct" : "table") + (withGL ? ", GL, 1x1 scissor" : ", engine"));
}

} // namespace

BENCHMARK(BM_DrawSpriteExt)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->ArgNames({"direct", "gl"})
    ->Unit(benchmark::kMillisecond);
