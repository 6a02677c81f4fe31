// Variable lists: the 64-bucket property list of script objects in object/GC mode, its entry
// pool, reading and writing variables by id, and the saved and printed forms.

#include "core/VariableList.h"

#include "core/CRC.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/KZRValue.h"
#include "core/MemoryManager.h"
#include "core/ValueArray.h"
#include "core/ValueCompare.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <vector>

namespace {

// How many entries down the pool an entry is fetched before it is taken.
constexpr size_t POOL_FETCH_AHEAD = 8;

// The pool of free entries, shared by every list: a stack of pointers rather than a chain
// through the entries, so that taking an entry never waits on the memory of the one taken
// before. Freed entries lie scattered over the heap (a list is freed bucket by bucket), and a
// chain made building a large list wait on memory once per entry. Never destroyed: lists may
// be freed during static destruction.
std::vector<RVariable*>& FreeEntries()
{
    static auto* pool = new std::vector<RVariable*>();
    return *pool;
}

void SetIdKey(RVariable* e, int id)
{
    e->m_key.v64 = 0;
    e->m_key.v32 = id;
    e->m_key.flags = 0;
    e->m_key.kind = KIND_INT32;
    e->m_hash = id & (CVariableList::BUCKETS - 1);
}

void SetZero(RValue* v) { RV_SetReal(v, 0.0); }

// An entry keyed by key, built in a pooled entry when there is one, else new.
// NOTE: a pooled entry holds an undefined key and value, so building over it leaks nothing.
template <class Key>
RVariable* PooledEntry(Key key)
{
    std::vector<RVariable*>& pool = FreeEntries();
    if (pool.empty())
        return new RVariable(key);
    RVariable* e = pool.back();
    pool.pop_back();
    if (pool.size() >= POOL_FETCH_AHEAD)
        __builtin_prefetch(pool[pool.size() - POOL_FETCH_AHEAD], 1);
    return new (e) RVariable(key);
}

// An entry leaving list: to the pool, or, while a walk over the list runs, released and
// marked but kept (its next link intact) until the last walk ends.
void Retire(CVariableList* list, RVariable* e)
{
    if (!e)
        return;
    if (list->m_walks <= 0) {
        CVariableList::Free(e);
        return;
    }
    FREE_RValue(&e->m_key);
    FREE_RValue(&e->m_value);
    e->m_removed = true;
    e->m_pNextFree = list->m_pRetired;
    list->m_pRetired = e;
}

bool IsIdKey(const RVariable* e) { return (e->m_key.kind & KIND_MASK) == KIND_INT32; }

const char* EntryName(const RVariable* e)
{
    const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_SELF, e->m_key.v32);
    return name ? name : "<unknown variable>";
}

// Arrays nested deeper than this print as "{ ... }" (an array may hold itself).
constexpr int MAX_PRINT_DEPTH = 8;

void OutputValueAt(tagIConsole* console, const RValue* v, int depth)
{
    switch (v->kind) {
    case KIND_NUMBER: {
        int32_t i = KZDoubleToInt32(v->val);
        if ((double)i == v->val)
            console->Output("%d", i);
        else
            console->Output("%f", v->val);
        break;
    }
    case KIND_STRING: {
        const char* t = v->pRefString ? v->pRefString->m_thing : nullptr;
        console->Output("\"%s\"", t ? t : "(null)");
        break;
    }
    case KIND_ARRAY: {
        const RefDynamicArrayOfRValue* a = v->pRefArray;
        if (depth >= MAX_PRINT_DEPTH) {
            console->Output("{ ... }");
            break;
        }
        console->Output("{ ");
        int32_t rows = a ? a->m_rowCount : 0;
        for (int32_t i = 0; i < rows && i < 30; ++i) {
            const DynamicArrayOfRValue& row = a->m_pRows[i];
            console->Output("{ ");
            for (int32_t j = 0; j < row.length && j < 30; ++j) {
                if (j > 0)
                    console->Output(" ,");
                OutputValueAt(console, &row.items[j], depth + 1);
            }
            if (row.length > 30)
                console->Output(" ... ");
            console->Output("},  ");
        }
        if (rows > 30)
            console->Output(" ... ");
        console->Output(" }");
        break;
    }
    case KIND_PTR:
        console->Output("%p", v->ptr);
        break;
    case KIND_UNDEFINED:
        console->Output("undefined");
        break;
    case KIND_INT32:
        console->Output("%d", v->v32);
        break;
    case KIND_INT64:
        console->Output("%" PRId64, v->v64);
        break;
    case KIND_BOOL:
        console->Output(v->v64 != 0 ? "true" : "false");
        break;
    case KIND_UNSET:
        console->Output("unset");
        break;
    default:
        break;
    }
}

} // namespace

RVariable::RVariable(int id) : m_pNext(nullptr), m_pNextFree(nullptr)
{
    SetIdKey(this, id);
    SetZero(&m_value);
}

RVariable::RVariable(const char* name) : m_pNext(nullptr), m_pNextFree(nullptr)
{
    RV_Clear(&m_key);
    KZSetString(&m_key, name);
    m_key.flags = 0;
    m_hash = (int32_t)CalcCRC_string(name ? name : "");
    SetZero(&m_value);
}

RVariable::RVariable(const RVariable* other) : m_pNext(nullptr), m_pNextFree(nullptr)
{
    COPY_RValue(&m_key, &other->m_key);
    COPY_RValue(&m_value, &other->m_value);
    m_hash = other->m_hash;
}

RVariable::RVariable(const RValue* key) : m_pNext(nullptr), m_pNextFree(nullptr)
{
    COPY_RValue(&m_key, key);
    m_hash = HASH_RValue(key);
    SetZero(&m_value);
}

