// Typed operands of the computing instructions (arithmetic, bitwise, comparison, conversion):
// slot sizes, a slot read into a typed operand with its variable refined by kind, a typed
// result written into a raw or value slot, and the boxing of a slot into a value that the
// object mode's operators work on.
#pragma once

#include "vm/VMHandlers.h"

#include <cstdint>

// The mode nibble of a computing word: 0 plain typed rules, else the object mode's rules.
inline int VM_Mode(uint32_t op) { return (int)((op >> 8) & 0xF); }

// Stack bytes of a computing operand of type t (undefined and types above 6 take none).
inline int VM_OperandSize(int t) { return ParamSizeOnStack(t); }

// A slot read as a typed operand. type is the eVM_Type it computes as: a variable's kind
// gives double (numbers and bools), int32, int64 or string; raw slots keep their own type.
struct SVMOperand {
    int raw;  // the slot's eVM_Type
    int type; // the refined eVM_Type
    union {
        double d;
        float f;
        int32_t i;
        int64_t l;
        RefString* s;
    };
    RValue var; // the value of a variable slot (owns what it holds until released)
};

// Reads the slot of type raw at p into o without refining it.
void VM_LoadOperand(SVMOperand& o, int raw, const uint8_t* p);
// Releases what the operand holds (a string's reference, a variable's content).
void VM_ReleaseOperand(SVMOperand& o);

// The texts of a variable kind that cannot be computed with: array, pointer, undefined, other.
struct SVMKindTexts {
    const char* array;
    const char* pointer;
    const char* undefined;
    const char* malformed;
};
// Refines a variable operand by its kind (numbers and bools: double, 7: int32, 10: int64,
// 1: string); other kinds report their text through VMError and give false.
bool VM_RefineOperand(VMExec* exec, SVMOperand& o, const SVMKindTexts& texts);

// A typed result: its type (double, int32, int64, bool or string) and payload.
struct SVMResult {
    int type;
    union {
        double d;
        int32_t i;
        int64_t l;
        RefString* s;
    };
};
// Writes r into a result slot of size bytes at p: a value slot (16) gets the payload, the
// kind of the type and flags 0; a raw slot the payload alone.
void VM_StoreResult(uint8_t* p, int size, const SVMResult& r);
// Fills a result slot that got no result (after an error) with a harmless content.
void VM_StoreNoResult(uint8_t* p, int size);

// Boxes the slot of type t at p into v (numbers of every width as numbers, bools as bools, a
// string without taking a reference, a variable copied as it lies, undefined); the address
// just past the slot.
const uint8_t* boxType(RValue& v, int t, const uint8_t* p);

// Safe truncations of a double towards zero.
inline int64_t VM_Trunc64(double d) { return KZDoubleToInt64(d); }
inline int32_t VM_Trunc32(double d) { return KZDoubleToInt32(d); }
// The operand as a double or as an int64 (int32 sign-extended, double truncated).
double VM_AsDouble(const SVMOperand& o);
int64_t VM_AsInt64(const SVMOperand& o);

// Stores a NaN result with the bit pattern the object mode uses.
double VM_CanonicalNaN(double d);

// ---- The plain form of the two-operand instructions ----

// A two-operand instruction's texts: the kind texts of each side, the refusals of a string on
// each side (raw slot or variable; null where strings are operands), the unsupported pair
// and the zero divisor.
struct SVMBinaryTexts {
    SVMKindTexts right, left;
    const char* rightRawString;
    const char* rightVarString;
    const char* leftRawString;
    const char* leftVarString;
    const char* execution;
    const char* divideByZero;
};

// Raw pairs beyond the numeric ones that have a result slot.
enum : unsigned {
    VMR_STRING_PAIR = 1,   // string, string (addition)
    VMR_STRING_COUNT = 2,  // double or int32 count, string (repetition)
    VMR_BOOL_PAIR = 4,     // bool, bool
    VMR_BOOL_DOUBLE = 8,   // double with bool either way round
};
// The result slot's bytes for the raw pair (left, right): 16 when a variable takes part with
// a number, string or variable; 4 for int32 with int32; 8 for other numeric pairs; the extra
// pairs as slots says; 0 when the pair has no slot.
int VM_ResultSize(int rawLeft, int rawRight, unsigned slots);
// Refuses a string operand with its text, then refines a variable (false after an error).
bool VM_CheckOperand(VMExec* exec, SVMOperand& o, const SVMKindTexts& kinds, const char* rawString,
                     const char* varString);

// Runs a plain two-operand instruction: reads both operands (right on top), checks and
// refines them, computes by compute(exec, left, right, result) -> false after an error, and
// leaves the result in a slot that ends where the operands ended.
template <class Compute>
inline uint8_t* VM_PlainBinary(uint32_t op, uint8_t* sp, VMExec* exec, const SVMBinaryTexts& t, unsigned slots,
                               Compute compute)
{
    const int rawR = VM_Type1(op), rawL = VM_Type2(op);
    const int sizeR = VM_OperandSize(rawR), sizeL = VM_OperandSize(rawL);
    if (!VM_CanPop(exec, sp, (size_t)(sizeR + sizeL)))
        return sp;
    SVMOperand r, l;
    VM_LoadOperand(r, rawR, sp);
    VM_LoadOperand(l, rawL, sp + sizeR);
    const int size = VM_ResultSize(rawL, rawR, slots);
    SVMResult result;
    result.type = -1;
    const bool ok = VM_CheckOperand(exec, r, t.right, t.rightRawString, t.rightVarString) &&
                    VM_CheckOperand(exec, l, t.left, t.leftRawString, t.leftVarString) && compute(exec, l, r, result);
    VM_ReleaseOperand(l);
    VM_ReleaseOperand(r);
    uint8_t* out = sp + sizeR + sizeL - size;
    if (ok)
        VM_StoreResult(out, size, result);
    else
        VM_StoreNoResult(out, size);
    return out;
}

// The numeric class of a refined pair: both double, int32 or int64, widened to the wider.
enum class EVMNumeric { None, Double, Int, Long };
inline EVMNumeric VM_NumericPair(int left, int right)
{
    auto numeric = [](int t) { return t == eVMT_Double || t == eVMT_Int || t == eVMT_Long; };
    if (!numeric(left) || !numeric(right))
        return EVMNumeric::None;
    if (left == eVMT_Double || right == eVMT_Double)
        return EVMNumeric::Double;
    if (left == eVMT_Long || right == eVMT_Long)
        return EVMNumeric::Long;
    return EVMNumeric::Int;
}

inline void VM_SetDouble(SVMResult& r, double d)
{
    r.type = eVMT_Double;
    r.d = d;
}
inline void VM_SetInt(SVMResult& r, int32_t i)
{
    r.type = eVMT_Int;
    r.i = i;
}
inline void VM_SetLong(SVMResult& r, int64_t l)
{
    r.type = eVMT_Long;
    r.l = l;
}

// ---- The object mode's forms (the ECMAScript operator rules) ----

uint8_t* VM_JSAdd(uint32_t op, uint8_t* sp, VMExec* exec, int mode);
uint8_t* VM_JSArithmetic(uint32_t op, uint8_t* sp, VMExec* exec, int opcode);
uint8_t* VM_JSBitwise(uint32_t op, uint8_t* sp, VMExec* exec, int opcode);
uint8_t* VM_JSNeg(uint32_t op, uint8_t* sp, VMExec* exec, int mode);
uint8_t* VM_JSNot(uint32_t op, uint8_t* sp, VMExec* exec, int mode);
