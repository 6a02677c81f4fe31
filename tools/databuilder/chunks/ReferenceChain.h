// Reference chains through bytecode, shared by the variable and function chunks:
// a count R and the absolute offset of the first referencing instruction; each
// instruction's operand word (4 bytes after it) holds, under a mask, the distance in
// bytes to the next instruction of the chain (0 for the last).
#pragma once

#include <cstdint>
#include <string>

class CBuildContext;
class CChunkBuffer;
class CJsonArray;

// Reads the references [{code, at}] (at: byte position of the instruction in that
// code entry's bytecode), writes {R, first reference} and queues the operand patches.
bool DataBuilder_PutReferenceChain(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& refs, uint32_t mask,
                                   const std::string& field);
