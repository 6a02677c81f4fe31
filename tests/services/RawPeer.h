// A peer on plain POSIX sockets for the networking tests: it speaks to the runner's sockets on
// 127.0.0.1 byte for byte, so tests can send malformed frames and see exactly what arrives.
// Every wait is for readiness with a bound, never a sleep.
#pragma once

#include "support/WaitUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// True when the descriptor becomes readable within ms milliseconds (by default the safety bound:
// for what must arrive; a short time only to see that nothing came).
inline bool WaitReadable(int fd, int ms = kWaitBoundMs)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

// The local port of a bound descriptor.
inline int LocalPort(int fd)
{
    sockaddr_in a = {};
    socklen_t n = sizeof a;
    return getsockname(fd, (sockaddr*)&a, &n) == 0 ? ntohs(a.sin_port) : -1;
}

// Little-endian words as bytes.
inline std::string Words(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out += (char)(w >> (8 * i));
    return out;
}

// A framed packet: the 12-byte header and the payload.
inline std::string Framed(const std::string& payload)
{
    return Words({0xDEADC0DE, 12, (uint32_t)payload.size()}) + payload;
}

class RawPeer {
public:
    RawPeer() = default;
    ~RawPeer() { Close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // A TCP connection to 127.0.0.1:port (blocking until the system accepted it); with
    // receiveBuffer, the system keeps at most about that many bytes unread for this side.
    bool Connect(int port, int receiveBuffer = 0)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a = Address(port);
        return connect(m_fd, (sockaddr*)&a, sizeof a) == 0;
    }
    // A TCP listener on a port the system picks; the port.
    int Listen()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Address(0);
        bind(m_listen, (sockaddr*)&a, sizeof a);
        listen(m_listen, 4);
        return LocalPort(m_listen);
    }
    // Accepts the pending connection of the listener (waiting for it).
    bool Accept()
    {
        if (!WaitReadable(m_listen))
            return false;
        m_fd = accept(m_listen, nullptr, nullptr);
        return m_fd >= 0;
    }
    // A UDP socket on a port the system picks; the port.
    int BindUdp()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = Address(0);
        bind(m_fd, (sockaddr*)&a, sizeof a);
        return LocalPort(m_fd);
    }
    bool Send(const std::string& bytes)
    {
        return send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
    }
    bool SendTo(int port, const std::string& bytes)
    {
        sockaddr_in a = Address(port);
        return sendto(m_fd, bytes.data(), bytes.size(), 0, (sockaddr*)&a, sizeof a) == (ssize_t)bytes.size();
    }
    // What is waiting after up to ms milliseconds ("" when nothing came).
    std::string Receive(int ms = kWaitBoundMs)
    {
        std::string out;
        char buffer[65536];
        if (!WaitReadable(m_fd, ms))
            return out;
        ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            out.assign(buffer, (size_t)n);
        return out;
    }
    // True when the other side closed the connection (end of stream after what it sent).
    bool SeesClose(int ms = kWaitBoundMs)
    {
        char buffer[256];
        while (WaitReadable(m_fd, ms)) {
            ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                return true;
        }
        return false;
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        if (m_listen >= 0)
            close(m_listen);
        m_fd = m_listen = -1;
    }
    int Port() const { return LocalPort(m_fd); }

    int m_fd = -1;
    int m_listen = -1;

private:
    static sockaddr_in Address(int port)
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
};
