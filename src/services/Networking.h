// Network sockets and servers for scripts: the 64-entry socket pool whose index is the script's
// socket id, the per-frame network step and the networking event (other event 68) with its
// map in async_load. The transport is kzSocket and kzServer (services/sockets/).
// InitNetworkingFunctions and QuitNetworkingFunctions are declared with the other families in
// gameloop/QSLFunctions.h.
#pragma once

#include <cstdint>

class kzSocket;
class kzServer;

constexpr int SOCKET_POOL_SIZE = 64;

// One pool entry: a socket (a client socket or a server's accepted client) or a server.
struct SSocketPoolEntry {
    bool m_inUse;
    bool m_ownedByServer; // a client that a server accepted (the server reads it)
    kzSocket* m_pSocket;
    kzServer* m_pServer;
};
extern SSocketPoolEntry g_SocketPool[SOCKET_POOL_SIZE];

// The map of the networking events (-1 until the first event).
extern int g_Network_DSMAP;
// Connect and handshake time-out in milliseconds (50000).
extern int g_network_connect_timeout;
// Connects return at once and report through the type 4 event.
extern bool g_network_async_connect;

// The per-frame step: every entry's queued sends and connect watch, servers and reads (each
// within one frame's budget), then RelyTick. Sockets and servers destroyed inside the events
// it raises are deleted when it returns.
void ProcessNetworking();
// One poll of every server in the pool (the blocking waits run it).
void PollServersOnly();
// The first free entry, marked in use (not owned, empty); its index, or -1.
int AllocSocket();
// Frees an entry in use: a server's accepted clients stay as plain sockets, a socket leaves
// every server's table and is closed. Inside a network step or wait the objects are deleted
// when it returns.
void FreeSocket(int id);
// Frees the entry whose socket it is; its index, or -1 (nothing done).
int FreeSocket(kzSocket* socket);
// The index of the in-use entry holding the socket, -1 otherwise.
int GetSocketIndex(kzSocket* socket);
// Deletes a socket that no entry holds, once the network step or wait ends (at once outside).
void Network_DeleteLater(kzSocket* socket);
// Clears the 64 entries.
void InitNetworking();
// The socket of an id: the entry's socket, or its server's listening socket; null when the id
// names nothing.
kzSocket* Network_GetSocket(int id);

// The unframed datagram send behind network_send_udp_raw (reliable UDP sends through it): -1
// for an id or buffer that names nothing or a size outside 0..the buffer's size, else
// SendUDPPacket's result.
int Network_SendUDPRaw(int socketId, const char* host, int port, int bufferId, int size);

// Raise the networking event at once, with the map filled for the type.
// Type 1 (connected) or 2 (went away).
void ThrowConnectingSocketNetworkEvent(int serverId, int socketId, int port, const char* ip, bool connected);
// Type 4: a non-blocking connect finished.
void ThrowNonBlockingConnectSocketNetworkEvent(int socketId, bool succeeded);
// Type 3: data arrived (buffer -1 for an empty packet).
void ThrowNetworkEvent(int socketId, int bufferId, int size);
// Makes or clears the event map without raising anything.
void InitNetworkEvent();

// Holds a network step or wait open: deletions asked for meanwhile wait until the outermost
// one ends.
class CNetworkScope {
public:
    CNetworkScope();
    ~CNetworkScope();
    CNetworkScope(const CNetworkScope&) = delete;
    CNetworkScope& operator=(const CNetworkScope&) = delete;
};
