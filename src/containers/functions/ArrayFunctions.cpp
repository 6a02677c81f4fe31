// The type-test and array script functions. The array functions work on the array the
// argument refers to, without copy on write, so a script sees the change through every
// variable that holds that array. Elements are addressed by the flat index row * 32000 +
// column; two-dimensional indices are combined in 64 bits and refused when they leave the
// 32-bit index range. Wrong argument counts and non-array arguments are fatal errors.

#include "containers/functions/ArrayFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/KZRValue.h"
#include "core/MemoryManager.h"
#include "core/ValueArray.h"
#include "core/ValueCompare.h"

#include <cstring>

namespace {

// The array of a value whose whole kind word is the array kind, or null.
RefDynamicArrayOfRValue* Storage(const RValue& v) { return v.kind == KIND_ARRAY ? v.pRefArray : nullptr; }

// The flat index of (i, j), or false when it leaves the index range.
bool FlatIndex(int32_t i, int32_t j, int32_t* index)
{
    int64_t flat = (int64_t)i * ARRAY_INDEX_ROW + j;
    if (flat <= (int64_t)ARRAY_INDEX_NONE || flat > INT32_MAX)
        return false;
    *index = (int32_t)flat;
    return true;
}

// Copies element index of array into result; outside the array the result is the number 0,
// the access is recorded and false returned.
bool ReadElement(RValue& result, RValue& array, int32_t index)
{
    if (RValue* cell = ARRAY_RVAL_RValue(&array, index)) {
        ASSIGN_RValue(&result, cell);
        return true;
    }
    const RefDynamicArrayOfRValue* a = array.pRefArray;
    int32_t i = index / ARRAY_INDEX_ROW;
    g_fIndexOutOfRange = true;
    g_nIndexOutOfRange1 = i;
    g_nIndexOutOfRange2 = index % ARRAY_INDEX_ROW;
    g_nMaxIndexRange1 = a ? a->m_rowCount : 0;
    g_nMaxIndexRange2 = (a && i >= 0 && i < a->m_rowCount) ? a->m_pRows[i].length : -1;
    Result_SetReal(result, 0);
    return false;
}

// ---- Type tests ----

// True when the whole kind word (flag bits in the top byte included) is Kind.
template <uint32_t Kind> void F_IsKind(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Result_SetReal(r, a[0].kind == Kind ? 1.0 : 0.0);
}

void F_TypeOf(RValue& r, CInstance*, CInstance*, int, RValue* a) { KZCreateString(&r, KindName(&a[0])); }

// ---- Lengths ----

void F_ArrayLength1D(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    const RefDynamicArrayOfRValue* array = Storage(a[0]);
    Result_SetReal(r, array && array->m_rowCount > 0 ? array->m_pRows[0].length : 0);
}

void F_ArrayLength2D(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    const RefDynamicArrayOfRValue* array = Storage(a[0]);
    int32_t n = KZGetInt32(a, 1);
    Result_SetReal(r, array && n >= 0 && n < array->m_rowCount ? array->m_pRows[n].length : 0);
}

void F_ArrayHeight2D(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    const RefDynamicArrayOfRValue* array = argc == 1 ? Storage(a[0]) : nullptr;
    Result_SetReal(r, array ? array->m_rowCount : 0);
}

// ---- One-dimensional access ----

void F_ArrayGet(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    if (!Storage(a[0])) {
        FREE_RValue(&r);
        return;
    }
    int32_t index = KZGetInt32(a, 1);
    if (!ReadElement(r, a[0], index))
        KZError("array_get :: Index [%d,%d] out of range [%d,%d]", g_nIndexOutOfRange1, g_nIndexOutOfRange2,
                g_nMaxIndexRange1, g_nMaxIndexRange2);
}

// The checks of the one-dimensional setters; false after the error.
bool CheckSet(int argc, RValue* a)
{
    bool isArray = argc >= 1 && a[0].kind == KIND_ARRAY;
    if (argc != 3 || (isArray && !a[0].pRefArray)) {
        KZError(isArray ? "array_set :: takes 3 arguments" : "array_set :: argument 0 is not an array");
        return false;
    }
    if (!isArray) {
        KZError("array_set :: argument 0 is not an array");
        return false;
    }
    return true;
}

void F_ArraySet(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (!CheckSet(argc, a))
        return;
    SET_RValue_Array(&a[0], &a[2], KZGetInt32(a, 1));
}

void F_ArraySetPre(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (!CheckSet(argc, a))
        return;
    SET_RValue_Array(&a[0], &a[2], KZGetInt32(a, 1));
    ASSIGN_RValue(&r, &a[2]);
}

// Stores v at index of argument 0's array; the result is a copy of the element as it was (the
// number 0 when there was none).
void SetPost(RValue& r, RValue* a, int32_t index, RValue* v)
{
    KZRValue before;
    if (RValue* cell = ARRAY_RVAL_RValue(&a[0], index))
        ASSIGN_RValue(&before, cell);
    else
        Result_SetReal(before, 0);
    SET_RValue_Array(&a[0], v, index);
    ASSIGN_RValue(&r, &before);
}

void F_ArraySetPost(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    // NOTE: checked like array_set, so a wrong call cannot read past the arguments.
    if (!CheckSet(argc, a))
        return;
    int32_t index = KZGetInt32(a, 1);
    SetPost(r, a, index, &a[2]);
}

// ---- Two-dimensional access ----

void F_ArrayGet2D(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    // Registered with two arguments, it works only when given three.
    if (argc != 3 || !Storage(a[0]))
        return;
    int32_t i = KZGetInt32(a, 1);
    int32_t j = KZGetInt32(a, 2);
    int32_t index;
    RValue* cell = FlatIndex(i, j, &index) ? ARRAY_RVAL_RValue(&a[0], index) : nullptr;
    if (cell)
        ASSIGN_RValue(&r, cell);
    else
        Result_SetReal(r, 0);
}

// The checks of the two-dimensional setters and the flat index; false after the error or for
// an index outside the index range.
bool CheckSet2D(int argc, RValue* a, int32_t* index)
{
    bool isArray = argc >= 1 && a[0].kind == KIND_ARRAY;
    if (argc != 4 || (isArray && !a[0].pRefArray)) {
        KZError(isArray ? "array_set_2d :: takes 4 arguments" : "array_set_2d :: argument 0 is not an array");
        return false;
    }
    if (!isArray) {
        KZError("array_set_2d :: argument 0 is not an array");
        return false;
    }
    int32_t i = KZGetInt32(a, 1);
    int32_t j = KZGetInt32(a, 2);
    return FlatIndex(i, j, index);
}

void F_ArraySet2D(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    int32_t index;
    if (CheckSet2D(argc, a, &index))
        SET_RValue_Array(&a[0], &a[3], index);
}

void F_ArraySet2DPre(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    int32_t index;
    if (!CheckSet2D(argc, a, &index))
        return;
    SET_RValue_Array(&a[0], &a[3], index);
    ASSIGN_RValue(&r, &a[3]);
}

void F_ArraySet2DPost(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    int32_t index;
    if (!CheckSet2D(argc, a, &index))
        return;
    SetPost(r, a, index, &a[3]);
}

// ---- Whole arrays ----

// The checks of array_equals and array_copy on arguments 0 and second: an array here is kind 2
// in the low 24 bits, while which of the two messages is given looks at the whole kind word of
// argument 0. False after the error.
bool CheckPair(const char* function, RValue* a, int second)
{
    uint32_t k0 = a[0].kind;
    if ((k0 & KIND_MASK) != KIND_ARRAY) {
        KZError("%s :: argument 0 is not an array", function);
        return false;
    }
    if ((a[second].kind & KIND_MASK) != KIND_ARRAY) {
        if (k0 == KIND_ARRAY)
            KZError("%s :: argument %d is not an array", function, second);
        else
            KZError("%s :: argument 0 is not an array", function);
        return false;
    }
    return true;
}

bool Equal(const RefDynamicArrayOfRValue* x, const RefDynamicArrayOfRValue* y)
{
    // An array value without storage counts as an array with no rows.
    int32_t rows = x ? x->m_rowCount : 0;
    if (rows != (y ? y->m_rowCount : 0))
        return false;
    for (int32_t i = 0; i < rows; ++i) {
        const DynamicArrayOfRValue& rx = x->m_pRows[i];
        const DynamicArrayOfRValue& ry = y->m_pRows[i];
        if (rx.length != ry.length)
            return false;
        for (int32_t j = 0; j < rx.length; ++j)
            if (KZCompareVal(rx.items[j], ry.items[j], g_QSLMathEpsilon) != 0)
                return false;
    }
    return true;
}

void F_ArrayEquals(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (argc != 2) {
        KZError("array_equals :: takes 2 arguments");
        return;
    }
    if (!CheckPair("array_equals", a, 1))
        return;
    Result_SetBool(r, Equal(a[0].pRefArray, a[1].pRefArray));
}

// The most elements one row can hold: its block size must fit the memory manager's 32-bit
// block length.
constexpr int32_t MAX_ROW_ELEMENTS = (int32_t)(INT32_MAX / sizeof(RValue));

void F_ArrayCreate(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (argc < 1 || argc > 2) {
        KZError("array_create :: takes 1 or 2 arguments");
        return;
    }
    int32_t n = KZGetInt32(a, 0);
    if (n > MAX_ROW_ELEMENTS) {
        KZError("array_create :: cannot create an array of %d elements", n);
        return;
    }
    RefDynamicArrayOfRValue* array = ARRAY_RefAlloc(&r);
    if (n > 0) {
        array->m_pRows = (DynamicArrayOfRValue*)MemoryManager::Alloc(sizeof(DynamicArrayOfRValue), __FILE__, __LINE__, true);
        RValue* items = (RValue*)MemoryManager::Alloc((size_t)n * sizeof(RValue), __FILE__, __LINE__, true);
        if (!array->m_pRows || !items) {
            MemoryManager::Free(items);
            ARRAY_Free(array);
            KZError("array_create :: cannot create an array of %d elements", n);
            return;
        }
        // Cells left as all zero bytes are the number 0.
        if (argc == 2)
            for (int32_t k = 0; k < n; ++k)
                COPY_RValue(&items[k], &a[1]);
        array->m_pRows[0].items = items;
        array->m_pRows[0].length = n;
        array->m_rowCount = 1;
    }
    // The value given may be the result itself: it is released only now.
    FREE_RValue(&r);
    r.pRefArray = array;
    r.kind = KIND_ARRAY;
}

void F_ArrayCopy(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (argc != 5) {
        KZError("array_copy :: takes 5 arguments");
        return;
    }
    if (!CheckPair("array_copy", a, 2))
        return;
    int32_t destIndex = KZGetInt32(a, 1);
    int32_t srcIndex = KZGetInt32(a, 3);
    int32_t length = KZGetInt32(a, 4);
    // From the last element to the first, so copying within one array to a higher index reads
    // every element before it is overwritten. Source positions without an element are skipped
    // (the destination keeps what it had there), and runs of them are jumped over.
    int64_t k = (int64_t)length - 1;
    int64_t lowest = srcIndex < 0 ? -(int64_t)srcIndex : 0;
    while (k >= lowest) {
        const RefDynamicArrayOfRValue* src = a[2].pRefArray;
        if (!src)
            return;
        int64_t flat = srcIndex + k;
        int64_t row = flat / ARRAY_INDEX_ROW;
        int64_t column = flat % ARRAY_INDEX_ROW;
        if (row >= src->m_rowCount) {
            k = (int64_t)src->m_rowCount * ARRAY_INDEX_ROW - 1 - srcIndex;
            continue;
        }
        const DynamicArrayOfRValue& from = src->m_pRows[row];
        if (column >= from.length) {
            k = row * ARRAY_INDEX_ROW + from.length - 1 - srcIndex;
            continue;
        }
        int64_t dest = destIndex + k;
        // NOTE: the write copies the element out before it grows (and may move) the row.
        if (dest <= INT32_MAX)
            SET_RValue_Array(&a[0], &from.items[column], (int32_t)dest);
        --k;
    }
}

// In registration order: the order fixes the functions' indices.
const SFunctionEntry s_functions[] = {
    {"is_bool", F_IsKind<KIND_BOOL>, 1},
    {"is_real", F_IsKind<KIND_NUMBER>, 1},
    {"is_string", F_IsKind<KIND_STRING>, 1},
    {"is_array", F_IsKind<KIND_ARRAY>, 1},
    {"is_undefined", F_IsKind<KIND_UNDEFINED>, 1},
    {"is_int32", F_IsKind<KIND_INT32>, 1},
    {"is_int64", F_IsKind<KIND_INT64>, 1},
    {"is_ptr", F_IsKind<KIND_PTR>, 1},
    {"is_vec3", F_IsKind<KIND_VEC3>, 1},
    {"is_vec4", F_IsKind<KIND_VEC4>, 1},
    {"is_matrix", F_IsKind<KIND_VEC44>, 1},
    {"typeof", F_TypeOf, 1},
    {"array_length_1d", F_ArrayLength1D, 1},
    {"array_length_2d", F_ArrayLength2D, 2},
    {"array_height_2d", F_ArrayHeight2D, 1},
    {"array_get", F_ArrayGet, 2},
    {"array_set", F_ArraySet, 3},
    {"array_set_pre", F_ArraySetPre, 3},
    {"array_set_post", F_ArraySetPost, 3},
    // NOTE: the 2D functions are registered with one argument fewer than they need.
    {"array_get_2D", F_ArrayGet2D, 2},
    {"array_set_2D", F_ArraySet2D, 3},
    {"array_set_2D_pre", F_ArraySet2DPre, 3},
    {"array_set_2D_post", F_ArraySet2DPost, 3},
    {"array_equals", F_ArrayEquals, 2},
    {"array_create", F_ArrayCreate, -1},
    {"array_copy", F_ArrayCopy, 5},
};

} // namespace

void InitArrayFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
