// Rooms chunk "ROOM": per room slot a record (size, speed, colour, creation code,
// flags with the record version, four lists, physics words, layer list), followed by
// its lists: always 8 background and 8 view records (unused ones hold the runner's
// defaults), the placed instances and the legacy tiles, then the layers when the
// description gives any (record version 2; version 0 without layers).
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "RoomLayers.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// Builds the room records in three steps that depend on each other. All rooms are read into memory
// first, then AssignIds gives each instance and tile its final id, and only then are the records
// written. The ids need a pass of their own because an explicit id in a late room must be known
// before an earlier room gets automatic ones. Layers are the exception to reading first: they stay
// as JSON until their room is written, since they refer to instances whose ids must be settled.
// Offsets within a record point forward through labels that are bound when the lists follow.
constexpr int kSlots = 8; // legacy background slots and views per room
// Where automatic numbering starts; ids given in the description are skipped. Tiles are counted
// separately, so a tile and an instance may have the same number.
constexpr int32_t kFirstInstanceId = 100001;
constexpr int32_t kFirstTileId = 1;
constexpr int kLayerRecordVersion = 2;

// The initial values matter, unlike a mere fallback: slots the description does not reach are
// written with exactly these. ReadBackgrounds repeats them for keys left out of an entry, so both
// must agree.
struct SBackground
{
    bool visible = false, foreground = false;
    int32_t background = -1, x = 0, y = 0;
    bool htiled = true, vtiled = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};

// As with backgrounds, unfilled views are written from these values, and ReadViews repeats them
// for omitted keys. A follow of -1 names no object.
struct SView
{
    bool visible = false;
    int32_t x = 0, y = 0, width = 640, height = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t borderH = 32, borderV = 32, speedH = -1, speedV = -1, follow = -1;
};

struct SInstance
{
    // While autoId is true, id is only a placeholder until AssignIds replaces it.
    int32_t x = 0, y = 0, object = 0, id = 0, creationCode = -1;
    bool autoId = true;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float angle = 0.0f;
};

struct STile
{
    int32_t x = 0, y = 0, background = 0, left = 0, top = 0, width = 0, height = 0, depth = 0, id = 0;
    bool autoId = true;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// A room with present false stands for a null entry. Its lists are empty, so AssignIds can pass
// over it without a special case.
struct SRoom
{
    bool present = false;
    std::string name, caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    bool enableViews = false, clearViewBackground = false, clearDisplayBuffer = true;
    bool physicsWorld = false;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMetres = 0.1f;
    SBackground backgrounds[kSlots];
    SView views[kSlots];
    std::vector<SInstance> instances;
    std::vector<STile> tiles;
    bool hasLayers = false;
    // Points into the parsed description and is not released here, so the description has to stay
    // alive until PutRoom has run.
    json_object* layers = nullptr; // read while written: layers name instances by position
    std::string layersPath;
};

void ReadBackgrounds(CBuildContext& ctx, CJsonArray list, SRoom& room)
{
    // The slots are a fixed array of kSlots entries, so a longer list must be stopped before the
    // loop indexes it. A shorter list is fine: with 3 entries, slots 3 to 7 keep their initial
    // values.
    if (list.Size() > kSlots)
    {
        ctx.Fail(list.Path(), "at most 8 backgrounds");
        return;
    }
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject b = list.ObjectAt(i);
        SBackground& bg = room.backgrounds[i];
        bg.visible = b.Bool("visible", false);
        bg.foreground = b.Bool("foreground", false);
        bg.background = b.Int("background", -1, -1);
        bg.x = b.Int("x", 0);
        bg.y = b.Int("y", 0);
        bg.htiled = b.Bool("htiled", true);
        bg.vtiled = b.Bool("vtiled", true);
        bg.hspeed = b.Int("hspeed", 0);
        bg.vspeed = b.Int("vspeed", 0);
        bg.stretch = b.Bool("stretch", false);
        b.Finish();
    }
}

