// Layer records: a common part {name, id, kind, depth, offsets, speeds, visible} and
// the content of the kind at byte 36. Layer ids must be unique within the room, and
// an instance may sit on one instance layer only: the runner keeps one layer per
// instance, so a second listing would silently move it.
#include "RoomLayers.h"

#include "BuildContext.h"
#include "JsonReader.h"

#include <set>

namespace
{
// Turns the layer descriptions of one room into binary records. DataBuilder_PutRoomLayers writes
// an offset list, then for each layer reads the common keys, writes the common words and hands
// over to the Put function of the layer's kind, which reads its own keys from the same JSON object
// and appends its content. The order of the Put calls is the record layout, so it cannot be
// changed freely. Errors are recorded in the context, and the loops test ctx.Failed() before
// taking the next item.
constexpr int kKindEmpty = 0;
// The kind numbers are stored in the layer record as they stand, so renumbering them changes the
// file format.
constexpr int kKindBackground = 1;
constexpr int kKindInstances = 2;
constexpr int kKindAssets = 3;
constexpr int kKindTilemap = 4;
// 16777216 cells, for example 4096 x 4096, which is still accepted because the test is "greater
// than". The limit also keeps the cell count well inside 32 bits.
constexpr int64_t kMaxTilemapCells = 1 << 24;

// Maps the kind's text to its stored number. After an error it returns kKindEmpty as a filler, for
// which the caller's switch writes no content.
int ReadKind(CBuildContext& ctx, CJsonObject& l)
{
    std::string kind = l.RequireString("kind");
    if (kind == "background") return kKindBackground;
    if (kind == "instances") return kKindInstances;
    if (kind == "assets") return kKindAssets;
    if (kind == "tilemap") return kKindTilemap;
    if (kind == "empty") return kKindEmpty;
    // When reading the key has itself failed, the error is already in the context, so no second
    // one is raised.
    if (!ctx.Failed())
        ctx.Fail(l.Field("kind"), "expected \"background\", \"instances\", \"assets\", \"tilemap\" or \"empty\"");
    return kKindEmpty;
}

// Reads the whole "background" object first and then writes ten words in record order, which
// differs from neither the defaults nor the presence of keys: an omitted key still takes its place
// in the record.
void PutBackground(CBuildContext& ctx, CChunkBuffer& out, CJsonObject& l, const std::string& field)
{
    CJsonObject b = l.Object("background", true);
    bool visible = b.Bool("visible", true);
    bool foreground = b.Bool("foreground", false);
    // The second -1 is the lowest value accepted, so a layer without a sprite passes -1 on to
    // PutIndex.
    int32_t sprite = b.Int("sprite", -1, -1);
    bool htiled = b.Bool("htiled", false);
    bool vtiled = b.Bool("vtiled", false);
    bool stretch = b.Bool("stretch", false);
    uint32_t colour = b.Word("colour", 0xFFFFFFFFu);
    float imageIndex = b.Float("imageIndex", 0.0f);
    float imageSpeed = b.Float("imageSpeed", 0.0f);
    int32_t speedType = b.Int("speedType", 0);
    b.Finish();
    out.PutS32(visible);
    out.PutS32(foreground);
    out.PutIndex(sprite, field + ".background.sprite");
    out.PutS32(htiled);
    out.PutS32(vtiled);
    out.PutS32(stretch);
    out.Put32(colour);
    out.PutF32(imageIndex);
    out.PutF32(imageSpeed);
    out.PutS32(speedType);
}

// Writes a count and then one instance id per list entry. The count goes out before the entries
// are checked, so an error midway leaves a list shorter than its count in out; the caller then
// reports failure.
void PutInstances(CBuildContext& ctx, CChunkBuffer& out, CJsonObject& l, const std::vector<int32_t>& ids,
                  std::set<int>& placed, const std::string& field)
{
    CJsonArray list = l.Array("instances", true);
    out.PutCount(static_cast<uint32_t>(list.Size()), field + ".instances.count");
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        int32_t at = list.IntAt(i, 0);
        if (ctx.Failed())
            return;
        // The lower bound 0 was given to IntAt, so only the upper end is left to test: with three
        // instances the positions 0 to 2 are valid. The failure check above must come first, since
        // the value becomes an index below.
        if (at >= static_cast<int32_t>(ids.size()))
        {
            ctx.Fail(list.ItemPath(i), "the room has no instance " + std::to_string(at));
            return;
        }
        // The set holds positions, not ids, and is shared by the room's instance layers, so it
        // catches a repeat within one list as well as one on another layer.
        if (!placed.insert(at).second)
        {
            ctx.Fail(list.ItemPath(i), "instance " + std::to_string(at) + " is already on a layer");
            return;
        }
        // The description gives a position, the record gets the id: with ids {100, 105}, entry 1
        // is stored as 105.
        out.PutS32(ids[at]);
    }
}

