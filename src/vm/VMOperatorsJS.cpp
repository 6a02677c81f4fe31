// The object mode's forms of the arithmetic and bitwise instructions: both operands boxed into
// values, converted by the object layer's ToNumber, ToPrimitive, ToString, ToInt32 and
// ToUint32, computed in double arithmetic and left as a number value (a string for an
// addition involving a string, a raw bool for logical not). A missing variable raises a
// ReferenceError, a failed conversion a TypeError; the operands are removed either way.

#include "js/JavaScript.h"
#include "vm/VMOperands.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The texts of one operator: missing left and right variables, failed left and right
// conversions.
struct SJSTexts {
    const char* before;
    const char* after;
    const char* leftConv;
    const char* rightConv;
};

const SJSTexts s_add2 = {"could not find variable before '+'", "could not find variable after '+'",
                         "Could not convert left-hand-side of add operator to a number # 2",
                         "Could not convert right-hand-side of add operator to a number # 2"};
const SJSTexts s_add1 = {"could not find variable before '+' operator", "could not find variable after '+' operator",
                         "Could not convert left-hand-side of add operator to a number",
                         "Could not convert right-hand-side of add operator to a number"};
const SJSTexts s_sub = {"could not find variable before '-'", "could not find variable after '-'",
                        "Could not convert left-hand-side of subtraction operator to a number",
                        "Could not convert right-hand-side of subtraction operator to a number"};
const SJSTexts s_mul = {"could not find lhs variable on multiply", "could not find rhs variable on multiply",
                        "Could not convert left-hand-side of '*' operator to a number",
                        "Could not convert right-hand-side of '*' operator to a number"};
const SJSTexts s_div = {"could not find lhs variable on div", "could not find rhs variable on div",
                        "Could not convert left-hand-side of '/' operator to a number",
                        "Could not convert right-hand-side of '/' operator to a number"};
const SJSTexts s_mod = {"could not find lhs variable on mod", "could not find rhs variable on mod",
                        "Could not convert left-hand-side of '%' operator to a number",
                        "Could not convert right-hand-side of '%' operator to a number"};
const SJSTexts s_and = {"could not find variable before '&'", "could not find variable after '&'",
                        "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"};
