// The reader of vector sprite data. The data is outside input (a ".kzs" file may come from the
// save area), so every count, length and blob is checked against the bytes left before
// anything is allocated or read, and every vertex, fringe, style and item index against its
// array; the first fault stops the read with a message naming where it is. What was built up
// to then, textures included, is released.

#include "assets/SpriteVector.h"

#include "assets/Sprite.h"
#include "render/TextureTable.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstring>

// Turns a block of bytes into items, a timeline and a list of mask blobs in one forward pass.
// SWF_Read drives it: header and JPEG tables, then ReadItems, ReadTimeline and ReadMasks, all
// moving the one position kept in CSWFReader. The order matters, because shapes look up bitmaps
// among the items already read, timeline objects are checked against the finished item list, and
// the masks are counted by the timeline. A step that fails stores its message through Fail and
// returns false, which its callers pass up until SWF_Read frees the partial result. Textures are
// made while reading, so the items own them from then on.
const float g_SWF_twipscale = 0.05f;
// A twip is a twentieth of a pixel, so 200 twips times 0.05 are 10 pixels, and 10 pixels times 20
// are 200 twips again.
const float g_inv_SWF_twipscale = 20.0f;

namespace {

// Bytes of one timeline object.
constexpr uint64_t kObjectBytes = 25 * 4;

// A cursor over bytes it does not own. The rule it rests on is that m_pos stays at or below
// m_length: callers prove the bytes with Need or Count before they read or skip, and Align clamps
// itself.
class CSWFReader {
public:
    // The error string is held by reference and must outlive the reader. Only Fail writes it, so a
    // read that succeeds leaves the caller's string as it was.
    CSWFReader(const uint8_t* data, size_t length, std::string& error) : m_data(data), m_length(length), m_error(error)
    {
    }

    // The subtraction is unsigned: a position past the end would wrap to a huge number and make
    // every later Need succeed.
    uint64_t Left() const { return m_length - m_pos; }
    // True when n more bytes are there; else fails naming what needed them.
    bool Need(uint64_t n, const char* what)
    {
        // Compares with what is left instead of adding n to the position, so a huge n cannot
        // overflow the sum and pass.
        if (n <= Left())
            return true;
        return Fail("%s needs %llu bytes at offset %llu, %llu left", what, (unsigned long long)n,
                    (unsigned long long)m_pos, (unsigned long long)Left());
    }
    // Unchecked reads: the caller made sure with Need.
    uint32_t U32()
    {
        uint32_t v;
        // memcpy works at any address, whatever the alignment of the caller's buffer; the bytes
        // are taken in the machine's own order.
        memcpy(&v, m_data + m_pos, 4);
        m_pos += 4;
        return v;
    }
    int32_t S32() { return (int32_t)U32(); }
    float F32()
    {
        float v;
        memcpy(&v, m_data + m_pos, 4);
        m_pos += 4;
        return v;
    }
    // Points into the caller's data, so it is valid only as long as that data is.
    const uint8_t* Here() const { return m_data + m_pos; }
    void Skip(uint64_t n) { m_pos += n; }
    // Skips to the next multiple of 4 bytes (within the data: blobs end at most there).
    void Align()
    {
        // Position 5 becomes (5 + 3) & ~3 = 8, while 8 stays 8.
        const uint64_t aligned = (m_pos + 3) & ~(uint64_t)3;
        // With 10 bytes and the position at 9, the rounded 12 is cut to 10, so Left gives 0 and
        // does not wrap.
        m_pos = aligned < m_length ? aligned : m_length;
    }
    // Reads a count word: not negative, and count elements of at least elementBytes each fit in
    // what is left.
    bool Count(const char* what, uint64_t elementBytes, int32_t& out)
    {
        if (!Need(4, what))
            return false;
        out = S32();
        if (out < 0)
            return Fail("%s %d is negative", what, out);
        // The product is taken in 64 bits, as a 32-bit one could wrap and pass. It bounds the
        // caller's resize by the size of the data: 100 elements of 8 bytes need 800 bytes left. An
        // elementBytes of 0 turns this test off, and the caller must then check the elements
        // itself.
        if ((uint64_t)out * elementBytes > Left())
            return Fail("%s %d needs %llu bytes at offset %llu, %llu left", what, out,
                        (unsigned long long)((uint64_t)out * elementBytes), (unsigned long long)m_pos,
                        (unsigned long long)Left());
        return true;
    }
    // Sets where the reader is, for messages ("item 2, sub-shape 0, mesh 1").
    void Where(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, fmt);
        vsnprintf(m_where, sizeof m_where, fmt, args);
        va_end(args);
    }
    // Returns false in every case, so a check can end with "return r.Fail(...)". Text beyond the
    // buffer is cut off, and the place set last by Where goes in front.
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[256];
        va_list args;
        va_start(args, fmt);
        vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        m_error = m_where[0] ? std::string(m_where) + ": " + text : std::string(text);
        return false;
    }

