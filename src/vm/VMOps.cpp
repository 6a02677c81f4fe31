// Builds the release loop's ops of a block: each instruction is read once, here, and given
// the op of its common case with its operands decoded, or the op that runs its handler.

#include "vm/VMOps.h"

#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "vm/VMOperands.h"

#include <cstring>

namespace {

// A variable access whose scope is in the word and that pops no index or instance.
struct SStatic {
    bool known;
    int scope;
    int id;
};

SStatic StaticAccess(uint32_t op, const uint8_t* operand)
{
    if (!VM_HasOperand(op))
        return {false, 0, 0};
    uint32_t ref = VM_Load<uint32_t>(operand);
    if ((ref & (VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD)) != (VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD))
        return {false, 0, 0};
    int scope = VM_Imm16(op) + ((ref & VM_REF_ADD_ID) ? VARIABLE_ID_USER : 0);
    // These scopes take their instances from the stack.
    if (scope == VARIABLE_SCOPE_STACKTOP || scope == -10)
        return {false, 0, 0};
    return {true, scope, (int)(ref & VM_REF_ID_MASK)};
}

// Whether a static access names a registered built-in variable of self.
bool SelfBuiltin(const SStatic& s) { return s.scope == VARIABLE_SCOPE_SELF && s.id >= 0 && s.id < builtin_numb; }

// The axis of self's built-in variable x (0) or y (1) that a static access names; -1 for any
// other access.
int PositionAxis(const SStatic& s)
{
    if (!SelfBuiltin(s) || !builtin_variables[s.id].name)
        return -1;
    const char* name = builtin_variables[s.id].name;
    return strcmp(name, "x") == 0 ? 0 : strcmp(name, "y") == 0 ? 1 : -1;
}

// Whether the variable access of op may reach the locals object: a local scope, or a scope
// that comes from the stack.
bool AccessReachesLocals(uint32_t op, const uint8_t* operand)
{
    int scope = VM_Imm16(op);
    if (VM_HasOperand(op)) {
        uint32_t ref = VM_Load<uint32_t>(operand);
        if (!(ref & VM_REF_SCOPE_IN_WORD))
            return true;
        if (ref & VM_REF_ADD_ID)
            scope += VARIABLE_ID_USER;
    }
    return scope == VARIABLE_SCOPE_LOCAL || scope == -8 || scope == VARIABLE_SCOPE_ENCLOSING_LOCAL || scope == -13;
}

bool ReachesLocals(uint32_t op, const uint8_t* operand)
{
    switch (VM_Opcode(op)) {
    case eVMO_PushLocal:
        return true;
    case eVMO_Push:
        return VM_Type1(op) == eVMT_Variable && AccessReachesLocals(op, operand);
    case eVMO_Pop:
        return VM_Type1(op) != eVMT_Immediate && AccessReachesLocals(op, operand);
    default:
        return false;
    }
}

// The class of a computing operand type; false for a type without a fast form.
bool OperandClass(int type, uint8_t* cls)
{
    switch (type) {
    case eVMT_Double:
        *cls = VMC_DOUBLE;
        return true;
    case eVMT_Int:
        *cls = VMC_INT;
        return true;
    case eVMT_Variable:
        *cls = VMC_VALUE;
        return true;
    default:
        return false;
    }
}

// The instruction number a branch of the instruction at pos goes to (count for the end).
int32_t BranchIndex(const VMBuffer* b, int count, uint32_t op, int32_t pos)
{
    int32_t target = pos + 4 * VM_Offset23(op);
    return target < b->m_size ? b->m_pJumpBuffer[target / 4] : count;
}

void Choose(SVMOp& o, const VMBuffer* b, int count, PFN_VMInstruction handler, const uint8_t* operand)
{
    const uint32_t op = o.word;
    const int t1 = VM_Type1(op), t2 = VM_Type2(op);
    switch (VM_Opcode(op)) {
    case eVMO_Push:
        if (t1 == eVMT_Double || t1 == eVMT_Long) {
            o.op = VMOP_PUSH8;
            memcpy(&o.k, operand, 8);
        } else if (t1 == eVMT_Int || t1 == eVMT_Bool || t1 == eVMT_Float) {
            o.op = VMOP_PUSH4;
            o.a = VM_Load<int32_t>(operand);
        } else if (t1 == eVMT_Immediate) {
            o.op = VMOP_PUSH4;
            o.a = VM_Imm16(op);
        } else if (t1 == eVMT_Variable) {
            SStatic s = StaticAccess(op, operand);
            if (!s.known)
                break;
            const bool user = s.id >= VARIABLE_ID_USER;
            o.op = user && s.scope == VARIABLE_SCOPE_SELF     ? VMOP_PUSH_SELF
                   : user && s.scope == VARIABLE_SCOPE_LOCAL  ? VMOP_PUSH_LOCAL
                   : user && s.scope == VARIABLE_SCOPE_GLOBAL ? VMOP_PUSH_GLOBAL
                   : SelfBuiltin(s)                           ? VMOP_PUSH_BUILTIN
                                                              : VMOP_PUSH_ACCESS;
            const bool slot = o.op == VMOP_PUSH_SELF || o.op == VMOP_PUSH_LOCAL || o.op == VMOP_PUSH_GLOBAL;
            o.a = slot ? s.id - VARIABLE_ID_USER : s.id;
            o.b = s.scope;
            if (const int axis = PositionAxis(s); axis >= 0) {
                o.op = VMOP_PUSH_POSITION;
                o.a = axis;
            }
        }
        break;
    case eVMO_PushLocal:
    case eVMO_PushGlobal: {
        int id = (int)(VM_Load<uint32_t>(operand) & VM_REF_ID_MASK);
        if (id >= VARIABLE_ID_USER) {
            o.op = VM_Opcode(op) == eVMO_PushLocal ? VMOP_PUSH_LOCAL : VMOP_PUSH_GLOBAL;
            o.a = id - VARIABLE_ID_USER;
        }
        break;
    }
    case eVMO_PushImmediate:
        o.op = VMOP_PUSH4;
        o.a = VM_Imm16(op);
        break;
    case eVMO_Pop: {
        // The address-on-top store of a value slot.
        SStatic s = StaticAccess(op, operand);
        if (t1 != eVMT_Variable || t2 != eVMT_Variable || !s.known)
            break;
        const bool user = s.id >= VARIABLE_ID_USER;
        if (handler == DoPopLocalVariable) {
            o.op = VMOP_POP_LOCAL;
            o.a = s.id - VARIABLE_ID_USER;
        } else if (user && s.scope == VARIABLE_SCOPE_SELF) {
            o.op = VMOP_POP_SELF;
            o.a = s.id - VARIABLE_ID_USER;
        } else if (const int axis = PositionAxis(s); axis >= 0) {
            o.op = VMOP_POP_POSITION;
            o.a = axis;
        } else if (SelfBuiltin(s)) {
            o.op = VMOP_POP_BUILTIN;
            o.a = s.id;
        } else {
            o.op = VMOP_POP_ACCESS;
            o.a = s.id;
            o.b = s.scope;
        }
        break;
    }
    case eVMO_PopNull:
        // Break words (top byte 0xFF) keep their handler.
        if (op < 0xFF000000u && (t1 == eVMT_Variable || (t1 <= eVMT_Bool && VM_OperandSize(t1) > 0))) {
            o.op = t1 == eVMT_Variable ? VMOP_POP_VALUE : VMOP_POP_RAW;
            o.a = VM_OperandSize(t1);
        }
        break;
    case eVMO_Conv:
        if (handler == DoConvIntToVariable)
            o.op = VMOP_INT_TO_VALUE;
        break;
    case eVMO_Add:
    case eVMO_Sub:
    case eVMO_Mul:
    case eVMO_Div:
    case eVMO_Mod:
        if (VM_Mode(op) == 0 && OperandClass(t2, &o.left) && OperandClass(t1, &o.right)) {
            static const int computations[] = {VMK_MUL, VMK_DIV, -1, VMK_MOD, VMK_ADD, VMK_SUB};
            o.op = (EVMOp)(VMOP_COMPUTE + 9 * computations[VM_Opcode(op) - eVMO_Mul] + 3 * o.left + o.right);
        }
        break;
    case eVMO_Set:
        if (VM_Mode(op) >= 1 && VM_Mode(op) <= 6 && OperandClass(t2, &o.left) && OperandClass(t1, &o.right)) {
            o.op = (EVMOp)(VMOP_COMPUTE + 9 * VMK_COMPARE + 3 * o.left + o.right);
            o.b = VM_Mode(op);
        }
        break;
    case eVMO_Branch:
    case eVMO_BranchTrue:
    case eVMO_BranchFalse:
        o.op = VM_Opcode(op) == eVMO_Branch ? VMOP_BRANCH : VM_Opcode(op) == eVMO_BranchTrue ? VMOP_BRANCH_TRUE : VMOP_BRANCH_FALSE;
        o.a = BranchIndex(b, count, op, o.pos);
        break;
    case eVMO_Call:
        if (handler == DoCallLibrary) {
            int f = VM_Load<int32_t>(operand);
            // NOTE: a built-in's argument count never changes once it is registered.
            if (f >= 0 && f < the_numb && the_functions[f].argumentCount <= (int)(op & 0xFFFF)) {
                o.op = VMOP_CALL_BUILTIN;
                o.a = (int)(op & 0xFFFF);
                o.b = f;
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

SVMOp* VM_BuildOps(const VMBuffer* b, int count, bool* usesLocals)
{
    auto* ops = (SVMOp*)MemoryManager::Alloc(sizeof(SVMOp) * (size_t)(count + 1), __FILE__, __LINE__, true);
    if (!ops)
        return nullptr;
    *usesLocals = false;
    int32_t pos = 0;
    for (int i = 0; i < count; ++i) {
        SVMOp& o = ops[i];
        o.word = VM_Load<uint32_t>(b->m_pBuffer + pos);
        o.pos = pos;
        o.length = (uint8_t)VM_InstructionLength(o.word);
        o.op = VMOP_HANDLER;
        const uint8_t* operand = b->m_pBuffer + pos + 4;
        *usesLocals = *usesLocals || ReachesLocals(o.word, operand);
        Choose(o, b, count, b->m_pConvertedBuffer[i], operand);
        pos += o.length;
    }
    ops[count].op = VMOP_END;
    ops[count].pos = b->m_size;
    // A double pushed for the computation right after it goes with it.
    for (int i = 0; i + 1 < count; ++i) {
        SVMOp& push = ops[i];
        const SVMOp& next = ops[i + 1];
        if (push.op == VMOP_PUSH8 && VM_Type1(push.word) == eVMT_Double && next.op >= VMOP_COMPUTE &&
            next.op < VMOP_COMPUTE_CONSTANT && next.right == VMC_DOUBLE) {
            const int computation = (next.op - VMOP_COMPUTE) / 9;
            push.op = (EVMOp)(VMOP_COMPUTE_CONSTANT + 3 * computation + next.left);
            push.left = next.left;
            push.b = next.b;
        }
    }
    return ops;
}
