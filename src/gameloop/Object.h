// Objects: the object types instances are made from, with their flags, sprite, depth, parent,
// physics settings and event tables; the table of objects by index; the two lists of live
// instances every object keeps (its own, and those of itself and all its descendants); and,
// built when the game starts, the per-event lists of objects that handle an event and the
// pairs of objects with collision events.
#pragma once

#include "core/SlotLayout.h"
#include "gameloop/Event.h"

#include <cstdint>
#include <vector>

class CInstance;

// A linked list of instances {first, last, count}; it never owns the instances. Each node is
// also chained to its instance (CInstance::i_objectnodes), so that an instance finds its node
// in a list without walking the list.
struct SInstanceList {
    struct Node {
        Node* m_pNext;
        Node* m_pPrev;
        CInstance* m_pInstance;
        Node* m_pNextOfInstance; // the next node holding the same instance (any list)
        SInstanceList* m_pList;  // the list this node belongs to
    };
    Node* m_pFirst = nullptr;
    Node* m_pLast = nullptr;
    int32_t m_count = 0;
    // An entry of the walk order: a node and its instance.
    struct Entry {
        Node* m_pNode;
        CInstance* m_pInstance;
    };
    // A number no other state of any list had: it changes with every change of the links.
    uint64_t m_version = 0;
    // The nodes in list order as of version m_orderVersion, so that the event passes go through
    // an array rather than following the links (gameloop/OrderedWalk.h).
    std::vector<Entry> m_order;
    uint64_t m_orderVersion = UINT64_MAX;
    bool m_recording = false; // a walk is filling m_order

    // Appends a node holding inst.
    void Append(CInstance* inst);
    // Removes the first node holding inst; nothing when there is none.
    void Remove(CInstance* inst);
    // Removes every node.
    void Clear();
};

// Takes inst out of every instance list it is in.
void SInstanceList_RemoveEverywhere(CInstance* inst);

// Flag bits of an object.
enum eObjectFlags : uint32_t {
    OBJECT_FLAG_SOLID = 1,
    OBJECT_FLAG_VISIBLE = 2,
    OBJECT_FLAG_PERSISTENT = 4,
    OBJECT_FLAG_COLLISIONS = 8,     // takes part in collision events
    OBJECT_FLAG_COLLISION_TREE = 16, // its instances enter the collision tree
    OBJECT_FLAGS_DEFAULT = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISION_TREE,
};

// The handlers of one event type by sub-type (null or placeholder slots count as absent).
struct SEventList {
    int32_t m_count = 0;
    CEvent** m_ppEvents = nullptr;
};

// Counts the changes to objects' handlers and parents (new event slots, deleted objects, every
// rebuild of the per-event lists); a handler found under another count is looked up again.
extern int g_ObjectEventsVersion;

// The bit of draw sub-event sub in an object's draw-event mask: sub-events 0 (draw) and 64 (draw
// GUI) are bits 0 and 1, 72 to 77 (draw begin and end, GUI begin and end, pre- and post-draw)
// bits 2 to 7; 0 for any other sub-event.
constexpr uint32_t Object_DrawEventBit(int sub)
{
    return sub == 0 ? 1u : sub == 64 ? 2u : sub >= 72 && sub <= 77 ? 4u << (sub - 72) : 0u;
}

class CObjectWZ {
public:
    // An empty object (defaults) with that index.
    explicit CObjectWZ(int index);
    // Clears the object.
    ~CObjectWZ();
    CObjectWZ(const CObjectWZ&) = delete;
    CObjectWZ& operator=(const CObjectWZ&) = delete;

    // Back to the defaults: no name, no events, empty instance lists (the instances stay).
    void Clear();
    // Copies a non-empty text as the name (null or "" leave no name).
    void SetName(const char* name);
    // Takes a memory-manager text as the name.
    void SetNameRef(char* name);
    // Empties both instance lists.
    void ClearInstanceInfo();
    // The slot of (type, sub), grown with placeholder events when needed; null for a bad type
    // or sub-type.
    CEvent* KZCreateEvent(int type, int sub);
    // Reads one object record (layout by g_wadVersion); false, with *field naming what was
    // wrong, when a part of it does not lie inside the loaded data file.
    bool LoadFromChunk(const uint8_t* record, const char** field);
    // Compiles every event; false on the first failure.
    bool Compile();

    // This object's own handler of (type, sub), null when absent; "Invalid event argument"
    // (fatal) for a type outside 0 to 13 or a negative sub-type.
    CEvent* GetEventDirect(int type, int sub)
    {
        if ((unsigned)type >= 14u || sub < 0)
            return InvalidEventArgument();
        const SEventList& list = m_eventsArray[type];
        if (sub >= list.m_count)
            return nullptr;
        CEvent* ev = list.m_ppEvents[sub];
        return ev && ev->m_defined ? ev : nullptr;
    }
    // The handler along the parent chain, with the collision rule for the other object's
    // ancestors (as Find_Event).
    CEvent* GetEventRecursive(int type, int sub);
    // True when this object or an ancestor has the handler (no collision rule).
    bool HasEventRecursive(int type, int sub);
    // The draw sub-events this object or an ancestor handles (Object_DrawEventBit bits),
    // worked out again after any change to the objects' handlers or parents.
    uint32_t DrawEvents()
    {
        if (m_drawEventsVersion != g_ObjectEventsVersion)
            FindDrawEvents();
        return m_drawEvents;
    }
    // True when index is this object's parent, grandparent and so on.
    bool IsDecendentOf(int index) const;
    // Joins the own list, then the descendant lists of this object and of every ancestor.
    void AddInstance(CInstance* inst);
    // Leaves the own list and the descendant lists of this object and every ancestor.
    void RemoveInstance(CInstance* inst);

