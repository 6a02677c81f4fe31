// Vector sprite data. Description (coordinates in twips, 20 to the pixel; a colour is a word
// 0xAABBGGRR, red in the low byte; a matrix is [a, c, tx, b, d, ty] with x' = a x + c y + tx,
// y' = b x + d y + ty; bounds are [minX, maxX, minY, maxY]):
//
// {version (6; 4, 5 or 6: fringe counts of fills from 5, of lines from 6),
//  items: [{kind "bitmap", id, file (PNG, or JPEG: sharedTables (false) moves its quantisation
//           and Huffman tables into the data's shared tables; alpha: an image of its size whose
//           alpha becomes a zlib plane) | width, height, rgba (inline pixels, written direct)}
//        | {kind "shape", id, header ([0, 0, 0, 0]), subShapes: [{fills, lines, meshes}]}],
//  timeline: {first (0), bounds, frames: [{bounds (the timeline's), objects: [{kind (1), item
//             (an index into items), depth, clipDepth (0), multiply ([256, 256, 256, 256]), add
//             ([0, 0, 0, 0]), bounds (the frame's), matrix (identity)}]}]},
//  masks: [image] (none; all of one size, solid where alpha is not 0)}
//
// fills: [{kind "solid", colour} | {kind "gradient", type ("linear" or "radial"), matrix,
//          entries: [{ratio 0..255, colour}]} | {kind "bitmap", bitmap (an earlier bitmap's id),
//          fillKind (0; 0 and 2 repeat, 1 and 3 clamp), matrix}]; lines: [colour];
// meshes: [{fill (-1), line (-1), p0 (0), vertices, pairs, triangles, lineVertices,
//           lineTriangles, fringeEdges, fringeOffsets, lineFringeEdges, lineFringeOffsets}]
// with points as [x, y], triangles as [i, j, k] and pairs and edges as [i, j] (all empty when
// left out). Every index is checked, so the data written is always well formed.
#include "VectorSprite.h"

#include "BuildContext.h"
#include "JsonReader.h"
#include "TextureImages.h"

#include <json-c/json.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// These numbers are written into the data as each item's kind word, so they are part of the
// format. WriteItems also keeps them in SVectorState::kinds, which is how WriteFill tells a bitmap
// from a shape with the same id.
constexpr int kItemShape = 1, kItemBitmap = 2;
// WriteBitmap's first word, telling how the bytes after the six-word head are to be taken. The
// values are part of the format and are not consecutive, so a new case can't simply take the next
// number.
constexpr int kFormatSharedTables = 0, kFormatJPEG = 1, kFormatJPEGAlpha = 2, kFormatPNG = 3, kFormatDirect = 6;

