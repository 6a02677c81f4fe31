// Reliable UDP: sending with a resend list, the receive filter with per-peer duplicate rings,
// and the step that sends due acknowledgements and resends. Acknowledgements are themselves
// reliable packets. Every send goes out as an unframed datagram of the sending socket.
// Entries are found by packet id and peers by address through hash tables, and every socket's
// entries and peers form lists of their own, oldest first, from which the bounds take.

#include "services/ReliableUDP.h"

#include "containers/BufferTable.h"
#include "core/CRC.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "services/Networking.h"
#include "services/sockets/Socket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>

uint32_t g_nextPacketId = 1;
SRelyEntry* g_reliableHead = nullptr;
SRelyEntry* g_reliableTail = nullptr;
SRelyAck* g_ack_head = nullptr;
SRelyAck* g_ack_tail = nullptr;
float g_rely_resend_time = 3.0f;
float g_ack_send_time = 1.0f;

namespace {

constexpr int TYPE_UNRELIABLE = 0;
constexpr int TYPE_RELIABLE = 1;
constexpr int TYPE_ACK = 2;
constexpr int SHORT_HEADER = 8;
constexpr int LONG_HEADER = 12;

// A socket's own lists.
struct SRelySocket {
    SRelyEntry* m_pEntries = nullptr;
    SRelyEntry* m_pLastEntry = nullptr;
    int m_entries = 0;
    SRelyAck* m_pPeers = nullptr;
    SRelyAck* m_pLastPeer = nullptr;
    int m_peers = 0;
};

std::unordered_map<int, SRelySocket> s_sockets;
std::unordered_map<uint32_t, SRelyEntry*> s_entriesById;
std::unordered_map<std::string, SRelyAck*> s_peersByKey;

std::string PeerKey(const char* ip, int port, int socketId)
{
    return std::string(ip ? ip : "") + ':' + std::to_string(port) + '/' + std::to_string(socketId);
}

// The doubly linked lists through the next and prev members given.
template <class T, T* T::*Next, T* T::*Prev>
void Append(T*& head, T*& tail, T* item)
{
    item->*Next = nullptr;
    item->*Prev = tail;
    (tail ? tail->*Next : head) = item;
    tail = item;
}

template <class T, T* T::*Next, T* T::*Prev>
void Remove(T*& head, T*& tail, T* item)
{
    (item->*Prev ? item->*Prev->*Next : head) = item->*Next;
    (item->*Next ? item->*Next->*Prev : tail) = item->*Prev;
    item->*Next = item->*Prev = nullptr;
}

// Seconds since a time in microseconds, as the intervals are compared.
float SecondsSince(int64_t then) { return (float)(Timing_Time() - then) * 0.000001f; }

// The check value over bytes 4 to the end.
uint32_t CheckValue(const uint8_t* packet, int size) { return CalcCRC((const char*)packet + 4, size - 4); }

// A new fast buffer of header + size bytes: the header of the type and id, the payload, and the
// check value. -1 when it cannot be made.
int BuildPacket(int type, uint32_t packetId, const uint8_t* payload, int size)
{
    const int header = type == TYPE_UNRELIABLE ? SHORT_HEADER : LONG_HEADER;
    const int id = CreateBuffer(header + size, 3, 1);
    IBuffer* b = GetIBuffer(id);
    if (!b)
        return -1;
    uint8_t* p = b->m_pData;
    memset(p, 0, (size_t)header);
    p[4] = (uint8_t)type;
    if (type != TYPE_UNRELIABLE)
        Socket_WriteWord(p + 8, packetId);
    if (size > 0)
        memcpy(p + header, payload, (size_t)size);
    Socket_WriteWord(p, CheckValue(p, header + size));
    return id;
}

int BufferSize(int id)
{
    IBuffer* b = GetIBuffer(id);
    return b ? b->m_Size : 0;
}

// Forgets a peer record.
void DeletePeer(SRelyAck* peer)
{
    SRelySocket& socket = s_sockets[peer->m_socketId];
    Remove<SRelyAck, &SRelyAck::m_pSocketNext, &SRelyAck::m_pSocketPrev>(socket.m_pPeers, socket.m_pLastPeer, peer);
    --socket.m_peers;
    Remove<SRelyAck, &SRelyAck::m_pNext, &SRelyAck::m_pPrev>(g_ack_head, g_ack_tail, peer);
    s_peersByKey.erase(PeerKey(peer->m_pIP, peer->m_port, peer->m_socketId));
    MemoryManager::Free(peer->m_pIP);
    MemoryManager::Free(peer);
}

void Malformed(const char* ip, int port)
{
    dbg_csol->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", ip, port);
}

} // namespace