private:
    const uint8_t* m_data;
    uint64_t m_length;
    uint64_t m_pos = 0;
    std::string& m_error;
    // Stays in force until the next Where, so loops set it anew for each element to keep messages
    // exact.
    char m_where[96] = "";
};

// Six matrix words (a, c, tx, b, d, ty) and three not read; the caller checked the bytes.
SWF_Matrix2D TakeMatrix(CSWFReader& r)
{
    SWF_Matrix2D m;
    m.a = r.F32();
    m.c = r.F32();
    m.tx = r.F32();
    m.b = r.F32();
    m.d = r.F32();
    m.ty = r.F32();
    r.Skip(3 * 4);
    return m;
}

bool ReadMatrix(CSWFReader& r, SWF_Matrix2D& m, const char* what)
{
    // Nine words, including the three that TakeMatrix skips.
    if (!r.Need(9 * 4, what))
        return false;
    m = TakeMatrix(r);
    return true;
}

// Reads the kind word and then what that kind holds. Another kind takes only its own word and is
// accepted. The list in earlier holds just the items before the shape being read, because
// ReadItems appends an item after reading it.
bool ReadFillStyle(CSWFReader& r, const std::vector<SWF_Item*>& earlier, SWF_FillStyle& style)
{
    if (!r.Need(4, "a fill style"))
        return false;
    style.kind = r.S32();
    if (style.kind == SWF_FILL_SOLID) {
        if (!r.Need(4, "a solid fill"))
            return false;
        style.colour = r.U32();
    } else if (style.kind == SWF_FILL_GRADIENT) {
        SWF_GradientFillStyleData& g = style.gradient;
        if (!r.Need(4, "a gradient fill"))
            return false;
        g.kind = r.S32();
        int32_t entries;
        // Each entry is a ratio and a colour, 8 bytes, so once Count succeeds the loop below can
        // read without checks.
        if (!ReadMatrix(r, g.matrix, "a gradient fill") || !r.Count("gradient entry count", 8, entries))
            return false;
        g.entries.resize((size_t)entries);
        for (SWF_GradientEntry& e : g.entries) {
            e.ratio = r.S32();
            e.colour = r.U32();
        }
        // Must come after the entries are filled, since the texture is sampled from them.
        // SWF_FreeItem releases it with the shape.
        CSprite::SetupGradientTexture(&g);
    } else if (style.kind == SWF_FILL_BITMAP) {
        SWF_BitmapFillStyleData& b = style.bitmap;
        if (!r.Need(8, "a bitmap fill"))
            return false;
        b.kind = r.S32();
        const int32_t id = r.S32();
        if (!ReadMatrix(r, b.matrix, "a bitmap fill"))
            return false;
        // The file names a bitmap by id, but the style keeps its index in the item list. With ids
        // 7, 3, 3 before it, id 3 gives index 1: the first match wins. If none matches, -1 stays
        // and the read goes on.
        b.item = -1;
        for (size_t i = 0; i < earlier.size() && b.item < 0; ++i)
            if (earlier[i]->id == id)
                b.item = (int32_t)i;
    }
    return true;
}

// Reads n points (float pairs).
void ReadPoints(CSWFReader& r, std::vector<SWF_Point>& out, int32_t n)
{
    out.resize((size_t)n);
    for (SWF_Point& p : out) {
        p.x = r.F32();
        p.y = r.F32();
    }
}

// Reads n words kept as 16-bit values.
void ReadWords16(CSWFReader& r, std::vector<uint16_t>& out, int64_t n)
{
    // Each value takes a whole word in the data, of which the low 16 bits are kept. The count is
    // 64-bit because ReadMesh passes up to three times a 32-bit count.
    out.resize((size_t)n);
    for (uint16_t& v : out)
        v = (uint16_t)r.U32();
}