// Appends little-endian values to a vector owned by the caller, which must outlive this object.
// Positions are offsets from the start of that vector, counting whatever it held before.
class CWords
{
public:
    explicit CWords(std::vector<uint8_t>& out) : m_out(out) {}
    // Lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Writes the float's bit pattern, not a converted number: 1.0f is 0x3F800000 and becomes 00 00
    // 80 3F. The copy through memcpy avoids the undefined behaviour of reading a float through an
    // integer pointer.
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void U16(uint16_t v)
    {
        m_out.push_back(static_cast<uint8_t>(v));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Bytes(const std::vector<uint8_t>& b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    // Pads with zeros to the next multiple of four of the whole vector's size; a size that is
    // already a multiple stays as it is. Needed after byte data of free length, so that the next
    // word starts on a four-byte boundary.
    void Align()
    {
        while (m_out.size() % 4)
            m_out.push_back(0);
    }
    size_t Size() const { return m_out.size(); }
    // Overwrites a word written earlier, in U32's byte order. The four bytes at this offset must
    // already exist, as the vector is not grown here.
    void Patch(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    std::vector<uint8_t>& m_out;
};

// A JSON array of exactly n values, each read with at(array, i).
template <class T, class F>
std::vector<T> Values(CBuildContext& ctx, json_object* value, const std::string& path, int n, const char* what, F at)
{
    // After an error the result may be empty or shorter than n, so callers check ctx.Failed()
    // before they index into it. Without an error it has exactly n values.
    CJsonArray a(ctx, value, path);
    std::vector<T> out;
    // An error already in the context is kept, so the first cause is reported and not a wrong
    // count that follows from it.
    if (a.Size() != n && !ctx.Failed())
    {
        ctx.Fail(path, "expected " + std::to_string(n) + what);
        return out;
    }
    for (int i = 0; i < a.Size() && !ctx.Failed(); ++i)
        out.push_back(at(a, i));
    return out;
}

std::vector<float> Floats(CBuildContext& ctx, json_object* value, const std::string& path, int n)
{
    return Values<float>(ctx, value, path, n, " numbers", [](CJsonArray& a, int i) { return a.FloatAt(i); });
}

std::vector<int32_t> Ints(CBuildContext& ctx, json_object* value, const std::string& path, int n, int32_t min,
                          int32_t max)
{
    // The range applies to each value alone; rules between values, such as an index against a
    // list's length, are left to the caller (see Tuples).
    return Values<int32_t>(ctx, value, path, n, " integers",
                           [=](CJsonArray& a, int i) { return a.IntAt(i, min, max); });
}

// An optional matrix field, identity when absent.
std::vector<float> Matrix(CBuildContext& ctx, CJsonObject& o)
{
    // In the order [a, c, tx, b, d, ty] the ones stand at places 0 and 4, which gives x' = x and
    // y' = y.
    if (!o.Has("matrix"))
        return {1, 0, 0, 0, 1, 0};
    CJsonArray a = o.Array("matrix", true);
    return Floats(ctx, a.Value(), a.Path(), 6);
}

// Takes the six values of Matrix() and fills them up to nine words, 36 bytes. The three zeros must
// stay, since whatever follows the matrix is found after them.
void PutMatrix(CWords& w, const std::vector<float>& m)
{
    for (float f : m)
        w.F32(f);
    for (int i = 0; i < 3; ++i)
        w.U32(0); // not read
}

// Bounds [minX, maxX, minY, maxY] in twips; def when absent.
std::vector<int32_t> Bounds(CBuildContext& ctx, CJsonObject& o, const std::vector<int32_t>& def, bool required)
{
    // Lets bounds be inherited: an object without its own gets its frame's, and a frame without
    // its own gets the timeline's. Only the timeline passes required, having nothing to inherit
    // from.
    if (!required && !o.Has("bounds"))
        return def;
    CJsonArray a = o.Array("bounds", true);
    return Ints(ctx, a.Value(), a.Path(), 4, INT32_MIN, INT32_MAX);
}


// A JPEG's segments: with split, its DQT and DHT segments (before the scan) go to tables
// (framed by start and end markers) and the rest stays in data. Also its size, from the frame
// header. False when it is no JPEG.
bool WalkJPEG(const std::vector<uint8_t>& jpeg, bool split, std::vector<uint8_t>& tables, std::vector<uint8_t>& data,
              int& width, int& height)
{
    // Four bytes are the least that hold a start and an end marker; FF D8 is the start marker of
    // every JPEG.
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    // Both outputs get their own start marker, so that each is framed like a JPEG stream. Even
    // when no table segment is found, tables ends up as FF D8 FF D9 and is not empty, which
    // WriteBitmap relies on when it compares tables.
    tables = {0xFF, 0xD8};
    data = {0xFF, 0xD8};
    size_t at = 2;
    // Each turn handles one segment: FF, the marker, a two-byte big-endian length, then the
    // payload. The condition keeps the four head bytes inside the file.
    while (at + 4 <= jpeg.size())
    {
        if (jpeg[at] != 0xFF)
            return false;
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xDA) // the scan: everything from here stays
            break;
        // The length counts its own two bytes but not the marker, so it is at least 2 and the
        // segment takes 2 + length bytes. With length bytes 00 43 it is 67, and the walk moves on
        // by 69. A segment reaching past the end of the file is refused before anything is copied.
        const size_t length = static_cast<size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return false;
        // The frame headers are C0 to CF without C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions), which share the range but hold no image size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The size lies behind the marker, the length and one precision byte: height at 5 and
        // width at 7. A length of at least 7 means that the last byte read, at + 8, is inside the
        // segment checked above.
        if (frame && length >= 7)
        {
            height = jpeg[at + 5] << 8 | jpeg[at + 6];
            width = jpeg[at + 7] << 8 | jpeg[at + 8];
        }
        std::vector<uint8_t>& to = split && (marker == 0xDB || marker == 0xC4) ? tables : data;
        to.insert(to.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + 2 + length));
        at += 2 + length;
    }
    // Copies the scan with all that follows it. Entropy-coded data has no segment lengths to walk
    // by, so the loop must stop before it.
    data.insert(data.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
    tables.push_back(0xFF);
    tables.push_back(0xD9);
    // The caller passes both sizes in as 0, so a file without a frame header fails here, as does
    // one whose header gives a zero side.
    return width > 0 && height > 0;
}

// Makes a zlib stream at the highest compression level. compressBound gives the worst-case size
// for the buffer; compress2 then sets size to the length really used, and the vector is cut to it.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// What the items share while they are written in order: WriteBitmap fills sharedTables, WriteItems
// adds to ids and kinds, and WriteFill and WriteMesh read them and the version. ids and kinds run
// in parallel, one entry for each finished item.
struct SVectorState
{
    int version = 6;
    std::vector<uint8_t> sharedTables; // empty: none
    std::vector<int32_t> ids;          // per item
    std::vector<int32_t> kinds;
};

// Picks the format from the file's content, not its name, gathers the data and the optional alpha
// plane, and only then writes. An error therefore leaves no half-written bitmap in w.
bool WriteBitmap(CBuildContext& ctx, CJsonObject& o, SVectorState& st, CWords& w)
{
    int32_t format = kFormatDirect, width = 0, height = 0;
    std::vector<uint8_t> data, alpha;
    if (o.Has("file"))
    {
        const std::string name = o.RequireString("file");
        const bool shared = o.Bool("sharedTables", false);
        if (ctx.Failed())
            return false;
        // A name starting with a slash is taken as it stands, and others are relative to the base
        // directory. An empty name stays empty instead of turning into the directory itself.
        const std::string path = name.empty() || name[0] == '/' ? name : ctx.BaseDir() + "/" + name;
        bool read = false;
        const std::vector<uint8_t> file = DataBuilder_ReadFile(path, read);
        if (!read)
            return ctx.Fail(o.Field("file"), "cannot read " + path);
        std::vector<uint8_t> tables;
        if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8)
        {
            std::vector<uint8_t> split;
            // Also called when no tables are shared, since it finds the size and rejects a broken
            // file; the split result is then left aside and the whole file is stored.
            if (!WalkJPEG(file, shared, tables, split, width, height))
                return ctx.Fail(o.Field("file"), path + " is not a JPEG file the builder can read");
            format = kFormatJPEG;
            data = file;
            if (shared)
            {
                // The data has room for one block of tables, so every bitmap that uses it must
                // have byte-identical DQT and DHT segments in the same order. The first such
                // bitmap sets the block and later ones must match it.
                if (!st.sharedTables.empty() && st.sharedTables != tables)
                    return ctx.Fail(o.Field("sharedTables"), "the tables differ from an earlier bitmap's");
                st.sharedTables = tables;
                format = kFormatSharedTables;
                data = split;
            }
            if (o.Has("alpha"))
            {
                CJsonObject a = o.Object("alpha", true);
                STexImage image;
                if (!DataBuilder_ReadImage(ctx, a, image) || !a.Finish())
                    return false;
                // The plane holds one byte per pixel and carries no size of its own, so it has to
                // match the JPEG's width and height exactly.
                if (image.width != width || image.height != height)
                    return ctx.Fail(o.Field("alpha"), "is not " + std::to_string(width) + " x " +
                                                          std::to_string(height) + " like the JPEG");
                if (shared)
                    return ctx.Fail(o.Field("alpha"), "not with shared tables");
                std::vector<uint8_t> plane;
                // Alpha is the fourth byte of each RGBA pixel: a 2 x 2 image has 16 bytes, and
                // those at 3, 7, 11 and 15 make a four-byte plane before compression.
                for (size_t i = 3; i < image.rgba.size(); i += 4)
                    plane.push_back(image.rgba[i]);
                alpha = Deflate(plane);
                format = kFormatJPEGAlpha;
            }
        }
        else
        {
            o.Forbid("sharedTables", "only for JPEG files");
            o.Forbid("alpha", "only for JPEG files");
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            // Only the header is read, to get the size; the file's bytes are stored unchanged and
            // no pixels are decoded here. As the read is never finished, png_image_free has to
            // release libpng's state.
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
                return ctx.Fail(o.Field("file"), path + " is neither PNG nor JPEG: " + image.message);
            width = static_cast<int32_t>(image.width);
            height = static_cast<int32_t>(image.height);
            png_image_free(&image);
            format = kFormatPNG;
            data = file;
        }
    }
    else
    {
        STexImage image;
        // The size and pixels are fields of the item itself here, so the image is read from o and
        // not from a nested object.
        if (!DataBuilder_ReadImage(ctx, o, image))
            return false;
        width = image.width;
        height = image.height;
        data = image.rgba;
    }
    if (ctx.Failed())
        return false;
    // The six-word head: format, width, height, data length, alpha length and a zero. The lengths
    // leave out the padding, which comes once, after the alpha: 5 data bytes and 2 alpha bytes are
    // followed by one zero byte. The alpha thus starts directly behind the data.
    for (int32_t v : {format, width, height, static_cast<int32_t>(data.size()), static_cast<int32_t>(alpha.size()), 0})
        w.S32(v);
    w.Bytes(data);
    w.Bytes(alpha);
    w.Align();
    return true;
}

// Each fill starts with a word for its kind: 1 solid, 2 gradient, 3 bitmap. The words after it
// differ in number between kinds, so the order written here is the only thing that lets a reader
// find the next fill.
bool WriteFill(CBuildContext& ctx, CJsonObject& f, const SVectorState& st, CWords& w)
{
    const std::string kind = f.RequireString("kind");
    if (kind == "solid")
    {
        w.S32(1);
        w.U32(f.Word("colour", 0xFF000000u));
        return !ctx.Failed();
    }
    if (kind == "gradient")
    {
        const std::string type = f.String("type", "linear");
        if (!ctx.Failed() && type != "linear" && type != "radial")
            return ctx.Fail(f.Field("type"), "expected \"linear\" or \"radial\"");
        const std::vector<float> m = Matrix(ctx, f);
        CJsonArray entries = f.Array("entries", true);
        w.S32(2);
        w.S32(type == "linear" ? 0 : 1);
        PutMatrix(w, m);
        // The entry count is written before the entries are checked. If one is bad the context has
        // failed, and DataBuilder_ReadVector drops the whole body, so the partial record goes
        // nowhere.
        w.S32(entries.Size());
        for (int i = 0; i < entries.Size() && !ctx.Failed(); ++i)
        {
            CJsonObject e = entries.ObjectAt(i);
            w.S32(e.RequireInt("ratio", 0, 255));
            w.U32(e.Word("colour", 0xFF000000u));
            e.Finish();
        }
        return !ctx.Failed();
    }
    if (kind == "bitmap")
    {
        const int32_t fillKind = f.Int("fillKind", 0, 0, 3);
        const int32_t id = f.RequireInt("bitmap");
        const std::vector<float> m = Matrix(ctx, f);
        if (ctx.Failed())
            return false;
        bool found = false;
        // WriteItems records an item only once it is written, so just the bitmaps before this
        // shape can match. The kind is compared too: a shape with id 7 does not satisfy a fill
        // that asks for bitmap 7.
        for (size_t i = 0; i < st.ids.size() && !found; ++i)
            found = st.ids[i] == id && st.kinds[i] == kItemBitmap;
        if (!found)
            return ctx.Fail(f.Field("bitmap"), "no earlier bitmap has id " + std::to_string(id));
        w.S32(3);
        w.S32(fillKind);
        w.S32(id);
        PutMatrix(w, m);
        return true;
    }
    // When "kind" itself could not be read, the context already holds that error and this message
    // would hide the cause.
    if (!ctx.Failed())
        ctx.Fail(f.Field("kind"), "expected \"solid\", \"gradient\" or \"bitmap\"");
    return false;
}

// An array field of tuples of n numbers: points (float) or indices below limit.
struct STuples
{
    std::vector<std::vector<float>> points;
    std::vector<std::vector<int32_t>> indices;
};

// Fills one of the two lists, chosen by points; limit matters only for indices. With limit 4, [0,
// 1, 3] passes and [0, 1, 4] fails, and with limit 0 any index fails. The lists a tuple refers to
// must therefore be read first.
STuples Tuples(CBuildContext& ctx, CJsonObject& o, const char* key, int n, bool points, int32_t limit)
{
    STuples t;
    CJsonArray a = o.Array(key, false);
    for (int i = 0; i < a.Size() && !ctx.Failed(); ++i)
    {
        if (points)
            t.points.push_back(Floats(ctx, a.At(i), a.ItemPath(i), n));
        else
        {
            // The upper end of 65535 holds whatever the limit is, so each index fits the 16-bit
            // form that WriteMesh uses for fringe edges.
            const std::vector<int32_t> v = Ints(ctx, a.At(i), a.ItemPath(i), n, 0, 65535);
            for (size_t k = 0; k < v.size() && !ctx.Failed(); ++k)
                if (v[k] >= limit)
                    ctx.Fail(a.ItemPath(i), "index " + std::to_string(v[k]) + " is past the " +
                                                std::to_string(limit) + " entries it refers to");
            t.indices.push_back(v);
        }
    }
    return t;
}

// Reads and checks the whole mesh before it writes a word. fills and lines are the list lengths of
// the enclosing sub-shape, which bound the mesh's style indices.
bool WriteMesh(CBuildContext& ctx, CJsonObject& m, int fills, int lines, int version, CWords& w)
{
    const int32_t p0 = m.Int("p0", 0);
    // -1 stands for no style and is the only value accepted when the sub-shape has no fills; the
    // line index works the same way.
    const int32_t fill = m.Int("fill", -1, -1, fills - 1);
    const int32_t line = m.Int("line", -1, -1, lines - 1);
    const STuples verts = Tuples(ctx, m, "vertices", 2, true, 0);
    const STuples lineVerts = Tuples(ctx, m, "lineVertices", 2, true, 0);
    const STuples fringeOffsets = Tuples(ctx, m, "fringeOffsets", 2, true, 0);
    const STuples lineFringeOffsets = Tuples(ctx, m, "lineFringeOffsets", 2, true, 0);
    const int32_t nv = static_cast<int32_t>(verts.points.size()), nl = static_cast<int32_t>(lineVerts.points.size());
    // The limit of 65536 lies above what Ints lets through, so pairs are held to the 16-bit range
    // but not checked against the vertex count.
    const STuples pairs = Tuples(ctx, m, "pairs", 2, false, 65536);
    const STuples tris = Tuples(ctx, m, "triangles", 3, false, nv);
    const STuples lineTris = Tuples(ctx, m, "lineTriangles", 3, false, nl);
    // A fringe index must be valid both as a vertex and as an offset, so the shorter list sets the
    // limit. With 10 vertices and 4 offsets, indices 0 to 3 are accepted.
    const int32_t nf = std::min(nv, static_cast<int32_t>(fringeOffsets.points.size()));
    const int32_t nlf = std::min(nl, static_cast<int32_t>(lineFringeOffsets.points.size()));
    const STuples edges = Tuples(ctx, m, "fringeEdges", 2, false, nf);
    const STuples lineEdges = Tuples(ctx, m, "lineFringeEdges", 2, false, nlf);
    if (ctx.Failed())
        return false;
    // Offsets without edges are refused as well: an older version has no count word for either
    // list, so a reader could not know that their bytes are there.
    if (version < 5 && (!edges.indices.empty() || !fringeOffsets.points.empty()))
        return ctx.Fail(m.Field("fringeEdges"), "fill fringes need version 5 or above");
    if (version < 6 && (!lineEdges.indices.empty() || !lineFringeOffsets.points.empty()))
        return ctx.Fail(m.Field("lineFringeEdges"), "line fringes need version 6");
    for (int32_t v : {p0, fill, line})
        w.S32(v);
    // All counts come before all arrays, and their number depends on the version: 5 words in
    // version 4, 7 in version 5 and 9 in version 6. Their order must match the order in which the
    // arrays are written below.
    std::vector<size_t> counts = {verts.points.size(), pairs.indices.size(), tris.indices.size(),
                                  lineVerts.points.size(), lineTris.indices.size()};
    if (version >= 5)
        counts.insert(counts.end(), {edges.indices.size(), fringeOffsets.points.size()});
    if (version >= 6)
        counts.insert(counts.end(), {lineEdges.indices.size(), lineFringeOffsets.points.size()});
    for (size_t c : counts)
        w.S32(static_cast<int32_t>(c));
    auto points = [&](const STuples& t) {
        for (const std::vector<float>& p : t.points)
            for (float f : p)
                w.F32(f);
    };
    auto words = [&](const STuples& t) {
        for (const std::vector<int32_t>& p : t.indices)
            for (int32_t i : p)
                w.S32(i);
    };
    // Two 16-bit indices make one edge of four bytes, so the floats that follow stay on a
    // four-byte boundary without padding.
    auto halves = [&](const STuples& t) {
        for (const std::vector<int32_t>& p : t.indices)
            for (int32_t i : p)
                w.U16(static_cast<uint16_t>(i));
    };
    points(verts);
    words(pairs);
    words(tris);
    points(lineVerts);
    words(lineTris);
    // No version test is needed from here on: for versions without fringes the checks above made
    // sure that these lists are empty, so nothing is written.
    halves(edges);
    points(fringeOffsets);
    halves(lineEdges);
    points(lineFringeOffsets);
    return true;
}

// Writes the header's four words and the sub-shape count, then for each sub-shape three counts
// followed by its fills, lines and meshes.
bool WriteShape(CBuildContext& ctx, CJsonObject& o, const SVectorState& st, CWords& w)
{
    std::vector<int32_t> header = {0, 0, 0, 0};
    if (o.Has("header"))
    {
        CJsonArray h = o.Array("header", true);
        header = Ints(ctx, h.Value(), h.Path(), 4, INT32_MIN, INT32_MAX);
    }
    CJsonArray subs = o.Array("subShapes", true);
    if (ctx.Failed())
        return false;
    for (int32_t v : header)
        w.S32(v);
    w.S32(subs.Size());
    for (int s = 0; s < subs.Size() && !ctx.Failed(); ++s)
    {
        CJsonObject sub = subs.ObjectAt(s);
        CJsonArray fills = sub.Array("fills", false);
        CJsonArray lines = sub.Array("lines", false);
        CJsonArray meshes = sub.Array("meshes", false);
        w.S32(fills.Size());
        w.S32(lines.Size());
        w.S32(meshes.Size());
        for (int f = 0; f < fills.Size() && !ctx.Failed(); ++f)
        {
            CJsonObject fill = fills.ObjectAt(f);
            // A false result is not passed on directly; the failure is in the context, which ends
            // the loops and makes the final return false.
            if (WriteFill(ctx, fill, st, w))
                fill.Finish();
        }
        for (int l = 0; l < lines.Size() && !ctx.Failed(); ++l)
            w.U32(lines.WordAt(l));
        for (int m = 0; m < meshes.Size() && !ctx.Failed(); ++m)
        {
            CJsonObject mesh = meshes.ObjectAt(m);
            if (WriteMesh(ctx, mesh, fills.Size(), lines.Size(), st.version, w))
                mesh.Finish();
        }
        sub.Finish();
    }
    return !ctx.Failed();
}

// The position in this list is what a timeline object's "item" refers to, while fills refer to a
// bitmap by its id.
bool WriteItems(CBuildContext& ctx, CJsonArray& items, SVectorState& st, CWords& w)
{
    w.S32(items.Size());
    for (int i = 0; i < items.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject item = items.ObjectAt(i);
        const std::string kind = item.RequireString("kind");
        const int32_t id = item.RequireInt("id");
        if (ctx.Failed())
            return false;
        if (kind != "bitmap" && kind != "shape")
            return ctx.Fail(item.Field("kind"), "expected \"bitmap\" or \"shape\"");
        const int32_t k = kind == "shape" ? kItemShape : kItemBitmap;
        w.S32(k);
        w.S32(id);
        if (!(k == kItemShape ? WriteShape(ctx, item, st, w) : WriteBitmap(ctx, item, st, w)))
            return false;
        // Added after the item is written, so an item can't refer to itself, and ids.size() ends
        // up as the item count that WriteTimeline checks against.
        st.ids.push_back(id);
        st.kinds.push_back(k);
        item.Finish();
    }
    return !ctx.Failed();
}

// Pixels of a bound in twips, truncated as the runner does.
int32_t Pixels(int32_t twips) { return static_cast<int32_t>(static_cast<float>(twips) * 0.05f); }

// Writes a nine-word head (first, frame count, four bounds, three mask words) and then the frames.
// It sets every field of facts but hasMasks, and hands back in maskHead where the mask words are,
// for WriteMasks to fill in.
bool WriteTimeline(CBuildContext& ctx, CJsonObject& t, size_t items, CWords& w, SVectorFacts& facts,
                   size_t& maskHead)
{
    const int32_t first = t.Int("first", 0);
    const std::vector<int32_t> bounds = Bounds(ctx, t, {}, true);
    CJsonArray frames = t.Array("frames", true);
    if (ctx.Failed())
        return false;
    w.S32(first);
    w.S32(frames.Size());
    for (int32_t b : bounds)
        w.S32(b);
    // An offset and not a pointer, since the vector may move its storage as the frames are
    // appended.
    maskHead = w.Size();
    for (int i = 0; i < 3; ++i)
        w.S32(0); // mask count and size, patched when masks follow
    facts.left = Pixels(bounds[0]);
    facts.right = Pixels(bounds[1]);
    facts.top = Pixels(bounds[2]);
    facts.bottom = Pixels(bounds[3]);
    // The size is the maximum x and y, not the extent of the box: bounds of 200 to 1000 twips in x
    // give left 10, right 50 and width 50. WriteMasks replaces it when there are masks.
    facts.width = facts.right;
    facts.height = facts.bottom;
    for (int f = 0; f < frames.Size() && !ctx.Failed(); ++f)
    {
        CJsonObject frame = frames.ObjectAt(f);
        const std::vector<int32_t> frameBounds = Bounds(ctx, frame, bounds, false);
        CJsonArray objects = frame.Array("objects", false);
        if (ctx.Failed())
            return false;
        w.S32(objects.Size());
        for (int32_t b : frameBounds)
            w.S32(b);
        for (int o = 0; o < objects.Size() && !ctx.Failed(); ++o)
        {
            CJsonObject obj = objects.ObjectAt(o);
            const int32_t kind = obj.Int("kind", 1);
            // With no items the upper limit would be -1, below the lower one; 0 keeps the range
            // valid, and the test that follows reports the real cause.
            const int32_t item = obj.RequireInt("item", 0, items > 0 ? static_cast<int32_t>(items) - 1 : 0);
            if (!ctx.Failed() && items == 0)
                return ctx.Fail(obj.Field("item"), "there are no items");
            const int32_t depth = obj.RequireInt("depth");
            const int32_t clipDepth = obj.Int("clipDepth", 0);
            std::vector<int32_t> multiply = {256, 256, 256, 256}, add = {0, 0, 0, 0};
            if (obj.Has("multiply"))
            {
                CJsonArray a = obj.Array("multiply", true);
                multiply = Ints(ctx, a.Value(), a.Path(), 4, INT32_MIN, INT32_MAX);
            }
            if (obj.Has("add"))
            {
                CJsonArray a = obj.Array("add", true);
                add = Ints(ctx, a.Value(), a.Path(), 4, INT32_MIN, INT32_MAX);
            }
            const std::vector<int32_t> objectBounds = Bounds(ctx, obj, frameBounds, false);
            const std::vector<float> m = Matrix(ctx, obj);
            if (ctx.Failed() || !obj.Finish())
                return false;
            // An object takes 25 words: these 4, then 4 each for multiply, add and bounds, and 9
            // for the matrix. There is no length word, so the size has to stay fixed.
            for (int32_t v : {kind, item, depth, clipDepth})
                w.S32(v);
            // The as_const calls give the three pointers one type, as objectBounds is const; a
            // braced list of mixed pointer types would not compile.
            for (const std::vector<int32_t>* list : {&std::as_const(multiply), &std::as_const(add), &objectBounds})
                for (int32_t v : *list)
                    w.S32(v);
            PutMatrix(w, m);
        }
        frame.Finish();
    }
    return t.Finish();
}

// Runs of up to 128 equal mask bytes: (value << 7) | (run - 1).
std::vector<uint8_t> RunLengths(const STexImage& image)
{
    // Bit 7 holds the value and the low seven bits the run less one, as a run is never empty. 300
    // solid pixels become runs of 128, 128 and 44, the bytes FF FF AB. Runs go on across row ends,
    // so the mask's width is needed to decode them.
    std::vector<uint8_t> out;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < n;)
    {
        const uint8_t value = image.rgba[i * 4 + 3] != 0 ? 1 : 0;
        size_t run = 1;
        while (run < 128 && i + run < n && (image.rgba[(i + run) * 4 + 3] != 0 ? 1 : 0) == value)
            ++run;
        out.push_back(static_cast<uint8_t>(value << 7 | (run - 1)));
        i += run;
    }
    return out;
}

