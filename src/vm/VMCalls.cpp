// Calls, returns and branches: built-in, extension and script calls (a script runs inside the
// same run, its caller's state saved in a frame record on the stack), calls of function
// values in object mode, returns with and without a value, and the three branches.

#include "core/ArgReaders.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "core/StackTrace.h"
#include "core/VariableNames.h"
#include "js/JavaScript.h"
#include "services/Extension.h"
#include "vm/Profiler.h"
#include "vm/VMCallBuiltin.h"
#include "vm/VMDebug.h"
#include "vm/VMHandlers.h"

#include <cstdint>

namespace {

// Calls that need up to 16 value slots use the array inside CCallArguments; from 17 on they take a
// heap block, which its destructor frees.
constexpr int STACK_ARGS = 16;

// The call's argument count: the low 16 bits of the word.
int ArgCount(uint32_t op) { return (int)(op & 0xFFFF); }

// Frame records keep stack positions as distances from the high end of the stack block, so a
// stored position does not depend on the block's address. In a 4096-byte block, p at pStack + 4000
// gives 96, and AtFromEnd(96) gives pStack + 4000 back.
intptr_t FromEnd(const VMExec* exec, const void* p) { return exec->pStack + exec->stackSize - (const uint8_t*)p; }
uint8_t* AtFromEnd(const VMExec* exec, intptr_t d) { return exec->pStack + exec->stackSize - d; }
// The range is half open: the address one past the block counts as outside.
bool InBlock(const VMExec* exec, const void* p)
{
    return (const uint8_t*)p >= exec->pStack && (const uint8_t*)p < exec->pStack + exec->stackSize;
}

// The arguments at args as an aligned array of at least `slots` values (undefined past argc):
// the stack itself when it can be, else a bitwise copy in local or a new block.
class CCallArguments {
public:
    // argc is the number of real arguments, slots the number the callee may read. A slots value
    // below argc is raised to argc, so no argument is cut off.
    CCallArguments(uint8_t* args, int argc, int slots) : m_args(args), m_argc(argc)
    {
        if (slots < argc)
            slots = argc;
        // The stack can serve directly only when nothing has to be padded and the first argument
        // lies on a value boundary, since a 4-byte slot below other values can leave it off one.
        if (slots == argc && (uintptr_t)args % alignof(RValue) == 0) {
            m_values = (RValue*)(void*)args;
            return;
        }
        m_values = slots <= STACK_ARGS ? m_local : (RValue*)KZAlloc(sizeof(RValue) * (size_t)slots);
        memcpy((void*)m_values, args, sizeof(RValue) * (size_t)argc);
        // The copy is bitwise and takes no new references. An array that names its stack slot as
        // owner must name the copy instead, or the callee would see an array owned by some other
        // value.
        for (int i = 0; i < argc; ++i)
            if ((m_values[i].kind & KIND_MASK) == KIND_ARRAY && m_values[i].pRefArray &&
                m_values[i].pRefArray->m_pOwner == (RValue*)(void*)(args + sizeof(RValue) * (size_t)i))
                m_values[i].pRefArray->m_pOwner = &m_values[i];
        // With argc 2 and slots 5, entries 2 to 4 become undefined here. They are not counted in
        // m_argc, so Release leaves them alone.
        for (int i = argc; i < slots; ++i)
            RV_Clear(&m_values[i]);
        m_copied = true;
    }
    // Frees only the block, not the values in it: a caller that wants the arguments released calls
    // Release first, and one that hands them on to a script does not.
    ~CCallArguments()
    {
        if (m_copied && m_values != m_local)
            KZFree(m_values);
    }
    CCallArguments(const CCallArguments&) = delete;
    CCallArguments& operator=(const CCallArguments&) = delete;

