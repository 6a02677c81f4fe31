// kzServer: accepting, refusing and polling the clients of a listening socket, the server side
// of the connect handshake with its time-out, and the datagrams of a bound UDP socket.

#include "services/sockets/Server.h"

#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "services/Networking.h"
#include "vm/DebuggerLink.h"

#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr int SERVER_BUFFER_SIZE = 65536;
constexpr int SERVER_BUFFER_GROWTH = 32768;

// The dotted text of an IPv4 socket address as accept filled it.
void FormatPeer(const uint8_t* address, char* ip)
{
    // sin_family (2), sin_port (2), then the four address bytes in network order.
    snprintf(ip, 16, "%d.%d.%d.%d", address[4], address[5], address[6], address[7]);
}

// The port the system chose for a descriptor bound to port 0.
int BoundPort(int descriptor)
{
    sockaddr_in address = {};
    socklen_t length = sizeof address;
    return getsockname(descriptor, (sockaddr*)&address, &length) == 0 ? ntohs(address.sin_port) : 0;
}

} // namespace

bool SSocketTable::Add(kzSocket* socket)
{
    for (kzSocket*& slot : m_pSockets)
        if (!slot) {
            slot = socket;
            return true;
        }
    return false;
}

int SSocketTable::Find(const kzSocket* socket) const
{
    for (int i = 0; i < SOCKET_TABLE_SLOTS; ++i)
        if (m_pSockets[i] == socket)
            return i;
    return -1;
}

kzServer::kzServer(bool raw)
    : m_pClients(new SSocketTable),
      m_pReceiveBuffer((uint8_t*)MemoryManager::Alloc(SERVER_BUFFER_SIZE, __FILE__, __LINE__, true)),
      m_ReceiveBufferSize(m_pReceiveBuffer ? SERVER_BUFFER_SIZE : 0), m_Raw(raw)
{
    if (!g_SocketInitDone) {
        kzSocket::Startup();
        g_SocketInitDone = true;
    }
}

kzServer::~kzServer()
{
    delete m_pListenSocket;
    delete m_pClients;
    MemoryManager::Free(m_pReceiveBuffer);
}

int kzServer::Init(eSocketType type, int port, int clientLimit, bool debugger)
{
    m_ClientLimit = clientLimit;
    m_Type = type;
    if (type != eSocketType_TCP && type != eSocketType_UDP)
        return -1;
    auto* listen = new kzSocket(type);
    listen->m_DebuggerLink = debugger;
    listen->Create();
    if (listen->m_Descriptor < 0) {
        dbg_csol->Output("Error: Can't open main server socket\n");
        delete listen;
        return -1;
    }
    // NOTE: the debugger link answers only on this machine: it can pause the game and change
    // its data, so it never listens on other interfaces.
    int r;
    if (debugger) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons((uint16_t)(port >= 0 && port <= 65535 ? port : 0));
        r = port >= 0 && port <= 65535 ? listen->Bind((const sockaddr*)&address, sizeof address) : -1;
    } else {
        r = listen->BindAny(port);
    }
    if (r != 0) {
        dbg_csol->Output("cannot bind port ");
        delete listen;
        return r;
    }
    // The system's own backlog: connections that arrive together wait there for the next poll
    // instead of being left half open.
    if (type == eSocketType_UDP) {
        listen->m_pReplyBuffer = new Buffer_Standard(m_ReplyBufferSize, eBuffer_Format_Grow, 1);
    } else if ((r = listen->Listen(SOMAXCONN)) != 0) {
        dbg_csol->Output("cannot listen on selected port");
        delete listen;
        return r;
    }
    m_pListenSocket = listen;
    listen->m_PeerPort = port == 0 ? BoundPort(listen->m_Descriptor) : port;
    *m_pClients = SSocketTable();
    m_pClients->Add(listen);
    return 0;
}

void kzServer::SetSocketID(int id)
{
    m_ServerId = id;
    if (m_pListenSocket)
        m_pListenSocket->m_PoolId = id;
}

bool kzServer::DeleteSocket(kzSocket* socket)
{
    const int slot = m_pClients->Find(socket);
    if (slot < 0 || !socket)
        return false;
    m_pClients->m_pSockets[slot] = nullptr;
    --m_ClientCount;
    return true;
}

void kzServer::Process()
{
    if (!m_pListenSocket)
        return;
    CNetworkScope scope;
    if (m_Type == eSocketType_UDP)
        ProcessUDP();
    else
        ProcessTCP();
}

void kzServer::Refuse(kzSocket* client, const uint8_t* address)
{
    FormatPeer(address, client->m_PeerIP);
    dbg_csol->Output("Client Refused: %s\n", client->m_PeerIP);
    if (client->Write(SERVER_REFUSAL, SERVER_REFUSAL_SIZE) != SERVER_REFUSAL_SIZE)
        dbg_csol->Output("send error");
    delete client;
}