int RelySendData(int socketId, const char* host, int port, int bufferId, int size)
{
    return Network_SendUDPRaw(socketId, host, port, bufferId, size < 0 ? BufferSize(bufferId) : size);
}

void RelyAddPacket(SRelyEntry* entry)
{
    Append<SRelyEntry, &SRelyEntry::m_pNext, &SRelyEntry::m_pPrev>(g_reliableHead, g_reliableTail, entry);
    auto known = s_entriesById.find(entry->m_packetId);
    if (known != s_entriesById.end() && known->second == entry)
        return;
    // An id the counter gave out again after wrapping names the newer packet.
    if (known != s_entriesById.end())
        RelyDeletePacket(known->second);
    s_entriesById[entry->m_packetId] = entry;
    SRelySocket& socket = s_sockets[entry->m_socketId];
    Append<SRelyEntry, &SRelyEntry::m_pSocketNext, &SRelyEntry::m_pSocketPrev>(socket.m_pEntries, socket.m_pLastEntry,
                                                                              entry);
    // Packets to a peer that never acknowledges must not pile up for good.
    if (++socket.m_entries > RELY_MAX_ENTRIES)
        RelyDeletePacket(socket.m_pEntries);
}

void RelyAddPacket(int socketId, const char* host, int port, int bufferId, uint32_t packetId)
{
    auto* entry = (SRelyEntry*)MemoryManager::Alloc(sizeof(SRelyEntry), __FILE__, __LINE__, true);
    entry->m_packetId = packetId;
    entry->m_bufferId = bufferId;
    entry->m_pHost = KZStrDup(host);
    if (char* address = kzSocket::ResolveToString(host)) {
        snprintf(entry->m_peerIP, sizeof entry->m_peerIP, "%s", address);
        MemoryManager::Free(address);
    }
    entry->m_port = port;
    entry->m_socketId = socketId;
    entry->m_sendTime = Timing_Time();
    RelyAddPacket(entry);
}

SRelyEntry* RelyFindPacket(uint32_t packetId)
{
    auto found = s_entriesById.find(packetId);
    return found != s_entriesById.end() ? found->second : nullptr;
}

void RelyRemovePacket(SRelyEntry* entry)
{
    Remove<SRelyEntry, &SRelyEntry::m_pNext, &SRelyEntry::m_pPrev>(g_reliableHead, g_reliableTail, entry);
}

void RelyDeletePacket(SRelyEntry* entry)
{
    RelyRemovePacket(entry);
    auto known = s_entriesById.find(entry->m_packetId);
    if (known != s_entriesById.end() && known->second == entry) {
        s_entriesById.erase(known);
        SRelySocket& socket = s_sockets[entry->m_socketId];
        Remove<SRelyEntry, &SRelyEntry::m_pSocketNext, &SRelyEntry::m_pSocketPrev>(socket.m_pEntries,
                                                                                  socket.m_pLastEntry, entry);
        --socket.m_entries;
    }
    FreeIBuffer(entry->m_bufferId);
    MemoryManager::Free(entry->m_pHost);
    MemoryManager::Free(entry);
}

bool RelyDeletePacket(uint32_t packetId)
{
    SRelyEntry* e = RelyFindPacket(packetId);
    if (e)
        RelyDeletePacket(e);
    return e != nullptr;
}

void RelyClearList()
{
    while (g_reliableHead)
        RelyDeletePacket(g_reliableHead);
}

