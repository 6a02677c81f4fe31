// Reliable UDP: sending with a resend list, the receive filter with per-peer duplicate rings,
// and the step that sends due acknowledgements and resends. Acknowledgements are themselves
// reliable packets. Every send goes out as an unframed datagram of the sending socket.

#include "services/ReliableUDP.h"

#include "containers/BufferTable.h"
#include "core/CRC.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "services/Networking.h"
#include "services/sockets/Socket.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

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

void Unlink(SRelyAck* peer)
{
    (peer->m_pPrev ? peer->m_pPrev->m_pNext : g_ack_head) = peer->m_pNext;
    (peer->m_pNext ? peer->m_pNext->m_pPrev : g_ack_tail) = peer->m_pPrev;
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
    entry->m_pNext = nullptr;
    entry->m_pPrev = g_reliableTail;
    (g_reliableTail ? g_reliableTail->m_pNext : g_reliableHead) = entry;
    g_reliableTail = entry;
}

void RelyAddPacket(int socketId, const char* host, int port, int bufferId, uint32_t packetId)
{
    auto* entry = (SRelyEntry*)MemoryManager::Alloc(sizeof(SRelyEntry), __FILE__, __LINE__, true);
    entry->m_packetId = packetId;
    entry->m_bufferId = bufferId;
    entry->m_pHost = KZStrDup(host);
    entry->m_port = port;
    entry->m_socketId = socketId;
    entry->m_sendTime = Timing_Time();
    RelyAddPacket(entry);
}

SRelyEntry* RelyFindPacket(uint32_t packetId)
{
    for (SRelyEntry* e = g_reliableHead; e; e = e->m_pNext)
        if (e->m_packetId == packetId)
            return e;
    return nullptr;
}

void RelyRemovePacket(SRelyEntry* entry)
{
    (entry->m_pPrev ? entry->m_pPrev->m_pNext : g_reliableHead) = entry->m_pNext;
    (entry->m_pNext ? entry->m_pNext->m_pPrev : g_reliableTail) = entry->m_pPrev;
    entry->m_pNext = entry->m_pPrev = nullptr;
}

void RelyDeletePacket(SRelyEntry* entry)
{
    RelyRemovePacket(entry);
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
    if (!source || size < 0 || size > source->m_Size)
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
    for (SRelyAck* a = g_ack_head; a; a = a->m_pNext)
        if (a->m_port == port && a->m_socketId == socketId && strcmp(a->m_pIP, ip) == 0)
            return a;
    return nullptr;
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
        peer->m_pPrev = g_ack_tail;
        (g_ack_tail ? g_ack_tail->m_pNext : g_ack_head) = peer;
        g_ack_tail = peer;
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
    for (int at = LONG_HEADER; at + 4 <= size; at += 4)
        RelyDeletePacket(Socket_ReadWord(data + at));
    return nullptr;
}

void RelyTick()
{
    for (SRelyAck* peer = g_ack_head; peer;) {
        SRelyAck* next = peer->m_pNext;
        if (SecondsSince(peer->m_lastAck) > g_ack_send_time && RelyAckNumPackets(peer) > 0)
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
    for (SRelyEntry* e = g_reliableHead; e;) {
        SRelyEntry* next = e->m_pNext;
        if (e->m_socketId == socketId)
            RelyDeletePacket(e);
        e = next;
    }
    for (SRelyAck* a = g_ack_head; a;) {
        SRelyAck* next = a->m_pNext;
        if (a->m_socketId == socketId)
            Unlink(a);
        a = next;
    }
}
