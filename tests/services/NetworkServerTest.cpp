// Servers against raw peers: the client limit with its refusal, the handshake (right, wrong and
// short replies, and none within the time-out), raw servers, disconnects, the socket pool's
// limit and reuse, a data buffer's life, a destroyed server's clients living on under their own
// ids, many simultaneous connects, announced sizes that are never sent, a client greeted from
// the connect event, and a blocking connect made inside an event.
#include "NetworkGame.h"

#include "containers/BufferTable.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

using testing::HasSubstr;

// The explicit length keeps the closing zero byte: 17 characters and the zero make 18. Built from
// the literal alone, the string would stop at 17 and would not equal what a peer receives.
const std::string GREETING("KZNET:HELLO:00001\0", 18);
const std::string REPLY = Words({0x54454E4B, 1, 16, 0});
const std::string ANSWER = Words({0x54454E4B, 1, 12});

using NetworkServer = NetworkGame;

// One place is taken, refused to a second peer and handed to a third once the first has left. The
// server holds socket id 0, so the only client is id 1 throughout.
TEST_F(NetworkServer, ClientLimitRefusesUntilAClientLeaves)
{
    // The last argument is the client limit. Port 0 names no fixed port, so PortOf has to tell the
    // peers where to connect.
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
    // The connect event comes only after the reply. Its id is the server's socket and its socket
    // field is the new client's, whereas a data event carries the client's own id.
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
    // Six characters and the zero byte, 7 in all. The refused peer gets this in place of the
    // greeting, then the close, and the script hears nothing of it.
    EXPECT_EQ(second.Receive(), std::string("WZ:BYE\0", 7));
    EXPECT_TRUE(second.SeesClose());
    EXPECT_THAT(debug.Text(), HasSubstr("Client Refused: 127.0.0.1"));
    EXPECT_TRUE(g_netEvents.empty());

    first.Close();
    // A closed peer makes its socket readable, so the same frame helper serves to notice the
    // disconnect. The event still names socket 1, although the entry is gone by the time the
    // events are looked at.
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
    // With a limit of 1, a count that was not given back would make the server refuse the next
    // peer, so the greeting at the end proves the release.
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
    // Entry 1 is the lowest free one after the server's 0, so it is the one the lost client was
    // given.
    EXPECT_FALSE(g_SocketPool[1].m_inUse);
    EXPECT_EQ(g_SocketPool[server].m_pServer->m_ClientCount, 0);
    RawPeer next;
    ASSERT_TRUE(next.Connect(port));
    FrameWhenReadable(server);
    EXPECT_EQ(next.Receive(), GREETING);
    // Neither peer has answered a greeting, so there is no connect event, and the lost one gives
    // no disconnect event either.
    EXPECT_TRUE(g_netEvents.empty());
}

TEST_F(NetworkServer, HandshakeRepliesDecideTheConnectEvent)
{
    // The second case differs from REPLY in one word only, 2 in place of 1, and the third is
    // shorter than a reply. The last is a well-formed packet, which does not count as a handshake.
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
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // each case closes the open fixture before it starts a new one. The fresh pool gives the
        // server id 0 and the client id 1 every time.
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
            // A failed login must give back the place taken at accept, or bad replies would use up
            // the client limit.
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
    // The short wait gives a greeting time to show up; a raw server must send none.
    EXPECT_EQ(peer.Receive(20), "");
    ASSERT_TRUE(peer.Send("raw bytes"));
    FrameWhenReadable(1);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The bytes carry no packet header and are still delivered as they came.
    EXPECT_EQ(events[0].data, "raw bytes");
    EXPECT_EQ(events[0]["id"], "1");
}

