// kzSocket: one IPv4 socket (a TCP stream or a UDP datagram socket) over the POSIX calls, with
// the engine's packet framing (a 12-byte header in front of every framed packet), the
// reassembly of a received stream into packets or unframed chunks, the hand-over of received
// data to the networking event, blocking and non-blocking connects with a time-out, the client
// side of the connect handshake, datagrams and broadcast. Main thread only: nothing blocks
// except the blocking connect and handshake; everything else is polled once per frame. A write
// never waits for the peer: what the system does not take is queued and written by the network
// pass, and a read takes at most one frame's budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct tagIConsole;
class IBuffer;
class kzServer;
struct sockaddr;
struct sockaddr_in;

enum eSocketType : int32_t {
    eSocketType_TCP = 0,
    eSocketType_UDP = 1,
    eSocketType_Bluetooth = 2, // accepted by the script functions; never gets a descriptor
};

// Link states.
constexpr int LINK_NEW = 0;
constexpr int LINK_WAIT_REPLY = 1; // server side: greeting sent, waiting for the reply
constexpr int LINK_CONNECTED = 2;
constexpr int LINK_CLOSED = 3;

// The framed packet header: magic, header size 12, payload size (little-endian words).
constexpr uint32_t PACKET_MAGIC = 0xDEADC0DE;
constexpr int PACKET_HEADER_SIZE = 12;
// The debugger's command packet: magic, 44, total size.
constexpr uint32_t DEBUG_PACKET_MAGIC = 0xBE11C0DE;
constexpr uint32_t DEBUG_PACKET_WORD = 44;
// The largest payload a peer may announce; a larger one closes the connection.
constexpr uint32_t PACKET_MAX_PAYLOAD = 16u << 20;

// Bytes a socket keeps queued for a peer that reads slower than the game writes: a write that
// would take the queue past this fails with -1 and writes nothing. An empty queue takes one
// write of any size, so every packet the game may send can go out.
constexpr size_t SOCKET_SEND_QUEUE_LIMIT = 4u << 20;
// What one socket reads in one network pass, and the packets, chunks or datagrams it delivers:
// the rest waits for the next frame, so a peer that never pauses cannot hold a frame.
constexpr int SOCKET_READ_BUDGET = 4 << 20;
constexpr int SOCKET_PACKET_BUDGET = 256;

// The connect handshake, the same in the client and the server code: the server's greeting
// (17 characters and a zero), the client's 16-byte reply (two identifying words, 16, 0) and the
// server's 12-byte answer (the identifying words, 12).
constexpr char HANDSHAKE_GREETING[] = "KZNET:HELLO:00001";
constexpr int HANDSHAKE_GREETING_SIZE = 18;
constexpr uint32_t HANDSHAKE_WORD1 = 0x54454E4B;
constexpr uint32_t HANDSHAKE_WORD2 = 0x00000001;
constexpr int HANDSHAKE_REPLY_SIZE = 16;
constexpr int HANDSHAKE_ANSWER_SIZE = 12;
// What a server writes to a client it refuses: "WZ:BYE" and its zero.
constexpr char SERVER_REFUSAL[] = "WZ:BYE";
constexpr int SERVER_REFUSAL_SIZE = 7;

// Set once the socket layer's Startup has run.
extern bool g_SocketInitDone;

// The little-endian u32 at p.
uint32_t Socket_ReadWord(const uint8_t* p);
// Stores v at p little-endian.
void Socket_WriteWord(uint8_t* p, uint32_t v);
// Grows a memory-manager block to size bytes (never shrinks); false when it cannot be had.
bool Socket_GrowBlock(uint8_t** block, int* blockSize, int size);
// Writes the handshake's reply (size 16) or answer (size 12): the identifying words, the size,
// zeros after.
void Socket_HandshakeMessage(uint8_t* out, int size);
// True when available bytes at data begin with the handshake message of that size.
bool Socket_IsHandshakeMessage(const uint8_t* data, int available, int size);
// Waits up to milliseconds for the descriptor to become readable (at once for -1).
void Socket_WaitReadable(int descriptor, int milliseconds);
// True for the system's answer "no room or nothing now" to a non-blocking send or read (the
// call is tried again later), as against a failed connection.
bool Socket_WouldBlock(int error);
// True for a port the system can address (0 to 65535); any other is refused, never wrapped.
inline bool Socket_ValidPort(int port) { return port >= 0 && port <= 65535; }

