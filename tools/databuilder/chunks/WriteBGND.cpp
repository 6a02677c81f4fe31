// Backgrounds chunk "BGND": per background its name, the three flags, its texture-page entry and
// the tile-set block (version word, tile geometry, the 64-bit frame time and the tile table).
//
// Section "backgrounds": [{name, image (none: no entry), group (""), transparent (false), smooth
// (false), preload (true), tileSet {version (2), tileWidth, tileHeight, borderX (0), borderY (0),
// columns, framesPerTile (1), count, frameTime (0, microseconds), tiles: [cell] (count x
// framesPerTile)}}], null for an empty slot. Without a tile set the record ends after a version
// word of 0.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "TexturePages.h"

#include <string>
#include <vector>

namespace
{
struct SBackground
{
    bool present = false;
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    int entry = -1; // label of the TPAG record, -1 for none
    bool tiled = false;
    uint32_t version = 2;
    int32_t geometry[5] = {}; // tile width, tile height, border x, border y, columns
    int32_t framesPerTile = 1;
    int32_t count = 0;
    int32_t frameTime = 0;
    std::vector<uint32_t> tiles;
};

bool ReadBackground(CBuildContext& ctx, CJsonObject& o, SBackground& b)
{
    b.name = o.RequireString("name");
    const std::string group = o.String("group", "");
    if (o.Has("image"))
    {
        CJsonObject image = o.Object("image", true);
        STexImage pixels;
        if (!DataBuilder_ReadImage(ctx, image, pixels))
            return false;
        image.Finish();
        b.entry = ctx.Shared<CTexturePages>().AddEntry(ctx, pixels, group, o.Field("group"));
    }
    b.transparent = o.Bool("transparent", false);
    b.smooth = o.Bool("smooth", false);
    b.preload = o.Bool("preload", true);
    if (!o.Has("tileSet"))
        return !ctx.Failed();
    b.tiled = true;
    CJsonObject t = o.Object("tileSet", true);
    b.version = t.Word("version", 2);
    if (!ctx.NewFormat())
        o.Unused("tileSet", "tile sets are read in the new format only");
    else if (b.version < 2)
        o.Unused("tileSet", "tile sets are read from version 2 on");
    b.geometry[0] = t.RequireInt("tileWidth", 0);
    b.geometry[1] = t.RequireInt("tileHeight", 0);
    b.geometry[2] = t.Int("borderX", 0, 0);
    b.geometry[3] = t.Int("borderY", 0, 0);
    b.geometry[4] = t.RequireInt("columns", 0);
    b.framesPerTile = t.Int("framesPerTile", 1, 0);
    b.count = t.RequireInt("count", 0);
    b.frameTime = t.Int("frameTime", 0, 0);
    CJsonArray tiles = t.Array("tiles", false);
    for (int i = 0; i < tiles.Size() && !ctx.Failed(); ++i)
        b.tiles.push_back(tiles.WordAt(i));
    if (!ctx.Failed() && (int64_t)b.tiles.size() != (int64_t)b.count * b.framesPerTile)
        return ctx.Fail(t.Field("tiles"), "needs count x framesPerTile = " +
                                              std::to_string((int64_t)b.count * b.framesPerTile) + " cells");
    t.Finish();
    return !ctx.Failed();
}

void PutBackground(CChunkBuffer& out, const SBackground& b, const std::string& field)
{
    out.PutText(b.name, field + ".name");
    for (bool flag : {b.transparent, b.smooth, b.preload})
        out.PutS32(flag ? 1 : 0);
    if (b.entry >= 0)
        out.PutOffset(b.entry, 0, field + ".entry");
    else
        out.PutNullOffset(field + ".entry");
    if (!b.tiled)
    {
        out.Put32(0);
        return;
    }
    out.PutCount(b.version, field + ".tileVersion");
    for (int32_t v : b.geometry)
        out.PutS32(v);
    out.PutCount(static_cast<uint32_t>(b.framesPerTile), field + ".framesPerTile");
    out.PutCount(static_cast<uint32_t>(b.count), field + ".tileCount");
    out.Put32(0);
    out.PutS32(b.frameTime); // 64-bit, little-endian
    out.PutS32(0);
    for (uint32_t cell : b.tiles)
        out.Put32(cell);
}
} // namespace

bool DataBuilder_WriteBGND(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("backgrounds"), "backgrounds");
    std::vector<SBackground> backgrounds(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        backgrounds[(size_t)i].present = true;
        if (ReadBackground(ctx, o, backgrounds[(size_t)i]))
            o.Finish();
    }
    if (ctx.Failed())
        return false;
    std::vector<bool> present;
    for (const SBackground& b : backgrounds)
        present.push_back(b.present);
    std::vector<int> records = out.PutOffsetList(present, "BGND");
    for (size_t i = 0; i < backgrounds.size(); ++i)
    {
        if (!backgrounds[i].present)
            continue;
        out.Bind(records[i]);
        PutBackground(out, backgrounds[i], "BGND[" + std::to_string(i) + "]");
    }
    return true;
}
