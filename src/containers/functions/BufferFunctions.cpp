// The buffer script functions: each reads its arguments, finds the buffer by id and calls one
// buffer operation. An id that names no buffer gives the non-fatal "Illegal Buffer Index" and
// the function's default result.

#include "containers/functions/BufferFunctions.h"

#include "platform/BufferAsync.h"
#include "containers/BufferTable.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/Surface.h"
#include "render/VertexBuffer.h"

#include <climits>

namespace {

typedef RValue& R;
typedef CInstance* I;

// The buffer named by argument i, or null after the message.
IBuffer* ArgBuffer(RValue* args, int i, const char* message = "Illegal Buffer Index")
{
    IBuffer* b = GetIBuffer(KZGetInt32(args, i));
    if (!b)
        Error_Show_Action(message, false);
    return b;
}

eBuffer_Type ArgType(RValue* args, int i) { return (eBuffer_Type)KZGetInt32(args, i); }

// ---- Creation and deletion ----

void F_BUFFER_Create(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    int size = KZGetInt32(a, 0);
    int kind = KZGetInt32(a, 1);
    int alignment = KZGetInt32(a, 2);
    if (size < 1) {
        Error_Show_Action("buffer_create: Illegal size", false);
        return;
    }
    if (alignment < 1 || alignment > 1024) {
        Error_Show_Action("buffer_create: Illegal alignment size", false);
        return;
    }
    int id = CreateBuffer(size, kind, alignment);
    if (id < 0 && kind >= eBuffer_Format_Fixed && kind <= eBuffer_Format_VBuffer)
        Error_Show_Action("buffer_create: Illegal size", false);
    Result_SetReal(r, id);
}

void F_BUFFER_Delete(R, I, I, int, RValue* a)
{
    int id = KZGetInt32(a, 0);
    IBuffer* b = GetIBuffer(id);
    if (!b)
        return;
    if (b->m_UseCount > 0) {
        Error_Show_Action("Cannot delete buffer, it's in use", false);
        return;
    }
    FreeIBuffer(id);
}

// ---- Typed access ----

void F_BUFFER_Write(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->Write(ArgType(a, 1), &a[2]));
}

void F_BUFFER_Read(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    IBuffer* b = ArgBuffer(a, 0);
    if (!b)
        return;
    RValue v;
    RV_Clear(&v);
    if (b->Read(ArgType(a, 1), &v) != 0 && RV_Kind(&v) == KIND_NUMBER && v.val == -3.0) {
        Error_Show_Action("Attempting to read from outside the buffer, returning 0", false);
        v.val = 0;
    }
    FREE_RValue(&r);
    r = v;
}

void F_BUFFER_Poke(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Poke(KZGetInt32(a, 1), ArgType(a, 2), &a[3]);
}

void F_BUFFER_Peek(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Peek(KZGetInt32(a, 1), ArgType(a, 2), &r);
}

void F_BUFFER_Seek(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->Seek(KZGetInt32(a, 1), KZGetInt32(a, 2)));
}

// ---- Files ----

void F_BUFFER_Save(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Save(KZGetString(a, 1), 0, -1);
}

void F_BUFFER_Save_Ext(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Save(KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3));
}

void F_BUFFER_Load(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    const char* name = KZGetString(a, 0);
    int id = CreateBuffer(0, eBuffer_Format_Grow, 1);
    IBuffer* b = GetIBuffer(id);
    if (!b || !b->Load(name, 0, -1, 0)) {
        FreeIBuffer(id);
        Error_Show_Action("Cannot load buffer file", false);
        return;
    }
    Result_SetReal(r, id);
}

void F_BUFFER_Load_Ext(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Load(KZGetString(a, 1), 0, -1, KZGetInt32(a, 2));
}

void F_BUFFER_Load_Partial(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Load(KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3), KZGetInt32(a, 4));
}

void F_BUFFER_Save_Async(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, BufferAsync_Save(b, KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3)));
}

void F_BUFFER_Load_Async(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, BufferAsync_Load(b, KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3)));
}

void F_BUFFER_Async_Group_Begin(R, I, I, int, RValue* a) { BufferAsync_GroupBegin(KZGetString(a, 0)); }

void F_BUFFER_Async_Group_End(R r, I, I, int, RValue*) { Result_SetReal(r, BufferAsync_GroupEnd()); }

