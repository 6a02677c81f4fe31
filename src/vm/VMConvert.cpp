// The conversion instruction: the top slot converted from one operand type to another in
// place (the result ends where the source ended), its shortcut for int32 to value, and the
// object mode's conversions to a bool or a number. Number texts are formatted and read in
// the C locale's form.

#include "core/MemoryManager.h"
#include "js/JavaScript.h"
#include "vm/VMOperands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

double TextToDouble(const RefString* s) { return strtod(VM_Text(s), nullptr); }
// As the C library's atoi: the long the text starts with, cut to 32 bits.
int32_t TextToInt32(const RefString* s) { return (int32_t)(uint32_t)(uint64_t)strtol(VM_Text(s), nullptr, 10); }
// The whole 64-bit range (values past it saturate).
int64_t TextToInt64(const RefString* s) { return strtoll(VM_Text(s), nullptr, 10); }

double AsDouble(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Bool:
        return o.i != 0 ? 1.0 : 0.0;
    case eVMT_String:
        return TextToDouble(o.s);
    default:
        return VM_AsDouble(o);
    }
}

float AsFloat(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Float:
        return o.f;
    case eVMT_Long:
        return (float)o.l;
    case eVMT_Int:
        return (float)o.i;
    default:
        return (float)AsDouble(o);
    }
}

int64_t AsInt64(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Bool:
        return o.i != 0;
    case eVMT_String:
        return TextToInt64(o.s);
    default:
        return VM_AsInt64(o);
    }
}

int32_t AsInt32(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Double:
        return VM_Trunc32(o.d);
    case eVMT_Float:
        return VM_Trunc32(o.f);
    case eVMT_String:
        return TextToInt32(o.s);
    default:
        return (int32_t)(uint32_t)(uint64_t)AsInt64(o);
    }
}

bool AsBool(const SVMOperand& o)
{
    switch (o.type) {
    case eVMT_Double:
        return o.d > 0.5 || o.d != o.d;
    case eVMT_Float:
        return o.f > 0.5f || o.f != o.f;
    case eVMT_Int:
        return o.i > 0;
    case eVMT_Long:
        return o.l > 0;
    case eVMT_Bool:
        return o.i != 0;
    default:
        return strcmp(VM_Text(o.s), "true") == 0;
    }
}

// A new string holder of the operand's text form ("%g" for doubles and floats, decimal
// integers, "true" or "false").
RefString* AsString(const SVMOperand& o)
{
    char text[64];
    char* end = text + sizeof text - 1;
    switch (o.type) {
    case eVMT_Double:
    case eVMT_Float: {
        const double d = o.type == eVMT_Float ? (double)o.f : o.d;
        if (d != d)
            end = stpcpy(text, std::signbit(d) ? "-nan" : "nan");
        else if (std::isinf(d))
            end = stpcpy(text, d < 0 ? "-inf" : "inf");
        else
            end = std::to_chars(text, end, d, std::chars_format::general, 6).ptr;
        break;
    }
    case eVMT_Int:
        end = std::to_chars(text, end, o.i).ptr;
        break;
    case eVMT_Long:
        end = std::to_chars(text, end, o.l).ptr;
        break;
    default:
        end = stpcpy(text, o.i != 0 ? "true" : "false");
        break;
    }
    *end = 0;
    return VM_NewString(text);
}

// Refines a variable source: numbers and bools read as double, 7 as int32, 10 as int64,
// 1 as string, undefined and null as a bool of their payload's low 32 bits.
bool Refine(VMExec* exec, SVMOperand& o)
{
    switch (o.var.kind & KIND_MASK) {
    case KIND_UNDEFINED:
    case KIND_NULL:
        o.type = eVMT_Bool;
        o.i = o.var.v32 != 0;
        return true;
    default: {
        static const SVMKindTexts texts = {"DoConv :1: illegal array use", "DoConv :1: illegal pointer use",
                                           "DoConv :1: Malformed variable", "DoConv :1: Malformed variable"};
        return VM_RefineOperand(exec, o, texts);
    }
    }
}

