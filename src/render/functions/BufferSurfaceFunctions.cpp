// The buffer functions on surfaces and vertex buffers: copying a surface's pixels into a
// buffer and back, and vertex data into buffers. They fill in their places in the buffer
// family.

#include "render/functions/BufferSurfaceFunctions.h"

#include "containers/BufferTable.h"
#include "containers/functions/BufferFunctions.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/Surface.h"
#include "render/VertexBuffer.h"

#include <climits>

namespace {

typedef RValue& R;
typedef CInstance* I;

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

const SFunctionEntry s_functions[] = {
    {"buffer_get_surface", F_BUFFER_Get_Surface, 5},
    {"buffer_set_surface", F_BUFFER_Set_Surface, 5},
    {"buffer_create_from_vertex_buffer", F_BUFFER_Create_From_Vertex_Buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_BUFFER_Create_From_Vertex_Buffer_Ext, 5},
    {"buffer_copy_from_vertex_buffer", F_BUFFER_Copy_From_Vertex_Buffer, 5},
};

} // namespace

void InitBufferSurfaceFunctions() { Family_Replace(s_functions, sizeof s_functions / sizeof s_functions[0]); }
