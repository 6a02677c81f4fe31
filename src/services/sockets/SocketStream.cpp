// kzSocket's data paths: reassembling a received stream into framed packets or unframed
// chunks, reading datagrams, handing data to the networking event, and sending framed packets
// and datagrams. Announced sizes come from the peer: they are checked before anything is read,
// and a packet's buffer grows only with the bytes that really came. One pass reads at most one
// frame's budget of each socket.

#include "services/sockets/Server.h"
#include "services/sockets/Socket.h"

#include "containers/BufferTable.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "gameloop/CommandLine.h"
#include "services/Networking.h"
#include "services/ReliableUDP.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// An unframed chunk is handed over once it reaches this size, so a peer that never pauses
// cannot grow the buffer without end.
constexpr int UNFRAMED_CHUNK_LIMIT = 16 << 20;
// Datagram receive buffers grow in steps of this size.
constexpr int DATAGRAM_GROWTH = 32768;
// The least a framed packet's buffer grows by at a time.
constexpr int PACKET_GROWTH = 65536;

// True when n (< 12) bytes can still begin a header: the first eight bytes of a header are the
// packet magic and 12, or the debugger's magic and 44.
bool CouldStartHeader(const uint8_t* bytes, int n)
{
    uint8_t packet[8], debug[8];
    Socket_WriteWord(packet, PACKET_MAGIC);
    Socket_WriteWord(packet + 4, PACKET_HEADER_SIZE);
    Socket_WriteWord(debug, DEBUG_PACKET_MAGIC);
    Socket_WriteWord(debug + 4, DEBUG_PACKET_WORD);
    const size_t k = (size_t)(n < 8 ? n : 8);
    return memcmp(bytes, packet, k) == 0 || memcmp(bytes, debug, k) == 0;
}

// True when the n bytes held could still begin a client's handshake reply: its first 12 bytes
// are the two identifying words and the reply's size.
bool CouldStartReply(const uint8_t* bytes, int n)
{
    uint8_t reply[12];
    Socket_WriteWord(reply, HANDSHAKE_WORD1);
    Socket_WriteWord(reply + 4, HANDSHAKE_WORD2);
    Socket_WriteWord(reply + 8, HANDSHAKE_REPLY_SIZE);
    return memcmp(bytes, reply, (size_t)(n < 12 ? n : 12)) == 0;
}

} // namespace

int kzSocket::Refuse(uint32_t size)
{
    dbg_csol->Output("Network: refused a packet of %u bytes from %s\n", size, m_PeerIP);
    Close();
    m_ExpectedSize = 0;
    m_BytesHeld = 0;
    return -1;
}

int kzSocket::ReadSome(int max)
{
    if (max <= 0 || m_Descriptor < 0)
        return 0;
    const int n = Read(m_pReceiveBuffer + m_BytesHeld, max, 0);
    if (n > 0) {
        m_BytesHeld += n;
        return n;
    }
    if (n < 0 && Socket_WouldBlock(errno))
        return 0;
    m_PeerClosed = true;
    return -1;
}

int kzSocket::ReadMessageHeader()
{
    if (!GrowReceiveBuffer(PACKET_HEADER_SIZE))
        return 0;
    const int n = ReadSome(PACKET_HEADER_SIZE - m_BytesHeld);
    if (n <= 0)
        return n;
    if (m_BytesHeld < PACKET_HEADER_SIZE) {
        // NOTE: a header split across reads waits whole for its rest; bytes that cannot begin
        // one are unframed data at once.
        if (!CouldStartHeader(m_pReceiveBuffer, m_BytesHeld))
            m_ExpectedSize = -1;
        return n;
    }
    m_ExpectedSize = -1;
    m_HeldOverPass = false;
    const uint32_t magic = Socket_ReadWord(m_pReceiveBuffer);
    const uint32_t word = Socket_ReadWord(m_pReceiveBuffer + 4);
    const uint32_t size = Socket_ReadWord(m_pReceiveBuffer + 8);
    if (magic == PACKET_MAGIC && word == PACKET_HEADER_SIZE) {
        if (size > PACKET_MAX_PAYLOAD)
            return Refuse(size);
        m_ExpectedSize = (int)size + PACKET_HEADER_SIZE;
    } else if (magic == DEBUG_PACKET_MAGIC && word == DEBUG_PACKET_WORD) {
        if (size < 16 || size > PACKET_MAX_PAYLOAD)
            return Refuse(size);
        m_ExpectedSize = (int)size;
    }
    return n;
}

