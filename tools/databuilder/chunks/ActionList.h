// The action list shared by object events and timeline moments: a count of 1, the
// offset of one action record, and that record (36 bytes, code index at byte 32).
// The runner reads only the first action's code index, so one action is all it takes.
#pragma once

#include <cstdint>
#include <string>

class CBuildContext;
class CChunkBuffer;

// Writes the list and its action record in place, at the current position.
void DataBuilder_PutActionList(CBuildContext& ctx, CChunkBuffer& out, int32_t codeIndex, const std::string& field);
