// One-row array results: many drawing and resource functions hand back a short list of numbers
// (texture coordinates, rectangles, viewports) as a new array.

#include "drawing/functions/ArrayResult.h"

#include <cstdarg>

#include "core/MemoryManager.h"
#include "core/ValueArray.h"

namespace {

// A new one-row array of n cells, all the number 0; null when the memory is not there.
RefDynamicArrayOfRValue* NewRow(RValue& result, int n, RValue** items)
{
    RefDynamicArrayOfRValue* array = ARRAY_RefAlloc(&result);
    *items = nullptr;
    if (n <= 0)
        return array;
    array->m_pRows = (DynamicArrayOfRValue*)KZ_ALLOC(sizeof(DynamicArrayOfRValue), true);
    *items = (RValue*)KZ_ALLOC((size_t)n * sizeof(RValue), true);
    array->m_pRows[0].items = *items;
    array->m_pRows[0].length = n;
    array->m_rowCount = 1;
    return array;
}

void Attach(RValue& result, RefDynamicArrayOfRValue* array)
{
    FREE_RValue(&result);
    result.pRefArray = array;
    result.kind = KIND_ARRAY;
}

} // namespace

void CreateArray(RValue& result, int n, ...)
{
    RValue* items;
    RefDynamicArrayOfRValue* array = NewRow(result, n, &items);
    va_list args;
    va_start(args, n);
    for (int i = 0; i < n; ++i)
        RV_SetReal(&items[i], va_arg(args, double));
    va_end(args);
    Attach(result, array);
}

void CreateArrayOf(RValue& result, const double* values, int n)
{
    RValue* items;
    RefDynamicArrayOfRValue* array = NewRow(result, n, &items);
    for (int i = 0; i < n; ++i)
        RV_SetReal(&items[i], values[i]);
    Attach(result, array);
}

void CreateArrayValOrString(RValue& result, int n, ...)
{
    RValue* items;
    RefDynamicArrayOfRValue* array = NewRow(result, n, &items);
    va_list args;
    va_start(args, n);
    for (int i = 0; i < n; ++i) {
        double real = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        if (text)
            KZSetString(&items[i], text);
        else
            RV_SetReal(&items[i], real);
    }
    va_end(args);
    Attach(result, array);
}
