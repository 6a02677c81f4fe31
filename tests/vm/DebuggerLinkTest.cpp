// The debugger link through a client over loopback: the commands and their replies, a
// breakpoint that stops a builder-made bytecode game before its instruction, watches, the
// disconnect, requests that do not fit their packets, replies larger than the peer takes at
// once, replies past the limit, data that is no request, and the background loop's break
// words.
#include "DebugClient.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "core/Functions.h"
#include "core/Timing.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/CommandLine.h"
#include "rooms/Room.h"
#include "services/sockets/Server.h"
#include "support/ErrorLines.h"
#include "support/WaitUntil.h"
#include "vm/Profiler.h"

#include <thread>

namespace {

using bc::Ref;
using bc::USER;

class DebugLink : public DebugLinkGame {};

// c0 stores 5 in local 0 and calls scr_b (c1) with the argument 3; c1 stores 9 in its local 0,
// then 7 in self's variable 0 (the pop at byte 24, the breakpoint's instruction).
std::vector<CAsm> CallerAndScript()
{
    std::vector<CAsm> blocks(2);
    blocks[0].PushNumber(5).PopV(-7, Ref(USER)).PushNumber(3).Call(CALL_INDEX_SCRIPT, 1).PopNull().Exit();
    blocks[1].PushNumber(9).PopV(-7, Ref(USER)).PushNumber(7).PopV(-1, Ref(USER)).Exit();
    return blocks;
}
const char* kScript = R"(, "scripts": [{"name": "scr_b", "code": 1}])";
constexpr uint32_t BREAK_AT = 24;

// A watch request item: id, name, code, then no variables, functions, strings or patches.
std::string Watch(uint32_t id, const std::vector<uint32_t>& code, const std::string& tail = "")
{
    std::string bytes;
    for (uint32_t w : code)
        bytes += Words({w});
    std::string name = "w" + std::to_string(id);
    return Words({id, (uint32_t)name.size() + 1}) + name + std::string(1, '\0') + Words({(uint32_t)bytes.size()}) + bytes +
           (tail.empty() ? Words({0, 0, 0, 0}) : tail);
}

TEST_F(DebugLink, AnswersTheCommandsOfAConnectedDebugger)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();

    // The selected instance: always none.
    EXPECT_EQ(Ask(DebugPacket(15)), Words({0xBE11C0DE, 16, 15, 0xFFFFFFFF}));

    // A ping echoes its word and carries the console output.
    bool forwarding = g_bSendDebuggerOutput;
    g_bSendDebuggerOutput = true;
    dbg_csol->Output("hello debugger\n");
    g_bSendDebuggerOutput = forwarding;
    std::string ping = Ping(0xABCD1234);
    ReplyReader p(ping);
    EXPECT_EQ(p.U32(), DEBUG_PACKET_MAGIC);
    EXPECT_EQ(p.U32(), ping.size());
    EXPECT_EQ(p.U32(), 1u);
    EXPECT_EQ(p.U32(), 0u) << "not paused";
    EXPECT_EQ(p.U32(), 0xABCD1234u);
    p.Skip(4 + 4 + 8);
    EXPECT_NE(p.String().find("hello debugger\n"), std::string::npos);
    EXPECT_EQ(p.U32(), 0u) << "no profiler stream";
    EXPECT_TRUE(p.AtEnd());

    // Block 5 of a 3000-byte buffer: the last block.
    int buffer = CreateBuffer(3000, eBuffer_Format_Fixed, 1);
    for (int i = 0; i < 3000; ++i)
        GetIBuffer(buffer)->m_pData[i] = (uint8_t)i;
    std::string reply = Ask(DebugPacket(16, Words({1, (uint32_t)buffer, 5})));
    ReplyReader b(reply, 12);
    EXPECT_EQ(b.U32(), 1u);
    EXPECT_EQ(b.U32(), (uint32_t)buffer);
    EXPECT_EQ(b.U32(), 3000u);
    b.Skip(12); // kind, alignment, position
    EXPECT_EQ(b.U32(), 2048u);
    EXPECT_EQ(b.U32(), 952u);
    EXPECT_EQ((uint8_t)reply[b.At()], (uint8_t)2048);
    b.Skip(952);
    EXPECT_TRUE(b.AtEnd());
    FreeIBuffer(buffer);