TEST_F(NetworkServer, PoolHandsOutSixtyFourIdsAndReusesTheLowest)
{
    // Ids are handed out in ascending order from 0 to 63, and the next request fails with -1 and
    // an error.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(Net("network_create_socket", {Num(0)}), i);
    {
        KZErrorCapture capture;
        EXPECT_EQ(Net("network_create_socket", {Num(1)}), -1);
        EXPECT_THAT(capture.Text(), HasSubstr("Cannot allocate any more sockets"));
    }
    // Freed in the order 9, 5 but handed out as 5, 9: the lowest free id goes first, not the one
    // freed longest ago. Id 64 is one past the last entry, and destroying it must leave the pool
    // as it was.
    Net("network_destroy", {Num(9)});
    Net("network_destroy", {Num(5)});
    Net("network_destroy", {Num(64)});
    EXPECT_EQ(Net("network_create_socket", {Num(0)}), 5);
    EXPECT_EQ(Net("network_create_socket", {Num(0)}), 9);
    {
        // A server's client finds no entry: it is refused and the count stays.
        for (int i = 0; i < 64; ++i)
            Net("network_destroy", {Num(i)});
        // The client limit of 100 lies above the pool's 64 entries, so the refusal below can only
        // come from the full pool: the server takes entry 0 and the loop fills the other 63.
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
    // The hook looks the buffer up while the event is being raised. The recorded event keeps the
    // buffer's id, which lets the test look it up again after the frame, when it must be gone.
    g_netHook = [&existed](const SNetEvent& e) {
        if (e["type"] == "3")
            existed = GetIBuffer(atoi(e["buffer"].c_str())) != nullptr;
    };
    FrameWhenReadable(1);
    std::vector<SNetEvent> events = TakeEvents();
    // The connect event was not taken earlier, so it comes first and the data event has index 1.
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
    // No frame is run here, yet the handshake completes, so the server has to be served from
    // inside the blocking call.
    ASSERT_EQ(Net("network_connect", {Num(a), Str("127.0.0.1"), Num(port)}), 0);
    const int b = (int)Net("network_create_socket", {Num(0)});
    ASSERT_EQ(Net("network_connect", {Num(b), Str("localhost"), Num(port)}), 0);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    const int clientA = atoi(events[0]["socket"].c_str());
    const int clientB = atoi(events[1]["socket"].c_str());
    // Each connect uses two entries, the script's socket and the server's side of it: the server
    // is 0, a is 1 with client 2, b is 3 with client 4.
    EXPECT_EQ(clientA, 2);
    EXPECT_EQ(clientB, 4);

    Net("network_destroy", {Num(server)});
    const int text = TextBuffer("from b and more");
    // The result counts the 12 header bytes as well as the payload. The sizes cut the shared text
    // to "from b" and "from", so each packet shows who sent it.
    EXPECT_EQ(Net("network_send_packet", {Num(b), Num(text), Num(6)}), 6 + 12);
    EXPECT_EQ(Net("network_send_packet", {Num(a), Num(text), Num(4)}), 4 + 12);
    // Both clients must have data waiting before the single frame runs. The events then come in
    // order of id, 2 before 4, although b sent first.
    WaitReadable(Descriptor(clientA));
    FrameWhenReadable(clientB);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["id"], std::to_string(clientA));
    EXPECT_EQ(events[0].data, "from");
    EXPECT_EQ(events[1]["id"], std::to_string(clientB));
    EXPECT_EQ(events[1].data, "from b");
}

// Connects a raw peer to the port and answers the greeting; false when the handshake failed.
bool Handshake(RawPeer& peer, int port, int server)
{
    if (!peer.Connect(port))
        return false;
    WaitReadable(g_SocketPool[server].m_pServer->m_pListenSocket->m_Descriptor);
    ProcessNetworking();
    if (peer.Receive() != GREETING || !peer.Send(REPLY))
        return false;
    // The reply may take a few polls to arrive, so the server is polled until something comes
    // back, and that first answer decides. The connect event stays queued for the caller to take.
    for (int round = 0; round < 100; ++round) {
        ProcessNetworking();
        std::string answer = peer.Receive(20);
        if (!answer.empty())
            return answer == ANSWER;
    }
    return false;
}

