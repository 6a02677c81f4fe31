// Datagrams and non-blocking connects: a UDP server tells its senders apart, skips empty and
// lying datagrams, answers with framed datagrams and hears broadcasts; many waiting datagrams
// take one frame's budget a frame; connects started with option 1 report once through
// the type 4 event, after the handshake or after the time-out.
#include "NetworkGame.h"

#include "containers/BufferTable.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using testing::HasSubstr;

using NetworkUdp = NetworkGame;

// Four datagrams go in and two events come out: the empty one and the one with a false length
// leave no event, and the other two keep the order in which they were sent. The second half
// answers both peers through the same server socket.
TEST_F(NetworkUdp, ServerEventsCarryEachSendersAddress)
{
    const int server = (int)Net("network_create_server", {Num(1), Num(0), Num(4)});
    ASSERT_GE(server, 0);
    const int port = PortOf(server);
    RawPeer a, b;
    a.BindUdp();
    b.BindUdp();
    ASSERT_TRUE(a.SendTo(port, ""));
    // The three header words are 12 bytes and announce 100 payload bytes, but a single byte
    // follows. The server must drop the datagram and name the announced 100 in its debug line.
    ASSERT_TRUE(a.SendTo(port, Words({0xDEADC0DE, 12, 100}) + "x"));
    ASSERT_TRUE(a.SendTo(port, Framed("from a")));
    // Without the header words a datagram is delivered whole, so senders of framed and raw data
    // can share one server.
    ASSERT_TRUE(b.SendTo(port, "raw from b"));
    // Has to exist before the frame runs, because the refusal is written while the frame reads the
    // socket.
    ErrorLines debug(dbg_csol);
    FrameWhenReadable(server);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "3");
    EXPECT_EQ(events[0]["id"], std::to_string(server));
    EXPECT_EQ(events[0]["ip"], "127.0.0.1");
    EXPECT_EQ(events[0]["port"], std::to_string(a.Port()));
    EXPECT_EQ(events[0].data, "from a");
    EXPECT_EQ(events[1]["port"], std::to_string(b.Port()));
    EXPECT_EQ(events[1].data, "raw from b");
    EXPECT_THAT(debug.Text(), HasSubstr("refused a packet of 100 bytes from 127.0.0.1"));

    const int text = TextBuffer("reply");
    // The result counts the header too: 12 bytes of header and 5 of text make 17. The raw call
    // below adds no header and gives 2.
    EXPECT_EQ(Net("network_send_udp", {Num(server), Str("127.0.0.1"), Num(a.Port()), Num(text), Num(5)}), 17);
    EXPECT_EQ(a.Receive(), Framed("reply"));
    EXPECT_EQ(Net("network_send_udp_raw", {Num(server), Str("127.0.0.1"), Num(b.Port()), Num(text), Num(2)}), 2);
    EXPECT_EQ(b.Receive(), "re");
    // Sizes outside the buffer send nothing; a host that does not resolve is a failure.
    EXPECT_EQ(Net("network_send_udp", {Num(server), Str("127.0.0.1"), Num(a.Port()), Num(text), Num(6)}), -1);
    EXPECT_EQ(Net("network_send_udp_raw", {Num(server), Str("127.0.0.1"), Num(a.Port()), Num(text), Num(-1)}), -1);
    EXPECT_EQ(Net("network_send_udp_raw", {Num(server), Str(""), Num(a.Port()), Num(text), Num(2)}), -1);
    // Checks the refusals from the receiving end: after the one reply nothing more reaches this
    // peer, so a refused size was not sent in a shortened form.
    EXPECT_EQ(a.Receive(20), "");
}

