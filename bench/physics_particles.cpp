// Physics particles.
// BM_PhysicsParticleStep: one game step of a world holding 10,000 particles of radius 0.1 m
// dropped in a grid onto a static floor (the library step, the particles' step and their
// meeting with the floor), against BM_Box2DCircleStep: the same scene made of 10,000 circle
// bodies of that radius stepped by the library alone. Each runs the same 300 steps: the fall,
// the landing and the pile. steps_per_second is the rate compared.
// BM_ParticleQuads: physics_particle_draw of the 10,000 particles with a 4 x 4 sprite (mode 0),
// against the same 10,000 quads of that sprite drawn one by one through the
// texture-page path (mode 1); both with every OpenGL call a no-op (the engine's CPU cost) and the
// frame's flush. items_per_second counts quads.
#include "../tests/support/RenderCore.h"

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "physics/PhysicsWorld.h"
#include "render/Bitmap32.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/TexturePageDraw.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

namespace {

constexpr int COUNT = 10000;
constexpr int COLUMNS = 100;
constexpr float SCALE = 0.1f;  // metres per pixel
constexpr float RADIUS = 0.1f; // metres
constexpr int SCENE_STEPS = 300;

// Where item i starts (metres): a grid of 100 columns, 0.25 m apart, above the floor.
float StartX(int i) { return 5.0f + 0.25f * (float)(i % COLUMNS); }
float StartY(int i) { return 0.25f * (float)(i / COLUMNS); }

void AddFloor(b2World* world)
{
    b2BodyDef def;
    def.position.Set(17.5f, 40.0f);
    b2Body* floor = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(20.0f, 1.0f);
    floor->CreateFixture(&box, 0.0f);
}

std::unique_ptr<CPhysicsWorld> ParticleScene()
{
    auto world = std::make_unique<CPhysicsWorld>(SCALE, 60);
    AddFloor(world->LibraryWorld());
    world->SetParticleRadius(RADIUS / SCALE);
    for (int i = 0; i < COUNT; ++i)
        world->CreateParticle(0, StartX(i) / SCALE, StartY(i) / SCALE, 0, 0, 0xFFFFFF, 1, 0);
    return world;
}

std::unique_ptr<b2World> CircleScene()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, 10.0f));
    AddFloor(world.get());
    b2CircleShape circle;
    circle.m_radius = RADIUS;
    for (int i = 0; i < COUNT; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(StartX(i), StartY(i));
        world->CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    return world;
}

void BM_PhysicsParticleStep(benchmark::State& state)
{
    std::unique_ptr<CPhysicsWorld> world = ParticleScene();
    int steps = 0;
    for (auto _ : state) {
        if (steps++ == SCENE_STEPS) {
            state.PauseTiming();
            world = ParticleScene();
            steps = 1;
            state.ResumeTiming();
        }
        world->Update(60, false);
    }
    state.counters["steps_per_second"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Box2DCircleStep(benchmark::State& state)
{
    std::unique_ptr<b2World> world = CircleScene();
    int steps = 0;
    for (auto _ : state) {
        if (steps++ == SCENE_STEPS) {
            state.PauseTiming();
            world = CircleScene();
            steps = 1;
            state.ResumeTiming();
        }
        world->Step(1.0f / 60.0f, 10, 10);
    }
    state.counters["steps_per_second"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// A 4 x 4 sprite in the sprite table with its texture and local page entry; its index.
int MakeSprite()
{
    Sprite_Init();
    const int index = Sprite_AddEmpty();
    CSprite& s = *Sprite_Data(index);
    s.m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*), __FILE__, __LINE__, true);
    s.m_ppBitmaps[0] = new CBitmap32(4, 4, 0xFFFFFF);
    s.m_numBitmaps = s.m_numb = 1;
    s.m_width = s.m_height = 4;
    s.m_pName = "bench";
    s.InitTexture();
    s.InitLocalTPE();
    s.ComputeBoundingBox();
    return index;
}

// range(0): 0 the particles, 1 the same quads one by one.
void BM_ParticleQuads(benchmark::State& state)
{
    if (!OpenHeadlessGL()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    StartRenderCore();
    InitTextureResources();
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    const int sprite = MakeSprite();
    std::unique_ptr<CPhysicsWorld> world = ParticleScene();
    KZTPageEntry* entry = Sprite_Data(sprite)->m_ppTPE[0];
    const GLApi real = g_GL;
    g_GL = GLApi_NoOps();
    const bool particles = state.range(0) == 0;
    for (auto _ : state) {
        if (particles) {
            world->DrawParticles(0, 0, sprite, 0);
        } else {
            for (const SPhysicsParticle& p : world->Particles().m_particles)
                GR_Texture_Draw(entry, 0, 0, p.x / SCALE, p.y / SCALE, 1, 1, 0, 0xFFFFFF, 1);
        }
        Graphics::Flush();
    }
    g_GL = real;
    world.reset();
    Sprite_Data(sprite)->Clear();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * COUNT);
    state.SetLabel(particles ? "physics_particle_draw" : "sprite quads");
}

} // namespace

// The same 300 steps each: the fall, the landing and the pile.
BENCHMARK(BM_PhysicsParticleStep)->Iterations(SCENE_STEPS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DCircleStep)->Iterations(SCENE_STEPS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleQuads)->Arg(0)->Arg(1)->ArgName("mode")->Unit(benchmark::kMillisecond);
