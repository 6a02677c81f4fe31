// The bitwise instructions (and, or, exclusive or, shifts) and the unary negation and not, by
// the typed rules of plain mode; the object mode's forms are in VMOperatorsJS.cpp. Doubles
// take part truncated to int64; a bool counts as 0 or 1.

#include "vm/VMOperands.h"

#include <cstring>

// Expands to a braced initialiser with four texts in the fixed order array, pointer, undefined,
// malformed. The prefix must be a string literal so that the compiler can join the pieces.
#define VM_KIND_TEXTS(prefix)                                                                                          \
    {prefix "illegal array use", prefix "illegal pointer use", prefix "undefined value", prefix "Malformed variable"}
#define VM_STRING_TEXT(prefix) prefix "Execution Engine - Cannot operate on string type"
// The parameters are the tags that go between the colons, one for each slot whose tag varies: with
// leftRaw "2", DoOr reports "DoOr :2: Execution Engine - ...". The last slot is null because no
// bitwise instruction divides.
#define VM_BITWISE_TEXTS(name, rightTag, rightRaw, rightVar, leftRaw, leftVar)                                         \
    {VM_KIND_TEXTS(name " :" rightTag ": "), VM_KIND_TEXTS(name " :2: "), VM_STRING_TEXT(name " :" rightRaw ": "),     \
     VM_STRING_TEXT(name " :" rightVar ": "), VM_STRING_TEXT(name " :" leftRaw ": "),                                  \
     VM_STRING_TEXT(name " :" leftVar ": "), name " :: Execution Error", nullptr}

