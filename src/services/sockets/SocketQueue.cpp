// kzSocket's writes: a write never waits for the peer. What the system does not take at once is
// kept, in order, in the socket's send queue and written by the network pass as the peer reads;
// a write that would take the queue past its bound fails whole, so a packet is never torn.

#include "services/sockets/Socket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace {

// The capacity an empty queue may keep for the next slow moment.
constexpr size_t QUEUE_KEEP = 65536;

} // namespace

bool Socket_WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

int kzSocket::Write(const void* data, int size)
{
    if (m_Descriptor < 0 || size < 0 || (size > 0 && !data))
        return -1;
    const size_t queued = QueuedBytes();
    if (queued > 0 && queued + (size_t)size > SOCKET_SEND_QUEUE_LIMIT)
        return -1;
    size_t sent = 0;
    if (queued == 0) {
        // MSG_NOSIGNAL: a peer that went away must not end the program with SIGPIPE.
        const ssize_t n = send(m_Descriptor, data, (size_t)size, m_TransferFlags | MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && !Socket_WouldBlock(errno))
            return -1;
        sent = n > 0 ? (size_t)n : 0;
    }
    if (sent < (size_t)size) {
        const auto* bytes = (const uint8_t*)data;
        m_SendQueue.insert(m_SendQueue.end(), bytes + sent, bytes + size);
    }
    return size;
}

void kzSocket::FlushSendQueue()
{
    while (QueuedBytes() > 0 && m_Descriptor >= 0) {
        const ssize_t n = send(m_Descriptor, m_SendQueue.data() + m_SendQueueHead, QueuedBytes(),
                               m_TransferFlags | MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_SendQueueHead += (size_t)n;
            continue;
        }
        if (n < 0 && Socket_WouldBlock(errno))
            break;
        // The connection failed: nobody will read the rest (the reads see the close).
        m_SendQueueHead = m_SendQueue.size();
    }
    if (m_SendQueueHead == m_SendQueue.size()) {
        // An empty queue keeps no large block: the memory went to one slow moment of one peer.
        if (m_SendQueue.capacity() > QUEUE_KEEP)
            std::vector<uint8_t>().swap(m_SendQueue);
        m_SendQueue.clear();
        m_SendQueueHead = 0;
    } else if (m_SendQueueHead >= m_SendQueue.size() / 2) {
        // Written bytes leave the front once they are half the queue, so moving costs no more
        // than the writes did.
        m_SendQueue.erase(m_SendQueue.begin(), m_SendQueue.begin() + (std::ptrdiff_t)m_SendQueueHead);
        m_SendQueueHead = 0;
    }
}