    RValue* Values() { return m_values; }
    // Releases every argument (the copies stand for the stack's values).
    void Release()
    {
        for (int i = 0; i < m_argc; ++i)
            FREE_RValue(&m_values[i]);
    }

private:
    uint8_t* m_args;
    int m_argc;
    RValue* m_values;
    RValue m_local[STACK_ARGS];
    bool m_copied = false;
};

// Pops argc arguments at sp and pushes result in their place.
uint8_t* ReplaceArguments(uint8_t* sp, int argc, RValue* result)
{
    // With argc 3 the pointer rises by 48 bytes and falls by 16, so the result takes the slot of
    // the last argument. With argc 0 it only falls by 16, which pushes a new slot. The arguments
    // must have been released or copied out before, as they are simply dropped here.
    sp += sizeof(RValue) * (size_t)argc;
    sp -= sizeof(RValue);
    VM_StoreValue(sp, result);
    return sp;
}

// Restores the caller from the record at the stack start; releases the callee's arguments and
// gives back their count.
void RestoreCaller(VMExec* exec, SVMFrameRecord* rec, int* calleeArgc)
{
    // The depth is lowered first: the with-frames are dropped against the caller's depth, and the
    // try level that ends is addressed below as callDepth + 1.
    --exec->callDepth;
    if (exec->withCount)
        VM_DropWithFrames(exec, exec->callDepth, nullptr);
    if (g_bProfile)
        g_Profiler.Pop();
    *calleeArgc = g_ArgumentCount;
    // From here on exec describes the caller again. The callee's argument count was read just
    // before, because g_ArgumentCount is overwritten at the end.
    exec->pSelf = rec->pSelf;
    exec->pOther = rec->pOther;
    exec->pos = (int32_t)rec->pos;
    exec->pBuffer = rec->pBuffer;
    exec->pDebugInfo = rec->pDebugInfo;
    exec->pSource = rec->pSource;
    exec->pName = rec->pName;
    exec->callWord = (int32_t)rec->callWord;
    // A stored -1 means the caller had no stack start of its own; it then gets the highest value
    // slot of the block.
    exec->pStackStart = rec->stackStart >= 0 ? AtFromEnd(exec, rec->stackStart) : exec->pStack + exec->stackSize - sizeof(RValue);
    // localsHold still belongs to the callee here, so this test must come before the two fields
    // are restored. Zero marks locals that DoCallScript made for this level; locals handed in by
    // CallValue carry 1 and are not freed here.
    if (exec->localsHold == 0 && exec->pLocals)
        KZObjectBase::Free(exec->pLocals);
    exec->pLocals = rec->pLocals;
    exec->localsHold = (int32_t)rec->localsHold;
    // These fields are not in the record, as they all follow from the caller's buffer.
    exec->pCode = exec->pBuffer->m_pBuffer;
    exec->codeSize = exec->pBuffer->m_size;
    exec->pHandlers = exec->pBuffer->m_pConvertedBuffer;
    exec->pIndexTable = exec->pBuffer->m_pJumpBuffer;
    exec->pOps = exec->pBuffer->m_pOps;
    // The index table has one entry per 4-byte word, so position 12 reads entry 3. A call that was
    // the last instruction leaves pos at codeSize, which has no entry to read.
    exec->nextIndex = exec->pos < exec->codeSize ? exec->pIndexTable[exec->pos / 4] : 0;
    // Most levels hold no try record and end no exception: no call for them.
    if (rec->pTry || g_fThrownExceptionUnwinding) [[unlikely]] {
        JS_EndTryLevel(exec, exec->callDepth + 1, rec->pTry);
        rec->pTry = nullptr;
    }
    // Argument still points at the callee's array, so the release must precede the switch to the
    // caller's array below.
    for (int i = 0; i < *calleeArgc && Argument; ++i)
        FREE_RValue(&Argument[i]);
    // A caller's array inside the stack block was saved as a distance, one outside it as a plain
    // pointer.
    Argument = rec->argument >= 0 ? (RValue*)(void*)AtFromEnd(exec, rec->argument) : rec->pArgumentOutside;
    g_ArgumentCount = (int)rec->argCount;
}

// No padding is asked for, so the arguments are copied only when they are misaligned.
// g_pCurrentExec is set again after the call, so that a change made during it does not last.
uint8_t* CallExtension(int f, int argc, uint8_t* sp, VMExec* exec)
{
    if (!VM_CanPop(exec, sp, sizeof(RValue) * (size_t)argc))
        return sp;
    CCallArguments args(sp, argc, argc);
    RValue result;
    RV_SetReal(&result, 0.0);
    Extension_Call_DLL_Function(f - CALL_INDEX_EXTENSION, argc, args.Values(), &result);
    g_pCurrentExec = exec;
    args.Release();
    return ReplaceArguments(sp, argc, &result);
}

// The call of a script by call index (499999: the script whose index is the first argument).
uint8_t* CallScriptById(int f, int argc, uint8_t* sp, VMExec* exec)
{
    if (!VM_CanPop(exec, sp, sizeof(RValue) * (size_t)argc))
        return sp;
    if (f != CALL_INDEX_SCRIPT_EXECUTE)
        return DoCallScript(Script_Data(f - CALL_INDEX_SCRIPT), argc, sp, exec, nullptr, nullptr);
    if (argc < 1) {
        VMError(exec, "call to non-existent script\n");
        return sp;
    }
    // The script index is consumed here: its slot is released and cleared, and the script sees the
    // arguments from the next one on. With argc 3 it gets 2, starting 16 bytes higher, and the
    // frame record is then written over the abandoned slot.
    RValue first;
    VM_LoadValue(&first, sp);
    int index = KZGetInt32(&first, 0);
    FREE_RValue(&first);
    RV_Clear(&first);
    VM_Store(sp, first);
    return DoCallScript(Script_Data(index), argc - 1, sp + sizeof(RValue), exec, nullptr, nullptr);
}

// The call of a function value (object mode): callee on top, this below it, then arguments.
uint8_t* CallValue(int argc, uint8_t* sp, VMExec* exec)
{
    // Callee and this add two slots to the arguments: argc 2 needs 64 bytes.
    if (!VM_CanPop(exec, sp, sizeof(RValue) * (size_t)(argc + 2)))
        return sp;
    RValue callee, self;
    VM_LoadValue(&callee, sp);
    VM_LoadValue(&self, sp + sizeof(RValue));
    uint8_t* args = sp + 2 * sizeof(RValue);
    uint32_t kind = callee.kind & KIND_MASK;
    if (kind == KIND_UNSET) {
        JSThrowReferenceError("Invalid callv target");
        return sp;
    }
    if (kind != KIND_OBJECT || !callee.pObj) {
        JSThrowTypeError("Invalid callv target #2");
        return sp;
    }
    KZObjectBase* thisObj = nullptr;
    uint32_t selfKind = self.kind & KIND_MASK;
    // An object or pointer serves as this directly; any other value goes through the conversion to
    // an object.
    if (selfKind == KIND_OBJECT || selfKind == KIND_PTR) {
        thisObj = self.pObj;
    } else {
        RValue converted;
        RV_Clear(&converted);
        if (F_JS_ToObject(converted, &self) != 0) {
            VMError(exec, "could not convert rvalue of kind=%d to object", (int)selfKind);
            return sp;
        }
        thisObj = converted.pObj;
        FREE_RValue(&converted);
    }
    RValue prop;
    RV_Clear(&prop);
    // A script function keeps its CScript as a raw pointer in this property. Without one, the
    // native routine is tried next.
    JS_GetProperty(callee.pObj, &prop, "[[Call_Script]]");
    if ((prop.kind & KIND_MASK) == KIND_PTR && prop.ptr) {
        auto* script = static_cast<CScript*>(prop.ptr);
        RValue scope;
        RV_Clear(&scope);
        JS_GetProperty(callee.pObj, &scope, "[[Scope]]");
        // The callee gets fresh locals linked to the function's scope object. Passing them to
        // DoCallScript makes it set localsHold to 1.
        KZObjectBase* locals = KZAllocLocalStackNew(g_nLocalVariables);
        if (locals && (scope.kind & KIND_MASK) == KIND_OBJECT)
            locals->m_pScopeNext = scope.pObj;
        RValue arguments;
        RV_Clear(&arguments);
        // Release is not called on these values: the arguments pass to the script, and
        // RestoreCaller frees them on return.
        CCallArguments values(args, argc, argc);
        CreateArgumentsObject(arguments, callee.pObj, argc, values.Values(), false);
        KZObjectBase* argumentsObject = (arguments.kind & KIND_MASK) == KIND_OBJECT ? arguments.pObj : nullptr;
        // The callee and this slots are dropped; the arguments stay for the script.
        FREE_RValue(&callee);
        FREE_RValue(&self);
        uint8_t* rec = DoCallScript(script, argc, args, exec, locals, argumentsObject);
        // This must follow DoCallScript, which saves the caller's pSelf in the frame record. Set
        // earlier, thisObj would be saved there and come back as the caller's self on return.
        exec->pSelf = thisObj;
        return rec;
    }
    JS_GetProperty(callee.pObj, &prop, "[[Call_Cpp]]");
    if ((prop.kind & KIND_MASK) == KIND_PTR && prop.ptr) {
        auto fn = (TRoutine)prop.ptr;
        CCallArguments values(args, argc, argc);
        RValue result;
        RV_SetReal(&result, 0.0);
        JS_CallNative(fn, callee.pObj, result, reinterpret_cast<CInstance*>(thisObj), reinterpret_cast<CInstance*>(exec->pOther),
                      argc, values.Values());
        g_pCurrentExec = exec;
        // The stack is left as it was, with callee, this and arguments still on it, as in
        // VM_CallBuiltinInPlace.
        if (g_fDoExceptionUnwind) {
            FREE_RValue(&result);
            return sp;
        }
        values.Release();
        FREE_RValue(&callee);
        FREE_RValue(&self);
        // Working from args instead of sp also pops callee and this. With argc 0 the result lands
        // in the slot that held this.
        return ReplaceArguments(args, argc, &result);
    }
    JSThrowTypeError("Invalid callv target #1");
    return sp;
}

} // namespace

