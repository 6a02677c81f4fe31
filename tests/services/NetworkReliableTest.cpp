// Reliable UDP between a script socket and a raw peer that builds and reads the packets byte
// for byte: the empty send, duplicates, the full acknowledgement ring, resending once per
// interval within a step's bound, damaged or short datagrams, acknowledgements from a third
// host, and many peers against the bounds. Time moves only when the test moves the engine
// clock.
#include "NetworkGame.h"

#include "containers/BufferTable.h"
#include "core/CRC.h"
#include "services/ReliableUDP.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

using testing::HasSubstr;

// The check value over body, then body.
std::string Checked(const std::string& body) { return Words({CalcCRC(body.data(), (int)body.size())}) + body; }

// A packet of the type (with the id for types 1 and 2) and the payload.
std::string Rely(uint8_t type, uint32_t id, const std::string& payload)
{
    return Checked(std::string(1, (char)type) + std::string(3, '\0') + (type != 0 ? Words({id}) : "") + payload);
}

class NetworkReliable : public NetworkGame {
protected:
    void SetUp() override
    {
        NetworkGame::SetUp();
        m_socket = (int)Net("network_create_socket_ext", {Num(1), Num(0)});
        ASSERT_GE(m_socket, 0);
        m_port = PortOf(m_socket);
        Net("network_set_config", {Num(2), Num(m_socket)});
        m_peerPort = m_peer.BindUdp();
    }
    // Sends the first size bytes of text reliably to the peer; the result.
    double SendReliable(const std::string& text)
    {
        const int id = CreateBuffer(text.empty() ? 1 : (int)text.size(), 0, 1);
        memcpy(GetIBuffer(id)->m_pData, text.data(), text.size());
        return Net("network_send_udp", {Num(m_socket), Str("127.0.0.1"), Num(m_peerPort), Num(id), Num((double)text.size())});
    }

    RawPeer m_peer;
    int m_socket = -1, m_port = 0, m_peerPort = 0;
};

TEST_F(NetworkReliable, EmptySendSendsTheHeaderAndReturnsMinusFour)
{
    EXPECT_EQ(SendReliable(""), -4);
    EXPECT_EQ(m_peer.Receive(), std::string("\x6d\x47\xcb\xee\x01\0\0\0\x01\0\0\0", 12));
    EXPECT_EQ(SendReliable("abc"), 3);
    EXPECT_EQ(m_peer.Receive(), Rely(1, 2, "abc"));
}

TEST_F(NetworkReliable, DuplicateRaisesOneEventAndIsLogged)
{
    ErrorLines debug(dbg_csol);
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, 1, "once")));
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, 1, "once")));
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(0, 0, "plain")));
    FrameWhenReadable(m_socket);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].data, "once");
    EXPECT_EQ(events[0]["port"], std::to_string(m_peerPort));
    EXPECT_EQ(events[1].data, "plain");
    EXPECT_THAT(debug.Text(), HasSubstr("Already received packet 1 from 127.0.0.1:" + std::to_string(m_peerPort)));
}

TEST_F(NetworkReliable, FullRingIsAcknowledgedAtOnce)
{
    std::string ids;
    for (uint32_t id = 1; id <= 254; ++id) {
        ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, id, "p")));
        ids += Words({id});
    }
    FrameWhenReadable(m_socket);
    EXPECT_EQ(TakeEvents().size(), 254u);
    // No time has passed: only the full ring sends the acknowledgement.
    EXPECT_EQ(m_peer.Receive(), Rely(2, 1, ids));
    EXPECT_EQ(m_peer.Receive(20), "");
}

