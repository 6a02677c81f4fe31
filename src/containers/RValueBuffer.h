// Saved script state in buffers: value records (RValue::Serialise and DeSerialise), variable
// lists (CVariableList::Serialise and DeSerialise) and all globals are defined here, with the
// buffers, though the core declares the members.
#pragma once

#include <cstdint>

class IBuffer;
struct SGlobalVariableState;

// Writes i as a signed 32-bit field.
void RValueBuffer_WriteInt(IBuffer* b, int32_t i);
// Reads a signed 32-bit field into *out; false (and *out 0) when the buffer cannot give one.
bool RValueBuffer_ReadInt(IBuffer* b, int32_t* out);

// Saved form of every global and the declared-globals table.
void Variable_Global_Serialise(IBuffer* buffer);
// Reads the saved form; a different global count is the fatal "Save game format has changed"
// and nothing is read. False when it fails.
bool Variable_Global_DeSerialise(IBuffer* buffer);
// Reads the saved form into state without touching the globals; false (state emptied) when it
// fails, as Variable_Global_DeSerialise does.
bool Variable_Global_ReadState(IBuffer* buffer, SGlobalVariableState* state);