uint8_t* VM_CallBuiltinSlow(int f, int argc, uint8_t* sp, VMExec* exec)
{
    // VM_CallBuiltin sends an index outside the table here, so this is where it is reported,
    // before the_functions is indexed.
    if (f < 0 || f >= the_numb) {
        VMError(exec, "DoCall :: unknown built-in function index %d", f);
        return sp;
    }
    if (!VM_CanPop(exec, sp, sizeof(RValue) * (size_t)argc))
        return sp;
    if (g_bProfile)
        g_Profiler.Push(0, f);
    RFunction* r = &the_functions[f];
    // A function that declares 3 arguments and is called with 1 finds two undefined entries after
    // it, yet is still told argc 1.
    CCallArguments args(sp, argc, r->argumentCount);
    RValue result;
    VM_InvokeBuiltin(r, result, argc, args.Values(), sp, exec);
    // Popped before the exception test, so that the profiler's push is matched on both ways out.
    if (g_bProfile)
        g_Profiler.Pop();
    if (g_fDoExceptionUnwind) {
        FREE_RValue(&result);
        return sp;
    }
    args.Release();
    return ReplaceArguments(sp, argc, &result);
}

VM_HANDLER(DoCallLibrary) { return VM_CallBuiltin(VM_Load<int32_t>(operand), ArgCount(op), sp, exec); }

