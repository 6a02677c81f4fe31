// Typed fields of the saved-game records: a field is written through the buffer's scratch value,
// and fields are read back in record order.

#pragma once

#include "containers/Buffer.h"

#include <cstdint>

// Writes one field of the given type.
void SavedField_Put(IBuffer* b, eBuffer_Type type, double d);

// Reads fields in order; the first failed read makes every later one fail too, so a record is
// read straight through and `ok` checked once at the end.
struct SSavedFieldReader {
    IBuffer* b;
    bool ok = true;

    double Next(eBuffer_Type type);
    int32_t Int() { return (int32_t)Next(eBuffer_S32); }
    uint32_t UInt() { return (uint32_t)Next(eBuffer_U32); }
    float Float() { return (float)Next(eBuffer_F32); }
    bool Bool() { return Next(eBuffer_S32) != 0; }
    // A text the caller owns; null once a read has failed.
    char* Text();
};
