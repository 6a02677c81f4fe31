// Receiving a TCP stream: a raw peer sends framed, unframed, split and malformed data to a
// script socket, which must deliver each packet once and whole, and refuse announced sizes it
// cannot take by closing the connection. A header split anywhere waits for its rest; a peer
// that never pauses gets one frame's budget a frame. A socket destroyed inside its own data
// event, with more data pending, goes cleanly.
#include "NetworkGame.h"

#include "gameloop/CommandLine.h"

#include <gmock/gmock.h>

#include <sys/ioctl.h>

#include <thread>

namespace {

using testing::HasSubstr;

class NetworkStream : public NetworkGame {
protected:
    // A script TCP socket connected raw to the peer's listener; its id.
    int ConnectClient()
    {
        const int port = m_peer.Listen();
        const int id = (int)Net("network_create_socket", {Num(0)});
        EXPECT_EQ(Net("network_connect_raw", {Num(id), Str("127.0.0.1"), Num(port)}), 0);
        EXPECT_TRUE(m_peer.Accept());
        m_port = port;
        return id;
    }

    RawPeer m_peer;
    int m_port = 0;
};

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)(i * 7 + i / 251);
    return s;
}

TEST_F(NetworkStream, PacketsAreReassembledAndBadHeadersRefused)
{
    const std::string big = Pattern(70000);
    std::vector<std::string> split;
    const std::string whole = Framed(big);
    for (size_t at = 0; at < whole.size(); at += 10002)
        split.push_back(whole.substr(at, 10002));
    ASSERT_EQ(split.size(), 7u);
    const std::string debugPacket = Words({0xBE11C0DE, 44, 16, 7});

    const struct {
        const char* name;
        std::vector<std::string> pieces; // each sent, then one frame
        std::vector<std::string> payloads;
        const char* refused; // the refusal line, or null
        const char* dump = nullptr; // with the network debug output on: the dump expected
    } cases[] = {
        {"two packets in one burst", {Framed("abc") + Framed("xy")}, {"abc", "xy"}, nullptr},
        {"one packet in seven pieces", split, {big}, nullptr},
        {"unframed text", {"hello"}, {"hello"}, nullptr, "RCV : 00000000 ::  68 65 6c 6c 6f\t h e l l o\n"},
        {"empty packet, then one byte", {Framed("") + Framed("z")}, {"", "z"}, nullptr},
        {"debugger packet on a plain socket", {debugPacket}, {debugPacket}, nullptr},
        {"32 MiB header", {Words({0xDEADC0DE, 12, 32u << 20})}, {}, "refused a packet of 33554432 bytes from 127.0.0.1"},
        {"debugger header below its own size", {Words({0xBE11C0DE, 44, 8})}, {}, "refused a packet of 8 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int id = ConnectClient();
        ErrorLines debug(dbg_csol);
        g_DebugNetworkOutput = c.dump != nullptr;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            ASSERT_TRUE(m_peer.Send(c.pieces[i]));
            FrameWhenReadable(id);
            if (i + 1 < c.pieces.size()) {
                EXPECT_TRUE(g_netEvents.empty()) << "delivered before the last piece";
            }
        }
        std::vector<SNetEvent> events = TakeEvents();
        ASSERT_EQ(events.size(), c.payloads.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["type"], "3");
            EXPECT_EQ(events[i]["id"], std::to_string(id));
            EXPECT_EQ(events[i]["size"], std::to_string(c.payloads[i].size()));
            EXPECT_EQ(events[i]["ip"], "127.0.0.1");
            EXPECT_EQ(events[i]["port"], std::to_string(m_port));
            EXPECT_EQ(events[i].data == c.payloads[i], true) << "payload " << i << " differs";
            if (c.payloads[i].empty()) {
                EXPECT_EQ(events[i]["buffer"], "-1");
            }
        }
        g_DebugNetworkOutput = false;
        if (c.dump) {
            EXPECT_THAT(debug.Text(), HasSubstr(c.dump));
        }
        if (c.refused) {
            EXPECT_THAT(debug.Text(), HasSubstr(c.refused));
            EXPECT_TRUE(m_peer.SeesClose());
            EXPECT_EQ(Descriptor(id), -1);
        } else {
            EXPECT_THAT(debug.Text(), testing::Not(HasSubstr("refused")));
        }
        m_peer.Close();
    }
}

// A payload naming its number: "#n" followed by filler up to size bytes.
std::string Numbered(int n, size_t size)
{
    std::string s = "#" + std::to_string(n) + ":";
    s.resize(size, '.');
    return s;
}