    // A list of 60: a page from -1 is empty, from 20 it holds 40 elements.
    auto* list = new CDS_List();
    for (int i = 0; i < 60; ++i) {
        KZRValue v((double)i);
        list->Add(&v);
    }
    int id = DS_AddList(list);
    struct Page {
        int32_t first;
        uint32_t sent;
    } pages[] = {{-1, 0}, {20, 40}, {59, 1}, {60, 0}};
    for (const Page& page : pages) {
        std::string r = Ask(DebugPacket(13, Words({1, 0, (uint32_t)id, (uint32_t)page.first})));
        ReplyReader d(r, 12);
        EXPECT_EQ(d.U32(), 1u);
        d.Skip(12); // kind, id, start
        EXPECT_EQ(d.U32(), 60u);
        EXPECT_EQ(d.U32(), page.sent) << page.first;
        for (uint32_t k = 0; k < page.sent; ++k)
            EXPECT_EQ(d.ReadValue().number, page.first + k);
        EXPECT_TRUE(d.AtEnd());
    }

    // Poking element 3 changes it; a position past the end is refused.
    EXPECT_EQ(Ask(DebugPacket(17, Words({0, (uint32_t)id, 3, 0, 0}) + F64s(99.5))), Words({0xBE11C0DE, 16, 17, 1}));
    EXPECT_EQ(list->GetValue(3)->val, 99.5);
    EXPECT_EQ(Ask(DebugPacket(17, Words({0, (uint32_t)id, 60, 0, 1, 2}) + std::string("x\0", 2))), Words({0xBE11C0DE, 16, 17, 0}));
    DS_DestroyList(id);

    // A batch of a ping and an update answers both, each after its command number.
    std::string batch = Ask(DebugPacket(19, Words({2, 1, 77, 2, 11, 0})));
    ReplyReader c(batch, 8);
    EXPECT_EQ(c.U32(), 19u);
    EXPECT_EQ(c.U32(), 2u);
    EXPECT_EQ(c.U32(), 1u);
    c.Skip(4);
    EXPECT_EQ(c.U32(), 77u);
    c.Skip(4 + 4 + 8);
    c.String();
    c.U32();
    EXPECT_EQ(c.U32(), 11u);
    EXPECT_EQ(c.U32(), 0u) << "running: the real-time state follows";
    EXPECT_EQ(c.U32(), 0u) << "no globals asked for";
    c.Skip(24);
    EXPECT_EQ(c.U32(), 0u) << "no instances asked for";
    EXPECT_TRUE(c.AtEnd());

    // Restart.
    Tell(DebugPacket(14));
    EXPECT_EQ(New_Room, -200);
    New_Room = -1;
}

