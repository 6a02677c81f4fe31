// Servers against raw peers: the client limit with its refusal, the handshake (right, wrong and
// short replies), raw servers, disconnects, the socket pool's limit and reuse, a data buffer's
// life, and a destroyed server's clients living on under their own ids.
#include "NetworkGame.h"

#include "containers/BufferTable.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using testing::HasSubstr;

const std::string GREETING("KZNET:HELLO:00001\0", 18);
const std::string REPLY = Words({0x54454E4B, 1, 16, 0});
const std::string ANSWER = Words({0x54454E4B, 1, 12});

using NetworkServer = NetworkGame;

TEST_F(NetworkServer, ClientLimitRefusesUntilAClientLeaves)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(1)});
    ASSERT_EQ(server, 0);
    const int port = PortOf(server);

    RawPeer first;
    ASSERT_TRUE(first.Connect(port));
    FrameWhenReadable(server);
    ASSERT_EQ(first.Receive(), GREETING);
    ASSERT_TRUE(first.Send(REPLY));
    FrameWhenReadable(1);
    EXPECT_EQ(first.Receive(), ANSWER);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "1");
    EXPECT_EQ(events[0]["id"], "0");
    EXPECT_EQ(events[0]["socket"], "1");
    EXPECT_EQ(events[0]["port"], std::to_string(port));
    EXPECT_EQ(events[0]["ip"], "127.0.0.1");

    RawPeer second;
    ASSERT_TRUE(second.Connect(port));
    ErrorLines debug(dbg_csol);
    FrameWhenReadable(server);
    EXPECT_EQ(second.Receive(), std::string("WZ:BYE\0", 7));
    EXPECT_TRUE(second.SeesClose());
    EXPECT_THAT(debug.Text(), HasSubstr("Client Refused: 127.0.0.1"));
    EXPECT_TRUE(g_netEvents.empty());

    first.Close();
    FrameWhenReadable(1);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "2");
    EXPECT_EQ(events[0]["id"], "0");
    EXPECT_EQ(events[0]["socket"], "1");
    EXPECT_EQ(events[0]["port"], std::to_string(port));
    EXPECT_EQ(Network_GetSocket(1), nullptr);

    RawPeer third;
    ASSERT_TRUE(third.Connect(port));
    FrameWhenReadable(server);
    EXPECT_EQ(third.Receive(), GREETING);
}

TEST_F(NetworkServer, ClientGoneBeforeItsGreetingGivesItsPlaceBack)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(1)});
    const int port = PortOf(server);
    RawPeer gone;
    ASSERT_TRUE(gone.Connect(port));
    // Closing with a zero linger resets the connection before the server accepts it, so the
    // greeting cannot be written.
    linger reset = {1, 0};
    setsockopt(gone.m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    gone.Close();
    ErrorLines debug(dbg_csol);
    FrameWhenReadable(server);
    EXPECT_THAT(debug.Text(), HasSubstr("send error"));
    EXPECT_FALSE(g_SocketPool[1].m_inUse);
    EXPECT_EQ(g_SocketPool[server].m_pServer->m_ClientCount, 0);
    RawPeer next;
    ASSERT_TRUE(next.Connect(port));
    FrameWhenReadable(server);
    EXPECT_EQ(next.Receive(), GREETING);
    EXPECT_TRUE(g_netEvents.empty());
}

TEST_F(NetworkServer, HandshakeRepliesDecideTheConnectEvent)
{
    const struct {
        const char* name;
        std::string reply;
        bool accepted;
    } cases[] = {
        {"right reply", REPLY, true},
        {"wrong words", Words({0x54454E4B, 2, 16, 0}), false},
        {"three bytes", "abc", false},
        {"a framed packet", Framed("hello"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(4)});
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(PortOf(server)));
        FrameWhenReadable(server);
        ASSERT_EQ(peer.Receive(), GREETING);
        ASSERT_TRUE(peer.Send(c.reply));
        ErrorLines debug(dbg_csol);
        FrameWhenReadable(1);
        std::vector<SNetEvent> events = TakeEvents();
        if (c.accepted) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["type"], "1");
            EXPECT_EQ(peer.Receive(), ANSWER);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_THAT(debug.Text(), HasSubstr("ERROR: login failed\n"));
            EXPECT_TRUE(peer.SeesClose());
            EXPECT_EQ(Network_GetSocket(1), nullptr);
            EXPECT_EQ(g_SocketPool[server].m_pServer->m_ClientCount, 0);
        }
    }
}

