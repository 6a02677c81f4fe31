// Small builders of script values for tests, and the text form of a value as a std::string.
#pragma once

#include "core/KZRValue.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"

#include <string>

inline KZRValue Num(double d) { return KZRValue(d); }
inline KZRValue Str(const char* text)
{
    KZRValue v;
    v = text;
    return v;
}
inline KZRValue Int32(int32_t i)
{
    KZRValue v;
    RV_SetInt32(&v, i);
    return v;
}
inline KZRValue Int64(int64_t i)
{
    KZRValue v;
    RV_SetInt64(&v, i);
    return v;
}
inline KZRValue Bool(double d)
{
    KZRValue v(d);
    v.kind = KIND_BOOL;
    return v;
}
inline KZRValue OfKind(uint32_t kind)
{
    KZRValue v;
    v.kind = kind;
    return v;
}

// The text form, built from a deliberately small buffer so that growth is exercised.
inline std::string TextOf(const RValue& v)
{
    int capacity = 4;
    char* buffer = (char*)MemoryManager::Alloc(capacity, __FILE__, __LINE__, false);
    char* cursor = buffer;
    buffer[0] = 0;
    STRING_RValue(&cursor, &buffer, &capacity, &v);
    std::string s(buffer);
    MemoryManager::Free(buffer);
    return s;
}

// The conversions, for temporaries.
inline double Real(const RValue& v) { return REAL_RValue(&v); }
inline int32_t I32(const RValue& v) { return INT32_RValue(&v); }
inline int64_t I64(const RValue& v) { return INT64_RValue(&v); }
inline intptr_t Ptr(const RValue& v) { return PTR_RValue(&v); }
inline bool Truth(const RValue& v) { return BOOL_RValue(&v); }
inline int32_t HashOf(const RValue& v) { return HASH_RValue(&v); }
