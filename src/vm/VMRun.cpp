// The release loop: runs the ops of the current block (VMOps.h), threaded from one to the next.
// The ops of the common cases work on the stack in place; an op whose case does not hold, and
// every other instruction, goes through the instruction's handler with the run's position
// state set as the handlers expect it. Ops that may call out (built-in functions, variable
// accessors) set that state too, so an error report, an exception or a nested run sees where
// the run is; the rest only move the op pointer.

#include "vm/VMOps.h"

#include "core/GameFlags.h"
#include "core/KZRValue.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "js/JavaScript.h"
#include "vm/VMCallBuiltin.h"
#include "vm/VMHandlers.h"
#include "vm/VMOperands.h"

#include <cmath>

namespace {

bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }
// A value copied by its bytes: nothing counted, and set.
bool IsPlain(const RValue* v) { return !RV_HoldsRef(v) && !IsUnset(v); }
// The same for the kind word of a value slot (which may lie at any 4-byte boundary).
uint32_t SlotKind(const uint8_t* slot) { return VM_Load<uint32_t>(slot + offsetof(RValue, kind)) & KIND_MASK; }
bool HoldsRefKind(uint32_t kind) { return ((kind - 1u) & KIND_MASK) < 4u; }
CInstance* AsInstance(KZObjectBase* obj)
{
    return obj->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(obj) : nullptr;
}
// The instance self is, if it is one.
inline CInstance* SelfInstance(KZObjectBase* self) { return self ? AsInstance(self) : nullptr; }
// What the setter of x (axis 0) or y (axis 1) does with the number d: the instance moves there.
inline void MoveAxis(CInstance* inst, int axis, double d)
{
    if (axis == 0)
        inst->SetPosition((float)d, inst->i_y);
    else
        inst->SetPosition(inst->i_x, (float)d);
}
bool IsNumber(const RValue* v) { return (v->kind & KIND_MASK) == KIND_NUMBER || (v->kind & KIND_MASK) == KIND_BOOL; }

// The slot bytes of an operand class.
constexpr int SIZE_OF[3] = {8, 4, sizeof(RValue)};

// Whether bytes can be pushed at sp without passing limit.
inline bool Room(const uint8_t* sp, const uint8_t* limit, size_t bytes) { return sp - limit >= (ptrdiff_t)bytes; }

// Reads an operand of class C at p as a double; false for a value that is not a number.
template <int C>
inline bool LoadNumber(const uint8_t* p, double* d)
{
    if constexpr (C == VMC_DOUBLE) {
        *d = VM_Load<double>(p);
        return true;
    } else if constexpr (C == VMC_INT) {
        *d = VM_Load<int32_t>(p);
        return true;
    } else {
        // NOTE: a plain copy: the slot is read, not moved, and an array is no number anyway.
        RValue v;
        memcpy(&v, p, sizeof v);
        *d = v.val;
        return IsNumber(&v);
    }
}

// The cell of slot on an object that keeps its variables by slot; null otherwise.
inline RValue* SlotCell(KZObjectBase* obj, int slot)
{
    if (!obj || (obj->m_numSlots == 0 && obj->m_pProperties))
        return nullptr;
    if (obj->m_slots)
        return slot < obj->m_numSlots ? &obj->m_slots[slot] : nullptr;
    return obj->InternalGetKZVar(slot);
}

// The cell of local slot of a run's locals object when it has a slot array; null otherwise.
inline RValue* LocalSlot(KZObjectBase* locals, int slot)
{
    return locals && locals->m_slots && slot < locals->m_numSlots ? &locals->m_slots[slot] : nullptr;
}

} // namespace

