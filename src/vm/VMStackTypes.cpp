// The stack-slot check of a block at load. The stack is modelled slot by slot with the kind of
// each slot: a 4-byte number, an 8-byte number, a value, a string holder's pointer or a
// with-frame's word. Numbers of one width are the same bits to every handler (no pointer is
// chosen through them), so the kinds tell apart exactly what a handler could take for a
// pointer or a slot of another size. A 32-bit constant keeps its number, since a variable
// access whose instance comes from the stack reads more slots for some instance codes.
//
// The walk goes over basic blocks from a worklist: each jump target keeps the stack that the
// paths reaching it leave, merged; where paths disagree on a slot's kind the slot is mixed, and
// nothing may read it as any kind. Paths that meet must leave stacks of the same depth and slot
// sizes. An exception handler is entered with the exception value on top of the stack as it was
// at its try hook's call, below the call's arguments: each call of the try hook whose two
// arguments (catch and finally position) are constants on every path links the positions it
// names, which then meet that stack with a value on top, as a jump would; several tries naming
// one handler, or normal flow reaching it, merge as any join. The linked entries and the calls
// are marked, and a try record accepts a position only from a marked call and at a marked entry.
// Code that neither a path from the start nor a link reaches never runs and is not walked.

#include "vm/VMStackTypes.h"

#include "core/Functions.h"
#include "core/VariableNames.h"
#include "js/Exceptions.h"
#include "vm/VMBuffer.h"
#include "vm/VMOperands.h"

#include <cstring>
#include <vector>