TEST_F(DebugLink, ABreakpointStopsTheGameBeforeItsInstruction)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    CCode caller(0, false), script(1, false);
    CInstance* self = Instance_Find(100001);
    ASSERT_NE(self, nullptr);
    const uint64_t scriptAddress = 2ull << 32;
    Tell(DebugPacket(9, Words({1}) + U64s(scriptAddress + BREAK_AT) + Words({1})));
    EXPECT_EQ(VM::BreakpointCount(), 1);

    // The client, while the game stands at the breakpoint: an update, watches, then run.
    std::string update, watches;
    std::thread client([&] {
        auto ask = [&](const std::string& packet) { return AskWaiting(packet); };
        update = ask(DebugPacket(11, Words({(uint32_t)(DBG_STATE_LOCALS | DBG_STATE_SELF | DBG_STATE_CALLSTACK)})));
        // Local 0 of the stopped frame, then code that fails its check, then code that fails
        // when it runs.
        std::vector<uint32_t> local = {bc::Word(1, 5, 0, 0, true), (uint32_t)USER, bc::Word(28, 5, 0, 0, false)};
        std::vector<uint32_t> unsound = {0x16000010u};
        std::vector<uint32_t> failing = {bc::Word(4, 15, 0, -1, false), 0xFF0FFFFFu, bc::Word(28, 5, 0, 0, false)};
        watches = ask(DebugPacket(10, Words({3}) + Watch(1, local) + Watch(2, unsound) + Watch(3, failing)));
        m_peer.Send(DebugPacket(4));
    });
    KZRValue result;
    Code_Execute(self, self, &caller, &result, 0);
    client.join();

    RValue* stored = self->GetSlotCell(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->val, 7.0) << "the instruction ran with its operand after the stop";
    EXPECT_FALSE(Run_Paused);

    ReplyReader u(update, 12);
    EXPECT_EQ(u.U32(), 1u) << "paused";
    u.Skip(4 + 8);
    EXPECT_EQ(u.U64(), scriptAddress);
    EXPECT_EQ(u.U32(), BREAK_AT);
    EXPECT_EQ(u.U32(), 100001u);
    EXPECT_EQ(u.U32(), 100001u);
    auto locals = u.Variables();
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(locals[0].first, 200000);
    EXPECT_EQ(locals[0].second.number, 9.0);
    EXPECT_EQ(u.U32(), 1u) << "self's instance block follows";
    EXPECT_EQ(u.U32(), 100001u) << "id";
    EXPECT_EQ(u.U32(), 0u) << "object_index";
    u.Skip(77 * 4);
    EXPECT_TRUE(u.Variables().empty()) << "self's variable 0 is not set yet";
    // The call stack: the script's argument, then c0's frame with its local.
    EXPECT_EQ(u.U32(), 1u);
    EXPECT_EQ(u.ReadValue().number, 3.0);
    EXPECT_EQ(u.U32(), 1u) << "one caller frame";
    EXPECT_EQ(u.U64(), 1ull << 32);
    EXPECT_EQ(u.U32(), 32u) << "the caller goes on after its call";
    u.Skip(8);
    EXPECT_EQ(u.U32(), 0u) << "the caller's arguments";
    auto callerLocals = u.Variables();
    ASSERT_EQ(callerLocals.size(), 1u);
    EXPECT_EQ(callerLocals[0].second.number, 5.0);

    ReplyReader w(watches, 12);
    EXPECT_EQ(w.U32(), 3u);
    EXPECT_EQ(w.U32(), 1u);
    EXPECT_EQ(w.ReadValue().number, 9.0);
    for (uint32_t id : {2u, 3u}) {
        EXPECT_EQ(w.U32(), id);
        EXPECT_EQ(w.ReadValue().text, "Unable to evaluate");
    }
    EXPECT_TRUE(w.AtEnd());
}

// Line table entries, one line a record: the k-th offset starts line k + 1 (position 3k).
std::vector<std::pair<int, int>> OneLineEach(std::initializer_list<int> offsets)
{
    std::vector<std::pair<int, int>> lines;
    for (int offset : offsets)
        lines.push_back({offset, 3 * (int)lines.size()});
    return lines;
}

TEST_F(DebugLink, StepsIntoOverAndOutOfAScriptCall)
{
    std::vector<CAsm> blocks = CallerAndScript();
    for (CAsm& block : blocks)
        for (char c = 'a'; c < 'm'; ++c)
            block.m_source += std::string(1, c) + "\\r\\n";
    blocks[0].m_lines = OneLineEach({0, 4, 8, 16, 20, 24, 32, 36});
    blocks[1].m_lines = OneLineEach({0, 4, 8, 16, 20, 24, 32});
    Load(RoomGame(blocks, kScript));
    Connect();
    CCode caller(0, false);
    CInstance* self = Instance_Find(100001);
    Tell(DebugPacket(9, Words({1}) + U64s((1ull << 32) + 24) + Words({1})));

    struct Stop {
        uint64_t address;
        uint32_t pos;
        bool operator==(const Stop& o) const { return address == o.address && pos == o.pos; }
    };
    std::vector<Stop> stops;
    // Where the game stands once it is paused again (an update served in the same poll as a
    // step still sees it running).
    auto pausedAt = [&]() -> Stop {
        for (int tries = 0; tries < 10; ++tries) {
            ReplyReader u(AskWaiting(DebugPacket(11, Words({0}))), 12);
            if (u.U32() != 1)
                continue;
            u.Skip(12);
            uint64_t address = u.U64();
            return {address, u.U32()};
        }
        return {0, 0};
    };
    // The steps of two runs of c0 (each stops at the breakpoint first), then run.
    std::vector<std::vector<int>> runs = {{0, 2}, {1}};
    for (const std::vector<int>& steps : runs) {
        std::thread client([&] {
            stops.push_back(pausedAt());
            for (int type : steps) {
                m_peer.Send(DebugPacket(6, Words({(uint32_t)type})));
                stops.push_back(pausedAt());
            }
            m_peer.Send(DebugPacket(4));
        });
        KZRValue result;
        Code_Execute(self, self, &caller, &result, 0);
        client.join();
    }
    std::vector<Stop> expected = {
        {1ull << 32, 24}, {2ull << 32, 0}, {1ull << 32, 32}, // the call, into the script, out again
        {1ull << 32, 24}, {1ull << 32, 32},                  // the call, over it
    };
    ASSERT_EQ(stops.size(), expected.size());
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_TRUE(stops[i] == expected[i]) << i << ": " << (stops[i].address >> 32) << " " << stops[i].pos;
    EXPECT_EQ(self->GetSlotCell(0)->val, 7.0);
}