void VM_RunOps(VMExec* exec, RValue* result)
{
#define VM_LEFT_LABELS(name) &&name##_KD, &&name##_KI, &&name##_KV
#define VM_CLASS_LABELS(name)                                                                                          \
    &&name##_DD, &&name##_DI, &&name##_DV, &&name##_ID, &&name##_II, &&name##_IV, &&name##_VD, &&name##_VI, &&name##_VV
    static void* const s_labels[VMOP_COUNT] = {
        &&op_handler, &&op_end, &&op_push8, &&op_push4, &&op_push_self, &&op_pop_self, &&op_push_local,
        &&op_pop_local, &&op_push_global, &&op_push_builtin, &&op_pop_builtin, &&op_push_position, &&op_pop_position, &&op_push_access, &&op_pop_access,
        &&op_int_to_value, &&op_pop_raw, &&op_pop_value, &&op_branch, &&op_branch_true, &&op_branch_false,
        &&op_call_builtin, VM_CLASS_LABELS(op_add), VM_CLASS_LABELS(op_sub), VM_CLASS_LABELS(op_mul),
        VM_CLASS_LABELS(op_div), VM_CLASS_LABELS(op_mod), VM_CLASS_LABELS(op_compare), VM_LEFT_LABELS(op_add),
        VM_LEFT_LABELS(op_sub), VM_LEFT_LABELS(op_mul), VM_LEFT_LABELS(op_div), VM_LEFT_LABELS(op_mod),
        VM_LEFT_LABELS(op_compare),
    };
#undef VM_CLASS_LABELS
#undef VM_LEFT_LABELS
    const int savedCount = g_ArgumentCount;
    g_pCurrentExec = exec;
    uint8_t* sp = exec->pStackStart;
    // Pushes below limit go through the handler, whose loop makes room first.
    const uint8_t* limit = exec->pStack + VM_STACK_RESERVE;
    const SVMOp* ip;
    const SVMOp* ops = exec->pOps;
    const uint8_t* stackStart = exec->pStackStart;
    double l, r;

// Sets the run's position state for the op at ip, as the handlers expect it.
#define VM_AT_OP()                                                                                                     \
    do {                                                                                                               \
        exec->current = ip->pos;                                                                                       \
        exec->pos = ip->pos + ip->length;                                                                              \
        exec->nextIndex = (int32_t)(ip - ops) + 1;                                                                     \
    } while (0)
// Before a call out of an op of its own: the instruction an error report names. The rest of the
// position state is set only when the call did not simply succeed (callout_failed).
#define VM_CALLING_OUT() (exec->current = ip->pos)
#define VM_NEXT()                                                                                                      \
    do {                                                                                                               \
        ++ip;                                                                                                          \
        goto* s_labels[ip->op];                                                                                        \
    } while (0)
// Pushes a copy of the plain value in a cell; a missing cell or one holding anything else goes
// to the handler.
#define VM_PUSH_CELL(CELL)                                                                                             \
    do {                                                                                                               \
        const RValue* cell = CELL;                                                                                     \
        if (!cell || !IsPlain(cell) || !Room(sp, limit, sizeof(RValue)))                                               \
            goto op_handler;                                                                                           \
        sp -= sizeof(RValue);                                                                                          \
        VM_CopySlot(sp, cell);                                                                                         \
        VM_NEXT();                                                                                                     \
    } while (0)
#define VM_RESUME()                                                                                                    \
    do {                                                                                                               \
        if (exec->pos >= exec->codeSize)                                                                               \
            goto block_end;                                                                                            \
        ops = exec->pOps;                                                                                              \
        ip = ops + exec->nextIndex;                                                                                    \
        limit = exec->pStack + VM_STACK_RESERVE;                                                                       \
        stackStart = exec->pStackStart;                                                                                \
        goto* s_labels[ip->op];                                                                                        \
    } while (0)

    if (exec->pos >= exec->codeSize)
        goto block_end;
    ip = exec->pos == 0 ? ops : ops + exec->pIndexTable[exec->pos / 4];
    goto* s_labels[ip->op];

op_handler:
    VM_AT_OP();
    if (sp - exec->pStack < VM_STACK_RESERVE) {
        // NOTE: sp goes out through a copy, so that the compiler may keep it in a register.
        uint8_t* moved = sp;
        bool grown = VM_EnsureStack(exec, moved, VM_STACK_RESERVE);
        sp = moved;
        if (!grown)
            goto leave;
    }
    sp = exec->pHandlers[ip - ops](ip->word, sp, exec->pCode + ip->pos + 4, exec);
    goto after_handler;
callout_failed:
    // An error has already moved the run to its end.
    if (!exec->stopped) {
        exec->pos = ip->pos + ip->length;
        exec->nextIndex = (int32_t)(ip - ops) + 1;
    }
after_handler:
    if (g_fDoExceptionUnwind) {
        uint8_t* resumed = sp;
        bool leaves = VM_ExceptionLeaves(exec, resumed);
        sp = resumed;
        if (leaves)
            goto leave;
    }
    VM_RESUME();

op_end:
    exec->pos = exec->codeSize;
block_end:
    if (exec->callDepth <= 0)
        goto leave;
    if (exec->stopped) {
        // NOTE: the calls are unwound, not abandoned, so their locals and arguments go.
        while (exec->callDepth > 0)
            sp = PerformReturn(exec);
        exec->pos = exec->codeSize;
        goto leave;
    }
    // A called script ran past its end: it returns the number 0.
    sp = VM_ReturnZero(exec);
    VM_RESUME();

op_push8:
    if (!Room(sp, limit, 8))
        goto op_handler;
    sp -= 8;
    memcpy(sp, &ip->k, 8);
    VM_NEXT();

op_push4:
    if (!Room(sp, limit, 4))
        goto op_handler;
    sp -= 4;
    VM_Store(sp, ip->a);
    VM_NEXT();

op_push_self:
    VM_PUSH_CELL(SlotCell(exec->pSelf, ip->a));

op_pop_self: {
    RValue* cell = SlotCell(exec->pSelf, ip->a);
    if (!cell || RV_HoldsRef(cell) || stackStart - sp < (ptrdiff_t)sizeof(RValue))
        goto op_handler;
    // NOTE: the slot's bytes go straight to the cell: a copy through a local value makes the
    // compiler write it in halves and read it whole, which stalls.
    const uint32_t kind = SlotKind(sp);
    if (HoldsRefKind(kind) || kind == KIND_UNSET)
        goto op_handler;
    VM_CopySlot(cell, sp);
    sp += sizeof(RValue);
    VM_NEXT();
}

op_push_local:
    VM_PUSH_CELL(LocalSlot(exec->pLocals, ip->a));

op_pop_local: {
    RValue* cell = LocalSlot(exec->pLocals, ip->a);
    if (!cell || RV_HoldsRef(cell) || stackStart - sp < (ptrdiff_t)sizeof(RValue))
        goto op_handler;
    // NOTE: as DoPopLocalVariable, an unset value is stored like any other.
    if (HoldsRefKind(SlotKind(sp)))
        goto op_handler;
    VM_CopySlot(cell, sp);
    sp += sizeof(RValue);
    VM_NEXT();
}

op_push_global:
    // A set global reads the same through pushglb and push.v.
    VM_PUSH_CELL(SlotCell(g_pGlobal, ip->a));

op_push_builtin: {
    // A built-in variable of self reads through its getter, as Variable_GetValue_Direct does.
    KZObjectBase* self = exec->pSelf;
    const RBuiltinVariable& b = builtin_variables[ip->a];
    if (!self || !b.getter || !Room(sp, limit, sizeof(RValue)))
        goto op_handler;
    VM_CALLING_OUT();
    RValue v;
    VM_StartRead(&v);
    const bool ok = b.getter(AsInstance(self), ARRAY_INDEX_NONE, &v);
    if (!ok || IsUnset(&v) || exec->stopped || g_fDoExceptionUnwind) {
        sp = VM_FinishPush(exec, VARIABLE_SCOPE_SELF, ip->a, ok, &v, sp);
        goto callout_failed;
    }
    sp -= sizeof(RValue);
    VM_StoreValue(sp, &v);
    VM_NEXT();
}

op_pop_builtin: {
    // And writes through its setter, as Variable_SetValue_Direct does.
    KZObjectBase* self = exec->pSelf;
    const RBuiltinVariable& b = builtin_variables[ip->a];
    if (!self || !b.getter || stackStart - sp < (ptrdiff_t)sizeof(RValue))
        goto op_handler;
    RValue v;
    VM_LoadValue(&v, sp);
    if (g_fJSGarbageCollection && IsUnset(&v))
        goto op_handler;
    VM_CALLING_OUT();
    g_fIndexOutOfRange = false;
    const bool ok = b.canSet && b.setter && b.setter(AsInstance(self), ARRAY_INDEX_NONE, &v);
    sp += sizeof(RValue);
    if (!ok || g_fIndexOutOfRange || exec->stopped || g_fDoExceptionUnwind) {
        sp = VM_FinishStore(exec, VARIABLE_SCOPE_SELF, ip->a, ok, &v, sp);
        goto callout_failed;
    }
    FREE_RValue(&v);
    VM_NEXT();
}

op_push_position: {
    CInstance* inst = SelfInstance(exec->pSelf);
    if (!inst || !Room(sp, limit, sizeof(RValue)))
        goto op_handler;
    RValue v;
    RV_SetReal(&v, ip->a ? inst->i_y : inst->i_x);
    sp -= sizeof(RValue);
    VM_Store(sp, v);
    VM_NEXT();
}

op_pop_position: {
    // A number; anything else is converted or refused by the setter, in the handler.
    CInstance* inst = SelfInstance(exec->pSelf);
    if (!inst || stackStart - sp < (ptrdiff_t)sizeof(RValue) || SlotKind(sp) != KIND_NUMBER)
        goto op_handler;
    const double d = VM_Load<double>(sp);
    sp += sizeof(RValue);
    MoveAxis(inst, ip->a, d);
    VM_NEXT();
}

op_push_access:
    if (!Room(sp, limit, sizeof(RValue)))
        goto op_handler;
    VM_CALLING_OUT();
    sp = VM_PushDecoded(exec, ip->b, ip->a, sp);
    if (g_fDoExceptionUnwind || exec->stopped)
        goto callout_failed;
    VM_NEXT();

op_pop_access:
    VM_CALLING_OUT();
    sp = VM_PopDecoded(exec, ip->b, ip->a, sp);
    if (g_fDoExceptionUnwind || exec->stopped)
        goto callout_failed;
    VM_NEXT();

op_pop_raw:
    if (stackStart - sp < ip->a)
        goto op_handler;
    sp += ip->a;
    VM_NEXT();

op_pop_value: {
    // An unset value is an error, a counted one has its reference to drop: both in the handler.
    const uint32_t kind = SlotKind(sp);
    if (stackStart - sp < (ptrdiff_t)sizeof(RValue) || HoldsRefKind(kind) || kind == KIND_UNSET)
        goto op_handler;
    sp += sizeof(RValue);
    VM_NEXT();
}

op_int_to_value: {
    if (stackStart - sp < 4 || !Room(sp, limit, sizeof(RValue) - 4))
        goto op_handler;
    RValue v;
    RV_SetReal(&v, VM_Load<int32_t>(sp));
    sp -= sizeof(RValue) - 4;
    VM_Store(sp, v);
    VM_NEXT();
}

// The computing ops, one block per pair of operand classes (D raw double, I raw integer, V a
// value that must hold a number). The operands are read as doubles, right on top; a result of
// arithmetic is a value when a value took part, else a raw double (two raw integers follow
// their own rules, in the handler). CHECK may send a case to the handler.
#define VM_CLASS_D VMC_DOUBLE
#define VM_CLASS_I VMC_INT
#define VM_CLASS_V VMC_VALUE
#define VM_COMPUTE(name, L, R, CHECK, RESULT)                                                                          \
    name##_##L##R : {                                                                                                  \
        [[maybe_unused]] constexpr int lc = VM_CLASS_##L, rc = VM_CLASS_##R;                                           \
        constexpr ptrdiff_t sizeR = SIZE_OF[rc], sizeL = SIZE_OF[lc];                                                  \
        if (stackStart - sp < sizeR + sizeL || !LoadNumber<rc>(sp, &r) || !LoadNumber<lc>(sp + sizeR, &l))             \
            goto op_handler;                                                                                           \
        CHECK;                                                                                                         \
        uint8_t* out = sp + sizeR + sizeL;                                                                             \
        RESULT;                                                                                                        \
        VM_NEXT();                                                                                                     \
    }
