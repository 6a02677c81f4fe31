// The bytecode interpreter's release loop: instructions per second of local push/pop runs and
// of script call/return pairs, and whole frames of 10,000 instances whose step event is
// bytecode against the same room whose step event is compiled (as in frame.cpp): a step that
// stores a number in x (the compiled one adds 1), and the logic scenario of the engines'
// usual comparison (dir += turn x dt; x and y moved by cos and sin of dir and wrapped into
// 1024 x 768), also with the profiler on.
#include "BenchBytecode.h"
#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Timing.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Object.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "rooms/Room.h"
#include "vm/Profiler.h"
#include "vm/VM.h"
#include "vm/VMOperands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int USER = 100000;
constexpr int PAIRS = 500;
constexpr int INSTANCES = 10000;
constexpr double DT = 0.016;
constexpr double SPEED = 2.0;

std::string Hex(uint32_t w) { return BenchBytecode_Hex(w); }

// A code block's words with the byte positions of its references to built-in variables and
// functions by name (the builder patches them).
struct SBlock {
    std::vector<uint32_t> words;
    std::vector<std::pair<std::string, int>> variables, functions;

    SBlock& W(uint32_t w)
    {
        words.push_back(w);
        return *this;
    }
    int At() const { return (int)words.size() * 4; }
    // push.v / pop.v.v of self's user variable n.
    SBlock& PushSelf(int n) { return W(0x4005FFFFu).W(0xA0000000u | (uint32_t)(USER + n)); }
    SBlock& PopSelf(int n) { return W(0x4555FFFFu).W(0xA0000000u | (uint32_t)(USER + n)); }
    // push.v / pop.v.v of self's built-in variable.
    SBlock& PushBuiltin(const char* name)
    {
        variables.push_back({name, At()});
        return W(0x4005FFFFu).W(0xA0000000u);
    }
    SBlock& PopBuiltin(const char* name)
    {
        variables.push_back({name, At()});
        return W(0x4555FFFFu).W(0xA0000000u);
    }
    // push.d
    SBlock& PushDouble(double d)
    {
        uint32_t half[2];
        memcpy(half, &d, sizeof d);
        return W(0x40000000u).W(half[0]).W(half[1]);
    }
    // call.i of a built-in function by name.
    SBlock& Call(const char* name, int argc)
    {
        functions.push_back({name, At()});
        return W(0x59020000u | (uint32_t)argc).W(0);
    }
    std::string Json() const
    {
        std::string s;
        for (size_t i = 0; i < words.size(); ++i)
            s += (i ? ", " : "") + Hex(words[i]);
        return s;
    }
};

// Word of a computing instruction: opcode, left and right types.
constexpr uint32_t Op(int opcode, int left, int right) { return (uint32_t)opcode << 24 | (uint32_t)left << 20 | (uint32_t)right << 16; }
constexpr int MUL = 8, MOD = 11, ADD = 12, D = 0, V = 5;

// The logic step: dir += turn * dt; x = (x + cos(dir) * speed + 1024) mod 1024; y likewise
// with sin and 768.
SBlock LogicStep()
{
    SBlock b;
    b.PushSelf(0).PushSelf(1).PushDouble(DT).W(Op(MUL, V, D)).W(Op(ADD, V, V)).PopSelf(0);
    const char* axes[2][2] = {{"x", "cos"}, {"y", "sin"}};
    const double sizes[2] = {1024.0, 768.0};
    for (int a = 0; a < 2; ++a) {
        b.PushBuiltin(axes[a][0]).PushSelf(0).Call(axes[a][1], 1).PushDouble(SPEED).W(Op(MUL, V, D)).W(Op(ADD, V, V));
        b.PushDouble(sizes[a]).W(Op(ADD, V, D)).PushDouble(sizes[a]).W(Op(MOD, V, D)).PopBuiltin(axes[a][0]);
    }
    return b;
}

// The logic objects' create event: dir = 0; turn = 1 (per second).
SBlock LogicCreate()
{
    SBlock b;
    b.W(0x040F0000u).W(0x07520000u).PopSelf(0).W(0x040F0001u).W(0x07520000u).PopSelf(1);
    return b;
}

