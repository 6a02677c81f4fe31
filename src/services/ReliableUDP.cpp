// Reliable UDP: sending with a resend list, the receive filter with each peer's record of what
// it delivered, and the step that sends due acknowledgements and resends. Acknowledgements are
// themselves reliable packets: once a peer acknowledges one, it has dropped the packets that
// acknowledgement named, so their ids need remembering only a resend's time more. Every send
// goes out as an unframed datagram of the sending socket. Entries are found by packet id and
// peers by address through hash tables; every socket's entries and peers, and every peer's
// entries, form lists of their own.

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
#include <deque>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <utility>

// The ids a peer delivered, each with the time it was released (0 while the peer may still
// resend it), and the released ones in the order they were released.
struct SRelyDelivered {
    std::unordered_map<uint32_t, int64_t> m_ids;
    std::deque<std::pair<int64_t, uint32_t>> m_released;
};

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

// What recording a received id came to.
enum class ERecord { New, Duplicate, NoRoom };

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

// Forgets a peer record with the packets waiting for its acknowledgement.
void DeletePeer(SRelyAck* peer)
{
    while (peer->m_pEntries)
        RelyDeletePacket(peer->m_pEntries);
    delete peer->m_pDelivered;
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

// A peer whose record may give way to a new one: one that never acknowledged anything and was
// never sent to (a one-packet peer), or one silent for the idle time.
bool Replaceable(const SRelyAck* peer, int64_t now)
{
    return (!peer->m_answered && !peer->m_sentTo) || now - peer->m_lastHeard > (int64_t)RELY_IDLE_SECONDS * 1000000;
}

// The peer of the three values, made when new: in a free place, else in the place of the least
// recently heard replaceable peer. Null when every place holds a live peer.
SRelyAck* FindOrMakePeer(int socketId, const char* ip, int port)
{
    if (SRelyAck* known = RelyAckFindClient(ip, port, socketId))
        return known;
    SRelySocket& socket = s_sockets[socketId];
    const int64_t now = Timing_Time();
    if (socket.m_peers >= RELY_MAX_PEERS) {
        SRelyAck* old = socket.m_pPeers;
        while (old && !Replaceable(old, now))
            old = old->m_pSocketNext;
        if (!old)
            return nullptr;
        DeletePeer(old);
    }
    auto* peer = (SRelyAck*)MemoryManager::Alloc(sizeof(SRelyAck), __FILE__, __LINE__, true);
    peer->m_pIP = KZStrDup(ip);
    peer->m_port = port;
    peer->m_socketId = socketId;
    peer->m_lastAck = peer->m_lastHeard = now;
    peer->m_pDelivered = new SRelyDelivered;
    Append<SRelyAck, &SRelyAck::m_pNext, &SRelyAck::m_pPrev>(g_ack_head, g_ack_tail, peer);
    s_peersByKey[PeerKey(ip, port, socketId)] = peer;
    Append<SRelyAck, &SRelyAck::m_pSocketNext, &SRelyAck::m_pSocketPrev>(socket.m_pPeers, socket.m_pLastPeer, peer);
    ++socket.m_peers;
    return peer;
}

// A datagram came from the peer: it is the most recently heard. The acknowledgement interval
// of a record that a send made starts with the peer's first datagram, as for any new peer.
void Heard(SRelyAck* peer)
{
    peer->m_lastHeard = Timing_Time();
    if (!peer->m_heard)
        peer->m_lastAck = peer->m_lastHeard;
    peer->m_heard = true;
    SRelySocket& socket = s_sockets[peer->m_socketId];
    Remove<SRelyAck, &SRelyAck::m_pSocketNext, &SRelyAck::m_pSocketPrev>(socket.m_pPeers, socket.m_pLastPeer, peer);
    Append<SRelyAck, &SRelyAck::m_pSocketNext, &SRelyAck::m_pSocketPrev>(socket.m_pPeers, socket.m_pLastPeer, peer);
}

// Records a received id of the peer; a full ring of pending ids is acknowledged at once.
ERecord Record(SRelyAck* peer, uint32_t packetId)
{
    SRelyDelivered& delivered = *peer->m_pDelivered;
    if (delivered.m_ids.count(packetId)) {
        dbg_csol->Output("Already received packet %d from %s:%d\n", (int)packetId, peer->m_pIP, peer->m_port);
        return ERecord::Duplicate;
    }
    // NOTE: the packet is dropped unrecorded and unacknowledged: the peer resends it once it
    // has acknowledged enough for the older ids to be forgotten.
    if ((int)delivered.m_ids.size() >= RELY_MAX_DELIVERED) {
        dbg_csol->Output("RELY: %s:%d has %d packets unconfirmed, dropping packet %d\n", peer->m_pIP, peer->m_port,
                         RELY_MAX_DELIVERED, (int)packetId);
        return ERecord::NoRoom;
    }
    delivered.m_ids.emplace(packetId, 0);
    peer->m_received[peer->m_write] = packetId;
    peer->m_write = (uint8_t)((peer->m_write + 1) % RELY_RING);
    if (RelyAckNumPackets(peer) == RELY_RING - 1)
        RelyAckSendToClient(peer);
    return ERecord::New;
}

// The peer acknowledged our acknowledgement packet: it has dropped the packets that named,
// so after a resend's time no copy of them can still arrive.
void Release(SRelyAck* peer, const SRelyEntry* ack)
{
    IBuffer* b = GetIBuffer(ack->m_bufferId);
    if (!b || b->m_Size < LONG_HEADER || b->m_pData[4] != TYPE_ACK)
        return;
    const int64_t now = Timing_Time();
    SRelyDelivered& delivered = *peer->m_pDelivered;
    for (int at = LONG_HEADER; at + 4 <= b->m_Size; at += 4) {
        const uint32_t id = Socket_ReadWord(b->m_pData + at);
        auto found = delivered.m_ids.find(id);
        if (found != delivered.m_ids.end() && found->second == 0) {
            found->second = now;
            delivered.m_released.emplace_back(now, id);
        }
    }
}

// Forgets the released ids of a peer whose resend time has passed.
void Forget(SRelyAck* peer, int64_t now)
{
    SRelyDelivered& delivered = *peer->m_pDelivered;
    const float wait = g_rely_resend_time > 1.0f ? g_rely_resend_time : 1.0f;
    const int64_t keep = (int64_t)(wait * 1000000.0f);
    while (!delivered.m_released.empty() && now - delivered.m_released.front().first > keep) {
        const auto [time, id] = delivered.m_released.front();
        delivered.m_released.pop_front();
        auto found = delivered.m_ids.find(id);
        if (found != delivered.m_ids.end() && found->second == time)
            delivered.m_ids.erase(found);
    }
}

// The entry made for a packet to the peer (null when its address did not resolve).
void AddEntry(int socketId, const char* host, const char* ip, int port, int bufferId, uint32_t packetId)
{
    auto* entry = (SRelyEntry*)MemoryManager::Alloc(sizeof(SRelyEntry), __FILE__, __LINE__, true);
    entry->m_packetId = packetId;
    entry->m_bufferId = bufferId;
    entry->m_pHost = KZStrDup(host);
    if (ip)
        snprintf(entry->m_peerIP, sizeof entry->m_peerIP, "%s", ip);
    entry->m_port = port;
    entry->m_socketId = socketId;
    entry->m_sendTime = Timing_Time();
    RelyAddPacket(entry);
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
    ++socket.m_entries;
    // NOTE: no bound takes an entry away here: a packet to a live peer stays until it is
    // acknowledged. The sends check the peer's bound first, and a peer that gives way takes
    // its entries with it.
    entry->m_pPeer = entry->m_peerIP[0] ? FindOrMakePeer(entry->m_socketId, entry->m_peerIP, entry->m_port) : nullptr;
    if (SRelyAck* peer = entry->m_pPeer) {
        Append<SRelyEntry, &SRelyEntry::m_pPeerNext, &SRelyEntry::m_pPeerPrev>(peer->m_pEntries, peer->m_pLastEntry,
                                                                              entry);
        ++peer->m_entries;
    }
}

void RelyAddPacket(int socketId, const char* host, int port, int bufferId, uint32_t packetId)
{
    char* address = kzSocket::ResolveToString(host);
    AddEntry(socketId, host, address, port, bufferId, packetId);
    MemoryManager::Free(address);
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
        if (SRelyAck* peer = entry->m_pPeer) {
            Remove<SRelyEntry, &SRelyEntry::m_pPeerNext, &SRelyEntry::m_pPeerPrev>(peer->m_pEntries, peer->m_pLastEntry,
                                                                                  entry);
            --peer->m_entries;
        }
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
    char* address = kzSocket::ResolveToString(host);
    SRelyAck* peer = address ? FindOrMakePeer(socketId, address, port) : nullptr;
    // The script hears of a packet that could not be kept until it is acknowledged.
    if (address && (!peer || peer->m_entries >= RELY_MAX_ENTRIES)) {
        MemoryManager::Free(address);
        return -1;
    }
    if (peer)
        peer->m_sentTo = true;
    const uint32_t packetId = g_nextPacketId++;
    const int packet = BuildPacket(TYPE_RELIABLE, packetId, source->m_pData, size);
    if (packet < 0) {
        MemoryManager::Free(address);
        return -1;
    }
    const int sent = Network_SendUDPRaw(socketId, host, port, packet, size + LONG_HEADER);
    AddEntry(socketId, host, address, port, packet, packetId);
    MemoryManager::Free(address);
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
    AddEntry(socketId, host, host, port, packet, packetId);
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
    SRelyAck* peer = FindOrMakePeer(socketId, ip, port);
    return peer && Record(peer, packetId) == ERecord::New;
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
    SRelyAck* peer = FindOrMakePeer(socketId, ip, port);
    if (!peer) {
        // Every place holds a live peer: the packet is resent later.
        dbg_csol->Output("RELY: no room for a new peer %s:%d, discarding\n", ip, port);
        return nullptr;
    }
    Heard(peer);
    const ERecord recorded = Record(peer, Socket_ReadWord(data + 8));
    if (type == TYPE_RELIABLE) {
        if (recorded != ERecord::New)
            return nullptr;
        *payloadSize = size - LONG_HEADER;
        return data + LONG_HEADER;
    }
    // An acknowledgement's ids count even when its own id found no room: they are what lets
    // the peer's older ids be forgotten.
    if (recorded == ERecord::Duplicate)
        return nullptr;
    // Only the peer a packet went to can acknowledge it: a third host's word cancels nothing.
    for (int at = LONG_HEADER; at + 4 <= size; at += 4) {
        SRelyEntry* e = RelyFindPacket(Socket_ReadWord(data + at));
        if (!e || e->m_socketId != socketId || e->m_port != port || strcmp(e->m_peerIP, ip) != 0)
            continue;
        if (e->m_pPeer) {
            e->m_pPeer->m_answered = true;
            Release(e->m_pPeer, e);
        }
        RelyDeletePacket(e);
    }
    return nullptr;
}

void RelyTick()
{
    for (SRelyAck* peer = g_ack_head; peer;) {
        SRelyAck* next = peer->m_pNext;
        // The pending count and released ids first: an idle peer costs no clock reading.
        if (RelyAckNumPackets(peer) > 0 && SecondsSince(peer->m_lastAck) > g_ack_send_time)
            RelyAckSendToClient(peer);
        if (!peer->m_pDelivered->m_released.empty())
            Forget(peer, Timing_Time());
        peer = next;
    }
    // Oldest first; a bound a step spreads a burst of due packets over frames. A resent entry
    // goes to the tail with the time now, so the walk ends at it at the latest.
    SRelyEntry* first = nullptr;
    for (int resent = 0; resent < RELY_RESENDS_PER_STEP; ++resent) {
        SRelyEntry* e = g_reliableHead;
        if (!e || e == first || SecondsSince(e->m_sendTime) <= g_rely_resend_time)
            break;
        first = first ? first : e;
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

int RelyDeliveredCount(const SRelyAck* peer) { return peer ? (int)peer->m_pDelivered->m_ids.size() : 0; }

int RelyEntryCount(int socketId)
{
    auto found = s_sockets.find(socketId);
    return found != s_sockets.end() ? found->second.m_entries : 0;
}
