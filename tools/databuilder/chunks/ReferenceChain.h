// Reference chains through bytecode, shared by the variable and function chunks:
// a count R and the absolute offset of the first referencing instruction; each
// instruction's operand word (4 bytes after it) holds, under a mask, the distance in
// bytes to the next instruction of the chain (0 for the last).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuildContext;
class CChunkBuffer;
class CJsonArray;

// A bytecode entry as the code chunk wrote it: its bytecode starts at label + addend
// (an entry sharing another's bytecode points into it) and is length bytes long.
struct SCodeEntryInfo
{
    int bytecodeLabel = -1;
    uint32_t addend = 0;
    uint32_t length = 0;
};

// The code chunk's entries, shared with the chains (CBuildContext::Shared).
struct SCodeEntries
{
    std::vector<SCodeEntryInfo> entries;
};

// Reads the references [{code, at}] (at: byte position of the instruction in that
// code entry's bytecode), writes {R, first reference} and queues the operand patches.
bool DataBuilder_PutReferenceChain(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& refs, uint32_t mask,
                                   const std::string& field);