namespace {

enum eKind : uint8_t { K_N4, K_N8, K_VALUE, K_STRING, K_FRAME, K_MIXED };

struct SSlot {
    uint8_t kind;
    uint8_t size;
    bool known; // a 32-bit constant, value below
    int32_t value;
};

constexpr uint8_t SIZE_OF[K_MIXED] = {4, 8, 16, (uint8_t)sizeof(void*), (uint8_t)sizeof(intptr_t)};

// Deepest stack the model follows, and the slots it may store at jump targets in all, plus so
// many per word of the block (a bound on the work a hostile block can ask for; compiled code,
// whose stacks are shallow where paths meet, stays far below both).
constexpr size_t DEPTH_LIMIT = 65536;
constexpr size_t STORED_LIMIT = (size_t)1 << 23;
constexpr size_t STORED_PER_WORD = 8;

constexpr int SCOPE_KEYED = -10;

const char* const READS_OTHER = "the instruction reads a stack slot of another type than the paths leave there";
// Not an error: a read past the bottom of a complete stack stops the run with the handler's
// "VM stack underflow", so the path ends there.
const char* const UNDERFLOW = "the stack underflows";
// Not an error either: a type whose handler always stops the run with an interpreter error.
const char* const STOPS = "the handler refuses the type at run time";
const char* const BAD_TYPE = "the instruction's type is not one it takes";

// The kind a slot of type t has; false for a type that takes no slot on the stack.
bool KindOf(int t, uint8_t* kind)
{
    switch (t) {
    case eVMT_Double:
    case eVMT_Long:
        *kind = K_N8;
        return true;
    case eVMT_Float:
    case eVMT_Int:
    case eVMT_Bool:
        *kind = K_N4;
        return true;
    case eVMT_Variable:
        *kind = K_VALUE;
        return true;
    case eVMT_String:
        *kind = K_STRING;
        return true;
    default:
        return false;
    }
}

// Operand types of the computing instructions: a slot type, or undefined (no slot).
bool Computable(int t) { return (t >= eVMT_Double && t <= eVMT_String) || t == eVMT_Undefined; }

uint32_t Word(const uint8_t* p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

bool IsLeave(uint32_t op) { return ((op >> 16) & 0xFF) == 0xF0; }

// The byte a branch, pushenv or (jumping) popenv goes to; -1 for any other instruction.
int64_t Target(uint32_t op, uint32_t pos)
{
    if (op >= 0xFF000000u)
        return -1;
    switch (VM_Opcode(op)) {
    case eVMO_Branch:
    case eVMO_BranchTrue:
    case eVMO_BranchFalse:
    case eVMO_PushEnv:
        break;
    case eVMO_PopEnv:
        if (IsLeave(op))
            return -1;
        break;
    default:
        return -1;
    }
    return (int64_t)pos + 4 * (int64_t)VM_Offset23(op);
}

// True when op calls the try hook by its function index (the function table decides, as it
// does for the run).
bool CallsTryHook(uint32_t op, const uint8_t* operand)
{
    if (op >= 0xFF000000u || VM_Opcode(op) != eVMO_Call || VM_Type1(op) != eVMT_Int || !VM_HasOperand(op))
        return false;
    const int32_t f = (int32_t)Word(operand);
    return the_functions && f >= 0 && f < the_numb && f < CALL_INDEX_SCRIPT && the_functions[f].function == F_JSTryHook;
}

// The 32-bit constant an instruction pushes; false for any other instruction.
bool PushesConstant(uint32_t op, const uint8_t* operand, int32_t* value)
{
    if (op >= 0xFF000000u)
        return false;
    if (VM_Opcode(op) == eVMO_PushImmediate || (VM_Opcode(op) == eVMO_Push && VM_Type1(op) == eVMT_Immediate)) {
        *value = VM_Imm16(op);
        return true;
    }
    if (VM_Opcode(op) == eVMO_Push && VM_Type1(op) == eVMT_Int) {
        *value = (int32_t)Word(operand);
        return true;
    }
    return false;
}

// True when a two-operand opcode computes by the object mode's rules in this mode.
bool ObjectMode(int opcode, int mode)
{
    switch (opcode) {
    case eVMO_Add:
        return mode == 1 || mode == 2;
    case eVMO_Rem:
        return false;
    case eVMO_Sub:
    case eVMO_Mul:
    case eVMO_Div:
    case eVMO_Mod:
        return mode == 1;
    default:
        return mode != 0;
    }
}

// The slot the plain form of a two-operand instruction leaves (sized as VM_ResultSize sizes
// it); false when it leaves none.
bool PlainResult(int opcode, int right, int left, uint8_t* kind)
{
    switch (VM_ResultSize(left, right, VM_PlainSlots(opcode))) {
    case 4:
        *kind = K_N4;
        return true;
    case 8:
        // Only the string rules leave a holder, and they have a string on the right.
        *kind = right == eVMT_String ? K_STRING : K_N8;
        return true;
    case 16:
        *kind = K_VALUE;
        return true;
    default:
        return false;
    }
}

class CStackTypes {
public:
    CStackTypes(const uint8_t* code, uint32_t size) : m_code(code), m_size(size), m_at(size / 4, -1), m_marks(size / 4, 0) {}

    const char* Run(uint32_t* at, uint8_t* handlers)
    {
        std::vector<uint8_t> starts(m_size / 4, 0);
        for (uint32_t pos = 0; pos < m_size; pos += VM_InstructionLength(Word(m_code + pos))) {
            const uint32_t op = Word(m_code + pos);
            const int64_t target = Target(op, pos);
            starts[pos / 4] = 1;
            if (target >= 0 && target < m_size)
                Leader((uint32_t)target);
            if (op < 0xFF000000u && VM_Opcode(op) == eVMO_PushEnv && pos + 4 < m_size)
                Leader(pos + 4);
        }
        // A try hook's positions are constants the block pushes, so every constant that names
        // an instruction start may be a handler's entry, which is met as a jump target is.
        // NOTE: the walk knows no numbers but these constants, so no link names another place.
        for (uint32_t pos = 0; pos < m_size; pos += VM_InstructionLength(Word(m_code + pos))) {
            int32_t value;
            if (PushesConstant(Word(m_code + pos), m_code + pos + 4, &value) && value >= 0 && (uint32_t)value < m_size &&
                value % 4 == 0 && starts[(uint32_t)value / 4])
                Leader((uint32_t)value);
        }
        Leader(0);
        std::vector<SSlot> start;
        if (const char* why = Meet(0, start, at))
            return why;
        if (const char* why = Drain(at))
            return why;
        if (handlers)
            for (uint32_t i = 0; i < m_size / 4; ++i)
                handlers[i] = m_marks[i];
        return nullptr;
    }

private:
    struct SEntry {
        bool seen = false;
        bool queued = false;
        std::vector<SSlot> stack;
    };

    void Leader(uint32_t pos)
    {
        if (m_at[pos / 4] < 0) {
            m_at[pos / 4] = (int32_t)m_entries.size();
            m_entries.emplace_back();
        }
    }

    // Brings a path's stack to the jump target pos, queueing the target when its stack changed.
    const char* Meet(uint32_t pos, const std::vector<SSlot>& stack, uint32_t* at)
    {
        SEntry& e = m_entries[(size_t)m_at[pos / 4]];
        bool changed = false;
        if (!e.seen) {
            e.seen = true;
            e.stack = stack;
            changed = true;
        } else {
            if (e.stack.size() != stack.size()) {
                *at = pos;
                return "paths that meet here leave stacks of different depths";
            }
            for (size_t i = 0; i < stack.size(); ++i) {
                SSlot& mine = e.stack[i];
                const SSlot& theirs = stack[i];
                if (mine.size != theirs.size) {
                    *at = pos;
                    return "paths that meet here leave stack slots of different sizes";
                }
                if (mine.kind != theirs.kind && mine.kind != K_MIXED) {
                    mine.kind = K_MIXED;
                    mine.known = false;
                    changed = true;
                }
                if (mine.known && (!theirs.known || theirs.value != mine.value)) {
                    mine.known = false;
                    changed = true;
                }
            }
        }
        if (changed) {
            m_stored += stack.size() + 1;
            if (m_stored > STORED_LIMIT + STORED_PER_WORD * (m_size / 4)) {
                *at = pos;
                return "the bytecode's stack is too deep at too many jump targets";
            }
            if (!e.queued) {
                e.queued = true;
                m_work.push_back(pos);
            }
        }
        return nullptr;
    }

    const char* Drain(uint32_t* at)
    {
        while (!m_work.empty()) {
            const uint32_t pos = m_work.back();
            m_work.pop_back();
            SEntry& e = m_entries[(size_t)m_at[pos / 4]];
            e.queued = false;
            m_stack = e.stack;
            if (const char* why = Walk(pos, at))
                return why;
        }
        return nullptr;
    }

    // Walks from the jump target pos to the next one (which the path meets) or the path's end.
    const char* Walk(uint32_t pos, uint32_t* at)
    {
        for (bool first = true; pos < m_size; first = false) {
            if (!first && m_at[pos / 4] >= 0)
                return Meet(pos, m_stack, at);
            *at = pos;
            const uint32_t op = Word(m_code + pos);
            const uint32_t length = VM_InstructionLength(op);
            bool goesOn = true;
            if (const char* why = Step(pos, op, &goesOn, at))
                return why == UNDERFLOW || why == STOPS ? nullptr : why;
            if (m_stack.size() > DEPTH_LIMIT) {
                *at = pos;
                return "the bytecode's stack grows too deep";
            }
            if (!goesOn)
                return nullptr;
            pos += length;
        }
        return nullptr;
    }

    // Takes the top slot as kind.
    const char* Pop(uint8_t kind, SSlot* taken = nullptr)
    {
        if (m_stack.empty())
            return UNDERFLOW;
        if (m_stack.back().kind != kind)
            return READS_OTHER;
        if (taken)
            *taken = m_stack.back();
        m_stack.pop_back();
        return nullptr;
    }
    const char* PopType(int t)
    {
        uint8_t kind;
        if (!KindOf(t, &kind))
            return BAD_TYPE;
        return Pop(kind);
    }
    void Push(uint8_t kind, bool known = false, int32_t value = 0) { m_stack.push_back(SSlot{kind, SIZE_OF[kind], known, value}); }
    // Takes whole slots of exactly bytes bytes from the top, into *taken (top last).
    const char* PopBytes(size_t bytes, std::vector<SSlot>* taken)
    {
        size_t got = 0;
        size_t i = m_stack.size();
        while (got < bytes) {
            if (i == 0)
                return UNDERFLOW;
            got += m_stack[--i].size;
        }
        if (got != bytes)
            return "the instruction moves part of a stack slot";
        if (taken)
            taken->assign(m_stack.begin() + (ptrdiff_t)i, m_stack.end());
        m_stack.resize(i);
        return nullptr;
    }

    // The stack reads of a variable access: the array index and the instance when the word
    // does not hold them, then the object (and key) of the property scopes.
    const char* Access(uint32_t op, const uint8_t* operand)
    {
        int64_t scope = VM_Imm16(op);
        bool fromStack = false;
        if (VM_HasOperand(op)) {
            const uint32_t ref = Word(operand);
            if (!(ref & VM_REF_NO_INDEX))
                if (const char* why = Pop(K_N4))
                    return why;
            if (!(ref & VM_REF_SCOPE_IN_WORD)) {
                SSlot instance;
                if (const char* why = Pop(K_N4, &instance))
                    return why;
                fromStack = true;
                if (!instance.known)
                    return nullptr; // NOTE: the handler refuses a property scope from the stack.
                scope = instance.value;
            }
            if (ref & VM_REF_ADD_ID)
                scope += VARIABLE_ID_USER;
        }
        const bool property = scope == VARIABLE_SCOPE_STACKTOP || scope == SCOPE_KEYED;
        if (property && fromStack)
            return "a property scope is taken from the stack";
        if (property)
            if (const char* why = Pop(K_VALUE))
                return why;
        if (scope == SCOPE_KEYED)
            return Pop(K_VALUE);
        return nullptr;
    }

    // The store forms: value on top (first type int), reference on top (first type variable)
    // with the delete and undefined forms, and the rotation (first type immediate).
    const char* Store(uint32_t op, const uint8_t* operand)
    {
        const int t1 = VM_Type1(op), t2 = VM_Type2(op);
        const bool storable = t2 != eVMT_Float && t2 <= eVMT_String;
        if (t1 == eVMT_Immediate)
            return Rotate(op);
        if (t1 == eVMT_Int) {
            if (!storable)
                return STOPS;
            if (const char* why = PopType(t2))
                return why;
            return Access(op, operand);
        }
        if (t1 != eVMT_Variable)
            return STOPS;
        if (const char* why = Access(op, operand))
            return why;
        if (t2 == eVMT_Delete) {
            Push(K_VALUE);
            return nullptr;
        }
        if (t2 == eVMT_Undefined)
            return nullptr;
        return storable ? PopType(t2) : STOPS;
    }

    // The top slot (of the second type) moves under the 4k bytes below it; then 4m bytes go.
    const char* Rotate(uint32_t op)
    {
        const int k = (int8_t)(op & 0xFF), m = (int8_t)((op >> 8) & 0xFF);
        uint8_t kind;
        if (k < 0 || m < 0)
            return STOPS;
        if (!KindOf(VM_Type2(op), &kind))
            return BAD_TYPE;
        SSlot top;
        if (const char* why = Pop(kind, &top))
            return why;
        std::vector<SSlot> moved;
        if (const char* why = PopBytes(4 * (size_t)k, &moved))
            return why;
        m_stack.push_back(top);
        m_stack.insert(m_stack.end(), moved.begin(), moved.end());
        return PopBytes(4 * (size_t)m, nullptr);
    }

    // The duplicate and swap forms: the slots they copy or move must all be of their type.
    const char* Duplicate(uint32_t op)
    {
        const int t = (int)((op >> 16) & 0xFF);
        if ((op >> 8) & 0xFF) {
            if (t != eVMT_Variable)
                return BAD_TYPE;
            const size_t n = ((op >> 4) & 0xF) + (op & 0xF);
            for (size_t i = 0; i < n; ++i)
                if (i >= m_stack.size() || m_stack[m_stack.size() - 1 - i].kind != K_VALUE)
                    return i < m_stack.size() ? READS_OTHER : UNDERFLOW;
            // Values trade places: the kinds stay, the numbers are no longer known.
            for (size_t i = 0; i < n; ++i)
                m_stack[m_stack.size() - 1 - i].known = false;
            return nullptr;
        }
        uint8_t kind;
        if (!KindOf(t, &kind))
            return BAD_TYPE;
        const size_t n = (op & 0xFF) + 1;
        if (m_stack.size() < n)
            return UNDERFLOW;
        const size_t from = m_stack.size() - n;
        for (size_t i = from; i < from + n; ++i)
            if (m_stack[i].kind != kind)
                return READS_OTHER;
        for (size_t i = from; i < from + n; ++i) {
            const SSlot copy = m_stack[i];
            m_stack.push_back(copy);
        }
        return nullptr;
    }

    const char* Compute(uint32_t op)
    {
        const int opcode = VM_Opcode(op), t1 = VM_Type1(op), t2 = VM_Type2(op);
        if (!Computable(t1) || !Computable(t2))
            return BAD_TYPE;
        uint8_t k1, k2;
        if (KindOf(t1, &k1))
            if (const char* why = Pop(k1))
                return why;
        if (KindOf(t2, &k2))
            if (const char* why = Pop(k2))
                return why;
        uint8_t result;
        if (ObjectMode(opcode, VM_Mode(op)))
            Push(K_VALUE);
        else if (PlainResult(opcode, t1, t2, &result))
            Push(result);
        return nullptr;
    }

    const char* Unary(uint32_t op)
    {
        const int t = VM_Type1(op), mode = VM_Mode(op);
        uint8_t kind;
        if (mode == 1 || mode == 2) {
            if (!Computable(t))
                return BAD_TYPE;
            if (KindOf(t, &kind))
                if (const char* why = Pop(kind))
                    return why;
            Push(VM_Opcode(op) == eVMO_Not && mode == 1 ? K_N4 : K_VALUE);
            return nullptr;
        }
        // In place: the slot keeps its kind.
        if (!KindOf(t, &kind))
            return BAD_TYPE;
        if (const char* why = Pop(kind))
            return why;
        Push(kind);
        return nullptr;
    }

    const char* Convert(uint32_t op)
    {
        const int src = VM_Type1(op), dst = VM_Type2(op);
        uint8_t from, to;
        if (VM_Mode(op) != 0 && (op & 0x300u)) {
            if (!Computable(src))
                return BAD_TYPE;
            if (KindOf(src, &from))
                if (const char* why = Pop(from))
                    return why;
            Push((op & 0x100u) ? K_N4 : K_VALUE);
            return nullptr;
        }
        if (src > eVMT_String || dst > eVMT_String)
            return STOPS;
        if (!KindOf(src, &from) || !KindOf(dst, &to))
            return BAD_TYPE;
        SSlot taken;
        if (const char* why = Pop(from, &taken))
            return why;
        // An int kept as an int or made a value keeps its number (a try hook's positions).
        Push(to, src == eVMT_Int && (dst == eVMT_Int || dst == eVMT_Variable) && taken.known, taken.value);
        return nullptr;
    }

    // A jump to a target, walked later unless it brings nothing new.
    const char* Jump(int64_t target, uint32_t* at)
    {
        if (target >= (int64_t)m_size)
            return nullptr; // the block's end
        return Meet((uint32_t)target, m_stack, at);
    }

    // A call of the try hook with argc arguments at pos: when its catch and finally positions
    // (the two on top) are constants, the handlers they name meet the stack below the
    // arguments with the exception's value on top, and the call is marked. The stack at a call
    // only loses what it knows as paths merge, so the last walk over the call decides its mark.
    const char* LinkTry(uint32_t pos, size_t argc, uint32_t* at)
    {
        m_marks[pos / 4] &= (uint8_t)~VM_MARK_TRY;
        if (argc < 2 || m_stack.size() < argc)
            return nullptr;
        const SSlot& catchPos = m_stack[m_stack.size() - 1];
        const SSlot& finallyPos = m_stack[m_stack.size() - 2];
        if (catchPos.kind != K_VALUE || finallyPos.kind != K_VALUE || !catchPos.known || !finallyPos.known)
            return nullptr;
        m_marks[pos / 4] |= VM_MARK_TRY;
        std::vector<SSlot> entry(m_stack.begin(), m_stack.end() - (ptrdiff_t)argc);
        entry.push_back(SSlot{K_VALUE, 16, false, 0});
        for (const int32_t target : {catchPos.value, finallyPos.value}) {
            // Any other position is no handler at run time.
            if (target < 0 || (uint32_t)target >= m_size || target % 4 != 0 || m_at[(uint32_t)target / 4] < 0)
                continue;
            m_marks[(uint32_t)target / 4] |= VM_MARK_HANDLER;
            if (const char* why = Meet((uint32_t)target, entry, at))
                return why;
        }
        return nullptr;
    }

    // One instruction: the stack it leaves, and whether the path goes on after it.
    const char* Step(uint32_t pos, uint32_t op, bool* goesOn, uint32_t* at)
    {
        const uint8_t* operand = m_code + pos + 4;
        const int t1 = VM_Type1(op), t8 = (int)((op >> 16) & 0xFF);
        if (op >= 0xFF000000u) {
            // Break words: the index check reads the 32-bit index on top; the rest do nothing.
            if (VM_Imm16(op) != -1)
                return nullptr;
            if (m_stack.empty())
                return UNDERFLOW;
            return m_stack.back().kind == K_N4 ? nullptr : READS_OTHER;
        }
        switch (VM_Opcode(op)) {
        case eVMO_Push:
            switch (t1) {
            case eVMT_Int:
                Push(K_N4, true, (int32_t)Word(operand));
                return nullptr;
            case eVMT_Immediate:
                Push(K_N4, true, VM_Imm16(op));
                return nullptr;
            case eVMT_WatchString:
                Push(K_STRING);
                return nullptr;
            case eVMT_Variable:
                if (const char* why = Access(op, operand))
                    return why;
                Push(K_VALUE);
                return nullptr;
            default: {
                uint8_t kind;
                if (!KindOf(t1, &kind))
                    return BAD_TYPE;
                Push(kind);
                return nullptr;
            }
            }
        case eVMO_PushLocal:
        case eVMO_PushGlobal:
        case eVMO_PushBuiltin:
            Push(K_VALUE);
            return nullptr;
        case eVMO_PushImmediate:
            Push(K_N4, true, VM_Imm16(op));
            return nullptr;
        case eVMO_Pop:
            return Store(op, operand);
        case eVMO_Dup:
            return Duplicate(op);
        case eVMO_Conv:
            return Convert(op);
        case eVMO_Mul:
        case eVMO_Div:
        case eVMO_Rem:
        case eVMO_Mod:
        case eVMO_Add:
        case eVMO_Sub:
        case eVMO_And:
        case eVMO_Or:
        case eVMO_Xor:
        case eVMO_Shl:
        case eVMO_Shr:
            return Compute(op);
        case eVMO_Neg:
        case eVMO_Not:
            return Unary(op);
        case eVMO_Set: {
            if (VM_Mode(op) == 0 || !Computable(t1) || !Computable(VM_Type2(op)))
                return STOPS;
            uint8_t kind;
            if (KindOf(t1, &kind))
                if (const char* why = Pop(kind))
                    return why;
            if (KindOf(VM_Type2(op), &kind))
                if (const char* why = Pop(kind))
                    return why;
            Push(K_N4);
            return nullptr;
        }
        case eVMO_Branch:
            *goesOn = false;
            return Jump(Target(op, pos), at);
        case eVMO_BranchTrue:
        case eVMO_BranchFalse:
            if (const char* why = Pop(K_N4))
                return why;
            return Jump(Target(op, pos), at);
        case eVMO_Call: {
            int argc = (int)(op & 0xFFFF);
            if (t1 == eVMT_Variable)
                argc += 2; // the callee and this
            else if (t1 != eVMT_Int || !VM_HasOperand(op))
                return STOPS;
            else if (CallsTryHook(op, operand))
                if (const char* why = LinkTry(pos, (size_t)argc, at))
                    return why;
            for (int i = 0; i < argc; ++i)
                if (const char* why = Pop(K_VALUE))
                    return why;
            Push(K_VALUE);
            return nullptr;
        }
        case eVMO_PushEnv:
            if (const char* why = Pop((op & 0x00800000u) ? K_VALUE : K_N4))
                return why;
            Push(K_FRAME);
            return Jump(Target(op, pos), at);
        case eVMO_PopEnv:
            if (m_stack.empty() || m_stack.back().kind != K_FRAME)
                return "the popenv does not find its with-environment on top of the stack";
            if (!IsLeave(op))
                if (const char* why = Jump(Target(op, pos), at))
                    return why;
            m_stack.pop_back();
            return nullptr;
        case eVMO_Ret:
            *goesOn = false;
            return t8 == eVMT_Immediate ? nullptr : PopType(t8);
        case eVMO_Exit:
            *goesOn = false;
            return nullptr;
        default:
            // The discard (and the break opcode below the break words, which runs as it).
            return PopType(t1);
        }
    }

    const uint8_t* m_code;
    uint32_t m_size;
    std::vector<int32_t> m_at;     // by word: the entry of a jump target, or -1
    std::vector<uint8_t> m_marks;  // by word: VM_MARK_HANDLER, VM_MARK_TRY
    std::vector<SEntry> m_entries;
    std::vector<uint32_t> m_work;  // targets whose stacks changed
    std::vector<SSlot> m_stack;    // the walked path's stack, top last
    size_t m_stored = 0;
};

} // namespace

const char* VM_CheckStackTypes(const uint8_t* code, uint32_t size, uint32_t* at, uint8_t* handlers)
{
    if (size == 0)
        return nullptr;
    CStackTypes check(code, size);
    return check.Run(at, handlers);
}
