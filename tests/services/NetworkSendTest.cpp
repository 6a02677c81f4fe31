// Sending to real peers: a peer that never reads holds no frame (what the system does not take
// waits in the socket's bounded queue, a send past the bound fails whole, and the rest arrives
// once the peer reads), and a port outside 0..65535 is refused by every send and connect
// instead of wrapping onto another port.
#include "NetworkGame.h"

#include "containers/BufferTable.h"
#include "services/ReliableUDP.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using NetworkSend = NetworkGame;

TEST_F(NetworkSend, APeerThatNeverReadsHoldsNoFrame)
{
    constexpr int PACKETS = 16;
    constexpr int SIZE = 1 << 20;
    RawPeer peer;
    const int port = peer.Listen();
    // The peer's side takes little before it reads, and it reads nothing yet.
    const int small = 65536;
    setsockopt(peer.m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const int id = (int)Net("network_create_socket", {Num(0)});
    ASSERT_EQ(Net("network_connect_raw", {Num(id), Str("127.0.0.1"), Num(port)}), 0);
    ASSERT_TRUE(peer.Accept());
    // The game's side takes little too, so the queue's bound decides what is refused.
    setsockopt(Descriptor(id), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    // 16 MiB as 16 packets, each filled with its number; frames run between the sends.
    std::vector<int> accepted;
    for (int i = 0; i < PACKETS; ++i) {
        const int buffer = TextBuffer(std::string(SIZE, (char)('a' + i)));
        const double sent = Net("network_send_packet", {Num(id), Num(buffer), Num(SIZE)});
        if (sent == -1) {
            EXPECT_GT(Network_GetSocket(id)->QueuedBytes() + SIZE + PACKET_HEADER_SIZE, SOCKET_SEND_QUEUE_LIMIT) << "refused with room";
        } else {
            EXPECT_EQ(sent, SIZE + PACKET_HEADER_SIZE);
            accepted.push_back(i);
        }
        Frames(1);
        Net("buffer_delete", {Num(buffer)});
    }
    EXPECT_FALSE(accepted.empty());
    EXPECT_LT(accepted.size(), (size_t)PACKETS) << "the queue's bound refused the rest";
    EXPECT_LE(Network_GetSocket(id)->QueuedBytes(), SOCKET_SEND_QUEUE_LIMIT + SIZE);

    // The peer reads: every accepted packet arrives whole and in order, nothing of the others.
    const size_t expected = accepted.size() * (SIZE + PACKET_HEADER_SIZE);
    std::string got;
    for (int round = 0; round < 10000 && got.size() < expected; ++round) {
        Frames(1);
        got += peer.Receive(100);
    }
    ASSERT_EQ(got.size(), expected);
    for (size_t k = 0; k < accepted.size(); ++k) {
        const size_t at = k * (SIZE + PACKET_HEADER_SIZE);
        ASSERT_EQ(got.substr(at, PACKET_HEADER_SIZE), Words({0xDEADC0DE, 12, (uint32_t)SIZE})) << "packet " << k;
        ASSERT_EQ(got.substr(at + PACKET_HEADER_SIZE, SIZE), std::string(SIZE, (char)('a' + accepted[k])))
            << "packet " << k;
    }
    EXPECT_EQ(Network_GetSocket(id)->QueuedBytes(), 0u);
    EXPECT_EQ(peer.Receive(20), "");
}

TEST_F(NetworkSend, PortsOutsideTheirRangeAreRefused)
{
    RawPeer tcp, udp;
    const int tcpPort = tcp.Listen();
    const int udpPort = udp.BindUdp();
    const int tcpSocket = (int)Net("network_create_socket", {Num(0)});
    const int udpSocket = (int)Net("network_create_socket", {Num(1)});
    const int text = TextBuffer("x");
    // Each port below would once have wrapped; the last two onto the peers' own ports.
    for (double port : {-1.0, 65536.0, 65616.0, tcpPort + 65536.0, udpPort + 65536.0, 4294967296.0 + udpPort}) {
        SCOPED_TRACE("port " + std::to_string((long long)port));
        EXPECT_LT(Net("network_connect_raw", {Num(tcpSocket), Str("127.0.0.1"), Num(port)}), 0);
        EXPECT_LT(Net("network_connect", {Num(tcpSocket), Str("127.0.0.1"), Num(port)}), 0);
        EXPECT_LT(Net("network_send_udp", {Num(udpSocket), Str("127.0.0.1"), Num(port), Num(text), Num(1)}), 0);
        EXPECT_LT(Net("network_send_udp_raw", {Num(udpSocket), Str("127.0.0.1"), Num(port), Num(text), Num(1)}), 0);
        EXPECT_LT(Net("network_send_broadcast", {Num(udpSocket), Num(port), Num(text), Num(1)}), 0);
        EXPECT_EQ(Net("network_create_socket_ext", {Num(1), Num(port)}), -1);
        EXPECT_EQ(Net("network_create_server", {Num(0), Num(port), Num(4)}), -1);
    }
    // Reliable sends too, and they keep nothing to send again.
    Net("network_set_config", {Num(2), Num(udpSocket)});
    EXPECT_LT(Net("network_send_udp", {Num(udpSocket), Str("127.0.0.1"), Num(udpPort + 65536.0), Num(text), Num(1)}), 0);
    EXPECT_EQ(g_reliableHead, nullptr);
    EXPECT_FALSE(WaitReadable(tcp.m_listen, 20)) << "no connection reached the peer's port";
    EXPECT_EQ(udp.Receive(20), "") << "no datagram reached the peer's port";
}

} // namespace
