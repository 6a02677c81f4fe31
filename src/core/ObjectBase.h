// Script objects: the base of everything scripts can see (instances, the global object, the
// interpreter's local frames, accessor pairs, JavaScript-style objects). An object keeps its
// variables by slot, either in a slot array or, when it has none, in the cells of its slot
// layout (instances, see SlotLayout.h) and a hash map of value cells from the shared pool for
// slots the layout does not place; in object/GC mode it also owns a property list by name.
// Every live object is registered in g_slotObjects for the collector. Shared by the runner and
// the compiled project.
#pragma once

#include "core/HashMap.h"
#include "core/RValue.h"
#include "core/SlotLayout.h"

#include <cstdint>
#include <vector>

class CVariableList;

// A variable cell with its slot number.
struct SVarCell {
    int32_t slot;
    RValue* cell;
};

// The slot table of registered objects: entries (null when free), capacity, entries in use and
// the index the next search starts at.
template <class T>
struct KZSlot {
    T** m_pEntries;
    int32_t m_capacity;
    int32_t m_used;
    int32_t m_lastFreed;

    // Registers obj in the first free entry from the last freed index on (growing the table by
    // half when full); its index, or -1 when memory ran out.
    int AllocSlot(T* obj);
    // Clears entry index, which becomes the next one tried.
    void FreeSlot(int index);
};

// The vtable head of script objects: the two destructors and the slot lookup.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    // The cell of variable slot; created (with the object's default kind) when missing.
    virtual RValue* InternalGetKZVarRef(int slot) = 0;
};

// Kinds of script object (m_objectKind).
enum eObjectKind : int32_t {
    OBJECT_KIND_PLAIN = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR = 2,
};

class KZObjectBase : public CInstanceBase {
public:
    // An object of numSlots slots whose new cells get defaultKind; no slot array, no map; a
    // property list in object/GC mode. Not registered (Alloc and CInstance register).
    KZObjectBase(int numSlots, int defaultKind);
    // Releases every variable, gives the map cells back to the pool, deletes the property list.
    ~KZObjectBase() override;
    KZObjectBase(const KZObjectBase&) = delete;
    KZObjectBase& operator=(const KZObjectBase&) = delete;

    RValue* InternalGetKZVarRef(int slot) override;

    // The cell of slot for an object without a slot array (hot path of compiled code): the
    // placed cell, else a hash-map lookup; made the first time (placed when the layout can).
    // A negative slot is a fatal error.
    RValue* InternalGetKZVar(int slot)
    {
        if (m_pLayout) {
            const uint32_t place = m_pLayout->PlaceOf(slot);
            if (place < m_cellCount)
                return &m_pCells[place];
        }
        if (m_pIdMap) {
            if (RValue** cell = m_pIdMap->Find(slot))
                return *cell;
        }
        return NewVar(slot);
    }
    // The cell of slot through the slot array when the object has one, else as
    // InternalGetKZVar; null for a slot outside the object (negative, or past a slot array).
    RValue* GetSlotCell(int slot);
    // The cell slot already has (slot array, placed cell or map cell), null when it has none;
    // nothing is made.
    RValue* PeekSlotCell(int slot);
    // True when the object keeps variables outside a slot array (placed cells or a map).
    bool HasVarCells() const { return m_pCells || m_pIdMap; }
    // Calls f(slot, cell) for every cell outside the slot array: the placed ones (cells of
    // places not handed out yet excepted), then the map's.
    template <class F>
    void ForEachVarCell(F&& f)
    {
        const uint32_t placed = m_pLayout && m_pLayout->Count() < m_cellCount ? m_pLayout->Count() : m_cellCount;
        for (uint32_t place = 0; place < placed; ++place)
            f(m_pLayout->SlotAt(place), &m_pCells[place]);
        if (m_pIdMap)
            for (auto [slot, cell] : *m_pIdMap)
                f(slot, cell);
    }
    // The cells of ForEachVarCell ascending by slot.
    std::vector<SVarCell> VarCellsBySlot();
    // Makes the instance keep its variables by layout's places (a reference is taken). Only while
    // it holds no variable outside a slot array: later the places of the cells it has must stay.
    void BindLayout(CSlotLayout* layout);
    // Creates an empty hash map (8 elements).
    void AllocVars();