TEST_F(NetworkReliable, UnacknowledgedPacketsAreResentOncePerIntervalWithinAStepsBound)
{
    EXPECT_EQ(SendReliable("first"), 5);
    EXPECT_EQ(SendReliable("second"), 6);
    const std::string first = m_peer.Receive(), second = m_peer.Receive();
    ASSERT_EQ(first, Rely(1, 1, "first"));
    ASSERT_EQ(second, Rely(1, 2, "second"));
    Frames(1);
    EXPECT_EQ(m_peer.Receive(20), "");
    Advance(3100000);
    Frames(1);
    EXPECT_EQ(m_peer.Receive(), first);
    EXPECT_EQ(m_peer.Receive(), second);
    EXPECT_EQ(m_peer.Receive(20), "");
    Frames(1);
    EXPECT_EQ(m_peer.Receive(20), "") << "not again before the interval passed";
    // The peer acknowledges the first (in its packet 1): from then on only the second comes
    // again, after the acknowledgement of that acknowledgement (packet 3).
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(2, 1, Words({1}))));
    FrameWhenReadable(m_socket);
    EXPECT_TRUE(TakeEvents().empty());
    Advance(3100000);
    Frames(2);
    EXPECT_EQ(m_peer.Receive(), Rely(2, 3, Words({1})));
    EXPECT_EQ(m_peer.Receive(), second);
    EXPECT_EQ(m_peer.Receive(20), "");
    // A burst of due packets is spread over steps, oldest first: the second, the
    // acknowledgement and the new packets.
    const int more = RELY_RESENDS_PER_STEP + 10;
    for (int i = 0; i < more; ++i) {
        EXPECT_EQ(SendReliable("n"), 1);
        EXPECT_NE(m_peer.Receive(), "");
    }
    Advance(3100000);
    for (int expected : {RELY_RESENDS_PER_STEP, more + 2 - RELY_RESENDS_PER_STEP, 0}) {
        Frames(1);
        int got = 0;
        while (m_peer.Receive(20) != "")
            ++got;
        EXPECT_EQ(got, expected);
    }
    // Freeing the socket drops its resend entries and peer records: nothing is sent again.
    Net("network_destroy", {Num(m_socket)});
    EXPECT_EQ(g_reliableHead, nullptr);
    EXPECT_EQ(g_ack_head, nullptr);
    Advance(3100000);
    Frames(2);
    EXPECT_EQ(m_peer.Receive(20), "");
}

TEST_F(NetworkReliable, DamagedOrShortDatagramsAreDropped)
{
    std::string changed = Rely(1, 1, "data");
    changed[13] ^= 0x20;
    const struct {
        const char* name;
        std::string datagram;
        const char* line;
    } cases[] = {
        {"one changed byte", changed, "RELY: crc on incoming packet from 127.0.0.1:"},
        {"five bytes", "\x01\x02\x03\x04\x01", "RELY: malformed packet from 127.0.0.1:"},
        {"unknown type", Rely(7, 1, "x"), "RELY: malformed packet from 127.0.0.1:"},
        {"reliable type with an 8-byte header", Checked(std::string("\x01\0\0\0", 4)),
         "RELY: malformed packet from 127.0.0.1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLines debug(dbg_csol);
        ASSERT_TRUE(m_peer.SendTo(m_port, c.datagram));
        FrameWhenReadable(m_socket);
        EXPECT_TRUE(TakeEvents().empty());
        EXPECT_THAT(debug.Text(), HasSubstr(c.line));
    }
    // None of them was taken for a packet: the id of the damaged one is still new.
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, 1, "data")));
    FrameWhenReadable(m_socket);
    EXPECT_EQ(TakeEvents().size(), 1u);
}

TEST_F(NetworkReliable, OnlyThePeerAPacketWentToAcknowledgesIt)
{
    EXPECT_EQ(SendReliable("for the peer"), 12);
    const std::string packet = m_peer.Receive();
    ASSERT_EQ(packet.size(), 24u);
    uint32_t id;
    memcpy(&id, packet.data() + 8, 4);
    ASSERT_EQ(packet, Rely(1, id, "for the peer"));
    // A third host names the packet's id: nothing is cancelled.
    RawPeer third;
    third.BindUdp();
    ASSERT_TRUE(third.SendTo(m_port, Rely(2, 50, Words({id}))));
    FrameWhenReadable(m_socket);
    ASSERT_NE(RelyFindPacket(id), nullptr);
    Advance(3100000);
    Frames(1);
    EXPECT_EQ(m_peer.Receive(), packet) << "resent to the real peer";
    // The real peer's acknowledgement cancels it.
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(2, 1, Words({id}))));
    FrameWhenReadable(m_socket);
    EXPECT_EQ(RelyFindPacket(id), nullptr);
}

TEST_F(NetworkReliable, ASendPastThePeersBoundIsRefusedAndNothingIsDropped)
{
    // The peer reads nothing and acknowledges nothing: every packet stays until the bound.
    const uint32_t first = g_nextPacketId;
    for (int i = 0; i < RELY_MAX_ENTRIES; ++i)
        ASSERT_EQ(SendReliable("p"), 1) << i;
    EXPECT_EQ(SendReliable("p"), -1);
    EXPECT_EQ(RelyEntryCount(m_socket), RELY_MAX_ENTRIES);
    // Its acknowledgement of the first makes room for one more.
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(2, 1, Words({first}))));
    FrameWhenReadable(m_socket);
    EXPECT_EQ(RelyFindPacket(first), nullptr);
    EXPECT_EQ(SendReliable("p"), 1);
    EXPECT_EQ(SendReliable("p"), -1);
}