TEST_F(NetworkServer, RawServerRaisesConnectAtAcceptWithoutGreeting)
{
    const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(4)});
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(PortOf(server)));
    FrameWhenReadable(server);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "1");
    EXPECT_EQ(events[0]["socket"], "1");
    EXPECT_EQ(peer.Receive(20), "");
    ASSERT_TRUE(peer.Send("raw bytes"));
    FrameWhenReadable(1);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, "raw bytes");
    EXPECT_EQ(events[0]["id"], "1");
}

TEST_F(NetworkServer, PoolHandsOutSixtyFourIdsAndReusesTheLowest)
{
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(Net("network_create_socket", {Num(0)}), i);
    {
        KZErrorCapture capture;
        EXPECT_EQ(Net("network_create_socket", {Num(1)}), -1);
        EXPECT_THAT(capture.Text(), HasSubstr("Cannot allocate any more sockets"));
    }
    Net("network_destroy", {Num(9)});
    Net("network_destroy", {Num(5)});
    Net("network_destroy", {Num(64)});
    EXPECT_EQ(Net("network_create_socket", {Num(0)}), 5);
    EXPECT_EQ(Net("network_create_socket", {Num(0)}), 9);
    {
        // A server's client finds no entry: it is refused and the count stays.
        for (int i = 0; i < 64; ++i)
            Net("network_destroy", {Num(i)});
        const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(100)});
        for (int i = 1; i < 64; ++i)
            Net("network_create_socket", {Num(0)});
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(PortOf(server)));
        FrameWhenReadable(server);
        EXPECT_EQ(peer.Receive(), std::string("WZ:BYE\0", 7));
        EXPECT_EQ(g_SocketPool[server].m_pServer->m_ClientCount, 0);
        EXPECT_TRUE(g_netEvents.empty());
    }
}

TEST_F(NetworkServer, DataBufferLivesOnlyDuringItsEvent)
{
    const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(4)});
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(PortOf(server)));
    FrameWhenReadable(server);
    ASSERT_TRUE(peer.Send(Framed("abc")));
    bool existed = false;
    g_netHook = [&existed](const SNetEvent& e) {
        if (e["type"] == "3")
            existed = GetIBuffer(atoi(e["buffer"].c_str())) != nullptr;
    };
    FrameWhenReadable(1);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(existed);
    EXPECT_EQ(GetIBuffer(atoi(events[1]["buffer"].c_str())), nullptr);
}

TEST_F(NetworkServer, DestroyedServerKeepsItsClientsUnderTheirIds)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(4)});
    const int port = PortOf(server);
    // Blocking connects with the handshake, answered by the server of this program.
    const int a = (int)Net("network_create_socket", {Num(0)});
    ASSERT_EQ(Net("network_connect", {Num(a), Str("127.0.0.1"), Num(port)}), 0);
    const int b = (int)Net("network_create_socket", {Num(0)});
    ASSERT_EQ(Net("network_connect", {Num(b), Str("localhost"), Num(port)}), 0);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    const int clientA = atoi(events[0]["socket"].c_str());
    const int clientB = atoi(events[1]["socket"].c_str());
    EXPECT_EQ(clientA, 2);
    EXPECT_EQ(clientB, 4);

    Net("network_destroy", {Num(server)});
    const int text = TextBuffer("from b and more");
    EXPECT_EQ(Net("network_send_packet", {Num(b), Num(text), Num(6)}), 6 + 12);
    EXPECT_EQ(Net("network_send_packet", {Num(a), Num(text), Num(4)}), 4 + 12);
    WaitReadable(Descriptor(clientA));
    FrameWhenReadable(clientB);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["id"], std::to_string(clientA));
    EXPECT_EQ(events[0].data, "from");
    EXPECT_EQ(events[1]["id"], std::to_string(clientB));
    EXPECT_EQ(events[1].data, "from b");
}

} // namespace