// Reads n 16-bit values, two to a word.
void ReadHalves(CSWFReader& r, std::vector<uint16_t>& out, int64_t n)
{
    out.resize((size_t)n);
    for (uint16_t& v : out) {
        const uint8_t* p = r.Here();
        // Low byte first: the bytes 34 12 (hex) give 0x1234. ReadMesh asks for an even number of
        // values, so the position moves by whole words.
        v = (uint16_t)(p[0] | p[1] << 8);
        r.Skip(2);
    }
}

// Every index below limit; else fails naming the array and the limit.
bool CheckIndices(CSWFReader& r, const std::vector<uint16_t>& indices, size_t limit, const char* what,
                  const char* target)
{
    // The values are unsigned, so one upper limit is enough. An empty array passes even with a
    // limit of 0.
    for (uint16_t index : indices)
        if (index >= limit)
            return r.Fail("%s refers to %s %u of %zu", what, target, (unsigned)index, limit);
    return true;
}

// Reads all counts first, proves the bytes of all arrays with one Need, then reads the arrays
// unchecked. The index checks come last, when the sizes of the vertex arrays are known.
bool ReadMesh(CSWFReader& r, int version, const SWF_SubShape& sub, SWF_Mesh& mesh)
{
    // Version 4 has five counts, version 5 adds the two of the fill fringe and version 6 the two
    // of the line fringe. Counts that are not read stay 0 and give empty arrays.
    const int countWords = 5 + (version >= 5 ? 2 : 0) + (version >= 6 ? 2 : 0);
    if (!r.Need(4 * (3 + (uint64_t)countWords), "a mesh head"))
        return false;
    mesh.p0 = r.S32();
    mesh.fillStyle = r.S32();
    mesh.lineStyle = r.S32();
    int32_t n[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < countWords; ++i) {
        n[i] = r.S32();
        if (n[i] < 0)
            return r.Fail("mesh count %d is %d", i, n[i]);
    }
    // Bytes of each array: points 8, pairs 8, triangles 12, 16-bit pairs 4.
    static const uint64_t kBytes[9] = {8, 8, 12, 8, 12, 4, 8, 4, 8};
    // Four fill points and two fill triangles alone make 4 * 8 + 2 * 12 = 56 bytes. Nine
    // non-negative 32-bit counts times at most 12 cannot overflow 64 bits.
    uint64_t total = 0;
    for (int i = 0; i < 9; ++i)
        total += (uint64_t)n[i] * kBytes[i];
    if (!r.Need(total, "the mesh arrays"))
        return false;
    // -1 is let through, so code that uses the index must test for it first. The styles must
    // already be read, which ReadShape does before its meshes.
    if (mesh.fillStyle < -1 || mesh.fillStyle >= (int32_t)sub.fills.size())
        return r.Fail("fill style %d is past the %zu fill styles", mesh.fillStyle, sub.fills.size());
    if (mesh.lineStyle < -1 || mesh.lineStyle >= (int32_t)sub.lines.size())
        return r.Fail("line style %d is past the %zu line styles", mesh.lineStyle, sub.lines.size());
    // The order of these reads is the order of the arrays in the data and of the counts in n.
    ReadPoints(r, mesh.fillVerts, n[0]);
    ReadWords16(r, mesh.pairs, 2 * (int64_t)n[1]);
    ReadWords16(r, mesh.fillTris, 3 * (int64_t)n[2]);
    ReadPoints(r, mesh.lineVerts, n[3]);
    ReadWords16(r, mesh.lineTris, 3 * (int64_t)n[4]);
    ReadHalves(r, mesh.fillFringeEdges, 2 * (int64_t)n[5]);
    ReadPoints(r, mesh.fillFringeOffsets, n[6]);
    ReadHalves(r, mesh.lineFringeEdges, 2 * (int64_t)n[7]);
    ReadPoints(r, mesh.lineFringeOffsets, n[8]);
    // A fringe edge joins two vertices and their fringe vertices, so it needs both.
    const size_t fillFringe = std::min(mesh.fillVerts.size(), mesh.fillFringeOffsets.size());
    // With 10 line vertices and 8 offsets, edges may only use indices 0 to 7.
    const size_t lineFringe = std::min(mesh.lineVerts.size(), mesh.lineFringeOffsets.size());
    return CheckIndices(r, mesh.fillTris, mesh.fillVerts.size(), "a fill triangle", "vertex") &&
           CheckIndices(r, mesh.lineTris, mesh.lineVerts.size(), "a line triangle", "line vertex") &&
           CheckIndices(r, mesh.fillFringeEdges, fillFringe, "a fill fringe edge", "fringe vertex") &&
           CheckIndices(r, mesh.lineFringeEdges, lineFringe, "a line fringe edge", "line fringe vertex");
}

