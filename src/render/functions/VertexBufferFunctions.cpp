// The vertex buffer script functions that exist once (creating, deleting, beginning and ending
// a build, the counts, buffers made from byte buffers), the registration of the whole family
// and the switch between the debug and release versions of the others. Every refusal here is
// fatal, except for vertex_get_buffer_size's bad index, which is a script error.
#include "render/functions/VertexBufferFunctions.h"

#include "containers/BufferTable.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/TextureTable.h"
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kDefaultSize = 32768;
constexpr uint32_t kSmallestSize = 256;

// The messages of one from-buffer function.
struct SFromBufferMessages {
    const char* count;
    const char* noBuffer;
    const char* noFormat;
    const char* noVertexBuffer;
};
const SFromBufferMessages kFromBuffer = {
    "vertex_create_buffer_from_buffer: Illegal argument count",
    "vertex_create_buffer_from_buffer: specified buffer doesn't exists",
    "vertex_create_buffer_from_buffer: specified vertex format doesn't exist",
    "vertex_create_buffer_from_buffer: could not create vertex buffer",
};
const SFromBufferMessages kFromBufferExt = {
    "vertex_create_buffer_from_buffer_ext: Illegal argument count",
    "vertex_create_buffer_from_buffer_ext: specified buffer doesn't exists",
    "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist",
    "vertex_create_buffer_from_buffer_ext: could not create vertex buffer",
};

// A buffer used by a build (not frozen); null after the report.
Buffer_Vertex* Buildable(const RValue* args, const char* message)
{
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb || vb->m_Frozen) {
        VertexBuffer_Fail(message);
        return nullptr;
    }
    return vb;
}

// The byte buffer and format of a from-buffer call; false after the report.
bool FromBufferArgs(const RValue* args, int argc, int expected, const SFromBufferMessages& m, IBuffer*& source,
                    VertexFormat*& format)
{
    if (argc != expected) {
        VertexBuffer_Fail(m.count);
        return false;
    }
    source = GetIBuffer(KZGetInt32(args, 0));
    if (!source) {
        VertexBuffer_Fail(m.noBuffer);
        return false;
    }
    format = GetVertexFormat(KZGetInt32(args, 1));
    if (!format) {
        VertexBuffer_Fail(m.noFormat);
        return false;
    }
    return true;
}

// A new buffer of capacity bytes whose content is count vertices of the format (the bytes are
// the caller's to fill); null after the report.
Buffer_Vertex* NewContentBuffer(RValue& result, uint32_t capacity, const VertexFormat* format, int count,
                                const SFromBufferMessages& m)
{
    const int index = AllocBufferVertex(capacity);
    Buffer_Vertex* vb = GetBufferVertex(index);
    if (!vb) {
        VertexBuffer_Fail(m.noVertexBuffer);
        return nullptr;
    }
    vb->m_NumVerts = count;
    vb->m_ElementsPerVertex = format->m_NumElements;
    vb->m_Format = format->m_ID;
    Result_SetReal(result, index);
    return vb;
}

void F_VertexCreateBuffer(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        VertexBuffer_Fail("vertex_create_buffer: Illegal argument count");
        return;
    }
    Result_SetReal(result, AllocBufferVertex(kDefaultSize));
}

void F_VertexCreateBufferExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // NOTE: read through 32 bits, -1 would ask for 4 GiB; a size must be a byte count.
    const int64_t size = KZGetInt64(args, 0);
    if (size < 0 || size > (int64_t)UINT32_MAX) {
        Result_SetReal(result, -1.0);
        VertexBuffer_Fail("vertex_create_buffer_ext: Illegal size");
        return;
    }
    Result_SetReal(result, AllocBufferVertex(std::max(kSmallestSize, (uint32_t)size)));
}

void F_VertexDeleteBuffer(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (argc != 1) {
        VertexBuffer_Fail("vertex_delete_buffer: Illegal argument count");
        return;
    }
    if (!FreeBufferVertex(KZGetInt32(args, 0)))
        VertexBuffer_Fail("vertex_delete_buffer: Invalid vertex buffer specified");
}

// Beginning again discards the content; its format and the data block are kept.
void F_VertexBegin(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (argc != 2) {
        VertexBuffer_Fail("vertex_begin: Illegal argument count");
        return;
    }
    Buffer_Vertex* vb = Buildable(args, "vertex_begin: Illegal vertex buffer specified.");
    if (!vb)
        return;
    const VertexFormat* format = GetVertexFormat(KZGetInt32(args, 1));
    if (!format) {
        VertexBuffer_Fail("vertex_create_buffer: Illegal vertex format specified");
        return;
    }
    vb->m_WrittenBits = vb->m_WriteOffset = 0;
    vb->m_NumVerts = vb->m_ElementCounter = 0;
    vb->m_BuildFormat = format->m_ID;
    vb->m_BuildStride = format->m_Stride;
    vb->m_ElementsPerVertex = format->m_NumElements;
}