int RelySendReliable(int socketId, const char* host, int port, int bufferId, int size)
{
    IBuffer* source = GetIBuffer(bufferId);
    // A port that cannot be addressed never gets a packet, nor a resend of one.
    if (!source || size < 0 || size > source->m_Size || !Socket_ValidPort(port))
        return -1;
    const uint32_t packetId = g_nextPacketId++;
    const int packet = BuildPacket(TYPE_RELIABLE, packetId, source->m_pData, size);
    if (packet < 0)
        return -1;
    const int sent = Network_SendUDPRaw(socketId, host, port, packet, size + LONG_HEADER);
    RelyAddPacket(socketId, host, port, packet, packetId);
    if (sent > LONG_HEADER)
        return sent - LONG_HEADER;
    return sent >= 0 ? -4 : sent;
}

int RelySendUnreliable(int socketId, const char* host, int port, int bufferId)
{
    IBuffer* source = GetIBuffer(bufferId);
    if (!source)
        return -1;
    const int packet = BuildPacket(TYPE_UNRELIABLE, 0, source->m_pData, source->m_Size);
    if (packet < 0)
        return -1;
    const int sent = Network_SendUDPRaw(socketId, host, port, packet, BufferSize(packet));
    FreeIBuffer(packet);
    return sent;
}

SRelyAck* RelyAckFindClient(const char* ip, int port, int socketId)
{
    auto found = s_peersByKey.find(PeerKey(ip, port, socketId));
    return found != s_peersByKey.end() ? found->second : nullptr;
}

int RelyAckNumPackets(const SRelyAck* peer) { return (peer->m_write + RELY_RING - peer->m_read) % RELY_RING; }

void RelyAckClearPackets(SRelyAck* peer) { peer->m_read = peer->m_write; }

int RelyAckBuildPacket(SRelyAck* peer)
{
    const int count = RelyAckNumPackets(peer);
    if (count == 0)
        return -1;
    const int id = CreateBuffer(count * 4, 3, 1);
    IBuffer* b = GetIBuffer(id);
    if (!b)
        return -1;
    for (int i = 0; i < count; ++i)
        Socket_WriteWord(b->m_pData + 4 * i, peer->m_received[(peer->m_read + i) % RELY_RING]);
    return id;
}

int RelySendAckPacket(int socketId, const char* host, int port, int idBuffer)
{
    IBuffer* ids = GetIBuffer(idBuffer);
    if (!ids)
        return -1;
    const uint32_t packetId = g_nextPacketId++;
    const int packet = BuildPacket(TYPE_ACK, packetId, ids->m_pData, ids->m_Size);
    if (packet < 0)
        return -1;
    const int sent = Network_SendUDPRaw(socketId, host, port, packet, BufferSize(packet));
    RelyAddPacket(socketId, host, port, packet, packetId);
    return sent;
}

void RelyAckSendToClient(SRelyAck* peer)
{
    const int ids = RelyAckBuildPacket(peer);
    if (ids >= 0) {
        RelySendAckPacket(peer->m_socketId, peer->m_pIP, peer->m_port, ids);
        FreeIBuffer(ids);
    }
    peer->m_read = peer->m_write;
    peer->m_lastAck = Timing_Time();
}

bool RelyAckAdd(int socketId, const char* ip, int port, uint32_t packetId)
{
    SRelyAck* peer = RelyAckFindClient(ip, port, socketId);
    if (!peer) {
        peer = (SRelyAck*)MemoryManager::Alloc(sizeof(SRelyAck), __FILE__, __LINE__, true);
        peer->m_pIP = KZStrDup(ip);
        peer->m_port = port;
        peer->m_socketId = socketId;
        peer->m_lastAck = Timing_Time();
        Append<SRelyAck, &SRelyAck::m_pNext, &SRelyAck::m_pPrev>(g_ack_head, g_ack_tail, peer);
        s_peersByKey[PeerKey(ip, port, socketId)] = peer;
        SRelySocket& socket = s_sockets[socketId];
        Append<SRelyAck, &SRelyAck::m_pSocketNext, &SRelyAck::m_pSocketPrev>(socket.m_pPeers, socket.m_pLastPeer, peer);
        // Every address that ever wrote would otherwise stay remembered (and walked each step).
        if (++socket.m_peers > RELY_MAX_PEERS)
            DeletePeer(socket.m_pPeers);
    }
    for (uint32_t id : peer->m_received)
        if (id == packetId) {
            dbg_csol->Output("Already received packet %d from %s:%d\n", (int)packetId, ip, port);
            return false;
        }
    peer->m_received[peer->m_write] = packetId;
    peer->m_write = (uint8_t)((peer->m_write + 1) % RELY_RING);
    if (RelyAckNumPackets(peer) == RELY_RING - 1)
        RelyAckSendToClient(peer);
    return true;
}