void ReadViews(CBuildContext& ctx, CJsonArray list, SRoom& room)
{
    // Guards the fixed array of views in the same way, ahead of the first access.
    if (list.Size() > kSlots)
    {
        ctx.Fail(list.Path(), "at most 8 views");
        return;
    }
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject v = list.ObjectAt(i);
        SView& view = room.views[i];
        view.visible = v.Bool("visible", false);
        view.x = v.Int("x", 0);
        view.y = v.Int("y", 0);
        view.width = v.Int("width", 640);
        view.height = v.Int("height", 480);
        view.portX = v.Int("portX", 0);
        view.portY = v.Int("portY", 0);
        view.portWidth = v.Int("portWidth", 640);
        view.portHeight = v.Int("portHeight", 480);
        view.borderH = v.Int("borderH", 32);
        view.borderV = v.Int("borderV", 32);
        view.speedH = v.Int("speedH", -1, -1);
        view.speedV = v.Int("speedV", -1, -1);
        view.follow = v.Int("follow", -1, -1);
        v.Finish();
    }
}

void ReadInstances(CBuildContext& ctx, CJsonArray list, SRoom& room)
{
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = list.ObjectAt(i);
        SInstance inst;
        inst.x = o.RequireInt("x");
        inst.y = o.RequireInt("y");
        inst.object = o.RequireInt("object", 0);
        // The object must occupy a slot in the "objects" section; a number that falls on a null
        // entry is refused like one past the end.
        if (!ctx.Failed() && !ctx.SectionSlotUsed("objects", inst.object))
            ctx.Fail(o.Field("object"), "object " + std::to_string(inst.object) + " is not in \"objects\"");
        // Whether the id is automatic depends on the key being there, not on the value, so the
        // default of 0 is never taken for a chosen id.
        inst.autoId = !o.Has("id");
        inst.id = o.Int("id", 0, 100000);
        inst.creationCode = o.Int("creationCode", -1);
        // The last argument is true because a creation code is optional here, with -1 for none;
        // event code and global scripts pass false.
        ctx.CheckCodeIndex(o.Field("creationCode"), inst.creationCode, true);
        inst.scaleX = o.Float("scaleX", 1.0f);
        inst.scaleY = o.Float("scaleY", 1.0f);
        inst.colour = o.Word("colour", 0xFFFFFFFFu);
        inst.angle = o.Float("angle", 0.0f);
        // The value is dropped here and does not enter the room record.
        o.String("name", ""); // for the debug side file
        o.Finish();
        room.instances.push_back(inst);
    }
}

void ReadTiles(CBuildContext& ctx, CJsonArray list, SRoom& room)
{
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = list.ObjectAt(i);
        STile t;
        t.x = o.RequireInt("x");
        t.y = o.RequireInt("y");
        t.background = o.RequireInt("background", 0);
        t.left = o.Int("left", 0);
        t.top = o.Int("top", 0);
        // Width and height have no default, unlike left and top, so a tile must state its size; 0
        // is accepted.
        t.width = o.RequireInt("width", 0);
        t.height = o.RequireInt("height", 0);
        t.depth = o.Int("depth", 0);
        // Works as for instances: a missing key leaves the number to AssignIds, while an explicit
        // 0 is kept as 0.
        t.autoId = !o.Has("id");
        t.id = o.Int("id", 0, 0);
        t.scaleX = o.Float("scaleX", 1.0f);
        t.scaleY = o.Float("scaleY", 1.0f);
        t.colour = o.Word("colour", 0xFFFFFFFFu);
        o.Finish();
        room.tiles.push_back(t);
    }
}