// Must follow WriteTimeline on the same buffer: the masks come right after the frames, and
// maskHead points into the timeline's head.
bool WriteMasks(CBuildContext& ctx, CJsonObject& o, CWords& w, size_t maskHead, SVectorFacts& facts)
{
    CJsonArray masks = o.Array("masks", false);
    for (int i = 0; i < masks.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject m = masks.ObjectAt(i);
        STexImage image;
        if (!DataBuilder_ReadImage(ctx, m, image) || !m.Finish())
            return false;
        if (i == 0)
        {
            // The first mask sets the size for all, in place of the one taken from the timeline's
            // bounds, and the head has a single width and height for them.
            facts.width = image.width;
            facts.height = image.height;
        }
        else if (image.width != facts.width || image.height != facts.height)
            return ctx.Fail(masks.ItemPath(i), "is not " + std::to_string(facts.width) + " x " +
                                                   std::to_string(facts.height) + " like mask 0");
        const std::vector<uint8_t> runs = RunLengths(image);
        // The length is that of the runs alone; the padding after them puts the next mask's length
        // word on a four-byte boundary.
        w.S32(static_cast<int32_t>(runs.size()));
        w.Bytes(runs);
        w.Align();
    }
    // Without masks the three words keep the zeros written by WriteTimeline, and the size in facts
    // stays the timeline's.
    if (masks.Size() > 0)
    {
        facts.hasMasks = true;
        w.Patch(maskHead, static_cast<uint32_t>(masks.Size()));
        w.Patch(maskHead + 4, static_cast<uint32_t>(facts.width));
        w.Patch(maskHead + 8, static_cast<uint32_t>(facts.height));
    }
    return !ctx.Failed();
}
} // namespace

