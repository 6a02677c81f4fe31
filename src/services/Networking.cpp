// The socket pool behind the scripts' socket ids, the networking event and the per-frame network
// step. Events are raised at once from inside the socket code; a socket or server that a script
// destroys meanwhile is closed at once and deleted when the step or wait that raised the event
// returns, so the code that raised it never runs on freed memory.

#include "services/Networking.h"

#include "containers/BufferTable.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Run.h"
#include "services/ReliableUDP.h"
#include "services/sockets/Server.h"

#include <poll.h>

#include <initializer_list>
#include <utility>
#include <vector>

SSocketPoolEntry g_SocketPool[SOCKET_POOL_SIZE];
int g_Network_DSMAP = -1;
int g_network_connect_timeout = 50000;
bool g_network_async_connect = false;

namespace {

constexpr int EVENT_NETWORKING = 68;
constexpr int NET_CONNECTED = 1;
constexpr int NET_DISCONNECTED = 2;
constexpr int NET_DATA = 3;
constexpr int NET_NONBLOCKING_CONNECT = 4;

int s_scopeDepth = 0;
std::vector<kzSocket*> s_deadSockets;
std::vector<kzServer*> s_deadServers;

void DeleteSocketNow(kzSocket* socket)
{
    if (s_scopeDepth > 0)
        s_deadSockets.push_back(socket);
    else
        delete socket;
}

void DeleteServerNow(kzServer* server)
{
    server->m_Freed = true;
    if (server->m_pListenSocket)
        server->m_pListenSocket->Close();
    if (s_scopeDepth > 0)
        s_deadServers.push_back(server);
    else
        delete server;
}

// The event map, made on first use (again if a script destroyed it), emptied.
CDS_Map* EventMap()
{
    CDS_Map* map = g_Network_DSMAP >= 0 ? DS_GetMap(g_Network_DSMAP) : nullptr;
    if (!map) {
        map = new CDS_Map(8);
        g_Network_DSMAP = DS_AddMap(map);
        if (g_Network_DSMAP < 0) {
            delete map;
            return nullptr;
        }
    }
    map->Clear();
    return map;
}

// Runs the networking event of every instance that has it, with the map as async_load.
void Raise(bool async)
{
    const int previous = g_HTTP_AsyncLoad;
    g_HTTP_AsyncLoad = g_Network_DSMAP;
    Event_Walk(EVENT_OTHER, EVENT_NETWORKING, [async](CInstance* inst) {
        if (async)
            Perform_Event_Object_ASync(inst, inst, inst->i_objindex, EVENT_OTHER, EVENT_NETWORKING);
        else
            Perform_Event(inst, inst, EVENT_OTHER, EVENT_NETWORKING);
    });
    g_HTTP_AsyncLoad = previous;
}

// The peer address of an entry: its socket's, or its server's listening socket's.
void PeerOf(int id, const char** ip, int* port)
{
    *ip = "";
    *port = 0;
    if (kzSocket* s = Network_GetSocket(id)) {
        *ip = s->m_PeerIP;
        *port = s->m_PeerPort;
    }
}

} // namespace

CNetworkScope::CNetworkScope() { ++s_scopeDepth; }

CNetworkScope::~CNetworkScope()
{
    if (--s_scopeDepth > 0)
        return;
    // Deleting may not raise events, but take the lists first all the same.
    std::vector<kzSocket*> sockets;
    std::vector<kzServer*> servers;
    sockets.swap(s_deadSockets);
    servers.swap(s_deadServers);
    for (kzSocket* s : sockets)
        delete s;
    for (kzServer* s : servers)
        delete s;
}

void Network_DeleteLater(kzSocket* socket) { DeleteSocketNow(socket); }

void InitNetworking()
{
    for (SSocketPoolEntry& e : g_SocketPool)
        e = SSocketPoolEntry{};
}

kzSocket* Network_GetSocket(int id)
{
    if (id < 0 || id >= SOCKET_POOL_SIZE || !g_SocketPool[id].m_inUse)
        return nullptr;
    const SSocketPoolEntry& e = g_SocketPool[id];
    return e.m_pServer ? e.m_pServer->m_pListenSocket : e.m_pSocket;
}

int AllocSocket()
{
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i)
        if (!g_SocketPool[i].m_inUse) {
            g_SocketPool[i] = SSocketPoolEntry{true, false, nullptr, nullptr};
            return i;
        }
    return -1;
}

void FreeSocket(int id)
{
    if (id < 0 || id >= SOCKET_POOL_SIZE || !g_SocketPool[id].m_inUse)
        return;
    SSocketPoolEntry& entry = g_SocketPool[id];
    entry.m_inUse = false;
    entry.m_ownedByServer = false;
    if (kzServer* server = entry.m_pServer) {
        // Its clients stay open as plain sockets of their own ids.
        for (SSocketPoolEntry& e : g_SocketPool)
            if (e.m_inUse && e.m_ownedByServer && e.m_pSocket && server->DeleteSocket(e.m_pSocket))
                e.m_ownedByServer = false;
        DeleteServerNow(server);
    }
    if (kzSocket* socket = entry.m_pSocket) {
        for (SSocketPoolEntry& e : g_SocketPool)
            if (e.m_pServer)
                e.m_pServer->DeleteSocket(socket);
        socket->Close();
        socket->m_LinkState = LINK_CLOSED;
        DeleteSocketNow(socket);
    }
    entry.m_pSocket = nullptr;
    entry.m_pServer = nullptr;
    RelyForgetSocket(id);
}