bool ReadShape(CSWFReader& r, int version, const std::vector<SWF_Item*>& earlier, int itemIndex, SWF_Shape& shape)
{
    int32_t subs;
    if (!r.Need(16, "a shape"))
        return false;
    for (int32_t& h : shape.header)
        h = r.S32();
    // 12 bytes are the three counts that open each sub-shape, the least it can take.
    if (!r.Count("sub-shape count", 12, subs))
        return false;
    shape.subShapes.resize((size_t)subs);
    for (int32_t s = 0; s < subs; ++s) {
        SWF_SubShape& sub = shape.subShapes[(size_t)s];
        r.Where("item %d, sub-shape %d", itemIndex, s);
        int32_t fills, lines, meshes;
        // All three counts stand before the first style. Each is tested only against its smallest
        // element here; the reads below check again as they go.
        if (!r.Count("fill style count", 4, fills) || !r.Count("line style count", 4, lines) ||
            !r.Count("mesh count", 4, meshes))
            return false;
        sub.fills.resize((size_t)fills);
        for (int32_t f = 0; f < fills; ++f) {
            r.Where("item %d, sub-shape %d, fill style %d", itemIndex, s, f);
            if (!ReadFillStyle(r, earlier, sub.fills[(size_t)f]))
                return false;
        }
        // The loop above left the name of a fill style in the messages, so the place is set back.
        r.Where("item %d, sub-shape %d", itemIndex, s);
        if (!r.Need(4 * (uint64_t)lines, "the line styles"))
            return false;
        sub.lines.resize((size_t)lines);
        for (uint32_t& colour : sub.lines)
            colour = r.U32();
        sub.meshes.resize((size_t)meshes);
        for (int32_t m = 0; m < meshes; ++m) {
            r.Where("item %d, sub-shape %d, mesh %d", itemIndex, s, m);
            if (!ReadMesh(r, version, sub, sub.meshes[(size_t)m]))
                return false;
        }
    }
    return true;
}

// Reads six words and up to three blobs that lie back to back, then hands them over for decoding.
bool ReadBitmap(CSWFReader& r, const uint8_t* tables, int tablesLength, SWF_Item& item)
{
    if (!r.Need(24, "a bitmap"))
        return false;
    const int32_t format = r.S32(), width = r.S32(), height = r.S32();
    // The values of a brace list are evaluated from left to right, so the words are read in order;
    // as arguments of a function call they would have no fixed order.
    const int32_t lengths[3] = {r.S32(), r.S32(), r.S32()};
    uint64_t total = 0;
    // A negative length counts as 0 here and leaves its blob pointer null below.
    for (int32_t n : lengths)
        total += n > 0 ? (uint64_t)n : 0;
    if (!r.Need(total, "the bitmap data"))
        return false;
    const uint8_t* blobs[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i)
        if (lengths[i] > 0) {
            blobs[i] = r.Here();
            r.Skip((uint64_t)lengths[i]);
        }
    // Only the end of the last blob is padded: lengths 5, 0 and 2 take 7 bytes and one of padding
    // when they start on a multiple of 4.
    r.Align();
    // A bitmap that does not decode is no read error: it is left without a texture, and the rest
    // of the data is still read.
    CSprite::SetupBitmapTexture(&item.bitmap, format, width, height, lengths[0], lengths[1], lengths[2], blobs[0],
                                blobs[1], blobs[2], tables, tablesLength);
    return true;
}

