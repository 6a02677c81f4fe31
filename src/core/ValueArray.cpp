// Value arrays: allocation, one-level copies, copy on write, reading and writing variables with
// an optional element index, and the record of the last out-of-range access.
//
// A write through a value V to its array A happens in place when V is A's owner or A has one
// reference; otherwise V first gets its own copy. New rows are empty and new cells are the
// number 0 (all bytes zero).

#include "core/ValueArray.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"

#include <cstring>

bool g_fIndexOutOfRange = false;
int32_t g_nIndexOutOfRange1 = 0;
int32_t g_nIndexOutOfRange2 = 0;
int32_t g_nMaxIndexRange1 = 0;
int32_t g_nMaxIndexRange2 = 0;

namespace {

void SetOutOfRange(const RefDynamicArrayOfRValue* a, int32_t i, int32_t j)
{
    g_fIndexOutOfRange = true;
    g_nIndexOutOfRange1 = i;
    g_nIndexOutOfRange2 = j;
    g_nMaxIndexRange1 = a ? a->m_rowCount : 0;
    g_nMaxIndexRange2 = (a && i >= 0 && i < a->m_rowCount) ? a->m_pRows[i].length : -1;
}

// Gives v (holding a non-null array) an array it may write in place.
void MakeWritable(RValue* v)
{
    RefDynamicArrayOfRValue* a = v->pRefArray;
    if (a->m_pOwner == v || a->m_refCount <= 1)
        return;
    v->pRefArray = CopyRefArrayAndUnref(a, v);
    --a->m_refCount; // a keeps its other holders
}

// Makes v an empty array that it owns, releasing what it held.
void MakeArray(RValue* v)
{
    if (RV_HoldsRef(v))
        FREE_RValue__Pre(v);
    v->v64 = 0;
    v->flags = 0;
    v->kind = KIND_ARRAY;
    v->pRefArray = ARRAY_RefAlloc(v);
}

// Makes *block hold at least n items of size bytes, the items from `used` to n zeroed. A block
// that must move grows by half again, so that filling an array cell by cell stays linear.
// False (the block unchanged) when the larger block cannot be had.
bool Reserve(void** block, size_t used, size_t n, size_t size)
{
    size_t have = *block ? (size_t)MemoryManager::GetSize(*block) : 0;
    if (n * size > have) {
        size_t want = have + have / 2;
        if (want < n * size)
            want = n * size;
        if (!MemoryManager::SetLength(block, want, __FILE__, __LINE__)
            && !MemoryManager::SetLength(block, n * size, __FILE__, __LINE__))
            return false;
    }
    // NOTE: spare room of a block may hold old bytes; new rows and cells must start zeroed.
    memset((char*)*block + used * size, 0, (n - used) * size);
    return true;
}

bool GrowRows(RefDynamicArrayOfRValue* a, int32_t rows)
{
    if (!Reserve((void**)&a->m_pRows, (size_t)a->m_rowCount, (size_t)rows, sizeof(DynamicArrayOfRValue)))
        return false;
    a->m_rowCount = rows;
    return true;
}

// The cell (i, j) of a, growing the row table and the row to reach it; null for i or j < 0 (or
// when memory runs out).
RValue* CellForWrite(RefDynamicArrayOfRValue* a, int32_t i, int32_t j)
{
    if (i >= a->m_rowCount && !GrowRows(a, i + 1))
        return nullptr;
    if (i < 0 || j < 0)
        return nullptr;
    DynamicArrayOfRValue& row = a->m_pRows[i];
    if (j >= row.length) {
        if (!Reserve((void**)&row.items, (size_t)(row.length > 0 ? row.length : 0), (size_t)j + 1, sizeof(RValue)))
            return nullptr;
        row.length = j + 1;
    }
    return &row.items[j];
}

} // namespace

RefDynamicArrayOfRValue* ARRAY_RefAlloc(RValue* owner)
{
    auto* a = (RefDynamicArrayOfRValue*)MemoryManager::Alloc(sizeof(RefDynamicArrayOfRValue), __FILE__, __LINE__, true);
    a->m_refCount = 1;
    a->m_pRows = nullptr;
    a->m_pOwner = owner;
    a->m_visitMark = 0;
    a->m_rowCount = 0;
    return a;
}

RefDynamicArrayOfRValue* CopyRefArrayAndUnref(RefDynamicArrayOfRValue* a, RValue* owner)
{
    if (!a)
        return nullptr;
    RefDynamicArrayOfRValue* c = ARRAY_RefAlloc(owner);
    if (a->m_rowCount > 0 && GrowRows(c, a->m_rowCount)) {
        for (int32_t i = 0; i < a->m_rowCount; ++i) {
            const DynamicArrayOfRValue& from = a->m_pRows[i];
            DynamicArrayOfRValue& to = c->m_pRows[i];
            if (from.length <= 0)
                continue;
            to.items = (RValue*)MemoryManager::Alloc((size_t)from.length * sizeof(RValue), __FILE__, __LINE__, false);
            if (!to.items)
                continue;
            to.length = from.length;
            for (int32_t j = 0; j < from.length; ++j)
                COPY_RValue(&to.items[j], &from.items[j]);
        }
    }
    return c;
}

