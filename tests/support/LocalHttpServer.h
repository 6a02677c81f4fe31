// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: a thread per connection,
// keep-alive, request bodies by Content-Length. A handler answers each request; an answer may
// hold back the rest of its body after a first part until Release() is called. Made with the
// small-server options it behaves as the servers of scripting languages do: a listen queue of
// 5, one connection at a time, closed after its one answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LocalHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::vector<std::pair<std::string, std::string>> headers;
        // The value of a header (names compared without case), "" when absent.
        std::string Header(const std::string& name) const
        {
            for (const auto& [k, v] : headers)
                if (strcasecmp(k.c_str(), name.c_str()) == 0)
                    return v;
            return "";
        }
    };
    struct Response {
        int status = 200;
        std::vector<std::string> headerLines; // sent as they are, each followed by CR LF
        std::string body;
        int holdAfter = -1; // >= 0: send this many body bytes, then wait for Release()
    };
    using Handler = std::function<Response(const Request&)>;
    struct Options {
        int backlog;
        bool oneAtATime; // served in the accepting thread, closed after one answer
    };
    static Options SmallServer() { return Options{5, true}; }

    explicit LocalHttpServer(Handler handler) : LocalHttpServer(std::move(handler), Options{256, false}) {}
    LocalHttpServer(Handler handler, Options options) : m_handler(std::move(handler)), m_options(options)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, (sockaddr*)&addr, sizeof addr) != 0 || listen(m_listen, m_options.backlog) != 0)
            return;
        socklen_t len = sizeof addr;
        getsockname(m_listen, (sockaddr*)&addr, &len);
        m_port = ntohs(addr.sin_port);
        m_accept = std::thread([this] { AcceptLoop(); });
        // NOTE: tests fork right after this; a thread still starting up may hold the allocator's
        // lock, which the child would then wait on forever. Return once it runs its loop.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_started; });
    }
    ~LocalHttpServer()
    {
        m_stop = true;
        Release();
        if (m_accept.joinable())
            m_accept.join();
        close(m_listen);
        for (std::thread& t : m_connections)
            t.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // The port (0 when the server could not start) and the address of a path on it.
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Lets held-back bodies go on.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }
    // The requests seen so far.
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // The connections accepted so far.
    int Connections() const { return m_accepted; }

private:
    // Waits up to 50 ms for fd to be readable; false when it is not (yet).
    static bool Readable(int fd) { pollfd p{fd, POLLIN, 0}; return poll(&p, 1, 50) > 0; }

    void AcceptLoop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_started = true;
        }
        m_cv.notify_all();
        while (!m_stop) {
            if (!Readable(m_listen))
                continue;
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd >= 0)
                ++m_accepted;
            if (fd >= 0 && m_options.oneAtATime)
                Serve(fd);
            else if (fd >= 0)
                m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads until text holds n bytes; false when the connection ended or the server stops.
    bool ReadUntil(int fd, std::string& text, const std::function<bool()>& done)
    {
        char chunk[65536];
        while (!done()) {
            if (m_stop)
                return false;
            if (!Readable(fd))
                continue;
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            text.append(chunk, (size_t)n);
        }
        return true;
    }

    static bool SendAll(int fd, const char* data, size_t n)
    {
        while (n > 0) {
            const ssize_t sent = send(fd, data, n, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            n -= (size_t)sent;
        }
        return true;
    }

    void Serve(int fd)
    {
        std::string in;
        for (;;) {
            size_t end = 0;
            if (!ReadUntil(fd, in, [&] { return (end = in.find("\r\n\r\n")) != std::string::npos; }))
                break;
            Request req;
            const std::string head = in.substr(0, end);
            in.erase(0, end + 4);
            size_t lineEnd = head.find("\r\n");
            const std::string first = head.substr(0, lineEnd);
            const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
            req.method = first.substr(0, sp1);
            req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
            while (lineEnd != std::string::npos) {
                const size_t start = lineEnd + 2;
                lineEnd = head.find("\r\n", start);
                const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
                const size_t colon = line.find(':');
                if (colon != std::string::npos)
                    req.headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
            }
            const size_t length = (size_t)atol(req.Header("Content-Length").c_str());
            if (!ReadUntil(fd, in, [&] { return in.size() >= length; }))
                break;
            req.body = in.substr(0, length);
            in.erase(0, length);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(req);
            }
            const Response r = m_handler(req);
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " Answer\r\n";
            for (const std::string& h : r.headerLines)
                out += h + "\r\n";
            if (m_options.oneAtATime)
                out += "Connection: close\r\n";
            out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n";
            const size_t sent = r.holdAfter >= 0 && (size_t)r.holdAfter < r.body.size() ? (size_t)r.holdAfter : r.body.size();
            out.append(r.body, 0, sent);
            if (!SendAll(fd, out.data(), out.size()))
                break;
            if (sent < r.body.size()) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_released; });
                lock.unlock();
                if (!SendAll(fd, r.body.data() + sent, r.body.size() - sent))
                    break;
            }
            if (m_options.oneAtATime)
                break;
        }
        close(fd);
    }

    Handler m_handler;
    Options m_options;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_accept;
    std::vector<std::thread> m_connections; // touched by the accept thread, joined after it
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_started = false; // the accept thread runs its loop
    bool m_released = false;
    std::vector<Request> m_requests;
};

// A port on 127.0.0.1 that refuses connections for as long as this lives: bound, never
// listening, so no other test can take it meanwhile.
class RefusingPort {
public:
    RefusingPort()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(m_fd, (sockaddr*)&addr, sizeof addr) == 0 && getsockname(m_fd, (sockaddr*)&addr, &len) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { close(m_fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 that never answers for as long as this lives: it listens but accepts
// nothing. Connections are made (the kernel queues them) and then hear nothing; with full set,
// the queue is filled first, so that further connects are not even made.
class SilentPort {
public:
    explicit SilentPort(bool full = false)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(m_fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(m_fd, 0) != 0 ||
            getsockname(m_fd, (sockaddr*)&addr, &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        // A queue of length 0 holds one connection: made, never accepted, it fills the queue.
        if (full) {
            m_filler = socket(AF_INET, SOCK_STREAM, 0);
            connect(m_filler, (sockaddr*)&addr, sizeof addr);
        }
    }
    ~SilentPort()
    {
        if (m_filler >= 0)
            close(m_filler);
        close(m_fd);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_fd = -1;
    int m_filler = -1;
    int m_port = 0;
};