// Builds items, timeline and masks in a separate body, then writes the head, the shared tables and
// the body to out. Nothing reaches out until all three parts have succeeded.
bool DataBuilder_ReadVector(CBuildContext& ctx, CJsonObject& o, std::vector<uint8_t>& out, SVectorFacts& facts)
{
    SVectorState st;
    st.version = o.Int("version", 6, 4, 6);
    CJsonArray items = o.Array("items", true);
    CJsonObject timeline = o.Object("timeline", true);
    if (ctx.Failed())
        return false;
    // The items first: shared tables come from their bitmaps and go in front of them.
    std::vector<uint8_t> body;
    CWords b(body);
    if (!WriteItems(ctx, items, st, b))
        return false;
    size_t maskHead = 0;
    if (!WriteTimeline(ctx, timeline, st.ids.size(), b, facts, maskHead) ||
        !WriteMasks(ctx, o, b, maskHead, facts))
        return false;
    CWords w(out);
    const int32_t tablesLength = static_cast<int32_t>(st.sharedTables.size());
    // Version 4 starts with the bare table length. Later versions set the top bit of that word and
    // add a version word: 300 bytes of tables give 0x0000012C in version 4, but 0x8000012C
    // followed by 6 in version 6.
    if (st.version == 4)
        w.S32(tablesLength);
    else
    {
        w.U32(0x80000000u | static_cast<uint32_t>(tablesLength));
        w.S32(st.version);
    }
    w.Bytes(st.sharedTables);
    // Brings out to a multiple of four before the body is added. The body's own padding was
    // counted from its first byte, so its words stay on four-byte boundaries in out too.
    w.Align();
    out.insert(out.end(), body.begin(), body.end());
    return o.Finish();
}
