// Reliable UDP between two script sockets through a relay on the loopback that loses, repeats
// and reorders their datagrams, with and without a flood of forged one-packet peers: every
// numbered packet a socket accepted is delivered exactly once. Everything runs by frames: each
// frame the senders send a fixed number of packets, the relay forwards what is waiting, the
// game runs one frame and the engine clock moves a sixtieth of a second, so the outcome does
// not depend on how fast the machine is.
#include "NetworkGame.h"

#include "containers/BufferTable.h"
#include "core/CRC.h"
#include "services/ReliableUDP.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr int64_t FRAME_US = 16667;

// Which way a datagram goes through the relay.
enum class EWay { ToB, ToA };

// Two UDP sockets of the test between script sockets A and B: A sends to Port(EWay::ToB) and
// hears B from there, B the other way round. Each waiting datagram goes through the policy,
// which gives the datagrams to forward now (none: lost; two: repeated; a held one later).
class Relay {
public:
    using Policy = std::function<std::vector<std::string>(EWay, const std::string&)>;

    Relay(int portA, int portB, Policy policy) : m_policy(std::move(policy))
    {
        m_fd[0] = Bound();
        m_fd[1] = Bound();
        m_target[0] = portB;
        m_target[1] = portA;
    }
    ~Relay()
    {
        close(m_fd[0]);
        close(m_fd[1]);
    }
    int Port(EWay way) const { return LocalPort(m_fd[way == EWay::ToB ? 0 : 1]); }

    // Forwards everything waiting in both ways.
    void Pump()
    {
        for (int way = 0; way < 2; ++way) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = recv(m_fd[way], buffer, sizeof buffer, MSG_DONTWAIT);
                if (n < 0)
                    break;
                for (const std::string& d : m_policy(way == 0 ? EWay::ToB : EWay::ToA, std::string(buffer, (size_t)n)))
                    Forward(way, d);
            }
        }
    }

private:
    static int Bound()
    {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, (sockaddr*)&a, sizeof a);
        return fd;
    }
    // Out of the other socket, so that the receiver hears the relay's port of its way.
    void Forward(int way, const std::string& d)
    {
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons((uint16_t)m_target[way]);
        sendto(m_fd[1 - way], d.data(), d.size(), 0, (sockaddr*)&to, sizeof to);
    }

    Policy m_policy;
    int m_fd[2];
    int m_target[2];
};

// A datagram's reliable type byte (1 data, 2 acknowledgement), or -1.
int TypeOf(const std::string& d) { return d.size() >= 12 ? (uint8_t)d[4] : -1; }
uint32_t IdOf(const std::string& d)
{
    uint32_t id;
    memcpy(&id, d.data() + 8, 4);
    return id;
}

// One packet from its own address on the loopback network (the i-th of them) to port.
void ForgedPacket(int i, int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from = {}, to = {};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000000u | (uint32_t)(1 + i / 250) << 8 | (uint32_t)(1 + i % 250));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons((uint16_t)port);
    std::string body = std::string("\x01\0\0\0", 4) + Words({(uint32_t)i + 1}) + "forged";
    const std::string packet = Words({CalcCRC(body.data(), (int)body.size())}) + body;
    if (bind(fd, (sockaddr*)&from, sizeof from) == 0)
        sendto(fd, packet.data(), packet.size(), 0, (sockaddr*)&to, sizeof to);
    close(fd);
}

class NetworkReliableLoss : public NetworkGame {
protected:
    void SetUp() override
    {
        NetworkGame::SetUp();
        for (int* id : {&m_a, &m_b}) {
            *id = (int)Net("network_create_socket_ext", {Num(1), Num(0)});
            ASSERT_GE(*id, 0);
            Net("network_set_config", {Num(2), Num(*id)});
        }
        m_number = CreateBuffer(4, 0, 1);
    }

    // What a run did: the numbers each side delivered, and the sends a socket refused.
    struct SRun {
        std::map<uint32_t, int> atA, atB;
        int refused = 0;
        bool finished = false;
    };

    // Sends count numbered packets from each sending side, perFrame a frame, with forged
    // one-packet peers arriving at A at forgedPerFrame a frame meanwhile, then runs until every
    // data packet is acknowledged and a second more.
    SRun Exchange(Relay& relay, int count, int perFrame, bool fromA, bool fromB, int forged, int forgedPerFrame)
    {
        SRun run;
        uint32_t nextA = 0, nextB = 0;
        int forgedSent = 0, quiet = 0;
        for (int frame = 0; frame < 20000; ++frame) {
            for (int k = 0; k < perFrame; ++k) {
                if (fromA && nextA < (uint32_t)count)
                    nextA += Send(m_a, relay.Port(EWay::ToB), nextA, &run);
                if (fromB && nextB < (uint32_t)count)
                    nextB += Send(m_b, relay.Port(EWay::ToA), nextB, &run);
            }
            for (int k = 0; k < forgedPerFrame && forgedSent < forged; ++k)
                ForgedPacket(forgedSent++, PortOf(m_a));
            relay.Pump();
            Frames(1);
            for (const SNetEvent& e : TakeEvents()) {
                if (e["type"] != "3" || e.data.size() != 4)
                    continue;
                uint32_t n;
                memcpy(&n, e.data.data(), 4);
                ++(e["id"] == std::to_string(m_a) ? run.atA : run.atB)[n];
            }
            relay.Pump();
            Advance(FRAME_US);
            const bool sent = (!fromA || nextA == (uint32_t)count) && (!fromB || nextB == (uint32_t)count);
            quiet = sent && DataWaiting() == 0 ? quiet + 1 : 0;
            if (quiet > 60) {
                run.finished = true;
                break;
            }
        }
        return run;
    }

