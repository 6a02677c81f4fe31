// The script value's release rule, its string holders and string helpers, and its conversions
// to numbers, pointers, truth values and hashes. Text forms live in RValueText.cpp.

#include "core/RValue.h"

#include "core/CRC.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/ValueArray.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// ---- String holder ----

_RefThing<const char*>::_RefThing(const char* text)
{
    m_refCount = 1;
    if (text) {
        size_t n = strlen(text);
        char* copy = (char*)MemoryManager::Alloc(n + 1, __FILE__, __LINE__, false);
        memcpy(copy, text, n + 1);
        m_thing = copy;
        m_size = (int32_t)n;
    } else {
        m_thing = nullptr;
        m_size = 0;
    }
}

_RefThing<const char*>* _RefThing<const char*>::Adopt(char* block, int32_t size)
{
    _RefThing* h = new _RefThing();
    h->m_thing = block;
    h->m_refCount = 1;
    h->m_size = block ? size : 0;
    return h;
}

_RefThing<const char*>::~_RefThing()
{
    MemoryManager::Free((void*)m_thing);
    m_thing = nullptr;
    m_size = 0;
}

void _RefThing<const char*>::Release()
{
    m_refCount = 0;
    delete this; // the destructor frees the text
}

// ---- Release ----

void FREE_RValue__Pre(RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_STRING:
        if (v->pRefString)
            v->pRefString->dec();
        v->pRefString = nullptr;
        break;
    case KIND_ARRAY: {
        RefDynamicArrayOfRValue* a = v->pRefArray;
        if (!a)
            break;
        --a->m_refCount;
        if (a->m_pOwner == v)
            a->m_pOwner = nullptr;
        if (a->m_refCount <= 0) {
            ARRAY_Free(a);
            v->pRefArray = nullptr;
        }
        break;
    }
    case KIND_PTR:
        if ((v->flags & ERV_Owned) && v->ptr) {
            delete (COwnedObject*)v->ptr;
            v->ptr = nullptr;
        }
        break;
    default:
        break;
    }
}

// ---- Strings ----

RValue* KZSetString(RValue* v, const char* text)
{
    v->pRefString = new RefString(text);
    v->kind = KIND_STRING;
    return v;
}

RValue* KZCreateString(RValue* v, const char* text)
{
    // Make the new holder first: text may live in the string v is about to release.
    RefString* h = new RefString(text);
    if (RV_HoldsRef(v))
        FREE_RValue__Pre(v);
    v->pRefString = h;
    v->flags = 0;
    v->kind = KIND_STRING;
    return v;
}

RValue* KZSetString(RValue* v, const RefString* holder)
{
    return KZSetString(v, holder ? holder->m_thing : nullptr);
}

RValue* KZCreateString(RValue* v, const RefString* holder)
{
    return KZCreateString(v, holder ? holder->m_thing : nullptr);
}

RValue* KZAdoptString(RValue* v, char* block, int32_t size)
{
    RefString* h = RefString::Adopt(block, size);
    if (RV_HoldsRef(v))
        FREE_RValue__Pre(v);
    v->pRefString = h;
    v->flags = 0;
    v->kind = KIND_STRING;
    return v;
}

void KZStrFree(void* block) { MemoryManager::Free(block); }

size_t KZstrnlen(const char* s, size_t n)
{
    const void* z = memchr(s, 0, n);
    return z ? (size_t)((const char*)z - s) : n;
}

char* KZQSL_AddString(const char* a, const char* b)
{
    if (!a && !b)
        return nullptr;
    size_t na = a ? strlen(a) : 0;
    size_t nb = b ? strlen(b) : 0;
    char* r = (char*)MemoryManager::Alloc(na + nb + 1, __FILE__, __LINE__, false);
    if (na)
        memcpy(r, a, na);
    if (nb)
        memcpy(r + na, b, nb);
    r[na + nb] = 0;
    return r;
}

void* KZAlloc(size_t n) { return MemoryManager::Alloc(n, __FILE__, __LINE__, false); }
void* KZRealloc(void* block, size_t n) { return MemoryManager::ReAlloc(block, n, __FILE__, __LINE__, false); }
void KZFree(void* block) { MemoryManager::Free(block); }

// ---- Conversions ----

