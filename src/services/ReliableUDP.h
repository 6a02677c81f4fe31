// Reliable UDP: delivery with acknowledgement, resending and duplicate suppression for the UDP
// sockets a script turns it on for. Packets (unframed, little-endian): a check value (CalcCRC
// of every byte after it), a type byte (0 unreliable, 1 reliable, 2 acknowledgement), three
// zero bytes, then for types 1 and 2 a packet id, then the payload (for type 2 the ids being
// acknowledged). Main thread only. Each socket keeps at most RELY_MAX_PEERS peer records and
// RELY_MAX_ENTRIES packets waiting for their acknowledgement (the oldest go first), and an
// acknowledgement counts only from the peer its packet went to.
#pragma once

#include <cstdint>

// Per socket: the peers remembered and the packets kept for resending.
constexpr int RELY_MAX_PEERS = 1024;
constexpr int RELY_MAX_ENTRIES = 1024;

// A packet kept for resending until it is acknowledged.
struct SRelyEntry {
    uint32_t m_packetId;
    int m_bufferId; // the script buffer holding the whole packet (owned)
    char* m_pHost;  // copy
    int m_port;
    int m_socketId;
    int64_t m_sendTime;
    SRelyEntry* m_pNext;
    SRelyEntry* m_pPrev;
    char m_peerIP[16];         // the host's dotted address: its acknowledgement comes from there
    SRelyEntry* m_pSocketNext; // the sending socket's entries, oldest first
    SRelyEntry* m_pSocketPrev;
};

constexpr int RELY_RING = 255;

// The acknowledgement state of one peer (IP, port, receiving socket).
struct SRelyAck {
    char* m_pIP; // copy
    int m_port;
    int m_socketId;
    uint32_t m_received[RELY_RING]; // ring of received ids
    uint8_t m_read, m_write;        // ids from read up to write are still to be acknowledged
    SRelyAck* m_pNext;
    SRelyAck* m_pPrev;
    int64_t m_lastAck;
    SRelyAck* m_pSocketNext; // the receiving socket's peers, oldest first
    SRelyAck* m_pSocketPrev;
};

extern uint32_t g_nextPacketId;
extern SRelyEntry* g_reliableHead;
extern SRelyEntry* g_reliableTail;
extern SRelyAck* g_ack_head;
extern SRelyAck* g_ack_tail;
// Resend and acknowledgement intervals in seconds (3 and 1).
extern float g_rely_resend_time;
extern float g_ack_send_time;

// Sends the first size bytes of the buffer as one reliable packet: the payload bytes sent, -4
// when the send reports 0 to 12, or a negative send error.
int RelySendReliable(int socketId, const char* host, int port, int bufferId, int size);
// The receive filter: the payload's start (*payloadSize its size), or null when the datagram
// was consumed (an acknowledgement) or dropped (damaged, short, duplicate, unknown type).
const uint8_t* RelyFilterIncomingPacket(int socketId, const uint8_t* data, int size, const char* ip, int port,
                                        int* payloadSize);
// Due acknowledgements, then at most one due resend; once per network step.
void RelyTick();
// Records a received id for its peer (a new peer pushes the socket's oldest out past
// RELY_MAX_PEERS); false for a duplicate.
bool RelyAckAdd(int socketId, const char* ip, int port, uint32_t packetId);
// A new fast buffer of the peer's pending ids; -1 when none is pending.
int RelyAckBuildPacket(SRelyAck* peer);
// Sends an acknowledgement packet of the ids in the buffer; the raw send's result.
int RelySendAckPacket(int socketId, const char* host, int port, int idBuffer);
// The peer of the three values, or null.
SRelyAck* RelyAckFindClient(const char* ip, int port, int socketId);
// The pending count; marks everything pending as acknowledged.
int RelyAckNumPackets(const SRelyAck* peer);
void RelyAckClearPackets(SRelyAck* peer);
// Sends the peer's pending ids now.
void RelyAckSendToClient(SRelyAck* peer);
// Sends the whole buffer as a type 0 packet and frees the packet; the raw send's result.
int RelySendUnreliable(int socketId, const char* host, int port, int bufferId);
// A raw send of the buffer (size -1: its whole length); the raw send's result.
int RelySendData(int socketId, const char* host, int port, int bufferId, int size);
// Appends an entry to the resend list (an entry new to it also joins its socket's entries,
// pushing the socket's oldest out past RELY_MAX_ENTRIES); the second form makes it with the
// send time now.
void RelyAddPacket(SRelyEntry* entry);
void RelyAddPacket(int socketId, const char* host, int port, int bufferId, uint32_t packetId);
// The entry of a packet id, or null; unlinks an entry without deleting it.
SRelyEntry* RelyFindPacket(uint32_t packetId);
void RelyRemovePacket(SRelyEntry* entry);
// Unlinks and deletes an entry with its buffer; the id form is true when found.
void RelyDeletePacket(SRelyEntry* entry);
bool RelyDeletePacket(uint32_t packetId);
// Deletes every entry of the resend list.
void RelyClearList();
// "resend_time" (at most 30) or "ack_send_time" (at most 10), any letter case.
void RelyConfig(const char* key, const char* value);
// Drops the resend entries and peer records of a socket id (the socket is being freed).
void RelyForgetSocket(int socketId);
// The peer records and the resend entries a socket id holds.
int RelyPeerCount(int socketId);
int RelyEntryCount(int socketId);
