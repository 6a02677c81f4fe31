// Script objects: construction and destruction, the recycling free list, registration in the
// slot table, variable cells by slot (slot array or hash map of pool cells) and the named
// property helpers of the JavaScript-style layer.

#include "core/ObjectBase.h"

#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ValuePool.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"

#include <algorithm>
#include <cstring>

KZSlot<KZObjectBase> g_slotObjects = {nullptr, 128, 0, 0};
KZObjectBase* g_pGlobal = nullptr;
SObjectModelHooks g_ObjectModel;
KZObjectBase* KZObjectBase::ms_pFreeList = nullptr;
uint32_t KZObjectBase::ms_currentCounter = 0;

namespace {

// Handed out for a slot that cannot exist, so that a caller going on after a suppressed error
// writes somewhere harmless.
RValue s_badSlotCell = {{0}, 0, KIND_UNSET};

RValue* BadSlot(int slot)
{
    KZError("variable slot %d out of range", slot);
    FREE_RValue(&s_badSlotCell);
    s_badSlotCell.kind = KIND_UNSET;
    return &s_badSlotCell;
}

// Puts cells [from, to) in the cleared state.
void InitCells(RValue* cells, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        RV_Clear(&cells[i]);
}

// Gives the first n cells kind `kind`, unless that is the cleared kind they already have.
void TypeCells(RValue* cells, uint32_t n, int kind)
{
    if (kind == KIND_UNDEFINED)
        return;
    for (uint32_t i = 0; i < n; ++i)
        cells[i].kind = (uint32_t)kind;
}

} // namespace

template <class T>
int KZSlot<T>::AllocSlot(T* obj)
{
    if (!m_pEntries) {
        m_pEntries = (T**)MemoryManager::Alloc(sizeof(T*) * (size_t)m_capacity, __FILE__, __LINE__, true);
        if (!m_pEntries)
            return -1;
    }
    if (m_used >= m_capacity) {
        int32_t grown = m_capacity * 3 / 2;
        if (!MemoryManager::SetLength((void**)&m_pEntries, sizeof(T*) * (size_t)grown, __FILE__, __LINE__))
            return -1;
        // The new entries are zero-filled by the memory manager.
        m_capacity = grown;
    }
    int32_t i = m_lastFreed;
    for (int32_t probe = 0; probe < m_capacity; ++probe, ++i) {
        if (i >= m_capacity || i < 0)
            i = 0;
        if (!m_pEntries[i]) {
            m_pEntries[i] = obj;
            m_lastFreed = i;
            ++m_used;
            return i;
        }
    }
    return -1;
}

template <class T>
void KZSlot<T>::FreeSlot(int index)
{
    if (!m_pEntries || index < 0 || index >= m_capacity || !m_pEntries[index])
        return;
    m_pEntries[index] = nullptr;
    m_lastFreed = index;
    --m_used;
}

template struct KZSlot<KZObjectBase>;

KZObjectBase::KZObjectBase(int numSlots, int defaultKind)
    : m_numSlots(numSlots), m_slotCapacity((uint32_t)(numSlots > 0 ? numSlots : 0)), m_defaultKind(defaultKind)
{
    if (g_fJSGarbageCollection)
        m_pProperties = new CVariableList();
}

KZObjectBase::~KZObjectBase()
{
    // NOTE: an object deleted while still registered would leave a dangling table entry.
    if (m_slotIndex >= 0 && m_slotIndex < g_slotObjects.m_capacity && g_slotObjects.m_pEntries
        && g_slotObjects.m_pEntries[m_slotIndex] == this)
        g_slotObjects.FreeSlot(m_slotIndex);
    m_slotIndex = -1;
    FreeVars();
    DropLayout();
    if (m_slots) {
        for (uint32_t i = 0; i < m_slotCapacity; ++i)
            FREE_RValue(&m_slots[i]);
        MemoryManager::Free(m_slots);
        m_slots = nullptr;
    }
    delete m_pProperties;
    m_pProperties = nullptr;
    m_numSlots = 0;
}