VM_HANDLER(DoCallQSL) { return CallScriptById(VM_Load<int32_t>(operand), ArgCount(op), sp, exec); }

VM_HANDLER(DoCall)
{
    // Type Variable marks the call of a value taken from the stack; the other form needs an int
    // operand holding the call index. The index picks the target by range: below CALL_INDEX_SCRIPT
    // a built-in, from CALL_INDEX_EXTENSION on an extension function, between them a script.
    int argc = ArgCount(op);
    if (VM_Type1(op) == eVMT_Variable)
        return CallValue(argc, sp, exec);
    if (VM_Type1(op) != eVMT_Int || !VM_HasOperand(op)) {
        VMError(exec, "DoCall :: Execution Engine type error");
        return sp;
    }
    int f = VM_Load<int32_t>(operand);
    if (f < CALL_INDEX_SCRIPT)
        return VM_CallBuiltin(f, argc, sp, exec);
    if (f >= CALL_INDEX_EXTENSION)
        return CallExtension(f, argc, sp, exec);
    return CallScriptById(f, argc, sp, exec);
}

// Does not run the script. It writes the caller's state into a record just below the arguments,
// points exec at the script's code and returns the record as the new stack pointer, so the running
// loop goes on in the callee. PerformReturn or DoRet undoes this.
uint8_t* DoCallScript(CScript* script, int argc, uint8_t* args, VMExec* exec, KZObjectBase* locals, KZObjectBase* arguments)
{
    if (!script) {
        VMError(exec, "call to non-existent script\n");
        return args;
    }
    CCode* code = script->GetCode();
    // A script without bytecode acts as one that returns 0: its arguments are released and
    // replaced by the number. No level is opened, so locals handed in are freed here.
    if (!code || !code->m_pVM) {
        for (int i = 0; i < argc; ++i)
            VM_FreeSlot(args + sizeof(RValue) * (size_t)i);
        RValue zero;
        RV_SetReal(&zero, 0.0);
        if (locals)
            KZObjectBase::Free(locals);
        return ReplaceArguments(args, argc, &zero);
    }
    // The tables are built on the first call; a block that fails its check is reported here and
    // not entered.
    if (!code->m_pVM->m_pOps && !VM_ConvertBuffer(code->m_pVM)) {
        VMError(exec, "bytecode of %s cannot run: %s (byte %u)", script->m_pName ? script->m_pName : "<unknown>",
                code->m_pVM->m_pCheckError, code->m_pVM->m_checkErrorAt);
        return args;
    }
    if (g_fVMTrace)
        dbg_csol->Output("script call = %s\n", script->m_pName ? script->m_pName : "");
    // Arguments are read as values by the callee (argument0 and the rest): move them down to
    // a value boundary when a 4-byte slot left them off one.
    intptr_t shift = (intptr_t)((uintptr_t)args % alignof(RValue));
    // With args 4 bytes past an 8-byte boundary, shift is 4 and every value moves down by 4. Going
    // upwards is essential: each store overlaps only its own slot, already loaded into v, and the
    // end of the previous one, already moved. The record keeps shift so that the return can give
    // the bytes back.
    if (shift) {
        for (int i = 0; i < argc; ++i) {
            RValue v;
            VM_LoadValue(&v, args + sizeof(RValue) * (size_t)i);
            VM_StoreValue(args - shift + sizeof(RValue) * (size_t)i, &v);
        }
        args -= shift;
    }
    // The record ends exactly where the arguments begin, so the return finds them at rec + 1.
    auto* rec = (SVMFrameRecord*)(void*)(args - sizeof(SVMFrameRecord));
    rec->pos = exec->pos;
    rec->callWord = exec->callWord;
    rec->argCount = g_ArgumentCount;
    rec->stackStart = exec->pStackStart ? FromEnd(exec, exec->pStackStart) : -1;
    rec->pSelf = exec->pSelf;
    rec->pOther = exec->pOther;
    rec->pArguments = arguments;
    rec->pBuffer = exec->pBuffer;
    rec->pDebugInfo = exec->pDebugInfo;
    rec->pSource = exec->pSource;
    rec->pName = exec->pName;
    // Just one of pArgumentOutside and argument is in use: the pointer when the caller's array
    // lies outside the stack block, else the distance, with -1 for none.
    rec->pArgumentOutside = InBlock(exec, Argument) ? nullptr : Argument;
    rec->pTry = nullptr;
    rec->localsHold = exec->localsHold;
    rec->pLocals = exec->pLocals;
    rec->argShift = shift;
    rec->argument = InBlock(exec, Argument) ? FromEnd(exec, Argument) : -1;

    VMBuffer* buffer = code->m_pVM;
    exec->pos = 0;
    exec->pBuffer = buffer;
    exec->pCode = buffer->m_pBuffer;
    exec->codeSize = buffer->m_size;
    exec->pDebugInfo = code->m_pVMDebugInfo;
    exec->pSource = code->m_pSource;
    exec->pName = script->m_pName ? script->m_pName : code->m_pName;
    exec->callWord = 0;
    exec->pStackStart = (uint8_t*)rec;
    exec->pHandlers = buffer->m_pConvertedBuffer;
    exec->pIndexTable = buffer->m_pJumpBuffer;
    exec->pOps = buffer->m_pOps;
    exec->nextIndex = exec->pIndexTable[0];
    g_ArgumentCount = argc;
    Argument = (RValue*)(void*)args;
    if (locals) {
        exec->pLocals = locals;
        exec->localsHold = 1;
    } else {
        // The larger of the two counts is taken: 3 and 5 give 5 slots.
        int slots = code->m_locals > buffer->m_numLocalVarsUsed ? code->m_locals : buffer->m_numLocalVarsUsed;
        exec->pLocals = VM_NewLocals(buffer, slots);
        exec->localsHold = 0;
    }
    if (g_fJSGarbageCollection && exec->pLocals && exec->pLocals->m_numSlots > 0) {
        // Slot 0 of the locals receives the arguments object, or null when the call brought none.
        // What the slot held is released first.
        if (RValue* slot0 = exec->pLocals->GetSlotCell(0)) {
            FREE_RValue(slot0);
            slot0->pObj = arguments;
            slot0->flags = ERV_Enumerable | ERV_Writable;
            slot0->kind = KIND_OBJECT;
        }
    }
    ++exec->callDepth;
    if (g_bProfile)
        g_Profiler.Push(1, code->m_CodeIndex);
    return (uint8_t*)rec;
}

