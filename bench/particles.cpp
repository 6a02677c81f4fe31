// Particles.
// BM_ParticleStep: one step of a system of n particles whose type has gravity, increments of
// speed, direction, angle and size, and a two-colour fade, with and without speed and direction
// wiggles; the particles live longer than the run. Without wiggles it is the work of a common
// particle update with linear, radial and tangential acceleration, spin, and sizes and colours
// over the life. At most the lanes given (8 where the processor has AVX2, else 4) at a time;
// items_per_second counts particles stepped.
// BM_ParticleDraw: drawing a system of n built-in-shape particles (turned, so every corner is
// rotated) and the frame's flush, on the headless context with a 1x1 scissor so rasterising
// stays out: the CPU side of particle drawing. items_per_second counts particles drawn.
// Both run at 1k, 10k and 100k particles to show the cost grows linearly.
// BM_ParticleStream: the step of a system an emitter keeps at about 10k particles, with deaths
// all through the list.
// BM_ParticleSelfSpawn: a population that doubles every generation, held by the system's cap.
#include "../tests/support/RenderCore.h"

#include "render/RomDisk.h"
#include "core/Random.h"
#include "particles/Particles.h"
#include "particles/ParticleSystems.h"
#include "particles/ParticleSystemsInternal.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// A system of n particles of a type that moves, wiggles (when asked) and changes every step;
// the type is the first.
int MakeSystem(int n, bool wiggles = true)
{
    INITIALIZE_Particle_Main();
    InitRandom(1);
    const int t = ParticleType_Create();
    ParticleType_Shape(t, 1);
    ParticleType_Life(t, 1 << 30, 1 << 30);
    ParticleType_Speed(t, 1, 3, 0.001f, wiggles ? 0.5f : 0.0f);
    ParticleType_Direction(t, 0, 360, 0.5f, wiggles ? 10.0f : 0.0f);
    ParticleType_Orientation(t, 0, 360, 1, 5, false);
    ParticleType_Size(t, 0.2f, 0.4f, 0.0001f, 0.05f);
    ParticleType_Gravity(t, 0.05f, 270);
    ParticleType_Color2(t, 0x0000FF, 0xFF0000);
    ParticleType_Alpha2(t, 1, 0.2f);
    const int s = ParticleSystem_Create(-1, true);
    ParticleSystem_Particles_Create(s, 400, 300, t, n);
    return s;
}

void BM_ParticleStep(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const int s = MakeSystem(n, state.range(1) != 0);
    state.counters["lanes"] = ParticleSystem_LimitLanes((int)state.range(2));
    for (auto _ : state)
        ParticleSystem_Update(s);
    benchmark::DoNotOptimize(ParticleSystem_Get(s)->particles.x[0]);
    ParticleSystem_LimitLanes(8);
    INITIALIZE_Particle_Main();
    state.SetItemsProcessed(state.iterations() * n);
}

// An emitter streaming 100 particles a step of the stepped type with lives of 50 to 150 steps.
// items_per_second counts particles stepped.
void BM_ParticleStream(benchmark::State& state)
{
    const int s = MakeSystem(0), t = 0;
    ParticleType_Life(t, 50, 150);
    const int e = ParticleSystem_Emitter_Create(s);
    ParticleSystem_Emitter_Region(s, e, 300, 500, 200, 400, 0, 0);
    ParticleSystem_Emitter_Stream(s, e, t, 100);
    for (int i = 0; i < 300; ++i)
        ParticleSystem_Update(s);
    int64_t stepped = 0;
    for (auto _ : state) {
        stepped += ParticleSystem_Particles_Count(s);
        ParticleSystem_Update(s);
    }
    INITIALIZE_Particle_Main();
    state.SetItemsProcessed(stepped);
}

// A type whose death makes two of itself, streamed one particle a step: the population doubles
// with every generation a step ages until the system's cap stops it. peak_particles is the
// largest count after a step, slowest_step_ms the longest step.
void BM_ParticleSelfSpawn(benchmark::State& state)
{
    INITIALIZE_Particle_Main();
    InitRandom(1);
    const int t = ParticleType_Create();
    ParticleType_Life(t, 1, 1);
    ParticleType_Death(t, 2, t);
    const int s = ParticleSystem_Create(-1, true);
    const int e = ParticleSystem_Emitter_Create(s);
    ParticleSystem_Emitter_Region(s, e, 0, 10, 0, 10, 0, 0);
    ParticleSystem_Emitter_Stream(s, e, t, 1);
    int peak = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ParticleSystem_Update(s);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, ParticleSystem_Particles_Count(s));
    }
    INITIALIZE_Particle_Main();
    state.counters["peak_particles"] = peak;
    state.counters["slowest_step_ms"] = slowest;
}

void BM_ParticleDraw(benchmark::State& state)
{
    if (!OpenHeadlessGL()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const int n = (int)state.range(0);
    StartRenderCore();
    InitTextureResources();
    RomDisk::Init(g_RomDisk);
    Part_CreateTextures();
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    const int s = MakeSystem(n);
    for (int i = 0; i < 3; ++i)
        ParticleSystem_Update(s); // ages, colours and alphas of a running system
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    for (auto _ : state) {
        ParticleSystem_Draw(s);
        Graphics::Flush();
        g_GL.Finish();
    }
    g_GL.Disable(GL_SCISSOR_TEST);
    FINALIZE_Particle_Main();
    FreeTextureResources();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_ParticleStep)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {8}})
    ->ArgsProduct({{10000}, {0, 1}, {4}})
    ->ArgNames({"particles", "wiggles", "lanes"});
BENCHMARK(BM_ParticleStream);
BENCHMARK(BM_ParticleSelfSpawn)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleDraw)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("particles")->Unit(benchmark::kMillisecond);