const uint8_t* RelyFilterIncomingPacket(int socketId, const uint8_t* data, int size, const char* ip, int port,
                                        int* payloadSize)
{
    *payloadSize = 0;
    if (size < SHORT_HEADER) {
        Malformed(ip, port);
        return nullptr;
    }
    if (Socket_ReadWord(data) != CheckValue(data, size)) {
        dbg_csol->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", ip, port);
        return nullptr;
    }
    const int type = data[4];
    if (type == TYPE_UNRELIABLE) {
        *payloadSize = size - SHORT_HEADER;
        return data + SHORT_HEADER;
    }
    if ((type != TYPE_RELIABLE && type != TYPE_ACK) || size < LONG_HEADER) {
        Malformed(ip, port);
        return nullptr;
    }
    if (!RelyAckAdd(socketId, ip, port, Socket_ReadWord(data + 8)))
        return nullptr;
    if (type == TYPE_RELIABLE) {
        *payloadSize = size - LONG_HEADER;
        return data + LONG_HEADER;
    }
    // Only the peer a packet went to can acknowledge it: a third host's word cancels nothing.
    for (int at = LONG_HEADER; at + 4 <= size; at += 4) {
        SRelyEntry* e = RelyFindPacket(Socket_ReadWord(data + at));
        if (e && e->m_socketId == socketId && e->m_port == port && strcmp(e->m_peerIP, ip) == 0)
            RelyDeletePacket(e);
    }
    return nullptr;
}

void RelyTick()
{
    for (SRelyAck* peer = g_ack_head; peer;) {
        SRelyAck* next = peer->m_pNext;
        // The pending count first: an idle peer costs no clock reading.
        if (RelyAckNumPackets(peer) > 0 && SecondsSince(peer->m_lastAck) > g_ack_send_time)
            RelyAckSendToClient(peer);
        peer = next;
    }
    // Oldest first; at most one resend a step spreads a burst of due packets over frames.
    SRelyEntry* e = g_reliableHead;
    if (e && SecondsSince(e->m_sendTime) > g_rely_resend_time) {
        RelyRemovePacket(e);
        Network_SendUDPRaw(e->m_socketId, e->m_pHost, e->m_port, e->m_bufferId, BufferSize(e->m_bufferId));
        e->m_sendTime = Timing_Time();
        RelyAddPacket(e);
    }
}

void RelyConfig(const char* key, const char* value)
{
    if (!key || !value)
        return;
    const float v = strtof(value, nullptr);
    if (strcasecmp(key, "resend_time") == 0 && v <= 30.0f)
        g_rely_resend_time = v;
    else if (strcasecmp(key, "ack_send_time") == 0 && v <= 10.0f)
        g_ack_send_time = v;
}

void RelyForgetSocket(int socketId)
{
    auto found = s_sockets.find(socketId);
    if (found == s_sockets.end())
        return;
    while (found->second.m_pEntries)
        RelyDeletePacket(found->second.m_pEntries);
    while (found->second.m_pPeers)
        DeletePeer(found->second.m_pPeers);
    s_sockets.erase(found);
}

int RelyPeerCount(int socketId)
{
    auto found = s_sockets.find(socketId);
    return found != s_sockets.end() ? found->second.m_peers : 0;
}

int RelyEntryCount(int socketId)
{
    auto found = s_sockets.find(socketId);
    return found != s_sockets.end() ? found->second.m_entries : 0;
}