void ReadRoom(CBuildContext& ctx, CJsonObject& r, SRoom& room)
{
    room.name = r.RequireString("name");
    room.caption = r.String("caption", "");
    room.width = r.Int("width", 640, 1);
    room.height = r.Int("height", 480, 1);
    // The speed is still read and stored in the record in the new format; this call only goes with
    // the key being of no effect there.
    if (ctx.NewFormat())
        r.Unused("speed", "in the new format header.gameSpeed sets the game's speed");
    room.speed = r.Int("speed", 30, 0);
    room.persistent = r.Bool("persistent", false);
    room.colour = r.Word("colour", 0xC0C0C0);
    room.showColour = r.Bool("showColour", true);
    room.creationCode = r.Int("creationCode", -1);
    ctx.CheckCodeIndex(r.Field("creationCode"), room.creationCode, true);
    room.enableViews = r.Bool("enableViews", false);
    room.clearViewBackground = r.Bool("clearViewBackground", false);
    room.clearDisplayBuffer = r.Bool("clearDisplayBuffer", true);
    // The physics object may be left out. Its fields are read all the same and take their
    // defaults, because the record always contains them.
    CJsonObject physics = r.Object("physics", false);
    room.physicsWorld = physics.Bool("world", false);
    room.gravityX = physics.Float("gravityX", 0.0f);
    room.gravityY = physics.Float("gravityY", 10.0f);
    room.pixelsToMetres = physics.Float("pixelsToMetres", 0.1f);
    physics.Finish();
    ReadBackgrounds(ctx, r.Array("backgrounds", false), room);
    ReadViews(ctx, r.Array("views", false), room);
    ReadInstances(ctx, r.Array("instances", false), room);
    ReadTiles(ctx, r.Array("tiles", false), room);
    // Decides the record version in PutRoom. It goes by the key and not by the number of layers,
    // so an empty list still selects version 2.
    room.hasLayers = r.Has("layers");
    CJsonArray layers = r.Array("layers", false);
    // Only the JSON value and its path are kept. PutRoom builds a new array reader from the two,
    // and the path lets errors found that late still name the right place.
    room.layers = layers.Value();
    room.layersPath = layers.Path();
    r.Finish();
}

// Explicit ids must be unique across the file (the runner keeps one id map); the
// others get the next free id in file order.
bool AssignIds(CBuildContext& ctx, std::vector<SRoom>& rooms)
{
    // One set per kind, shared by all rooms, so the same instance id in two different rooms also
    // counts as a duplicate.
    std::set<int32_t> instanceIds, tileIds;
    for (size_t r = 0; r < rooms.size(); ++r)
    {
        // Automatic entries are passed over before the insert; otherwise their placeholder 0 would
        // enter the set and the second one would fail as a duplicate.
        for (size_t i = 0; i < rooms[r].instances.size(); ++i)
            if (!rooms[r].instances[i].autoId && !instanceIds.insert(rooms[r].instances[i].id).second)
                return ctx.Fail("rooms[" + std::to_string(r) + "].instances[" + std::to_string(i) + "].id",
                                "instance id " + std::to_string(rooms[r].instances[i].id) + " is used twice");
        for (size_t i = 0; i < rooms[r].tiles.size(); ++i)
            if (!rooms[r].tiles[i].autoId && !tileIds.insert(rooms[r].tiles[i].id).second)
                return ctx.Fail("rooms[" + std::to_string(r) + "].tiles[" + std::to_string(i) + "].id",
                                "tile id " + std::to_string(rooms[r].tiles[i].id) + " is used twice");
    }
    // Both counters live outside the room loop, so numbering runs on from one room to the next and
    // does not start again.
    int32_t nextInstance = kFirstInstanceId, nextTile = kFirstTileId;
    for (SRoom& room : rooms)
    {
        for (SInstance& inst : room.instances)
        {
            if (inst.autoId)
            {
                // Skips ids taken explicitly anywhere in the file. If a later room claims 100002,
                // three automatic instances get 100001, 100003 and 100004. The counter moves on
                // after each use, so automatic ids need not be added to the set.
                while (instanceIds.count(nextInstance))
                    ++nextInstance;
                inst.id = nextInstance++;
            }
            // Called for explicit and automatic ids alike, and only after an automatic one has its
            // final value.
            ctx.NoteInstanceId(inst.id);
        }
        for (STile& tile : room.tiles)
        {
            if (tile.autoId)
            {
                // The same search for tiles: if 1 and 2 are taken explicitly, the first automatic
                // tile gets 3.
                while (tileIds.count(nextTile))
                    ++nextTile;
                tile.id = nextTile++;
            }
            ctx.NoteTileId(tile.id);
        }
    }
    return true;
}

