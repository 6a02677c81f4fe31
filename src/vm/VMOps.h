// The release loop's form of a code block: one compact record per instruction, built once when
// the block has passed its check, with what the loop needs already decoded (constants, variable
// slots, branch targets as instruction numbers, the operand types of computing instructions).
// The common cases have ops of their own; an op whose case does not hold when it runs (a value
// that is not a number, an object that keeps its variables by name, too little stack) runs the
// instruction's handler instead, so every rule and message stays the handler's.
#pragma once

#include "vm/VM.h"

#include <cstdint>

// What the loop does for one instruction.
enum EVMOp : uint8_t {
    VMOP_HANDLER,       // the instruction's pre-decoded handler
    VMOP_END,           // past the last instruction: the block ends
    VMOP_PUSH8,         // push the 8 bytes of k (a double or int64 constant)
    VMOP_PUSH4,         // push the 32-bit a (an int, bool or immediate)
    VMOP_PUSH_SELF,     // push self's variable slot a (scope -1, no index)
    VMOP_POP_SELF,      // store the value on top in self's variable slot a
    VMOP_PUSH_LOCAL,    // push local slot a
    VMOP_POP_LOCAL,     // store the value on top in local slot a
    VMOP_PUSH_GLOBAL,   // push global slot a
    VMOP_PUSH_BUILTIN,  // push self's built-in variable a through its getter
    VMOP_POP_BUILTIN,   // store the value on top in self's built-in variable a through its setter
    VMOP_PUSH_POSITION, // push self's x (a = 0) or y (a = 1), read as their getters read them
    VMOP_POP_POSITION,  // store the value on top in self's x (a = 0) or y (a = 1), as their setters do
    VMOP_PUSH_ACCESS,   // push the variable of the decoded access (scope b, id a)
    VMOP_POP_ACCESS,    // store the value on top through the decoded access (scope b, id a)
    VMOP_INT_TO_VALUE,  // the 32-bit integer on top becomes a number value
    VMOP_POP_RAW,       // discard the a bytes of a raw slot on top
    VMOP_POP_VALUE,     // discard the value on top
    VMOP_BRANCH,        // on to instruction a
    VMOP_BRANCH_TRUE,   // pop a 32-bit value; on to instruction a when it is not 0
    VMOP_BRANCH_FALSE,
    VMOP_CALL_BUILTIN,  // built-in function b with a arguments
    // Plain arithmetic and comparison (kind b) of two numbers: VMOP_COMPUTE + 9 x the
    // computation + 3 x the left operand's class + the right one's.
    VMOP_COMPUTE,
    // A push of the double k and the computation that takes it as its right operand, fused:
    // VMOP_COMPUTE_CONSTANT + 3 x the computation + the left operand's class. The computation
    // keeps its own op after this one, which a jump may reach.
    VMOP_COMPUTE_CONSTANT = VMOP_COMPUTE + 6 * 9,
    VMOP_COUNT = VMOP_COMPUTE_CONSTANT + 6 * 3
};

// The computations of VMOP_COMPUTE.
enum EVMComputation : int { VMK_ADD, VMK_SUB, VMK_MUL, VMK_DIV, VMK_MOD, VMK_COMPARE };

// Operand classes of the computing ops: a raw double, a raw 32-bit integer, or a value slot
// (which must hold a number or a bool when the op runs).
enum EVMOperandClass : uint8_t { VMC_DOUBLE, VMC_INT, VMC_VALUE };

struct SVMOp {
    EVMOp op;
    uint8_t left;     // computing ops: the left operand's class
    uint8_t right;    // and the right one's
    uint8_t length;   // bytes of the instruction
    int32_t a;
    int32_t b;
    int32_t pos;      // byte offset of the instruction
    uint32_t word;    // the instruction word
    uint32_t unused;
    union {
        double d;
        int64_t l;
    } k;
};
static_assert(sizeof(SVMOp) == 32, "an op is half a cache line");

class VMBuffer;
// Builds the ops of a sound block (its handler and index tables built): count + 1 records, the
// last VMOP_END; null when memory ran out. *usesLocals: whether any instruction may reach the
// run's locals object.
SVMOp* VM_BuildOps(const VMBuffer* buffer, int count, bool* usesLocals);

// The release loop over the ops of the run's blocks.
void VM_RunOps(VMExec* exec, RValue* result);