bool ReadItems(CSWFReader& r, int version, const uint8_t* tables, int tablesLength, std::vector<SWF_Item*>& items)
{
    int32_t count;
    r.Where("items");
    if (!r.Count("item count", 8, count))
        return false;
    items.reserve((size_t)count);
    for (int32_t i = 0; i < count; ++i) {
        r.Where("item %d", i);
        if (!r.Need(8, "an item"))
            return false;
        // Owned by nobody until push_back, so no return may come between the two.
        auto* item = new SWF_Item;
        item->kind = r.S32();
        item->id = r.S32();
        bool ok = true;
        // An item of another kind has only its two words read but still gets its place in the
        // list, which keeps the indices of later items right.
        if (item->kind == SWF_ITEM_BITMAP)
            ok = ReadBitmap(r, tables, tablesLength, *item);
        else if (item->kind == SWF_ITEM_SHAPE)
            ok = ReadShape(r, version, items, i, item->shape);
        // The item goes into the list first, so that a failure releases its textures too.
        items.push_back(item);
        if (!ok)
            return false;
    }
    return true;
}

// Reads min x, max x, min y, max y in twips as pixels.
void ReadBounds(CSWFReader& r, float& minX, float& maxX, float& minY, float& maxY)
{
    minX = (float)r.S32() * g_SWF_twipscale;
    maxX = (float)r.S32() * g_SWF_twipscale;
    minY = (float)r.S32() * g_SWF_twipscale;
    maxY = (float)r.S32() * g_SWF_twipscale;
}

// Reads without checks of its own: ReadTimeline has made sure of kObjectBytes for each object.
bool ReadObject(CSWFReader& r, size_t itemCount, SWF_TimelineObject& o)
{
    o.kind = r.S32();
    o.item = r.S32();
    o.depth = r.S32();
    o.clipDepth = r.S32();
    for (int32_t& m : o.multiply)
        m = r.S32();
    for (int32_t& a : o.add)
        a = r.S32();
    // The fringe fades the add colour out with the edge: its alpha is 0.
    for (int c = 0; c < 3; ++c)
        o.fringeAdd[c] = o.add[c];
    o.fringeAdd[3] = 0;
    ReadBounds(r, o.minX, o.maxX, o.minY, o.maxY);
    const SWF_Matrix2D m = TakeMatrix(r);
    // The 2D matrix widened to 4 x 4: a, b and c, d open the first two groups of four, z is
    // unchanged, and the translation stands in the last group.
    o.matrix = kzMatrix{{m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1}};
    // For kind 0 the item word is not checked, so it must not be used as an index. The negative
    // test comes before the cast, which would turn -1 into a huge number.
    if (o.kind != 0 && (o.item < 0 || (size_t)o.item >= itemCount))
        return r.Fail("item %d is past the %zu items", o.item, itemCount);
    return true;
}

bool ReadTimeline(CSWFReader& r, size_t itemCount, SWF_Timeline& t)
{
    r.Where("timeline");
    if (!r.Need(36, "the timeline head"))
        return false;
    t.first = r.S32();
    t.numFrames = r.S32();
    ReadBounds(r, t.minX, t.maxX, t.minY, t.maxY);
    t.numMasks = r.S32();
    t.maskWidth = r.S32();
    t.maskHeight = r.S32();
    if (t.numFrames < 0)
        return r.Fail("frame count %d is negative", t.numFrames);
    // Every frame has at least its object count and bounds.
    if ((uint64_t)t.numFrames * 20 > r.Left())
        return r.Fail("%d frames need more than the %llu bytes left", t.numFrames, (unsigned long long)r.Left());
    t.frames.resize((size_t)t.numFrames);
    for (int32_t f = 0; f < t.numFrames; ++f) {
        SWF_TimelineFrame& frame = t.frames[(size_t)f];
        r.Where("frame %d", f);
        int32_t objects;
        // The element size is 0 because the frame bounds lie between the count and the objects;
        // the objects are checked once the bounds are read.
        if (!r.Count("object count", 0, objects) || !r.Need(16, "the frame bounds"))
            return false;
        ReadBounds(r, frame.minX, frame.maxX, frame.minY, frame.maxY);
        if (!r.Need((uint64_t)objects * kObjectBytes, "the objects"))
            return false;
        frame.objects.resize((size_t)objects);
        for (int32_t o = 0; o < objects; ++o) {
            r.Where("frame %d, object %d", f, o);
            if (!ReadObject(r, itemCount, frame.objects[(size_t)o]))
                return false;
        }
    }
    return true;
}

