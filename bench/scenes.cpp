// Scenes run the way a game runs: the game starts through the shell's state machine (on the
// fixed clock, so the splash takes no time), then every iteration is one pass of the shell's own
// loop (Shell_Step: events, one engine frame with its present, and the shell's wait), on the
// real clock with frame pacing off. The time per iteration is the frame time; cpu_us is the CPU
// time of the whole process per frame (the GL driver's threads included), which a loaded machine
// disturbs less than the frame time. The scene is switched inside the running game, so one
// process may run every scene; bench/scenes.sh runs each in a process of its own in a real
// window and can interleave a peer's scenes with them.
//
//   empty          a 1024 x 768 room with nothing in it
//   sprites8       10,000 rotated, scaled, tinted 8 x 8 sprites
//   sprites64      the same with a 64 x 64 sprite
//   scissor        the 64 x 64 sprites under a 1 x 1 scissor: the CPU side of submitting them
//   text           100 lines of 20 characters in DejaVu Sans 12
//   particles      a system of 10,000 built-in-shape particles spread over the room, stepped
//                  and drawn
//   particles_scissor  the same drawn under a 1 x 1 scissor
#include "BenchShell.h"
#include "BenchSprites.h"

#include "../tests/support/BuilderImages.h"
#include "assets/Font.h"
#include "core/CodeTables.h"
#include "core/Random.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "particles/ParticleDraw.h"
#include "particles/ParticleSystems.h"
#include "particles/ParticleTypes.h"
#include "render/DrawColour.h"
#include "assets/GraphicsText.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

namespace {

enum eScene { eScene_Empty, eScene_Sprites8, eScene_Sprites64, eScene_Scissor, eScene_Text, eScene_Particles,
              eScene_ParticlesScissor };

constexpr int kParticles = 10000;
constexpr int kTextLines = 100;
const char* const kText = "The quick brown fox!"; // 20 characters
// The game's sprites: 0 is 64 x 64, 1 is 8 x 8.
constexpr int kSprite64 = 0;
constexpr int kSprite8 = 1;

eScene s_scene = eScene_Empty;
float s_turn = 0.0f;
int s_font = -1;
int s_system = -1;

void Sprites(CInstance* self, int sprite)
{
    for (int i = 0; i < kBenchSpritesPerFrame; ++i) {
        const SBenchSpritePlacement p(i, s_turn);
        KZQSL_draw_sprite_ext(self, sprite, 0, p.x, p.y, p.scale, p.scale, p.angle, (int)p.tint, 0.8f);
    }
}

// Draws under a 1 x 1 scissor, then puts the view's scissor back.
template <typename Draw>
void UnderScissor(Draw draw)
{
    Graphics::Flush();
    g_GL.Scissor(0, 0, 1, 1);
    draw();
    Graphics::Flush();
    Graphics::SetViewPort(old_view_port_x, old_view_port_y, old_view_port_w, old_view_port_h);
}

// The drawer's draw event: the current scene.
void qsl_Object_drawer_Draw_0(CInstance* self, CInstance*)
{
    switch (s_scene) {
    case eScene_Empty:
        break;
    case eScene_Sprites8:
        Sprites(self, kSprite8);
        break;
    case eScene_Sprites64:
        Sprites(self, kSprite64);
        break;
    case eScene_Scissor:
        UnderScissor([self] { Sprites(self, kSprite64); });
        break;
    case eScene_Text:
        GR_Text_Set_Font(s_font);
        Draw_Color = 0xFFFFFF;
        for (int i = 0; i < kTextLines; ++i)
            GR_Text_Draw((float)(i % 4) * 250.0f + 10.0f, (float)(i / 4) * 30.0f + 10.0f, kText, -1, -1);
        break;
    case eScene_Particles:
        ParticleSystem_Draw(s_system);
        break;
    case eScene_ParticlesScissor:
        UnderScissor([] { ParticleSystem_Draw(s_system); });
        break;
    }
    s_turn += 1.0f;
}

void ScenesProject(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    static SCodeBinding s_code[] = {{"qsl_Object_drawer_Draw_0", qsl_Object_drawer_Draw_0}};
    *vars = {nullptr, 0, 0, 0, 1, s_vars, s_funcs, s_code, nullptr};
}

bool StartGame()
{
    return BenchShell_StartGame(
        R"({"header": {"projectName": "Scenes", "windowWidth": 1024, "windowHeight": 768},
        "sprites": [{"name": "s64", "originX": 32, "originY": 32, "frames": [)" +
            SolidImage(64, 64, "40c0ffff") + R"(]}, {"name": "s8", "originX": 4, "originY": 4, "frames": [)" +
            SolidImage(8, 8, "40c0ffff") + R"(]}],
        "objects": [{"name": "drawer", "events": [{"type": "draw", "sub": 0, "code": 0}]}],
        "rooms": [{"name": "room0", "width": 1024, "height": 768, "instances": [{"x": 0, "y": 0, "object": 0}]}]})",
        "scenes", ScenesProject);
}

// DejaVu Sans 12, read from a copy beside the game file (the game's bundle folder); -1 when the
// font is missing.
int AddFont()
{
    const char* name = "bench-scenes-dejavusans.ttf";
    std::error_code e;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               std::filesystem::temp_directory_path() / name,
                               std::filesystem::copy_options::overwrite_existing, e);
    return e ? -1 : Font_Add(name, 12, false, false, 32, 128);
}

