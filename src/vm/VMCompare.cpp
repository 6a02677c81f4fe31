// The comparison instruction: the two topmost slots replaced by a 32-bit bool. Kinds 1 to 6
// are the script language's comparisons, numbers compared with the math tolerance; kinds 7 to
// 15 are the object mode's (relational, in, equality and strict equality through the object
// layer).

#include "core/KZRValue.h"
#include "js/JavaScript.h"
#include "vm/VMOperands.h"

#include <cstring>

namespace {

// The classes operands compare by.
enum EClass { C_Double, C_Float, C_Int, C_Int64, C_Bool, C_String, C_Undefined, C_None };

struct SSide {
    EClass cls;
    double d;
    int64_t l; // int32, int64, bool and references (by their whole pointer)
    const char* text; // strings: null when the string holds no text
    RValue box;       // the boxed slot (object mode); owns the slot's reference
};

// The class of a slot of type t at p (a variable by its kind, already boxed); false for a
// malformed variable.
bool Classify(VMExec* exec, int t, const uint8_t* p, SSide& s, const char* malformed)
{
    s.d = 0.0;
    s.l = 0;
    s.text = nullptr;
    switch (t) {
    case eVMT_Double:
        s.cls = C_Double;
        s.d = VM_Load<double>(p);
        return true;
    case eVMT_Float:
        s.cls = C_Float;
        return true;
    case eVMT_Int:
        s.cls = C_Int;
        s.l = VM_Load<int32_t>(p);
        return true;
    case eVMT_Long:
        s.cls = C_Int64;
        s.l = VM_Load<int64_t>(p);
        return true;
    case eVMT_Bool:
        s.cls = C_Bool;
        s.l = VM_Load<int32_t>(p);
        return true;
    case eVMT_String:
        s.cls = C_String;
        s.text = RV_Text(&s.box);
        return true;
    case eVMT_Undefined:
        s.cls = C_None;
        return true;
    default:
        break;
    }
    const RValue& v = s.box;
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        s.cls = C_Double;
        s.d = v.val;
        return true;
    case KIND_STRING:
        s.cls = C_String;
        s.text = RV_Text(&v);
        return true;
    case KIND_INT32:
        s.cls = C_Int;
        s.l = v.v32;
        return true;
    case KIND_INT64:
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_OBJECT:
        s.cls = C_Int64;
        s.l = v.v64;
        return true;
    case KIND_UNDEFINED:
        s.cls = C_Undefined;
        return true;
    default:
        VMError(exec, "%s", malformed);
        return false;
    }
}

// left - right for two numeric classes, or false when the pair is not numeric. Integer
// differences are exact (in 128 bits), so they never wrap.
bool Difference(const SSide& a, const SSide& b, double* d)
{
    auto integral = [](EClass c) { return c == C_Int || c == C_Int64 || c == C_Bool; };
    if (a.cls == C_Double || b.cls == C_Double) {
        const SSide& other = a.cls == C_Double ? b : a;
        if (other.cls == C_Float || other.cls == C_String || other.cls == C_Undefined || other.cls == C_None)
            return false;
        const double x = a.cls == C_Double ? a.d : (double)a.l;
        const double y = b.cls == C_Double ? b.d : (double)b.l;
        *d = x - y;
        // A double against a bool compares their difference truncated to an integer.
        if (a.cls == C_Bool || b.cls == C_Bool)
            *d = VM_Trunc32(*d);
        return true;
    }
    if (integral(a.cls) && integral(b.cls)) {
        *d = (double)((__int128)a.l - (__int128)b.l);
        return true;
    }
    return false;
}

// Kinds 1 to 6.
bool Compare(int kind, const SSide& l, const SSide& r)
{
    double d;
    if (Difference(l, r, &d))
        return VM_Tolerant(kind, d, g_QSLMathEpsilon);
    if (l.cls == C_String && r.cls == C_String) {
        int c;
        if (l.text && r.text)
            c = strcmp(l.text, r.text);
        else
            c = (l.text ? l.text : r.text) && *(l.text ? l.text : r.text) ? 1 : 0;
        return VM_Tolerant(kind, c, 0.0);
    }
    if ((l.cls == C_String && r.cls == C_Bool) || (l.cls == C_Bool && r.cls == C_String)) {
        const int64_t a = l.cls == C_String ? (l.text != nullptr) : l.l;
        const int64_t b = r.cls == C_String ? (r.text != nullptr) : r.l;
        return VM_Tolerant(kind, (double)(a - b), g_QSLMathEpsilon);
    }
    if (l.cls == C_Undefined && r.cls == C_Undefined)
        return kind == 2 || kind == 3 || kind == 5;
    return kind == 4;
}