uint8_t* PerformReturn(VMExec* exec)
{
    auto* rec = (SVMFrameRecord*)(void*)exec->pStackStart;
    // A record without a buffer has no caller to restore: only the depth and the record itself are
    // removed.
    if (!rec->pBuffer) {
        --exec->callDepth;
        return (uint8_t*)(rec + 1);
    }
    intptr_t shift = rec->argShift;
    int argc;
    RestoreCaller(exec, rec, &argc);
    // The new top lies above the callee's arguments and the bytes lost to alignment. With argc 2
    // and shift 4 that is 36 bytes above the end of the record.
    return (uint8_t*)(rec + 1) + sizeof(RValue) * (size_t)argc + shift;
}

uint8_t* VM_ReturnZero(VMExec* exec)
{
    // PerformReturn has dropped the arguments, so the result needs a slot of its own below the
    // returned pointer.
    uint8_t* sp = PerformReturn(exec) - sizeof(RValue);
    RValue zero;
    RV_SetReal(&zero, 0.0);
    VM_Store(sp, zero);
    return sp;
}

VM_HANDLER(DoRet)
{
    // Both type fields are read as one number, so a plain type is matched only when the second
    // field is 0. Immediate means a return without a value: undefined is pushed and then returned
    // like any other variable.
    int t = (int)((op >> 16) & 0xFF);
    if (t == eVMT_Immediate) {
        RValue undefined;
        RV_Clear(&undefined);
        sp -= sizeof(RValue);
        VM_Store(sp, undefined);
        t = eVMT_Variable;
    }
    size_t bytes = t == eVMT_Double || t == eVMT_Long ? 8 : t == eVMT_Variable ? 16 : t == eVMT_String ? sizeof(void*)
                 : (t == eVMT_Float || t == eVMT_Int || t == eVMT_Bool) ? 4 : 0;
    if (!VM_CanPop(exec, sp, bytes))
        return sp;
    // At depth 0 there is no caller in this run: moving pos to the end of the code stops it, and
    // the value stays on the stack as the result.
    if (exec->callDepth == 0) {
        exec->pos = exec->codeSize;
        // NOTE: the run's result is read as a value, so a typed slot is boxed into one here.
        RValue v;
        RV_Clear(&v);
        switch (t) {
        case eVMT_Double: RV_SetReal(&v, VM_Load<double>(sp)); break;
        case eVMT_Float: RV_SetReal(&v, VM_Load<float>(sp)); break;
        case eVMT_Int: RV_SetReal(&v, VM_Load<int32_t>(sp)); break;
        case eVMT_Long: RV_SetInt64(&v, VM_Load<int64_t>(sp)); break;
        case eVMT_Bool: RV_SetBool(&v, VM_Load<int32_t>(sp) != 0); break;
        case eVMT_Variable: VM_LoadValue(&v, sp); break;
        case eVMT_String:
            // The slot's reference passes to v as it is; no count is added.
            v.pRefString = VM_Load<RefString*>(sp);
            v.kind = KIND_STRING;
            break;
        default: break;
        }
        // The boxed value ends where the typed slot ended: a 4-byte int at sp gives a value at sp
        // - 12.
        sp = sp + bytes - sizeof(RValue);
        VM_StoreValue(sp, &v);
        exec->hasResult = true;
        return sp;
    }
    uint8_t value[16];
    // The value is taken off the stack before the caller is restored. With argc 0 the result slot
    // overlaps the end of the record, so shift and all saved state must also be read before the
    // value is written back.
    memcpy(value, sp, bytes);
    auto* rec = (SVMFrameRecord*)(void*)exec->pStackStart;
    intptr_t shift = rec->argShift;
    int argc;
    RestoreCaller(exec, rec, &argc);
    uint8_t* slot = (uint8_t*)(rec + 1) + sizeof(RValue) * (size_t)argc + shift - sizeof(RValue);
    memcpy(slot, value, bytes);
    if (t == eVMT_Variable) {
        // The value moved from its slot to this one.
        RValue v;
        memcpy(&v, value, sizeof v);
        // Only an array owned by the old slot follows the value; one owned elsewhere keeps its
        // owner.
        if ((v.kind & KIND_MASK) == KIND_ARRAY && v.pRefArray && v.pRefArray->m_pOwner == (RValue*)(void*)sp)
            v.pRefArray->m_pOwner = (RValue*)(void*)slot;
    }
    return slot;
}

VM_HANDLER(DoExit)
{
    // Ending the outermost code this way leaves hasResult unset; ending a called script gives its
    // caller the number 0.
    if (exec->callDepth == 0) {
        exec->pos = exec->codeSize;
        return sp;
    }
    return VM_ReturnZero(exec);
}

VM_HANDLER(DoBranch)
{
    VM_Jump(exec, VM_BranchTarget(exec, op));
    return sp;
}

VM_HANDLER(DoBranchTrue)
{
    if (!VM_CanPop(exec, sp, 4))
        return sp;
    if (VM_Load<int32_t>(sp) != 0)
        VM_Jump(exec, VM_BranchTarget(exec, op));
    // The 4-byte condition is popped whether or not the branch is taken, so both paths go on with
    // the same stack depth.
    return sp + 4;
}

VM_HANDLER(DoBranchFalse)
{
    if (!VM_CanPop(exec, sp, 4))
        return sp;
    if (VM_Load<int32_t>(sp) == 0)
        VM_Jump(exec, VM_BranchTarget(exec, op));
    return sp + 4;
}
