// Objects chunk "OBJT": per object slot a record {name, sprite, flags, depth, parent,
// mask}, the physics part of format versions 9 and above, and the event part: 14
// per-type lists of event records {sub-type, action list}. Event types and sub-types
// are checked against the numbering the runner dispatches on, parents must exist and
// must not form a cycle (the runner walks parent chains without a bound).
#include "ActionList.h"
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
// Turns the "objects" section into one record per slot in two passes. The first reads the slots
// into memory and checks code indices, event numbers and parents; the second writes, and starts
// only when no check failed and no parent chain loops. Parents and collision events refer to
// objects by slot number, so null entries keep their place both in the vector and in the offset
// list. Offset lists hand back labels, and each label is bound just before the data it stands for
// is written.
constexpr int kEventTypeCount = 14;

struct SEventType
{
    const char* name;
    int type;
};

// The numbers double as positions in the record's list of per-type lists, so they cannot be
// renumbered freely. Number 11 has no name here and is refused as a number too, which leaves list
// 11 empty in the output.
const SEventType kEventTypes[] = {
    {"create", 0}, {"destroy", 1},  {"alarm", 2},    {"step", 3},        {"collision", 4},
    {"keyboard", 5}, {"mouse", 6},  {"other", 7},    {"draw", 8},        {"keypress", 9},
    {"keyrelease", 10}, {"cleanup", 12}, {"gesture", 13},
};

// The meaning of sub depends on type: for a collision (type 4) it is the slot of the other object,
// otherwise a number from the ranges in CheckSubType.
struct SEvent
{
    int type = 0;
    int32_t sub = 0;
    int32_t code = 0;
};

// ReadPhysics assigns each scalar here with a default of its own, so a default changed in one
// place must be changed in the other as well.
struct SPhysics
{
    bool enabled = false;
    bool sensor = false;
    int32_t shape = 0;
    float density = 0.0f;
    float restitution = 0.0f;
    int32_t group = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<float> points; // x, y pairs
};

// A slot with present false stands for a null entry and gets no record. noName is kept apart from
// an empty name, because the first is written as a null offset and the second as a text.
struct SObject
{
    bool present = false;
    bool noName = false;
    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    SPhysics physics;
    std::vector<SEvent> events;
};

// Accepts the type as a name or as a number, so "alarm" and 2 give the same result. After a
// failure the returned number means nothing; the caller must look at ctx.Failed() before using it.
int ReadEventType(CBuildContext& ctx, CJsonObject& e)
{
    if (e.IsText("type"))
    {
        std::string name = e.RequireString("type");
        for (const SEventType& t : kEventTypes)
            if (name == t.name)
                return t.type;
        ctx.Fail(e.Field("type"), "unknown event type \"" + name + "\"");
        return 0;
    }
    int type = e.RequireInt("type", 0, kEventTypeCount - 1);
    if (!ctx.Failed() && type == 11)
        ctx.Fail(e.Field("type"), "event type 11 is not used");
    return type;
}

// Both ends of a range belong to it: with {64, 65} and {72, 77}, 65 and 72 pass while 66 does not.
bool InRanges(int32_t v, std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    for (const auto& r : ranges)
        if (v >= r.first && v <= r.second)
            return true;
    return false;
}

// Sub-types the runner raises for each type; anything else is a typo.
bool CheckSubType(CBuildContext& ctx, const SEvent& ev, const std::string& field)
{
    bool ok = true;
    switch (ev.type)
    {
    case 0: case 1: case 12: ok = ev.sub == 0; break;
    case 2: ok = InRanges(ev.sub, {{0, 11}}); break;
    case 3: ok = InRanges(ev.sub, {{0, 2}}); break;
    // Here the sub-type is an object slot, so it is checked against the section itself and not a
    // fixed range. That also allows a collision with an object further down the list, which has
    // not been read yet.
    case 4:
        if (!ctx.SectionSlotUsed("objects", ev.sub))
            return ctx.Fail(field, "collision with object " + std::to_string(ev.sub) + ", which is not in \"objects\"");
        break;
    case 5: case 9: case 10: ok = InRanges(ev.sub, {{0, 255}}); break;
    case 6: ok = InRanges(ev.sub, {{0, 61}}); break;
    case 7: ok = InRanges(ev.sub, {{0, 75}}); break;
    case 8: ok = InRanges(ev.sub, {{0, 0}, {64, 65}, {72, 77}}); break;
    case 13: ok = InRanges(ev.sub, {{0, 5}, {64, 69}}); break;
    }
    if (!ok)
        return ctx.Fail(field, "sub-type " + std::to_string(ev.sub) + " does not exist for event type " +
                                   std::to_string(ev.type));
    return true;
}

