// Networking on the loopback in one process: framed packets of 64 bytes and of 64 KB from a
// client socket to a raw server's client, each sent and then delivered by the network step,
// against plain send and recv of the same bytes over a loopback pair; and the network step
// over 64 idle sockets.
#include "services/Networking.h"
#include "services/sockets/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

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

void BM_ProcessNetworkingIdle(benchmark::State& state)
{
    InitNetworking();
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i) {
        const int id = AllocSocket();
        auto* s = new kzSocket(eSocketType_UDP);
        s->AllocateBuffer(65536);
        s->m_PoolId = id;
        s->CreateSocket();
        s->BindAny(0);
        g_SocketPool[id].m_pSocket = s;
    }
    for (auto _ : state)
        ProcessNetworking();
    for (int id = 0; id < SOCKET_POOL_SIZE; ++id)
        FreeSocket(id);
}

} // namespace

BENCHMARK(BM_FramedPackets)->Arg(64)->Arg(65536);
BENCHMARK(BM_PlainSendRecv)->Arg(64)->Arg(65536);
BENCHMARK(BM_ProcessNetworkingIdle);
