// The 32-bit integer fields of saved script state in buffers: value records (RValue::Serialise)
// and the saved globals share them.
#pragma once

#include <cstdint>

class IBuffer;

// Writes i as a signed 32-bit field.
void RValueBuffer_WriteInt(IBuffer* b, int32_t i);
// Reads a signed 32-bit field into *out; false (and *out 0) when the buffer cannot give one.
bool RValueBuffer_ReadInt(IBuffer* b, int32_t* out);