const SJSTexts s_or = {"could not find variable before '|'", "could not find variable after '|'",
                       "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
const SJSTexts s_xor = {"could not find variable before '^'", "could not find variable after '^'",
                        "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
const SJSTexts s_shl = {"could not find variable before '<<'", "could not find variable after '<<'",
                        "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"};
const SJSTexts s_shr = {"could not find variable before '>>'", "could not find variable after '>>'",
                        "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"};

bool IsUnset(const RValue& v) { return (v.kind & KIND_MASK) == KIND_UNSET; }

// Both operands of a two-operand word, boxed; they own the references their slots held.
class CJSPair {
public:
    CJSPair(uint32_t op, uint8_t* sp, VMExec* exec) : m_exec(exec), m_sp(sp)
    {
        RV_Clear(&left);
        RV_Clear(&right);
        const int rawR = VM_Type1(op), rawL = VM_Type2(op);
        const size_t bytes = (size_t)(VM_OperandSize(rawR) + VM_OperandSize(rawL));
        if (!VM_CanPop(exec, sp, bytes))
            return;
        m_read = true;
        boxType(left, rawL, boxType(right, rawR, sp));
        m_end = sp + bytes;
    }
    ~CJSPair()
    {
        FREE_RValue(&left);
        FREE_RValue(&right);
    }
    CJSPair(const CJSPair&) = delete;
    CJSPair& operator=(const CJSPair&) = delete;

    // False (after raising the ReferenceError) when a side is a missing variable or the stack
    // held too little.
    bool Found(const SJSTexts& t)
    {
        if (!m_read)
            return false;
        if (IsUnset(left) || IsUnset(right)) {
            JSThrowReferenceError(IsUnset(left) ? t.before : t.after);
            return false;
        }
        return true;
    }
    // The stack pointer with both operands removed (or unchanged when they could not be read).
    uint8_t* Removed() const { return m_read ? m_end : m_sp; }
    // The number d (or the value v) in a value slot where the operands ended.
    uint8_t* Number(double d)
    {
        RValue v;
        RV_SetReal(&v, d);
        return Value(v);
    }
    uint8_t* Value(RValue& v)
    {
        uint8_t* p = m_end - sizeof(RValue);
        VM_StoreValue(p, &v);
        return p;
    }

    RValue left, right;

private:
    VMExec* m_exec;
    uint8_t* m_sp;
    uint8_t* m_end = nullptr;
    bool m_read = false;
};

// A conversion's result: 0 goes on; 1 raises the TypeError text; 2 means an exception is
// pending already. False unless 0.
bool Converted(int code, const char* text)
{
    if (code == 1)
        JSThrowTypeError(text);
    return code == 0;
}

// ToNumber of both sides (left first) into a and b.
bool ToNumbers(CJSPair& p, const SJSTexts& t, double* a, double* b)
{
    RValue n;
    RV_Clear(&n);
    if (!Converted(F_JS_ToNumber(n, p.left), t.leftConv))
        return false;
    *a = n.val;
    if (!Converted(F_JS_ToNumber(n, p.right), t.rightConv))
        return false;
    *b = n.val;
    return true;
}

// ToInt32 (or ToUint32 where asked) of a side into *out.
bool ToInteger(RValue& v, bool isUnsigned, const char* text, double* out)
{
    RValue n;
    RV_Clear(&n);
    if (!Converted(isUnsigned ? F_JS_ToUint32(n, v) : F_JS_ToInt32(n, v), text))
        return false;
    *out = n.val;
    return true;
}

// The text of a string value, "" for none.
const char* TextOf(const RValue& v) { return RV_Text(&v) ? RV_Text(&v) : ""; }

} // namespace

uint8_t* VM_JSAdd(uint32_t op, uint8_t* sp, VMExec* exec, int mode)
{
    const SJSTexts& t = mode == 2 ? s_add2 : s_add1;
    CJSPair p(op, sp, exec);
    if (!p.Found(t))
        return p.Removed();
    double a, b;
    if (mode == 2) {
        if (!ToNumbers(p, t, &a, &b))
            return p.Removed();
        return p.Number(a + b);
    }
    RValue lp, rp;
    RV_Clear(&lp);
    RV_Clear(&rp);
    uint8_t* result = p.Removed();
    if (Converted(F_JS_ToPrimitive(lp, p.left, 0), "Could not convert left-hand-side of add operator to a primitive") &&
        Converted(F_JS_ToPrimitive(rp, p.right, 0), "Could not convert right-hand-side of add operator to a primitive")) {
        if (RV_Kind(&lp) == KIND_STRING || RV_Kind(&rp) == KIND_STRING) {
            RValue ls, rs;
            RV_Clear(&ls);
            RV_Clear(&rs);
            if (Converted(F_JS_ToString(ls, &lp), "Could not convert left-hand-side of add operator to a string") &&
                Converted(F_JS_ToString(rs, &rp), "Could not convert right-hand-side of add operator to a string")) {
                RValue joined;
                const char* why = nullptr;
                joined.pRefString = VM_Join(TextOf(ls), TextOf(rs), &why);
                joined.flags = 0;
                joined.kind = KIND_STRING;
                if (joined.pRefString) {
                    result = p.Value(joined);
                } else {
                    char text[64];
                    snprintf(text, sizeof text, "DoAdd :: %s", why);
                    JSThrowTypeError(text);
                }
            }
            FREE_RValue(&ls);
            FREE_RValue(&rs);
        } else {
            RValue n;
            RV_Clear(&n);
            if (Converted(F_JS_ToNumber(n, lp), t.leftConv)) {
                a = n.val;
                if (Converted(F_JS_ToNumber(n, rp), t.rightConv))
                    result = p.Number(a + n.val);
            }
        }
    }
    FREE_RValue(&lp);
    FREE_RValue(&rp);
    return result;
}

uint8_t* VM_JSArithmetic(uint32_t op, uint8_t* sp, VMExec* exec, int opcode)
{
    const SJSTexts& t = opcode == eVMO_Sub ? s_sub : opcode == eVMO_Mul ? s_mul : opcode == eVMO_Div ? s_div : s_mod;
    CJSPair p(op, sp, exec);
    double a, b;
    if (!p.Found(t) || !ToNumbers(p, t, &a, &b))
        return p.Removed();
    switch (opcode) {
    case eVMO_Sub:
        return p.Number(a - b);
    case eVMO_Mul:
        return p.Number(a * b);
    case eVMO_Div:
        return p.Number(a / b);
    default:
        break;
    }
    // The remainder: NaN for a NaN, an infinite dividend or a zero divisor; the dividend
    // itself for an infinite divisor or a zero dividend (so -0 stays -0).
    double r;
    if (a != a || b != b || std::isinf(a) || b == 0.0)
        r = NAN;
    else if (std::isinf(b) || a == 0.0)
        r = a;
    else
        r = std::fmod(a, b);
    return p.Number(VM_CanonicalNaN(r));
}

uint8_t* VM_JSBitwise(uint32_t op, uint8_t* sp, VMExec* exec, int opcode)
{
    const SJSTexts& t = opcode == eVMO_And  ? s_and
                        : opcode == eVMO_Or  ? s_or
                        : opcode == eVMO_Xor ? s_xor
                        : opcode == eVMO_Shl ? s_shl
                                             : s_shr;
    const bool zeroFill = opcode == eVMO_Shr && (op & 0x8000u) != 0;
    CJSPair p(op, sp, exec);
    double a, b;
    if (!p.Found(t) || !ToInteger(p.left, zeroFill, t.leftConv, &a) ||
        !ToInteger(p.right, opcode == eVMO_Shr, t.rightConv, &b))
        return p.Removed();
    // The ToInt32 and ToUint32 results are whole numbers inside their 32-bit ranges.
    const int32_t x = (int32_t)(int64_t)a;
    const uint32_t ux = (uint32_t)(int64_t)a;
    const uint32_t y = (uint32_t)(int64_t)b;
    switch (opcode) {
    case eVMO_And:
        return p.Number(x & (int32_t)y);
    case eVMO_Or:
        return p.Number(x | (int32_t)y);
    case eVMO_Xor:
        return p.Number(x ^ (int32_t)y);
    case eVMO_Shl:
        return p.Number((int32_t)(ux << (y & 31)));
    default:
        return p.Number(zeroFill ? (double)(ux >> (y & 31)) : (double)(x >> (y & 31)));
    }
}

uint8_t* VM_JSNeg(uint32_t op, uint8_t* sp, VMExec* exec, int mode)
{
    const int t = VM_Type1(op);
    const size_t size = (size_t)VM_OperandSize(t);
    if (!VM_CanPop(exec, sp, size))
        return sp;
    RValue v, n;
    RV_Clear(&v);
    RV_Clear(&n);
    boxType(v, t, sp);
    uint8_t* end = sp + size;
    if (IsUnset(v)) {
        JSThrowReferenceError(mode == 1 ? "could not find lhs variable in unary-" : "could not find lhs variable in unary - #2");
        return end;
    }
    const bool ok = Converted(F_JS_ToNumber(n, v), "Unary - could not convert expr to a number");
    FREE_RValue(&v);
    if (!ok)
        return end;
    if (mode == 1)
        RV_SetReal(&n, VM_CanonicalNaN(-n.val));
    end -= sizeof(RValue);
    VM_StoreValue(end, &n);
    return end;
}

uint8_t* VM_JSNot(uint32_t op, uint8_t* sp, VMExec* exec, int mode)
{
    const int t = VM_Type1(op);
    const size_t size = (size_t)VM_OperandSize(t);
    if (!VM_CanPop(exec, sp, size))
        return sp;
    RValue v;
    RV_Clear(&v);
    boxType(v, t, sp);
    uint8_t* end = sp + size;
    if (IsUnset(v)) {
        JSThrowReferenceError(mode == 1 ? "could not find lhs variable in logical not" : "could not find lhs variable in binary not");
        return end;
    }
    if (mode == 1) {
        const bool b = JS_ToBoolean(v);
        FREE_RValue(&v);
        end -= 4;
        VM_Store(end, (int32_t)!b);
        return end;
    }
    double d;
    const bool ok = ToInteger(v, false, "Unary ~ could not convert expr to a number", &d);
    FREE_RValue(&v);
    if (!ok)
        return end;
    RValue n;
    RV_SetReal(&n, (double)~(int32_t)(int64_t)d);
    end -= sizeof(RValue);
    VM_StoreValue(end, &n);
    return end;
}