void PutAssetTiles(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& list, const std::string& field)
{
    // Gives one label per tile; each is bound below just before its record is written, which is
    // what makes the list's offsets point at the records.
    std::vector<int> items = out.PutOffsetList(list.Size(), field);
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject t = list.ObjectAt(i);
        int32_t x = t.RequireInt("x"), y = t.RequireInt("y");
        int32_t sprite = t.RequireInt("sprite", 0);
        int32_t left = t.Int("left", 0), top = t.Int("top", 0);
        int32_t width = t.RequireInt("width", 0), height = t.RequireInt("height", 0);
        float scaleX = t.Float("scaleX", 1.0f), scaleY = t.Float("scaleY", 1.0f);
        uint32_t colour = t.Word("colour", 0xFFFFFFFFu);
        t.Finish();
        out.Bind(items[i]);
        out.PutS32(x);
        out.PutS32(y);
        out.PutIndex(sprite, field + "[" + std::to_string(i) + "].sprite");
        // The two zeros hold the places of the unread words, so that the scales and the colour
        // after them stay at their positions.
        for (int32_t v : {left, top, width, height, 0 /* depth, not read */, 0 /* id, not read */})
            out.PutS32(v);
        out.PutF32(scaleX);
        out.PutF32(scaleY);
        out.Put32(colour);
    }
}

void PutAssetSprites(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& list, const std::string& field)
{
    std::vector<int> items = out.PutOffsetList(list.Size(), field);
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject s = list.ObjectAt(i);
        std::string ifield = field + "[" + std::to_string(i) + "]";
        std::string name = s.String("name", "");
        int32_t sprite = s.RequireInt("sprite", 0);
        int32_t x = s.RequireInt("x"), y = s.RequireInt("y");
        float scaleX = s.Float("scaleX", 1.0f), scaleY = s.Float("scaleY", 1.0f);
        uint32_t colour = s.Word("colour", 0xFFFFFFFFu);
        float speed = s.Float("animationSpeed", 0.0f);
        int32_t speedType = s.Int("speedType", 0);
        float imageIndex = s.Float("imageIndex", 0.0f);
        float rotation = s.Float("rotation", 0.0f);
        s.Finish();
        // Binding ties the label to the current write position, so it has to come directly before
        // the record's first word.
        out.Bind(items[i]);
        out.PutText(name, ifield + ".name");
        out.PutIndex(sprite, ifield + ".sprite");
        out.PutS32(x);
        out.PutS32(y);
        out.PutF32(scaleX);
        out.PutF32(scaleY);
        out.Put32(colour);
        out.PutF32(speed);
        out.PutS32(speedType);
        out.PutF32(imageIndex);
        out.PutF32(rotation);
    }
}

// Writes two offset words, for tiles and sprites, followed by the lists that are present. A list
// that is present but empty still gets a real offset and a list of size zero, unlike an absent
// one.
void PutAssets(CBuildContext& ctx, CChunkBuffer& out, CJsonObject& l, const std::string& field)
{
    // Either list may be absent (offset 0).
    bool hasTiles = l.Has("tiles"), hasSprites = l.Has("sprites");
    CJsonArray tiles = l.Array("tiles", false);
    CJsonArray sprites = l.Array("sprites", false);
    // Labels let the offsets be written before the lists' positions are known. The label of an
    // absent list is neither referenced nor bound.
    int tileList = ctx.Labels().New(), spriteList = ctx.Labels().New();
    if (hasTiles)
        out.PutOffset(tileList, 0, field + ".tiles");
    else
        out.PutNullOffset(field + ".tiles");
    if (hasSprites)
        out.PutOffset(spriteList, 0, field + ".sprites");
    else
        out.PutNullOffset(field + ".sprites");
    // Both offset words must be out before the first list starts, or the tile list would land
    // between them.
    if (hasTiles)
    {
        out.Bind(tileList);
        PutAssetTiles(ctx, out, tiles, field + ".tiles");
    }
    if (hasSprites)
    {
        out.Bind(spriteList);
        PutAssetSprites(ctx, out, sprites, field + ".sprites");
    }
}

