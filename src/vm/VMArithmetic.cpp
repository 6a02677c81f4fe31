// The arithmetic instructions: addition (numbers and string joining), subtraction,
// multiplication (numbers and string repetition), division, integer quotient and remainder,
// by the typed rules of plain mode; the object mode's forms are in VMOperatorsJS.cpp.
// Integer arithmetic wraps; the most negative integer divided by -1 gives itself and its
// remainder is 0 (no trap).

#include "vm/VMOperands.h"

#include <climits>
#include <cmath>
#include <cstring>


namespace {

// The slots run: kind texts for the right operand, kind texts for the left, four string texts
// (right raw, right variable, left raw, left variable), execution error, divide by zero. Here the
// string slots and the last one are null, and Add itself reads only the execution text.
const SVMBinaryTexts s_add = {VM_KIND_TEXTS("DoAdd :1: "), VM_KIND_TEXTS("DoAdd :2: "), nullptr, nullptr, nullptr,
                              nullptr, "DoAdd :: Execution Error", nullptr};
const SVMBinaryTexts s_sub = {VM_KIND_TEXTS("DoSub :1: "),
                              VM_KIND_TEXTS("DoSub :2: "),
                              VM_STRING_TEXT("DoSub :: "),
                              VM_STRING_TEXT("DoSub :: "),
                              VM_STRING_TEXT("DoSub :: "),
                              VM_STRING_TEXT("DoSub :: "),
                              "DoSub:: Execution Error",
                              nullptr};
// Spelled out because these texts carry no instruction prefix and the two sides differ: the first
// entry is "illegal array use" for one side and "Variable is malformed" for the other.
const SVMBinaryTexts s_mul = {{"illegal array use", "illegal pointer use", "undefined value", "Variable is malformed"},
                              {"Variable is malformed", "illegal pointer use", "undefined value", "Variable is malformed"},
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              "DoMul :: Execution Error",
                              nullptr};
// The name must be a string literal, since it is joined to its neighbours by literal
// concatenation. These are the tables that fill the last slot, so "DoDiv" yields "DoDiv :: Divide
// by zero".
#define VM_DIVISION_TEXTS(name)                                                                                        \
    {VM_KIND_TEXTS(name " :1: "),      VM_KIND_TEXTS(name " :2: "),      VM_STRING_TEXT(name " :: "),                 \
     VM_STRING_TEXT(name " :1: "),     VM_STRING_TEXT(name " :: "),      VM_STRING_TEXT(name " :: "),                 \
     name " :: Execution Error",       name " :: Divide by zero"}
const SVMBinaryTexts s_div = VM_DIVISION_TEXTS("DoDiv");
const SVMBinaryTexts s_rem = VM_DIVISION_TEXTS("DoRem");
const SVMBinaryTexts s_mod = VM_DIVISION_TEXTS("DoMod");

// Wrapping integer arithmetic.
int32_t Add32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
int64_t Add64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a + (uint64_t)b); }
int32_t Sub32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
int64_t Sub64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a - (uint64_t)b); }
// The low 32 bits of a product are the same for signed and unsigned factors, so only the overflow
// behaviour changes: 65536 * 65536 gives 0.
int32_t Mul32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
int64_t Mul64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a * (uint64_t)b); }
// Quotients truncated towards zero and C remainders; b is not 0. A divisor of -1 negates
// (wrapping), so the most negative value stays itself.
int32_t Div32(int32_t a, int32_t b) { return b == -1 ? Sub32(0, a) : a / b; }
int64_t Div64(int64_t a, int64_t b) { return b == -1 ? Sub64(0, a) : a / b; }
// Any integer is a multiple of -1, so 0 is the exact answer, and the undefined INT32_MIN % -1 is
// never evaluated. Otherwise the remainder takes the sign of a: -7 and 3 give -1.
int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// The typed arithmetic of a numeric pair; false for a pair that is not numeric.
template <class FD, class F32, class F64>
bool Numeric(const SVMOperand& l, const SVMOperand& r, SVMResult& out, FD fd, F32 f32, F64 f64)
{
    // The pair class selects both the width of the calculation and the type of the result. Each
    // caller passes one function per class, in the order double, 32-bit, 64-bit.
    switch (VM_NumericPair(l.type, r.type)) {
    case EVMNumeric::Double:
        VM_SetDouble(out, fd(VM_AsDouble(l), VM_AsDouble(r)));
        return true;
    case EVMNumeric::Long:
        VM_SetLong(out, f64(VM_AsInt64(l), VM_AsInt64(r)));
        return true;
    case EVMNumeric::Int:
        // The 32-bit fields are read without conversion, which requires that both operands are
        // plain ints in this class.
        VM_SetInt(out, f32(l.i, r.i));
        return true;
    default:
        // The result is left untouched here, so a caller can go on to try its string rules.
        return false;
    }
}

