// The vertex buffer script functions that come in two versions: the writers, vertex_submit and
// vertex_freeze. The debug version checks every call (a refusal is fatal) and finds the element
// a value belongs to in the building format, so a vertex may be written in any element order.
// The release version trusts the call order and only appends the value; it still never
// writes outside the buffer or the table (a bad index or a buffer not being built does nothing).
#include "render/functions/VertexBufferFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "render/VertexBatcher.h"
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// The largest value a writer stores: four floats.
constexpr uint32_t kMaxValueBytes = 16;

// Reads a writer's value from the arguments after the buffer; its byte count.
typedef uint32_t (*FReadValue)(const RValue* args, uint8_t* out);

void PutWord(uint8_t* out, uint32_t word) { memcpy(out, &word, 4); }

template <int N>
uint32_t ReadFloats(const RValue* args, uint8_t* out)
{
    for (int i = 0; i < N; ++i) {
        const float f = KZGetFloat(args, 1 + i);
        memcpy(out + 4 * i, &f, 4);
    }
    return 4 * N;
}

// Alpha x 255 truncated toward zero and limited to 0..255 (NaN gives 0).
uint32_t AlphaByte(float alpha)
{
    const float a = alpha * 255.0f;
    if (!(a > 0.0f))
        return 0;
    return a >= 255.0f ? 255u : (uint32_t)a;
}

// 0xAABBGGRR: the colour's blue, green and red with the alpha on top.
uint32_t ReadColour(const RValue* args, uint8_t* out)
{
    PutWord(out, (KZGetUint32(args, 1) & 0xFFFFFF) | AlphaByte(KZGetFloat(args, 2)) << 24);
    return 4;
}