TEST_F(DebugLink, APingEnablesTheProfilerAndFetchesItsFrameRecords)
{
    Load(RoomGame(CallerAndScript(), kScript));
    g_Profiler.Init(nullptr, 0); // the stream mode of a game waiting for its debugger
    Connect();
    Ask(DebugPacket(1, Words({1, 3})));
    for (int frame = 0; frame < 3; ++frame)
        MainLoop_Process();
    ReplyReader p(Ask(DebugPacket(1, Words({2, 2}))), 16);
    EXPECT_EQ(p.U32(), 2u);
    p.Skip(4 + 4 + 8); // frame rate, heap, 0
    p.String();
    EXPECT_EQ(p.S32(), 3) << "frames";
    p.Skip(12);
    int32_t nodes = p.S32();
    p.Skip(nodes > 1 ? 20 * (size_t)nodes : 0);
    EXPECT_EQ(p.U32(), 1u) << "the stream's frame records follow";
    EXPECT_FALSE(g_bProfile);
    EXPECT_FALSE(g_Profiler.IsEnabled()) << "the second ping turned it off";
    g_Profiler.Clean();
}

TEST_F(DebugLink, ItsOwnThreadServesTheLinkWhileADialogBlocks)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    DebuggerRunBackgroundMessageLoop();
    DebuggerRunBackgroundMessageLoop(); // once only
    // Nothing on this thread serves the link meanwhile.
    ReplyReader p(AskWaiting(DebugPacket(1, Words({99, 2}))), 16);
    DebuggerStopBackgroundMessageLoop();
    EXPECT_EQ(p.U32(), 99u);
}

TEST_F(DebugLink, TheAnnouncementGoesOutAtMostTwiceASecond)
{
    Load(RoomGame(CallerAndScript(), kScript));
    RawPeer listener;
    char address[] = "127.0.0.1";
    g_pszDebuggerIP = address;
    g_DebuggerIPPort = listener.BindUdp();
    // On a clock of the test's own: a ping at the same moment as the first and one exactly half a
    // second after it stay home; the next one goes out. (A datagram on the loopback has arrived
    // when its send returns.)
    static int64_t s_now;
    s_now = 5000000;
    Timing_SetClock([] { return s_now; });
    testing::internal::CaptureStdout();
    DebuggerCreateIPSocket();
    DebuggerPingIP();
    DebuggerPingIP();
    s_now += 500000;
    DebuggerPingIP();
    std::string first = listener.Receive();
    std::string early = listener.Receive(10);
    s_now += 1;
    DebuggerPingIP();
    std::string later = listener.Receive();
    DebuggerDestroyIPSocket();
    std::string out = testing::internal::GetCapturedStdout();
    Timing_SetClock(nullptr);
    g_pszDebuggerIP = nullptr;
    EXPECT_EQ(first, Framed("WZV:Ping"));
    EXPECT_EQ(early, "") << "a ping went out within half a second of the last";
    EXPECT_EQ(later, Framed("WZV:Ping"));
    EXPECT_NE(out.find("PingIP 127.0.0.1 Port:"), std::string::npos) << out;
}