TEST_F(NetworkReliable, LivePeersKeepTheirPlacesAndSilentOnesGiveWayAfterTheIdleTime)
{
    // Sending makes a peer live: a full socket takes no new peer.
    const int id = CreateBuffer(1, 0, 1);
    auto sendTo = [&](int port) {
        return Net("network_send_udp", {Num(m_socket), Str("127.0.0.1"), Num(port), Num(id), Num(1)});
    };
    // NOTE: below the system's range of ephemeral ports, where the sockets of tests running
    // beside this one are bound: one of them answering would make a peer live.
    constexpr int FIRST_PORT = 20000;
    for (int i = 0; i < RELY_MAX_PEERS; ++i)
        ASSERT_EQ(sendTo(FIRST_PORT + i), 1) << i;
    EXPECT_EQ(sendTo(m_peerPort), -1) << "no place for a new peer";
    ErrorLines debug(dbg_csol);
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, 1, "new")));
    FrameWhenReadable(m_socket);
    EXPECT_TRUE(TakeEvents().empty()) << "its packet waits to be resent";
    EXPECT_THAT(debug.Text(), HasSubstr("RELY: no room for a new peer 127.0.0.1:" + std::to_string(m_peerPort)));
    // Silent for the idle time, the least recently heard gives way, with its packets.
    Advance((int64_t)RELY_IDLE_SECONDS * 1000000 + 1);
    ASSERT_TRUE(m_peer.SendTo(m_port, Rely(1, 1, "new")));
    FrameWhenReadable(m_socket);
    std::vector<SNetEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, "new");
    EXPECT_EQ(RelyAckFindClient("127.0.0.1", FIRST_PORT, m_socket), nullptr);
    EXPECT_NE(RelyAckFindClient("127.0.0.1", FIRST_PORT + 1, m_socket), nullptr);
    EXPECT_EQ(RelyPeerCount(m_socket), RELY_MAX_PEERS);
    EXPECT_EQ(RelyEntryCount(m_socket), RELY_MAX_PEERS - 1) << "the packets of the peer that gave way went with it";
}

TEST_F(NetworkReliable, TenThousandOnePacketPeersStayWithinTheBounds)
{
    constexpr int PEERS = 10000;
    int events = 0;
    int firstPort = 0, lastPort = 0;
    for (int i = 0; i < PEERS; ++i) {
        // Each peer its own address on the loopback network, one packet each.
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from = {}, to = {};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7F000000u | (uint32_t)(1 + i / 250) << 8 | (uint32_t)(1 + i % 250));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons((uint16_t)m_port);
        ASSERT_EQ(bind(fd, (sockaddr*)&from, sizeof from), 0);
        const std::string packet = Rely(1, (uint32_t)i + 1, "p");
        sendto(fd, packet.data(), packet.size(), 0, (sockaddr*)&to, sizeof to);
        (i == 0 ? firstPort : lastPort) = LocalPort(fd);
        close(fd);
        // Batches the socket's receive queue holds.
        if (i % 100 == 99) {
            FrameWhenReadable(m_socket);
            events += (int)TakeEvents().size();
        }
    }
    Frames(1);
    events += (int)TakeEvents().size();
    EXPECT_GT(events, RELY_MAX_PEERS) << "more peers wrote than are kept";
    EXPECT_EQ(RelyPeerCount(m_socket), RELY_MAX_PEERS);
    int listed = 0;
    for (SRelyAck* a = g_ack_head; a; a = a->m_pNext)
        ++listed;
    EXPECT_EQ(listed, RELY_MAX_PEERS);
    // The newest peers are the ones kept.
    EXPECT_EQ(RelyAckFindClient("127.0.1.1", firstPort, m_socket), nullptr);
    EXPECT_NE(RelyAckFindClient("127.0.40.250", lastPort, m_socket), nullptr);
    // Every kept peer's acknowledgement goes out once due; the packets kept for resending stay
    // within their bound too.
    Advance(1100000);
    Frames(1);
    EXPECT_LE(RelyEntryCount(m_socket), RELY_MAX_ENTRIES);
    EXPECT_GT(RelyEntryCount(m_socket), 0);
}

} // namespace