void ReadPhysics(CBuildContext& ctx, CJsonObject& p, SPhysics& ph)
{
    ph.enabled = p.Bool("enabled", false);
    ph.sensor = p.Bool("sensor", false);
    ph.shape = p.Int("shape", 0, 0, 2);
    ph.density = p.Float("density", 0.0f);
    ph.restitution = p.Float("restitution", 0.0f);
    ph.group = p.Int("group", 0);
    ph.linearDamping = p.Float("linearDamping", 0.0f);
    ph.angularDamping = p.Float("angularDamping", 0.0f);
    ph.friction = p.Float("friction", 0.2f);
    ph.awake = p.Bool("awake", true);
    ph.kinematic = p.Bool("kinematic", false);
    CJsonArray points = p.Array("points", false);
    for (int i = 0; i < points.Size() && !ctx.Failed(); ++i)
    {
        CJsonArray xy(ctx, points.At(i), points.ItemPath(i));
        // Each point must add exactly two floats, because PutObject takes half the vector's size
        // as the point count: three points give 6 floats and a count of 3.
        if (!ctx.Failed() && xy.Size() != 2)
        {
            ctx.Fail(points.ItemPath(i), "expected a point [x, y]");
            return;
        }
        ph.points.push_back(xy.FloatAt(0));
        ph.points.push_back(xy.FloatAt(1));
    }
    p.Finish();
}

void ReadObject(CBuildContext& ctx, CJsonObject& o, SObject& obj)
{
    obj.name = o.NullableString("name", obj.noName);
    obj.sprite = o.Int("sprite", -1, -1);
    obj.visible = o.Bool("visible", true);
    obj.solid = o.Bool("solid", false);
    obj.depth = o.Int("depth", 0);
    obj.persistent = o.Bool("persistent", false);
    obj.parent = o.Int("parent", -1, -1);
    // Asks the section, not the objects read so far, so object 2 may name object 5 as its parent.
    // CheckParentCycles relies on this test when it uses parent as an index without a bounds
    // check.
    if (!ctx.Failed() && obj.parent >= 0 && !ctx.SectionSlotUsed("objects", obj.parent))
        ctx.Fail(o.Field("parent"), "object " + std::to_string(obj.parent) + " is not in \"objects\"");
    obj.mask = o.Int("mask", -1, -1);
    // The physics part is optional, but ReadPhysics runs either way and fills in its defaults, as
    // the record has these fields for every object.
    CJsonObject physics = o.Object("physics", false);
    ReadPhysics(ctx, physics, obj.physics);
    CJsonArray events = o.Array("events", false);
    for (int i = 0; i < events.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject e = events.ObjectAt(i);
        SEvent ev;
        ev.type = ReadEventType(ctx, e);
        ev.sub = e.Int("sub", 0, 0);
        ev.code = e.RequireInt("code");
        ctx.CheckCodeIndex(e.Field("code"), ev.code, false);
        e.Finish();
        // The failure test comes first, so a type or sub-type that could not be read is not judged
        // a second time with a misleading message.
        if (ctx.Failed() || !CheckSubType(ctx, ev, e.Field("sub")))
            return;
        // Type and sub-type together identify an event within one object. Two alarm events with
        // sub-types 0 and 1 are fine; two with sub-type 0 are refused.
        for (const SEvent& other : obj.events)
            if (other.type == ev.type && other.sub == ev.sub)
            {
                ctx.Fail(e.Path(), "event type " + std::to_string(ev.type) + " sub-type " + std::to_string(ev.sub) +
                                       " is given twice");
                return;
            }
        obj.events.push_back(ev);
    }
    o.Finish();
}

