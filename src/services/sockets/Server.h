// kzServer: a listening TCP socket or a bound UDP socket with its table of client sockets.
// Once per frame it polls its sockets without waiting, accepts new clients (refusing those
// beyond its limits), runs the server side of the connect handshake, hands complete packets to
// the networking event or, on a debugger link, to the debugger, and notices clients that went
// away. Readiness is asked with poll(), so descriptors of any number fit. A poll accepts and
// reads at most one frame's budget, writes what its clients' send queues hold, and drops a
// client whose handshake did not finish within the connect time-out.
#pragma once

#include "services/sockets/Socket.h"

#include <cstdint>

constexpr int SOCKET_TABLE_SLOTS = 1024;
// The most clients a server may take (the listening socket needs a slot too).
constexpr int SERVER_MAX_CLIENTS = 1014;
// Connections one poll accepts (or refuses); the rest wait in the system's backlog.
constexpr int SERVER_ACCEPT_BUDGET = 256;

// 1024 slots of sockets; a free slot is null.
struct SSocketTable {
    int m_capacity = SOCKET_TABLE_SLOTS;
    int m_count = 0;
    kzSocket* m_pSockets[SOCKET_TABLE_SLOTS] = {};

    // Puts the socket in the first free slot; false when the table is full.
    bool Add(kzSocket* socket);
    // The slot holding the socket, or -1.
    int Find(const kzSocket* socket) const;
};

class kzServer {
public:
    // No sockets, a 65536-byte receive buffer; the socket layer starts once.
    explicit kzServer(bool raw);
    // Deletes the listening socket, the table and the buffer (not the clients: the pool owns
    // them).
    ~kzServer();
    kzServer(const kzServer&) = delete;
    kzServer& operator=(const kzServer&) = delete;

    // Makes and binds the listening socket: 0, or a negative value (no listening socket then).
    int Init(eSocketType type, int port, int clientLimit, bool debugger);
    // One poll; nothing without a listening socket. A poll may run inside an event that an
    // outer poll of the same server raised (a blocking connect waits on the servers).
    void Process();
    void ProcessTCP();
    void ProcessUDP();
    // One complete packet or chunk from a client.
    void ProcessDataPacket(kzSocket* socket, const uint8_t* data, int size);
    // Takes the socket out of the client table (count less one); true when it was there.
    bool DeleteSocket(kzSocket* socket);
    // The server id and the listening socket's pool id.
    void SetSocketID(int id);
    // Writes one 44-byte debugger command packet.
    void SendCommand(kzSocket* socket, int command);
    void Render() {}
    void Quit() {}

    kzSocket* m_pListenSocket = nullptr;
    SSocketTable* m_pClients;
    uint8_t* m_pReceiveBuffer;
    int m_ReceiveBufferSize;
    int m_ReplyBufferSize = 131072;
    int m_ServerId = -1;
    bool m_Raw;
    eSocketType m_Type = eSocketType_TCP;
    int m_ClientLimit = SERVER_MAX_CLIENTS;
    int m_ClientCount = 0;
    // Set when the pool freed the server while one of its polls ran: the poll stops.
    bool m_Freed = false;
    // A UDP poll is reading: a poll inside one of its events leaves the datagrams to it.
    bool m_Polling = false;
    // TCP polls run and connections accepted so far (the order of the half-open clients).
    uint64_t m_Pass = 0;
    uint64_t m_Accepts = 0;

private:
    // Accepts one connection on the listening socket; false when none was waiting.
    bool AcceptClient();
    // When the clients or the pool are full: drops the client waiting longest for its handshake
    // reply, of those greeted before this poll (a connection accepted in the same poll had no
    // time to answer), so that half-open connections cannot keep out the clients that answer.
    // False when there is none.
    bool DropOldestHalfOpen();
    // Drops the clients whose handshake did not finish within the connect time-out.
    void ExpireHandshakes();
    // Writes the refusal to a client and deletes it.
    void Refuse(kzSocket* client, const uint8_t* address);
    // A client that went away: the disconnect steps.
    void Disconnect(kzSocket* client);
    // Takes a client off the table and frees its pool entry with it.
    void DropClient(kzSocket* client);
};
