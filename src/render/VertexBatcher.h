// The vertex batcher, the transform matrices and the frame clear of the OpenGL back end. Every
// draw reserves vertices in one static array with AllocVerts; the batch is drawn with one
// OpenGL call when its key (primitive kind, texture, vertex format) or a state changes, when
// it reaches its size, or when somebody flushes.
#pragma once

#include "core/Matrix.h"

#include <cstdint>

class Texture;
class VertexFormat;

// Primitive kinds; any other value draws triangles.
enum ePrimType : int {
    ePrim_PointList = 1,
    ePrim_LineList = 2,
    ePrim_LineStrip = 3, // never shares a batch
    ePrim_TriangleList = 4,
    ePrim_TriangleStrip = 5, // strips in one batch are joined by degenerate triangles
    ePrim_TriangleFan = 6,   // never shares a batch
};

// The five transform matrices (row vectors, left-handed); 3 and 4 are derived.
enum eMatrix : int {
    eMatrix_View = 0,
    eMatrix_Projection = 1,
    eMatrix_World = 2,
    eMatrix_WorldView = 3,           // world x view
    eMatrix_WorldViewProjection = 4, // world x view x projection
    eMatrix_Count = 5,
};

// Clear flags: bit 0 colour, bit 1 depth and stencil.
enum eClearFlags : int {
    eClear_Colour = 1,
    eClear_DepthStencil = 2,
};

// A GL buffer object holding a frozen vertex buffer's vertices.
class VertexBuffer {
public:
    VertexBuffer() = default;
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Records format, vertex size, count and flags and makes a new buffer object (replacing
    // any previous one); false without buffer-object support.
    bool Init(int format, int count, int flags);
    // Uploads the bytes as the whole content (stream usage when flags bit 1 is set).
    void UpdateFromBuffer(const void* data, int bytes);
    // True while the buffer object exists and buffer objects are supported.
    bool IsValid() const;
    // Nothing on this back end.
    void Lock() {}
    void Unlock() {}

    int m_Format = 0;
    int m_VertexSize = 0;
    int m_NumVerts = 0;
    int m_Flags = 0;
    unsigned m_BufferName = 0; // 0: none
};

namespace Graphics {
constexpr int kMaxDynamicVertices = 16384;
constexpr int kMaxDynamicVertexBytes = kMaxDynamicVertices * 36;
// Vertices a batch gathers before it is drawn. A software rasteriser's work per draw grows
// faster than its vertex count, so batches stay small: measured on llvmpipe, 384 costs half of
// what 16,384 does in sprite and particle submission and no more than smaller batches, and
// drawing fill-bound scenes or text costs the same. A larger request still gets an empty batch
// of its own, up to the whole array.
constexpr int kBatchVertexLimit = 384;

// Room for n vertices of the format in the batch of that kind (kinds outside 1 to 6 are
// triangle lists) and texture, flushing the open batch first when the key or a state changed
// or the room ran out. The caller fills every
// reserved vertex before its next call into the batcher. Null (with a debug-console message)
// when n vertices of the format can never fit: the caller skips the draw.
void* AllocVerts(ePrimType kind, void* texture, int format, int n);
// Gives back the last n reserved vertices.
void FreeVerts(int n);
// Draws the open batch, then applies the pending states and the requested program.
void Flush();
// Drops the open batch without drawing it and zeroes the triangle counter.
void ResetVBuffers();
int GetMaxDynamicVertexCount();
int GetMaxDynamicVertexSpace();
// True for every kind on this back end.
bool IsSupportedNativePrimtype(ePrimType kind);
// Bytes per vertex of a format: the size of a built-in format, a script format's stride, or 1
// (with a debug-console message) for a script format id that names no format.
int VertexSize(int format);

// Draws count vertices of the format at vertices with the program chosen for the format; the
// counters advance even when nothing can be drawn. DrawArrayEx skips a count of 0.
void _DrawArray(ePrimType kind, int count, const void* vertices, int format);
void DrawArrayEx(ePrimType kind, int count, const void* vertices, int format);
// Draws count vertices of a frozen vertex buffer (flushing the batch first); nothing for no
// vertices or no buffer object.
void DrawArrayFromVB(ePrimType kind, int count, int first, int format, void* texture, VertexBuffer* vb);
// Six vertices of format 24: the rectangle (x1, y1)-(x2, y2) at z 0 in one colour with the
// texture coordinates of its corners.
void DrawQuad(Texture* texture, float x1, float y1, float x2, float y2, float ua, float va, float ub, float vb,
              uint32_t colour);

// The five matrices, as the shaders receive them.
extern kzMatrix m_CurrentMatrix[eMatrix_Count];
// Copies the 16 floats of a matrix out.
void GetMatrix(eMatrix m, float* out);
// Flushes and sets a matrix (nothing before graphics are initialised); recomputes the two
// derived ones and hands the set to an active user shader.
void SetMatrix(eMatrix m, const float* in);

// Clears colour (flags bit 0) and depth with stencil (bit 1), by drawing a quad when
// g_bManualClear is set; nothing for flags 0 or before graphics are initialised.
void Clear(uint32_t colour, float z, int stencil, int flags);

// Starts the debug overlay.
void Init();
// Answers of this back end: fog type 1, no timer.
int FogType();
int64_t GetTimerFreq();
int64_t GetTimer();
} // namespace Graphics

// Builds and frees a script format's attribute description (kept in its m_pNative).
void CreateNativeVertexFormat(VertexFormat* format);
void FreeVertexFormat(VertexFormat* format);

// The vertex array of the batch.
extern uint8_t SrcVerts[Graphics::kMaxDynamicVertexBytes];
// The batch key: kind (-1: no batch open), texture, format and vertex size.
extern int g_LastPrimType;
extern void* g_pLastTexture;
extern int g_LastVertexFormat;
extern int g_LastVertexSize;
// Vertices used, and where the joining vertices of the last appended strip begin (0: none).
extern int g_CurrentVertexCount;
extern int g_LastBatchStart;
// Largest vertex count flushed; vertices drawn in point, triangle, strip and fan batches;
// batches flushed.
extern int g_MaxVertCount;
extern int g_TrianglesDrawn;
extern int g_numVertexBatches;
// The texture stage the batch texture is bound to.
extern int g_DefaultTextureStage;

// The last colour cleared through OpenGL, and the number of clears done.
extern uint32_t g_LastColour;
extern int g_col;
