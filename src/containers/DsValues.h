// What the ds containers share about the values they hold: the comparison precision, the marks
// that make a stored number name a nested list or map, the in-place cell operations, the byte
// record of one value in a text form, and the envelope (version, hex text) of every text form.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CStream;

// Numbers in containers compare equal within this tolerance (1e-8 at load; never negative).
extern double theprec;
// theprec = |precision|.
void DS_SetPrecision(double precision);

// Kind-word marks on a stored number: it is the id of a map (bit 31) or a list (bit 30) that
// the holding list or map owns.
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
// True when the kind word carries a container mark (and nothing in its low 16 bits).
inline bool DS_IsMarked(const RValue* v)
{
    return v->kind >= DS_MARK_LIST && (v->kind & 0xFFFFu) == 0;
}

// Moves a value (a counted copy held by tmp) into cell, which holds nothing; an array that tmp
// owns becomes owned by cell.
inline void DS_MoveInto(RValue* cell, const RValue* tmp)
{
    *cell = *tmp;
    if ((cell->kind & KIND_MASK) == KIND_ARRAY && cell->pRefArray && cell->pRefArray->m_pOwner == tmp)
        cell->pRefArray->m_pOwner = cell;
}

// Cell operations of DoOperation.
enum eDsOperation { DS_OP_SET = 1, DS_OP_ADD = 2, DS_OP_MULTIPLY = 3 };
// Applies op (1 set, 2 add, 3 multiply) to destination with source; other ops do nothing.
void DoOperation(int op, RValue* destination, const RValue* source);

// Read modes of ReadValue.
enum eDsReadMode { DS_READ_CURRENT = 0, DS_READ_LEGACY = 1, DS_READ_PREVIOUS = 2 };
// Appends one value record (kind word, then the payload its kind chooses).
void WriteValue(CStream* stream, const RValue* value);
// Reads one value record into value, releasing what it held. False (value undefined) when the
// record is cut short or damaged; an unsupported kind word is not damage (it reads as undefined).
bool ReadValue(RValue* value, CStream* stream, int mode);

// Appends the records of count values.
void DS_WriteValues(CStream* stream, const RValue* values, int32_t count);
// Reads count records into values (as ReadValue each); false at the first that fails.
bool DS_ReadValues(RValue* values, CStream* stream, int32_t count, int mode);

// Element blocks: makes *values hold at least n elements, at least doubling the block; the
// elements from the old *reserved up are zeroed (the number 0). False (nothing changed) when
// the block cannot grow.
bool DS_Reserve(RValue** values, int32_t* reserved, int64_t n);
// Makes the first count elements of a block counted copies of source's, releasing its elements
// from count up to oldCount. False (nothing changed) when the block cannot hold count elements.
bool DS_AssignValues(RValue** values, int32_t* reserved, int32_t oldCount, const RValue* source, int32_t count);
// Frees an element block (the elements must already be released).
void DS_FreeValues(RValue** values, int32_t* reserved);

// The hex text of the stream's written bytes (memory-manager block, the caller frees it).
char* DS_StreamToText(CStream* stream);
// Loads a container text into stream and reads its version; false when the text is null, not
// hex throughout, or too short for a version.
bool DS_OpenText(CStream* stream, const char* text, int32_t* version);
// The read mode for a body: legacy when asked, previous for the older version, else current.
inline int DS_ReadMode(bool previousVersion, bool legacy)
{
    return legacy ? DS_READ_LEGACY : (previousVersion ? DS_READ_PREVIOUS : DS_READ_CURRENT);
}
// Reads a count of value records that follow; false when negative or when the rest of the
// stream cannot hold that many records (perRecord records each, read in mode).
bool DS_ReadCount(CStream* stream, int mode, int perRecord, int32_t* count);

// The collector's marking of one stored value (RVALUE_GC; replaceable for tests).
extern void (*g_pDsMarkValue)(RValue* value, unsigned char* markMap, int length);
inline void DS_MarkValue(RValue* value, unsigned char* markMap, int length)
{
    if (g_pDsMarkValue)
        g_pDsMarkValue(value, markMap, length);
}
