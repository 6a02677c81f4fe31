// The script value: a 16-byte tagged value (payload, flags, kind word) with reference-counted
// strings and copy-on-write arrays. Shared by the runner and the compiled project.
#pragma once

#include <cstddef>
#include <cstdint>

class KZObjectBase;
class CInstance;
class IBuffer;
struct RValue;

// Value kinds: the low 24 bits of the kind word.
enum eRValueKind : uint32_t {
    KIND_NUMBER = 0,
    KIND_STRING = 1,
    KIND_ARRAY = 2,
    KIND_PTR = 3,
    KIND_VEC3 = 4,
    KIND_UNDEFINED = 5,
    KIND_OBJECT = 6,
    KIND_INT32 = 7,
    KIND_VEC4 = 8,
    KIND_VEC44 = 9,
    KIND_INT64 = 10,
    KIND_ACCESSOR = 11,
    KIND_NULL = 12,
    KIND_BOOL = 13,
    KIND_ITERATOR = 14,
    KIND_UNSET = 0x00FFFFFF,
    KIND_MASK = 0x00FFFFFF,
};

// Value flag bits.
enum eRValueFlags : int32_t {
    ERV_None = 0,
    ERV_Enumerable = 1,
    ERV_Configurable = 2,
    ERV_Writable = 4,
    ERV_Owned = 8, // a kind-3 value that deletes what it points at when released
};

// Base of everything an owned-pointer value (kind 3, flag 8) may hold: released values delete it.
class COwnedObject {
public:
    virtual ~COwnedObject() = default;
};

template <typename T> struct _RefThing;

// The reference-counted string holder {text, count, size}. The holder comes from the ordinary
// allocator, its text from the memory manager.
template <> struct _RefThing<const char*> {
    const char* m_thing; // UTF-8, zero-terminated, may be null
    int32_t m_refCount;
    int32_t m_size; // bytes without the terminator; 0 for a null text

    // A holder with count 1 and its own copy of text (null text gives a null text, size 0).
    explicit _RefThing(const char* text);
    // A holder with count 1 that takes over a memory-manager block of size bytes plus terminator.
    static _RefThing* Adopt(char* block, int32_t size);
    ~_RefThing();

    void inc() { ++m_refCount; }
    // Drops one reference; the last one frees the text and deletes the holder.
    void dec()
    {
        if (m_refCount > 1)
            --m_refCount;
        else
            Release();
    }
    const char* get() const { return m_thing; }
    int32_t size() const { return m_size; }

private:
    _RefThing() = default;
    void Release();
};
using RefString = _RefThing<const char*>;

// {length, items}: one row of an array, and the argument array handed to scripts.
struct DynamicArrayOfRValue {
    int32_t length;
    RValue* items;
};

// The reference-counted two-dimensional array a kind-2 value points at. The owner is the one
// value that may write in place; it is only ever compared by address, never followed.
struct RefDynamicArrayOfRValue {
    int32_t m_refCount;
    DynamicArrayOfRValue* m_pRows;
    RValue* m_pOwner;
    int32_t m_visitMark;
    int32_t m_rowCount;
};

// The script value. No constructor: it is built in place, usually cleared (undefined, 0, 0).
struct RValue {
    union {
        double val;
        int32_t v32;
        int64_t v64;
        void* ptr;
        RefString* pRefString;
        RefDynamicArrayOfRValue* pRefArray;
        KZObjectBase* pObj;
    };
    int32_t flags;
    uint32_t kind;

