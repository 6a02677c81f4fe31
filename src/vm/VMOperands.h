// Typed operands of the computing instructions (arithmetic, bitwise, comparison, conversion):
// slot sizes, a slot read into a typed operand with its variable refined by kind, a typed
// result written into a raw or value slot, and the boxing of a slot into a value that the
// object mode's operators work on.
#pragma once

#include "vm/VMHandlers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The texts of an operand's kinds and of a refused string, by the instruction's prefix.
#define VM_KIND_TEXTS(prefix)                                                                                          \
    {prefix "illegal array use", prefix "illegal pointer use", prefix "undefined value", prefix "Malformed variable"}
#define VM_STRING_TEXT(prefix) prefix "Execution Engine - Cannot operate on string type"

// The mode nibble of a computing word: 0 plain typed rules, else the object mode's rules.
inline int VM_Mode(uint32_t op) { return (int)((op >> 8) & 0xF); }

// Stack bytes of a computing operand of type t (undefined and types above 6 take none), as
// ParamSizeOnStack gives them.
inline int VM_OperandSize(int t)
{
    static constexpr int8_t sizes[16] = {8, 4, 4, 8, 4, 16, (int8_t)sizeof(void*), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return sizes[t & 15];
}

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
inline void VM_LoadOperand(SVMOperand& o, int raw, const uint8_t* p)
{
    o.raw = raw;
    o.type = raw;
    switch (raw) {
    case eVMT_Double:
    case eVMT_Long:
        memcpy(&o.l, p, 8);
        break;
    case eVMT_Float:
    case eVMT_Int:
    case eVMT_Bool:
        o.l = 0;
        memcpy(&o.i, p, 4);
        break;
    case eVMT_String:
        o.s = VM_Load<RefString*>(p);
        break;
    case eVMT_Variable:
        VM_LoadValue(&o.var, p);
        break;
    default:
        o.l = 0;
        break;
    }
}
// Releases what the operand holds (a string's reference, a variable's content).
inline void VM_ReleaseOperand(SVMOperand& o)
{
    if (o.raw == eVMT_Variable) {
        FREE_RValue(&o.var);
    } else if (o.raw == eVMT_String && o.s) {
        o.s->dec();
        o.s = nullptr;
    }
}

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
void VM_StoreResultSlow(uint8_t* p, int size, const SVMResult& r);
inline void VM_StoreResult(uint8_t* p, int size, const SVMResult& r)
{
    if (r.type == eVMT_Double && size == (int)sizeof(RValue)) {
        RValue v;
        RV_SetReal(&v, r.d);
        VM_Store(p, v);
    } else if (r.type == eVMT_Double && size == 8) {
        VM_Store(p, r.d);
    } else {
        VM_StoreResultSlow(p, size, r);
    }
}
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
inline double VM_AsDouble(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Double:
        return o.d;
    case eVMT_Float:
        return o.f;
    case eVMT_Long:
        return (double)o.l;
    default:
        return o.i;
    }
}
inline int64_t VM_AsInt64(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Double:
        return VM_Trunc64(o.d);
    case eVMT_Float:
        return VM_Trunc64(o.f);
    case eVMT_Long:
        return o.l;
    default:
        return o.i;
    }
}

// Reports text through VMError; false.
inline bool VM_Fail(VMExec* exec, const char* text)
{
    VMError(exec, "%s", text);
    return false;
}
// The text of a string slot's holder ("" for none).
inline const char* VM_Text(const RefString* s) { return s && s->m_thing ? s->m_thing : ""; }

// A block for a string of n bytes and its terminator; null, with the reason in *why, when n
// passes 2^31 - 1 or the memory is not there.
char* VM_StringBlock(size_t n, const char** why);
// A new string holder of a's text followed by b's; null as VM_StringBlock gives it.
RefString* VM_Join(const char* a, const char* b, const char** why);

// The remainder of l / r with l's sign, as std::fmod. A left operand under twice the divisor (a
// value wrapped into a range, the usual case) is answered without the call: below the divisor
// it is the remainder, and the difference of two magnitudes within a factor of two is exact.
inline double VM_Mod(double l, double r)
{
    const double a = std::fabs(l), b = std::fabs(r);
    if (a < b)
        return l;
    if (a < 2 * b)
        return std::copysign(a - b, l);
    return std::fmod(l, r);
}

// A comparison of kind 1 to 6 (<, <=, ==, !=, >=, >) of a difference d = left - right with the
// tolerance e.
inline bool VM_Tolerant(int kind, double d, double e)
{
    switch (kind) {
    case 1:
        return d < -e;
    case 2:
        return !(d > e);
    case 3:
        return -e <= d && d <= e;
    case 4:
        return d < -e || d > e;
    case 5:
        return d >= -e;
    default:
        return d > e;
    }
}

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
// The extra pairs the plain form of a two-operand opcode takes (as its handler passes them).
inline unsigned VM_PlainSlots(int opcode)
{
    if (opcode == eVMO_Add)
        return VMR_STRING_PAIR;
    if (opcode == eVMO_Mul)
        return VMR_STRING_COUNT;
    if (opcode == eVMO_And || opcode == eVMO_Or)
        return VMR_BOOL_PAIR | VMR_BOOL_DOUBLE;
    if (opcode == eVMO_Xor || opcode == eVMO_Shl || opcode == eVMO_Shr)
        return VMR_BOOL_PAIR;
    return 0;
}
// The result slot's bytes for the raw pair (left, right): 16 when a variable takes part with
// a number, string or variable; 4 for int32 with int32; 8 for other numeric pairs; the extra
// pairs as slots says; 0 when the pair has no slot.
int VM_ResultSizeSlow(int rawLeft, int rawRight, unsigned slots);
inline int VM_ResultSize(int rawLeft, int rawRight, unsigned slots)
{
    if (rawLeft == eVMT_Variable || rawRight == eVMT_Variable)
        return VM_ResultSizeSlow(rawLeft, rawRight, slots);
    if (rawLeft == eVMT_Double && rawRight == eVMT_Double)
        return 8;
    return VM_ResultSizeSlow(rawLeft, rawRight, slots);
}
// Refuses a string operand with its text, then refines a variable (false after an error).
bool VM_CheckOperandSlow(VMExec* exec, SVMOperand& o, const SVMKindTexts& kinds, const char* rawString,
                         const char* varString);
inline bool VM_CheckOperand(VMExec* exec, SVMOperand& o, const SVMKindTexts& kinds, const char* rawString,
                            const char* varString)
{
    // The common operands: numbers in raw slots or in number and bool values.
    if (o.raw == eVMT_Variable) {
        const uint32_t kind = o.var.kind & KIND_MASK;
        if (kind == KIND_NUMBER || kind == KIND_BOOL) {
            o.type = eVMT_Double;
            o.d = o.var.val;
            return true;
        }
    } else if (o.raw != eVMT_String) {
        return true;
    }
    return VM_CheckOperandSlow(exec, o, kinds, rawString, varString);
}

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