class kzSocket {
public:
    // No descriptor, no buffers, time-out words 120 and 120.
    explicit kzSocket(eSocketType type);
    // Around an existing descriptor; with allocate a 4096-byte receive buffer.
    kzSocket(int descriptor, eSocketType type, bool allocate);
    // Frees the buffers, shuts down and closes both descriptors.
    ~kzSocket();
    kzSocket(const kzSocket&) = delete;
    kzSocket& operator=(const kzSocket&) = delete;

    // ---- Platform calls ----
    // Nothing to start or stop on this platform (0).
    static int Startup();
    static void ShutDown();
    static int Init();
    static void Quit();
    static void DumpError();
    // Makes and prepares a server descriptor (no-delay, no linger, non-blocking, time-outs):
    // 0, or the result of the first failing step; -1 for a type other than TCP or UDP.
    int Create();
    // Makes the descriptor with no options (UDP a datagram socket, else a stream); returns it.
    int CreateSocket();
    // Binds the descriptor; a failure is logged and returned.
    int Bind(const sockaddr* address, int length);
    // Binds to every local address at port; bind's result (-1 for a port outside 0..65535).
    int BindAny(int port);
    // Listens; a failure is logged and returned.
    int Listen(int backlog);
    // Accepts a connection, filling the peer address; the new descriptor or -1.
    int Accept();
    // Receives without waiting (the transfer flags added); the count, 0 or -1.
    int Read(void* buffer, int size, int flags);
    // Receives one datagram without waiting; the sender as dotted text (16 chars) and port.
    int ReadFrom(void* buffer, int size, int flags, char* ip, int* port);
    // The number of bytes waiting (the next datagram's size on UDP); 0 when the query fails.
    int Peek();
    // Sends without waiting: what the system does not take is queued (SOCKET_SEND_QUEUE_LIMIT)
    // behind what is queued already. size, or -1 (nothing written) without a descriptor, when
    // the queue has no room or the connection failed.
    int Write(const void* data, int size);
    // Writes what the system takes of the queue now; on a connection that failed the queue is
    // dropped.
    void FlushSendQueue();
    // Bytes queued and not yet taken by the system.
    size_t QueuedBytes() const { return m_SendQueue.size() - m_SendQueueHead; }
    // Shuts down and closes the descriptor (it becomes -1); the send queue is dropped.
    void Close();
    // Stores and applies the receive and send time-outs (milliseconds); the first non-zero
    // result of the option calls, else 0.
    int SetTimeout(int read, int write);
    // A new IPv4 address of host with port 0 ("localhost" is 127.0.0.1, dotted text as it is,
    // other names through the resolver); null (and m_LastError set) when it does not resolve.
    // Free it with MemoryManager::Free.
    static sockaddr_in* Resolve(const char* host);
    // The resolved address as new dotted text (KZStrDup), or null.
    static char* ResolveToString(const char* host);
    // One datagram to host:port: 0 all sent, -2 send failed (a port outside 0..65535 too),
    // -3 fewer sent, or the resolver's error code (positive).
    int SendTo(const char* host, int port, const void* data, int size);
    // One datagram to the broadcast address at port: 0, -1 no broadcast descriptor, -3 send
    // failed (a port outside 0..65535 too), -4 fewer sent.
    int Broadcast(int port, const void* data, int size);

    // ---- Engine operations ----
    // Connects with the time-out: 0, -1 failed (a port outside 0..65535 too), -5 timed out,
    // -6 wait failed, or the resolver's error code. With non-blocking connects configured, 0
    // once started. Other sockets are left as they are.
    int Connect(const char* host, int port);
    // Connect and the blocking client handshake: 0, -1, or Connect's failure.
    int ConnectWZV(const char* host, int port);
    // Per-frame step of a pool socket: writes what its send queue holds, watches a non-blocking
    // connect, runs the non-blocking handshake and raises the connect-result event.
    void Process();
    // One step of the non-blocking handshake: 1 going on, 2 connected, 0 failed.
    int ProcessWZVHandshake();
    // Reads what is waiting on a stream, up to one pass's budget, and delivers every complete
    // packet or chunk (to the server when given, else to the data event). A server's client
    // waiting for its handshake reply reads exactly the reply. On a raw stream, bytes that could
    // begin a header and are still held at the end of a second pass are delivered as data.
    // False once the peer
    // closed the connection, or announced an oversized packet (refused: the socket is closed);
    // nothing waiting is not a close. Re-entered from an event of its own delivery it reads
    // nothing (true).
    bool ReadAndProcessDataStream(kzServer* server);
    // Reads the waiting datagrams of a client UDP socket, up to one pass's budget, and delivers
    // each.
    void ProcessUDP();
    // Reassembly: reads what a 12-byte header still lacks and decides framed or unframed once
    // it is whole, or once the bytes held can no longer start one. The count read (0: nothing
    // waiting), or -1 when the peer closed or the header was refused (the socket is closed).
    int ReadMessageHeader();
    // A raw stream holding the first bytes of what could be a header: the pass reads it even
    // when nothing new is waiting.
    bool HoldsHeaderStart() const { return m_RawStream && m_ExpectedSize == 0 && m_BytesHeld > 0; }
    // Reads up to max waiting bytes into the start of the receive buffer; the count read.
    int ReadDataStream(int max);
    // Hands one chunk to the data event (null data: the receive buffer).
    void SendDataToEvent(int size, const uint8_t* data);
    // Writes one framed packet: Write's result for the whole packet.
    int SendPacket(const void* data, int size);
    // One datagram (framed: with the packet header): SendTo's negative result, else its size.
    int SendUDPPacket(const char* host, int port, const void* data, int size, bool framed);
    // Reads until data came or the time passed, running the servers meanwhile; the count read.
    int WaitForData(int milliseconds, int max);
    // Delivers the bytes held and resets the reassembly.
    void HandleMessage(kzServer* server);
    // Back to the state the type constructor gives (buffers kept).
    void InitSocket(eSocketType type);
    // Replaces the receive buffer by one of size bytes.
    void AllocateBuffer(int size);
    // The hex dump of the network debug output.
    static void debug_display_buffer(tagIConsole* console, const uint8_t* data, int size);

