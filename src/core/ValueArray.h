// Value arrays: the reference-counted two-dimensional arrays a kind-2 value holds, addressed by
// one index k = row * 32000 + column, shared between values and copied on write.
#pragma once

#include "core/RValue.h"

// Columns per row of the script index.
constexpr int32_t ARRAY_INDEX_ROW = 32000;
// The index value that means "no index".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

// The record of the last out-of-range access (set by failed accesses, cleared by callers).
extern bool g_fIndexOutOfRange;
extern int32_t g_nIndexOutOfRange1; // the row asked for
extern int32_t g_nIndexOutOfRange2; // the column asked for
extern int32_t g_nMaxIndexRange1;   // the array's row count (0 without an array)
extern int32_t g_nMaxIndexRange2;   // the length of the row asked for (-1 when it does not exist)

// A new array with count 1, no rows and the given owner.
RefDynamicArrayOfRValue* ARRAY_RefAlloc(RValue* owner);
// A one-level copy (cells are counted copies) with count 1 and the new owner; null gives null.
// The count of the given array is left to the caller.
RefDynamicArrayOfRValue* CopyRefArrayAndUnref(RefDynamicArrayOfRValue* array, RValue* owner);
// Frees every cell, row, the row table and the header (called at the last reference).
void ARRAY_Free(RefDynamicArrayOfRValue* array);
// Copies src into dst (which holds nothing); an array becomes a one-level copy owned by dst.
void DEEP_COPY_RValue(RValue* dst, const RValue* src);
// Reads variable src (or its element index) into dst; false when the element is out of range.
bool GET_RValue(RValue* dst, RValue* src, int32_t index);
// Writes src into variable dst, or into its element index (making dst an array as needed).
void SET_RValue(RValue* dst, RValue* src, int32_t index);
// Stores src in element index of dst's array (dst must hold a non-null array).
void SET_RValue_Array(RValue* dst, RValue* src, int32_t index);
// The cell at index for reading, or null; nothing is created or copied.
RValue* ARRAY_RVAL_RValue(RValue* value, int32_t index);
// The cell at index for writing, created (and the array unshared) as needed; null for a
// negative row or column.
RValue* ARRAY_LVAL_RValue(RValue* value, int32_t index);