// A value result that the next instruction stores in a variable of self goes straight there
// when that store's own form would take it (the cell holds nothing counted; self is an
// instance for its position).
#define VM_ARITHMETIC_RESULT(EXPR)                                                                                     \
    if constexpr (lc == VMC_VALUE || rc == VMC_VALUE) {                                                                \
        const double x = EXPR;                                                                                         \
        if (ip[1].op == VMOP_POP_SELF) {                                                                               \
            RValue* cell = SlotCell(exec->pSelf, ip[1].a);                                                             \
            if (cell && !RV_HoldsRef(cell)) {                                                                          \
                RV_SetReal(cell, x);                                                                                   \
                sp = out;                                                                                              \
                ++ip;                                                                                                  \
                VM_NEXT();                                                                                             \
            }                                                                                                          \
        } else if (ip[1].op == VMOP_POP_POSITION) {                                                                    \
            if (CInstance* inst = SelfInstance(exec->pSelf)) {                                                         \
                MoveAxis(inst, ip[1].a, x);                                                                            \
                sp = out;                                                                                              \
                ++ip;                                                                                                  \
                VM_NEXT();                                                                                             \
            }                                                                                                          \
        }                                                                                                              \
        RValue v;                                                                                                      \
        RV_SetReal(&v, x);                                                                                             \
        sp = out - sizeof(RValue);                                                                                     \
        VM_Store(sp, v);                                                                                               \
    } else {                                                                                                           \
        sp = out - 8;                                                                                                  \
        VM_Store(sp, (double)(EXPR));                                                                                  \
    }