// Writes the four lists in the order backgrounds, views, instances, tiles, which is also the order
// of the labels in lists. Each list is bound first, then its offsets are written, then its
// records, each bound in turn.
void PutRoomLists(CBuildContext& ctx, CChunkBuffer& out, const SRoom& room, const std::string& field,
                  const int lists[4])
{
    std::vector<int> items;
    out.Bind(lists[0]);
    // The size is kSlots and not the number of entries in the description, so unused slots get a
    // full record too.
    items = out.PutOffsetList(kSlots, field + ".backgrounds");
    for (int i = 0; i < kSlots; ++i)
    {
        const SBackground& b = room.backgrounds[i];
        out.Bind(items[i]);
        out.PutS32(b.visible);
        out.PutS32(b.foreground);
        out.PutIndex(b.background, field + ".backgrounds[" + std::to_string(i) + "].background");
        // The flags are converted because the values of a braced list must share one type. The
        // order in the braces is the order in the file.
        for (int32_t v : {b.x, b.y, int32_t(b.htiled), int32_t(b.vtiled), b.hspeed, b.vspeed, int32_t(b.stretch)})
            out.PutS32(v);
    }
    out.Bind(lists[1]);
    items = out.PutOffsetList(kSlots, field + ".views");
    for (int i = 0; i < kSlots; ++i)
    {
        const SView& v = room.views[i];
        out.Bind(items[i]);
        // All 14 words of a view are plain signed numbers, so one loop can write them; follow is
        // not passed through PutIndex here.
        for (int32_t w : {int32_t(v.visible), v.x, v.y, v.width, v.height, v.portX, v.portY, v.portWidth,
                          v.portHeight, v.borderH, v.borderV, v.speedH, v.speedV, v.follow})
            out.PutS32(w);
    }
    out.Bind(lists[2]);
    // Has as many records as there are instances, possibly none. Their order is kept, which the
    // layers depend on, as they name instances by position.
    items = out.PutOffsetList(room.instances.size(), field + ".instances");
    for (size_t i = 0; i < room.instances.size(); ++i)
    {
        const SInstance& inst = room.instances[i];
        std::string ifield = field + ".instances[" + std::to_string(i) + "]";
        out.Bind(items[i]);
        out.PutS32(inst.x);
        out.PutS32(inst.y);
        out.PutIndex(inst.object, ifield + ".object");
        // The final id from AssignIds, never the placeholder.
        out.PutS32(inst.id);
        out.PutIndex(inst.creationCode, ifield + ".creationCode");
        out.PutF32(inst.scaleX);
        out.PutF32(inst.scaleY);
        out.Put32(inst.colour);
        out.PutF32(inst.angle);
    }
    out.Bind(lists[3]);
    items = out.PutOffsetList(room.tiles.size(), field + ".tiles");
    for (size_t i = 0; i < room.tiles.size(); ++i)
    {
        const STile& t = room.tiles[i];
        out.Bind(items[i]);
        out.PutS32(t.x);
        out.PutS32(t.y);
        out.PutIndex(t.background, field + ".tiles[" + std::to_string(i) + "].background");
        // The id is the last of these words, and the scales and colour come after it.
        for (int32_t v : {t.left, t.top, t.width, t.height, t.depth, t.id})
            out.PutS32(v);
        out.PutF32(t.scaleX);
        out.PutF32(t.scaleY);
        out.Put32(t.colour);
    }
}

