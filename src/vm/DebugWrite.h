// The debugger link's byte forms: little-endian words, strings and byte blocks written into a
// reply buffer, the bounded reader of request packets, and the connection's handle table,
// through which arrays, pointers and objects are named on the wire instead of by address.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

class IBuffer;

// ---- Writing replies ----

// The largest reply the link writes: a reply that would pass it is answered with the
// over-size marker instead (see Debug_SendReply).
constexpr int DEBUG_REPLY_LIMIT = 32 << 20;

// Starts a reply at the buffer's start: magic, a size word for the sender to patch, command;
// the reply is not too large yet.
void Dbg_BeginReply(IBuffer* buffer, uint32_t command);
// Marks the reply begun last as too large (a write past DEBUG_REPLY_LIMIT does it too).
void Dbg_MarkTooLarge();
// True once the reply begun last is too large: its writers may stop early.
bool Dbg_ReplyTooLarge();
// Raw bytes at the position; the buffer doubles when it must grow. Nothing is written past
// DEBUG_REPLY_LIMIT: the reply is marked too large.
void Dbg_Put(IBuffer* buffer, const void* bytes, int count);
void Dbg_U32(IBuffer* buffer, uint32_t v);
void Dbg_S32(IBuffer* buffer, int32_t v);
void Dbg_F32(IBuffer* buffer, float v);
void Dbg_F64(IBuffer* buffer, double v);
void Dbg_U64(IBuffer* buffer, uint64_t v);
// A string: u32 byte count with the terminator, the text and a zero; null writes "<null>".
void WriteString(IBuffer* buffer, const char* text);
// A byte block: u32 count, the bytes, zeros up to a multiple of 4.
void WriteData(IBuffer* buffer, const void* bytes, int count);

// A counted block: a u32 0 now, the real count patched in by End.
struct DbgCount {
    explicit DbgCount(IBuffer* buffer);
    void End(uint32_t count);
    IBuffer* m_pBuffer;
    int m_at;
};

// ---- Reading requests ----

// A request packet read front to back. Every read is checked against the packet's end: a read
// that does not fit marks the reader failed and gives 0 (or an empty text).
class DbgReader {
public:
    DbgReader(const uint8_t* data, int size, int at) : m_pData(data), m_size(size), m_at(at) {}
    uint32_t U32() { return Scalar<uint32_t>(); }
    int32_t S32() { return Scalar<int32_t>(); }
    uint64_t U64() { return Scalar<uint64_t>(); }
    double F64() { return Scalar<double>(); }
    // A string: u32 byte count, then that many bytes (a final zero is dropped).
    std::string String();
    // Points at count bytes and skips them (null when they are not all there).
    const uint8_t* Bytes(uint32_t count);
    // True when count items of itemBytes each can still follow (a count check before a loop).
    bool Fits(uint64_t count, uint64_t itemBytes) const { return !m_failed && count * itemBytes <= Left(); }
    uint64_t Left() const { return m_size > m_at ? (uint64_t)(m_size - m_at) : 0; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

private:
    // A little-endian scalar (0 when it is not all there).
    template <class T>
    T Scalar()
    {
        T v{};
        if (const uint8_t* p = Bytes(sizeof v))
            memcpy(&v, p, sizeof v);
        return v;
    }

    const uint8_t* m_pData;
    int m_size;
    int m_at;
    bool m_failed = false;
};

// ---- Handles ----

// Kinds of what a handle names.
enum eDbgHandle : int { DBG_HANDLE_ARRAY = 2, DBG_HANDLE_POINTER = 3, DBG_HANDLE_OBJECT = 6 };

// The handle of an array, pointer or object (the same thing gives the same handle until the
// table is emptied); an array is held by a reference meanwhile. 0 for null.
uint64_t Debug_Handle(int kind, void* thing);
// What a handle of that kind names, or null for an unknown handle or another kind.
void* Debug_HandleTarget(uint64_t handle, int kind);
// Empties the table (references released): the game runs on, or the client left.
void Debug_ClearHandles();