TEST_F(NetworkStream, AHeaderSplitAnywhereWaitsForItsRest)
{
    const std::string first = Framed("first"), rest = Framed("second") + Framed("third");
    for (bool pause : {false, true}) {
        for (size_t split = 1; split < (size_t)PACKET_HEADER_SIZE; ++split) {
            SCOPED_TRACE((pause ? "with a frame between, split at " : "split at ") + std::to_string(split));
            TearDown();
            SetUp();
            const int id = ConnectClient();
            ASSERT_TRUE(m_peer.Send(first.substr(0, split)));
            if (pause) {
                FrameWhenReadable(id);
                EXPECT_TRUE(g_netEvents.empty()) << "a part of a header is no packet";
            }
            ASSERT_TRUE(m_peer.Send(first.substr(split) + rest));
            std::vector<SNetEvent> events;
            for (int frame = 0; frame < 50 && events.size() < 3; ++frame) {
                FrameWhenReadable(id);
                for (SNetEvent& e : TakeEvents())
                    events.push_back(e);
            }
            ASSERT_EQ(events.size(), 3u);
            EXPECT_EQ(events[0].data, "first");
            EXPECT_EQ(events[1].data, "second");
            EXPECT_EQ(events[2].data, "third");
            m_peer.Close();
        }
    }
    // Bytes that cannot begin a header are data at once, however few.
    TearDown();
    SetUp();
    const int id = ConnectClient();
    ASSERT_TRUE(m_peer.Send("\xDE\xC0x"));
    FrameWhenReadable(id);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, "\xDE\xC0x");
}

TEST_F(NetworkStream, TwentyThousandPacketsInOneWriteAreTwentyThousandEvents)
{
    constexpr int COUNT = 20000;
    const int id = ConnectClient();
    std::string burst;
    for (int i = 0; i < COUNT; ++i)
        burst += Framed(Numbered(i, 5 + i % 7));
    // The peer writes everything at once; the system hands it over in pieces of its choosing.
    std::thread writer([&] { m_peer.Send(burst); });
    std::vector<SNetEvent> events;
    for (int frame = 0; frame < 4 * COUNT && (int)events.size() < COUNT; ++frame) {
        FrameWhenReadable(id);
        for (SNetEvent& e : TakeEvents())
            events.push_back(e);
    }
    writer.join();
    ASSERT_EQ(events.size(), (size_t)COUNT);
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(events[(size_t)i].data, Numbered(i, 5 + i % 7)) << "event " << i;
}

TEST_F(NetworkStream, APeerThatNeverPausesGetsOneBudgetAFrame)
{
    // Packets written while the frames run: small ones meet the packet budget, large ones the
    // byte budget. Once a budget's worth of small packets waits, the next frame takes exactly
    // the budget.
    const struct {
        int count;
        size_t payload;
    } cases[] = {{30000, 200}, {96, 256 << 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " packets of " + std::to_string(c.payload) + " bytes");
        TearDown();
        SetUp();
        const int id = ConnectClient();
        std::thread writer([&] {
            std::string chunk;
            for (int i = 0; i < c.count; ++i) {
                chunk += Framed(Numbered(i, c.payload));
                if (chunk.size() > 60000 || i + 1 == c.count) {
                    m_peer.Send(chunk);
                    chunk.clear();
                }
            }
        });
        const size_t packet = c.payload + PACKET_HEADER_SIZE;
        const bool small = packet * SOCKET_PACKET_BUDGET < (size_t)SOCKET_READ_BUDGET;
        if (small) {
            int waiting = 0;
            for (int round = 0; round < 2000 && (size_t)waiting < packet * SOCKET_PACKET_BUDGET; ++round) {
                WaitReadable(Descriptor(id), 10);
                ioctl(Descriptor(id), FIONREAD, &waiting);
            }
        }
        int delivered = 0;
        for (int frame = 0; frame < 4 * c.count + 1000 && delivered < c.count; ++frame) {
            FrameWhenReadable(id);
            std::vector<SNetEvent> events = TakeEvents();
            if (small && frame == 0) {
                EXPECT_EQ(events.size(), (size_t)SOCKET_PACKET_BUDGET) << "a budget's worth was waiting";
            }
            // A packet begun in an earlier frame may end in this one.
            EXPECT_LE(events.size(), (size_t)SOCKET_PACKET_BUDGET) << "frame " << frame;
            EXPECT_LE(events.size() * packet, (size_t)SOCKET_READ_BUDGET + packet) << "frame " << frame;
            for (const SNetEvent& e : events)
                ASSERT_EQ(e.data, Numbered(delivered++, c.payload));
        }
        writer.join();
        EXPECT_EQ(delivered, c.count) << "every packet, in order";
        m_peer.Close();
    }
}

TEST_F(NetworkStream, DestroyInsideOwnDataEventWithMoreDataPending)
{
    const std::string burst = Framed("one") + Framed("two") + Framed("three");
    for (bool serverClient : {false, true}) {
        SCOPED_TRACE(serverClient ? "a server's client" : "a client socket");
        TearDown();
        SetUp();
        int id;
        if (serverClient) {
            const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(4)});
            ASSERT_TRUE(m_peer.Connect(PortOf(server)));
            FrameWhenReadable(server);
            std::vector<SNetEvent> connected = TakeEvents();
            ASSERT_EQ(connected.size(), 1u);
            id = atoi(connected[0]["socket"].c_str());
        } else {
            id = ConnectClient();
        }
        g_netHook = [](const SNetEvent& e) { Net("network_destroy", {Num(atoi(e["id"].c_str()))}); };
        ASSERT_TRUE(m_peer.Send(burst));
        FrameWhenReadable(id);
        std::vector<SNetEvent> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].data, "one");
        EXPECT_EQ(Network_GetSocket(id), nullptr);
        EXPECT_TRUE(m_peer.SeesClose());
        Frames(2);
        EXPECT_TRUE(g_netEvents.empty());
        m_peer.Close();
    }
}

} // namespace
