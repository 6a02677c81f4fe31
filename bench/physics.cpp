// 1,000 boxes of 8 x 8 pixels falling in a grid onto a static floor and piling up, one game
// step per iteration: through the engine (CPhysicsWorld::Update with the sub-step, the
// write-back into the instances and the collision events of every touching pair), and the same
// scene stepped by the library alone (b2World::Step). The scene is rebuilt every 300 steps,
// outside the timing; every run is five whole scenes, so that both average the same falling and
// resting phases. steps_per_second is the rate compared.
#include "assets/Sprite.h"
#include "core/Code.h"
#include "core/CodeTables.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"
#include "support/PhysicsShapes.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

namespace {

constexpr int BOXES = 1000;
constexpr int COLUMNS = 50;
constexpr float SCALE = 0.1f; // metres per pixel
constexpr int SCENE_STEPS = 300;

int64_t s_events = 0;
void qsl_Collide(CInstance*, CInstance*) { ++s_events; }
SCodeBinding s_code[] = {{"qsl_Collide", qsl_Collide}};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 1, nullptr, nullptr, s_code, nullptr};

// Where box i starts (pixels).
float BoxX(int i) { return 100.0f + 12.0f * (float)(i % COLUMNS); }
float BoxY(int i) { return 12.0f * (float)(i / COLUMNS); }
constexpr float FLOOR_X = 400.0f, FLOOR_Y = 800.0f, FLOOR_HALF_W = 500.0f, FLOOR_HALF_H = 10.0f;
constexpr float BOX_HALF = 4.0f;

// A physics object drawn with sprite, with a box shape (pixels) and density; its index.
int BoxObject(int sprite, float hw, float hh, float density)
{
    const int index = Object_Add();
    Object_Data(index)->m_spriteindex = sprite;
    PhysicsShape_Box(Object_Data(index), hw, hh, density);
    return index;
}

void AddCollision(int a, int b)
{
    CEvent* ev = Object_Data(a)->KZCreateEvent(EVENT_COLLISION, b);
    ev->m_pCode = new CCode(0, false);
    ev->m_defined = true;
}

// The engine's scene in a running room (its world included).
std::unique_ptr<CRoom> EngineScene()
{
    auto room = std::make_unique<CRoom>();
    room->m_speed = 60;
    room->m_pPhysicsWorld = new CPhysicsWorld(SCALE, 60);
    room->m_pPhysicsWorld->SetGravity(0, 10);
    Run_Room = room.get();
    const int floor = 0, box = 1;
    room->AddInstance(FLOOR_X, FLOOR_Y, floor);
    for (int i = 0; i < BOXES; ++i)
        room->AddInstance(BoxX(i), BoxY(i), box);
    return room;
}

void MakeObjects()
{
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Sprite_Init();
    const int sprite = Sprite_AddEmpty();
    Sprite_Data(sprite)->m_numb = 1;
    Object_Init();
    const int floor = BoxObject(sprite, FLOOR_HALF_W, FLOOR_HALF_H, 0);
    const int box = BoxObject(sprite, BOX_HALF, BOX_HALF, 1);
    AddCollision(box, floor);
    AddCollision(box, box);
    Create_Object_Lists();
}

// The same scene in a library world of its own.
std::unique_ptr<b2World> RawScene()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, 10.0f));
    auto add = [&](float x, float y, float hw, float hh, bool dynamic) {
        b2BodyDef def;
        def.type = dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(x * SCALE, y * SCALE);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw * SCALE, hh * SCALE);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = dynamic ? 1.0f : 0.0f;
        fixture.friction = 0.2f;
        body->CreateFixture(&fixture);
    };
    add(FLOOR_X, FLOOR_Y, FLOOR_HALF_W, FLOOR_HALF_H, false);
    for (int i = 0; i < BOXES; ++i)
        add(BoxX(i), BoxY(i), BOX_HALF, BOX_HALF, true);
    return world;
}

void BM_EngineUpdate(benchmark::State& state)
{
    MakeObjects();
    std::unique_ptr<CRoom> room;
    int64_t steps = 0;
    s_events = 0;
    for (auto _ : state) {
        if (steps++ % SCENE_STEPS == 0) {
            state.PauseTiming();
            room.reset();
            room = EngineScene();
            state.ResumeTiming();
        }
        room->m_pPhysicsWorld->Update(60, false);
    }
    state.counters["steps_per_second"] = benchmark::Counter((double)steps, benchmark::Counter::kIsRate);
    state.counters["events_per_step"] = (double)s_events / (double)steps;
    // The instances' places after the last step: a change that keeps the simulation keeps it.
    double checksum = 0.0;
    for (CInstance* inst = room->m_Active.m_pFirst; inst; inst = inst->i_next)
        checksum += inst->i_x + 3.0 * inst->i_y;
    state.counters["position_checksum"] = checksum;
    room.reset();
    Run_Room = nullptr;
    Object_Init();
    Sprite_Init();
    g_pLLVMVars = nullptr;
}
BENCHMARK(BM_EngineUpdate)->Iterations(5 * SCENE_STEPS)->Unit(benchmark::kMillisecond);

void BM_RawLibraryStep(benchmark::State& state)
{
    std::unique_ptr<b2World> world;
    int64_t steps = 0;
    for (auto _ : state) {
        if (steps++ % SCENE_STEPS == 0) {
            state.PauseTiming();
            world = RawScene();
            state.ResumeTiming();
        }
        world->Step(1.0f / 60.0f, 10, 10);
        world->ClearForces();
    }
    state.counters["steps_per_second"] = benchmark::Counter((double)steps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawLibraryStep)->Iterations(5 * SCENE_STEPS)->Unit(benchmark::kMillisecond);

} // namespace
