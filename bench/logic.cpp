// The logic scene of the engines' usual comparison, run the way a game runs: 10,000 instances of
// an object whose compiled step event turns and moves them,
//   dir += turn * dt; x = (x + cos(dir) * 2 + 1024) mod 1024; y = (y + sin(dir) * 2 + 768) mod 768
// (dt fixed at 0.016; dir and turn are instance variables its create event sets to 0 and 1; mod
// is the engine's operator, as compiled and bytecode code share it),
// nothing drawn, in a 1024 x 768 room. The game starts through the shell's state machine (on
// the fixed clock, so the splash takes no time). BM_LogicUpdate is one game step without the draw
// pass (the update); BM_LogicFrame is one shell tick (events, the whole frame and its present),
// on the real clock with frame pacing off. cpu_us is the CPU time of the whole process per
// iteration (the GL driver's threads included). Under xvfb-run with SDL_VIDEODRIVER=x11 the
// frames go to a real window; otherwise to SDL's offscreen driver.
#include "BenchShell.h"

#include "core/ObjectBase.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "vm/VMOperands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

constexpr int INSTANCES = 10000;
constexpr double DT = 0.016;
constexpr double SPEED = 2.0;
constexpr int SLOT_DIR = 0;
constexpr int SLOT_TURN = 1;

void qsl_Object_logic_Create_0(CInstance* self, CInstance*)
{
    RV_SetReal(self->GetSlotCell(SLOT_DIR), 0.0);
    RV_SetReal(self->GetSlotCell(SLOT_TURN), 1.0);
}

void qsl_Object_logic_Step_0(CInstance* self, CInstance*)
{
    RValue* dir = self->GetSlotCell(SLOT_DIR);
    const double d = REAL_RValue(dir) + REAL_RValue(self->GetSlotCell(SLOT_TURN)) * DT;
    RV_SetReal(dir, d);
    self->SetPosition((float)VM_Mod(self->i_x + std::cos(d) * SPEED + 1024.0, 1024.0),
                      (float)VM_Mod(self->i_y + std::sin(d) * SPEED + 768.0, 768.0));
}

void LogicProject(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    static SCodeBinding s_code[] = {{"qsl_Object_logic_Create_0", qsl_Object_logic_Create_0},
                                    {"qsl_Object_logic_Step_0", qsl_Object_logic_Step_0}};
    *vars = {nullptr, 0, 0, 0, 2, s_vars, s_funcs, s_code, nullptr};
}

bool StartGame()
{
    std::string instances;
    for (int i = 0; i < INSTANCES; ++i)
        instances += std::string(i ? ", " : "") + R"({"x": )" + std::to_string(i % 640) + R"(, "y": )" +
                     std::to_string(i / 640) + R"(, "object": 0})";
    return BenchShell_StartGame(
        R"({"header": {"projectName": "Logic", "windowWidth": 1024, "windowHeight": 768},
        "objects": [{"name": "logic", "events": [{"type": "create", "code": 0}, {"type": "step", "code": 1}]}],
        "rooms": [{"name": "room0", "width": 1024, "height": 768, "instances": [)" +
            instances + "]}]}",
        "logic", LogicProject);
}

// CPU time of the whole process, in microseconds.
double ProcessCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

// The game, started once for every benchmark of the process; false when it did not start.
bool Started()
{
    static const bool s_started = StartGame();
    return s_started && Run_Room && Run_Room->m_Active.m_Count == INSTANCES;
}

// Runs fn per iteration on the started game; checks that every step turned the instances.
template <class F>
void RunScene(benchmark::State& state, F fn)
{
    if (!Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    CInstance* first = Run_Room->m_Active.m_pFirst;
    const double dir = REAL_RValue(first->GetSlotCell(SLOT_DIR));
    const double cpu = ProcessCpuMicros();
    for (auto _ : state)
        fn();
    state.counters["cpu_us"] = benchmark::Counter(ProcessCpuMicros() - cpu, benchmark::Counter::kAvgIterations);
    state.counters["per_instance"] = benchmark::Counter((double)state.iterations() * INSTANCES,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (std::fabs(REAL_RValue(first->GetSlotCell(SLOT_DIR)) - dir - (double)state.iterations() * DT) > 1e-6)
        state.SkipWithError("the steps did not turn the instances");
}

void BM_LogicUpdate(benchmark::State& state)
{
    RunScene(state, [] {
        const bool drawing = Draw_Automatic;
        Draw_Automatic = false;
        DoAStep();
        Draw_Automatic = drawing;
    });
}
BENCHMARK(BM_LogicUpdate)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LogicFrame(benchmark::State& state) { RunScene(state, [] { Shell_Tick(); }); }
BENCHMARK(BM_LogicFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