TEST_F(NetworkServer, TwoHundredSimultaneousConnectsAreAllAnswered)
{
    // The limit of 1000 is far above the 200 peers, so the pool alone decides how many are
    // greeted. No frame runs until every peer has connected.
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(1000)});
    const int port = PortOf(server);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 200; ++i) {
        peers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(peers.back()->Connect(port)) << "connect " << i;
    }
    std::vector<std::string> answers(peers.size());
    size_t pending = peers.size();
    for (int frame = 0; frame < 200 && pending > 0; ++frame) {
        Frames(1);
        for (size_t i = 0; i < peers.size(); ++i) {
            // The refusal, at 7 bytes, is the shorter of the two answers, so a peer holding at
            // least that much counts as answered and is skipped from then on.
            if (answers[i].size() >= 7)
                continue;
            // Receiving waits only until the first peer is answered; after that a zero wait keeps
            // a round over 200 peers short.
            answers[i] += peers[i]->Receive(pending == peers.size() ? 20 : 0);
            // The comparison subtracts 1 in the round that completes this peer's answer. The skip
            // above keeps it from being counted twice.
            pending -= answers[i].size() >= 7;
        }
    }
    int greeted = 0, refused = 0;
    for (const std::string& a : answers) {
        greeted += a == GREETING;
        refused += a == std::string("WZ:BYE\0", 7);
    }
    // Every connection is answered: the pool's 63 free entries greet, the rest are refused.
    EXPECT_EQ(greeted, SOCKET_POOL_SIZE - 1);
    // The server's own entry leaves 64 - 1 = 63 to greet, so 200 - 63 = 137 are refused.
    EXPECT_EQ(refused, 200 - (SOCKET_POOL_SIZE - 1));
}

TEST_F(NetworkServer, HandshakesThatNeverFinishTimeOutAndFreeTheirPlaces)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(3)});
    const int port = PortOf(server);
    RawPeer idle[3];
    for (RawPeer& peer : idle) {
        ASSERT_TRUE(peer.Connect(port));
        FrameWhenReadable(server);
        ASSERT_EQ(peer.Receive(), GREETING);
    }
    kzServer* s = g_SocketPool[server].m_pServer;
    EXPECT_EQ(s->m_ClientCount, 3);
    ErrorLines debug(dbg_csol);
    // The cast comes first so that the product is formed in 64 bits. This step lands exactly on
    // the time-out, where clients are kept; the single unit added next is what drops them.
    Advance((int64_t)g_network_connect_timeout * 1000);
    Frames(1);
    EXPECT_EQ(s->m_ClientCount, 3) << "the time-out itself is still allowed";
    Advance(1);
    Frames(1);
    EXPECT_EQ(s->m_ClientCount, 0);
    for (int id = 1; id <= 3; ++id)
        EXPECT_FALSE(g_SocketPool[id].m_inUse) << id;
    for (RawPeer& peer : idle)
        EXPECT_TRUE(peer.SeesClose());
    EXPECT_THAT(debug.Text(), HasSubstr("handshake timed out: 127.0.0.1"));
    EXPECT_TRUE(g_netEvents.empty()) << "a client that never connected raises nothing";

    // Their places are free again.
    RawPeer next;
    // A full handshake shows more than a free place: the server still takes replies after the
    // time-outs. The one event that follows belongs to this peer.
    ASSERT_TRUE(Handshake(next, port, server));
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "1");
}

TEST_F(NetworkServer, AnAnnouncedPacketHoldsOnlyTheBytesThatCame)
{
    constexpr uint32_t ANNOUNCED = PACKET_MAX_PAYLOAD;
    const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(40)});
    const int port = PortOf(server);
    std::vector<std::unique_ptr<RawPeer>> peers;
    // Accepting one peer per frame ties peers[i] to socket id i + 1, which the loops over ids 1 to
    // 20 and the delivery from peers[0] rely on.
    for (int i = 0; i < 20; ++i) {
        peers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(peers.back()->Connect(port));
        FrameWhenReadable(server);
    }
    for (auto& peer : peers)
        ASSERT_TRUE(peer->Send(Words({0xDEADC0DE, 12, ANNOUNCED}) + std::string(1000, 'x')));
    // Every client must have its bytes waiting, so that the one frame below reads from all twenty
    // before the buffers are added up.
    for (int id = 1; id <= 20; ++id)
        WaitReadable(Descriptor(id));
    Frames(1);
    int64_t held = 0;
    for (int id = 1; id <= 20; ++id)
        held += Network_GetSocket(id)->m_ReceiveBufferSize;
    // The bound is 64 KiB a client on average, 1,310,720 bytes together, where buffers of the
    // announced size would come to 320 MiB.
    EXPECT_LE(held, 20 * 65536) << "twenty clients announcing 16 MiB each";

    // The one that sends the rest is delivered its packet whole.
    TakeEvents();
    // The remainder is too large to count on the system buffering it, so it is written from a
    // second thread while this one runs the frames that read it.
    std::thread writer([&] { peers[0]->Send(std::string(ANNOUNCED - 1000, 'y')); });
    std::vector<SNetEvent> events;
    for (int frame = 0; frame < 10000 && events.empty(); ++frame) {
        FrameWhenReadable(1);
        events = TakeEvents();
    }
    // Joined before the assertions, because a failing ASSERT returns at once and destroying a
    // thread that is still joinable ends the program.
    writer.join();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, std::string(1000, 'x') + std::string(ANNOUNCED - 1000, 'y'));
}