RValue* KZObjectBase::InternalGetKZVarRef(int slot) { return InternalGetKZVar(slot); }

void KZObjectBase::DropLayout()
{
    MemoryManager::Free(m_pCells);
    m_pCells = nullptr;
    m_cellCount = 0;
    if (m_pLayout)
        m_pLayout->Release();
    m_pLayout = nullptr;
}

RValue* KZObjectBase::PlacedVar(int slot)
{
    const uint32_t place = m_pLayout->Place(slot);
    if (place == CSlotLayout::NO_PLACE)
        return nullptr;
    if (!m_pCells) {
        // The cells are made once, for every place handed out by then, rounded up to whole cache
        // lines of 4: the first instances of an object teach its layout the variables, and the
        // instances made after them find every one placed.
        const uint32_t count = (m_pLayout->Count() + 3u) & ~3u;
        m_pCells = (RValue*)MemoryManager::Alloc(sizeof(RValue) * count, __FILE__, __LINE__, false);
        if (!m_pCells) {
            // Without cells every slot of this object goes to the map, for good.
            DropLayout();
            return nullptr;
        }
        for (uint32_t i = 0; i < count; ++i) {
            m_pCells[i].v64 = 0;
            m_pCells[i].flags = 0;
            m_pCells[i].kind = (uint32_t)m_defaultKind;
        }
        m_cellCount = count;
    }
    return place < m_cellCount ? &m_pCells[place] : nullptr;
}

RValue* KZObjectBase::NewVar(int slot)
{
    if (slot < 0)
        return BadSlot(slot);
    if (m_pLayout)
        if (RValue* cell = PlacedVar(slot))
            return cell;
    if (!m_pIdMap)
        AllocVars();
    RValue* cell = RValuePool_Get();
    if (!cell) {
        KZError("out of memory for variable slot %d", slot);
        return BadSlot(slot);
    }
    cell->v64 = 0;
    cell->flags = 0;
    cell->kind = (uint32_t)m_defaultKind;
    m_pIdMap->Insert(slot, cell);
    return cell;
}

RValue* KZObjectBase::GetSlotCell(int slot)
{
    if (slot < 0)
        return nullptr;
    if (m_slots)
        return slot < m_numSlots ? &m_slots[slot] : nullptr;
    return InternalGetKZVar(slot);
}

RValue* KZObjectBase::PeekSlotCell(int slot)
{
    if (slot < 0)
        return nullptr;
    if (m_slots && slot < m_numSlots)
        return &m_slots[slot];
    if (m_pLayout) {
        const uint32_t place = m_pLayout->PlaceOf(slot);
        if (place < m_cellCount)
            return &m_pCells[place];
    }
    if (m_pIdMap)
        if (RValue** cell = m_pIdMap->Find(slot))
            return *cell;
    return nullptr;
}

std::vector<SVarCell> KZObjectBase::VarCellsBySlot()
{
    std::vector<SVarCell> cells;
    ForEachVarCell([&cells](int slot, RValue* cell) { cells.push_back({slot, cell}); });
    std::sort(cells.begin(), cells.end(), [](const SVarCell& a, const SVarCell& b) { return a.slot < b.slot; });
    return cells;
}

void KZObjectBase::BindLayout(CSlotLayout* layout)
{
    if (layout == m_pLayout || HasVarCells())
        return;
    if (layout)
        layout->AddRef();
    if (m_pLayout)
        m_pLayout->Release();
    m_pLayout = layout;
}

void KZObjectBase::AllocVars()
{
    if (!m_pIdMap)
        m_pIdMap = new CHashMap<int, RValue*, 3>();
    m_mapAux = 0;
}

