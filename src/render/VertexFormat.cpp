// The vertex format records and their registry. The registry is a chained hash of 128 buckets
// keyed by id with a one-entry cache in front, since the batcher looks a format up at every
// batch change.
#include "render/VertexFormat.h"

#include "core/MemoryManager.h"
#include "render/VertexBatcher.h"

#include <utility>

namespace {

// Builds packed vertex layouts element by element and keeps the finished ones findable by id. Add
// grows a format while it is being described; AddVertexFormat then gives it an id and links a node
// for it at the tail of a bucket. From there the registry owns the format, and DeleteVertexFormat
// or FINALIZE_VertexFormats frees it. Lookups go through GetVertexFormat, whose cache g_lastVF is
// a bare pointer, so code that deletes formats must also clear it.
struct Node {
    Node* m_pPrev;
    Node* m_pNext;
    int m_Key;
    VertexFormat* m_pFormat;
};

constexpr int kBuckets = 128;

struct Bucket {
    Node* m_pHead;
    Node* m_pTail;
};

Bucket g_vertexformats[kBuckets];
VertexFormat* g_lastVF = nullptr;

// Reverses the 4 bytes at a, b, c, d (the addresses of one component's bytes in order).
void Swap4(uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d)
{
    std::swap(*a, *d);
    std::swap(*b, *c);
}

// The low seven bits choose the bucket, so consecutive ids spread evenly and the user bit plays no
// part: 0x1000085 lands in bucket 5.
Bucket& BucketOf(int id) { return g_vertexformats[(uint32_t)id & (kBuckets - 1)]; }

Node* FindNode(int id)
{
    for (Node* n = BucketOf(id).m_pHead; n; n = n->m_pNext)
        if (n->m_Key == id)
            return n;
    return nullptr;
}

// A null neighbour means the node is at that end of the chain, so the bucket's head or tail is
// rewritten instead. The node itself is left for the caller to free.
void Unlink(Node* n)
{
    Bucket& b = BucketOf(n->m_Key);
    (n->m_pPrev ? n->m_pPrev->m_pNext : b.m_pHead) = n->m_pNext;
    (n->m_pNext ? n->m_pNext->m_pPrev : b.m_pTail) = n->m_pPrev;
}

} // namespace

int g_currVertexFormatID = 0;
VertexFormat* g_NewFormat = nullptr;
uint32_t g_FormatBit = 0;

VertexFormat::~VertexFormat()
{
    FreeVertexFormat(this);
    KZ_FREE(m_pElements);
}

int VertexFormat::GetTypeSize(int type) { return 4 * GetNumElementsInType(type); }

int VertexFormat::GetNumElementsInType(int type)
{
    switch (type) {
    case kzVertexType_Float1: return 1;
    case kzVertexType_Float2: return 2;
    case kzVertexType_Float3: return 3;
    case kzVertexType_Float4: return 4;
    case kzVertexType_Colour:
    case kzVertexType_UByte4: return 1;
    default: return 0;
    }
}

int VertexFormat::GetElementSizeInType(int type) { return GetNumElementsInType(type) ? 4 : 0; }

void VertexFormat::Add(int type, int usage, uint32_t bit)
{
    // The offset is the sum of the sizes already there: a colour added after a Float3 gets offset
    // 12 and makes the stride 16.
    int offset = 0;
    for (int i = 0; i < m_NumElements; ++i)
        offset += GetTypeSize(m_pElements[i].m_Type);
    void* grown = KZ_REALLOC(m_pElements, sizeof(VertexFormatElement) * (m_NumElements + 1));
    if (!grown)
        return;
    m_pElements = (VertexFormatElement*)grown;
    m_pElements[m_NumElements++] = {offset, type, usage, bit};
    m_ElementBits |= bit;
    m_Stride = offset + GetTypeSize(type);
    // Shifting a 32-bit value by 32 or more is undefined, so other usages stay out of the mask.
    if (usage >= 0 && usage < 32)
        m_UsageMask |= 1u << usage;
}

void VertexFormat::EndianSwapBuffer(uint8_t* data, int count, int offset, int size, bool wrap) const
{
    if (!data || count <= 0 || m_Stride <= 0)
        return;
    bool modulo = false;
    if (size < 0) {
        if (wrap)
            return;
    } else if (wrap) {
        // With size 32, stride 12 and count 5, count drops to 2; offset 20 then ends at 44, past
        // 32, so addresses wrap. A size of 0 leaves no vertices, which keeps the remainder below
        // from dividing by zero.
        if ((int64_t)m_Stride * count > size)
            count = size / m_Stride;
        modulo = (int64_t)offset + (int64_t)m_Stride * count > size;
    } else if ((int64_t)offset + (int64_t)m_Stride * count > size) {
        count = offset < size ? (size - offset) / m_Stride : 0;
    }
    if (!modulo && offset < 0)
        return;
    for (int v = 0; v < count; ++v) {
        for (int e = 0; e < m_NumElements; ++e) {
            const int components = GetNumElementsInType(m_pElements[e].m_Type);
            for (int c = 0; c < components; ++c) {
                const int64_t at = (int64_t)offset + (int64_t)v * m_Stride + m_pElements[e].m_Offset + 4 * c;
                if (modulo) {
                    // A component may straddle the end: at 30 of 32, its bytes are 30, 31, 0 and
                    // 1.
                    uint8_t* b[4];
                    for (int i = 0; i < 4; ++i)
                        b[i] = data + ((at + i) % size + size) % size;
                    Swap4(b[0], b[1], b[2], b[3]);
                } else {
                    uint8_t* p = data + at;
                    Swap4(p, p + 1, p + 2, p + 3);
                }
            }
        }
    }
}

VertexFormat* GetVertexFormat(int id)
{
    if (g_lastVF && g_lastVF->m_ID == id)
        return g_lastVF;
    Node* n = FindNode(id);
    // A miss stores null, so the next lookup searches the chain again.
    g_lastVF = n ? n->m_pFormat : nullptr;
    return g_lastVF;
}

bool VertexFormatExists(int id) { return GetVertexFormat(id) != nullptr; }

VertexFormat* AddVertexFormat(VertexFormat* format)
{
    if (!format)
        return nullptr;
    format->m_ID = kVertexFormatUserBit | g_currVertexFormatID++;
    Node* n = (Node*)KZ_ALLOC(sizeof(Node), true);
    n->m_Key = format->m_ID;
    n->m_pFormat = format;
    Bucket& b = BucketOf(format->m_ID);
    n->m_pPrev = b.m_pTail;
    (b.m_pTail ? b.m_pTail->m_pNext : b.m_pHead) = n;
    b.m_pTail = n;
    return format;
}

void DeleteVertexFormat(VertexFormat* format)
{
    if (!format)
        return;
    if (g_lastVF == format)
        g_lastVF = nullptr;
    Node* n = FindNode(format->m_ID);
    // A format that was never registered has no node of its own and is simply deleted.
    if (n && n->m_pFormat == format) {
        Unlink(n);
        KZ_FREE(n);
    }
    delete format;
}

void FINALIZE_VertexFormats()
{
    // Pending vertices are drawn while their formats still exist.
    Graphics::Flush();
    for (Bucket& b : g_vertexformats) {
        while (Node* n = b.m_pHead) {
            Unlink(n);
            delete n->m_pFormat;
            KZ_FREE(n);
        }
    }
    g_lastVF = nullptr;
}

void ClearVertexFormats()
{
    FINALIZE_VertexFormats();
    // The format under construction must not be registered yet, or it would be deleted twice.
    delete g_NewFormat;
    g_NewFormat = nullptr;
    g_FormatBit = 0;
}