TEST(DebugOutput, ATextThatDoesNotFitIsDroppedWhole)
{
    Buffer_Standard reply(64, eBuffer_Format_Grow, 1);
    Debug_WriteOutput(&reply); // empties what earlier tests left
    reply.Seek(0, 0);
    std::string big(20000, 'x');
    Debug_BufferOutput(big.c_str());
    Debug_BufferOutput(big.c_str());
    Debug_BufferOutput("tail");
    Debug_WriteOutput(&reply);
    std::string bytes((const char*)reply.m_pData, (size_t)reply.m_Position);
    ReplyReader r(bytes);
    EXPECT_EQ(r.String(), big + "tail");
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(DebugLink, ADisconnectResumesTheGameAndClearsTheBreakpoints)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    CCode caller(0, false);
    Tell(DebugPacket(3));
    Tell(DebugPacket(9, Words({1}) + U64s((1ull << 32) + 8) + Words({1})));
    EXPECT_TRUE(Run_Paused);
    EXPECT_EQ(VM::BreakpointCount(), 1);
    m_peer.Close();
    // The end of the stream is waiting for the server's next poll.
    for (int round = 0; round < 200 && DebuggerIsConnected(); ++round)
        TickDebugger();
    EXPECT_FALSE(DebuggerIsConnected());
    EXPECT_FALSE(Run_Paused);
    EXPECT_EQ(VM::BreakpointCount(), 0);
    EXPECT_TRUE(g_bRoomSpeedSync) << "room-speed sync is back on";
    g_bRoomSpeedSync = false;
}

TEST_F(DebugLink, RequestsThatDoNotFitAreDroppedOrAnsweredWithMarkers)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    CCode caller(0, false);
    testing::internal::CaptureStdout();
    // Counts larger than the packet: dropped, the link goes on.
    for (int command : {7, 8, 10, 12, 13, 16, 18})
        EXPECT_TRUE(m_peer.Send(DebugPacket(command, Words({0x40000000}))));
    EXPECT_TRUE(m_peer.Send(DebugPacket(19, Words({3, 7, 1}))));
    EXPECT_TRUE(m_peer.Send(DebugPacket(17, Words({0, 0, 0}))));
    std::string ping = Ping(42);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("does not fit its packet"), std::string::npos) << out;
    ReplyReader p(ping, 8);
    EXPECT_EQ(p.U32(), 1u) << "the ping's reply comes first: the others were dropped";
    // Breakpoints at addresses that name no instruction start of a loaded block.
    Tell(DebugPacket(9, Words({4}) + U64s(99ull << 32) + Words({1}) + U64s((1ull << 32) + 2) + Words({1}) +
                              U64s((1ull << 32) + 12) + Words({1}) + U64s(0) + Words({1})));
    EXPECT_EQ(VM::BreakpointCount(), 0);

    // Unknown handles and ids: the markers.
    ReplyReader objects(Ask(DebugPacket(8, Words({1}) + U64s(12345))), 12);
    EXPECT_EQ(objects.U32(), 1u);
    EXPECT_EQ(objects.U64(), 12345u);
    EXPECT_EQ(objects.U32(), 0u);
    ReplyReader arrays(Ask(DebugPacket(12, Words({1}) + U64s(777) + Words({0}))), 12);
    EXPECT_EQ(arrays.U32(), 1u);
    arrays.Skip(8);
    EXPECT_EQ(arrays.U32(), 0u) << "no rows";
    EXPECT_EQ(arrays.U32(), 0u);
    EXPECT_EQ(arrays.U32(), 0u);
    ReplyReader instances(Ask(DebugPacket(7, Words({1, 5}))), 12);
    EXPECT_EQ(instances.U32(), 1u);
    EXPECT_EQ(instances.U32(), 5u);
    EXPECT_EQ(instances.U32(), 0u);
    ReplyReader buffers(Ask(DebugPacket(16, Words({1, 9999, 0}))), 12);
    buffers.Skip(8);
    EXPECT_EQ(buffers.U32(), 0xFFFFFFFFu);
    ReplyReader structures(Ask(DebugPacket(13, Words({1, 0, 9999, 0}))), 12);
    structures.Skip(16);
    EXPECT_EQ(structures.U32(), 0xFFFFFFFFu);

    // A watch whose patch site lies outside its code.
    std::string tail = Words({0, 0, 0, 1, 400});
    ReplyReader watch(Ask(DebugPacket(10, Words({1}) + Watch(4, {bc::Word(28, 5, 0, 0, false)}, tail))), 12);
    watch.Skip(8);
    EXPECT_EQ(watch.ReadValue().text, "Unable to evaluate");

    // A packet that declares far more than it sends waits for the rest; the link stays whole.
    EXPECT_TRUE(m_peer.Send(Words({DEBUG_PACKET_MAGIC, DEBUG_PACKET_WORD, 1u << 20, 1, 5, 0})));
    for (int round = 0; round < 5; ++round)
        TickDebugger();
    EXPECT_TRUE(DebuggerIsConnected());
    EXPECT_EQ(m_peer.Receive(10), "");
}