    // Grows the send buffer to size; false when the memory cannot be had.
    bool GrowSendBuffer(int size);
    // Grows the receive buffer to size; false when the memory cannot be had.
    bool GrowReceiveBuffer(int size);
    // Restores the blocking mode remembered by Connect.
    void RestoreMode();

    int m_Descriptor = -1;
    int m_BroadcastDescriptor = -1;
    eSocketType m_Type;
    int m_TransferFlags = 0;
    int m_PeerAddressLength = 0;
    uint8_t m_PeerAddress[16] = {};
    int m_LinkState = LINK_NEW;
    bool m_DebuggerLink = false;
    bool m_Connecting = false;
    bool m_HandshakeWanted = false;
    bool m_Handshaking = false;
    bool m_Reliable = false;
    int m_HandshakeStep = 0;
    int64_t m_HandshakeStart = 0; // also, on a server's client, when the greeting went out
    int64_t m_ConnectStart = 0;
    IBuffer* m_pReplyBuffer = nullptr; // owned
    uint8_t* m_pReceiveBuffer = nullptr;
    int m_ReceiveBufferSize = 0;
    uint8_t* m_pSendBuffer = nullptr;
    int m_SendBufferSize = 0;
    std::vector<uint8_t> m_SendQueue; // bytes written by the game that the system has not taken
    size_t m_SendQueueHead = 0;       // the first of them
    int m_PoolId = -1;
    char m_PeerIP[16] = {};
    int m_PeerPort = 0;
    int m_ReadTimeout = 120;
    int m_WriteTimeout = 120;
    int m_ExpectedSize = 0; // 0 no header yet, -1 unframed, else the packet's total size
    int m_BytesHeld = 0;
    int m_PreviousFlags = -1; // the descriptor's mode before Connect made it non-blocking
    bool m_PeerClosed = false; // a read saw the end of the stream or a failed connection
    bool m_Reading = false;    // ReadAndProcessDataStream is delivering
    bool m_RawStream = false;  // connected without the handshake (a raw connect or raw server)
    bool m_HeldOverPass = false; // a raw stream's header start was held at the end of a pass
    uint64_t m_AcceptPass = 0;   // on a server's client: the server's pass that accepted it
    uint64_t m_AcceptSerial = 0; // and its place in the order of accepts

    // The last result of Connect and of the address lookup, shared by all sockets.
    static int m_LastError;
    // Where broadcasts go.
    static const char* ms_broadcastAddress;

private:
    // Refuses a packet of the announced size: logs, closes; -1.
    int Refuse(uint32_t size);
    // Delivers the bytes held (to the server or the event) and resets the reassembly.
    void Deliver(kzServer* server);
    // Reads at most max bytes behind the bytes held: the count, 0 when nothing is waiting, -1
    // when the peer closed (m_PeerClosed set).
    int ReadSome(int max);
    // Reads at most max bytes of the packet or chunk being assembled, growing the buffer as
    // the bytes arrive; ReadSome's result.
    int ReadBody(int max);
    // Waits (running the servers) until ReadDataStream(max) reads something or the blocking
    // handshake's time passed; the count read.
    int WaitHandshake(int max);
};