TEST_F(NetworkUdp, BroadcastReachesAServerOnTheLoopback)
{
    // The broadcast address of the 127.x.x.x loopback network keeps the datagram on this machine.
    // It must be set before the send that uses it.
    kzSocket::ms_broadcastAddress = "127.255.255.255";
    const int server = (int)Net("network_create_server", {Num(1), Num(0), Num(4)});
    const int sender = (int)Net("network_create_socket", {Num(1)});
    const int text = TextBuffer("anyone");
    // The result here is the payload size, 6, with no header counted, unlike network_send_udp.
    EXPECT_EQ(Net("network_send_broadcast", {Num(sender), Num(PortOf(server)), Num(text), Num(6)}), 6);
    FrameWhenReadable(server);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, "anyone");
    KZErrorCapture capture;
    // The id after the last buffer made stands for no buffer, so the call must report an error and
    // give -1 instead of sending.
    EXPECT_EQ(Net("network_send_broadcast", {Num(sender), Num(PortOf(server)), Num(text + 1), Num(6)}), -1);
    EXPECT_THAT(capture.Text(), HasSubstr("Illegal Buffer ID"));
}

TEST_F(NetworkUdp, ManyWaitingDatagramsTakeOneBudgetAFrame)
{
    for (bool server : {false, true}) {
        SCOPED_TRACE(server ? "a UDP server" : "a UDP socket");
        // The loop runs two passes inside one test, so each pass rebuilds the fixture. The first
        // TearDown matches the framework's own SetUp, and the last SetUp is matched by the
        // framework's TearDown.
        TearDown();
        SetUp();
        // Port 0 lets the system choose a free port, which PortOf reads back for the sender.
        const int id = server ? (int)Net("network_create_server", {Num(1), Num(0), Num(4)})
                              : (int)Net("network_create_socket_ext", {Num(1), Num(0)});
        ASSERT_GE(id, 0);
        // Room for more datagrams than one frame takes, all sent before the first frame.
        const int room = 1 << 20;
        // The system may grant less than the megabyte asked for and drop datagrams. The checks
        // below therefore don't expect all 600 to arrive.
        setsockopt(Descriptor(id), SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        RawPeer peer;
        peer.BindUdp();
        // Each payload is its own sequence number, which lets the receiving side check the order.
        for (uint32_t n = 0; n < 600; ++n)
            ASSERT_TRUE(peer.SendTo(PortOf(id), Framed(Words({n}))));
        std::vector<uint32_t> received;
        std::vector<size_t> perFrame;
        // A fixed number of frames ends the loop even if datagrams were dropped; waiting for a
        // count of 600 might not end.
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            std::vector<SNetEvent> events = TakeEvents();
            perFrame.push_back(events.size());
            for (const SNetEvent& e : events) {
                // Guards the memcpy below, which reads exactly four bytes.
                ASSERT_EQ(e.data.size(), 4u);
                uint32_t n;
                memcpy(&n, e.data.data(), 4);
                received.push_back(n);
            }
        }
        // Had no more than one budget arrived, a full first frame would not show that anything was
        // held back.
        ASSERT_GT(received.size(), (size_t)SOCKET_PACKET_BUDGET);
        EXPECT_EQ(perFrame[0], (size_t)SOCKET_PACKET_BUDGET) << "the first frame took its budget and left the rest";
        for (size_t k = 0; k < perFrame.size(); ++k)
            EXPECT_LE(perFrame[k], (size_t)SOCKET_PACKET_BUDGET) << "frame " << k;
        // Rising but not necessarily consecutive: 4 then 6 passes, as 5 may have been dropped,
        // while a repeated or swapped number fails.
        for (size_t k = 1; k < received.size(); ++k)
            EXPECT_LT(received[k - 1], received[k]) << "in order";
    }
}