bool IsUnset(const RValue& v) { return (v.kind & KIND_MASK) == KIND_UNSET; }

// Kinds 7 to 15; false when nothing is to be pushed (an exception was raised).
bool CompareObjectMode(int kind, RValue& l, RValue& r, bool* result)
{
    static const char* const missing[][2] = {
        {"could not find variable before comparison", "could not find variable after comparison"},
        {"could not find variable before '==='", "could not find variable after '==='"},
        {"could not find variable before '!=='", "could not find variable after '!=='"},
    };
    RValue out;
    RV_Clear(&out);
    if (kind <= 10) {
        if (IsUnset(l) || IsUnset(r)) {
            JSThrowReferenceError("could not find lhs variable on assignment");
            return false;
        }
        const bool swap = kind == 8 || kind == 9;
        const int failed = swap ? JS_Global_abstractRelationalComparison(out, r, l, false)
                                : JS_Global_abstractRelationalComparison(out, l, r, true);
        if (failed) {
            FREE_RValue(&out);
            return false;
        }
        const bool undefined = RV_Kind(&out) != KIND_BOOL && RV_Kind(&out) != KIND_NUMBER;
        const bool truth = !undefined && out.val != 0.0;
        FREE_RValue(&out);
        *result = !undefined && (kind <= 8 ? truth : !truth);
        return true;
    }
    if (kind == 11) {
        if (IsUnset(r)) {
            JSThrowReferenceError("could not find variable after 'in'");
            return false;
        }
        if (RV_Kind(&r) != KIND_OBJECT || !r.pObj) {
            JSThrowTypeError("right-hand side of in operator must be an object");
            return false;
        }
        if (IsUnset(l)) {
            JSThrowReferenceError("could not find variable before 'in'");
            return false;
        }
        RValue name;
        RV_Clear(&name);
        if (F_JS_ToString(name, &l) != 0) {
            JSThrowTypeError("could not convert left-hand side of in operator to a string");
            return false;
        }
        JS_GetProperty(r.pObj, &out, RV_Text(&name) ? RV_Text(&name) : "");
        *result = !IsUnset(out);
        FREE_RValue(&out);
        FREE_RValue(&name);
        return true;
    }
    const char* const* texts = missing[kind <= 13 ? 0 : kind == 14 ? 1 : 2];
    if (IsUnset(l) || IsUnset(r)) {
        JSThrowReferenceError(IsUnset(l) ? texts[0] : texts[1]);
        return false;
    }
    if (kind <= 13) {
        if (JS_Global_abstractEqualityComparison(out, l, r)) {
            FREE_RValue(&out);
            return false;
        }
        const bool equal = out.val != 0.0;
        FREE_RValue(&out);
        *result = kind == 12 ? equal : !equal;
        return true;
    }
    const bool same = JS_Global_abstractStrictEqualityComparison(l, r);
    *result = kind == 14 ? same : !same;
    return true;
}

bool Readable(int t) { return (t >= eVMT_Double && t <= eVMT_String) || t == eVMT_Undefined; }

} // namespace

VM_HANDLER(DoSet)
{
    const int kind = VM_Mode(op);
    const int tr = VM_Type1(op), tl = VM_Type2(op);
    if (kind == 0 || !Readable(tr) || !Readable(tl)) {
        VMError(exec, "DoSet :: Execution Error");
        return sp;
    }
    const int sizeR = VM_OperandSize(tr), sizeL = VM_OperandSize(tl);
    if (!VM_CanPop(exec, sp, (size_t)(sizeR + sizeL)))
        return sp;
    SSide r, l;
    RV_Clear(&r.box);
    RV_Clear(&l.box);
    boxType(r.box, tr, sp);
    boxType(l.box, tl, sp + sizeR);
    bool result = false;
    bool ok;
    if (kind <= 6) {
        ok = Classify(exec, tr, sp, r, "DoSet :1: Malformed variable") &&
             Classify(exec, tl, sp + sizeR, l, "DoSet :2: Malformed variable");
        if (ok)
            result = Compare(kind, l, r);
    } else {
        ok = CompareObjectMode(kind, l.box, r.box, &result);
    }
    // The operands are consumed whatever happened.
    FREE_RValue(&l.box);
    FREE_RValue(&r.box);
    uint8_t* end = sp + sizeR + sizeL;
    if (!ok)
        return end;
    end -= 4;
    VM_Store(end, (int32_t)result);
    return end;
}