void ARRAY_Free(RefDynamicArrayOfRValue* a)
{
    // NOTE: nested arrays are freed recursively; each level is a separate script array.
    for (int32_t i = 0; i < a->m_rowCount; ++i) {
        DynamicArrayOfRValue& row = a->m_pRows[i];
        for (int32_t j = 0; j < row.length; ++j)
            FREE_RValue(&row.items[j]);
        MemoryManager::Free(row.items);
    }
    MemoryManager::Free(a->m_pRows);
    MemoryManager::Free(a);
}

void DEEP_COPY_RValue(RValue* dst, const RValue* src)
{
    dst->kind = src->kind;
    switch (src->kind & KIND_MASK) {
    case KIND_STRING:
        dst->pRefString = src->pRefString;
        if (dst->pRefString)
            dst->pRefString->inc();
        break;
    case KIND_ARRAY:
        dst->pRefArray = CopyRefArrayAndUnref(src->pRefArray, dst);
        break;
    default:
        // Every other kind carries its whole payload (a bool's double, an object's pointer).
        dst->v64 = src->v64;
        break;
    }
}

bool GET_RValue(RValue* dst, RValue* src, int32_t index)
{
    if ((src->kind & KIND_MASK) == KIND_ARRAY) {
        RefDynamicArrayOfRValue* a = src->pRefArray;
        if (a && !a->m_pOwner)
            a->m_pOwner = src;
        if (index != ARRAY_INDEX_NONE) {
            int32_t i = index / ARRAY_INDEX_ROW;
            int32_t j = index % ARRAY_INDEX_ROW;
            if (a && i >= 0 && i < a->m_rowCount && j >= 0 && j < a->m_pRows[i].length) {
                ASSIGN_RValue(dst, &a->m_pRows[i].items[j]);
                return true;
            }
            SetOutOfRange(a, i, j);
            if (RV_HoldsRef(dst))
                FREE_RValue__Pre(dst);
            dst->val = 0.0;
            dst->kind = KIND_NUMBER;
            return false;
        }
    } else if (index != ARRAY_INDEX_NONE) {
        KZError("trying to index a variable which is not an array");
    }
    ASSIGN_RValue(dst, src);
    return true;
}

void SET_RValue(RValue* dst, RValue* src, int32_t index)
{
    if (index == ARRAY_INDEX_NONE) {
        if ((src->kind & KIND_MASK) == KIND_ARRAY && src->pRefArray && !src->pRefArray->m_pOwner
            && (dst->kind & KIND_MASK) == KIND_ARRAY)
            src->pRefArray->m_pOwner = src;
        ASSIGN_RValue(dst, src);
        return;
    }
    // NOTE: storing a variable into its own element must not lose it to the release below.
    RValue self;
    if (src == dst) {
        COPY_RValue(&self, src);
        src = &self;
    }
    if ((dst->kind & KIND_MASK) == KIND_ARRAY && dst->pRefArray) {
        MakeWritable(dst);
        // The holder written through owns an array that nobody owns.
        if (!dst->pRefArray->m_pOwner)
            dst->pRefArray->m_pOwner = dst;
    } else {
        MakeArray(dst);
    }
    SET_RValue_Array(dst, src, index);
    if (src == &self)
        FREE_RValue(&self);
}

void SET_RValue_Array(RValue* dst, RValue* src, int32_t index)
{
    if ((dst->kind & KIND_MASK) != KIND_ARRAY || !dst->pRefArray)
        return;
    RefDynamicArrayOfRValue* a = dst->pRefArray;
    int32_t i = index / ARRAY_INDEX_ROW;
    int32_t j = index % ARRAY_INDEX_ROW;
    // NOTE: src may be a cell of this very array, which growing reallocates: copy it first.
    RValue tmp;
    COPY_RValue(&tmp, src);
    RValue* cell = CellForWrite(a, i, j);
    if (!cell) {
        SetOutOfRange(a, i, j);
        FREE_RValue(&tmp);
        return;
    }
    if (RV_HoldsRef(cell))
        FREE_RValue__Pre(cell);
    RV_MoveCopy(cell, &tmp);
}

RValue* ARRAY_RVAL_RValue(RValue* value, int32_t index)
{
    uint32_t kind = value->kind & KIND_MASK;
    if (kind == KIND_UNSET) {
        KZError("ARRAY argument is unset");
        return nullptr;
    }
    if (kind != KIND_ARRAY || !value->pRefArray)
        return nullptr;
    RefDynamicArrayOfRValue* a = value->pRefArray;
    int32_t i = index / ARRAY_INDEX_ROW;
    int32_t j = index % ARRAY_INDEX_ROW;
    if (i < 0 || i >= a->m_rowCount || j < 0 || j >= a->m_pRows[i].length)
        return nullptr;
    return &a->m_pRows[i].items[j];
}

RValue* ARRAY_LVAL_RValue(RValue* value, int32_t index)
{
    if ((value->kind & KIND_MASK) != KIND_ARRAY || !value->pRefArray)
        MakeArray(value);
    else
        MakeWritable(value);
    return CellForWrite(value->pRefArray, index / ARRAY_INDEX_ROW, index % ARRAY_INDEX_ROW);
}