void kzServer::DropClient(kzSocket* client)
{
    DeleteSocket(client);
    client->Close();
    // The client may be the one whose data is being delivered: it goes when the step ends.
    if (FreeSocket(client) < 0)
        Network_DeleteLater(client);
}

bool kzServer::AcceptClient()
{
    const int fd = m_pListenSocket->Accept();
    if (fd < 0)
        return false;
    auto* client = new kzSocket(fd, m_Type, true);
    const uint8_t* address = m_pListenSocket->m_PeerAddress;
    if (m_ClientCount >= m_ClientLimit && !DropOldestHalfOpen()) {
        Refuse(client, address);
        return true;
    }
    int poolId = -1;
    if (m_pListenSocket->m_DebuggerLink) {
        client->m_DebuggerLink = true;
    } else {
        poolId = AllocSocket();
        if (poolId < 0 && DropOldestHalfOpen())
            poolId = AllocSocket();
        if (poolId < 0) {
            Refuse(client, address);
            return true;
        }
        g_SocketPool[poolId].m_ownedByServer = true;
        g_SocketPool[poolId].m_pSocket = client;
    }
    client->m_PoolId = poolId;
    client->m_RawStream = m_Raw;
    client->m_AcceptPass = m_Pass;
    client->m_AcceptSerial = ++m_Accepts;
    ++m_ClientCount;
    m_pClients->Add(client);
    FormatPeer(address, client->m_PeerIP);
    dbg_csol->Output("Client(%d) Connected: %s\n", poolId, client->m_PeerIP);
    client->m_PeerPort = m_pListenSocket->m_PeerPort;
    if (!m_Raw) {
        client->m_LinkState = LINK_WAIT_REPLY;
        client->m_HandshakeStart = Timing_Time();
        if (client->Write(HANDSHAKE_GREETING, HANDSHAKE_GREETING_SIZE) != HANDSHAKE_GREETING_SIZE) {
            // The client is gone: its table slot, its count and its pool entry go with it.
            dbg_csol->Output("send error");
            DropClient(client);
            return true;
        }
    }
    if (client->m_DebuggerLink)
        client->m_pReplyBuffer = new Buffer_Standard(m_ReplyBufferSize, eBuffer_Format_Grow, 1);
    if (m_Raw) {
        client->m_LinkState = LINK_CONNECTED;
        ThrowConnectingSocketNetworkEvent(m_ServerId, poolId, client->m_PeerPort, client->m_PeerIP, true);
    }
    return true;
}

bool kzServer::DropOldestHalfOpen()
{
    kzSocket* oldest = nullptr;
    for (kzSocket* s : m_pClients->m_pSockets)
        if (s && s != m_pListenSocket && s->m_LinkState == LINK_WAIT_REPLY && s->m_AcceptPass != m_Pass &&
            (!oldest || s->m_AcceptSerial < oldest->m_AcceptSerial))
            oldest = s;
    if (!oldest)
        return false;
    dbg_csol->Output("Client(%d) dropped for a new connection, no handshake reply: %s\n", oldest->m_PoolId,
                     oldest->m_PeerIP);
    DropClient(oldest);
    return true;
}

void kzServer::ExpireHandshakes()
{
    const int64_t now = Timing_Time();
    const int64_t limit = (int64_t)g_network_connect_timeout * 1000;
    for (kzSocket* s : m_pClients->m_pSockets) {
        if (m_Freed)
            return;
        if (!s || s == m_pListenSocket || s->m_LinkState != LINK_WAIT_REPLY || now - s->m_HandshakeStart <= limit)
            continue;
        // A client that never answers the greeting would hold its place (and its pool entry)
        // for good.
        dbg_csol->Output("Client(%d) handshake timed out: %s\n", s->m_PoolId, s->m_PeerIP);
        DropClient(s);
    }
}

void kzServer::Disconnect(kzSocket* client)
{
    dbg_csol->Output("Client(%d) Disconnected: %s\n", client->m_PoolId, client->m_PeerIP);
    const int port = client->m_PeerPort;
    char ip[16];
    memcpy(ip, client->m_PeerIP, sizeof ip);
    const int state = client->m_LinkState;
    const bool debugger = client->m_DebuggerLink;
    if (debugger) {
        Debug_DeleteALLBreakPoints();
        Debug_StartStopTarget(false);
        DebuggerSetConnected(false);
    }
    DeleteSocket(client);
    client->Close();
    client->m_LinkState = LINK_CLOSED;
    if (debugger) {
        delete client;
        return;
    }
    const int freed = FreeSocket(client);
    if (state > LINK_WAIT_REPLY)
        ThrowConnectingSocketNetworkEvent(m_ServerId, freed, port, ip, false);
}