// Numbers are tried first, then two strings are joined; a number with a string is refused, never
// converted.
bool Add(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    if (Numeric(l, r, out, [](double a, double b) { return a + b; }, Add32, Add64))
        return true;
    if (l.type != eVMT_String || r.type != eVMT_String)
        return VM_Fail(exec, s_add.execution);
    const char* why = nullptr;
    // A null return means the join failed, and the reason then comes from why, so VM_Join has to
    // set it on that path.
    RefString* joined = VM_Join(VM_Text(l.s), VM_Text(r.s), &why);
    if (!joined) {
        VMError(exec, "DoAdd :: %s", why);
        return false;
    }
    out.type = eVMT_String;
    // The new string's reference moves into the result; nothing is released here.
    out.s = joined;
    return true;
}

// The failure call runs only when Numeric refuses the pair, because || stops at the first true.
bool Sub(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    return Numeric(l, r, out, [](double a, double b) { return a - b; }, Sub32, Sub64) || VM_Fail(exec, s_sub.execution);
}

// The text of the string (right) repeated count (left) times.
bool Repeat(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    // A double count is truncated towards zero, so 2.9 repeats the text twice and 0.9 not at all.
    const int64_t count = l.type == eVMT_Int ? l.i : VM_Trunc64(l.d);
    const char* text = VM_Text(r.s);
    const size_t n = strlen(text);
    // A zero or negative count and an empty text all become 0 repetitions, which yields an empty
    // string, not an error.
    const size_t times = count > 0 && n > 0 ? (size_t)count : 0;
    // NOTE: count x length is bounded before it is computed: a string never passes 2^31 - 1
    // bytes.
    const char* why = "string too long";
    // Dividing avoids overflow in the product: for a 4-byte text the limit is 536870911
    // repetitions, and one more is refused with the preset reason. A non-zero times implies a
    // non-zero n, so the division by n is sound.
    char* block = times > 0 && times > (size_t)INT32_MAX / n ? nullptr : VM_StringBlock(times * n, &why);
    if (!block) {
        VMError(exec, "DoMul :: %s", why);
        return false;
    }
    for (size_t i = 0; i < times; ++i)
        memcpy(block + i * n, text, n);
    // The terminator goes one past the text, so the block must have room for times * n + 1 bytes.
    block[times * n] = 0;
    out.type = eVMT_String;
    // The block is handed over to the string object and not freed here. The cast cannot truncate,
    // because the length was bounded by INT32_MAX above.
    out.s = RefString::Adopt(block, (int32_t)(times * n));
    return true;
}

bool Mul(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    if (Numeric(l, r, out, [](double a, double b) { return a * b; }, Mul32, Mul64))
        return true;
    // Only the order count, then string is accepted, and only with a double or 32-bit int count; a
    // string on the left or an int64 count ends in the execution error.
    if (r.type == eVMT_String && (l.type == eVMT_Double || l.type == eVMT_Int))
        return Repeat(exec, l, r, out);
    return VM_Fail(exec, s_mul.execution);
}

bool Div(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    switch (VM_NumericPair(l.type, r.type)) {
    case EVMNumeric::Double:
        // No zero test for doubles: under IEEE rules 1.0 / 0.0 gives infinity and 0.0 / 0.0 gives
        // NaN, while the integer cases below report an error.
        VM_SetDouble(out, VM_AsDouble(l) / VM_AsDouble(r));
        return true;
    case EVMNumeric::Int:
        // Must come before Div32, which requires a non-zero divisor. The quotient is truncated, so
        // 7 / 2 gives 3.
        if (r.i == 0)
            return VM_Fail(exec, s_div.divideByZero);
        VM_SetInt(out, Div32(l.i, r.i));
        return true;
    case EVMNumeric::Long: {
        const int64_t b = VM_AsInt64(r);
        if (b == 0)
            return VM_Fail(exec, s_div.divideByZero);
        VM_SetLong(out, Div64(VM_AsInt64(l), b));
        return true;
    }
    default:
        return VM_Fail(exec, s_div.execution);
    }
}