// An instance request of count ids, every tenth the instance 100001 when sparse, else all.
std::string InstanceRequest(uint32_t count, bool sparse)
{
    std::string ids;
    for (uint32_t i = 0; i < count; ++i)
        ids += Words({!sparse || i % 10 == 0 ? 100001u : 5u});
    return DebugPacket(7, Words({count}) + ids);
}

TEST_F(DebugLink, AReplyLargerThanThePeerTakesArrivesWholeAndInOrder)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect(16384);
    // About 4 MB of reply to a peer whose side takes 16 KB before it reads; a ping behind it.
    const std::string request = InstanceRequest(100000, true) + DebugPacket(1, Words({77, 2}));
    std::thread sender([&] { m_peer.Send(request); });
    std::string got;
    uint32_t size = 8;
    for (int round = 0; round < 100000 && got.size() < size; ++round) {
        TickDebugger();
        got += m_peer.Receive(1);
        if (got.size() >= 8)
            memcpy(&size, got.data() + 4, 4);
    }
    sender.join();
    ASSERT_GE(got.size(), size);
    ASSERT_GT(size, 1u << 20);
    // The reply read by its size word is whole: every item there, nothing missing or left.
    ReplyReader r(got.substr(0, size), 12);
    ASSERT_EQ(r.U32(), 100000u);
    for (uint32_t i = 0; i < 100000; ++i) {
        const bool found = i % 10 == 0;
        ASSERT_EQ(r.U32(), found ? 100001u : 5u) << "item " << i;
        ASSERT_EQ(r.U32(), found ? 1u : 0u) << "item " << i;
        if (found) {
            ASSERT_EQ(r.U32(), 100001u);
            r.Skip(78 * 4);
            r.Variables();
        }
    }
    EXPECT_TRUE(r.AtEnd());
    // The ping's reply comes right after it.
    std::string ping = got.substr(size);
    for (int round = 0; round < 200 && ping.size() < 16; ++round) {
        TickDebugger();
        ping += m_peer.Receive(10);
    }
    ReplyReader p(ping, 0);
    EXPECT_EQ(p.U32(), DEBUG_PACKET_MAGIC);
    p.Skip(4);
    EXPECT_EQ(p.U32(), 1u) << "the ping";
    p.Skip(4);
    EXPECT_EQ(p.U32(), 77u);
}

TEST_F(DebugLink, RepliesPastTheLimitAreAnsweredWithTheMarker)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    testing::internal::CaptureStdout();
    // Every id names the instance: more than the limit takes.
    const std::string request = InstanceRequest(120000, false);
    std::thread sender([&] { m_peer.Send(request); });
    std::string marker;
    for (int round = 0; round < 3000 && marker.size() < 16; ++round) {
        TickDebugger();
        marker += m_peer.Receive(10);
    }
    sender.join();
    EXPECT_EQ(marker, Words({0xBE11C0DE, 16, 7, DEBUG_REPLY_TOO_LARGE}));
    // A batch of more items than a batch may hold.
    std::string batch = Words({DEBUG_BATCH_LIMIT + 1});
    for (int i = 0; i <= DEBUG_BATCH_LIMIT; ++i)
        batch += Words({1, (uint32_t)i, 2});
    EXPECT_EQ(Ask(DebugPacket(19, batch)), Words({0xBE11C0DE, 16, 19, DEBUG_REPLY_TOO_LARGE}));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("answered with the over-size marker"), std::string::npos) << out;
    // The link goes on, and no reply buffer keeps the memory of the large one.
    ReplyReader p(Ping(5), 16);
    EXPECT_EQ(p.U32(), 5u);
    for (kzSocket* s : m_pServer->m_pServer->m_pClients->m_pSockets) {
        if (s && s->m_pReplyBuffer) {
            EXPECT_LE(s->m_pReplyBuffer->m_Size, DEBUG_REPLY_KEEP);
        }
    }
}