void kzServer::ProcessTCP()
{
    ++m_Pass;
    // The sockets asked about, by slot: events raised below may change the table, and a
    // blocking connect inside one of them polls this server again.
    std::vector<pollfd> fds;
    std::vector<kzSocket*> sockets;
    std::vector<int> slots;
    for (int i = 0; i < SOCKET_TABLE_SLOTS; ++i) {
        kzSocket* s = m_pClients->m_pSockets[i];
        if (!s || s->m_Descriptor < 0)
            continue;
        s->FlushSendQueue();
        // A debugger is answered in order: while its replies wait in the queue its next
        // requests wait in the system.
        if (s->m_DebuggerLink && s != m_pListenSocket && s->QueuedBytes() > 0)
            continue;
        fds.push_back({s->m_Descriptor, POLLIN, 0});
        sockets.push_back(s);
        slots.push_back(i);
    }
    const int ready = fds.empty() ? 0 : poll(fds.data(), fds.size(), 0);
    if (ready < 0)
        kzSocket::DumpError();
    for (size_t k = 0; ready >= 0 && k < fds.size() && !m_Freed; ++k) {
        kzSocket* s = sockets[k];
        const int slot = slots[k];
        // Left the table (destroyed or dropped) since the query.
        if (m_pClients->m_pSockets[slot] != s || s->m_Descriptor < 0)
            continue;
        if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)) && !s->HoldsHeaderStart())
            continue;
        if (s == m_pListenSocket) {
            for (int n = 0; n < SERVER_ACCEPT_BUDGET && !m_Freed && m_pListenSocket && AcceptClient(); ++n) {
            }
        } else if (!s->ReadAndProcessDataStream(this) && m_pClients->m_pSockets[slot] == s) {
            Disconnect(s);
        }
    }
    if (!m_Freed)
        ExpireHandshakes();
}

void kzServer::ProcessUDP()
{
    kzSocket* s = m_pListenSocket;
    pollfd p = {s->m_Descriptor, POLLIN, 0};
    if (m_Polling || poll(&p, 1, 0) <= 0)
        return;
    m_Polling = true;
    // Read until nothing is left: an empty datagram reports no waiting bytes.
    for (int datagrams = 0; !m_Freed && s->m_Descriptor >= 0 && datagrams < SOCKET_PACKET_BUDGET; ++datagrams) {
        const int waiting = s->Peek();
        if (waiting > m_ReceiveBufferSize)
            Socket_GrowBlock(&m_pReceiveBuffer, &m_ReceiveBufferSize, m_ReceiveBufferSize + SERVER_BUFFER_GROWTH);
        char ip[16] = {};
        int port = 0;
        const int n = s->ReadFrom(m_pReceiveBuffer, m_ReceiveBufferSize, 0, ip, &port);
        if (n < 0)
            break;
        if (n == 0)
            continue;
        memcpy(s->m_PeerIP, ip, sizeof ip);
        s->m_PeerPort = port;
        ProcessDataPacket(s, m_pReceiveBuffer, n);
    }
    m_Polling = false;
}

void kzServer::ProcessDataPacket(kzSocket* socket, const uint8_t* data, int size)
{
    if (m_Type == eSocketType_TCP && socket->m_LinkState == LINK_WAIT_REPLY) {
        if (!Socket_IsHandshakeMessage(data, size, HANDSHAKE_REPLY_SIZE)) {
            dbg_csol->Output("ERROR: login failed\n");
            DropClient(socket);
            return;
        }
        uint8_t answer[HANDSHAKE_ANSWER_SIZE];
        Socket_HandshakeMessage(answer, HANDSHAKE_ANSWER_SIZE);
        socket->Write(answer, HANDSHAKE_ANSWER_SIZE);
        socket->m_LinkState = LINK_CONNECTED;
        if (socket->m_DebuggerLink) {
            DebuggerDestroyIPSocket();
            DebuggerSetConnected(true);
        } else {
            ThrowConnectingSocketNetworkEvent(m_ServerId, socket->m_PoolId, socket->m_PeerPort, socket->m_PeerIP,
                                              true);
        }
        return;
    }
    if (socket->m_LinkState == LINK_CONNECTED || m_Type == eSocketType_UDP) {
        if (socket->m_DebuggerLink) {
            // The link's traffic is the debugger's alone: anything but a request is dropped,
            // never raised as a networking event of the game.
            if (size >= 12 && Socket_ReadWord(data) == DEBUG_PACKET_MAGIC &&
                Socket_ReadWord(data + 4) == DEBUG_PACKET_WORD) {
                if (socket->m_pReplyBuffer)
                    socket->m_pReplyBuffer->Seek(0, 0);
                DbgSocket connection = {socket, false};
                ProcessDebugPacket(&connection, socket->m_pReplyBuffer, data, size);
            } else {
                dbg_csol->Output("Debugger: dropped %d bytes that are not a request\n", size);
            }
            return;
        }
        socket->SendDataToEvent(size, data);
    }
}

void kzServer::SendCommand(kzSocket* socket, int command)
{
    uint8_t packet[44] = {};
    Socket_WriteWord(packet, DEBUG_PACKET_MAGIC);
    Socket_WriteWord(packet + 4, DEBUG_PACKET_WORD);
    Socket_WriteWord(packet + 8, sizeof packet);
    Socket_WriteWord(packet + 12, (uint32_t)command);
    socket->Write(packet, sizeof packet);
}
