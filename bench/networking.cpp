// Networking on the loopback in one process: framed packets of 64 bytes and of 64 KB from a
// client socket to a raw server's client, each sent and then delivered by the network step,
// against plain send and recv of the same bytes over a loopback pair; the network step over 64
// idle sockets; and reliable UDP: the idle step after many one-packet peers wrote to one
// socket (peers kept as a counter), and one acknowledgement listing 16,000 unknown ids.
#include "containers/BufferTable.h"
#include "core/CRC.h"
#include "services/Networking.h"
#include "services/ReliableUDP.h"
#include "services/sockets/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A raw TCP server in the pool and a client socket connected to it; the server's client
// (the socket that receives) once the step has accepted it.
struct SLoopbackPair {
    SLoopbackPair()
    {
        InitNetworking();
        const int sid = AllocSocket();
        server = new kzServer(true);
        g_SocketPool[sid].m_pServer = server;
        server->Init(eSocketType_TCP, 0, 8, false);
        server->SetSocketID(sid);
        const int cid = AllocSocket();
        client = new kzSocket(eSocketType_TCP);
        client->AllocateBuffer(65536);
        client->m_PoolId = cid;
        g_SocketPool[cid].m_pSocket = client;
        ok = client->Connect("127.0.0.1", server->m_pListenSocket->m_PeerPort) == 0;
        ProcessNetworking();
        receiver = ok ? g_SocketPool[cid + 1].m_pSocket : nullptr;
    }
    ~SLoopbackPair()
    {
        for (int id = 0; id < SOCKET_POOL_SIZE; ++id)
            FreeSocket(id);
    }

    kzServer* server = nullptr;
    kzSocket* client = nullptr;
    kzSocket* receiver = nullptr;
    bool ok = false;
};

void BM_FramedPackets(benchmark::State& state)
{
    const int size = (int)state.range(0);
    SLoopbackPair pair;
    if (!pair.receiver) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::vector<uint8_t> payload((size_t)size, 0x5A);
    for (auto _ : state) {
        pair.client->SendPacket(payload.data(), size);
        // The step delivers what has arrived; a large packet may take more than one.
        do
            ProcessNetworking();
        while (pair.receiver->m_ExpectedSize != 0 || pair.receiver->Peek() > 0);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * (size + 12));
}

void BM_PlainSendRecv(benchmark::State& state)
{
    const int size = (int)state.range(0) + 12;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, (sockaddr*)&a, sizeof a);
    socklen_t n = sizeof a;
    getsockname(listener, (sockaddr*)&a, &n);
    listen(listener, 1);
    const int out = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(out, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connect(out, (sockaddr*)&a, sizeof a);
    const int in = accept(listener, nullptr, nullptr);
    std::vector<uint8_t> bytes((size_t)size, 0x5A), received((size_t)size);
    for (auto _ : state) {
        send(out, bytes.data(), bytes.size(), 0);
        for (int got = 0; got < size;) {
            const ssize_t r = recv(in, received.data() + got, (size_t)(size - got), 0);
            if (r <= 0)
                break;
            got += (int)r;
        }
    }
    close(in);
    close(out);
    close(listener);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * size);
}

// A bound UDP socket in the next free pool entry; its id.
int UdpSocket()
{
    const int id = AllocSocket();
    auto* s = new kzSocket(eSocketType_UDP);
    s->AllocateBuffer(65536);
    s->m_PoolId = id;
    s->CreateSocket();
    s->BindAny(0);
    g_SocketPool[id].m_pSocket = s;
    return id;
}

void BM_ProcessNetworkingIdle(benchmark::State& state)
{
    InitNetworking();
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i)
        UdpSocket();
    for (auto _ : state)
        ProcessNetworking();
    for (int id = 0; id < SOCKET_POOL_SIZE; ++id)
        FreeSocket(id);
}

// A reliable-UDP datagram of a type (1 reliable, 2 acknowledgement) and id with its payload.
std::vector<uint8_t> RelyDatagram(int type, uint32_t id, const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> d(12 + 4 * words.size(), 0);
    d[4] = (uint8_t)type;
    memcpy(&d[8], &id, 4);
    if (!words.empty())
        memcpy(&d[12], words.data(), 4 * words.size());
    const uint32_t check = CalcCRC((const char*)d.data() + 4, (int)d.size() - 4);
    memcpy(&d[0], &check, 4);
    return d;
}

// One UDP socket with reliable UDP on in pool entry 0.
int RelySocket()
{
    InitNetworking();
    RelyForgetSocket(0);
    const int id = UdpSocket();
    g_SocketPool[id].m_pSocket->m_Reliable = true;
    return id;
}

int RelyPeers()
{
    int n = 0;
    for (SRelyAck* a = g_ack_head; a; a = a->m_pNext)
        ++n;
    return n;
}

void BM_RelyIdleTickAfterPeers(benchmark::State& state)
{
    const int peers = (int)state.range(0);
    const int id = RelySocket();
    for (int i = 0; i < peers; ++i) {
        std::vector<uint8_t> d = RelyDatagram(1, 1, {0});
        char ip[32];
        snprintf(ip, sizeof ip, "127.0.%d.%d", 1 + i / 250, 1 + i % 250);
        int size = 0;
        RelyFilterIncomingPacket(id, d.data(), (int)d.size(), ip, 9, &size);
    }
    // Every peer's acknowledgement falls due once; the ticks measured have nothing to send.
    const float interval = g_ack_send_time;
    g_ack_send_time = -1.0f;
    RelyTick();
    g_ack_send_time = interval;
    for (auto _ : state)
        RelyTick();
    state.counters["peers_kept"] = RelyPeers();
    FreeSocket(id);
}

void BM_RelyAckOfUnknownIds(benchmark::State& state)
{
    const int id = RelySocket();
    std::vector<uint32_t> unknown(16000);
    for (size_t i = 0; i < unknown.size(); ++i)
        unknown[i] = 0x40000000u + (uint32_t)i;
    // Reliable packets waiting for their acknowledgement, as a game that sends keeps them.
    const int payload = CreateBuffer(8, 0, 1);
    for (int i = 0; i < 1000; ++i)
        RelySendReliable(id, "127.0.0.1", 9, payload, 8);
    uint32_t ackId = 1;
    for (auto _ : state) {
        std::vector<uint8_t> d = RelyDatagram(2, ackId++, unknown);
        int size = 0;
        benchmark::DoNotOptimize(RelyFilterIncomingPacket(id, d.data(), (int)d.size(), "127.0.0.1", 9, &size));
    }
    FreeIBuffer(payload);
    FreeSocket(id);
}

} // namespace

BENCHMARK(BM_FramedPackets)->Arg(64)->Arg(65536);
BENCHMARK(BM_PlainSendRecv)->Arg(64)->Arg(65536);
BENCHMARK(BM_ProcessNetworkingIdle);
BENCHMARK(BM_RelyIdleTickAfterPeers)->Arg(0)->Arg(10000);
BENCHMARK(BM_RelyAckOfUnknownIds);