TEST_F(DebugLink, PipelinedRequestsToASlowReaderAreEachAnsweredInOrder)
{
    // A block of 6,000 instructions makes every game-structure reply over 24 KB, so that one
    // pass's requests would answer more than a queue holds.
    std::vector<CAsm> blocks(1);
    for (int i = 0; i < 6000; ++i)
        blocks[0].Exit();
    Load(RoomGame(blocks));
    Connect(16384);
    constexpr int REQUESTS = 300;
    std::string requests;
    for (int i = 0; i < REQUESTS; ++i)
        requests += DebugPacket(2);
    requests += DebugPacket(1, Words({0xE0D, 2}));
    ASSERT_TRUE(m_peer.Send(requests));
    // The debugger reads nothing for a while of frames.
    for (int i = 0; i < 200; ++i)
        TickDebugger();
    // Then it reads everything: each request's reply, whole and in order, the ping last.
    std::string got;
    std::vector<uint32_t> commands;
    std::vector<size_t> starts;
    size_t at = 0;
    for (int round = 0; round < 100000 && commands.size() < REQUESTS + 1; ++round) {
        TickDebugger();
        got += m_peer.Receive(1);
        // Every whole reply received so far, by its size word.
        while (got.size() - at >= 12) {
            uint32_t size, command;
            memcpy(&size, got.data() + at + 4, 4);
            memcpy(&command, got.data() + at + 8, 4);
            ASSERT_GE(size, 12u);
            if (got.size() - at < size)
                break;
            commands.push_back(command);
            starts.push_back(at);
            at += size;
        }
    }
    ASSERT_EQ(commands.size(), (size_t)REQUESTS + 1);
    for (int i = 0; i < REQUESTS; ++i)
        ASSERT_EQ(commands[i], 2u) << "reply " << i;
    EXPECT_EQ(commands[REQUESTS], 1u);
    EXPECT_EQ(at, got.size()) << "nothing but the replies";
    ReplyReader p(got.substr(starts.back()), 16);
    EXPECT_EQ(p.U32(), 0xE0Du);
    EXPECT_GT(starts[1] - starts[0], 24000u) << "each reply larger than a pass's share of the queue";
}

TEST_F(DebugLink, DataThatIsNoRequestStaysOnTheLink)
{
    Load(RoomGame(CallerAndScript(), kScript));
    Connect();
    ErrorLines debug(dbg_csol);
    g_DebugNetworkOutput = true;
    EXPECT_TRUE(m_peer.Send(Framed("hello")));
    ReplyReader p(Ping(9), 16);
    g_DebugNetworkOutput = false;
    EXPECT_EQ(p.U32(), 9u);
    EXPECT_NE(debug.Text().find("Debugger: dropped 17 bytes that are not a request"), std::string::npos) << debug.Text();
    EXPECT_EQ(debug.Text().find("RCV : "), std::string::npos) << "the game's data event never saw it";
}

TEST_F(DebugLink, TheBackgroundLoopLeavesNoBreakWordBehind)
{
    const uint64_t address = (2ull << 32) + BREAK_AT;
    for (bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "the debugger disconnects" : "the breakpoint is cleared");
        TearDown();
        Load(RoomGame(CallerAndScript(), kScript));
        Connect();
        uint8_t* word = VM::InstructionAt(address);
        ASSERT_NE(word, nullptr);
        uint32_t original;
        memcpy(&original, word, 4);
        Tell(DebugPacket(9, Words({1}) + U64s(address) + Words({1})));
        uint32_t now;
        memcpy(&now, word, 4);
        ASSERT_EQ(now, VM_BREAK_WORD) << "the frame wrote the break word back";

        // A modal dialog: the link's own thread serves it meanwhile.
        DebuggerRunBackgroundMessageLoop();
        if (disconnect) {
            m_peer.Close();
            WaitUntil([] { return !DebuggerIsConnected(); });
            EXPECT_FALSE(DebuggerIsConnected());
        } else {
            m_peer.Send(DebugPacket(9, Words({1}) + U64s(address) + Words({0})));
            ReplyReader p(AskWaiting(DebugPacket(1, Words({3, 2}))), 16);
            EXPECT_EQ(p.U32(), 3u);
        }
        DebuggerStopBackgroundMessageLoop();
        memcpy(&now, word, 4);
        EXPECT_EQ(now, original);
        EXPECT_EQ(VM::BreakpointCount(), 0);

        // The game runs its code to the end, the instruction whole.
        CInstance* self = Instance_Find(100001);
        KZRValue result;
        CCode caller(0, false);
        Code_Execute(self, self, &caller, &result, 0);
        RValue* stored = self->GetSlotCell(0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->val, 7.0);
        EXPECT_FALSE(Run_Paused);
    }
}

} // namespace