    // The solid, visible and persistent flag bits.
    bool IsSolid() const { return (m_flags & OBJECT_FLAG_SOLID) != 0; }
    bool IsVisible() const { return (m_flags & OBJECT_FLAG_VISIBLE) != 0; }
    bool IsPersistent() const { return (m_flags & OBJECT_FLAG_PERSISTENT) != 0; }

    uint32_t m_flags = OBJECT_FLAGS_DEFAULT;
    int32_t m_spriteindex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;
    int32_t m_maskindex = -1;
    char* m_pName = nullptr;
    int32_t m_index;
    bool m_physicsObject = false;
    bool m_physicsSensor = false;
    int32_t m_physicsShape = 0; // 0 circle, 1 box, 2 polygon
    int32_t m_physicsGroup = 0;
    float m_physicsDensity = 0.0f;
    float m_physicsRestitution = 0.0f;
    float m_physicsLinearDamping = 0.0f;
    float m_physicsAngularDamping = 0.0f;
    float m_physicsFriction = 0.0f;
    bool m_physicsAwake = false;
    bool m_physicsKinematic = false;
    int32_t m_physicsShapePointCount = 0;
    float* m_pPhysicsShapePoints = nullptr; // x, y pairs (malloc)
    CObjectWZ* m_pParent = nullptr;
    SEventList m_eventsArray[14];
    SInstanceList m_Instances;          // live instances of this object
    SInstanceList m_InstancesRecursive; // live instances of this object and its descendants
    // Where its instances keep their variables (shared with them, see SlotLayout.h).
    CSlotLayout* m_pLayout;

private:
    static CEvent* InvalidEventArgument();
    void FindDrawEvents();

    uint32_t m_drawEvents = 0;
    int m_drawEventsVersion = -1; // g_ObjectEventsVersion when m_drawEvents was worked out
};

// One pair of objects with collision events between them.
struct SCollisionPair {
    int32_t m_first;
    int32_t m_second;
    CObjectWZ* m_pFirst;
    CObjectWZ* m_pSecond;
    bool m_active;
};

// Index slots: one more than the highest index ever loaded or added.
extern int g_ObjectNumber;
// Objects that handle (type, sub) directly or through a parent, ascending: counts and arrays.
struct SObjectIndexArray {
    int32_t m_capacity;
    int32_t* m_pIndices;
};
extern SObjectIndexArray obj_has_event[14][256];
extern int32_t obj_numb_event[14][256];
// g_ObjectEventsVersion when the per-event lists were last built (-1: not built).
extern int g_ObjectListsVersion;
// False when no object handles (type, sub), own or inherited: the per-event lists say so and
// no handler or parent changed since they were built. True when one may.
inline bool Object_AnyHandles(int type, int sub)
{
    if (g_ObjectListsVersion != g_ObjectEventsVersion || type < 0 || type >= 14 || sub < 0 || sub > 255)
        return true;
    return obj_numb_event[type][sub] > 0;
}
// The collision pairs: the array, its capacity and the pairs in use.
extern SCollisionPair* obj_col_pairs;
extern int32_t obj_col_capacity;
extern int32_t obj_col_numb;

// The draw sub-events any object handles (Object_DrawEventBit bits), worked out again after any
// change to the objects' handlers or parents: a draw pass skips the sub-events no object has.
uint32_t Object_DrawEventsAny();
// Empties the table (deleting every object).
void Object_Init();
// The OBJT chunk reader (offsets from base, the loaded file's start). Every count, offset and
// length is checked against the file; a malformed record fails the load with a message naming
// the chunk and field, and leaves the table empty. A parent cycle fails the load as well.
bool Object_Load(const uint8_t* body, int length, const uint8_t* base);
// Sets every parent pointer from its index; false (that pointer left null) for an object whose
// parent chain leads back to itself.
bool PatchParents();
// Compiles every object (progress on init_csol) and patches the parents; false on a failure.
bool Object_Prepare();
// True when the table holds an object of that index.
bool Object_Exists(int index);
// The object of that index, null when absent.
CObjectWZ* Object_Data(int index);
// The object's name, "<undefined>" when absent (or nameless).
const char* Object_Name(int index);
// The lowest index of an object with exactly that name, -1 when none.
int Object_Find(const char* name);
// A new empty object at index g_ObjectNumber, named "__newobject<index>"; its index.
int Object_Add();
// Deletes the object of that index (the index stays free); children lose their parent pointer,
// and every instance holding it (running, deactivated, in a kept room, carried) forgets it.
// It leaves the table and every lookup at once; its memory (instance lists, handlers and their
// code) is freed by Object_FreeDeleted, so that a walk of its instances or a run of its handler
// in progress can go on. False when no object has that index.
bool Object_Delete(int index);
// Frees the objects deleted so far; called where no walk or handler runs (the end of the step,
// the table's end).
void Object_FreeDeleted();
// Empties the instance lists of every object.
void Object_ClearAllInstanceInfo();
// Builds the per-event object lists and the collision pairs.
void Create_Object_Lists();
// Builds the lists of one event type for sub-types 0 to highest.
void CreateList(int type, int highest);
// Builds the collision pairs (or, with fast collision, only flags the colliding objects).
void CreateColPairs();
// Deletes every object and the table.
void FINALIZE_Object_Main();
// Frees the per-event lists and the pairs.
void FINALIZE_Object_Lists();
// Nothing to do.
void FINALIZE_Object_Class();