void KZObjectBase::FreeVars()
{
    for (uint32_t i = 0; i < m_cellCount; ++i) {
        FREE_RValue(&m_pCells[i]);
        m_pCells[i].v64 = 0;
        m_pCells[i].flags = 0;
        m_pCells[i].kind = (uint32_t)m_defaultKind;
    }
    if (!m_pIdMap)
        return;
    for (auto [slot, cell] : *m_pIdMap) {
        FREE_RValue(cell);
        RValuePool_Give(cell);
    }
    delete m_pIdMap;
    m_pIdMap = nullptr;
}

KZObjectBase* KZObjectBase::Alloc(unsigned n, int defaultKind, bool wantSlotArray)
{
    KZObjectBase* obj = ms_pFreeList;
    if (obj) {
        ms_pFreeList = obj->m_pNextFree;
        obj->m_pNextFree = nullptr;
        if (obj->m_slotCapacity < n) {
            if (obj->m_slots || wantSlotArray) {
                uint32_t had = obj->m_slots ? obj->m_slotCapacity : 0;
                if (!MemoryManager::SetLength((void**)&obj->m_slots, sizeof(RValue) * n, __FILE__, __LINE__)) {
                    KZError("out of memory for an object of %u slots", n);
                    n = obj->m_slotCapacity;
                } else {
                    InitCells(obj->m_slots, had, n);
                }
            }
            obj->m_slotCapacity = n;
        }
        obj->m_numSlots = (int32_t)n;
        obj->m_defaultKind = defaultKind;
        if (obj->m_slots)
            TypeCells(obj->m_slots, n, defaultKind);
        if (g_fJSGarbageCollection && !obj->m_pProperties)
            obj->m_pProperties = new CVariableList();
    } else {
        obj = new KZObjectBase((int)n, defaultKind);
    }
    if (wantSlotArray && !obj->m_slots && obj->m_slotCapacity > 0) {
        obj->m_slots = (RValue*)MemoryManager::Alloc(sizeof(RValue) * obj->m_slotCapacity, __FILE__, __LINE__, false);
        if (obj->m_slots) {
            InitCells(obj->m_slots, 0, obj->m_slotCapacity);
            TypeCells(obj->m_slots, n, defaultKind);
        } else {
            KZError("out of memory for an object of %u slots", n);
        }
    }
    obj->m_slotIndex = g_slotObjects.AllocSlot(obj);
    return obj;
}

void KZObjectBase::Free(KZObjectBase* obj)
{
    // An object that is not registered is already free (or was never handed out): freeing it
    // again would put it on the free list twice.
    if (!obj || obj->m_slotIndex < 0)
        return;
    g_slotObjects.FreeSlot(obj->m_slotIndex);
    obj->m_slotIndex = -1;
    if (obj->m_objectKind != OBJECT_KIND_PLAIN) {
        delete obj;
        return;
    }
    if (obj->m_slots)
        for (int32_t i = 0; i < obj->m_numSlots; ++i)
            FREE_RValue(&obj->m_slots[i]);
    obj->FreeVars();
    // A recycled object starts without a layout, whatever it is used for next.
    obj->DropLayout();
    if (obj->m_pProperties) {
        obj->m_pProperties->Clear();
        // A walk left unfinished (a loop ended by an exception) does not outlive the object.
        obj->m_pProperties->EndAllWalks();
    }
    obj->m_pNextFree = ms_pFreeList;
    ms_pFreeList = obj;
    obj->m_pScopeNext = nullptr;
}

void KZObjectBase::FreeAll()
{
    while (KZObjectBase* obj = ms_pFreeList) {
        ms_pFreeList = obj->m_pNextFree;
        delete obj;
    }
}

RValue* KZObjectBase::FindOrAllocValue(const char* name)
{
    if (!name)
        return nullptr;
    int slot = this == g_pGlobal ? Code_Variable_Find_Slot_From_Global_Name(name)
                                 : Code_Variable_Find_Slot_From_Local_Name(name);
    if (slot >= 0 && slot < m_numSlots)
        return m_slots ? &m_slots[slot] : InternalGetKZVar(slot);
    if (!m_pProperties)
        return nullptr;
    RVariable* entry = m_pProperties->Find(name);
    if (!entry) {
        entry = CVariableList::Alloc(name);
        m_pProperties->Add(entry);
    }
    return &entry->m_value;
}

