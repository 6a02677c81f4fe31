// Typed operands and results of the computing instructions, and operand boxing.

#include "vm/VMOperands.h"

#include "core/MemoryManager.h"

#include <climits>
#include <cstring>

// Carries a computing instruction from checked operands to a stored result: operands are refined
// to a numeric or string type, the result slot is sized from the raw types, and the result or a
// filler is written there. VM_PlainBinary in the header drives these steps, and the Slow functions
// take the cases its inline shortcuts pass on. The slot size depends on the raw types alone, so
// the stack layout is the same whether or not the computation succeeds. Failures are reported
// through VMError or, for string building, handed back as a reason in *why.
bool VM_RefineOperand(VMExec* exec, SVMOperand& o, const SVMKindTexts& texts)
{
    if (o.raw != eVMT_Variable)
        return true;
    // Only type and the payload change; raw stays eVMT_Variable, because VM_ReleaseOperand uses it
    // to decide that var is what must be freed.
    const RValue& v = o.var;
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    // Bools keep their value in the same double field as numbers, so both compute as doubles.
    case KIND_BOOL:
        o.type = eVMT_Double;
        o.d = v.val;
        return true;
    case KIND_INT32:
        o.type = eVMT_Int;
        o.i = v.v32;
        return true;
    case KIND_INT64:
        o.type = eVMT_Long;
        o.l = v.v64;
        return true;
    case KIND_STRING:
        o.type = eVMT_String;
        // The pointer is borrowed from var and not counted again; it is valid only until the
        // operand is released.
        o.s = v.pRefString;
        return true;
    case KIND_ARRAY:
        VMError(exec, "%s", texts.array);
        return false;
    case KIND_PTR:
        VMError(exec, "%s", texts.pointer);
        return false;
    case KIND_UNDEFINED:
        VMError(exec, "%s", texts.undefined);
        return false;
    default:
        VMError(exec, "%s", texts.malformed);
        return false;
    }
}

void VM_StoreResultSlow(uint8_t* p, int size, const SVMResult& r)
{
    if (size == (int)sizeof(RValue)) {
        RValue v;
        switch (r.type) {
        case eVMT_Double:
            RV_SetReal(&v, r.d);
            break;
        case eVMT_Int:
            RV_SetInt32(&v, r.i);
            break;
        case eVMT_Long:
            RV_SetInt64(&v, r.l);
            break;
        case eVMT_Bool:
            RV_SetBool(&v, r.i != 0);
            break;
        case eVMT_String:
            // The slot takes over the reference held by r, so the count is not raised.
            v.pRefString = r.s;
            v.flags = 0;
            v.kind = KIND_STRING;
            break;
        default:
            // A result whose type was never set, such as the initial -1, is stored as undefined.
            RV_Clear(&v);
            break;
        }
        // A raw copy is enough: none of the kinds built above is an array, so there is no owner
        // pointer to move.
        VM_Store(p, v);
        return;
    }
    // A raw slot has no kind field, so the payload is written only if its width matches the slot
    // exactly. Size 0, a pair without a result slot, writes nothing.
    switch (r.type) {
    case eVMT_Double:
        if (size == 8)
            VM_Store(p, r.d);
        break;
    case eVMT_Long:
        if (size == 8)
            VM_Store(p, r.l);
        break;
    case eVMT_Int:
    case eVMT_Bool:
        if (size == 4)
            VM_Store(p, r.i);
        break;
    case eVMT_String:
        if (size == (int)sizeof(RefString*))
            VM_Store(p, r.s);
        break;
    default:
        break;
    }
}

void VM_StoreNoResult(uint8_t* p, int size)
{
    if (size == (int)sizeof(RValue)) {
        RValue v;
        RV_Clear(&v);
        VM_Store(p, v);
    } else if (size > 0) {
        // Zero bytes read back as 0, 0.0 or a null string pointer, and VM_ReleaseOperand skips a
        // null string.
        memset(p, 0, (size_t)size);
    }
}

const uint8_t* boxType(RValue& v, int t, const uint8_t* p)
{
    // The returned address lets a caller box adjacent operands in turn: after an int32 at p the
    // next one starts at p + 4.
    switch (t) {
    case eVMT_Double:
        RV_SetReal(&v, VM_Load<double>(p));
        return p + 8;
    case eVMT_Float:
        RV_SetReal(&v, VM_Load<float>(p));
        return p + 4;
    case eVMT_Int:
        RV_SetReal(&v, VM_Load<int32_t>(p));
        return p + 4;
    case eVMT_Long:
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        RV_SetReal(&v, (double)VM_Load<int64_t>(p));
        return p + 8;
    case eVMT_Bool:
        RV_SetBool(&v, VM_Load<int32_t>(p) != 0);
        return p + 4;
    case eVMT_Variable:
        VM_LoadValue(&v, p);
        return p + sizeof(RValue);
    case eVMT_String:
        // The slot's reference passes to v without being counted, so only one of the two may be
        // released.
        v.pRefString = VM_Load<RefString*>(p);
        v.flags = 0;
        v.kind = KIND_STRING;
        return p + sizeof(RefString*);
    case eVMT_Undefined:
        RV_Clear(&v);
        return p;
    default:
        // An unknown type leaves v untouched and takes no bytes.
        return p;
    }
}