int kzSocket::ReadBody(int max)
{
    if (m_ExpectedSize > 0) {
        // The buffer grows as the packet's bytes arrive, never ahead of them: a peer that
        // announces a large packet and sends nothing holds no memory for it.
        if (m_BytesHeld >= m_ReceiveBufferSize) {
            const int grown = std::min(m_ExpectedSize, std::max(PACKET_GROWTH, 2 * m_ReceiveBufferSize));
            if (!GrowReceiveBuffer(grown))
                return Refuse((uint32_t)m_ExpectedSize);
        }
        return ReadSome(std::min(max, std::min(m_ExpectedSize, m_ReceiveBufferSize) - m_BytesHeld));
    }
    return ReadSome(std::min(max, m_ReceiveBufferSize - m_BytesHeld));
}

void kzSocket::Deliver(kzServer* server)
{
    const int held = m_BytesHeld;
    m_ExpectedSize = 0;
    m_BytesHeld = 0;
    m_HeldOverPass = false;
    if (server)
        server->ProcessDataPacket(this, m_pReceiveBuffer, held);
    else
        SendDataToEvent(held, nullptr);
}

bool kzSocket::ReadAndProcessDataStream(kzServer* server)
{
    // An event of this socket's own delivery may poll the servers again (a blocking connect):
    // the read under way goes on once the event returns.
    if (m_Reading)
        return true;
    m_Reading = true;
    int bytes = 0, deliveries = 0;
    // NOTE: an event run by a delivery may close this socket (the object stays until the
    // network step ends): every turn checks the descriptor first.
    while (m_Descriptor >= 0 && bytes < SOCKET_READ_BUDGET && deliveries < SOCKET_PACKET_BUDGET) {
        // NOTE: a client's handshake reply is read alone: a packet it wrote in the same write
        // belongs to the stream behind it.
        const bool reply = server && m_Type == eSocketType_TCP && m_LinkState == LINK_WAIT_REPLY;
        if (reply && m_ExpectedSize == 0)
            m_ExpectedSize = HANDSHAKE_REPLY_SIZE;
        const int n = m_ExpectedSize == 0 ? ReadMessageHeader() : ReadBody(SOCKET_READ_BUDGET - bytes);
        if (n <= 0)
            break;
        bytes += n;
        if (reply && m_BytesHeld < m_ExpectedSize && !CouldStartReply(m_pReceiveBuffer, m_BytesHeld)) {
            // Bytes that are no reply fail the handshake at once.
            Deliver(server);
            ++deliveries;
        } else if (m_ExpectedSize > 0 && m_BytesHeld >= m_ExpectedSize) {
            // An empty framed packet is complete with its header.
            Deliver(server);
            ++deliveries;
            // A debugger's replies wait whole in the queue: once one waits there, its next
            // requests stay in the system until the queue is written out, so none is dropped.
            if (m_DebuggerLink && QueuedBytes() > 0)
                break;
        } else if (m_ExpectedSize < 0 && m_BytesHeld >= m_ReceiveBufferSize &&
                   (m_ReceiveBufferSize >= UNFRAMED_CHUNK_LIMIT || !GrowReceiveBuffer(2 * m_ReceiveBufferSize))) {
            Deliver(server);
            ++deliveries;
        }
    }
    // Unframed data goes out as one chunk per burst of waiting bytes.
    if (m_Descriptor >= 0 && m_ExpectedSize < 0 && m_BytesHeld > 0)
        Deliver(server);
    // A raw peer may send a few bytes that look like a header's start and wait for an answer:
    // what is still held after a whole pass more is its data.
    if (m_Descriptor >= 0 && HoldsHeaderStart()) {
        if (m_HeldOverPass)
            Deliver(server);
        else
            m_HeldOverPass = true;
    }
    m_Reading = false;
    return m_Descriptor >= 0 && !m_PeerClosed;
}

int kzSocket::ReadDataStream(int max)
{
    if (max <= 0 || !GrowReceiveBuffer(max))
        return 0;
    int count = 0;
    while (count < max && Peek() > 0) {
        const int n = Read(m_pReceiveBuffer + count, max - count, 0);
        if (n <= 0)
            break;
        count += n;
    }
    return count;
}

void kzSocket::ProcessUDP()
{
    // NOTE: reads go on until nothing is left rather than while the waiting count is above 0:
    // an empty datagram reports 0 and would otherwise block every datagram behind it.
    for (int datagrams = 0; m_Descriptor >= 0 && datagrams < SOCKET_PACKET_BUDGET; ++datagrams) {
        const int waiting = Peek();
        if (waiting > m_ReceiveBufferSize)
            GrowReceiveBuffer(m_ReceiveBufferSize + DATAGRAM_GROWTH);
        char ip[16] = {};
        int port = 0;
        const int n = ReadFrom(m_pReceiveBuffer, m_ReceiveBufferSize, 0, ip, &port);
        if (n < 0)
            break;
        if (n == 0)
            continue;
        memcpy(m_PeerIP, ip, sizeof m_PeerIP);
        m_PeerPort = port;
        const uint8_t* payload = m_pReceiveBuffer;
        int size = n;
        if (m_Reliable && !(payload = RelyFilterIncomingPacket(m_PoolId, m_pReceiveBuffer, n, ip, port, &size)))
            continue;
        SendDataToEvent(size, payload);
    }
}