void F_BUFFER_Async_Group_Option(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, BufferAsync_GroupOption(KZGetString(a, 0), &a[1]));
}

// ---- Whole-buffer operations ----

void F_BUFFER_Copy(R, I, I, int, RValue* a)
{
    int sourceId = KZGetInt32(a, 0);
    int targetId = KZGetInt32(a, 3);
    IBuffer* source = GetIBuffer(sourceId);
    IBuffer* target = GetIBuffer(targetId);
    if (!source || !target) {
        Error_Show_Action("Illegal Source Buffer Index", false);
        return;
    }
    if (sourceId == targetId) {
        Error_Show_Action("Source and Destination buffers can't be the same", false);
        return;
    }
    source->Copy(KZGetInt32(a, 1), KZGetInt32(a, 2), target, KZGetInt32(a, 4));
}

void F_BUFFER_Exists(R r, I, I, int, RValue* a)
{
    bool exists = false;
    switch (RV_Kind(&a[0])) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_STRING:
        exists = GetIBuffer(KZGetInt32(a, 0)) != nullptr;
        break;
    default:
        break;
    }
    Result_SetBool(r, exists);
}

void F_BUFFER_Get_Type(R r, I, I, int, RValue* a)
{
    IBuffer* b = GetIBuffer(KZGetInt32(a, 0));
    Result_SetReal(r, b ? b->m_Type : -1);
}

void F_BUFFER_Get_Alignment(R r, I, I, int, RValue* a)
{
    IBuffer* b = GetIBuffer(KZGetInt32(a, 0));
    Result_SetReal(r, b ? b->m_Alignment : -1);
}

void F_BUFFER_Fill(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Fill(KZGetInt32(a, 1), KZGetInt32(a, 4), ArgType(a, 2), &a[3], 0, true);
}

void F_BUFFER_Get_Size(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->m_Size);
}

void F_BUFFER_Tell(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->m_Position);
}

void F_BUFFER_Resize(R, I, I, int, RValue* a)
{
    IBuffer* b = ArgBuffer(a, 0);
    if (b && !b->Resize(KZGetInt32(a, 1)))
        Error_Show_Action("buffer_resize: Illegal size", false);
}