namespace {

// strtol as the 32-bit runner had it: a long of 32 bits, saturating at its limits.
int32_t StrToLong32(const char* s, int base)
{
    long long r = strtoll(s, nullptr, base);
    if (r > INT32_MAX)
        return INT32_MAX;
    if (r < INT32_MIN)
        return INT32_MIN;
    return (int32_t)r;
}

// The cell [0][0] of an array value, read where it lies; the number 0 when the array has no
// such cell.
// NOTE: a conversion only reads: compiled code hands built-ins uncounted copies of its values,
// so copying a shared array for the argument would take a count the copy never had.
const RValue* FirstCell(const RValue* v)
{
    static const RValue s_zero = {{0}, 0, KIND_NUMBER};
    const RefDynamicArrayOfRValue* a = v->pRefArray;
    if (!a || a->m_rowCount <= 0 || a->m_pRows[0].length <= 0)
        return &s_zero;
    return &a->m_pRows[0].items[0];
}

// Reports a value a conversion cannot take (unset, or a kind it does not know); what names the
// conversion in the message.
void ReportBadKind(const char* what, const RValue* v)
{
    if ((v->kind & KIND_MASK) == KIND_UNSET)
        KZError("%s argument is unset", what);
    else
        KZError("%s argument incorrect type %d", what, (int)(v->kind & KIND_MASK));
}

} // namespace

double REAL_RValue__Slow(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return v->val;
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? atof(t) : 0.0;
    }
    case KIND_ARRAY:
        return REAL_RValue(FirstCell(v));
    case KIND_UNDEFINED:
        return 0.0;
    case KIND_INT32:
        return (double)v->v32;
    case KIND_INT64:
        return (double)v->v64;
    default:
        ReportBadKind("REAL", v);
        return 0.0;
    }
}

int32_t INT32_RValue(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return KZDoubleToInt32(v->val);
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? StrToLong32(t, 10) : 0;
    }
    case KIND_ARRAY:
        return INT32_RValue(FirstCell(v));
    case KIND_PTR:
        return (int32_t)(uint32_t)(uintptr_t)v->ptr;
    case KIND_UNDEFINED:
        return 0;
    case KIND_INT32:
        return v->v32;
    case KIND_INT64:
        return (int32_t)(uint32_t)(uint64_t)v->v64;
    default:
        ReportBadKind("I32", v);
        return 0;
    }
}

int64_t INT64_RValue(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return KZDoubleToInt64(v->val);
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? strtoll(t, nullptr, 10) : 0;
    }
    case KIND_ARRAY:
        return INT64_RValue(FirstCell(v));
    case KIND_PTR:
        return (int64_t)(uintptr_t)v->ptr;
    case KIND_UNDEFINED:
        return 0;
    case KIND_INT32:
        return v->v32;
    case KIND_INT64:
        return v->v64;
    default:
        ReportBadKind("I64", v);
        return 0;
    }
}

intptr_t PTR_RValue(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return (intptr_t)KZDoubleToInt64(v->val);
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? (intptr_t)strtoll(t, nullptr, 16) : 0;
    }
    case KIND_ARRAY:
        return PTR_RValue(FirstCell(v));
    case KIND_PTR:
        return (intptr_t)v->ptr;
    case KIND_UNDEFINED:
        return 0;
    case KIND_INT32:
        return v->v32;
    case KIND_INT64:
        return (intptr_t)v->v64;
    default:
        ReportBadKind("PTR", v);
        return 0;
    }
}

bool BOOL_RValue(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        // Truncation toward zero, then > 0: the same as >= 1 and sound beyond the int32 range.
        return v->val >= 1.0;
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? StrToLong32(t, 10) > 0 : false;
    }
    case KIND_ARRAY:
        return BOOL_RValue(FirstCell(v));
    case KIND_PTR:
        return v->ptr != nullptr;
    case KIND_UNDEFINED:
        return false;
    case KIND_INT32:
        return v->v32 > 0;
    case KIND_INT64:
        // The whole 64-bit value: its low word alone would call 2^32 false.
        return v->v64 > 0;
    default:
        ReportBadKind("I32", v);
        return false;
    }
}

int32_t HASH_RValue(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
        return KZDoubleToInt32(v->val);
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t ? (int32_t)CalcCRC_string(t) : 0;
    }
    case KIND_ARRAY:
        // The array's row-table address stands for its identity.
        return v->pRefArray ? (int32_t)(uint32_t)(uintptr_t)v->pRefArray->m_pRows : 0;
    case KIND_UNDEFINED:
        // NOTE: an undefined value's payload is 0 and is never followed as a pointer.
        return 0;
    case KIND_UNSET:
        KZError("HASH argument is unset");
        return (int32_t)(uint32_t)(uint64_t)v->v64;
    default:
        return (int32_t)(uint32_t)(uint64_t)v->v64;
    }
}