// Writes the fixed part of the record, 23 words or 92 bytes, then the lists it points to and
// finally the layers. The offsets in the fixed part refer to labels created beforehand, since the
// places they lead to are not known yet.
bool PutRoom(CBuildContext& ctx, CChunkBuffer& out, const SRoom& room, const std::string& field)
{
    int lists[4], layers = ctx.Labels().New();
    for (int& l : lists)
        l = ctx.Labels().New();
    uint32_t version = room.hasLayers ? kLayerRecordVersion : 0;
    // Bit 4 is inverted: it is set when the display buffer is not to be cleared. The version
    // occupies the upper half, so a room with layers, views enabled and the other defaults gets
    // 0x20001.
    uint32_t flags = (room.enableViews ? 1u : 0u) | (room.clearViewBackground ? 2u : 0u) |
                     (room.clearDisplayBuffer ? 0u : 4u) | (version << 16);

    out.PutText(room.name, field + ".name");       // 0
    out.PutText(room.caption, field + ".caption"); // 4
    out.PutS32(room.width);                        // 8
    out.PutS32(room.height);                       // 12
    out.PutS32(room.speed);                        // 16
    out.PutS32(room.persistent);                   // 20
    out.Put32(room.colour);                        // 24
    out.PutS32(room.showColour);                   // 28
    out.PutIndex(room.creationCode, field + ".creationCode"); // 32
    out.Put32(flags);                              // 36
    out.PutOffset(lists[0], 0, field + ".backgrounds"); // 40
    out.PutOffset(lists[1], 0, field + ".views");       // 44
    out.PutOffset(lists[2], 0, field + ".instances");   // 48
    out.PutOffset(lists[3], 0, field + ".tiles");       // 52
    out.PutS32(room.physicsWorld);                 // 56
    out.PutZeros(16);                              // 60..75: not read
    out.PutF32(room.gravityX);                     // 76
    out.PutF32(room.gravityY);                     // 80
    out.PutF32(room.pixelsToMetres);               // 84
    // Without layers the field is still written, as a null offset, so the record keeps its length.
    // The label is then neither referred to nor bound.
    if (room.hasLayers)
        out.PutOffset(layers, 0, field + ".layers"); // 88
    else
        out.PutNullOffset(field + ".layers");

    PutRoomLists(ctx, out, room, field, lists);
    if (!room.hasLayers)
        return true;
    // Collected in list order, so ids[i] is the id of instance i. This turns the positions used by
    // the layers into the ids written above, and it is why AssignIds has to run before any room is
    // written.
    std::vector<int32_t> ids;
    for (const SInstance& inst : room.instances)
        ids.push_back(inst.id);
    // The layers come after the four lists, so their label is bound only here.
    out.Bind(layers);
    CJsonArray layerList(ctx, room.layers, room.layersPath);
    // Layer entries are read and checked during this call, so an error in them can appear when
    // part of the chunk is already in the buffer.
    return DataBuilder_PutRoomLayers(ctx, out, layerList, ids, field + ".layers");
}
} // namespace

bool DataBuilder_WriteROOM(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("rooms"), "rooms");
    // One element per slot, created with defaults, so that a null entry keeps its number and the
    // rooms after it do not move up.
    std::vector<SRoom> rooms(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject r = list.ObjectAt(i);
        rooms[i].present = true;
        ReadRoom(ctx, r, rooms[i]);
    }
    // Ids are assigned only when all rooms were read without error, because an incomplete list
    // would give numbers that mean nothing.
    if (ctx.Failed() || !AssignIds(ctx, rooms))
        return false;

    std::vector<bool> present;
    for (const auto& item : rooms)
        present.push_back(item.present);
    // Absent rooms get an entry here as well, so records[i] belongs to rooms[i] without a separate
    // index.
    std::vector<int> records = out.PutOffsetList(present, "ROOM");
    // Unlike objects and paths, rooms can still fail while being written, so this loop checks for
    // failure too.
    for (size_t i = 0; i < rooms.size() && !ctx.Failed(); ++i)
    {
        if (!rooms[i].present)
            continue;
        out.Bind(records[i]);
        if (!PutRoom(ctx, out, rooms[i], "ROOM[" + std::to_string(i) + "]"))
            return false;
    }
    // Also catches an error recorded during writing that did not come back as a false result.
    return !ctx.Failed();
}