// The object mode's conversions: bit 8 to a raw bool, bit 9 to a number value.
uint8_t* ConvObjectMode(uint32_t op, uint8_t* sp, VMExec* exec)
{
    const int src = VM_Type1(op);
    const size_t size = (size_t)VM_OperandSize(src);
    if (!VM_CanPop(exec, sp, size))
        return sp;
    RValue v;
    RV_Clear(&v);
    boxType(v, src, sp);
    uint8_t* end = sp + size;
    if ((v.kind & KIND_MASK) == KIND_UNSET) {
        JSThrowReferenceError("could not find lhs variable on conv");
        return end;
    }
    if (op & 0x100u) {
        const bool b = JS_ToBoolean(v);
        FREE_RValue(&v);
        end -= 4;
        VM_Store(end, (int32_t)b);
        return end;
    }
    RValue n;
    RV_Clear(&n);
    const int code = F_JS_ToNumber(n, v);
    FREE_RValue(&v);
    if (code != 0) {
        if (code == 1)
            JSThrowTypeError("DoConv - could not convert expr to a number");
        return end;
    }
    end -= sizeof(RValue);
    VM_StoreValue(end, &n);
    return end;
}

} // namespace

VM_HANDLER(DoConv)
{
    if (VM_Mode(op) != 0 && (op & 0x300u))
        return ConvObjectMode(op, sp, exec);
    const int src = VM_Type1(op), dst = VM_Type2(op);
    const int srcSize = VM_OperandSize(src), dstSize = VM_OperandSize(dst);
    if (!VM_CanPop(exec, sp, (size_t)srcSize))
        return sp;
    SVMOperand o;
    VM_LoadOperand(o, src, sp);
    if (src == eVMT_Variable && (o.var.kind & KIND_MASK) == KIND_UNSET) {
        JSThrowReferenceError("DoConv :1: Could not find variable");
        return sp;
    }
    uint8_t* out = sp + srcSize - dstSize;
    if (src == eVMT_Variable && !Refine(exec, o)) {
        VM_ReleaseOperand(o);
        VM_StoreNoResult(out, dstSize);
        return out;
    }
    if (src > eVMT_String || dst > eVMT_String) {
        VMError(exec, "DoConv :: Execution Error");
        VM_ReleaseOperand(o);
        VM_StoreNoResult(out, dstSize);
        return out;
    }
    // A string becoming a value or staying a string keeps its holder: the reference moves.
    bool moved = false;
    switch (dst) {
    case eVMT_Double:
        VM_Store(out, AsDouble(o));
        break;
    case eVMT_Float:
        VM_Store(out, AsFloat(o));
        break;
    case eVMT_Int:
        VM_Store(out, AsInt32(o));
        break;
    case eVMT_Long:
        VM_Store(out, AsInt64(o));
        break;
    case eVMT_Bool:
        VM_Store(out, (int32_t)AsBool(o));
        break;
    case eVMT_Variable: {
        RValue v;
        switch (o.type) {
        case eVMT_Long:
            RV_SetInt64(&v, o.l);
            break;
        case eVMT_Bool:
            RV_SetBool(&v, o.i != 0);
            break;
        case eVMT_String:
            v.pRefString = o.s;
            v.flags = 0;
            v.kind = KIND_STRING;
            moved = true;
            break;
        default:
            RV_SetReal(&v, AsDouble(o));
            break;
        }
        VM_Store(out, v);
        break;
    }
    default:
        if (o.type == eVMT_String) {
            VM_Store(out, o.s);
            moved = true;
        } else {
            VM_Store(out, AsString(o));
        }
        break;
    }
    if (!moved)
        VM_ReleaseOperand(o);
    return out;
}

VM_HANDLER(DoConvIntToVariable)
{
    if (!VM_CanPop(exec, sp, 4))
        return sp;
    RValue v;
    RV_SetReal(&v, VM_Load<int32_t>(sp));
    sp -= sizeof(RValue) - 4;
    VM_Store(sp, v);
    return sp;
}