// 0xAARRGGBB becomes 0xAABBGGRR.
uint32_t ReadARGB(const RValue* args, uint8_t* out)
{
    const uint32_t v = KZGetUint32(args, 1);
    PutWord(out, (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16);
    return 4;
}

uint32_t ReadUByte4(const RValue* args, uint8_t* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = (uint8_t)KZGetUint32(args, 1 + i);
    return 4;
}

// The checks every debug writer makes first; the buffer, or null after the report.
Buffer_Vertex* Init_Vertex_Write(RValue& result, int argc, const RValue* args, int expected)
{
    Result_SetReal(result, 0.0);
    if (argc != expected) {
        VertexBuffer_Fail("VERTEX BUILDER: Illegal argument count");
        return nullptr;
    }
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb || vb->m_Frozen) {
        VertexBuffer_Fail("VERTEX BUILDER: Illegal vertex buffer specified.");
        return nullptr;
    }
    if (vb->m_BuildFormat == -1) {
        VertexBuffer_Fail("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return nullptr;
    }
    return vb;
}

// Writes the value into the first unwritten element of the usage (0: any) and type of the
// current vertex; the vertex is complete once every element bit is written.
void DebugWrite(Buffer_Vertex* vb, int usage, int type, const uint8_t* value, uint32_t size)
{
    const VertexFormat* format = GetVertexFormat(vb->m_BuildFormat);
    if (!format) {
        VertexBuffer_Fail("VERTEX BUILDER: vertex format invalid\n\n");
        return;
    }
    const uint32_t stride = (uint32_t)format->m_Stride;
    if (!vb->Grow((uint64_t)vb->m_WriteOffset + stride, stride))
        return;
    bool written = false;
    const int e = vb->FindNextUsage(format, usage, type, &written);
    if (e < 0) {
        VertexBuffer_Fail(written ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                                  : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
        return;
    }
    const VertexFormatElement& element = format->m_pElements[e];
    memcpy(vb->m_pData + vb->m_WriteOffset + element.m_Offset, value, size);
    vb->m_WrittenBits |= element.m_Bit;
    if (vb->m_WrittenBits == format->m_ElementBits) {
        vb->m_WrittenBits = 0;
        vb->m_WriteOffset += stride;
        ++vb->m_NumVerts;
    }
}

// The buffer a release writer writes to: a used slot being built (a frozen buffer never is).
Buffer_Vertex* Writable(const RValue* args)
{
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    return vb && vb->m_BuildFormat != -1 ? vb : nullptr;
}

// Appends the value; the element counter completes a vertex. The data grows for the larger of
// the stride and the value, so a value wider than its element still lands inside the block.
void ReleaseWrite(Buffer_Vertex* vb, const uint8_t* value, uint32_t size)
{
    const uint32_t step = std::max((uint32_t)vb->m_BuildStride, size);
    if (!vb->Grow((uint64_t)vb->m_WriteOffset + step, step))
        return;
    memcpy(vb->m_pData + vb->m_WriteOffset, value, size);
    vb->m_WriteOffset += size;
    if (++vb->m_ElementCounter == vb->m_ElementsPerVertex) {
        vb->m_ElementCounter = 0;
        ++vb->m_NumVerts;
    }
}

template <int Args, int Usage, int Type, FReadValue Read>
void F_WriteDebug(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Buffer_Vertex* vb = Init_Vertex_Write(result, argc, args, Args);
    if (!vb)
        return;
    uint8_t value[kMaxValueBytes];
    const uint32_t size = Read(args, value);
    DebugWrite(vb, Usage, Type, value, size);
}

template <FReadValue Read>
void F_WriteRelease(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Buffer_Vertex* vb = Writable(args);
    if (!vb)
        return;
    uint8_t value[kMaxValueBytes];
    const uint32_t size = Read(args, value);
    ReleaseWrite(vb, value, size);
}

void Submit(Buffer_Vertex* vb, const RValue* args)
{
    if (!SubmitBufferVertex(vb, KZGetInt32(args, 1), VertexBuffer_TextureArg(args, 2)))
        VertexBuffer_Fail("vertex_submit: vertex format invalid");
}

void F_VertexSubmit_debug(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (argc != 3) {
        VertexBuffer_Fail("vertex_submit: Illegal argument count");
        return;
    }
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb) {
        VertexBuffer_Fail("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (vb->m_Format == -1) {
        VertexBuffer_Fail("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    // A frozen buffer takes the kinds 1 to 5 only.
    const int kind = KZGetInt32(args, 1);
    if (kind < ePrim_PointList || kind > (vb->m_Frozen ? ePrim_TriangleStrip : ePrim_TriangleFan)) {
        VertexBuffer_Fail("vertex_submit: Primitive type error.");
        return;
    }
    Submit(vb, args);
}

void F_VertexSubmit_release(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0)))
        Submit(vb, args);
}

void F_VertexFreeze_debug(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (argc != 1) {
        VertexBuffer_Fail("vertex_freeze: Illegal argument count");
        return;
    }
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (!vb || vb->m_Frozen) {
        VertexBuffer_Fail("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    if (vb->m_BuildFormat != -1) {
        VertexBuffer_Fail("vertex_freeze: must end the vertex builder first");
        return;
    }
    _FreezeBuffer(vb);
}

// A buffer still being built is not frozen: the release writers would have nowhere to write.
void F_VertexFreeze_release(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    Buffer_Vertex* vb = GetBufferVertex(KZGetInt32(args, 0));
    if (vb && !vb->m_Frozen && vb->m_BuildFormat == -1)
        _FreezeBuffer(vb);
}

#define VERTEX_WRITER(name, args, usage, type, read) \
    {name, args, F_WriteDebug<args, usage, type, read>, F_WriteRelease<read>}

} // namespace

const SVertexFunctionPair g_VertexFunctionPairs[] = {
    VERTEX_WRITER("vertex_position", 3, kzVertexUsage_Position, kzVertexType_Float2, ReadFloats<2>),
    VERTEX_WRITER("vertex_position_3d", 4, kzVertexUsage_Position, kzVertexType_Float3, ReadFloats<3>),
    VERTEX_WRITER("vertex_colour", 3, kzVertexUsage_Colour, kzVertexType_Colour, ReadColour),
    VERTEX_WRITER("vertex_color", 3, kzVertexUsage_Colour, kzVertexType_Colour, ReadColour),
    VERTEX_WRITER("vertex_argb", 2, kzVertexUsage_Colour, kzVertexType_Colour, ReadARGB),
    VERTEX_WRITER("vertex_texcoord", 3, kzVertexUsage_TextureCoord, kzVertexType_Float2, ReadFloats<2>),
    VERTEX_WRITER("vertex_normal", 4, kzVertexUsage_Normal, kzVertexType_Float3, ReadFloats<3>),
    VERTEX_WRITER("vertex_float1", 2, 0, kzVertexType_Float1, ReadFloats<1>),
    VERTEX_WRITER("vertex_float2", 3, 0, kzVertexType_Float2, ReadFloats<2>),
    VERTEX_WRITER("vertex_float3", 4, 0, kzVertexType_Float3, ReadFloats<3>),
    VERTEX_WRITER("vertex_float4", 5, 0, kzVertexType_Float4, ReadFloats<4>),
    VERTEX_WRITER("vertex_ubyte4", 5, 0, kzVertexType_UByte4, ReadUByte4),
    {"vertex_submit", 3, F_VertexSubmit_debug, F_VertexSubmit_release},
    {"vertex_freeze", 1, F_VertexFreeze_debug, F_VertexFreeze_release},
};
const int g_VertexFunctionPairCount = sizeof g_VertexFunctionPairs / sizeof g_VertexFunctionPairs[0];