// A system of 10,000 particles that move slowly, turn, change size and fade between two colours,
// living longer than any run; it is stepped by the frame and drawn by the drawer. They start one
// at each point of a 100 x 100 grid over the 1024 x 768 room (bench/README.md), so that what is
// drawn covers the room as a peer's scene can.
int MakeParticles()
{
    InitRandom(1);
    const int t = ParticleType_Create();
    ParticleType_Shape(t, 1);
    ParticleType_Life(t, 1 << 30, 1 << 30);
    ParticleType_Speed(t, 0.05f, 0.2f, 0, 0);
    ParticleType_Direction(t, 0, 360, 0.5f, 0);
    ParticleType_Orientation(t, 0, 360, 1, 0, false);
    ParticleType_Size(t, 0.2f, 0.4f, 0, 0);
    ParticleType_Color2(t, 0x0000FF, 0xFF0000);
    ParticleType_Alpha2(t, 1, 0.2f);
    const int s = ParticleSystem_Create(-1, false);
    ParticleSystem_AutomaticDraw(s, false);
    constexpr int kColumns = 100;
    for (int i = 0; i < kParticles; ++i)
        ParticleSystem_Particles_Create(s, ((float)(i % kColumns) + 0.5f) * 10.24f,
                                        ((float)(i / kColumns) + 0.5f) * 7.68f, t, 1);
    return s;
}

// CPU time of the whole process (the driver's threads included), in microseconds.
double ProcessCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

void BM_Scene(benchmark::State& state, eScene scene)
{
    static const bool started = StartGame();
    if (!started) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (scene == eScene_Text && s_font < 0 && (s_font = AddFont()) < 0) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const bool particles = scene == eScene_Particles || scene == eScene_ParticlesScissor;
    if (particles)
        s_system = MakeParticles();
    s_scene = scene;
    const double cpu = ProcessCpuMicros();
    for (auto _ : state)
        Shell_Step();
    state.counters["cpu_us"] = benchmark::Counter(ProcessCpuMicros() - cpu, benchmark::Counter::kAvgIterations);
    s_scene = eScene_Empty;
    if (particles)
        ParticleSystem_Destroy(s_system);
    if (!Run_Running)
        state.SkipWithError("the game stopped");
}

} // namespace

BENCHMARK_CAPTURE(BM_Scene, empty, eScene_Empty)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, sprites8, eScene_Sprites8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, sprites64, eScene_Sprites64)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, scissor, eScene_Scissor)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, text, eScene_Text)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, particles, eScene_Particles)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, particles_scissor, eScene_ParticlesScissor)->UseRealTime()->Unit(benchmark::kMicrosecond);
