// The server's side of the connect handshake against hostile and hurried peers: a flood of
// connections that read the greeting, never answer and reconnect at once when dropped, a client
// that writes its first packet in the same write as its reply, and a raw peer's few bytes that
// look like the start of a header.
#include "NetworkGame.h"

#include <memory>
#include <sys/socket.h>

namespace {

const std::string GREETING("KZNET:HELLO:00001\0", 18);
const std::string REPLY = Words({0x54454E4B, 1, 16, 0});
const std::string ANSWER = Words({0x54454E4B, 1, 12});

using NetworkHandshake = NetworkGame;

// What a peer's side holds now, without waiting; closed is set at the end of the stream.
std::string Drain(RawPeer& peer, bool* closed)
{
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(peer.m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buffer, (size_t)n);
            continue;
        }
        if (n == 0)
            *closed = true;
        return out;
    }
}

TEST_F(NetworkHandshake, AClientThatAnswersGetsInPastAReconnectingHalfOpenFlood)
{
    const int server = (int)Net("network_create_server", {Num(0), Num(0), Num(SOCKET_POOL_SIZE)});
    const int port = PortOf(server);
    constexpr int FLOOD = 100;
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int i = 0; i < FLOOD; ++i) {
        flood.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(flood.back()->Connect(port));
    }
    // The flood fills the pool first.
    for (int frame = 0; frame < 3; ++frame)
        Frames(1);
    RawPeer real;
    std::string heard;
    int tries = 0, dropped = 0;
    bool connecting = false, in = false;
    for (int frame = 0; frame < 2000 && !in; ++frame) {
        // The flood reads its greetings and never answers; a dropped connection comes back at once.
        for (auto& peer : flood) {
            bool closed = false;
            Drain(*peer, &closed);
            if (closed) {
                ++dropped;
                peer = std::make_unique<RawPeer>();
                ASSERT_TRUE(peer->Connect(port));
            }
        }
        if (!connecting) {
            real.Close();
            ASSERT_TRUE(real.Connect(port));
            heard.clear();
            connecting = true;
            ++tries;
        }
        Frames(1);
        bool closed = false;
        const size_t before = heard.size();
        heard += Drain(real, &closed);
        if (before < GREETING.size() && heard.size() >= GREETING.size()) {
            ASSERT_EQ(heard.substr(0, GREETING.size()), GREETING);
            ASSERT_TRUE(real.Send(REPLY));
        }
        in = heard.size() >= GREETING.size() + ANSWER.size();
        if (closed && !in)
            connecting = false;
    }
    ASSERT_TRUE(in) << tries << " tries";
    EXPECT_EQ(heard, GREETING + ANSWER);
    EXPECT_LE(tries, 3);
    EXPECT_GT(dropped, 0) << "the flood was really turned away";
    int connected = 0;
    for (const SNetEvent& e : TakeEvents())
        connected += e["type"] == "1";
    EXPECT_EQ(connected, 1) << "only the client that answered connects";
}

TEST_F(NetworkHandshake, APacketInTheSameWriteAsTheReplyIsItsFirstData)
{
    const struct {
        const char* name;
        std::string behind;
        std::vector<std::string> data;
    } cases[] = {
        {"one framed packet", Framed("first"), {"first"}},
        {"two framed packets", Framed("first") + Framed("second"), {"first", "second"}},
        {"nothing", "", {}},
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
        ASSERT_TRUE(peer.Send(REPLY + c.behind));
        FrameWhenReadable(1);
        EXPECT_EQ(peer.Receive(), ANSWER);
        std::vector<SNetEvent> events = TakeEvents();
        ASSERT_EQ(events.size(), 1 + c.data.size());
        EXPECT_EQ(events[0]["type"], "1");
        for (size_t i = 0; i < c.data.size(); ++i) {
            EXPECT_EQ(events[1 + i]["type"], "3");
            EXPECT_EQ(events[1 + i].data, c.data[i]);
        }
    }
}

TEST_F(NetworkHandshake, ARawPeersFewBytesLikeAHeaderStartAreDeliveredWithinTwoFrames)
{
    const std::string message = Words({0xDEADC0DE});
    for (bool rawServer : {true, false}) {
        SCOPED_TRACE(rawServer ? "a raw server's client" : "a raw connect");
        TearDown();
        SetUp();
        RawPeer peer;
        int id;
        if (rawServer) {
            const int server = (int)Net("network_create_server_raw", {Num(0), Num(0), Num(4)});
            ASSERT_TRUE(peer.Connect(PortOf(server)));
            FrameWhenReadable(server);
            id = 1;
        } else {
            const int port = peer.Listen();
            id = (int)Net("network_create_socket", {Num(0)});
            ASSERT_EQ(Net("network_connect_raw", {Num(id), Str("127.0.0.1"), Num(port)}), 0);
            ASSERT_TRUE(peer.Accept());
        }
        TakeEvents();
        ASSERT_TRUE(peer.Send(message));
        FrameWhenReadable(id);
        Frames(1);
        std::vector<SNetEvent> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["type"], "3");
        EXPECT_EQ(events[0].data, message);
        // The stream goes on as before: a packet behind it is a packet.
        ASSERT_TRUE(peer.Send(Framed("next")));
        FrameWhenReadable(id);
        events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].data, "next");
    }
}

} // namespace
