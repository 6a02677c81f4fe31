// The debugger's costs: the same bytecode run in the debug loop (a debugger server exists, so
// every instruction is decoded from its word and passes the single-step test) against the
// release loop, in instructions per second; and the replies to an instance request and an
// update of a paused game whose room holds 1,000 instances.
#include "BenchBytecode.h"
#include "containers/Buffer.h"
#include "core/Code.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "rooms/Room.h"
#include "services/sockets/Socket.h"
#include "vm/DebugWriters.h"
#include "vm/DebuggerLink.h"
#include "vm/VM.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int USER = 100000;
constexpr int ROUNDS = 500;
constexpr int INSTANCES = 1000;

// Code 0: local 0 = 1, then ROUNDS times local 0 = local 0 + 1 (four instructions a round).
std::string Description()
{
    const auto hex = &BenchBytecode_Hex;
    std::string code = hex(0x040F0001u) + ", " + hex(0x07520000u) + ", " + hex(0x4555FFF9u) + ", " + hex(0xA0000000u | USER);
    for (int i = 0; i < ROUNDS; ++i)
        code += ", " + hex(0x41050000u) + ", " + hex(USER) + ", " + hex(0x040F0001u) + ", " + hex(0x0C520000u) + ", " +
                hex(0x4555FFF9u) + ", " + hex(0xA0000000u | USER);
    return R"({"header": {"projectName": "dbgbench"}, "objects": [{"name": "obj"}], "rooms": [{"name": "rm"}],
        "code": [{"name": "count", "locals": 1, "bytecode": [)" + code + R"(]}],
        "variables": {"globalCount": 1, "instanceCount": 1, "localCount": 1, "entries": []}})";
}

// Loads the game once per process; false when it cannot be loaded.
bool Game()
{
    static int s_state = 0;
    if (s_state)
        return s_state > 0;
    s_state = -1;
    if (!BenchBytecode_Start(Description()))
        return false;
    s_state = 1;
    return true;
}

// range(0): 0 the release loop, 1 the debug loop (a server listens; nobody connects).
void BM_BytecodeLoop(benchmark::State& state)
{
    if (!Game()) {
        state.SkipWithError("the game did not load");
        return;
    }
    DbgServer* server = nullptr;
    if (state.range(0)) {
        g_DebuggerServerPort = 0;
        server = new DbgServer(false);
        if (!server->Init()) {
            delete server;
            state.SkipWithError("no server");
            return;
        }
        g_pServer = server;
    }
    CCode code(0, false);
    for (auto _ : state)
        Code_Execute(nullptr, nullptr, &code, nullptr, 0);
    state.counters["instructions"] =
        benchmark::Counter((double)(state.iterations() * (3 + 4 * ROUNDS)), benchmark::Counter::kIsRate);
    delete server;
}
BENCHMARK(BM_BytecodeLoop)->ArgNames({"debug"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The replies the link builds for a paused game of 1,000 instances: range(0) 7 (every
// instance's block) or 11 (the update with the instance ids); written to a socket without a
// connection, so only building them is measured.
void BM_UpdateReply(benchmark::State& state)
{
    if (!Game()) {
        state.SkipWithError("the game did not load");
        return;
    }
    Run_Room->ClearInstances();
    std::string ids;
    for (int i = 0; i < INSTANCES; ++i) {
        CInstance* inst = Run_Room->AddInstance((float)i, 0.0f, 0);
        uint32_t id = inst ? (uint32_t)inst->i_id : 0;
        ids.append((const char*)&id, 4);
    }
    const int command = (int)state.range(0);
    uint32_t count = INSTANCES;
    std::string data = command == 7 ? std::string((const char*)&count, 4) + ids : std::string("\x7F\0\0\0", 4);
    uint32_t head[4] = {DEBUG_PACKET_MAGIC, DEBUG_PACKET_WORD, (uint32_t)(16 + data.size()), (uint32_t)command};
    std::string packet = std::string((const char*)head, 16) + data;
    kzSocket socket(eSocketType_TCP);
    socket.m_pReplyBuffer = new Buffer_Standard(131072, eBuffer_Format_Grow, 1);
    DbgSocket connection = {&socket, false};
    Run_Paused = true;
    for (auto _ : state) {
        socket.m_pReplyBuffer->Seek(0, 0);
        ProcessDebugPacket(&connection, socket.m_pReplyBuffer, (const uint8_t*)packet.data(), (int)packet.size());
    }
    Run_Paused = false;
    state.counters["bytes"] = (double)socket.m_pReplyBuffer->m_Position;
    state.counters["replies"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Run_Room->ClearInstances();
}
BENCHMARK(BM_UpdateReply)->ArgNames({"command"})->Arg(7)->Arg(11)->Unit(benchmark::kMicrosecond);

} // namespace