#define VM_INTEGERS_TO_HANDLER                                                                                         \
    if constexpr (lc == VMC_INT && rc == VMC_INT)                                                                      \
        goto op_handler
// A divisor that is not a raw integer must be at least 1e-10 away from 0; the handler reports
// the ones that are not.
#define VM_MOD_CHECK                                                                                                   \
    VM_INTEGERS_TO_HANDLER;                                                                                            \
    if (rc == VMC_INT ? r == 0.0 : !(std::fabs(r) >= 1e-10))                                                           \
        goto op_handler
#define VM_ALL_CLASSES(name, CHECK, RESULT)                                                                            \
    VM_COMPUTE(name, D, D, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, D, I, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, D, V, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, I, D, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, I, I, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, I, V, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, V, D, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, V, I, CHECK, RESULT)                                                                              \
    VM_COMPUTE(name, V, V, CHECK, RESULT)

// The fused form: the constant k is the right operand, the left one is on top; the op of the
// push is left for the computation's, which follows it.
#define VM_COMPUTE_CONSTANT(name, L, CHECK, RESULT)                                                                    \
    name##_K##L : {                                                                                                    \
        [[maybe_unused]] constexpr int lc = VM_CLASS_##L, rc = VMC_DOUBLE;                                             \
        constexpr ptrdiff_t sizeL = SIZE_OF[lc];                                                                       \
        r = ip->k.d;                                                                                                   \
        if (stackStart - sp < sizeL || !LoadNumber<lc>(sp, &l))                                                        \
            goto op_handler;                                                                                           \
        /* Only a raw integer's result takes more room than the integer did. */                                        \
        if (lc == VMC_INT && !Room(sp, limit, 4))                                                                      \
            goto op_handler;                                                                                           \
        CHECK;                                                                                                         \
        uint8_t* out = sp + sizeL;                                                                                     \
        ++ip;                                                                                                          \
        RESULT;                                                                                                        \
        VM_NEXT();                                                                                                     \
    }