// The game: code 0 the store step event (x = 5), code 1 an empty script, code 2 PAIRS calls of
// it, code 3 PAIRS local push/pop pairs, code 4 the logic step, code 5 the logic create event.
// Objects obj_vm (bytecode store step), obj_native, obj_logic (bytecode logic) and
// obj_logic_native.
std::string Description()
{
    std::string step = Hex(0x040F0005u) + ", " + Hex(0x07520000u) + ", " + Hex(0x4555FFFFu) + ", " + Hex(0xA0000000u);
    std::string calls, locals = Hex(0x040F0001u) + ", " + Hex(0x07520000u) + ", " + Hex(0x4555FFF9u) + ", " + Hex(0xA0000000u | USER);
    for (int i = 0; i < PAIRS; ++i) {
        calls += std::string(i ? ", " : "") + Hex(0x59020000u) + ", \"0x000186A0\", " + Hex(0x1E050000u);
        locals += ", " + Hex(0x41050000u) + ", " + Hex(USER) + ", " + Hex(0x4555FFF9u) + ", " + Hex(0xA0000000u | (USER + 1));
    }
    const SBlock logic = LogicStep(), create = LogicCreate();
    auto refs = [](const std::vector<std::pair<std::string, int>>& list, const std::string& name, int code) {
        std::string s;
        for (const auto& [n, at] : list)
            if (n == name)
                s += ", {\"code\": " + std::to_string(code) + ", \"at\": " + std::to_string(at) + "}";
        return s;
    };
    return R"({"header": {"projectName": "vmbench"},
        "objects": [{"name": "obj_vm", "events": [{"type": "step", "code": 0}]}, {"name": "obj_native"},
                    {"name": "obj_logic", "events": [{"type": "create", "code": 5}, {"type": "step", "code": 4}]},
                    {"name": "obj_logic_native", "events": [{"type": "create", "code": 5}]}],
        "rooms": [{"name": "rm"}], "scripts": [{"name": "scr_empty", "code": 1}],
        "code": [{"name": "step", "locals": 2, "bytecode": [)" + step + R"(]},
                 {"name": "empty", "bytecode": ["0x1D000000"]},
                 {"name": "calls", "bytecode": [)" + calls + R"(]},
                 {"name": "locals", "locals": 2, "bytecode": [)" + locals + R"(]},
                 {"name": "logic", "bytecode": [)" + logic.Json() + R"(]},
                 {"name": "logic_create", "bytecode": [)" + create.Json() + R"(]}],
        "functions": {"entries": [{"name": "cos", "references": [)" + refs(logic.functions, "cos", 4).substr(2) + R"(]},
                                  {"name": "sin", "references": [)" + refs(logic.functions, "sin", 4).substr(2) + R"(]}]},
        "variables": {"globalCount": 1, "instanceCount": 2, "localCount": 2,
                      "entries": [{"name": "x", "scope": -1, "id": -6, "references": [{"code": 0, "at": 8})" +
           refs(logic.variables, "x", 4) + R"(]},
                                  {"name": "y", "scope": -1, "id": -6, "references": [)" + refs(logic.variables, "y", 4).substr(2) +
           R"(]}]}})";
}

void qsl_Object_obj_native_Step_0(CInstance* self, CInstance*)
{
    self->i_x += 1.0f;
    benchmark::DoNotOptimize(self);
}
SCodeBinding s_native = {"qsl_Object_obj_native_Step_0", qsl_Object_obj_native_Step_0};

// The logic step as compiled code: the same variables through the instance's cells, and the
// engine's mod operator as the bytecode's op_mod uses it.
void qsl_Object_obj_logic_native_Step_0(CInstance* self, CInstance*)
{
    RValue* dir = self->GetSlotCell(0);
    RValue* turn = self->GetSlotCell(1);
    const double d = REAL_RValue(dir) + REAL_RValue(turn) * DT;
    dir->val = d;
    self->SetPosition((float)VM_Mod(self->i_x + std::cos(d) * SPEED + 1024.0, 1024.0),
                      (float)VM_Mod(self->i_y + std::sin(d) * SPEED + 768.0, 768.0));
}
SCodeBinding s_logicNative = {"qsl_Object_obj_logic_native_Step_0", qsl_Object_obj_logic_native_Step_0};

void BindNativeStep(int object, SCodeBinding* binding)
{
    CEvent* ev = Object_Data(object)->KZCreateEvent(EVENT_STEP, EVENT_STEP_NORMAL);
    ev->m_pCode = new CCode(-1, false);
    ev->m_pCode->m_pBinding = binding;
    ev->m_defined = true;
}

// Loads the game once for every benchmark of the process; false when it cannot be loaded.
bool Game()
{
    static int s_state = 0;
    if (s_state)
        return s_state > 0;
    s_state = -1;
    if (!BenchBytecode_Start(Description()))
        return false;
    // The compiled steps of obj_native and obj_logic_native, bound by hand in this bytecode game.
    BindNativeStep(1, &s_native);
    BindNativeStep(3, &s_logicNative);
    Create_Object_Lists();
    s_state = 1;
    return true;
}

// Runs code entry n once per iteration; items are the instructions run.
void RunEntry(benchmark::State& state, int n, int64_t instructions)
{
    if (!Game()) {
        state.SkipWithError("the game did not load");
        return;
    }
    CCode code(n, false);
    for (auto _ : state)
        Code_Execute(nullptr, nullptr, &code, nullptr, 0);
    state.counters["instructions"] = benchmark::Counter((double)(state.iterations() * instructions), benchmark::Counter::kIsRate);
}

void BM_LocalPushPop(benchmark::State& state) { RunEntry(state, 3, 2 + 2 * PAIRS); }
BENCHMARK(BM_LocalPushPop)->Unit(benchmark::kMicrosecond);

// Each pair: the call, the script's exit, the pop of its value.
void BM_ScriptCallReturn(benchmark::State& state)
{
    RunEntry(state, 2, 3 * PAIRS);
    state.counters["pairs"] = benchmark::Counter((double)(state.iterations() * PAIRS), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptCallReturn)->Unit(benchmark::kMicrosecond);

// Frames of INSTANCES instances of an object; items are instances stepped.
void RunFrames(benchmark::State& state, int object)
{
    if (!Game()) {
        state.SkipWithError("the game did not load");
        return;
    }
    Run_Room->ClearInstances();
    CInstance* first = nullptr;
    for (int i = 0; i < INSTANCES; ++i) {
        CInstance* inst = Run_Room->AddInstance((float)(i % 640), (float)(i / 640), object);
        Perform_Event(inst, inst, EVENT_CREATE, 0);
        first = first ? first : inst;
    }
    for (auto _ : state)
        MainLoop_Process();
    // The logic objects turn by turn x dt each frame.
    const RValue* dir = object >= 2 ? first->GetSlotCell(0) : nullptr;
    if (dir && std::fabs(REAL_RValue(dir) - (double)state.iterations() * DT) > 1e-6)
        state.SkipWithError("the step did not compute the direction");
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["per_instance"] = benchmark::Counter((double)state.iterations() * INSTANCES,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Run_Room->ClearInstances();
}

// range(0): 1 bytecode step event, 0 compiled.
void BM_StepEvent(benchmark::State& state) { RunFrames(state, state.range(0) ? 0 : 1); }
BENCHMARK(BM_StepEvent)->ArgNames({"bytecode"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The logic scenario; range(0): 1 bytecode, 0 compiled.
void BM_LogicStep(benchmark::State& state) { RunFrames(state, state.range(0) ? 2 : 3); }
BENCHMARK(BM_LogicStep)->ArgNames({"bytecode"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bytecode logic scenario with the profiler off (0) and on (1), in dump mode without
// reports: the difference is the cost of the timing nodes (a code block and two built-in calls
// per instance, and the engine sections of the frame).
void BM_LogicStepProfiled(benchmark::State& state)
{
    if (state.range(0))
        g_Profiler.Init("/nonexistent-folder/profile.txt", 0);
    RunFrames(state, 2);
    if (state.range(0))
        state.counters["frames_profiled"] = g_Profiler.FrameCount();
    g_Profiler.Clean();
}
BENCHMARK(BM_LogicStepProfiled)->ArgNames({"profiling"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The load check of one large block: 100,000 repetitions of a statement that reads self's
// variable, adds to it, stores it, compares it and branches (1.4 million words), checked as a
// data file's code entry is at load. Words checked per second.
void BM_LoadCheck(benchmark::State& state)
{
    const uint32_t ref = 0xA0000000u | (uint32_t)USER;
    const uint32_t unit[] = {0x4005FFFFu, ref, 0x040F0002u, 0x07520000u, 0x0C550000u, 0x06050000u, 0x4555FFFFu,
                             ref,         0x040F0000u, 0x07520000u, 0x15550300u, 0x18000002u, 0x16000001u, 0x1E050000u};
    std::vector<uint32_t> words;
    for (int i = 0; i < 100000; ++i)
        words.insert(words.end(), std::begin(unit), std::end(unit));
    words.push_back(0x1D000000u);
    const uint32_t size = (uint32_t)(words.size() * 4);
    for (auto _ : state) {
        uint32_t at = 0;
        const char* error = VMBuffer_Check((const uint8_t*)words.data(), size, -1, &at);
        if (error)
            state.SkipWithError(error);
        benchmark::DoNotOptimize(error);
    }
    state.counters["words"] = benchmark::Counter((double)words.size() * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadCheck)->Unit(benchmark::kMillisecond);

} // namespace