// Collects the place and length of each mask blob without copying, so the caller's data must
// outlive any use of out.maskBlobs.
bool ReadMasks(CSWFReader& r, const SWF_Timeline& t, SWF_Parsed& out)
{
    r.Where("masks");
    // A count of zero or less means no masks, and the mask size is then not looked at.
    if (t.numMasks <= 0)
        return true;
    if (t.maskWidth < 0 || t.maskHeight < 0)
        return r.Fail("mask size %d x %d is negative", t.maskWidth, t.maskHeight);
    // NOTE: the masks are allocated whole; the same bound as the masks of bitmap records.
    if ((uint64_t)t.maskWidth * (uint64_t)t.maskHeight * (uint64_t)t.numMasks > INT32_MAX)
        return r.Fail("%d masks of %d x %d pixels are too large", t.numMasks, t.maskWidth, t.maskHeight);
    // Each mask has at least its length word of 4 bytes.
    if ((uint64_t)t.numMasks * 4 > r.Left())
        return r.Fail("%d masks need more than the %llu bytes left", t.numMasks, (unsigned long long)r.Left());
    for (int32_t m = 0; m < t.numMasks; ++m) {
        r.Where("mask %d", m);
        int32_t length;
        if (!r.Count("byte length", 1, length))
            return false;
        out.maskBlobs.push_back(r.Here());
        out.maskLengths.push_back(length);
        r.Skip((uint64_t)length);
        r.Align();
    }
    return true;
}

} // namespace

// Releases an item with the textures it owns; null is accepted, and a negative texture id means
// there is none.
void SWF_FreeItem(SWF_Item* item)
{
    if (!item)
        return;
    if (item->kind == SWF_ITEM_BITMAP && item->bitmap.textureId >= 0)
        GR_Texture_Free(item->bitmap.textureId);
    // Empty for items that are not shapes. Bitmap fills are left out because their texture belongs
    // to the bitmap item they point to.
    for (SWF_SubShape& sub : item->shape.subShapes)
        for (SWF_FillStyle& fill : sub.fills)
            if (fill.kind == SWF_FILL_GRADIENT && fill.gradient.textureId >= 0)
                GR_Texture_Free(fill.gradient.textureId);
    delete item;
}

// Leaves the struct empty, so calling it again does nothing. The mask blobs are only forgotten, as
// their bytes belong to the caller.
void SWF_FreeParsed(SWF_Parsed& parsed)
{
    for (SWF_Item* item : parsed.items)
        SWF_FreeItem(item);
    parsed.items.clear();
    delete parsed.timeline;
    parsed.timeline = nullptr;
    parsed.maskBlobs.clear();
    parsed.maskLengths.clear();
}

bool SWF_Read(const uint8_t* data, size_t length, SWF_Parsed& out, std::string& error)
{
    // Frees what an earlier read left, so out must hold a valid or empty result on entry.
    SWF_FreeParsed(out);
    // Null data counts as length 0, so the header check fails before any byte is touched.
    CSWFReader r(data, data ? length : 0, error);
    r.Where("header");
    if (!r.Need(4, "the header"))
        return false;
    const int32_t first = r.S32();
    int32_t tablesLength = first;
    out.version = 4;
    // The top bit of the first word tells that a version word follows; the other 31 bits are the
    // table length. 0x80000010 means 16 bytes of tables and a version, while plain 16 means the
    // same tables and version 4.
    if (first < 0) {
        if (!r.Need(4, "the version"))
            return false;
        tablesLength = first & 0x7FFFFFFF;
        out.version = r.S32();
    }
    if (!r.Need((uint64_t)tablesLength, "the JPEG tables"))
        return false;
    const uint8_t* tables = tablesLength > 0 ? r.Here() : nullptr;
    r.Skip((uint64_t)tablesLength);
    r.Align();
    out.timeline = new SWF_Timeline;
    // Evaluated from left to right and stopped at the first failure, so the item count passed to
    // ReadTimeline is final, and ReadMasks sees a filled timeline.
    if (!ReadItems(r, out.version, tables, tablesLength, out.items) ||
        !ReadTimeline(r, out.items.size(), *out.timeline) || !ReadMasks(r, *out.timeline, out)) {
        SWF_FreeParsed(out);
        return false;
    }
    return true;
}
