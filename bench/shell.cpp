// One shell tick in the running state (the window's frame bracket, one engine frame and the
// present) for a game whose one room of 1024 x 768 is empty, and for one whose object draws
// 10,000 rotated, scaled, tinted 64 x 64 sprites under a 1 x 1 scissor in its draw event; frame
// pacing off. The game starts through the state machine on the fixed clock (so the splash takes
// no time); the ticks are measured on the real clock. Only one game starts per process: run one
// benchmark at a time (--benchmark_filter). Under xvfb-run with SDL_VIDEODRIVER=x11 the frames
// go to a real window; otherwise to SDL's offscreen driver.
#include "BenchShell.h"
#include "BenchSprites.h"

#include "../tests/support/BuilderImages.h"
#include "core/CodeTables.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

#include <benchmark/benchmark.h>

namespace {

bool StartEmptyGame()
{
    return BenchShell_StartGame(R"({"header": {"projectName": "ShellBench", "windowWidth": 1024, "windowHeight": 768},
        "rooms": [{"name": "room0", "width": 1024, "height": 768}]})",
                                "shell");
}

void BM_RunningTick(benchmark::State& state)
{
    static const bool started = StartEmptyGame();
    if (!started) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        Shell_Tick();
}
BENCHMARK(BM_RunningTick)->Unit(benchmark::kMillisecond);

float s_turn = 0.0f;

// The drawer's draw event: the sprites under a 1 x 1 scissor, then the view's scissor again.
void qsl_Object_drawer_Draw_0(CInstance* self, CInstance*)
{
    Graphics::Flush();
    g_GL.Scissor(0, 0, 1, 1);
    for (int i = 0; i < kBenchSpritesPerFrame; ++i) {
        const SBenchSpritePlacement p(i, s_turn);
        KZQSL_draw_sprite_ext(self, 0, 0, p.x, p.y, p.scale, p.scale, p.angle, (int)p.tint, 0.8f);
    }
    Graphics::Flush();
    Graphics::SetViewPort(old_view_port_x, old_view_port_y, old_view_port_w, old_view_port_h);
    s_turn += 1.0f;
}

void SpritesProject(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    static SCodeBinding s_code[] = {{"qsl_Object_drawer_Draw_0", qsl_Object_drawer_Draw_0}};
    *vars = {nullptr, 0, 0, 0, 1, s_vars, s_funcs, s_code, nullptr};
}

bool StartSpritesGame()
{
    return BenchShell_StartGame(R"({"header": {"projectName": "ShellSprites", "windowWidth": 1024, "windowHeight": 768},
        "sprites": [{"name": "s", "frames": [)" + SolidImage(64, 64, "40c0ffff") + R"(]}],
        "objects": [{"name": "drawer", "events": [{"type": "draw", "sub": 0, "code": 0}]}],
        "rooms": [{"name": "room0", "width": 1024, "height": 768, "instances": [{"x": 0, "y": 0, "object": 0}]}]})",
                                "sprites", SpritesProject);
}

void BM_RunningTickSprites(benchmark::State& state)
{
    static const bool started = StartSpritesGame();
    if (!started) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        Shell_Tick();
    state.SetItemsProcessed(state.iterations() * kBenchSpritesPerFrame);
}
BENCHMARK(BM_RunningTickSprites)->Unit(benchmark::kMillisecond);

} // namespace
