// The bytecode interpreter's release loop: instructions per second of local push/pop runs and
// of script call/return pairs, and whole frames of 10,000 instances whose step event is
// bytecode against the same room whose step event is compiled (as in frame.cpp). The step
// stores a number in x (bytecode has no arithmetic instructions yet; the compiled event adds 1).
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
#include "vm/VM.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int USER = 100000;
constexpr int PAIRS = 500;

std::string Hex(uint32_t w)
{
    char text[16];
    snprintf(text, sizeof text, "\"0x%08X\"", w);
    return text;
}

// The game: code 0 the step event (x = 5), code 1 an empty script, code 2 PAIRS calls of it,
// code 3 PAIRS local push/pop pairs. Objects obj_vm (bytecode step) and obj_native.
std::string Description()
{
    std::string step = Hex(0x040F0005u) + ", " + Hex(0x07520000u) + ", " + Hex(0x4555FFFFu) + ", " + Hex(0xA0000000u);
    std::string calls, locals = Hex(0x040F0001u) + ", " + Hex(0x07520000u) + ", " + Hex(0x4555FFF9u) + ", " + Hex(0xA0000000u | USER);
    for (int i = 0; i < PAIRS; ++i) {
        calls += std::string(i ? ", " : "") + Hex(0x59020000u) + ", \"0x000186A0\", " + Hex(0x1E050000u);
        locals += ", " + Hex(0x41050000u) + ", " + Hex(USER) + ", " + Hex(0x4555FFF9u) + ", " + Hex(0xA0000000u | (USER + 1));
    }
    return R"({"header": {"projectName": "vmbench"},
        "objects": [{"name": "obj_vm", "events": [{"type": "step", "code": 0}]}, {"name": "obj_native"}],
        "rooms": [{"name": "rm"}], "scripts": [{"name": "scr_empty", "code": 1}],
        "code": [{"name": "step", "locals": 2, "bytecode": [)" + step + R"(]},
                 {"name": "empty", "bytecode": ["0x1D000000"]},
                 {"name": "calls", "bytecode": [)" + calls + R"(]},
                 {"name": "locals", "locals": 2, "bytecode": [)" + locals + R"(]}],
        "variables": {"globalCount": 1, "instanceCount": 1, "localCount": 2,
                      "entries": [{"name": "x", "scope": -1, "id": -6, "references": [{"code": 0, "at": 8}]}]}})";
}

void qsl_Object_obj_native_Step_0(CInstance* self, CInstance*)
{
    self->i_x += 1.0f;
    benchmark::DoNotOptimize(self);
}
SCodeBinding s_native = {"qsl_Object_obj_native_Step_0", qsl_Object_obj_native_Step_0};

// Loads the game once for every benchmark of the process; false when it cannot be loaded.
bool Game()
{
    static int s_state = 0;
    if (s_state)
        return s_state > 0;
    s_state = -1;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!DataBuilder_Build(Description().c_str(), ".", bytes, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    Timing_Init();
    Init();
    CodeBinding_SetProject(nullptr);
    CodeBinding_Create();
    auto* buffer = (uint8_t*)MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false);
    memcpy(buffer, bytes.data(), bytes.size());
    if (!GetResolution(buffer, (int)bytes.size()) || !LoadGameData(buffer, (int)bytes.size()) || !PrepareGame())
        return false;
    g_bRoomSpeedSync = false;
    Run_Start();
    // The compiled step of obj_native, bound by hand in this bytecode game.
    CEvent* ev = Object_Data(1)->KZCreateEvent(EVENT_STEP, EVENT_STEP_NORMAL);
    ev->m_pCode = new CCode(-1, false);
    ev->m_pCode->m_pBinding = &s_native;
    ev->m_defined = true;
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

// range(0): 1 bytecode step event, 0 compiled.
void BM_StepEvent(benchmark::State& state)
{
    if (!Game()) {
        state.SkipWithError("the game did not load");
        return;
    }
    Run_Room->ClearInstances();
    int obj = state.range(0) ? 0 : 1;
    for (int i = 0; i < 10000; ++i)
        Run_Room->AddInstance((float)(i % 640), (float)(i / 640), obj);
    for (auto _ : state)
        MainLoop_Process();
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Run_Room->ClearInstances();
}
BENCHMARK(BM_StepEvent)->ArgNames({"bytecode"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