    // Writes the value into a buffer: the whole kind word, then its payload (arrays row by row).
    // Both are defined with the buffers (containers/RValueBuffer.cpp).
    void Serialise(IBuffer* buffer) const;
    // Reads a value that Serialise wrote into this value, which holds nothing (its flags are
    // kept). False when the buffer ran out or held impossible counts; the value is then left
    // cleared (an array keeps what was read).
    bool DeSerialise(IBuffer* buffer);
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");

// ---- Safe number conversions (no undefined behaviour for NaN or out-of-range doubles) ----

// Truncates toward zero; NaN gives 0 and values beyond the int64 range saturate.
inline int64_t KZDoubleToInt64(double d)
{
    if (d > -9223372036854775808.0 && d < 9223372036854775808.0)
        return (int64_t)d;
    if (d != d)
        return 0;
    return d > 0 ? INT64_MAX : INT64_MIN;
}
// Truncates toward zero and keeps the low 32 bits of the int64 result (so 4294967295.0 is -1).
inline int32_t KZDoubleToInt32(double d)
{
    if (d > -2147483649.0 && d < 2147483648.0)
        return (int32_t)d;
    return (int32_t)(uint32_t)(uint64_t)KZDoubleToInt64(d);
}
// Truncates toward zero; NaN gives 0 and values beyond the int32 range saturate.
inline int32_t KZDoubleToInt32Saturated(double d)
{
    const int64_t i = KZDoubleToInt64(d);
    return i > INT32_MAX ? INT32_MAX : i < INT32_MIN ? INT32_MIN : (int32_t)i;
}
// True when d is a whole number inside the int64 range.
inline bool KZIsInt64Valued(double d)
{
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == (double)(int64_t)d;
}

// ---- Kind tests, release and copy ----

inline uint32_t RV_Kind(const RValue* v) { return v->kind & KIND_MASK; }
// True for kinds 1 to 4, the ones whose content a release must look at.
inline bool RV_HoldsRef(const RValue* v) { return ((v->kind - 1u) & KIND_MASK) < 4u; }

// Releases what a value of kind 1 to 4 holds; the caller then clears the value.
void FREE_RValue__Pre(RValue* v);

// Puts a value in the cleared state: undefined, flags 0, payload 0 (releases nothing).
inline void RV_Clear(RValue* v)
{
    v->v64 = 0;
    v->flags = 0;
    v->kind = KIND_UNDEFINED;
}
// Releases what the value holds and clears it.
inline void FREE_RValue(RValue* v)
{
    if (RV_HoldsRef(v))
        FREE_RValue__Pre(v);
    RV_Clear(v);
}

// The counted copy into d, which holds nothing: strings and arrays are shared and counted,
// and d becomes the owner of an array that has none. An owned pointer stays owned by s alone:
// the copy only borrows it (pointed objects carry no count, so two owners would delete twice).
inline void COPY_RValue(RValue* d, const RValue* s)
{
    d->v64 = s->v64;
    d->flags = s->flags;
    d->kind = s->kind;
    switch (s->kind & KIND_MASK) {
    case KIND_STRING:
        if (d->pRefString)
            d->pRefString->inc();
        break;
    case KIND_ARRAY:
        if (d->pRefArray) {
            ++d->pRefArray->m_refCount;
            if (!d->pRefArray->m_pOwner)
                d->pRefArray->m_pOwner = d;
        }
        break;
    case KIND_PTR:
        d->flags &= ~ERV_Owned;
        break;
    default:
        break;
    }
}

// Moves tmp, a counted copy made before d's old content was released, into d.
// NOTE: the owner is an address; moving tmp into d must carry ownership along, and an array
// left without one (d was its owner and just let go) takes d, as a copy made after the release
// would.
inline void RV_MoveCopy(RValue* d, const RValue* tmp)
{
    *d = *tmp;
    if ((d->kind & KIND_MASK) == KIND_ARRAY && d->pRefArray
        && (d->pRefArray->m_pOwner == tmp || !d->pRefArray->m_pOwner))
        d->pRefArray->m_pOwner = d;
}

// Assignment: releases d's old content, then the counted copy of s. Safe when s lives inside
// what d held (an element of d's own array).
inline void ASSIGN_RValue(RValue* d, const RValue* s)
{
    if (d == s)
        return;
    if (!RV_HoldsRef(d)) {
        COPY_RValue(d, s);
        return;
    }
    RValue tmp;
    COPY_RValue(&tmp, s);
    FREE_RValue__Pre(d);
    RV_MoveCopy(d, &tmp);
}

// ---- Plain setters: they overwrite the value without releasing its old content ----

inline void RV_SetReal(RValue* v, double d)
{
    v->val = d;
    v->flags = 0;
    v->kind = KIND_NUMBER;
}
inline void RV_SetBool(RValue* v, bool b)
{
    v->val = b ? 1.0 : 0.0;
    v->flags = 0;
    v->kind = KIND_BOOL;
}
// Stores an int32 in the low 4 bytes and zeroes the rest of the payload.
inline void RV_SetInt32(RValue* v, int32_t i)
{
    v->v64 = 0;
    v->v32 = i;
    v->flags = 0;
    v->kind = KIND_INT32;
}
inline void RV_SetInt64(RValue* v, int64_t i)
{
    v->v64 = i;
    v->flags = 0;
    v->kind = KIND_INT64;
}
inline void RV_SetPtr(RValue* v, void* p)
{
    v->ptr = p;
    v->flags = 0;
    v->kind = KIND_PTR;
}

// ---- Strings and allocation helpers ----

// Releases what v held, then makes v a new string holding a copy of text (null stays null).
RValue* KZCreateString(RValue* v, const char* text);
// As KZCreateString for a value that holds nothing; leaves v's flags alone.
RValue* KZSetString(RValue* v, const char* text);
// Releases what v held, then makes v a new string with a copy of the holder's text.
RValue* KZCreateString(RValue* v, const RefString* holder);
// As above, for a value that holds nothing; leaves v's flags alone.
RValue* KZSetString(RValue* v, const RefString* holder);
// Releases what v held, then makes v a string that takes over a memory-manager block of
// size bytes (plus terminator).
RValue* KZAdoptString(RValue* v, char* block, int32_t size);

// Frees a block from the memory manager.
void KZStrFree(void* block);
// The length of s, at most n.
size_t KZstrnlen(const char* s, size_t n);
// A new memory-manager block holding a followed by b; either may be null (both null: null).
char* KZQSL_AddString(const char* a, const char* b);
// A memory-manager block of n bytes, not cleared.
void* KZAlloc(size_t n);
// MemoryManager::ReAlloc of block to n bytes.
void* KZRealloc(void* block, size_t n);
// MemoryManager::Free.
void KZFree(void* block);

// The text of a string value, or null (not a string, null holder or null text).
inline const char* RV_Text(const RValue* v)
{
    if ((v->kind & KIND_MASK) != KIND_STRING || !v->pRefString)
        return nullptr;
    return v->pRefString->m_thing;
}

// ---- Conversions ----

double REAL_RValue__Slow(const RValue* v);
// The value as a double (an array converts as its element [0][0], created when missing).
inline double REAL_RValue(const RValue* v)
{
    if ((v->kind & KIND_MASK) == KIND_NUMBER)
        return v->val;
    return REAL_RValue__Slow(v);
}
// The value as an int32 (numbers truncated toward zero).
int32_t INT32_RValue(const RValue* v);
// The value as an int64 (numbers truncated toward zero).
int64_t INT64_RValue(const RValue* v);
// The value as a pointer-sized integer (strings read as hexadecimal).
intptr_t PTR_RValue(const RValue* v);
// The value as a truth value (numbers truncated, then > 0).
bool BOOL_RValue(const RValue* v);
// The hash of a value used as a property key.
int32_t HASH_RValue(const RValue* v);

// Appends the text form of v at *cursor in the memory-manager buffer *buffer of *capacity
// bytes, growing it as needed; *cursor ends on the terminator.
void STRING_RValue(char** cursor, char** buffer, int* capacity, const RValue* v);
// The kind's name ("number", "string", ...); "unknown" above kind 14, the unset kind included.
const char* KindName(const RValue* v);
// The name of a kind number, as KindName.
const char* KindName(uint32_t kind);

// Counters of the text conversion's cycle guard.
extern uint32_t g_countSTRING_RValue;
extern int32_t g_countInOutSTRING_RValue;
extern uint32_t g_comparisonSTRING_RValue;