void kzSocket::SendDataToEvent(int size, const uint8_t* data)
{
    if (!data)
        data = m_pReceiveBuffer;
    if (size < 0)
        return;
    if (g_DebugNetworkOutput) {
        dbg_csol->Output("RCV : ");
        debug_display_buffer(dbg_csol, data, size);
    }
    const uint8_t* payload = data;
    int payloadSize = size;
    if (size >= PACKET_HEADER_SIZE && Socket_ReadWord(payload) == PACKET_MAGIC &&
        Socket_ReadWord(payload + 4) == PACKET_HEADER_SIZE) {
        const uint32_t announced = Socket_ReadWord(payload + 8);
        if (announced > (uint32_t)(size - PACKET_HEADER_SIZE)) {
            // A datagram whose header claims more than it carries.
            dbg_csol->Output("Network: refused a packet of %u bytes from %s\n", announced, m_PeerIP);
            return;
        }
        payload += PACKET_HEADER_SIZE;
        payloadSize = (int)announced;
    }
    // The payload is copied into the event's buffer before the event runs, so nothing the
    // event does to this socket can change what it sees.
    int id = -1;
    if (payloadSize > 0) {
        id = CreateBuffer(payloadSize, 0, 1);
        if (id < 0)
            return;
        memcpy(GetIBuffer(id)->m_pData, payload, (size_t)payloadSize);
    }
    IBuffer* buffer = GetIBuffer(id);
    ThrowNetworkEvent(m_PoolId, id, payloadSize);
    // The event may have deleted the buffer itself (and its id may name a new one since).
    if (buffer && GetIBuffer(id) == buffer)
        FreeIBuffer(id);
}

int kzSocket::SendPacket(const void* data, int size)
{
    if (size < 0 || size > (int)PACKET_MAX_PAYLOAD || !GrowSendBuffer(size + PACKET_HEADER_SIZE))
        return -1;
    if (g_DebugNetworkOutput) {
        dbg_csol->Output("WRI : ");
        debug_display_buffer(dbg_csol, (const uint8_t*)data, size);
    }
    Socket_WriteWord(m_pSendBuffer, PACKET_MAGIC);
    Socket_WriteWord(m_pSendBuffer + 4, PACKET_HEADER_SIZE);
    Socket_WriteWord(m_pSendBuffer + 8, (uint32_t)size);
    if (size > 0)
        memcpy(m_pSendBuffer + PACKET_HEADER_SIZE, data, (size_t)size);
    return Write(m_pSendBuffer, size + PACKET_HEADER_SIZE);
}

int kzSocket::SendUDPPacket(const char* host, int port, const void* data, int size, bool framed)
{
    const int header = framed ? PACKET_HEADER_SIZE : 0;
    if (size < 0 || size > (int)PACKET_MAX_PAYLOAD || !GrowSendBuffer(size + header))
        return -1;
    if (framed) {
        Socket_WriteWord(m_pSendBuffer, PACKET_MAGIC);
        Socket_WriteWord(m_pSendBuffer + 4, PACKET_HEADER_SIZE);
        Socket_WriteWord(m_pSendBuffer + 8, (uint32_t)size);
    }
    if (size > 0)
        memcpy(m_pSendBuffer + header, data, (size_t)size);
    const int r = SendTo(host, port, m_pSendBuffer, size + header);
    // A failed lookup (a positive resolver code) is a failure too, not a datagram sent.
    if (r != 0)
        return r < 0 ? r : -1;
    return size + header;
}

void kzSocket::HandleMessage(kzServer* server)
{
    if (m_BytesHeld > 0)
        Deliver(server);
    m_ExpectedSize = 0;
    m_BytesHeld = 0;
}

int kzSocket::WaitForData(int milliseconds, int max)
{
    CNetworkScope scope;
    const int64_t start = Timing_Time();
    for (;;) {
        const int n = ReadDataStream(max);
        if (n > 0 || m_Descriptor < 0 || Timing_Time() - start > (int64_t)milliseconds * 1000)
            return n;
        PollServersOnly();
        Socket_WaitReadable(m_Descriptor, 1);
    }
}

void kzSocket::InitSocket(eSocketType type)
{
    Close();
    m_Type = type;
    m_TransferFlags = 0;
    m_LinkState = LINK_NEW;
    m_DebuggerLink = m_Connecting = m_HandshakeWanted = m_Handshaking = m_Reliable = false;
    m_HandshakeStep = 0;
    m_HandshakeStart = m_ConnectStart = 0;
    m_LastError = 0;
    m_ReadTimeout = m_WriteTimeout = 120;
    m_ExpectedSize = m_BytesHeld = 0;
    m_RawStream = m_HeldOverPass = false;
    m_PeerIP[0] = 0;
    m_PeerClosed = false;
}
