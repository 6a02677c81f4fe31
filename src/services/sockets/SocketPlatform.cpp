// The POSIX half of kzSocket: descriptors, options, address lookup (IPv4 only), reads without
// waiting, writes, datagrams and broadcast.

#include "services/sockets/Socket.h"

#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/MemoryManager.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Wraps the POSIX socket calls the rest of kzSocket builds on, with small helpers for byte order,
// buffer growth and handshake messages. A descriptor comes from Create, CreateSocket or the
// constructor, serves the binding, reading and sending calls, and ends in Close, which sets it to
// -1 so that later reads fail at once. Resolve turns a host into an allocated address that its
// caller must free; SendTo and ResolveToString both go through it. Broadcast keeps a second
// descriptor, opened on first use and closed by the destructor.
bool g_SocketInitDone = false;
// Shared by all sockets: constructing one resets the code another may have left, so read it right
// after the call that failed.
int kzSocket::m_LastError = 0;
const char* kzSocket::ms_broadcastAddress = "255.255.255.255";

// Lowest byte first whatever the machine's order, with no need for alignment: 78 56 34 12 reads as
// 0x12345678. Each byte is widened before its shift, since a promoted int could overflow at 24
// bits.
uint32_t Socket_ReadWord(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Socket_WriteWord(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

// Returns on data, on a closed connection or when the time is up, without saying which; the caller
// finds out by reading.
void Socket_WaitReadable(int descriptor, int milliseconds)
{
    if (descriptor < 0)
        return;
    pollfd p = {descriptor, POLLIN, 0};
    poll(&p, 1, milliseconds);
}

kzSocket::kzSocket(eSocketType type) : m_Type(type) { m_LastError = 0; }

// The object owns the descriptor from here on, and its destructor closes it.
kzSocket::kzSocket(int descriptor, eSocketType type, bool allocate) : m_Descriptor(descriptor), m_Type(type)
{
    m_LastError = 0;
    if (allocate)
        AllocateBuffer(4096);
}

kzSocket::~kzSocket()
{
    MemoryManager::Free(m_pReceiveBuffer);
    MemoryManager::Free(m_pSendBuffer);
    delete m_pReplyBuffer;
    Close();
    if (m_BroadcastDescriptor >= 0) {
        shutdown(m_BroadcastDescriptor, SHUT_RDWR);
        close(m_BroadcastDescriptor);
    }
}

int kzSocket::Startup() { return 0; }
void kzSocket::ShutDown() {}
int kzSocket::Init() { return 0; }
void kzSocket::Quit() {}
void kzSocket::DumpError() {}

void kzSocket::AllocateBuffer(int size)
{
    MemoryManager::Free(m_pReceiveBuffer);
    m_pReceiveBuffer = (uint8_t*)MemoryManager::Alloc((size_t)size, __FILE__, __LINE__, true);
    // A failed allocation records size 0, so a later GrowReceiveBuffer allocates instead of
    // relying on a missing block.
    m_ReceiveBufferSize = m_pReceiveBuffer ? size : 0;
}

// Never shrinks: asking for 12 with 4096 held returns true at once. On failure the caller's
// pointer and size are both left untouched.
bool Socket_GrowBlock(uint8_t** block, int* blockSize, int size)
{
    if (size <= *blockSize)
        return true;
    void* p = MemoryManager::ReAlloc(*block, (size_t)size, __FILE__, __LINE__, false);
    if (!p)
        return false;
    *block = (uint8_t*)p;
    *blockSize = size;
    return true;
}

// size must be at least 12, the room for three words. The third word carries the full size, which
// tells the kinds of message apart.
void Socket_HandshakeMessage(uint8_t* out, int size)
{
    memset(out, 0, (size_t)size);
    Socket_WriteWord(out, HANDSHAKE_WORD1);
    Socket_WriteWord(out + 4, HANDSHAKE_WORD2);
    Socket_WriteWord(out + 8, (uint32_t)size);
}

// available is tested first, so no word is read past the bytes that came. size is matched with the
// third word only; the caller makes sure the whole message is there.
bool Socket_IsHandshakeMessage(const uint8_t* data, int available, int size)
{
    return available >= 12 && Socket_ReadWord(data) == HANDSHAKE_WORD1 && Socket_ReadWord(data + 4) == HANDSHAKE_WORD2 &&
           Socket_ReadWord(data + 8) == (uint32_t)size;
}

bool kzSocket::GrowReceiveBuffer(int size) { return Socket_GrowBlock(&m_pReceiveBuffer, &m_ReceiveBufferSize, size); }

bool kzSocket::GrowSendBuffer(int size) { return Socket_GrowBlock(&m_pSendBuffer, &m_SendBufferSize, size); }

// A step that fails after the socket is made returns with the descriptor still held, for Close or
// the destructor to release.
int kzSocket::Create()
{
    if (m_Type != eSocketType_TCP && m_Type != eSocketType_UDP)
        return -1;
    m_Descriptor = socket(AF_INET, m_Type == eSocketType_TCP ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (m_Descriptor < 0)
        return -1;
    int one = 1;
    int r = 0;
    // No-delay exists only on streams; a datagram socket skips it.
    if (m_Type == eSocketType_TCP)
        r = setsockopt(m_Descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (r != 0)
        return r;
    // With linger off, close returns at once and the system still tries to deliver what it holds.
    linger off = {0, 0};
    if ((r = setsockopt(m_Descriptor, SOL_SOCKET, SO_LINGER, &off, sizeof off)) != 0)
        return r;
    int flags = fcntl(m_Descriptor, F_GETFL, 0);
    if (flags < 0 || fcntl(m_Descriptor, F_SETFL, flags | O_NONBLOCK) < 0)
        dbg_csol->Output("Error: Can't put sopcket into ASYNC mode\n");
    return SetTimeout(m_ReadTimeout, m_WriteTimeout);
}

// Unlike Create, this sets no options and leaves the descriptor blocking.
int kzSocket::CreateSocket()
{
    m_Descriptor = m_Type == eSocketType_UDP ? socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)
                                             : socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return m_Descriptor;
}

int kzSocket::Bind(const sockaddr* address, int length)
{
    int r = bind(m_Descriptor, address, (socklen_t)length);
    if (r != 0) {
        const int port = length >= (int)sizeof(sockaddr_in) ? ntohs(((const sockaddr_in*)address)->sin_port) : 0;
        dbg_csol->Output("Error: Socket %d Can't bind port %d -- %d\n", m_Descriptor, port, errno);
    }
    return r;
}

int kzSocket::BindAny(int port)
{
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (!Socket_ValidPort(port)) {
        dbg_csol->Output("Error: Socket %d Can't bind port %d -- %d\n", m_Descriptor, port, EINVAL);
        return -1;
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons((uint16_t)port);
    return Bind((const sockaddr*)&address, sizeof address);
}

int kzSocket::Listen(int backlog)
{
    int r = listen(m_Descriptor, backlog);
    if (r != 0)
        dbg_csol->Output("Error: Can't listen to socket\n");
    return r;
}

// The peer's address is kept in this listening socket and overwritten by the next call, so it has
// to be used before then.
int kzSocket::Accept()
{
    sockaddr_in peer = {};
    socklen_t length = sizeof peer;
    int fd = accept(m_Descriptor, (sockaddr*)&peer, &length);
    m_PeerAddressLength = (int)length;
    memcpy(m_PeerAddress, &peer, sizeof m_PeerAddress);
    return fd;
}

// On a stream, 0 for a positive size means the peer closed, while -1 may only mean nothing is
// waiting; ReadSome tells them apart by errno.
int kzSocket::Read(void* buffer, int size, int flags)
{
    if (m_Descriptor < 0 || size < 0)
        return -1;
    // NOTE: reads never wait: the frame polls, and accepted descriptors are blocking.
    return (int)recv(m_Descriptor, buffer, (size_t)size, flags | m_TransferFlags | MSG_DONTWAIT);
}

int kzSocket::ReadFrom(void* buffer, int size, int flags, char* ip, int* port)
{
    if (m_Descriptor < 0 || size < 0)
        return -1;
    sockaddr_in from = {};
    socklen_t length = sizeof from;
    int n = (int)recvfrom(m_Descriptor, buffer, (size_t)size, flags | m_TransferFlags | MSG_DONTWAIT,
                          (sockaddr*)&from, &length);
    if (n >= 0) {
        if (ip)
            inet_ntop(AF_INET, &from.sin_addr, ip, 16);
        if (port)
            *port = ntohs(from.sin_port);
    }
    return n;
}

// Nothing waiting, a closed socket and a failed query all give 0, so this cannot show that the
// peer has gone.
int kzSocket::Peek()
{
    int waiting = 0;
    if (m_Descriptor < 0 || ioctl(m_Descriptor, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

void kzSocket::Close()
{
    // What was queued for the peer has nowhere to go now.
    std::vector<uint8_t>().swap(m_SendQueue);
    m_SendQueueHead = 0;
    if (m_Descriptor < 0)
        return;
    shutdown(m_Descriptor, SHUT_RDWR);
    close(m_Descriptor);
    // The system may hand the same number to the next file opened, so the member must not keep it.
    m_Descriptor = -1;
}

// Times are in milliseconds: 1500 becomes 1 second and 500000 microseconds, and zero or less means
// no limit. Without a descriptor they are only stored, and Create applies them later.
int kzSocket::SetTimeout(int read, int write)
{
    m_ReadTimeout = read;
    m_WriteTimeout = write;
    if (m_Descriptor < 0)
        return 0;
    auto apply = [this](int option, int ms) {
        timeval tv = {};
        if (ms > 0) {
            tv.tv_sec = ms / 1000;
            tv.tv_usec = (ms % 1000) * 1000;
        }
        return setsockopt(m_Descriptor, SOL_SOCKET, option, &tv, sizeof tv);
    };
    int r = apply(SO_RCVTIMEO, read);
    int w = apply(SO_SNDTIMEO, write);
    return r != 0 ? r : w;
}

sockaddr_in* kzSocket::Resolve(const char* host)
{
    if (!host)
        host = "";
    if (strcmp(host, "localhost") == 0)
        host = "127.0.0.1";
    auto* address = (sockaddr_in*)MemoryManager::Alloc(sizeof(sockaddr_in), __FILE__, __LINE__, true);
    address->sin_family = AF_INET;
    // A dotted address is taken as it stands, which spares a resolver call that may block.
    if (inet_pton(AF_INET, host, &address->sin_addr) == 1)
        return address;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    int r = getaddrinfo(host, nullptr, &hints, &result);
    if (r != 0 || !result) {
        // The resolver's codes are negative here; callers expect a positive code.
        m_LastError = r == 0 ? -EAI_NONAME : (r < 0 ? -r : r);
        if (result)
            freeaddrinfo(result);
        MemoryManager::Free(address);
        return nullptr;
    }
    // Only the first result is used; the AF_INET hint is what makes this cast valid.
    address->sin_addr = ((const sockaddr_in*)result->ai_addr)->sin_addr;
    freeaddrinfo(result);
    return address;
}

char* kzSocket::ResolveToString(const char* host)
{
    sockaddr_in* address = Resolve(host);
    if (!address)
        return nullptr;
    char text[16];
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    MemoryManager::Free(address);
    return KZStrDup(text);
}

// Returns 0 when all was sent, -2 for a bad port or failed send, -3 for a short one, or the code
// from Resolve.
int kzSocket::SendTo(const char* host, int port, const void* data, int size)
{
    if (!Socket_ValidPort(port))
        return -2;
    sockaddr_in* address = Resolve(host);
    if (!address)
        return m_LastError;
    address->sin_port = htons((uint16_t)port);
    // A datagram is never waited for: a full send buffer fails the send.
    int n = (int)sendto(m_Descriptor, data, (size_t)size, m_TransferFlags | MSG_NOSIGNAL | MSG_DONTWAIT,
                        (const sockaddr*)address, sizeof *address);
    MemoryManager::Free(address);
    if (n < 0)
        return -2;
    return n < size ? -3 : 0;
}

int kzSocket::Broadcast(int port, const void* data, int size)
{
    if (!Socket_ValidPort(port))
        return -3;
    if (m_BroadcastDescriptor < 0) {
        m_BroadcastDescriptor = socket(AF_INET, SOCK_DGRAM, 0);
        if (m_BroadcastDescriptor < 0)
            return -1;
        int one = 1;
        // Without this option the system refuses to send to the broadcast address.
        if (setsockopt(m_BroadcastDescriptor, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0)
            dbg_csol->Output("Error setting SO_BROADCAST\n");
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, ms_broadcastAddress, &address.sin_addr);
    int n = (int)sendto(m_BroadcastDescriptor, data, (size_t)size, m_TransferFlags | MSG_NOSIGNAL | MSG_DONTWAIT,
                        (const sockaddr*)&address, sizeof address);
    if (n < 0)
        return -3;
    return n < size ? -4 : 0;
}

void kzSocket::debug_display_buffer(tagIConsole* console, const uint8_t* data, int size)
{
    for (int row = 0; row < size; row += 16) {
        const int n = size - row < 16 ? size - row : 16;
        // Room for 3 characters of hex and 2 of text per byte, plus 32 for the rest: the offset
        // part takes 12, the tab and the end one each.
        char line[16 * 3 + 16 * 2 + 32];
        int at = snprintf(line, sizeof line, "%08x :: ", row);
        for (int i = 0; i < n; ++i)
            at += snprintf(line + at, sizeof line - (size_t)at, " %02x", data[row + i]);
        at += snprintf(line + at, sizeof line - (size_t)at, "\t");
        for (int i = 0; i < n; ++i) {
            const uint8_t c = data[row + i];
            // Spelled-out ranges do not depend on the locale, and they keep control bytes off the
            // console.
            const bool shown = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            at += snprintf(line + at, sizeof line - (size_t)at, " %c", shown ? c : '.');
        }
        console->Output("%s\n", line);
    }
}
