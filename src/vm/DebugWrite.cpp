// Reply writing, bounded request reading and the handle table of the debugger link.

#include "vm/DebugWrite.h"

#include "containers/Buffer.h"
#include "core/RValue.h"
#include "services/sockets/Socket.h"

#include <cstring>
#include <vector>

// ---- Writing ----

namespace {

// One flag serves the whole link, not one per buffer, so only one reply can be under construction
// at a time.
bool s_tooLarge = false;

} // namespace

void Dbg_BeginReply(IBuffer* buffer, uint32_t command)
{
    s_tooLarge = false;
    buffer->Seek(0, 0);
    Dbg_U32(buffer, DEBUG_PACKET_MAGIC);
    Dbg_U32(buffer, 0);
    Dbg_U32(buffer, command);
}

void Dbg_MarkTooLarge() { s_tooLarge = true; }

bool Dbg_ReplyTooLarge() { return s_tooLarge; }

void Dbg_Put(IBuffer* buffer, const void* bytes, int count)
{
    if (!buffer || count <= 0)
        return;
    // Added up in 64 bits, so a position plus a large count cannot wrap round and slip under the
    // limit.
    int64_t end = (int64_t)buffer->m_Position + count;
    // A put that would pass the limit is dropped whole, yet a later, shorter one may still fit:
    // once the flag is set, the bytes no longer form a readable reply.
    if (end > DEBUG_REPLY_LIMIT) {
        s_tooLarge = true;
        return;
    }
    if (end > buffer->m_Size && buffer->m_Type == eBuffer_Format_Grow) {
        int64_t size = buffer->m_Size > 0 ? buffer->m_Size : 256;
        // Doubling spares a resize for each small put: from 256 bytes, an end of 1000 gives 512,
        // then 1024.
        while (size < end)
            size *= 2;
        if (size > INT32_MAX / 2 || !buffer->Resize((int)size))
            return;
    }
    buffer->Write(bytes, 1, count);
}

void Dbg_U32(IBuffer* buffer, uint32_t v) { Dbg_Put(buffer, &v, 4); }
void Dbg_S32(IBuffer* buffer, int32_t v) { Dbg_Put(buffer, &v, 4); }
void Dbg_F32(IBuffer* buffer, float v) { Dbg_Put(buffer, &v, 4); }
void Dbg_F64(IBuffer* buffer, double v) { Dbg_Put(buffer, &v, 8); }
void Dbg_U64(IBuffer* buffer, uint64_t v) { Dbg_Put(buffer, &v, 8); }

void WriteString(IBuffer* buffer, const char* text)
{
    if (!text)
        text = "<null>";
    uint32_t n = (uint32_t)strlen(text);
    // "abc" goes out as the count 4 and four bytes, with no padding, unlike WriteData.
    Dbg_U32(buffer, n + 1);
    Dbg_Put(buffer, text, (int)n + 1);
}

void WriteData(IBuffer* buffer, const void* bytes, int count)
{
    if (count < 0 || !bytes)
        count = 0;
    Dbg_U32(buffer, (uint32_t)count);
    Dbg_Put(buffer, bytes, count);
    static const uint8_t zeros[4] = {};
    // A count of 5 adds three zeros, but the count word still says 5, so the reader must skip the
    // padding itself.
    if (count % 4)
        Dbg_Put(buffer, zeros, 4 - count % 4);
}

// Keeps the offset of the placeholder rather than a pointer, since the storage may move when the
// buffer grows.
DbgCount::DbgCount(IBuffer* buffer) : m_pBuffer(buffer), m_at(buffer->m_Position) { Dbg_U32(buffer, 0); }

void DbgCount::End(uint32_t count)
{
    int here = m_pBuffer->m_Position;
    if (m_at + 4 <= m_pBuffer->m_Size)
        memcpy(m_pBuffer->m_pData + m_at, &count, 4);
    m_pBuffer->m_Position = here;
}

// ---- Reading ----

std::string DbgReader::String()
{
    uint32_t n = U32();
    const uint8_t* p = Bytes(n);
    if (!p)
        return std::string();
    std::string text((const char*)p, n);
    // Drops all trailing zeros, not just the terminator; a zero inside the text stays.
    while (!text.empty() && text.back() == 0)
        text.pop_back();
    return text;
}

const uint8_t* DbgReader::Bytes(uint32_t count)
{
    // Failure is sticky, so a caller can read a whole request and test Failed once at the end.
    if (m_failed || count > Left()) {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* p = m_pData + m_at;
    m_at += (int)count;
    return p;
}

// ---- Handles ----

namespace {

struct SHandle {
    int kind;
    void* thing;
};

// Handle h names entry h - 1.
std::vector<SHandle> s_handles;

} // namespace

uint64_t Debug_Handle(int kind, void* thing)
{
    if (!thing)
        return 0;
    for (size_t i = 0; i < s_handles.size(); ++i)
        if (s_handles[i].thing == thing && s_handles[i].kind == kind)
            return i + 1;
    // Counted only for a new entry: an array met twice still holds one reference, matching the
    // single release in Debug_ClearHandles.
    if (kind == DBG_HANDLE_ARRAY)
        ++((RefDynamicArrayOfRValue*)thing)->m_refCount;
    s_handles.push_back({kind, thing});
    return s_handles.size();
}

void* Debug_HandleTarget(uint64_t handle, int kind)
{
    // Zero is tested first, because handle - 1 would wrap.
    if (handle == 0 || handle > s_handles.size() || s_handles[handle - 1].kind != kind)
        return nullptr;
    return s_handles[handle - 1].thing;
}

void Debug_ClearHandles()
{
    for (const SHandle& h : s_handles) {
        if (h.kind != DBG_HANDLE_ARRAY)
            continue;
        // The last reference frees the array as a value holding it would.
        RValue v;
        v.pRefArray = (RefDynamicArrayOfRValue*)h.thing;
        v.flags = 0;
        v.kind = KIND_ARRAY;
        FREE_RValue(&v);
    }
    // Numbering restarts at 1, so a handle kept from before may later name something else.
    s_handles.clear();
}
