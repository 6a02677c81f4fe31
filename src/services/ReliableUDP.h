// Reliable UDP: delivery with acknowledgement, resending and duplicate suppression for the UDP
// sockets a script turns it on for. Packets (unframed, little-endian): a check value (CalcCRC
// of every byte after it), a type byte (0 unreliable, 1 reliable, 2 acknowledgement), three
// zero bytes, then for types 1 and 2 a packet id, then the payload (for type 2 the ids being
// acknowledged). Main thread only.
//
// A peer is an address and port as seen by one socket; its record holds what it has delivered
// and what was sent to it. A packet accepted for a peer is kept until that peer acknowledges it,
// and an id a peer delivered is remembered until the peer has acknowledged the acknowledgement
// that named it (and a resend's time more), so a packet is delivered once however long its
// resends wait. Each socket keeps at most RELY_MAX_PEERS peers: a new one takes the place of
// the least recently heard peer that never acknowledged anything and was never sent to (a
// one-packet peer), or of one silent for RELY_IDLE_SECONDS; otherwise it gets no place (its
// packet is dropped, to be resent; a send to it fails with -1). An acknowledgement counts only
// from the peer its packet went to.
#pragma once

#include <cstdint>

// Per socket: the peers remembered.
constexpr int RELY_MAX_PEERS = 1024;
// Per peer: packets waiting for its acknowledgement (a send past this fails with -1) and ids it
// delivered that are still remembered (a new packet past this is dropped, to be resent).
constexpr int RELY_MAX_ENTRIES = 4096;
constexpr int RELY_MAX_DELIVERED = 16384;
// A peer heard from within this time is live: its record is never taken for another.
constexpr int RELY_IDLE_SECONDS = 30;
// Resends one network step may send.
constexpr int RELY_RESENDS_PER_STEP = 64;

struct SRelyAck;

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
    SRelyAck* m_pPeer;       // the peer it went to (null when its address did not resolve)
    SRelyEntry* m_pPeerNext; // that peer's entries
    SRelyEntry* m_pPeerPrev;
};

constexpr int RELY_RING = 255;

struct SRelyDelivered;

// The state of one peer (IP, port, socket).
struct SRelyAck {
    char* m_pIP; // copy
    int m_port;
    int m_socketId;
    uint32_t m_received[RELY_RING]; // ring of received ids still to be acknowledged
    uint8_t m_read, m_write;        // ids from read up to write are still to be acknowledged
    SRelyAck* m_pNext;
    SRelyAck* m_pPrev;
    int64_t m_lastAck;
    SRelyAck* m_pSocketNext; // the socket's peers, least recently heard first
    SRelyAck* m_pSocketPrev;
    int64_t m_lastHeard;            // its last datagram (or when the record was made)
    bool m_answered;                // it acknowledged one of our packets
    bool m_sentTo;                  // a script sent it a reliable packet
    bool m_heard;                   // a datagram came from it
    int m_entries;                  // packets waiting for its acknowledgement
    SRelyEntry* m_pEntries;         // those packets
    SRelyEntry* m_pLastEntry;
    SRelyDelivered* m_pDelivered;   // the ids it delivered that it may still resend (owned)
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
// when the send reports 0 to 12, or a negative send error; -1 (nothing sent) when the peer has
// RELY_MAX_ENTRIES packets waiting for its acknowledgement or gets no place.
int RelySendReliable(int socketId, const char* host, int port, int bufferId, int size);
// The receive filter: the payload's start (*payloadSize its size), or null when the datagram
// was consumed (an acknowledgement) or dropped (damaged, short, duplicate, unknown type).
const uint8_t* RelyFilterIncomingPacket(int socketId, const uint8_t* data, int size, const char* ip, int port,
                                        int* payloadSize);
// Due acknowledgements, then the due resends (at most RELY_RESENDS_PER_STEP, oldest first);
// once per network step.
void RelyTick();
// Records a received id for its peer (making the peer's record when there is room); false for
// a duplicate, or when it could not be recorded.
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
// Appends an entry to the resend list (an entry new to it also joins its socket's and its
// peer's entries); the second form makes it with the send time now.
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
// The ids a peer has delivered that are still remembered.
int RelyDeliveredCount(const SRelyAck* peer);
