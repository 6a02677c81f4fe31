// Variable push, pop and duplicate: the handlers that move values between the interpreter's
// stack and constants, locals, instance variables of any target, globals, built-in variables,
// arrays and (object mode) properties of script objects. Reading and writing a variable is the
// variable layer's work; these handlers decode the access, find the object and report.

#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/CodeChunks.h"
#include "gameloop/Instance.h"
#include "gameloop/InstanceVariables.h"
#include "gameloop/Object.h"
#include "js/JavaScript.h"
#include "vm/VMDebug.h"
#include "vm/VMHandlers.h"
#include "vm/VMObjectMode.h"

#include <cstdio>

namespace {

// A decoded variable access. objects: the object slot of scope -9, the object and key slots
// of scope -10 (the key below), else null.
struct SAccess {
    // Negative values name special scopes; zero and above go to Variable_GetValue or
    // Variable_SetValue to find the target.
    int scope;
    // Stays -1 when the instruction has no operand word. For locals and globals, the slot number
    // is this id minus VARIABLE_ID_USER.
    int id;
    int index;
    // Points into the stack itself, not at a copy, so the slots must be used before anything is
    // pushed over them.
    uint8_t* objects;
};

// Decodes the access of op: pops the array index, the instance and the object slots of the
// scope from *p (moving it up); false after a stack underflow.
bool DecodeAccess(uint32_t op, const uint8_t* operand, uint8_t*& p, VMExec* exec, SAccess& a)
{
    // The scope in the instruction word is only the default: an operand word without
    // VM_REF_SCOPE_IN_WORD replaces it with one popped from the stack.
    a.scope = VM_Imm16(op);
    a.id = -1;
    a.index = ARRAY_INDEX_NONE;
    a.objects = nullptr;
    if (VM_HasOperand(op)) {
        uint32_t ref = VM_Load<uint32_t>(operand);
        a.id = (int)(ref & VM_REF_ID_MASK);
        if (!(ref & VM_REF_NO_INDEX)) {
            // The pop order is fixed: index, then instance, then object slots. With an index and
            // an instance on the stack, the index lies at p, the instance at p + 4, and p ends 8
            // bytes higher. After a failure p may already have moved, so callers return their
            // untouched sp.
            if (!VM_CanPop(exec, p, 4))
                return false;
            a.index = VM_Load<int32_t>(p);
            p += 4;
        }
        if (!(ref & VM_REF_SCOPE_IN_WORD)) {
            if (!VM_CanPop(exec, p, 4))
                return false;
            a.scope = VM_Load<int32_t>(p);
            p += 4;
        }
        // Added whichever way the scope was obtained, and before the checks below, so they judge
        // the final scope.
        if (ref & VM_REF_ADD_ID)
            a.scope += VARIABLE_ID_USER;
        // NOTE: the property scopes read their object slots from the stack, which the load
        // check knows only when the word names the scope: an instance from the stack is refused.
        if (!(ref & VM_REF_SCOPE_IN_WORD) && (a.scope == VARIABLE_SCOPE_STACKTOP || a.scope == -10)) {
            VMError(exec, "Variable access :: Execution Error - instance %d from the stack names a property scope", a.scope);
            return false;
        }
    }
    // Scope -9 takes one 16-byte value and scope -10 takes two, 32 bytes. Moving p only marks them
    // as popped; their bytes stay in place for the property functions to read.
    if (a.scope == VARIABLE_SCOPE_STACKTOP || a.scope == -10) {
        const size_t bytes = (a.scope == VARIABLE_SCOPE_STACKTOP ? 1 : 2) * sizeof(RValue);
        if (!VM_CanPop(exec, p, bytes))
            return false;
        a.objects = p;
        p += bytes;
    }
    return true;
}

const char* VarName(VMExec* exec, const SAccess& a) { return Code_Variable_Find_Name(exec->pName, a.scope, a.id); }

bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

// The cell of local id, null without one.
RValue* LocalCell(KZObjectBase* locals, int id)
{
    // Ids below VARIABLE_ID_USER are refused first, since subtracting would give a negative slot.
    // VARIABLE_ID_USER + 3 is slot 3.
    return locals && id >= VARIABLE_ID_USER ? locals->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
}

// The object index a message names for a scope (self's own for -1).
int MessageScope(VMExec* exec, int scope)
{
    // Used only for the text of errors; the access itself keeps the scope it was decoded with.
    if (scope == VARIABLE_SCOPE_SELF && exec->pSelf && exec->pSelf->m_objectKind == OBJECT_KIND_INSTANCE)
        return static_cast<CInstance*>(exec->pSelf)->i_objindex;
    return scope;
}

bool ReadLocal(VMExec* exec, const SAccess& a, RValue* out)
{
    KZObjectBase* locals = exec->pLocals;
    if (!locals)
        return false;
    // Locals come in two layouts: with no slots but a property list, the variables live in the
    // list; otherwise each has a slot cell. WriteLocal makes the same choice, and the two must
    // agree or a read would miss what a store wrote.
    if (locals->m_numSlots == 0 && locals->m_pProperties)
        return locals->m_pProperties->GetVar(a.id, a.index, out);
    RValue* cell = LocalCell(locals, a.id);
    return cell && GET_RValue(out, cell, a.index);
}

// Fills out from wherever the scope points. False means the read failed and FinishPush picks the
// message; an unset value may still come back with true, and FinishPush judges that separately.
bool ReadByScope(VMExec* exec, const SAccess& a, RValue* out)
{
    switch (a.scope) {
    case VARIABLE_SCOPE_SELF:
        return Variable_GetValue_Direct(exec->pSelf, a.id, a.index, out);
    case VARIABLE_SCOPE_OTHER:
        return Variable_GetValue_Direct(exec->pOther, a.id, a.index, out);
    case VARIABLE_SCOPE_NOONE:
        // Makes FinishPush report a missing instance instead of the general failure to get the
        // variable.
        g_fInstanceNotFound = true;
        return false;
    case VARIABLE_SCOPE_GLOBAL:
        return Variable_Global_GetVar(a.id, a.index, out);
    case VARIABLE_SCOPE_BUILTIN:
        // A declared global of this id comes before the variable of self; StoreByScope follows the
        // same order for this scope.
        if (Variable_Global_Declared(a.id))
            return Variable_Global_GetVar(a.id, a.index, out);
        return Variable_GetValue_Direct(exec->pSelf, a.id, a.index, out);
    case VARIABLE_SCOPE_LOCAL:
        return ReadLocal(exec, a, out);
    case -8:
        // A local counts only when it is set. An unset or missing one, or an id below
        // VARIABLE_ID_USER, falls through to the variable of self.
        if (a.id >= VARIABLE_ID_USER && ReadLocal(exec, a, out) && !IsUnset(out))
            return true;
        // The failed try at the local may have left something in out, so it is released and marked
        // unset before the second read.
        FREE_RValue(out);
        out->kind = KIND_UNSET;
        return exec->pSelf ? Variable_GetValue_Direct(exec->pSelf, a.id, a.index, out) : false;
    case VARIABLE_SCOPE_STACKTOP:
        return VM_ReadProperty(exec, a.id, a.index, a.objects, out);
    case -10:
        return VM_ReadKeyed(exec, a.objects, out);
    case VARIABLE_SCOPE_CHAIN:
        return Variable_Scope_GetVar(a.id, a.index, out);
    case VARIABLE_SCOPE_ENCLOSING_LOCAL:
        return VM_ReadScopeChain(exec, a.id, a.index, out);
    case -13:
        return VM_ReadOuterArgument(exec, a.id, a.index, out);
    case -14:
        // Succeeds without touching out, so the result is whatever VM_StartRead put there.
        return true;
    default:
        break;
    }
    if (a.scope == VARIABLE_SCOPE_ALL || a.scope >= 0)
        return Variable_GetValue(a.scope, a.id, a.index, out);
    return false;
}

// Pushes v, read through a decoded access whose items lay from p on, at p; or reports why it
// could not be read (ok false, or unset).
uint8_t* FinishPush(VMExec* exec, const SAccess& a, bool ok, RValue* v, uint8_t* p)
{
    // Must come before the checks on ok and unset, or an error already raised inside the read
    // would be reported a second time.
    if (exec->stopped || g_fDoExceptionUnwind) {
        // The read raised an error or an exception: the handler stops here.
        FREE_RValue(v);
        return p;
    }
    if (!ok) {
        int scope = MessageScope(exec, a.scope);
        // The index flag is tested first because it gives the more exact message, with the
        // offending index and the allowed range.
        if (g_fIndexOutOfRange)
            VMError(exec, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                    g_nIndexOutOfRange1, g_nIndexOutOfRange2, g_nMaxIndexRange1, g_nMaxIndexRange2, a.scope,
                    VarName(exec, a), a.id, a.index);
        else if (g_fInstanceNotFound)
            VMError(exec, "Unable to find any instance for object index '%d' name '%s'", a.scope, Object_Name(a.scope));
        else
            VMError(exec, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", scope, VarName(exec, a), a.id, a.index);
        FREE_RValue(v);
        return p;
    }
    // In object mode an unset value is pushed like any other, and DoPopNull throws if it is then
    // discarded. Outside that mode reading it is an error, and the access's items are popped with
    // nothing pushed.
    if (IsUnset(v) && !g_fJSGarbageCollection) {
        int scope = MessageScope(exec, a.scope);
        VMError(exec, "Variable %s.%s(%d, %d) not set before reading it.", Variable_GetObjectName(scope, 0),
                VarName(exec, a), a.id, a.index);
        return p;
    }
    // The result goes just below the popped items and may overwrite them. With an index and an
    // instance, p is sp + 8 and the value lands at sp - 8; with one object slot, p is sp + 16 and
    // the value replaces the object at sp.
    p -= sizeof(RValue);
    VM_StoreValue(p, v);
    return p;
}

// Reads the variable of a decoded access, whose items lay from p on, and pushes it there.
uint8_t* PushAccess(VMExec* exec, const SAccess& a, uint8_t* p)
{
    RValue v;
    VM_StartRead(&v);
    // The read runs to its end into v before FinishPush writes to the stack, because the result
    // can land on the very slots a.objects points to.
    return FinishPush(exec, a, ReadByScope(exec, a, &v), &v, p);
}

// The push of a variable (first type 5).
uint8_t* PushVariable(uint32_t op, uint8_t* sp, const uint8_t* operand, VMExec* exec)
{
    uint8_t* p = sp;
    SAccess a;
    // A failed decode gives back the original sp, so the partly popped items stay on the stack.
    if (!DecodeAccess(op, operand, p, exec, a))
        return sp;
    return PushAccess(exec, a, p);
}

// Reads the value of a store by its type t from *p (moving it up); false for a type without one.
bool ReadStoreValue(int t, bool int64AsNumber, uint8_t*& p, VMExec* exec, RValue* v)
{
    // Must match what the pushes lay down: 8 bytes for doubles and longs, 16 for a value, a
    // pointer for a string, 4 for the rest.
    int size = t == eVMT_Double || t == eVMT_Long ? 8 : t == eVMT_Variable ? 16 : t == eVMT_String ? (int)sizeof(void*) : 4;
    if (t == eVMT_Float || t > eVMT_String) {
        VMError(exec, "Pop :: Execution Engine");
        return false;
    }
    if (!VM_CanPop(exec, p, (size_t)size))
        return false;
    switch (t) {
    case eVMT_Double:
        RV_SetReal(v, VM_Load<double>(p));
        break;
    case eVMT_Int:
        RV_SetReal(v, VM_Load<int32_t>(p));
        break;
    case eVMT_Long:
        // As a double, a long is exact only up to 2^53: 9007199254740993 would be stored as
        // 9007199254740992. The store whose first type is variable passes false and keeps all 64
        // bits.
        if (int64AsNumber)
            RV_SetReal(v, (double)VM_Load<int64_t>(p));
        else
            RV_SetInt64(v, VM_Load<int64_t>(p));
        break;
    case eVMT_Bool:
        RV_SetBool(v, VM_Load<int32_t>(p) != 0);
        break;
    case eVMT_Variable:
        VM_LoadValue(v, p);
        break;
    default:
        // Takes over the reference the stack slot held without adding one, so the slot counts as
        // popped and the later FREE_RValue of v gives the reference back.
        v->pRefString = VM_Load<RefString*>(p);
        v->flags = 0;
        v->kind = KIND_STRING;
        break;
    }
    p += size;
    return true;
}

// Leaves v to the caller, who still has to release it. When there are no locals, or no cell for
// the id, the write is dropped without a message.
void WriteLocal(VMExec* exec, int id, int index, RValue* v)
{
    KZObjectBase* locals = exec->pLocals;
    if (!locals)
        return;
    if (locals->m_numSlots == 0 && locals->m_pProperties) {
        locals->m_pProperties->SetVar(id, index, v);
        return;
    }
    if (RValue* cell = LocalCell(locals, id))
        SET_RValue(cell, v, index);
}

// The store by scope; false when it failed (reported by the caller), true when done or
// already reported.
bool StoreByScope(VMExec* exec, const SAccess& a, RValue* v)
{
    switch (a.scope) {
    case VARIABLE_SCOPE_SELF:
        return Variable_SetValue_Direct(exec->pSelf, a.id, a.index, v);
    case VARIABLE_SCOPE_OTHER:
        return Variable_SetValue_Direct(exec->pOther, a.id, a.index, v);
    case VARIABLE_SCOPE_GLOBAL:
        // This setter gives no result, so true is returned and a bad index shows only through
        // g_fIndexOutOfRange, which FinishStore tests as well.
        Variable_Global_SetVar(a.id, a.index, v);
        return true;
    case VARIABLE_SCOPE_BUILTIN:
    case -8:
        if (Variable_Global_Declared(a.id)) {
            Variable_Global_SetVar(a.id, a.index, v);
            return true;
        }
        return Variable_SetValue_Direct(exec->pSelf, a.id, a.index, v);
    case VARIABLE_SCOPE_LOCAL:
        WriteLocal(exec, a.id, a.index, v);
        return true;
    case VARIABLE_SCOPE_STACKTOP:
        return VM_WriteProperty(exec, a.id, a.objects, v);
    case -10:
        return VM_WriteKeyed(exec, a.objects, v);
    case VARIABLE_SCOPE_CHAIN:
        Variable_Scope_SetVar(a.id, a.index, v);
        return true;
    case VARIABLE_SCOPE_ENCLOSING_LOCAL:
        return VM_WriteScopeChain(exec, a.id, a.index, v);
    case -13:
        return VM_WriteOuterArgument(exec, a.id, v);
    default:
        break;
    }
    if (a.scope >= 0)
        return Variable_SetValue(a.scope, a.id, a.index, v);
    VMError(exec, "Pop :: Execution Error - Variable references invalid object (%d).%s", a.scope, VarName(exec, a));
    // The error is already out; returning false would make FinishStore add its message about a
    // read only variable.
    return true;
}

// The delete form's result, pushed as a value.
uint8_t* DeleteVariable(VMExec* exec, const SAccess& a, uint8_t* p)
{
    RValue result;
    // The answer for scopes the switch does not handle: nothing deleted.
    RV_SetBool(&result, false);
    switch (a.scope) {
    case VARIABLE_SCOPE_LOCAL:
        // A local is not removed; the result only says whether its cell holds undefined at the
        // moment.
        if (RValue* cell = LocalCell(exec->pLocals, a.id))
            RV_SetBool(&result, (cell->kind & KIND_MASK) == KIND_UNDEFINED);
        break;
    case VARIABLE_SCOPE_STACKTOP:
    case -10:
        VM_DeleteProperty(exec, a.scope, a.id, a.objects, &result);
        // After an error or exception no result is pushed, and p stays past the popped object
        // slots.
        if (exec->stopped || g_fDoExceptionUnwind)
            return p;
        break;
    case VARIABLE_SCOPE_CHAIN:
        RV_SetBool(&result, Variable_Scope_DeleteVar(a.id, a.index));
        break;
    case VARIABLE_SCOPE_ENCLOSING_LOCAL:
        RV_SetBool(&result, VM_DeleteScopeChain(exec, a.id));
        break;
    default:
        break;
    }
    p -= sizeof(RValue);
    VM_StoreValue(p, &result);
    return p;
}

// Reports a failed store through a decoded access (ok false, or an index out of range) and
// releases v.
uint8_t* FinishStore(VMExec* exec, const SAccess& a, bool ok, RValue* v, uint8_t* p)
{
    // v is released on each way out of this function, so callers must not free it again.
    if (exec->stopped || g_fDoExceptionUnwind) {
        FREE_RValue(v);
        return p;
    }
    // The flag is tested even when ok is true, because several stores in StoreByScope return true
    // without knowing whether the index fitted.
    if (!ok || g_fIndexOutOfRange) {
        if (g_fIndexOutOfRange)
            VMError(exec, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                    g_nIndexOutOfRange1, g_nIndexOutOfRange2, g_nMaxIndexRange1, g_nMaxIndexRange2, a.scope,
                    VarName(exec, a), a.id, a.index);
        else
            VMError(exec, "Pop :: Execution Error - Variable set failed %s - read only variable?", VarName(exec, a));
    }
    FREE_RValue(v);
    return p;
}

// Stores v, read by a store of either form, through a decoded access; releases v and gives the
// stack pointer p past everything the store popped. undefinedForm: the store of the undefined
// form (its unset value is no error in object mode).
uint8_t* StoreAccess(VMExec* exec, const SAccess& a, uint8_t* p, RValue* v, bool undefinedForm)
{
    // In object mode, storing an unset value throws a reference error before the variable is
    // touched; only the undefined form may store one.
    if (g_fJSGarbageCollection && IsUnset(v) && !undefinedForm) {
        char text[256];
        snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value", VarName(exec, a));
        JSThrowReferenceError(text);
        return p;
    }
    // FinishStore reads this flag even after a successful store, so one left from an earlier
    // access would be blamed on this one.
    g_fIndexOutOfRange = false;
    return FinishStore(exec, a, StoreByScope(exec, a, v), v, p);
}

// Moves the top item below the next k 4-byte words, then drops m words from the new top. With a
// 16-byte value on top, k = 1 and m = 0, the word under the value comes to the top and the value
// lies right behind it.
uint8_t* Rotate(uint32_t op, uint8_t* sp, VMExec* exec)
{
    int v = ParamSizeOnStack(VM_Type2(op));
    // Both counts are signed bytes, so 0x80 and above turn negative and are refused before they
    // could become huge sizes.
    int k = (int8_t)(op & 0xFF);
    int m = (int8_t)((op >> 8) & 0xFF);
    if (k < 0 || m < 0) {
        VMError(exec, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    // Both ranges are checked before any byte moves, so a refused instruction leaves the stack as
    // it was.
    if (!VM_CanPop(exec, sp, (size_t)(v + 4 * k)) || !VM_CanPop(exec, sp, (size_t)(4 * m)))
        return sp;
    uint8_t top[16];
    memcpy(top, sp, (size_t)v);
    // The source and target overlap whenever the words moved are longer than the top item, hence
    // memmove; the saved copy then fills the gap behind them.
    memmove(sp, sp + v, (size_t)(4 * k));
    memcpy(sp + 4 * k, top, (size_t)v);
    return sp + 4 * m;
}

} // namespace

// The stack grows down: each case lowers sp by the item's size and writes there. Cases that fail
// return sp unlowered, so nothing half written is left on top.
VM_HANDLER(DoPush)
{
    switch (VM_Type1(op)) {
    case eVMT_Double:
    case eVMT_Long:
        sp -= 8;
        memcpy(sp, operand, 8);
        return sp;
    case eVMT_Float:
    case eVMT_Int:
    case eVMT_Bool:
        sp -= 4;
        memcpy(sp, operand, 4);
        return sp;
    case eVMT_String: {
        int32_t index = VM_Load<int32_t>(operand);
        const char* text = Code_String(index, nullptr);
        if (!text) {
            VMError(exec, "Push :: string index %d is not in the string table", index);
            return sp;
        }
        sp -= sizeof(RefString*);
        // Each push makes a holder of its own, whose reference belongs to the slot until a store
        // takes it over or DoPopNull drops it.
        VM_Store(sp, VM_NewString(text));
        return sp;
    }
    case eVMT_WatchString: {
        // Watch texts exist only while a debugger evaluates a watch.
        int32_t index = VM_Load<int32_t>(operand);
        const char* text = VM_WatchString(index);
        if (!text) {
            VMError(exec, "Push :: watch string %d does not exist", index);
            return sp;
        }
        sp -= sizeof(RefString*);
        VM_Store(sp, VM_NewString(text));
        return sp;
    }
    case eVMT_Immediate:
        sp -= 4;
        // The number comes from the instruction word itself, so operand is not read here.
        VM_Store(sp, (int32_t)VM_Imm16(op));
        return sp;
    case eVMT_Variable:
        return PushVariable(op, sp, operand, exec);
    default:
        return sp;
    }
}

// A short cut past DecodeAccess: only the id bits of the word are used, and no index or instance
// is popped. Unlike FinishPush, it reports an unset variable in object mode too.
VM_HANDLER(DoPushLocal)
{
    int id = (int)(VM_Load<uint32_t>(operand) & VM_REF_ID_MASK);
    RValue* cell = LocalCell(exec->pLocals, id);
    if (!cell || IsUnset(cell)) {
        VMError(exec, "local variable %s(%d, %d) not set before reading it.",
                Code_Variable_Find_Name(exec->pName, VARIABLE_SCOPE_LOCAL, id), id, ARRAY_INDEX_NONE);
        return sp;
    }
    sp -= sizeof(RValue);
    // The cell keeps its value, so this copies; VM_StoreValue is used where a temporary is handed
    // over to the stack.
    VM_CopyToSlot(sp, cell);
    return sp;
}

VM_HANDLER(DoPushGlobal)
{
    int id = (int)(VM_Load<uint32_t>(operand) & VM_REF_ID_MASK);
    // Without a global object, or for an id below VARIABLE_ID_USER, there is no cell, and the case
    // ends in the same error as an unset global.
    RValue* cell = g_pGlobal && id >= VARIABLE_ID_USER ? g_pGlobal->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
    if (!cell || IsUnset(cell)) {
        VMError(exec, "global variable name '%s' index (%d) not set before reading it.",
                Code_Variable_Find_Name(exec->pName, VARIABLE_SCOPE_GLOBAL, id), id);
        return sp;
    }
    sp -= sizeof(RValue);
    VM_CopyToSlot(sp, cell);
    return sp;
}

VM_HANDLER(DoPushBuiltin)
{
    int index = (int)(VM_Load<uint32_t>(operand) & VM_REF_ID_MASK);
    RValue v;
    // The value pushed when the table entry has no getter.
    RV_SetReal(&v, 0.0);
    if (index >= builtin_numb) {
        VMError(exec, "DoPushBuiltin :: variable index is out of range %d max is %d", index, builtin_numb);
        return sp;
    }
    if (builtin_variables[index].getter)
        builtin_variables[index].getter(nullptr, ARRAY_INDEX_NONE, &v);
    sp -= sizeof(RValue);
    VM_StoreValue(sp, &v);
    return sp;
}

VM_HANDLER(DoPushImmediate)
{
    sp -= 4;
    VM_Store(sp, (int32_t)VM_Imm16(op));
    return sp;
}

// Has three forms by first type: immediate rearranges the stack, int finds the value on top with
// the access's items beneath it, and variable finds the access's items on top with the value
// beneath.
VM_HANDLER(DoPop)
{
    int t1 = VM_Type1(op), t2 = VM_Type2(op);
    if (t1 == eVMT_Immediate)
        return Rotate(op, sp, exec);
    if (t1 != eVMT_Int && t1 != eVMT_Variable) {
        VMError(exec, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    uint8_t* p = sp;
    RValue v;
    RV_Clear(&v);
    SAccess a;
    if (t1 == eVMT_Int) {
        // The value is read first because it lies on top. For a double stored with an index, the
        // value is at sp, the index at sp + 8, and p ends at sp + 12.
        if (!ReadStoreValue(t2, true, p, exec, &v) || !DecodeAccess(op, operand, p, exec, a))
            return sp;
        if (VM_HasOperand(op) && (VM_Load<uint32_t>(operand) & VM_REF_NOT_CONFIGURABLE))
            v.flags &= ~ERV_Configurable;
    } else {
        // Here the items come off before the value: with an index, the index is at sp and the
        // value at sp + 4.
        if (!DecodeAccess(op, operand, p, exec, a))
            return sp;
        // The delete and undefined forms have no value on the stack, so both are settled before
        // ReadStoreValue could pop something that is not theirs.
        if (t2 == eVMT_Delete)
            return DeleteVariable(exec, a, p);
        if (t2 == eVMT_Undefined) {
            // For ids other than VARIABLE_ID_USER the cleared value goes straight into the current
            // locals, without walking the scope chain.
            if (a.scope == VARIABLE_SCOPE_ENCLOSING_LOCAL && a.id != VARIABLE_ID_USER) {
                RV_Clear(&v);
                WriteLocal(exec, a.id, ARRAY_INDEX_NONE, &v);
                return p;
            }
            v.kind = KIND_UNSET;
        } else if (!ReadStoreValue(t2, false, p, exec, &v)) {
            return sp;
        }
    }
    return StoreAccess(exec, a, p, &v, t2 == eVMT_Undefined);
}

VM_HANDLER(DoPopLocalVariable)
{
    uint32_t ref = VM_Load<uint32_t>(operand);
    // The value lies under the optional index and instance words. With both present skip is 8 and
    // the returned pointer is sp + 24; with neither it is sp + 16. The instance word is stepped
    // over unread, since the target is always a local.
    size_t skip = ((ref & VM_REF_NO_INDEX) ? 0 : 4) + ((ref & VM_REF_SCOPE_IN_WORD) ? 0 : 4);
    if (!VM_CanPop(exec, sp, skip + sizeof(RValue)))
        return sp;
    int index = (ref & VM_REF_NO_INDEX) ? ARRAY_INDEX_NONE : VM_Load<int32_t>(sp);
    uint8_t* slot = sp + skip;
    RValue v;
    VM_LoadValue(&v, slot);
    WriteLocal(exec, (int)(ref & VM_REF_ID_MASK), index, &v);
    // WriteLocal does not consume v, so the reference popped with the slot is released here.
    FREE_RValue(&v);
    return slot + sizeof(RValue);
}

VM_HANDLER(DoDup)
{
    int t = (int)((op >> 16) & 0xFF);
    // A nonzero second byte selects the swap mode; zero means plain duplication.
    if ((op >> 8) & 0xFF) {
        if (t > eVMT_String)
            return sp;
        if (t != eVMT_Variable) {
            KZError("Argument type %d currently unhandled by DoDup swap mode", t);
            return sp;
        }
        // The high half of the low byte counts the values on top, the low half those beneath. For
        // 0x12 the top value moves under the next two, so X Y Z becomes Y Z X. A half byte is at
        // most 15, which is what the 240 bytes of moved allow for.
        size_t a = ((op >> 4) & 0xF) * sizeof(RValue), b = (op & 0xF) * sizeof(RValue);
        if (!VM_CanPop(exec, sp, a + b))
            return sp;
        // NOTE: the values move as bytes: an array owned by a slot keeps that slot's old address
        // as its owner, which only stops writes in place through a stack slot (there are none).
        uint8_t moved[16 * 15];
        memcpy(moved, sp, a);
        memmove(sp, sp + a, b);
        memcpy(sp + b, moved, a);
        return sp;
    }
    if (t >= eVMT_WatchString)
        return sp;
    size_t size = t == eVMT_Double || t == eVMT_Long ? 8 : t == eVMT_Variable ? 16 : t == eVMT_String ? sizeof(void*) : 4;
    // The low byte is the number of extra items, so 0 duplicates one. A value type with 1 copies
    // two values, 32 bytes.
    size_t total = size * ((op & 0xFF) + 1);
    if (!VM_CanPop(exec, sp, total))
        return sp;
    uint8_t* from = sp;
    sp -= total;
    if (t == eVMT_Variable) {
        // A plain byte copy would leave two slots claiming one reference, each releasing it when
        // popped. VM_CopyToSlot gives the new slot its own, and the original is then written back
        // to its slot.
        for (size_t at = 0; at < total; at += size) {
            RValue v;
            VM_LoadValue(&v, from + at);
            VM_CopyToSlot(sp + at, &v);
            VM_StoreValue(from + at, &v);
        }
    } else if (t == eVMT_String) {
        for (size_t at = 0; at < total; at += size) {
            RefString* s = VM_Load<RefString*>(from + at);
            // The copy gets a new holder of the same text, so each of the two slots can be popped
            // on its own; a null holder is passed on as null text.
            VM_Store(sp + at, VM_NewString(s ? s->m_thing : nullptr));
        }
    } else {
        // Numbers own nothing, and the new block ends where the old one starts, so the ranges
        // cannot overlap.
        memcpy(sp, from, total);
    }
    return sp;
}

VM_HANDLER(DoPopNull)
{
    // A top byte of 0xFF marks a break instruction, which shares this handler's entry; it must be
    // passed on before the first type is looked at.
    if (op >= 0xFF000000u)
        return DoBreak(op, sp, operand, exec);
    switch (VM_Type1(op)) {
    case eVMT_Double:
    case eVMT_Long:
        return VM_CanPop(exec, sp, 8) ? sp + 8 : sp;
    case eVMT_Float:
    case eVMT_Int:
    case eVMT_Bool:
        return VM_CanPop(exec, sp, 4) ? sp + 4 : sp;
    case eVMT_Variable: {
        if (!VM_CanPop(exec, sp, sizeof(RValue)))
            return sp;
        RValue v;
        VM_LoadValue(&v, sp);
        // This is where an unset value that FinishPush let through in object mode is caught if
        // nothing used it. The slot is still released and popped after the throw.
        if (IsUnset(&v))
            JSThrowReferenceError("DoPopNull : Could not find variable");
        FREE_RValue(&v);
        return sp + sizeof(RValue);
    }
    case eVMT_String: {
        if (!VM_CanPop(exec, sp, sizeof(RefString*)))
            return sp;
        if (RefString* s = VM_Load<RefString*>(sp))
            s->dec();
        return sp + sizeof(RefString*);
    }
    default:
        return sp;
    }
}

// For callers that know scope and id already: no index and no object slots are passed, so scopes
// -9 and -10, which read their object from those slots, do not belong here.
uint8_t* VM_PushDecoded(VMExec* exec, int scope, int id, uint8_t* sp)
{
    return PushAccess(exec, {scope, id, ARRAY_INDEX_NONE, nullptr}, sp);
}

uint8_t* VM_PopDecoded(VMExec* exec, int scope, int id, uint8_t* sp)
{
    if (!VM_CanPop(exec, sp, sizeof(RValue)))
        return sp;
    RValue v;
    VM_LoadValue(&v, sp);
    // The pointer passed is already past the value, so the store returns sp + 16 whether it
    // succeeds or fails. The last argument makes an unset value throw in object mode.
    return StoreAccess(exec, {scope, id, ARRAY_INDEX_NONE, nullptr}, sp + sizeof(RValue), &v, false);
}

// For a caller that did the read itself. v is handed over: it ends up in the new slot or goes
// through the error path, and the caller must not use it afterwards.
uint8_t* VM_FinishPush(VMExec* exec, int scope, int id, bool ok, RValue* v, uint8_t* sp)
{
    return FinishPush(exec, {scope, id, ARRAY_INDEX_NONE, nullptr}, ok, v, sp);
}

// The caller must have popped its items already, as sp comes back unchanged. It must also clear
// g_fIndexOutOfRange before its store, since the reset in StoreAccess is not passed on this way.
uint8_t* VM_FinishStore(VMExec* exec, int scope, int id, bool ok, RValue* v, uint8_t* sp)
{
    return FinishStore(exec, {scope, id, ARRAY_INDEX_NONE, nullptr}, ok, v, sp);
}
