// The code, string, variable, function and global-script chunks: the tables the loader keeps
// of them and the patching of variable ids and function indices into bytecode along each
// name's reference chain.
#pragma once

#include <cstdint>

// The string table ("STRG"): the count and the list of offsets of {u32 length, text} records.
extern int g_KZStringCount;
extern const uint8_t* g_ppKZString;
// The variable chunk ("VARI") body and its size in words.
extern const uint8_t* g_ppVariables;
extern int g_VariableCount;

// Forgets every table of these chunks (start of a load).
void CodeChunks_Reset();

// First pass "CODE": checks every code entry and stores the count and the list; sets
// bytecode mode for a chunk with entries.
bool Code_Load(const uint8_t* body, int size, const uint8_t* base);
// First pass "STRG": checks every string record and stores the count and the list.
bool STRG_Load(const uint8_t* body, int size, const uint8_t* base);
// First pass "VARI": names the variable slots and writes each variable's id along its
// reference chain (format 15 and above; OLD_VARI_Load before).
bool VARI_Load(const uint8_t* body, int size, const uint8_t* base);
bool OLD_VARI_Load(const uint8_t* body, int size, const uint8_t* base);
// Second pass "FUNC": writes each function's call index along its reference chain, then
// reads the local-variable names (format 15 and above; OLD_FUNC_Load before).
bool FUNC_Load(const uint8_t* body, int size, const uint8_t* base);
bool OLD_FUNC_Load(const uint8_t* body, int size, const uint8_t* base);
// Second pass "CODE": before format 15 rewrites every instruction's old opcode in place.
bool Code_Patch(const uint8_t* body, int size, const uint8_t* base);
// Second pass "GLOB": the global scripts' code indices (each must name a code entry).
bool GLOB_Load(const uint8_t* body, int size, const uint8_t* base);

// After the chunk walk: checks the bytecode of every code entry (its instructions, operands,
// jump targets and string indices); false, naming the entry and the byte, when one is unsound.
bool Code_CheckBytecode();
// The text of string i of the string table and its length; null outside the table.
const char* Code_String(int index, int* length);
// The new opcode of an old one (before format 15): 0 stays; 1..16 add 4; 17..22 become 21
// (comparison); 23..30 lose 1; 31 stays.
int RewriteOldOpcode(int old);
// Rewrites one old instruction word (the comparison kind goes to bits 8..15).
uint32_t RewriteOldCodeInstruction(uint32_t word);
// Reads the local-names block of the function chunk; the address past it, or null (and an
// empty table) when the block does not lie inside the loaded file.
const uint8_t* Code_Variable_Read_Local_Names(const uint8_t* block);
