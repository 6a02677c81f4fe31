// Vertex formats: the built-in vertex layouts of the batcher (named by their size in bytes: 16,
// 24 and 36) and the registry of script formats (ids 0x1000000 | n), each a packed list of
// typed elements with a usage that tells the back end which shader attribute it feeds.
#pragma once

#include <cstdint>

// Format 16: position and colour (0xAABBGGRR, red in the low byte).
struct SVertex_NoTex {
    float x, y, z;
    uint32_t colour;
};
// Format 24: position, colour, texture coordinate.
struct SVertex_Float {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Format 36: position, normal, colour, texture coordinate.
struct SVertexNormal_Float {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(SVertex_NoTex) == 16 && sizeof(SVertex_Float) == 24 && sizeof(SVertexNormal_Float) == 36);

// The bit that marks a script format's id.
constexpr int kVertexFormatUserBit = 0x1000000;

// Element types.
enum kzVertexType : int {
    kzVertexType_Float1 = 1,
    kzVertexType_Float2 = 2,
    kzVertexType_Float3 = 3,
    kzVertexType_Float4 = 4,
    kzVertexType_Colour = 5, // four unsigned bytes, normalised
    kzVertexType_UByte4 = 6, // four unsigned bytes
};

// Element usages; 5 to 14 are further usages only custom elements have.
enum kzVertexUsage : int {
    kzVertexUsage_Position = 1,
    kzVertexUsage_Colour = 2,
    kzVertexUsage_Normal = 3,
    kzVertexUsage_TextureCoord = 4,
};

// One element: byte offset inside the vertex, type, usage and its single element bit.
struct VertexFormatElement {
    int m_Offset;
    int m_Type;
    int m_Usage;
    uint32_t m_Bit;
};

class VertexFormat {
public:
    VertexFormat() = default;
    ~VertexFormat();
    VertexFormat(const VertexFormat&) = delete;
    VertexFormat& operator=(const VertexFormat&) = delete;

    // Appends an element at the end of the vertex (type and usage stored as given).
    void Add(int type, int usage, uint32_t bit);
    // Reverses the byte order of every 4-byte component of count vertices laid out from byte
    // offset of data (size bytes; below 0: unknown). With wrap, addresses run round the size.
    // Only big-endian hosts need it; this platform never calls it.
    void EndianSwapBuffer(uint8_t* data, int count, int offset, int size, bool wrap) const;

    // Bytes of a type (0 for an unknown one).
    static int GetTypeSize(int type);
    // 4-byte components of a type (0 for an unknown one).
    static int GetNumElementsInType(int type);
    // Bytes per component: 4 for every known type, 0 otherwise.
    static int GetElementSizeInType(int type);

    int m_ID = 0; // 0x1000000 | n once registered
    int m_NumElements = 0;
    VertexFormatElement* m_pElements = nullptr; // memory-manager block
    void* m_pNative = nullptr;                  // the back end's attribute description
    uint32_t m_ElementBits = 0;                 // OR of the element bits
    int m_Stride = 0;                           // bytes per vertex
    uint32_t m_UsageMask = 0;                   // OR of 1 << usage
};

// The registered format of an id, or null; the last answer is cached.
VertexFormat* GetVertexFormat(int id);
// True when the id names a registered format.
bool VertexFormatExists(int id);
// Registers a format under the next id (ids are never reused) and returns it; null for null.
VertexFormat* AddVertexFormat(VertexFormat* format);
// Unregisters and deletes a format; null is ignored.
void DeleteVertexFormat(VertexFormat* format);
// Flushes the batch, then deletes every registered format with its native description
// (program end).
void FINALIZE_VertexFormats();
// FINALIZE_VertexFormats, then forgets the format under construction.
void ClearVertexFormats();

// The n of the next registered format's id (0x1000000 | n), from 0 at program start.
extern int g_currVertexFormatID;
// The format the vertex_format_* functions are building (null when none), and the element
// bit the next added element gets (1 << elements added; 0 after 32).
extern VertexFormat* g_NewFormat;
extern uint32_t g_FormatBit;

// Registers the vertex_format_* script functions.
void InitVertexFormats();