namespace {

const SVMBinaryTexts s_and = VM_BITWISE_TEXTS("DoAnd", "1", "", "1", "", "2");
const SVMBinaryTexts s_or = VM_BITWISE_TEXTS("DoOr", "1", "", "1", "2", "2");
const SVMBinaryTexts s_xor = VM_BITWISE_TEXTS("DoXor", "1", "1", "1", "2", "2");
const SVMBinaryTexts s_shl = VM_BITWISE_TEXTS("DoShl", "", "", "", "2", "2");
const SVMBinaryTexts s_shr = VM_BITWISE_TEXTS("DoShr", "1", "1", "1", "2", "2");

// Returns false so that a caller can report and leave in one statement. The text goes through
// "%s", so a percent sign in it would not be read as a format.
bool Fail(VMExec* exec, const char* text)
{
    VMError(exec, "%s", text);
    return false;
}

// And, or and exclusive or of every pair they take. Bool pairs are logical; doubles with a
// bool (and and or only) combine the truncated double with 0 or 1.
template <class Op>
bool Bitwise(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out, const SVMBinaryTexts& t,
             bool boolWithDouble, Op op)
{
    // One 64-bit op serves all widths: operands are widened, combined, and the result is stored in
    // the type of the pair. For doubles, 6.9 and 3.0 under "and" become 6 & 3, giving 2.0.
    switch (VM_NumericPair(l.type, r.type)) {
    case EVMNumeric::Double:
        VM_SetDouble(out, (double)op(VM_AsInt64(l), VM_AsInt64(r)));
        return true;
    case EVMNumeric::Long:
        VM_SetLong(out, op(VM_AsInt64(l), VM_AsInt64(r)));
        return true;
    case EVMNumeric::Int:
        // Sign extension to 64 bits and back does not alter the low 32 bits of these three
        // operations, so the cast gives the true 32-bit result.
        VM_SetInt(out, (int32_t)op(l.i, r.i));
        return true;
    default:
        break;
    }
    if (l.type == eVMT_Bool && r.type == eVMT_Bool) {
        out.type = eVMT_Bool;
        // Each side is reduced to 0 or 1 before combining, so stored values of 2 and 1 count as
        // true and true; a plain 2 & 1 would give 0.
        out.i = (int32_t)op(l.i != 0, r.i != 0);
        return true;
    }
    // The two orders are accepted alike. Under "or", true with 4.7 becomes 1 | 4 and gives 5.0.
    // Exclusive or passes false and so reaches the execution error with such a pair.
    if (boolWithDouble && ((l.type == eVMT_Double && r.type == eVMT_Bool) || (l.type == eVMT_Bool && r.type == eVMT_Double))) {
        const int64_t a = l.type == eVMT_Bool ? l.i != 0 : VM_Trunc64(l.d);
        const int64_t b = r.type == eVMT_Bool ? r.i != 0 : VM_Trunc64(r.d);
        VM_SetDouble(out, (double)op(a, b));
        return true;
    }
    return Fail(exec, t.execution);
}

// Shifts: the left operand is the value, the right the count (low 6 bits; 5 for a 32-bit
// shift). Left shifts and right shifts that fill with zeros go through unsigned arithmetic;
// the signed right shift propagates the sign.
struct SShift {
    // When set, zeroFill has no effect, because every method tests left first.
    bool left;
    bool zeroFill;
    // The count must lie in 0 to 63, since shifting by the full width or more is undefined; Shift
    // masks it beforehand. Of -8 shifted right by 1, the signed form gives -4 and the zero-filling
    // form a large positive number.
    int64_t Of64(int64_t v, int n) const
    {
        if (left)
            return (int64_t)((uint64_t)v << n);
        return zeroFill ? (int64_t)((uint64_t)v >> n) : v >> n;
    }
    // Here the count must lie in 0 to 31, so the caller masks it once more.
    int32_t Of32(int32_t v, int n) const
    {
        if (left)
            return (int32_t)((uint32_t)v << n);
        return zeroFill ? (int32_t)((uint32_t)v >> n) : v >> n;
    }
    // A 64-bit result as a double (read unsigned after a zero-filling shift).
    double Double64(int64_t v) const { return zeroFill && !left ? (double)(uint64_t)v : (double)v; }
    // Reading unsigned matters when the top bit is still set, as after a shift by 0: the bits of
    // -1 then give 4294967295.0 instead of -1.0.
    double Double32(int32_t v) const { return zeroFill && !left ? (double)(uint32_t)v : (double)v; }
};

bool Shift(VMExec* exec, const SVMOperand& l, const SVMOperand& r, SVMResult& out, const SVMBinaryTexts& t,
           const SShift& s)
{
    // Checked first because the conversions below expect numeric operands; this also turns away
    // strings.
    if (VM_NumericPair(l.type, r.type) == EVMNumeric::None)
        return Fail(exec, t.execution);
    // Masking keeps any count in range: 65 shifts by 1, and -1 shifts by 63.
    const int n = (int)(VM_AsInt64(r) & 63);
    // A 32-bit value is widened only by an int64 count. So 1 shifted left by int64 40 gives 2^40,
    // while with an int count 40 is masked to 8 and gives 256.
    if (l.type == eVMT_Int) {
        if (r.type == eVMT_Long) {
            VM_SetLong(out, s.Of64(l.i, n));
        } else {
            const int32_t v = s.Of32(l.i, n & 31);
            // The shift is still done in 32 bits; a double count only changes the type of the
            // result.
            if (r.type == eVMT_Double)
                VM_SetDouble(out, s.Double32(v));
            else
                VM_SetInt(out, v);
        }
        return true;
    }
    // The value is a double or int64 here, so the shift is 64 bits wide. A double on either side
    // makes the result a double: 5.9 shifted left by 1 gives 10.0.
    const int64_t v = s.Of64(VM_AsInt64(l), n);
    if (l.type == eVMT_Double || r.type == eVMT_Double)
        VM_SetDouble(out, s.Double64(v));
    else
        VM_SetLong(out, v);
    return true;
}

// ---- Unary ----

const SVMKindTexts s_negKinds = VM_KIND_TEXTS("DoNeg :1: ");
// Written out because the pointer and undefined entries share the malformed text, which
// VM_KIND_TEXTS cannot produce.
const SVMKindTexts s_notKinds = {"DoNot :: illegal array use", "DoNot :: Malformed variable", "DoNot :: Malformed variable",
                                 "DoNot :: Malformed variable"};

// Toggles the sign bit itself, so 0.0 becomes -0.0, which a subtraction from zero would not give.
// Copying through memcpy avoids reading a double through an integer pointer.
double FlipSign(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    bits ^= 0x8000000000000000ull;
    memcpy(&d, &bits, sizeof d);
    return d;
}
float FlipSign(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    bits ^= 0x80000000u;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// Negation (not = false) or complement (not = true) of the top slot, in place.
uint8_t* Unary(uint8_t* sp, int t, VMExec* exec, bool isNot)
{
    // The size check covers the whole operand before it is read. The result has the operand's
    // size, so the stack pointer is returned unchanged on every path.
    const int size = VM_OperandSize(t);
    if (!VM_CanPop(exec, sp, (size_t)size))
        return sp;
    switch (t) {
    case eVMT_Double: {
        const double d = VM_Load<double>(sp);
        // The complement works on the truncated integer: 5.7 becomes ~5, stored as -6.0.
        VM_Store(sp, isNot ? (double)~VM_Trunc64(d) : FlipSign(d));
        break;
    }
    case eVMT_Float: {
        const float f = VM_Load<float>(sp);
        VM_Store(sp, isNot ? (float)~VM_Trunc32(f) : FlipSign(f));
        break;
    }
    case eVMT_Int: {
        const int32_t i = VM_Load<int32_t>(sp);
        // Subtracting unsigned wraps, so the most negative value stays itself instead of
        // overflowing.
        VM_Store(sp, isNot ? ~i : (int32_t)(0u - (uint32_t)i));
        break;
    }
    case eVMT_Long: {
        const int64_t l = VM_Load<int64_t>(sp);
        VM_Store(sp, isNot ? ~l : (int64_t)(0ull - (uint64_t)l));
        break;
    }
    case eVMT_Bool: {
        const int32_t b = VM_Load<int32_t>(sp);
        // The complement of a bool slot is logical: 0 gives 1 and anything else gives 0. Negation
        // treats the slot as a 32-bit integer, so 1 becomes -1.
        VM_Store(sp, isNot ? (int32_t)(b == 0) : (int32_t)(0u - (uint32_t)b));
        break;
    }
    case eVMT_String:
        VMError(exec, "%s", isNot ? VM_STRING_TEXT("DoNot :: ") : VM_STRING_TEXT("DoNeg :: "));
        break;
    case eVMT_Variable: {
        // Work is done on a byte copy, so an early return below leaves the slot as it was.
        RValue v;
        memcpy(&v, sp, sizeof v);
        switch (v.kind & KIND_MASK) {
        case KIND_NUMBER:
        // A bool inside a variable keeps its value in the double field and is treated as a number:
        // the complement of 1.0 is -2.0, unlike the logical result for a bare bool slot.
        case KIND_BOOL:
            v.val = isNot ? (double)~VM_Trunc64(v.val) : FlipSign(v.val);
            break;
        case KIND_INT32:
            v.v32 = isNot ? ~v.v32 : (int32_t)(0u - (uint32_t)v.v32);
            break;
        case KIND_INT64:
            v.v64 = isNot ? ~v.v64 : (int64_t)(0ull - (uint64_t)v.v64);
            break;
        case KIND_STRING:
            VMError(exec, "%s", isNot ? VM_STRING_TEXT("DoNot :: ") : VM_STRING_TEXT("DoNeg :1: "));
            return sp;
        default: {
            // Kinds without a plain numeric payload are loaded as an operand and handed to the
            // shared refinement with this instruction's own texts.
            SVMOperand o;
            VM_LoadOperand(o, eVMT_Variable, sp);
            VM_RefineOperand(exec, o, isNot ? s_notKinds : s_negKinds);
            // The slot keeps the value: nothing was taken from it.
            return sp;
        }
        }
        // Only the payload changed (no reference moves), so the slot is overwritten as bytes.
        memcpy(sp, &v, sizeof v);
        break;
    }
    default:
        break;
    }
    return sp;
}

} // namespace

// Any non-zero mode takes the object form, unlike the arithmetic handlers, which test for
// particular modes. The two flags match the bool branches of Bitwise, the second one enabled by
// the true argument.
VM_HANDLER(DoAnd)
{
    if (VM_Mode(op) != 0)
        return VM_JSBitwise(op, sp, exec, eVMO_And);
    return VM_PlainBinary(op, sp, exec, s_and, VMR_BOOL_PAIR | VMR_BOOL_DOUBLE,
                          [](VMExec* e, const SVMOperand& l, const SVMOperand& r, SVMResult& out) {
                              return Bitwise(e, l, r, out, s_and, true, [](int64_t a, int64_t b) { return a & b; });
                          });
}

VM_HANDLER(DoOr)
{
    if (VM_Mode(op) != 0)
        return VM_JSBitwise(op, sp, exec, eVMO_Or);
    return VM_PlainBinary(op, sp, exec, s_or, VMR_BOOL_PAIR | VMR_BOOL_DOUBLE,
                          [](VMExec* e, const SVMOperand& l, const SVMOperand& r, SVMResult& out) {
                              return Bitwise(e, l, r, out, s_or, true, [](int64_t a, int64_t b) { return a | b; });
                          });
}

// The bool-with-double flag is left out, in step with the false passed to Bitwise; accepting that
// pair would need both changed.
VM_HANDLER(DoXor)
{
    if (VM_Mode(op) != 0)
        return VM_JSBitwise(op, sp, exec, eVMO_Xor);
    return VM_PlainBinary(op, sp, exec, s_xor, VMR_BOOL_PAIR,
                          [](VMExec* e, const SVMOperand& l, const SVMOperand& r, SVMResult& out) {
                              return Bitwise(e, l, r, out, s_xor, false, [](int64_t a, int64_t b) { return a ^ b; });
                          });
}

VM_HANDLER(DoShl)
{
    if (VM_Mode(op) != 0)
        return VM_JSBitwise(op, sp, exec, eVMO_Shl);
    return VM_PlainBinary(op, sp, exec, s_shl, VMR_BOOL_PAIR,
                          [](VMExec* e, const SVMOperand& l, const SVMOperand& r, SVMResult& out) {
                              return Shift(e, l, r, out, s_shl, SShift{true, false});
                          });
}

// With the unsigned flag (bit 15) the shift fills with zeros.
VM_HANDLER(DoShr)
{
    if (VM_Mode(op) != 0)
        return VM_JSBitwise(op, sp, exec, eVMO_Shr);
    // Captured by value in the lambda below, so the fill rule is fixed from the instruction word
    // before any operand is looked at.
    const SShift shift{false, (op & 0x8000u) != 0};
    return VM_PlainBinary(op, sp, exec, s_shr, VMR_BOOL_PAIR,
                          [shift](VMExec* e, const SVMOperand& l, const SVMOperand& r, SVMResult& out) {
                              return Shift(e, l, r, out, s_shr, shift);
                          });
}

// Modes 1 and 2 have object forms and the mode is passed on; otherwise the first type field of the
// instruction tells Unary how to read the slot.
VM_HANDLER(DoNeg)
{
    const int mode = VM_Mode(op);
    if (mode == 1 || mode == 2)
        return VM_JSNeg(op, sp, exec, mode);
    return Unary(sp, VM_Type1(op), exec, false);
}

VM_HANDLER(DoNot)
{
    const int mode = VM_Mode(op);
    if (mode == 1 || mode == 2)
        return VM_JSNot(op, sp, exec, mode);
    return Unary(sp, VM_Type1(op), exec, true);
}