TEST_F(NetworkServer, AClientGreetedFromTheConnectEventConnectsThenHearsTheGreeting)
{
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "non-blocking connect" : "blocking connect");
        TearDown();
        SetUp();
        const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(4)});
        const int welcome = TextBuffer("welcome");
        // The server greets each client as soon as it connects.
        g_netHook = [welcome](const SNetEvent& e) {
            // The packet leaves during the connect event, so it can reach the client right behind
            // the handshake's answer. The client must finish connecting and still deliver it as
            // data.
            if (e["type"] == "1")
                Net("network_send_packet", {Num(atoi(e["socket"].c_str())), Num(welcome), Num(7)});
        };
        Net("network_set_config", {Num(1), Num(async)});
        const int client = (int)Net("network_create_socket", {Num(0)});
        EXPECT_EQ(Net("network_connect", {Num(client), Str("127.0.0.1"), Num(PortOf(server))}), 0);
        std::vector<SNetEvent> mine;
        for (int frame = 0; frame < 500 && (mine.empty() || mine.back()["type"] != "3"); ++frame) {
            WaitReadable(Descriptor(client), 20);
            Frames(1);
            // The server's connect event is recorded too, under the server's id. Only events with
            // the client's own id are kept, and the loop ends once the latest of them is data.
            for (SNetEvent& e : TakeEvents())
                if (e["id"] == std::to_string(client))
                    mine.push_back(e);
        }
        // Switched back before the assertions, which could otherwise return with non-blocking
        // connects still on.
        Net("network_set_config", {Num(1), Num(0)});
        // A non-blocking connect reports its outcome as a type 4 event ahead of the data. A
        // blocking one reports it through the return value, so only the data event is left.
        ASSERT_EQ(mine.size(), async ? 2u : 1u);
        if (async) {
            EXPECT_EQ(mine[0]["type"], "4");
            EXPECT_EQ(mine[0]["succeeded"], "1");
        }
        EXPECT_EQ(mine.back()["type"], "3");
        EXPECT_EQ(mine.back().data, "welcome");
    }
}

TEST_F(NetworkServer, ABlockingConnectInsideAnEventLeavesTheServersClientsConnected)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(8)});
    const int port = PortOf(server);
    RawPeer first, second;
    ASSERT_TRUE(Handshake(first, port, server));
    ASSERT_TRUE(Handshake(second, port, server));
    ASSERT_EQ(TakeEvents().size(), 2u);
    // The first client's data event connects a new socket to this same server, blocking: the
    // server is polled again inside its own poll, with the second client's data waiting.
    double connected = 99;
    // The value 99 marks the connect as not made yet. Only data from socket 1, the first peer,
    // triggers it; the new connection's own events pass through the hook untouched.
    g_netHook = [&connected, port](const SNetEvent& e) {
        if (e["type"] == "3" && e["id"] == "1" && connected == 99) {
            const int socket = (int)Net("network_create_socket", {Num(0)});
            connected = Net("network_connect", {Num(socket), Str("127.0.0.1"), Num(port)});
        }
    };
    ASSERT_TRUE(first.Send(Framed("from the first")));
    ASSERT_TRUE(second.Send(Framed("from the second")));
    // Both packets must be waiting before the frame, or the nested poll would not meet the second
    // client's data.
    WaitReadable(Descriptor(1));
    WaitReadable(Descriptor(2));
    Frames(1);
    EXPECT_EQ(connected, 0);
    int data = 0;
    // The new client's connect event is in this list as well, so the data events are counted by
    // type instead of checking the list's size.
    for (const SNetEvent& e : TakeEvents()) {
        EXPECT_NE(e["type"], "2") << "a client was dropped";
        data += e["type"] == "3";
    }
    EXPECT_EQ(data, 2) << "each client's packet once";
    // The counts above cover the nested frame only; a further packet shows that the second client
    // is still served under its id.
    ASSERT_TRUE(second.Send(Framed("still here")));
    FrameWhenReadable(2);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, "still here");
    EXPECT_EQ(events[0]["id"], "2");
}

} // namespace