    // The cell of a named variable: its slot when the name table gives one below m_numSlots,
    // else the property of that name (created when absent); null without a property list.
    RValue* FindOrAllocValue(const char* name);
    // False when the property "[[Extensible]]" is present and 0.
    bool IsExtensible();
    // Sets a named property (nothing when the object is not extensible); flags are the value
    // flags enumerable 1, configurable 2, writable 4.
    void Add(const char* name, KZObjectBase* obj, int flags);
    void Add(const char* name, bool b, int flags);
    void Add(const char* name, int i, int flags);
    void Add(const char* name, double d, int flags);
    void Add(const char* name, long long i, int flags);
    void Add(const char* name, const char* text, int flags);
    void Add(const char* name, void* p, int flags);
    void Add(const char* name, const RValue& v, int flags);
    void AddNull(const char* name, int flags);

    // Marks this object and everything reachable from it for the running collection.
    void Mark4GC(uint8_t* markMap, int length);

    // An object of n slots, recycled from the free list or new, registered in g_slotObjects;
    // with wantSlotArray its variables live in a slot array of n cells.
    static KZObjectBase* Alloc(unsigned n, int defaultKind, bool wantSlotArray);
    // Unregisters obj; instances and accessor pairs are deleted, plain objects are emptied and
    // put on the free list.
    static void Free(KZObjectBase* obj);
    // Deletes every object on the free list.
    static void FreeAll();

    RValue* m_slots = nullptr;
    KZObjectBase* m_pNextFree = nullptr;
    KZObjectBase* m_pScopeNext = nullptr;
    int32_t m_numSlots;
    uint32_t m_slotCapacity;
    CVariableList* m_pProperties = nullptr;
    uint32_t m_visitMark = 0;
    uint32_t m_gcMark = 0;
    int32_t m_slotIndex = -1;
    int32_t m_objectKind = OBJECT_KIND_PLAIN;
    int32_t m_defaultKind;
    int32_t m_mapAux = 0;
    CHashMap<int, RValue*, 3>* m_pIdMap = nullptr;
    // Instances: one cell per place of m_pLayout below m_cellCount, made by the first variable
    // stored; the map holds the slots placed later than that.
    RValue* m_pCells = nullptr;
    CSlotLayout* m_pLayout = nullptr;
    uint32_t m_cellCount = 0;

    static KZObjectBase* ms_pFreeList;
    // The collector's pass counter.
    static uint32_t ms_currentCounter;

protected:
    // Releases every map cell back to the pool and deletes the map; placed cells are released
    // and left as new (their array stays).
    void FreeVars();

private:
    RValue* NewVar(int slot);
    // The placed cell of slot, placing it and making the cells when needed; null when slot is
    // to be kept in the map.
    RValue* PlacedVar(int slot);
    // Frees the placed cells (already released) and lets go of the layout.
    void DropLayout();
    // The cell a named property is stored in for the Add family; null when not extensible.
    RValue* CellForAdd(const char* name);
};

// Every registered object, by slot index (128 entries at start-up).
extern KZSlot<KZObjectBase> g_slotObjects;
// The global object: the global variables; null until the game is loaded.
extern KZObjectBase* g_pGlobal;

// What the object layer (src/js) gives the core's objects and values, installed at start-up.
// Without it an object has only its own properties, nothing is callable and an object argument
// reads as NaN.
struct SObjectModelHooks {
    // The property name of obj (along its prototype chain) into out.
    void (*getProperty)(KZObjectBase* obj, RValue* out, const char* name) = nullptr;
    // True when v is a function the object layer can call.
    bool (*isCallable)(const RValue& v) = nullptr;
    // Calls fn with self as this and argc arguments; the result into result.
    int (*call)(KZObjectBase* self, RValue* result, RValue* fn, int argc, RValue* args) = nullptr;
    // Runs the getter or setter of an accessor pair with obj as this.
    void (*accessorGet)(KZObjectBase* obj, RValue* out, RValue* pair) = nullptr;
    void (*accessorSet)(KZObjectBase* obj, RValue* value, RValue* pair) = nullptr;
    // The ToNumber conversion of v into out.
    int (*toNumber)(RValue& out, const RValue& v) = nullptr;
};
extern SObjectModelHooks g_ObjectModel;

// Makes v an object value holding a new object of g_nInstanceVariables unset slots (no slot
// array); v's old content and flags are not touched. Returns the object.
KZObjectBase* KZSetInstance(RValue* v);