double VM_CanonicalNaN(double d)
{
    // NaN is the only double that differs from itself, so every other value returns unchanged.
    if (d == d)
        return d;
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double nan;
    memcpy(&nan, &bits, sizeof nan);
    return nan;
}

int VM_ResultSizeSlow(int rawLeft, int rawRight, unsigned slots)
{
    auto numeric = [](int t) { return t == eVMT_Double || t == eVMT_Int || t == eVMT_Long; };
    auto valueMate = [&](int t) { return numeric(t) || t == eVMT_Variable || t == eVMT_String; };
    // This test comes first because a variable decides the size whatever number or string it
    // meets. A variable paired with a raw bool matches nothing below either and ends at 0.
    if ((rawLeft == eVMT_Variable && valueMate(rawRight)) || (rawRight == eVMT_Variable && valueMate(rawLeft)))
        return (int)sizeof(RValue);
    if (numeric(rawLeft) && numeric(rawRight))
        return rawLeft == eVMT_Int && rawRight == eVMT_Int ? 4 : 8;
    if ((slots & VMR_STRING_PAIR) && rawLeft == eVMT_String && rawRight == eVMT_String)
        return (int)sizeof(RefString*);
    // The count must be on the left; a string on the left with a number on the right has no slot.
    if ((slots & VMR_STRING_COUNT) && (rawLeft == eVMT_Double || rawLeft == eVMT_Int) && rawRight == eVMT_String)
        return (int)sizeof(RefString*);
    if ((slots & VMR_BOOL_PAIR) && rawLeft == eVMT_Bool && rawRight == eVMT_Bool)
        return 4;
    if ((slots & VMR_BOOL_DOUBLE) && ((rawLeft == eVMT_Double && rawRight == eVMT_Bool) ||
                                      (rawLeft == eVMT_Bool && rawRight == eVMT_Double)))
        return 8;
    return 0;
}

bool VM_CheckOperandSlow(VMExec* exec, SVMOperand& o, const SVMKindTexts& kinds, const char* rawString,
                         const char* varString)
{
    // Raw strings are refused before refining, since VM_RefineOperand accepts every raw slot. A
    // null text means that the instruction takes strings on this side.
    if (o.raw == eVMT_String && rawString) {
        VMError(exec, "%s", rawString);
        return false;
    }
    if (!VM_RefineOperand(exec, o, kinds))
        return false;
    // Whether a variable holds a string is known only after refining, so this refusal has to come
    // second.
    if (o.raw == eVMT_Variable && o.type == eVMT_String && varString) {
        VMError(exec, "%s", varString);
        return false;
    }
    return true;
}

char* VM_StringBlock(size_t n, const char** why)
{
    // String lengths are kept as int32. Testing n before the terminator is added also keeps n + 1
    // from wrapping.
    if (n > (size_t)INT32_MAX) {
        *why = "string too long";
        return nullptr;
    }
    // NOTE: the memory may simply not be there (a repetition or join of large texts); that is
    // the script's error, not the end of the program.
    auto* block = (char*)MemoryManager::Alloc(n + 1, __FILE__, __LINE__, false);
    if (!block)
        *why = "out of memory";
    // The block is not terminated yet; the caller writes the final zero. On success *why is left
    // as it was.
    return block;
}

RefString* VM_Join(const char* a, const char* b, const char** why)
{
    // Both texts must be non-null; VM_Text supplies "" for a missing one.
    const size_t na = strlen(a), nb = strlen(b);
    char* block = VM_StringBlock(na + nb, why);
    if (!block)
        return nullptr;
    // For "ab" and "cde" the block has 6 bytes: the copies start at 0 and 2, and the terminator
    // goes to 5.
    memcpy(block, a, na);
    memcpy(block + na, b, nb);
    block[na + nb] = 0;
    // The holder takes over the block, so it is not freed here. The cast loses nothing, because
    // VM_StringBlock refused longer lengths.
    return RefString::Adopt(block, (int32_t)(na + nb));
}