void F_BUFFER_MD5(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->MD5(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_SHA1(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->SHA1(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_Base64_Encode(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Base64encode(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_Base64_Decode(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    const char* text = KZGetString(a, 0);
    int id = text ? CreateBuffer(0, eBuffer_Format_Grow, 1) : -1;
    IBuffer* b = GetIBuffer(id);
    if (!b || !b->Base64decode(text, 0, -1)) {
        FreeIBuffer(id);
        Error_Show_Action("Cannot load buffer file", false);
        return;
    }
    Result_SetReal(r, id);
}

void F_BUFFER_Base64_Decode_Ext(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Base64decode(KZGetString(a, 1), KZGetInt32(a, 2), -1);
}

void F_BUFFER_Sizeof(R r, I, I, int, RValue* a) { Result_SetReal(r, IBuffer::SizeOf(ArgType(a, 0))); }

void F_BUFFER_Get_Address(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0, "buffer_get_address: Illegal Buffer Index")) {
        FREE_RValue(&r);
        RV_SetPtr(&r, b->m_pData);
    }
}

// ---- Surfaces ----

void F_BUFFER_Get_Surface(R, I, I, int, RValue* a)
{
    IBuffer* b = ArgBuffer(a, 0, "Error in buffer_get_surface(): Illegal Buffer Index");
    if (!b)
        return;
    int surface = KZGetInt32(a, 1);
    if (!GR_Surface_Exists(surface)) {
        Error_Show_Action("Error in buffer_get_surface(): surface does not exist", false);
        return;
    }
    b->GetSurface(surface, KZGetInt32(a, 2), KZGetInt32(a, 3), KZGetInt32(a, 4));
}

void F_BUFFER_Set_Surface(R, I, I, int, RValue* a)
{
    IBuffer* b = ArgBuffer(a, 0, "Error in buffer_set_surface(): Illegal Buffer Index");
    if (!b)
        return;
    int surface = KZGetInt32(a, 1);
    if (!GR_Surface_Exists(surface)) {
        Error_Show_Action("Error in buffer_set_surface(): surface does not exist", false);
        return;
    }
    b->SetSurface(surface, KZGetInt32(a, 3), KZGetInt32(a, 4));
}

// ---- Vertex buffers ----

// The messages of one vertex-buffer function, in the order the checks run (null: no check).
struct SVertexMessages {
    const char* missing;
    const char* frozen;
    const char* empty;
    const char* alignment;
    const char* count;
    const char* start;
    const char* format;
    const char* target;
};

const SVertexMessages kCreate = {
    "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.",
    "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer.",
    "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer.",
    "buffer_create_from_vertex_buffer: Illegal alignment size",
    nullptr,
    nullptr,
    nullptr,
    "buffer_create_from_vertex_buffer: Error occurred created buffer",
};
const SVertexMessages kCreateExt = {
    "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.",
    "buffer_create_from_vertex_buffer_ext: Can't create buffer from frozen vertex buffer.",
    "buffer_create_from_vertex_buffer_ext: Can't create buffer from empty vertex buffer.",
    "buffer_create_from_vertex_buffer_ext: Illegal alignment size",
    "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid.",
    "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range.",
    "buffer_create_from_vertex_buffer_ext: vertex format is invalid.",
    "buffer_create_from_vertex_buffer: Error occurred created buffer",
};
const SVertexMessages kCopy = {
    "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index",
    "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer.",
    "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer.",
    nullptr,
    "buffer_copy_from_vertex_buffer: Specified number of verts invalid.",
    "buffer_copy_from_vertex_buffer: Specified start vertex out of range.",
    "buffer_copy_from_vertex_buffer: vertex format is invalid.",
    "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index",
};

// A checked range of vertices: the first byte and the byte count.
struct SVertexRange {
    const uint8_t* data;
    int bytes;
};

// Runs the checks in order; false after the first failing one's message. A count of -1 takes
// every vertex from start; counts are cut at the last vertex.
bool CheckVertices(const SVertexMessages& m, int vertexBuffer, int alignment, int start, int count, SVertexRange* out)
{
    Buffer_Vertex* vb = GetBufferVertex(vertexBuffer);
    const char* failed = nullptr;
    VertexFormat* format = vb ? GetVertexFormat(vb->m_Format) : nullptr;
    // Only vertices that lie inside the buffer's data count.
    const int verts = !vb ? 0 : format && format->m_Stride > 0 ? vb->DrawableVertices(format->m_Stride) : vb->m_NumVerts;
    if (!vb)
        failed = m.missing;
    else if (vb->m_Frozen)
        failed = m.frozen;
    // NOTE: a format id that names no format counts as no format even where the format is not
    // checked, since its vertex size is unknown.
    else if (verts <= 0 || vb->m_Format == -1 || !vb->m_pData || (!m.format && !format))
        failed = m.empty;
    else if (m.alignment && (alignment < 1 || alignment > 1024))
        failed = m.alignment;
    else if (m.count && count < 1)
        failed = m.count;
    else if (m.start && (start < 0 || start > verts - 1))
        failed = m.start;
    else if (!format || format->m_Stride <= 0)
        failed = m.format ? m.format : m.empty;
    if (failed) {
        Error_Show_Action(failed, false);
        return false;
    }
    if (count < 0 || count > verts - start)
        count = verts - start;
    int64_t bytes = (int64_t)count * format->m_Stride;
    if (bytes > INT32_MAX - 1024) {
        Error_Show_Action(m.target, false);
        return false;
    }
    out->data = vb->m_pData + (int64_t)start * format->m_Stride;
    out->bytes = (int)bytes;
    return true;
}

// A new buffer of the kind holding the range; its id or -1 after the message.
int NewBufferFrom(const SVertexMessages& m, const SVertexRange& range, int kind, int alignment)
{
    int id = CreateBuffer(range.bytes, kind, alignment);
    IBuffer* b = GetIBuffer(id);
    if (!b) {
        Error_Show_Action(m.target, false);
        return -1;
    }
    IBuffer::CopyMemoryToMemory(b->m_pData, b->m_Size, range.data, range.bytes, 0, range.bytes, 0, false, false);
    return id;
}

void F_BUFFER_Create_From_Vertex_Buffer(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    int kind = KZGetInt32(a, 1), alignment = KZGetInt32(a, 2);
    SVertexRange range;
    if (CheckVertices(kCreate, KZGetInt32(a, 0), alignment, 0, -1, &range))
        Result_SetReal(r, NewBufferFrom(kCreate, range, kind, alignment));
}

void F_BUFFER_Create_From_Vertex_Buffer_Ext(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    int kind = KZGetInt32(a, 1), alignment = KZGetInt32(a, 2);
    SVertexRange range;
    if (CheckVertices(kCreateExt, KZGetInt32(a, 0), alignment, KZGetInt32(a, 3), KZGetInt32(a, 4), &range))
        Result_SetReal(r, NewBufferFrom(kCreateExt, range, kind, alignment));
}

void F_BUFFER_Copy_From_Vertex_Buffer(R, I, I, int, RValue* a)
{
    SVertexRange range;
    if (!CheckVertices(kCopy, KZGetInt32(a, 0), 1, KZGetInt32(a, 1), KZGetInt32(a, 2), &range))
        return;
    IBuffer* b = GetIBuffer(KZGetInt32(a, 3));
    if (!b) {
        Error_Show_Action(kCopy.target, false);
        return;
    }
    IBuffer::CopyMemoryToBuffer(b, range.data, range.bytes, 0, range.bytes, KZGetInt32(a, 4),
                                b->m_Type == eBuffer_Format_Grow || b->m_Size == 0, b->m_Type == eBuffer_Format_Wrap,
                                false);
}

// Registration order fixes the function indices.
const SFunctionEntry s_functions[] = {
    {"buffer_create", F_BUFFER_Create, 3},
    {"buffer_delete", F_BUFFER_Delete, 1},
    {"buffer_write", F_BUFFER_Write, 3},
    {"buffer_read", F_BUFFER_Read, 2},
    {"buffer_poke", F_BUFFER_Poke, 4},
    {"buffer_peek", F_BUFFER_Peek, 3},
    {"buffer_seek", F_BUFFER_Seek, 3},
    {"buffer_save", F_BUFFER_Save, 2},
    {"buffer_save_ext", F_BUFFER_Save_Ext, 4},
    {"buffer_load", F_BUFFER_Load, 1},
    {"buffer_load_ext", F_BUFFER_Load_Ext, 3},
    {"buffer_load_partial", F_BUFFER_Load_Partial, 5},
    {"buffer_save_async", F_BUFFER_Save_Async, 4},
    {"buffer_load_async", F_BUFFER_Load_Async, 4},
    {"buffer_async_group_begin", F_BUFFER_Async_Group_Begin, 1},
    {"buffer_async_group_end", F_BUFFER_Async_Group_End, 0},
    {"buffer_async_group_option", F_BUFFER_Async_Group_Option, 2},
    {"buffer_copy", F_BUFFER_Copy, 5},
    {"buffer_exists", F_BUFFER_Exists, 1},
    {"buffer_get_type", F_BUFFER_Get_Type, 1},
    {"buffer_get_alignment", F_BUFFER_Get_Alignment, 1},
    {"buffer_fill", F_BUFFER_Fill, 5},
    {"buffer_get_size", F_BUFFER_Get_Size, 1},
    {"buffer_tell", F_BUFFER_Tell, 1},
    {"buffer_resize", F_BUFFER_Resize, 2},
    {"buffer_md5", F_BUFFER_MD5, 3},
    {"buffer_sha1", F_BUFFER_SHA1, 3},
    {"buffer_base64_encode", F_BUFFER_Base64_Encode, 3},
    {"buffer_base64_decode", F_BUFFER_Base64_Decode, 1},
    {"buffer_base64_decode_ext", F_BUFFER_Base64_Decode_Ext, 3},
    {"buffer_sizeof", F_BUFFER_Sizeof, 1},
    {"buffer_get_address", F_BUFFER_Get_Address, 1},
    {"buffer_get_surface", F_BUFFER_Get_Surface, 5},
    {"buffer_set_surface", F_BUFFER_Set_Surface, 5},
    {"buffer_create_from_vertex_buffer", F_BUFFER_Create_From_Vertex_Buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_BUFFER_Create_From_Vertex_Buffer_Ext, 5},
    {"buffer_copy_from_vertex_buffer", F_BUFFER_Copy_From_Vertex_Buffer, 5},
};

} // namespace

void InitBufferFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
