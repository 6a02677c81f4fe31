// A debugger client over loopback for the link's tests: a bytecode game with the link's server
// started on a free port, a raw TCP peer that speaks the connect handshake and request packets,
// and a reader of the little-endian replies. The game side is served by TickDebugger between
// the peer's steps; every wait is for readiness with a bound, never a sleep.
#pragma once

#include "BytecodeGame.h"
#include "services/RawPeer.h"

#include "gameloop/MainLoop.h"
#include "services/sockets/Socket.h"
#include "vm/DebugWriters.h"
#include "vm/DebuggerLink.h"
#include "vm/VMDebug.h"

#include <cstring>
#include <string>

// A request packet: magic, 44, the size, the command, then the request data.
inline std::string DebugPacket(int command, const std::string& data = "")
{
    return Words({DEBUG_PACKET_MAGIC, DEBUG_PACKET_WORD, (uint32_t)(16 + data.size()), (uint32_t)command}) + data;
}
inline std::string U64s(uint64_t v) { return Words({(uint32_t)v, (uint32_t)(v >> 32)}); }
inline std::string F64s(double d)
{
    uint64_t v;
    memcpy(&v, &d, 8);
    return U64s(v);
}

// Reads a reply front to back; a read past the end fails the test and gives 0.
class ReplyReader {
public:
    explicit ReplyReader(std::string bytes, size_t at = 0) : m_bytes(std::move(bytes)), m_at(at) {}
    uint32_t U32() { return (uint32_t)Take(4); }
    int32_t S32() { return (int32_t)U32(); }
    uint64_t U64() { return Take(8); }
    float F32()
    {
        uint32_t v = U32();
        float f;
        memcpy(&f, &v, 4);
        return f;
    }
    double F64()
    {
        uint64_t v = U64();
        double d;
        memcpy(&d, &v, 8);
        return d;
    }
    std::string String()
    {
        uint32_t n = U32();
        if (!Has(n))
            return "";
        std::string s = m_bytes.substr(m_at, n ? n - 1 : 0);
        m_at += n;
        return s;
    }
    std::string Data()
    {
        uint32_t n = U32();
        if (!Has(n))
            return "";
        std::string s = m_bytes.substr(m_at, n);
        m_at += (n + 3) / 4 * 4;
        return s;
    }
    // A value as the state writers encode it: the kind word and the payload by kind; numbers
    // come back as numbers, strings as strings (in text), handles in handle.
    struct Value {
        uint32_t kind = 0;
        double number = 0;
        std::string text;
        uint64_t handle = 0;
    };
    Value ReadValue()
    {
        Value v;
        v.kind = U32();
        switch (v.kind & 0x0FFFFFFF) {
        case 0:
        case 13: v.number = F64(); break;
        case 1: v.text = String(); break;
        case 2:
        case 3:
        case 6: v.handle = U64(); break;
        case 7: v.number = S32(); break;
        case 10: v.number = (double)(int64_t)U64(); break;
        default: break;
        }
        return v;
    }
    // A variable block: count, then {s32 key, value}.
    std::vector<std::pair<int32_t, Value>> Variables()
    {
        std::vector<std::pair<int32_t, Value>> out;
        uint32_t n = U32();
        for (uint32_t i = 0; i < n && Has(4); ++i) {
            int32_t key = S32();
            out.push_back({key, ReadValue()});
        }
        return out;
    }
    void Skip(size_t n) { m_at += Has(n) ? n : 0; }
    size_t At() const { return m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    bool Has(size_t n)
    {
        if (m_at + n <= m_bytes.size())
            return true;
        ADD_FAILURE() << "reply of " << m_bytes.size() << " bytes read past its end at " << m_at;
        m_at = m_bytes.size();
        return false;
    }
    uint64_t Take(size_t n)
    {
        uint64_t v = 0;
        if (Has(n)) {
            memcpy(&v, m_bytes.data() + m_at, n);
            m_at += n;
        }
        return v;
    }
    std::string m_bytes;
    size_t m_at;
};

class DebugLinkGame : public BytecodeGame {
protected:
    void TearDown() override
    {
        m_peer.Close();
        delete m_pServer;
        m_pServer = nullptr;
        g_DebuggerServerPort = 6502;
        Run_Paused = false;
        BytecodeGame::TearDown();
    }

    // Starts the server on a free port and connects the peer through the handshake (with
    // receiveBuffer: a peer whose system takes little before it reads).
    void Connect(int receiveBuffer = 0)
    {
        g_DebuggerServerPort = 0;
        m_pServer = new DbgServer(false);
        ASSERT_TRUE(m_pServer->Init());
        g_pServer = m_pServer;
        ASSERT_TRUE(m_peer.Connect(m_pServer->Port(), receiveBuffer));
        std::string greeting = Collect(HANDSHAKE_GREETING_SIZE);
        ASSERT_EQ(greeting, std::string(HANDSHAKE_GREETING, HANDSHAKE_GREETING_SIZE));
        uint8_t reply[HANDSHAKE_REPLY_SIZE];
        Socket_HandshakeMessage(reply, HANDSHAKE_REPLY_SIZE);
        ASSERT_TRUE(m_peer.Send(std::string((const char*)reply, sizeof reply)));
        ASSERT_EQ(Collect(HANDSHAKE_ANSWER_SIZE).size(), (size_t)HANDSHAKE_ANSWER_SIZE);
        ASSERT_TRUE(DebuggerIsConnected());
    }

    // Serves the link a frame at a time until count bytes came back (or 2 s of nothing).
    std::string Collect(size_t count)
    {
        std::string got = m_pending;
        for (int round = 0; got.size() < count && round < 200; ++round) {
            TickDebugger();
            got += m_peer.Receive(10);
        }
        m_pending = got.size() > count ? got.substr(count) : "";
        return got.substr(0, count);
    }

    // Sends a request and returns its whole reply (its size is in the reply's second word).
    std::string Ask(const std::string& packet)
    {
        EXPECT_TRUE(m_peer.Send(packet));
        std::string head = Collect(8);
        if (head.size() < 8)
            return head;
        uint32_t size;
        memcpy(&size, head.data() + 4, 4);
        return head + Collect(size - 8);
    }
    // Sends a request that has no answer; a ping behind it shows it was served.
    void Tell(const std::string& packet)
    {
        EXPECT_TRUE(m_peer.Send(packet));
        EXPECT_EQ(Ping(0x5EED).size() > 0, true);
    }
    // From a thread of its own while the game stands in the loop at a breakpoint (which serves
    // the link): sends a request and waits for its whole reply.
    std::string AskWaiting(const std::string& packet)
    {
        m_peer.Send(packet);
        std::string got;
        uint32_t size = 8;
        while (got.size() < size) {
            std::string more = m_peer.Receive();
            if (more.empty())
                break;
            got += more;
            if (got.size() >= 8)
                memcpy(&size, got.data() + 4, 4);
        }
        return got;
    }
    // A ping (room-speed sync stays off, as the fixture has it).
    std::string Ping(uint32_t echo) { return Ask(DebugPacket(1, Words({echo, 2}))); }

    DbgServer* m_pServer = nullptr;
    RawPeer m_peer;
    std::string m_pending;
};