// The integer quotient: both sides truncated; the pair decides the width and the result's
// type (a double divided by an int64 gives an int64).
bool Rem(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    // Refusing other pairs first lets the conversions below assume numeric operands.
    if (VM_NumericPair(l.type, r.type) == EVMNumeric::None)
        return VM_Fail(exec, s_rem.execution);
    // An int on the left with an int or double on the right is computed in 32 bits; every other
    // numeric pair takes the 64-bit path below.
    if (l.type == eVMT_Int && (r.type == eVMT_Int || r.type == eVMT_Double)) {
        const int32_t b = r.type == eVMT_Int ? r.i : VM_Trunc32(r.d);
        // The test follows the truncation, so a divisor of 0.5 counts as zero. A divisor of 2.9
        // becomes 2, and 7 by 2.9 gives 3.0.
        if (b == 0)
            return VM_Fail(exec, s_rem.divideByZero);
        if (r.type == eVMT_Int)
            VM_SetInt(out, Div32(l.i, b));
        else
            VM_SetDouble(out, Div32(l.i, b));
        return true;
    }
    const int64_t b = VM_AsInt64(r);
    if (b == 0)
        return VM_Fail(exec, s_rem.divideByZero);
    const int64_t q = Div64(VM_AsInt64(l), b);
    // With a double on the left the result is an int64 only if the right side is one; otherwise it
    // is an int64 unless the right side is a double. So 7.9 by int64 2 gives int64 3, while int64
    // 7 by 2.0 gives the double 3.0.
    if (l.type == eVMT_Double ? r.type == eVMT_Long : r.type != eVMT_Double)
        VM_SetLong(out, q);
    else
        VM_SetDouble(out, (double)q);
    return true;
}

bool Mod(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out)
{
    switch (VM_NumericPair(l.type, r.type)) {
    case EVMNumeric::Double: {
        const double b = VM_AsDouble(r);
        // A double divisor closer to zero than 1e-10 counts as zero, and the negated comparison
        // also catches NaN, which fails every >=. A divisor of another type was converted exactly
        // enough to be compared with 0.0 itself.
        if (r.type == eVMT_Double ? !(std::fabs(b) >= 1e-10) : b == 0.0)
            return VM_Fail(exec, s_mod.divideByZero);
        VM_SetDouble(out, VM_Mod(VM_AsDouble(l), b));
        return true;
    }
    case EVMNumeric::Int:
        if (r.i == 0)
            return VM_Fail(exec, s_mod.divideByZero);
        // The integer remainder keeps the sign of the left side: -7 and 3 give -1.
        VM_SetInt(out, Rem32(l.i, r.i));
        return true;
    case EVMNumeric::Long: {
        const int64_t b = VM_AsInt64(r);
        if (b == 0)
            return VM_Fail(exec, s_mod.divideByZero);
        VM_SetLong(out, Rem64(VM_AsInt64(l), b));
        return true;
    }
    default:
        return VM_Fail(exec, s_mod.execution);
    }
}

} // namespace

// Modes 1 and 2 both have an object form of addition, so the mode is passed on; any other mode
// uses the typed rules. The string-pair flag belongs with the string branch of Add.
VM_HANDLER(DoAdd)
{
    const int mode = VM_Mode(op);
    if (mode == 1 || mode == 2)
        return VM_JSAdd(op, sp, exec, mode);
    return VM_PlainBinary(op, sp, exec, s_add, VMR_STRING_PAIR, Add);
}

// Only mode 1 leaves the typed rules here; unlike in DoAdd, mode 2 stays with them.
VM_HANDLER(DoSub)
{
    if (VM_Mode(op) == 1)
        return VM_JSArithmetic(op, sp, exec, eVMO_Sub);
    return VM_PlainBinary(op, sp, exec, s_sub, 0, Sub);
}

// The string-count flag goes with Repeat, so flag and branch must change together.
VM_HANDLER(DoMul)
{
    if (VM_Mode(op) == 1)
        return VM_JSArithmetic(op, sp, exec, eVMO_Mul);
    return VM_PlainBinary(op, sp, exec, s_mul, VMR_STRING_COUNT, Mul);
}

VM_HANDLER(DoDiv)
{
    if (VM_Mode(op) == 1)
        return VM_JSArithmetic(op, sp, exec, eVMO_Div);
    return VM_PlainBinary(op, sp, exec, s_div, 0, Div);
}

// No mode is tested: the integer quotient follows the typed rules in every mode.
VM_HANDLER(DoRem) { return VM_PlainBinary(op, sp, exec, s_rem, 0, Rem); }

VM_HANDLER(DoMod)
{
    if (VM_Mode(op) == 1)
        return VM_JSArithmetic(op, sp, exec, eVMO_Mod);
    return VM_PlainBinary(op, sp, exec, s_mod, 0, Mod);
}