TEST_F(NetworkUdp, NonBlockingConnectReportsOnce)
{
    for (bool greets : {true, false}) {
        SCOPED_TRACE(greets ? "own server" : "a listener that never greets");
        TearDown();
        SetUp();
        EXPECT_EQ(Net("network_set_config", {Num(1), Num(1)}), 0);
        // Option 0 sets the time-out that the silent listener runs into. The clock step of 1000001
        // further down is 1000 milliseconds plus one microsecond, just past it.
        EXPECT_EQ(Net("network_set_config", {Num(0), Num(1000)}), 0);
        RawPeer silent;
        // The silent peer listens, so the TCP connection itself can be made, but no greeting
        // follows. Success must therefore wait for the handshake and not for the bare connection.
        const int port = greets ? PortOf((int)Net("network_create_server", {Num(0), Num(0), Num(4)})) : silent.Listen();
        const int id = (int)Net("network_create_socket", {Num(0)});
        // The immediate result is 0 in both passes, even for the connect that fails later, so a
        // script learns the outcome from the event.
        EXPECT_EQ(Net("network_connect", {Num(id), Str("127.0.0.1"), Num(port)}), 0);
        std::vector<SNetEvent> results;
        for (int frame = 0; frame < 20 && results.empty(); ++frame) {
            WaitReadable(Descriptor(id), 20);
            Frames(1);
            // The clock moves after frame 3 has run, so the failure can show from the next frame
            // on, without a real wait of a second.
            if (frame == 3 && !greets)
                Advance(1000001);
            for (const SNetEvent& e : TakeEvents())
                if (e["type"] == "4")
                    results.push_back(e);
        }
        // Runs on after the result to catch a repeat. Other event types may still arrive and are
        // let through.
        Frames(3);
        for (const SNetEvent& e : TakeEvents())
            EXPECT_NE(e["type"], "4") << "a second result";
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["succeeded"], greets ? "1" : "0");
        EXPECT_EQ(results[0]["socket"], std::to_string(id));
        EXPECT_EQ(results[0]["id"], std::to_string(id));
        EXPECT_EQ(results[0]["ip"], "127.0.0.1");
        EXPECT_EQ(results[0]["port"], std::to_string(port));
    }
}

TEST_F(NetworkUdp, ScriptErrorsAndLookups)
{
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        double result;
        // Null means the call must fail without a message: sending on socket 63 just gives -1,
        // while connecting on socket 40 reports an illegal index.
        const char* error;
    } cases[] = {
        {"network_set_config", {Num(4), Num(1)}, -1, "network_set_config : unknown parameter"},
        {"network_connect", {Num(0), Str("127.0.0.1")}, 0, "Illegal argument count"},
        {"network_connect", {Str("0"), Str("127.0.0.1"), Num(80)}, 0, "Illegal argument type"},
        {"network_connect", {Num(40), Str("127.0.0.1"), Num(80)}, 0, "Illegal socket index"},
        {"network_connect_raw", {Num(-1), Str("127.0.0.1"), Num(80)}, 0, "Illegal socket index"},
        {"network_create_server", {Num(0), Num(0), Num(1015)}, -1,
         "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server", {Num(0), Num(0), Num(0)}, -1, "Maximum number of clients for server cannot be less than 1"},
        {"network_create_server", {Num(2), Num(0), Num(1)}, -1, "Error: Bluetooth not yet implemented"},
        {"network_send_packet", {Num(63), Num(0), Num(1)}, -1, nullptr},
        {"network_set_timeout", {Num(63), Num(10), Num(10)}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a message from an earlier row can't satisfy or spoil a later
        // one.
        KZErrorCapture capture;
        EXPECT_EQ(Net(c.name, c.args), c.result);
        if (c.error)
            EXPECT_THAT(capture.Text(), HasSubstr(c.error));
        else
            EXPECT_EQ(capture.Count(), 0);
    }
    EXPECT_EQ(TextOf(CallBuiltin("network_resolve", {Str("localhost")})), "127.0.0.1");
    // An address that is already numeric comes back unchanged.
    EXPECT_EQ(TextOf(CallBuiltin("network_resolve", {Str("10.1.2.3")})), "10.1.2.3");
    EXPECT_EQ(TextOf(CallBuiltin("network_resolve", {Str("")})), "");
}

} // namespace
