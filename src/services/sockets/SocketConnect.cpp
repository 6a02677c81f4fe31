// kzSocket's connect paths: the connect with a time-out (blocking, or watched frame by frame),
// and the client side of the handshake, blocking or one step per frame.

#include "services/sockets/Socket.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "services/Networking.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The blocking handshake waits this long for each message (the bound included).
constexpr int64_t HANDSHAKE_WAIT_US = 5000000;

// The pending error of a connect attempt (0: connected).
int PendingError(int descriptor)
{
    int error = 0;
    socklen_t length = sizeof error;
    // A non-blocking connect leaves its outcome in SO_ERROR. Reading the option also clears it, so
    // the result has to be used from this one call.
    if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

bool IsGreeting(const uint8_t* data) { return memcmp(data, HANDSHAKE_GREETING, HANDSHAKE_GREETING_SIZE) == 0; }

bool IsAnswer(const uint8_t* data) { return Socket_IsHandshakeMessage(data, HANDSHAKE_ANSWER_SIZE, HANDSHAKE_ANSWER_SIZE); }

// The setting is in milliseconds and the clock in microseconds: 3000 expires once more than
// 3000000 have passed. The cast comes before the product, so a large setting cannot overflow an
// int.
bool Expired(int64_t since) { return Timing_Time() - since > (int64_t)g_network_connect_timeout * 1000; }

} // namespace

// Puts back the flags Connect saved before it added O_NONBLOCK. The saved value then becomes -1,
// so a second call changes nothing.
void kzSocket::RestoreMode()
{
    if (m_Descriptor >= 0 && m_PreviousFlags >= 0)
        fcntl(m_Descriptor, F_SETFL, m_PreviousFlags);
    m_PreviousFlags = -1;
}

// Returns 0 once connected, or in async mode as soon as the attempt is under way, which Process
// then finishes. Failures give -1 (port, socket or connect), -5 (time-out), -6 (poll) or the code
// Resolve left in m_LastError.
int kzSocket::Connect(const char* host, int port)
{
    m_HandshakeWanted = false;
    // A stream without the handshake is raw; ConnectWZV makes it framed.
    m_RawStream = true;
    if (!Socket_ValidPort(port))
        return m_LastError = -1;
    sockaddr_in* address = Resolve(host);
    if (!address)
        return m_LastError;
    address->sin_port = htons((uint16_t)port);
    inet_ntop(AF_INET, &address->sin_addr, m_PeerIP, sizeof m_PeerIP);
    m_PeerPort = port;
    if (m_Descriptor < 0) {
        m_Descriptor = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        m_PeerClosed = false;
    }
    if (m_Descriptor < 0) {
        MemoryManager::Free(address);
        return m_LastError = -1;
    }
    m_PreviousFlags = fcntl(m_Descriptor, F_GETFL, 0);
    // With O_NONBLOCK, connect returns at once with EINPROGRESS, so the wait can be bounded by the
    // poll below or by Process.
    if (m_PreviousFlags >= 0)
        fcntl(m_Descriptor, F_SETFL, m_PreviousFlags | O_NONBLOCK);
    const int r = connect(m_Descriptor, (const sockaddr*)address, sizeof *address);
    MemoryManager::Free(address);
    if (r != 0 && errno != EINPROGRESS) {
        dbg_csol->Output("socket error connecting %d\n", errno);
        Close();
        return m_LastError = -1;
    }
    if (g_network_async_connect) {
        m_Connecting = true;
        m_ConnectStart = Timing_Time();
        return m_LastError = 0;
    }
    pollfd p = {m_Descriptor, POLLOUT, 0};
    // poll takes a negative time as no limit, so a setting of zero or less becomes 0, which looks
    // once.
    const int ready = poll(&p, 1, g_network_connect_timeout > 0 ? g_network_connect_timeout : 0);
    if (ready > 0) {
        // Writable means only that the attempt has ended. A refused connection wakes poll too, so
        // the pending error decides.
        const int error = PendingError(m_Descriptor);
        if (error == 0) {
            RestoreMode();
            return m_LastError = 0;
        }
        dbg_csol->Output("socket error connecting %d\n", error);
        Close();
        return m_LastError = -1;
    }
    if (ready == 0) {
        dbg_csol->Output("Socket timeout connecting\n");
        Close();
        return m_LastError = -5;
    }
    dbg_csol->Output("Socket error selecting %d\n", errno);
    Close();
    return m_LastError = -6;
}

// Returns with the first bytes that arrive, even fewer than max, so callers compare the count with
// the full size. 0 means that time ran out or the socket was closed.
int kzSocket::WaitHandshake(int max)
{
    CNetworkScope scope;
    const int64_t start = Timing_Time();
    for (;;) {
        const int n = ReadDataStream(max);
        if (n > 0 || m_Descriptor < 0 || Timing_Time() - start > HANDSHAKE_WAIT_US)
            return n;
        // A server of this program may be the one to answer.
        PollServersOnly();
        Socket_WaitReadable(m_Descriptor, 1);
    }
}