// Checks the size against the number of cells before anything is written, then stores the tileset,
// width, height and the cells in the order given. A width or height of 0 is accepted and requires
// an empty cell list.
void PutTilemap(CBuildContext& ctx, CChunkBuffer& out, CJsonObject& l, const std::string& field)
{
    int32_t tileset = l.RequireInt("tileset", 0);
    int32_t width = l.RequireInt("width", 0);
    int32_t height = l.RequireInt("height", 0);
    CJsonArray cells = l.Array("cells", true);
    if (ctx.Failed())
        return;
    // Computed in 64 bits, because 65536 x 65536 would already overflow a 32-bit product.
    int64_t count = static_cast<int64_t>(width) * height;
    if (count > kMaxTilemapCells)
    {
        ctx.Fail(l.Field("width"), "tilemap too large");
        return;
    }
    if (cells.Size() != count)
    {
        ctx.Fail(cells.Path(), "expected width x height = " + std::to_string(count) + " cells, got " +
                                   std::to_string(cells.Size()));
        return;
    }
    out.PutIndex(tileset, field + ".tileset");
    out.PutCount(static_cast<uint32_t>(width), field + ".width");
    out.PutCount(static_cast<uint32_t>(height), field + ".height");
    for (int i = 0; i < cells.Size() && !ctx.Failed(); ++i)
        out.Put32(cells.WordAt(i));
}
} // namespace

// Writes the offset list and the records of one room's layers. Returns false when anything failed,
// with the error in the context; out may then hold part of the layers.
bool DataBuilder_PutRoomLayers(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& layers,
                               const std::vector<int32_t>& instanceIds, const std::string& field)
{
    std::vector<int> records = out.PutOffsetList(layers.Size(), field);
    std::set<int32_t> layerIds;
    // Declared outside the loop so that an instance listed on one layer is still known when a
    // later layer is read.
    std::set<int> placed;
    for (int i = 0; i < layers.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject l = layers.ObjectAt(i);
        std::string lfield = field + "[" + std::to_string(i) + "]";
        std::string name = l.RequireString("name");
        // The default id is the layer's position and takes part in the uniqueness test: if layer 0
        // asks for id 1 and layer 1 gives none, both have id 1 and the build fails.
        int32_t id = l.Int("id", i, 0);
        int kind = ReadKind(ctx, l);
        int32_t depth = l.Int("depth", 0);
        float x = l.Float("x", 0.0f), y = l.Float("y", 0.0f);
        float hspeed = l.Float("hspeed", 0.0f), vspeed = l.Float("vspeed", 0.0f);
        bool visible = l.Bool("visible", true);
        if (!ctx.Failed() && !layerIds.insert(id).second)
            return ctx.Fail(l.Field("id"), "layer id " + std::to_string(id) + " is used twice in this room");

        out.Bind(records[i]);
        out.PutText(name, lfield + ".name");
        out.PutS32(id);
        out.PutS32(kind);
        out.PutS32(depth);
        out.PutF32(x);
        out.PutF32(y);
        out.PutF32(hspeed);
        out.PutF32(vspeed);
        out.PutS32(visible);
        // Nine 4-byte words have been written, so the content starts at byte 36 as long as nothing
        // is added before this switch.
        switch (kind)
        {
        case kKindBackground: PutBackground(ctx, out, l, lfield); break;
        case kKindInstances: PutInstances(ctx, out, l, instanceIds, placed, lfield); break;
        case kKindAssets: PutAssets(ctx, out, l, lfield); break;
        case kKindTilemap: PutTilemap(ctx, out, l, lfield); break;
        default: break;
        }
        // Finishing has to wait until here, because the functions above still read their keys from
        // l.
        l.Finish();
    }
    return !ctx.Failed();
}