int FreeSocket(kzSocket* socket)
{
    const int id = GetSocketIndex(socket);
    if (id < 0)
        return -1;
    SSocketPoolEntry& entry = g_SocketPool[id];
    kzServer* server = entry.m_pServer;
    entry = SSocketPoolEntry{};
    socket->Close();
    DeleteSocketNow(socket);
    if (server)
        DeleteServerNow(server);
    RelyForgetSocket(id);
    return id;
}

int GetSocketIndex(kzSocket* socket)
{
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i)
        if (g_SocketPool[i].m_inUse && g_SocketPool[i].m_pSocket == socket)
            return i;
    return -1;
}

void InitNetworkEvent() { EventMap(); }

void ThrowConnectingSocketNetworkEvent(int serverId, int socketId, int port, const char* ip, bool connected)
{
    CDS_Map* map;
    {
        DS_AutoMutex lock;
        if (!(map = EventMap()))
            return;
        map->Add("type", connected ? NET_CONNECTED : NET_DISCONNECTED, nullptr);
        map->Add("id", serverId, nullptr);
        map->Add("socket", socketId, nullptr);
        map->Add("port", port, nullptr);
        map->Add("ip", 0, ip ? ip : "");
    }
    Raise(false);
}

namespace {

// Raises a type 3 or 4 event of a socket id: the type, then the given number keys, then
// the entry's peer address.
void ThrowSocketEvent(int type, std::initializer_list<std::pair<const char*, int>> numbers, int socketId)
{
    const char* ip;
    int port;
    PeerOf(socketId, &ip, &port);
    {
        DS_AutoMutex lock;
        CDS_Map* map = EventMap();
        if (!map)
            return;
        map->Add("type", type, nullptr);
        for (const auto& [key, value] : numbers)
            map->Add(key, value, nullptr);
        map->Add("ip", 0, ip);
        map->Add("port", port, nullptr);
    }
    Raise(type == NET_DATA);
}

} // namespace

void ThrowNonBlockingConnectSocketNetworkEvent(int socketId, bool succeeded)
{
    ThrowSocketEvent(NET_NONBLOCKING_CONNECT, {{"socket", socketId}, {"id", socketId}, {"succeeded", succeeded ? 1 : 0}},
                     socketId);
}

void ThrowNetworkEvent(int socketId, int bufferId, int size)
{
    ThrowSocketEvent(NET_DATA, {{"id", socketId}, {"buffer", bufferId}, {"size", size}}, socketId);
}

void PollServersOnly()
{
    CNetworkScope scope;
    for (SSocketPoolEntry& e : g_SocketPool)
        if (e.m_inUse && e.m_pServer)
            e.m_pServer->Process();
}

namespace {

// A plain socket that the step reads itself (not a server's client, not connecting).
bool ReadByStep(const SSocketPoolEntry& e)
{
    const kzSocket* s = e.m_pSocket;
    return e.m_inUse && !e.m_pServer && s && s->m_pReceiveBuffer && !e.m_ownedByServer && !s->m_Connecting &&
           !s->m_Handshaking && s->m_Descriptor >= 0;
}

} // namespace

void ProcessNetworking()
{
    CNetworkScope scope;
    // One readiness query for every socket the step reads, so idle sockets cost no reads.
    pollfd ready[SOCKET_POOL_SIZE];
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i) {
        const SSocketPoolEntry& e = g_SocketPool[i];
        ready[i] = {ReadByStep(e) ? e.m_pSocket->m_Descriptor : -1, POLLIN, 0};
    }
    if (poll(ready, SOCKET_POOL_SIZE, 0) < 0)
        kzSocket::DumpError();
    for (int i = 0; i < SOCKET_POOL_SIZE; ++i) {
        SSocketPoolEntry& e = g_SocketPool[i];
        if (!e.m_inUse)
            continue;
        if (kzSocket* s = e.m_pSocket)
            s->Process();
        // The connect-result event may have freed the entry.
        if (!e.m_inUse)
            continue;
        if (e.m_pServer) {
            e.m_pServer->Process();
            continue;
        }
        kzSocket* s = e.m_pSocket;
        // A socket that became readable for the step since the query is read next frame.
        if (!ReadByStep(e) || s->m_Descriptor != ready[i].fd ||
            (!(ready[i].revents & (POLLIN | POLLHUP | POLLERR)) && !s->HoldsHeaderStart()))
            continue;
        if (s->m_Type == eSocketType_UDP)
            s->ProcessUDP();
        else
            s->ReadAndProcessDataStream(nullptr);
    }
    RelyTick();
}

int Network_SendUDPRaw(int socketId, const char* host, int port, int bufferId, int size)
{
    kzSocket* s = Network_GetSocket(socketId);
    IBuffer* b = GetIBuffer(bufferId);
    if (!s || !b || size < 0 || size > b->m_Size)
        return -1;
    return s->SendUDPPacket(host, port, b->m_pData, size, false);
}
