// The "OBJT" chunk reader: one record per object slot with its flags, sprite, depth, parent,
// mask, physics settings (format version 6 on; friction, awake and kinematic from version 9)
// and its event table. Every offset, count and length is checked against the loaded file
// before it is read; a malformed record fails the load with a message naming the chunk, the
// object and the field.

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "gameloop/Header.h"
#include "platform/DataFile.h"
#include "gameloop/Event.h"
#include "gameloop/Object.h"
#include "gameloop/ObjectTable.h"

#include <cstdlib>

namespace {

// Sub-types above this cannot be an event: keys stop at 255 and a collision names an object
// index, which is below 100,000. It bounds the table a corrupt sub-type could ask for.
constexpr int32_t MAX_SUBTYPE = 99999;

// The handler slot of (type, sub) for loading: the array grows with empty slots (not
// placeholders, which a far sub-type would make by the thousand), then the slot gets one.
CEvent* LoadSlot(CObjectWZ* obj, int type, int sub)
{
    SEventList& list = obj->m_eventsArray[type];
    if (sub >= list.m_count) {
        if (!MemoryManager::SetLength((void**)&list.m_ppEvents, sizeof(CEvent*) * ((size_t)sub + 1), __FILE__, __LINE__))
            return nullptr;
        for (int32_t i = list.m_count; i <= sub; ++i)
            list.m_ppEvents[i] = nullptr;
        list.m_count = sub + 1;
    }
    if (!list.m_ppEvents[sub])
        list.m_ppEvents[sub] = new CEvent();
    return list.m_ppEvents[sub];
}

bool Fail(int object, const char* field)
{
    rel_csol->Output("ERROR: OBJT chunk: object %d: bad %s\n", object, field);
    Object_Init();
    return false;
}

// Reads the event part at off: a count of per-type lists, their offsets, and per list the
// event records {sub-type, action list}.
bool LoadEvents(CObjectWZ* obj, uint32_t off, const char** field)
{
    const uint8_t* part = WAD_At(off, 4);
    if (!part) {
        *field = "event part offset";
        return false;
    }
    int32_t types = WAD_Int(part);
    if (types < 0 || !WAD_Span(off, 4 + 4 * (uint64_t)types)) {
        *field = "event type count";
        return false;
    }
    // Lists beyond the fourteenth have no place in the table; they are not read.
    if (types > EVENT_TYPE_COUNT)
        types = EVENT_TYPE_COUNT;
    for (int t = 0; t < types; ++t) {
        uint32_t listOff = (uint32_t)WAD_Int(part + 4 + 4 * t);
        const uint8_t* list = WAD_At(listOff, 4);
        if (!list) {
            *field = "event list offset";
            return false;
        }
        int32_t n = WAD_Int(list);
        if (n < 0 || !WAD_Span(listOff, 4 + 4 * (uint64_t)n)) {
            *field = "event count";
            return false;
        }
        for (int k = 0; k < n; ++k) {
            const uint8_t* record = WAD_At((uint32_t)WAD_Int(list + 4 + 4 * k), 8);
            if (!record) {
                *field = "event record offset";
                return false;
            }
            int32_t sub = WAD_Int(record);
            if (sub < 0 || sub > MAX_SUBTYPE) {
                *field = "event sub-type";
                return false;
            }
            CEvent* ev = LoadSlot(obj, t, sub);
            if (!ev) {
                *field = "event sub-type";
                return false;
            }
            // A later record for the same event fills the same handler again.
            if (!ev->LoadFromChunk(record + 4, field))
                return false;
        }
    }
    return true;
}

} // namespace

bool CObjectWZ::LoadFromChunk(const uint8_t* record, const char** field)
{
    Clear();
    uint32_t off = WAD_OffsetOf(record);
    int version = g_wadVersion;
    uint32_t fixed = version >= 9 ? 80 : (version >= 6 ? 68 : 32);
    if (!WAD_At(off, fixed)) {
        *field = "record offset";
        return false;
    }
    m_spriteindex = WAD_Int(record + 4);
    auto setFlag = [this](uint32_t bit, int32_t word) { m_flags = word != 0 ? (m_flags | bit) : (m_flags & ~bit); };
    setFlag(OBJECT_FLAG_VISIBLE, WAD_Int(record + 8));
    setFlag(OBJECT_FLAG_SOLID, WAD_Int(record + 12));
    m_depth = WAD_Int(record + 16);
    setFlag(OBJECT_FLAG_PERSISTENT, WAD_Int(record + 20));
    m_parentIndex = WAD_Int(record + 24);
    m_maskindex = WAD_Int(record + 28);

    m_physicsObject = false;
    m_physicsShapePointCount = 0;
    uint32_t events = off + 32;
    if (version >= 6) {
        m_physicsObject = WAD_Int(record + 32) != 0;
        m_physicsSensor = WAD_Int(record + 36) != 0;
        m_physicsShape = WAD_Int(record + 40);
        m_physicsDensity = WAD_Float(record + 44);
        m_physicsRestitution = WAD_Float(record + 48);
        m_physicsGroup = WAD_Int(record + 52);
        m_physicsLinearDamping = WAD_Float(record + 56);
        m_physicsAngularDamping = WAD_Float(record + 60);
        int32_t points = WAD_Int(record + 64);
        if (version >= 9) {
            m_physicsFriction = WAD_Float(record + 68);
            m_physicsAwake = WAD_Int(record + 72) != 0;
            m_physicsKinematic = WAD_Int(record + 76) != 0;
        } else {
            m_physicsFriction = 0.2f;
            m_physicsAwake = true;
            m_physicsKinematic = false;
        }
        const uint8_t* p = points >= 0 ? WAD_Span(off + fixed, 8 * (uint64_t)points) : nullptr;
        if (!p) {
            *field = "shape point count";
            return false;
        }
        if (points > 0) {
            m_pPhysicsShapePoints = (float*)malloc(sizeof(float) * 2 * (size_t)points);
            if (!m_pPhysicsShapePoints) {
                *field = "shape point count";
                return false;
            }
            for (int32_t i = 0; i < 2 * points; ++i)
                m_pPhysicsShapePoints[i] = WAD_Float(p + 4 * i);
        }
        m_physicsShapePointCount = points;
        events = off + fixed + 8 * (uint32_t)points;
    }
    return LoadEvents(this, events, field);
}

bool Object_Load(const uint8_t* body, int length, const uint8_t* base)
{
    Object_Init();
    int32_t n;
    if (!WAD_SlotTable("OBJT", "object", body, length, base, n))
        return false;
    if (!Object_ResetTable(n))
        return Fail(-1, "object count");
    for (int i = 0; i < n; ++i) {
        uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (off == 0)
            continue;
        const uint8_t* record = WAD_At(off, 4);
        if (!record)
            return Fail(i, "record offset");
        auto* obj = new CObjectWZ(i);
        Object_Store(obj);
        const char* field = "record";
        if (!obj->LoadFromChunk(record, &field))
            return Fail(i, field);
        uint32_t nameOff = (uint32_t)WAD_Int(record);
        const char* name = nameOff ? WAD_Text(nameOff) : nullptr;
        if (nameOff && !name)
            return Fail(i, "name offset");
        obj->SetName(name);
    }
    if (!PatchParents()) {
        Object_Init();
        return false;
    }
    return true;
}