#define VM_OPERATION(name, CHECK, RESULT)                                                                              \
    VM_ALL_CLASSES(name, CHECK, RESULT)                                                                                \
    VM_COMPUTE_CONSTANT(name, D, CHECK, RESULT)                                                                        \
    VM_COMPUTE_CONSTANT(name, I, CHECK, RESULT)                                                                        \
    VM_COMPUTE_CONSTANT(name, V, CHECK, RESULT)

    VM_OPERATION(op_add, VM_INTEGERS_TO_HANDLER, VM_ARITHMETIC_RESULT(l + r))
    VM_OPERATION(op_sub, VM_INTEGERS_TO_HANDLER, VM_ARITHMETIC_RESULT(l - r))
    VM_OPERATION(op_mul, VM_INTEGERS_TO_HANDLER, VM_ARITHMETIC_RESULT(l * r))
    VM_OPERATION(op_div, VM_INTEGERS_TO_HANDLER, VM_ARITHMETIC_RESULT(l / r))
    VM_OPERATION(op_mod, VM_MOD_CHECK, VM_ARITHMETIC_RESULT(VM_Mod(l, r)))
    VM_OPERATION(op_compare, (void)0, sp = out - 4; VM_Store(sp, (int32_t)VM_Tolerant(ip->b, l - r, g_QSLMathEpsilon)))

#undef VM_CLASS_D
#undef VM_CLASS_I
#undef VM_CLASS_V
#undef VM_COMPUTE
#undef VM_ARITHMETIC_RESULT
#undef VM_INTEGERS_TO_HANDLER
#undef VM_MOD_CHECK
#undef VM_ALL_CLASSES
#undef VM_COMPUTE_CONSTANT
#undef VM_OPERATION

op_branch:
    ip = ops + ip->a;
    goto* s_labels[ip->op];

op_branch_true:
op_branch_false: {
    if (stackStart - sp < 4)
        goto op_handler;
    const bool taken = (VM_Load<int32_t>(sp) != 0) == (ip->op == VMOP_BRANCH_TRUE);
    sp += 4;
    ip = taken ? ops + ip->a : ip + 1;
    goto* s_labels[ip->op];
}

op_call_builtin:
    // The op's built-in takes at most a arguments (checked when the op was made): those on the
    // stack serve as its array unless they are misaligned, too few or the call is profiled. The
    // result of a call without arguments is a push.
    if (g_bProfile || (uintptr_t)sp % alignof(RValue) != 0 || stackStart - sp < (ptrdiff_t)sizeof(RValue) * ip->a ||
        !Room(sp, limit, sizeof(RValue)))
        goto op_handler;
    VM_CALLING_OUT();
    sp = VM_CallBuiltinInPlace(&the_functions[ip->b], ip->a, sp, exec);
    if (g_fDoExceptionUnwind || exec->stopped)
        goto callout_failed;
    VM_NEXT();

#undef VM_AT_OP
#undef VM_CALLING_OUT
#undef VM_NEXT
#undef VM_RESUME
#undef VM_PUSH_CELL

leave:
    VM_EndLoop(exec, result, sp, savedCount);
}