// The blocking exchange is greeting in, reply out, answer in, and any failure there closes the
// socket and gives -1. In async mode 0 comes back before any message has passed.
int kzSocket::ConnectWZV(const char* host, int port)
{
    const int r = Connect(host, port);
    m_RawStream = false;
    if (r != 0)
        return r;
    if (g_network_async_connect) {
        // Connect clears this on entry, so it can be set only after that call.
        m_HandshakeWanted = true;
        return 0;
    }
    if (WaitHandshake(HANDSHAKE_GREETING_SIZE) == HANDSHAKE_GREETING_SIZE && IsGreeting(m_pReceiveBuffer)) {
        uint8_t reply[HANDSHAKE_REPLY_SIZE];
        Socket_HandshakeMessage(reply, HANDSHAKE_REPLY_SIZE);
        if (Write(reply, HANDSHAKE_REPLY_SIZE) == HANDSHAKE_REPLY_SIZE &&
            WaitHandshake(HANDSHAKE_ANSWER_SIZE) == HANDSHAKE_ANSWER_SIZE && IsAnswer(m_pReceiveBuffer)) {
            dbg_csol->Output("Socket Connected.\n");
            return 0;
        }
    }
    Close();
    return -1;
}

// Takes one step and never waits: 1 means call again, 2 connected, 0 failed with the socket
// closed. The steps run 0, 1, 3: start the clock, trade the greeting for the reply, check the
// answer.
int kzSocket::ProcessWZVHandshake()
{
    switch (m_HandshakeStep) {
    case 0:
        m_HandshakeStart = Timing_Time();
        dbg_csol->Output("handshake start %lld\n", (long long)m_HandshakeStart);
        m_HandshakeStep = 1;
        return 1;
    case 1: {
        const int waiting = Peek();
        dbg_csol->Output("handshake wait1 peek %d\n", waiting);
        const bool expired = Expired(m_HandshakeStart);
        if (waiting == 0 && expired) {
            dbg_csol->Output("handshake wait1 time_expired %lld %lld\n", (long long)m_HandshakeStart,
                             (long long)Timing_Time());
            Close();
            return 0;
        }
        // Peek takes nothing, so a partial greeting stays in the system and is counted again on
        // the next call.
        if (waiting < HANDSHAKE_GREETING_SIZE && !expired) {
            dbg_csol->Output("handshake wait1 %d < %d\n", waiting, HANDSHAKE_GREETING_SIZE);
            return 1;
        }
        // Too many bytes, or a partial greeting whose time ran out, also get here; only the exact
        // count goes on.
        if (waiting != HANDSHAKE_GREETING_SIZE || !GrowReceiveBuffer(HANDSHAKE_GREETING_SIZE)) {
            Close();
            return 0;
        }
        const int n = Read(m_pReceiveBuffer, HANDSHAKE_GREETING_SIZE, 0);
        dbg_csol->Output("handshake wait1 read %d\n", n);
        uint8_t reply[HANDSHAKE_REPLY_SIZE];
        Socket_HandshakeMessage(reply, HANDSHAKE_REPLY_SIZE);
        if (n < HANDSHAKE_GREETING_SIZE || !IsGreeting(m_pReceiveBuffer) ||
            Write(reply, HANDSHAKE_REPLY_SIZE) != HANDSHAKE_REPLY_SIZE) {
            Close();
            return 0;
        }
        // The answer gets a full time-out of its own, counted from the reply.
        m_HandshakeStart = Timing_Time();
        m_HandshakeStep = 3;
        return 1;
    }
    case 3: {
        const int waiting = Peek();
        dbg_csol->Output("handshake wait2 peek %d\n", waiting);
        if (waiting < HANDSHAKE_ANSWER_SIZE) {
            if (!Expired(m_HandshakeStart))
                return 1;
            Close();
            return 0;
        }
        // Exactly the answer: what the server sent behind it (a greeting from its connect
        // event) belongs to the stream.
        const int n = Read(m_pReceiveBuffer, HANDSHAKE_ANSWER_SIZE, 0);
        if (n == HANDSHAKE_ANSWER_SIZE && IsAnswer(m_pReceiveBuffer)) {
            dbg_csol->Output("Socket Connected.\n");
            return 2;
        }
        Close();
        return 0;
    }
    default:
        return 1;
    }
}

// Queued writes go first, then a pending connect, then the handshake, whose step 0 can run in the
// same call that saw the connect finish. A connect without a handshake reports its success here at
// once; with one, the event waits for the handshake's result.
void kzSocket::Process()
{
    FlushSendQueue();
    if (m_Connecting && m_Descriptor >= 0) {
        pollfd p = {m_Descriptor, POLLOUT, 0};
        if (poll(&p, 1, 0) > 0) {
            m_Connecting = false;
            m_ConnectStart = 0;
            if (PendingError(m_Descriptor) == 0) {
                RestoreMode();
                if (m_HandshakeWanted) {
                    m_HandshakeStep = 0;
                    m_Handshaking = true;
                } else {
                    ThrowNonBlockingConnectSocketNetworkEvent(m_PoolId, true);
                }
            } else {
                // Refused or unreachable: a failure now rather than at the time-out.
                Close();
                ThrowNonBlockingConnectSocketNetworkEvent(m_PoolId, false);
                return;
            }
        } else if (Expired(m_ConnectStart)) {
            // The attempt's state is cleared and the socket closed before the event is thrown, so
            // code the event runs finds the attempt over.
            m_Connecting = false;
            m_ConnectStart = 0;
            Close();
            ThrowNonBlockingConnectSocketNetworkEvent(m_PoolId, false);
            return;
        }
    }
    if (m_Handshaking) {
        const int r = ProcessWZVHandshake();
        if (r != 1) {
            m_Handshaking = false;
            ThrowNonBlockingConnectSocketNetworkEvent(m_PoolId, r == 2);
        }
    }
}