// Follows the parents from each present object and fails when the walk returns to its start. It
// must run after all objects are read, since a parent may stand later in the list.
bool CheckParentCycles(CBuildContext& ctx, const std::vector<SObject>& objects)
{
    for (size_t i = 0; i < objects.size(); ++i)
    {
        int32_t p = objects[i].present ? objects[i].parent : -1;
        // The step limit ends walks that enter a loop without the start being part of it. With
        // parents 0 to 1, 1 to 2 and 2 to 1, the walk from 0 gives up after 4 steps; the walk from
        // 1 then finds the loop and reports it.
        for (size_t steps = 0; p >= 0 && steps <= objects.size(); ++steps)
        {
            if (p == static_cast<int32_t>(i))
                return ctx.Fail("objects[" + std::to_string(i) + "].parent", "the parent chain leads back to this object");
            p = objects[p].parent;
        }
    }
    return true;
}

void PutObject(CBuildContext& ctx, CChunkBuffer& out, const SObject& obj, const std::string& field)
{
    if (obj.noName)
        out.PutNullOffset(field + ".name");
    else
        out.PutText(obj.name, field + ".name");
    out.PutIndex(obj.sprite, field + ".sprite");
    out.PutS32(obj.visible ? 1 : 0);
    out.PutS32(obj.solid ? 1 : 0);
    out.PutS32(obj.depth);
    out.PutS32(obj.persistent ? 1 : 0);
    out.PutIndex(obj.parent, field + ".parent");
    out.PutIndex(obj.mask, field + ".mask");

    // Physics part, format version 9 and above: friction, awake and kinematic
    // come before the points.
    const SPhysics& ph = obj.physics;
    out.PutS32(ph.enabled ? 1 : 0);
    out.PutS32(ph.sensor ? 1 : 0);
    out.PutS32(ph.shape);
    out.PutF32(ph.density);
    out.PutF32(ph.restitution);
    out.PutS32(ph.group);
    out.PutF32(ph.linearDamping);
    out.PutF32(ph.angularDamping);
    // The count is in points, not floats, and it stands ahead of friction, awake and kinematic, so
    // it does not directly precede the points it counts.
    out.PutCount(static_cast<uint32_t>(ph.points.size() / 2), field + ".physics.points.count");
    out.PutF32(ph.friction);
    out.PutS32(ph.awake ? 1 : 0);
    out.PutS32(ph.kinematic ? 1 : 0);
    for (float v : ph.points)
        out.PutF32(v);

    // Event part: 14 per-type lists, each followed by its event records.
    std::vector<int> lists = out.PutOffsetList(kEventTypeCount, field + ".events");
    // Visits all types, with or without events, because each of the 14 offsets needs its label
    // bound. Within a type, events keep the order of the description.
    for (int t = 0; t < kEventTypeCount; ++t)
    {
        std::string tfield = field + ".events[" + std::to_string(t) + "]";
        std::vector<const SEvent*> ofType;
        for (const SEvent& ev : obj.events)
            if (ev.type == t)
                ofType.push_back(&ev);
        out.Bind(lists[t]);
        // For a type without events this is an empty list, and the loop below adds nothing.
        std::vector<int> records = out.PutOffsetList(ofType.size(), tfield);
        for (size_t k = 0; k < ofType.size(); ++k)
        {
            std::string efield = tfield + "[" + std::to_string(k) + "]";
            out.Bind(records[k]);
            out.PutS32(ofType[k]->sub);
            // The record holds no bare code index: the index goes to the action list writer, which
            // puts the rest of the event record after the sub-type.
            DataBuilder_PutActionList(ctx, out, ofType[k]->code, efield);
        }
    }
}
} // namespace

bool DataBuilder_WriteOBJT(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("objects"), "objects");
    // Sized up front so that objects[i] is slot i even when entries before it are null.
    std::vector<SObject> objects(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        objects[i].present = true;
        ReadObject(ctx, o, objects[i]);
    }
    if (ctx.Failed() || !CheckParentCycles(ctx, objects))
        return false;

    std::vector<bool> present;
    for (const auto& item : objects)
        present.push_back(item.present);
    // The list has an entry for each slot, present or not, so records[i] matches objects[i] and
    // slot numbers survive into the file.
    std::vector<int> records = out.PutOffsetList(present, "OBJT");
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (!objects[i].present)
            continue;
        out.Bind(records[i]);
        PutObject(ctx, out, objects[i], "OBJT[" + std::to_string(i) + "]");
    }
    return true;
}
