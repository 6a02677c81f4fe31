// The logic scene of the engines' usual comparison, run the way a game runs: 1,000, 10,000 or
// 100,000 instances of an object whose compiled step event turns and moves them,
//   dir += turn * dt; x = (x + cos(dir) * 2 + 1024) mod 1024; y = (y + sin(dir) * 2 + 768) mod 768
// (dt fixed at 0.016; dir and turn are instance variables its create event sets to 0 and 1; mod
// is the engine's operator, as compiled and bytecode code share it),
// nothing drawn, in a 1024 x 768 room. The step is written in two styles (the "style" argument):
// 0, direct: the handler reads and writes the cells and the position itself;
// 1, project: as the compiled project writes its events, through its binding (QSLCode.h): a
// stack-trace record with a line per statement, variables through QSL_Self, x and y through
// QSL_GetBuiltIn/QSL_SetBuiltIn with the project's records, values as KZRValue.
// The game starts once through the shell's state machine (on the fixed clock, so the splash
// takes no time) with an empty room; each benchmark creates its instances (create events run)
// and destroys them at its end. BM_LogicUpdate is one game step without the draw pass (the
// update); BM_LogicFrame is one shell tick (events, the whole frame and its present), on the real
// clock with frame pacing off. cpu_us is the CPU time of the whole process per iteration (the GL
// driver's threads included). Under xvfb-run with SDL_VIDEODRIVER=x11 the frames go to a real
// window; otherwise to SDL's offscreen driver.
#include "BenchShell.h"

#include "QSLCode.h"

#include "core/ObjectBase.h"
#include "gameloop/Command.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "vm/VMOperands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

constexpr double DT = 0.016;
constexpr double SPEED = 2.0;
constexpr int SLOT_DIR = 0;
constexpr int SLOT_TURN = 1;
// The objects of the two styles, in the data file's order.
constexpr int OBJECT_DIRECT = 0;
constexpr int OBJECT_PROJECT = 1;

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

void qsl_Object_logic_project_Create_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_logic_project_Create_0", 1);
    QSL_Self(self, SLOT_DIR) = KZRValue(0.0);
    trace.line = 2;
    QSL_Self(self, SLOT_TURN) = KZRValue(1.0);
}

void qsl_Object_logic_project_Step_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_logic_project_Step_0", 1);
    QSL_Self(self, SLOT_DIR) = QSL_Self(self, SLOT_DIR) + QSL_Self(self, SLOT_TURN) * DT;
    trace.line = 2;
    QSL_SetBuiltIn(self, g_VAR_x,
                   KZRValue(VM_Mod(QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)) +
                                       std::cos(QSL_Real(QSL_Self(self, SLOT_DIR))) * SPEED + 1024.0,
                                   1024.0)));
    trace.line = 3;
    QSL_SetBuiltIn(self, g_VAR_y,
                   KZRValue(VM_Mod(QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)) +
                                       std::sin(QSL_Real(QSL_Self(self, SLOT_DIR))) * SPEED + 768.0,
                                   768.0)));
}

// The binding: the project's records of x and y (resolved by name at load) and the four events.
void LogicProject(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {&g_VAR_x, &g_VAR_y, nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    static SCodeBinding s_code[] = {{"qsl_Object_logic_Create_0", qsl_Object_logic_Create_0},
                                    {"qsl_Object_logic_Step_0", qsl_Object_logic_Step_0},
                                    {"qsl_Object_logic_project_Create_0", qsl_Object_logic_project_Create_0},
                                    {"qsl_Object_logic_project_Step_0", qsl_Object_logic_project_Step_0}};
    *vars = {nullptr, 0, 0, 0, 4, s_vars, s_funcs, s_code, nullptr};
}

bool StartGame()
{
    return BenchShell_StartGame(
        R"({"header": {"projectName": "Logic", "windowWidth": 1024, "windowHeight": 768},
        "objects": [{"name": "logic", "events": [{"type": "create", "code": 0}, {"type": "step", "code": 1}]},
                    {"name": "logic_project", "events": [{"type": "create", "code": 2}, {"type": "step", "code": 3}]}],
        "rooms": [{"name": "room0", "width": 1024, "height": 768, "instances": []}]})",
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
    return s_started && Run_Room && Run_Room->m_Active.m_Count == 0;
}

// Runs fn per iteration over range(1) instances of the object of style range(0), made for the
// run and destroyed after it; checks that every step turned the instances.
template <class F>
void RunScene(benchmark::State& state, F fn)
{
    if (!Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int object = state.range(0) ? OBJECT_PROJECT : OBJECT_DIRECT;
    const int64_t instances = state.range(1);
    for (int64_t i = 0; i < instances; ++i)
        Command_Create(object, (float)(i % 640), (float)(i / 640));
    CInstance* first = Run_Room->m_Active.m_pFirst;
    if (!first || Run_Room->m_Active.m_Count != instances) {
        state.SkipWithError("the instances were not made");
        return;
    }
    const double dir = REAL_RValue(first->GetSlotCell(SLOT_DIR));
    const double cpu = ProcessCpuMicros();
    for (auto _ : state)
        fn();
    state.counters["cpu_us"] = benchmark::Counter(ProcessCpuMicros() - cpu, benchmark::Counter::kAvgIterations);
    state.counters["per_instance"] = benchmark::Counter((double)state.iterations() * (double)instances,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (std::fabs(REAL_RValue(first->GetSlotCell(SLOT_DIR)) - dir - (double)state.iterations() * DT) > 1e-6)
        state.SkipWithError("the steps did not turn the instances");
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        Command_Destroy(inst);
    Run_Room->RemoveMarked();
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
BENCHMARK(BM_LogicUpdate)
    ->ArgNames({"style", "instances"})
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LogicFrame(benchmark::State& state) { RunScene(state, [] { Shell_Tick(); }); }
BENCHMARK(BM_LogicFrame)
    ->ArgNames({"style", "instances"})
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
