// The text form of a script value (what string() and error reports print) and the kind names.
// Arrays and objects that contain themselves are guarded twice: by visit marks, so a structure
// met again within one conversion prints as "{  }", and by the chain of arrays being printed.

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/RValue.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t g_countSTRING_RValue = 0;
int32_t g_countInOutSTRING_RValue = 0;
uint32_t g_comparisonSTRING_RValue = 0;

namespace {

const char* const s_kindNames[] = {
    "number", "string", "array", "ptr", "vec3", "undefined", "object", "int32",
    "vec4",   "vec44",  "int64", "accessor", "null", "bool", "iterator",
};

// One array being printed, linked towards the outermost.
struct SPrintChain {
    const RefDynamicArrayOfRValue* array;
    const SPrintChain* outer;
};
const SPrintChain* s_pChain = nullptr;

bool InChain(const RefDynamicArrayOfRValue* a)
{
    for (const SPrintChain* c = s_pChain; c; c = c->outer)
        if (c->array == a)
            return true;
    return false;
}

// Appends n bytes of text, growing the buffer to max(2 * capacity, used + n + 2).
void Append(char** cursor, char** buffer, int* capacity, const char* text, size_t n)
{
    if (!*buffer || *capacity < 0)
        *capacity = 0;
    if (!*cursor || !*buffer)
        *cursor = *buffer;
    size_t used = *buffer ? (size_t)(*cursor - *buffer) : 0;
    if (used + n + 1 > (size_t)*capacity) {
        size_t twice = (size_t)*capacity * 2;
        size_t need = used + n + 2;
        size_t cap = twice > need ? twice : need;
        if (cap > (size_t)INT32_MAX)
            cap = need <= (size_t)INT32_MAX ? (size_t)INT32_MAX : 0;
        if (cap == 0)
            return; // beyond what the int capacity can describe
        char* grown = (char*)MemoryManager::ReAlloc(*buffer, cap, __FILE__, __LINE__, false);
        if (!grown)
            return; // out of memory: the text stops here
        *buffer = grown;
        *capacity = (int)cap;
        *cursor = *buffer + used;
    }
    memcpy(*cursor, text, n);
    *cursor += n;
    **cursor = 0;
}

void AppendText(char** cursor, char** buffer, int* capacity, const char* text)
{
    Append(cursor, buffer, capacity, text, strlen(text));
}

// Appends a printf-formatted text (up to 511 bytes: more than any number or pointer needs).
__attribute__((format(printf, 4, 5)))
void AppendFormatted(char** cursor, char** buffer, int* capacity, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    AppendText(cursor, buffer, capacity, text);
}

void AppendArray(char** cursor, char** buffer, int* capacity, RefDynamicArrayOfRValue* a)
{
    AppendText(cursor, buffer, capacity, "{ ");
    if (a && (uint32_t)a->m_visitMark < g_comparisonSTRING_RValue && !InChain(a)) {
        a->m_visitMark = (int32_t)g_countSTRING_RValue;
        SPrintChain link{a, s_pChain};
        s_pChain = &link;
        for (int32_t i = 0; i < a->m_rowCount; ++i) {
            const DynamicArrayOfRValue& row = a->m_pRows[i];
            AppendText(cursor, buffer, capacity, "{ ");
            for (int32_t j = 0; j < row.length; ++j) {
                if (j > 0) {
                    AppendText(cursor, buffer, capacity, ",");
                    // A later sibling may print an array again in full.
                    g_comparisonSTRING_RValue = g_countSTRING_RValue;
                }
                STRING_RValue(cursor, buffer, capacity, &row.items[j]);
            }
            AppendText(cursor, buffer, capacity, " }, ");
        }
        s_pChain = link.outer;
    }
    AppendText(cursor, buffer, capacity, " }");
}

void AppendObject(char** cursor, char** buffer, int* capacity, KZObjectBase* obj)
{
    if (!obj) {
        AppendText(cursor, buffer, capacity, "null");
        return;
    }
    // An object met again within one conversion (it refers to itself) prints nothing more.
    if (obj->m_visitMark >= g_comparisonSTRING_RValue)
        return;
    obj->m_visitMark = g_countSTRING_RValue;
    RValue fn;
    RV_Clear(&fn);
    if (g_ObjectModel.getProperty)
        g_ObjectModel.getProperty(obj, &fn, "toString");
    if (g_ObjectModel.isCallable && g_ObjectModel.isCallable(fn) && g_ObjectModel.call) {
        RValue result;
        RV_Clear(&result);
        g_ObjectModel.call(obj, &result, &fn, 0, nullptr);
        if (const char* t = RV_Text(&result))
            AppendText(cursor, buffer, capacity, t);
        FREE_RValue(&result);
    }
    FREE_RValue(&fn);
}

} // namespace

void STRING_RValue(char** cursor, char** buffer, int* capacity, const RValue* v)
{
    ++g_countSTRING_RValue;
    if (g_countInOutSTRING_RValue == 0)
        g_comparisonSTRING_RValue = g_countSTRING_RValue;
    ++g_countInOutSTRING_RValue;

    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
        if (KZIsInt64Valued(v->val))
            AppendFormatted(cursor, buffer, capacity, "%" PRId64, (int64_t)v->val);
        else
            AppendFormatted(cursor, buffer, capacity, "%.2f", v->val);
        break;
    case KIND_STRING:
        if (const char* t = RV_Text(v))
            AppendText(cursor, buffer, capacity, t);
        break;
    case KIND_ARRAY:
        AppendArray(cursor, buffer, capacity, v->pRefArray);
        break;
    case KIND_PTR:
        AppendFormatted(cursor, buffer, capacity, "%p", v->ptr);
        break;
    case KIND_UNDEFINED:
        AppendText(cursor, buffer, capacity, "undefined");
        break;
    case KIND_OBJECT:
        AppendObject(cursor, buffer, capacity, v->pObj);
        break;
    case KIND_INT32:
        AppendFormatted(cursor, buffer, capacity, "%d", v->v32);
        break;
    case KIND_INT64:
        AppendFormatted(cursor, buffer, capacity, "%" PRId64, v->v64);
        break;
    case KIND_BOOL:
        // NaN prints "0".
        AppendText(cursor, buffer, capacity, (v->val != 0.0 && v->val == v->val) ? "1" : "0");
        break;
    case KIND_UNSET:
        KZError("STRING argument is unset");
        break;
    default:
        break;
    }
    // Kinds that append nothing still leave the buffer terminated at the cursor.
    Append(cursor, buffer, capacity, "", 0);
    --g_countInOutSTRING_RValue;
}

const char* KindName(uint32_t kind)
{
    kind &= KIND_MASK;
    return kind < sizeof s_kindNames / sizeof s_kindNames[0] ? s_kindNames[kind] : "unknown";
}

const char* KindName(const RValue* v) { return KindName(v->kind); }