bool KZObjectBase::IsExtensible()
{
    RValue v;
    RV_Clear(&v);
    if (g_ObjectModel.getProperty)
        g_ObjectModel.getProperty(this, &v, "[[Extensible]]");
    bool extensible = true;
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        extensible = v.val != 0.0;
        break;
    case KIND_INT32:
        extensible = v.v32 != 0;
        break;
    case KIND_INT64:
        extensible = v.v64 != 0;
        break;
    default:
        break;
    }
    FREE_RValue(&v);
    return extensible;
}

RValue* KZObjectBase::CellForAdd(const char* name)
{
    if (!IsExtensible())
        return nullptr;
    RValue* cell = FindOrAllocValue(name);
    if (cell && RV_HoldsRef(cell))
        FREE_RValue__Pre(cell);
    return cell;
}

void KZObjectBase::Add(const char* name, KZObjectBase* obj, int flags)
{
    if (RValue* cell = CellForAdd(name)) {
        cell->pObj = obj;
        cell->flags = flags;
        cell->kind = KIND_OBJECT;
    }
}

void KZObjectBase::Add(const char* name, bool b, int flags) { Add(name, b ? 1.0 : 0.0, flags); }

void KZObjectBase::Add(const char* name, int i, int flags) { Add(name, (double)i, flags); }

void KZObjectBase::Add(const char* name, double d, int flags)
{
    if (RValue* cell = CellForAdd(name)) {
        cell->val = d;
        cell->flags = flags;
        cell->kind = KIND_NUMBER;
    }
}

void KZObjectBase::Add(const char* name, long long i, int flags)
{
    if (RValue* cell = CellForAdd(name)) {
        cell->v64 = i;
        cell->flags = flags;
        cell->kind = KIND_INT64;
    }
}

void KZObjectBase::Add(const char* name, const char* text, int flags)
{
    // NOTE: text may be the one the property holds now, which the replacement releases: the
    // copy is made first.
    RValue copy;
    RV_Clear(&copy);
    KZSetString(&copy, text);
    RValue* cell = CellForAdd(name);
    if (!cell) {
        FREE_RValue(&copy);
        return;
    }
    *cell = copy;
    cell->flags = flags;
}

void KZObjectBase::Add(const char* name, void* p, int flags)
{
    if (RValue* cell = CellForAdd(name)) {
        cell->v64 = 0;
        cell->ptr = p;
        cell->flags = flags;
        cell->kind = KIND_PTR;
    }
}

void KZObjectBase::Add(const char* name, const RValue& v, int flags)
{
    // NOTE: v may be the very cell being replaced, or live in an array it holds.
    RValue copy;
    COPY_RValue(&copy, &v);
    RValue* cell = CellForAdd(name);
    if (!cell) {
        FREE_RValue(&copy);
        return;
    }
    RV_MoveCopy(cell, &copy);
    // The flags given replace the copied ones, except that a copied pointer cannot be owned:
    // v still owns what it points at.
    cell->flags = (cell->kind & KIND_MASK) == KIND_PTR ? flags & ~ERV_Owned : flags;
}

void KZObjectBase::AddNull(const char* name, int flags)
{
    if (RValue* cell = CellForAdd(name)) {
        cell->v64 = 0;
        cell->flags = flags;
        cell->kind = KIND_NULL;
    }
}

KZObjectBase* KZSetInstance(RValue* v)
{
    KZObjectBase* obj = KZObjectBase::Alloc((unsigned)(g_nInstanceVariables > 0 ? g_nInstanceVariables : 0), KIND_UNSET, false);
    v->pObj = obj;
    v->kind = KIND_OBJECT;
    return obj;
}