RVariable::RVariable(const RValue* key, const RValue* value) : m_pNext(nullptr), m_pNextFree(nullptr)
{
    COPY_RValue(&m_key, key);
    COPY_RValue(&m_value, value);
    m_hash = HASH_RValue(key);
}

RVariable::~RVariable()
{
    FREE_RValue(&m_key);
    FREE_RValue(&m_value);
}

void RVariable::Assign(const RVariable* other)
{
    if (other == this)
        return;
    ASSIGN_RValue(&m_key, &other->m_key);
    ASSIGN_RValue(&m_value, &other->m_value);
    m_hash = other->m_hash;
}

CVariableList::CVariableList() : m_count(0)
{
    for (RVariable*& b : m_buckets)
        b = nullptr;
}

CVariableList::~CVariableList()
{
    FreeRange(this);
    EndAllWalks();
}

RVariable* CVariableList::Alloc(int id) { return PooledEntry(id); }

RVariable* CVariableList::Alloc(const char* name) { return PooledEntry(name); }

RVariable* CVariableList::Alloc(const RVariable* other) { return PooledEntry(other); }

RVariable* CVariableList::Alloc(const RValue* key) { return PooledEntry(key); }

void CVariableList::Free(RVariable* e)
{
    if (!e)
        return;
    FREE_RValue(&e->m_key);
    FREE_RValue(&e->m_value);
    e->m_pNext = nullptr;
    FreeEntries().push_back(e);
}

void CVariableList::Add(RVariable* e)
{
    RVariable*& head = m_buckets[e->m_hash & (BUCKETS - 1)];
    e->m_pNext = head;
    head = e;
    ++m_count;
}

RVariable* CVariableList::Find(const char* name)
{
    if (!name)
        return nullptr;
    int32_t h = (int32_t)CalcCRC_string(name);
    for (RVariable* e = m_buckets[h & (BUCKETS - 1)]; e; e = e->m_pNext) {
        const char* key = RV_Text(&e->m_key);
        if (e->m_hash == h && key && strcmp(key, name) == 0)
            return e;
    }
    return nullptr;
}

RVariable* CVariableList::Find(const RValue* key)
{
    int32_t h = HASH_RValue(key);
    for (RVariable* e = m_buckets[h & (BUCKETS - 1)]; e; e = e->m_pNext)
        if (e->m_hash == h && KZCompareVal(e->m_key, *key, g_QSLMathEpsilon) == 0)
            return e;
    return nullptr;
}

RVariable* CVariableList::Find(int id)
{
    // NOTE: only id keys are compared; a name key's payload is a pointer whose low word
    // could equal the id.
    for (RVariable* e = m_buckets[id & (BUCKETS - 1)]; e; e = e->m_pNext)
        if (IsIdKey(e) && e->m_key.v32 == id)
            return e;
    return nullptr;
}

RVariable* CVariableList::Init(int id)
{
    RVariable* e = Find(id);
    if (!e) {
        e = Alloc(id);
        Add(e);
    }
    return e;
}

void CVariableList::SetVar(int id, int arrayIndex, RValue* value)
{
    g_fIndexOutOfRange = false;
    SET_RValue(&Init(id)->m_value, value, arrayIndex);
}

bool CVariableList::GetVar(int id, int arrayIndex, RValue* out)
{
    g_fIndexOutOfRange = false;
    g_fInstanceNotFound = false;
    if (RVariable* e = Find(id))
        return GET_RValue(out, &e->m_value, arrayIndex);
    FREE_RValue(out);
    if (option_variableerrors) {
        RV_SetReal(out, 12345678.9);
        return false;
    }
    RV_SetReal(out, 0.0);
    return true;
}

void CVariableList::Remove(RVariable* entry)
{
    if (!entry)
        return;
    RVariable** link = &m_buckets[entry->m_hash & (BUCKETS - 1)];
    while (*link && *link != entry)
        link = &(*link)->m_pNext;
    if (*link) {
        *link = entry->m_pNext;
        --m_count;
    }
    Retire(this, entry);
}

void CVariableList::EndWalk()
{
    if (m_walks > 0 && --m_walks == 0)
        EndAllWalks();
}

void CVariableList::EndAllWalks()
{
    m_walks = 0;
    while (RVariable* e = m_pRetired) {
        m_pRetired = e->m_pNextFree;
        e->m_removed = false;
        Free(e);
    }
}

void FreeRange(CVariableList* list)
{
    for (RVariable* head : list->m_buckets) {
        while (head) {
            RVariable* next = head->m_pNext;
            Retire(list, head);
            head = next;
        }
    }
}

void CVariableList::Clear()
{
    FreeRange(this);
    for (RVariable*& b : m_buckets)
        b = nullptr;
    m_count = 0;
}

void CVariableList::Assign(const CVariableList* other)
{
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    for (RVariable* e : other->m_buckets)
        for (; e; e = e->m_pNext)
            Add(Alloc(e));
}

void GetVariable(RValue* dst, const RValue* src) { ASSIGN_RValue(dst, src); }

void OutputValue(tagIConsole* console, const RValue* value) { OutputValueAt(console, value, 0); }

void OutputVariable(tagIConsole* console, const RVariable* e)
{
    console->Output("%s(%d) = ", EntryName(e), e->m_key.v32);
    OutputValue(console, &e->m_value);
    console->Output("\n");
}

void CVariableList::Dump(tagIConsole* console)
{
    for (RVariable* e : m_buckets)
        for (; e; e = e->m_pNext)
            OutputVariable(console, e);
}