    // Every number below count delivered exactly once.
    static void ExpectEachOnce(const std::map<uint32_t, int>& got, int count, const char* side)
    {
        SCOPED_TRACE(side);
        int missing = 0, repeated = 0;
        for (uint32_t n = 0; n < (uint32_t)count; ++n) {
            auto found = got.find(n);
            missing += found == got.end();
            repeated += found != got.end() && found->second > 1;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(repeated, 0);
        EXPECT_EQ(got.size(), (size_t)count) << "no number that was never sent";
    }

    int m_a = -1, m_b = -1;

private:
    // One numbered packet; 1 when the socket accepted it (a refused one is sent again later).
    int Send(int socket, int port, uint32_t n, SRun* run)
    {
        memcpy(GetIBuffer(m_number)->m_pData, &n, 4);
        const double r =
            Net("network_send_udp", {Num(socket), Str("127.0.0.1"), Num(port), Num(m_number), Num(4)});
        if (r == 4)
            return 1;
        EXPECT_EQ(r, -1) << "a send either goes or is refused";
        ++run->refused;
        return 0;
    }
    // Data packets still waiting for their acknowledgement.
    static int DataWaiting()
    {
        int n = 0;
        for (SRelyEntry* e = g_reliableHead; e; e = e->m_pNext) {
            IBuffer* b = GetIBuffer(e->m_bufferId);
            n += b && b->m_Size >= 12 && b->m_pData[4] == 1;
        }
        return n;
    }

    int m_number = -1;
};

TEST_F(NetworkReliableLoss, EveryPacketOnceAgainstALossyPeerAndForgedPeers)
{
    constexpr int COUNT = 1500;
    const struct {
        const char* name;
        bool gameToPeer;
        int forged;
    } cases[] = {
        {"game to peer", true, 0},
        {"game to peer, 10,000 forged peers", true, 10000},
        {"peer to game", false, 0},
        {"peer to game, 10,000 forged peers", false, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A is the game. Going from A to the peer B, every tenth first copy of a data packet
        // (game to peer) or every tenth acknowledgement (peer to game) is lost.
        std::set<uint32_t> seen;
        int counted = 0;
        const int lost = c.gameToPeer ? 1 : 2;
        Relay relay(PortOf(m_a), PortOf(m_b), [&](EWay way, const std::string& d) -> std::vector<std::string> {
            if (way == EWay::ToB && TypeOf(d) == lost && (lost == 2 || seen.insert(IdOf(d)).second) &&
                ++counted % 10 == 0)
                return {};
            return {d};
        });
        // The game acknowledges every few frames, so that there are acknowledgements to lose.
        const float interval = g_ack_send_time;
        g_ack_send_time = 0.05f;
        const SRun run = Exchange(relay, COUNT, 15, c.gameToPeer, !c.gameToPeer, c.forged, 100);
        g_ack_send_time = interval;
        ASSERT_TRUE(run.finished);
        EXPECT_GE(counted, 50) << "the relay lost five or more";
        EXPECT_EQ(run.refused, 0);
        ExpectEachOnce(c.gameToPeer ? run.atB : run.atA, COUNT, "the receiver");
        EXPECT_LE(RelyPeerCount(m_a), RELY_MAX_PEERS);
        if (c.forged > 0) {
            EXPECT_EQ(RelyPeerCount(m_a), RELY_MAX_PEERS) << "the forged peers came";
            EXPECT_EQ(run.atA.size() + run.atB.size(), (size_t)COUNT) << "their packets carry no number";
        }
    }
}

TEST_F(NetworkReliableLoss, TwelveHundredAPacketsASecondBothWaysThroughALossyRelay)
{
    // 1,200 packets a second each way for five seconds of frames; the relay drops 10%,
    // repeats 5% and holds 5% back behind the next datagram of their way, at random but the
    // same every run.
    constexpr int COUNT = 6000, PER_FRAME = 20;
    uint32_t seed = 12345;
    int dropped = 0, repeated = 0, reordered = 0;
    std::string held[2];
    Relay relay(PortOf(m_a), PortOf(m_b), [&](EWay way, const std::string& d) -> std::vector<std::string> {
        seed = seed * 1103515245u + 12345u;
        const int roll = (int)((seed >> 16) % 100);
        std::string& back = held[way == EWay::ToB ? 0 : 1];
        std::vector<std::string> out;
        if (roll < 10) {
            ++dropped;
        } else if (roll < 15) {
            ++repeated;
            out = {d, d};
        } else if (roll < 20 && back.empty()) {
            ++reordered;
            back = d;
            return out;
        } else {
            out = {d};
        }
        if (!back.empty()) {
            out.push_back(back);
            back.clear();
        }
        return out;
    });
    const SRun run = Exchange(relay, COUNT, PER_FRAME, true, true, 0, 0);
    ASSERT_TRUE(run.finished);
    EXPECT_GT(dropped, 500);
    EXPECT_GT(repeated, 250);
    EXPECT_GT(reordered, 250);
    EXPECT_EQ(run.refused, 0) << "every send accepted at this rate";
    ExpectEachOnce(run.atB, COUNT, "A to B");
    ExpectEachOnce(run.atA, COUNT, "B to A");
}

} // namespace