void F_VertexEnd(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (argc != 1) {
        VertexBuffer_Fail("vertex_end: Illegal argument count");
        return;
    }
    Buffer_Vertex* vb = Buildable(args, "vertex_end: Illegal vertex buffer specified.");
    if (!vb)
        return;
    if (vb->m_WrittenBits != 0) {
        VertexBuffer_Fail("vertex_end: Must finish writing vertex before end.");
        return;
    }
    vb->m_Format = vb->m_BuildFormat;
    vb->m_BuildFormat = -1;
}

void F_VertexGetNumber(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (argc != 1) {
        VertexBuffer_Fail("vertex_get_number: Illegal argument count");
        return;
    }
    const Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb) {
        VertexBuffer_Fail("vertex_get_number: specified vertex buffer doesn't exists");
        return;
    }
    Result_SetReal(result, vb->m_NumVerts);
}

void F_VertexGetBufferSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb) {
        Result_SetReal(result, -1.0);
        KZError("Vertex Buffer index is out of range");
        return;
    }
    Result_SetReal(result, vb->m_Capacity);
}

// The byte buffer's used bytes become the content; a format without elements (stride 0) gives
// no vertices.
void F_VertexCreateBufferFromBuffer(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    IBuffer* source;
    VertexFormat* format;
    if (!FromBufferArgs(args, argc, 2, kFromBuffer, source, format))
        return;
    const uint32_t used = (uint32_t)std::max(source->m_UsedSize, 0);
    const int count = format->m_Stride > 0 ? (int)(used / (uint32_t)format->m_Stride) : 0;
    Buffer_Vertex* vb = NewContentBuffer(result, std::max(kSmallestSize, used), format, count, kFromBuffer);
    if (!vb)
        return;
    if (used > 0)
        memcpy(vb->m_pData, source->m_pData, used);
    vb->m_WriteOffset = used;
}

// count vertices read from the byte offset on (round the end of a wrap buffer); what the byte
// buffer does not cover stays zero.
void F_VertexCreateBufferFromBufferExt(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    IBuffer* source;
    VertexFormat* format;
    if (!FromBufferArgs(args, argc, 4, kFromBufferExt, source, format))
        return;
    const int offset = KZGetInt32(args, 2), count = KZGetInt32(args, 3);
    if (offset < 0 || count < 0) {
        VertexBuffer_Fail("vertex_create_buffer_from_buffer_ext: offset and vertex count must not be negative");
        return;
    }
    const int64_t bytes = (int64_t)format->m_Stride * count;
    if (bytes > INT32_MAX) {
        VertexBuffer_Fail(kFromBufferExt.noVertexBuffer);
        return;
    }
    Buffer_Vertex* vb = NewContentBuffer(result, (uint32_t)bytes, format, count, kFromBufferExt);
    if (!vb)
        return;
    IBuffer::CopyMemoryToMemory(vb->m_pData, (int)bytes, source->m_pData, source->m_Size, offset, (int)bytes, 0, false,
                                source->m_Type == eBuffer_Format_Wrap);
    vb->m_WriteOffset = (uint32_t)bytes;
}

const SFunctionEntry s_before[] = {
    {"vertex_create_buffer", F_VertexCreateBuffer, 0, true},
    {"vertex_create_buffer_ext", F_VertexCreateBufferExt, 1, true},
    {"vertex_delete_buffer", F_VertexDeleteBuffer, 1, true},
    {"vertex_begin", F_VertexBegin, 2, true},
    {"vertex_end", F_VertexEnd, 1, true},
};

const SFunctionEntry s_after[] = {
    {"vertex_get_number", F_VertexGetNumber, 1, true},
    {"vertex_get_buffer_size", F_VertexGetBufferSize, 1, true},
    {"vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2, true},
    {"vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4, true},
};

} // namespace

void VertexBuffer_Fail(const char* message) { Error_Show_Action(message, true); }

Texture* VertexBuffer_TextureArg(const RValue* args, int i)
{
    // A value beyond 32 bits names no texture.
    const intptr_t value = KZGetPtrOrInt(args, i);
    return value == (int32_t)value ? GR_Texture_Of((int32_t)value) : nullptr;
}

void InitBufferVertexFunctions()
{
    Family_Register(s_before, sizeof s_before / sizeof s_before[0]);
    for (int i = 0; i < g_VertexFunctionPairCount; ++i) {
        const SVertexFunctionPair& p = g_VertexFunctionPairs[i];
        Function_Add(p.name, p.debug, p.argumentCount, true);
    }
    Family_Register(s_after, sizeof s_after / sizeof s_after[0]);
}

void Setup_VertexBufferFunctions(bool debug)
{
    for (int i = 0; i < g_VertexFunctionPairCount; ++i) {
        const SVertexFunctionPair& p = g_VertexFunctionPairs[i];
        Function_Replace(p.name, debug ? p.debug : p.release);
    }
}
