// The kind check of watch bytecode: the code is walked path by path with a model of the stack
// in which each slot is one of four kinds (a 4-byte number, an 8-byte number, a value, a string
// holder), every instruction takes the kinds its handler reads and leaves the kinds it writes,
// and paths that meet must bring the same stack. A 32-bit slot pushed as a constant keeps its
// number, because a variable access whose instance comes from the stack reads more slots for
// some instance codes (-9 and -10): such an instance must be a known constant. What a watch
// does not need (with-environments, calls of a value, rotations, break words) is refused.

#include "vm/DebugWatchCheck.h"

#include "core/VariableNames.h"
#include "vm/VMBuffer.h"
#include "vm/VMOperands.h"

#include <cstring>
#include <vector>

namespace {

enum eSlot : uint8_t { SLOT_NONE, SLOT_N4, SLOT_N8, SLOT_VALUE, SLOT_STRING };

struct SSlot {
    eSlot kind;
    bool known; // a 32-bit constant, value below
    int32_t value;
    bool operator==(const SSlot& o) const { return kind == o.kind && known == o.known && (!known || value == o.value); }
};

using Stack = std::vector<SSlot>;

// Scopes whose accesses read the object (and the key) from the stack.
constexpr int SCOPE_PROPERTY = VARIABLE_SCOPE_STACKTOP;
constexpr int SCOPE_KEYED = -10;

// The slot a type occupies on the stack; none for the types that take no slot.
eSlot SlotOf(int type)
{
    switch (type) {
    case eVMT_Double:
    case eVMT_Long:
        return SLOT_N8;
    case eVMT_Float:
    case eVMT_Int:
    case eVMT_Bool:
        return SLOT_N4;
    case eVMT_Variable:
        return SLOT_VALUE;
    case eVMT_String:
        return SLOT_STRING;
    default:
        return SLOT_NONE;
    }
}

uint32_t Word(const uint8_t* p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

class CWatchChecker {
public:
    CWatchChecker(const uint8_t* code, uint32_t size) : m_code(code), m_size(size), m_merge(size / 4 + 1) {}

    const char* Run(uint32_t* at)
    {
        for (uint32_t pos = 0; pos < m_size; pos += VM_InstructionLength(Word(m_code + pos))) {
            const int64_t target = Target(pos);
            if (target >= 0 && target < m_size)
                m_merge[target / 4].isTarget = true;
        }
        // The start meets the paths that jump back to it with the empty stack.
        m_merge[0].seen = m_merge[0].isTarget;
        m_work.push_back({0, Stack()});
        while (!m_work.empty()) {
            SPath path = std::move(m_work.back());
            m_work.pop_back();
            if (const char* why = Walk(path.pos, path.stack, at))
                return why;
        }
        return nullptr;
    }

private:
    struct SPath {
        uint32_t pos;
        Stack stack;
    };
    struct SMerge {
        bool isTarget = false;
        bool seen = false;
        Stack stack;
    };

    // The byte a branch jumps to, or -1 for any other instruction.
    int64_t Target(uint32_t pos) const
    {
        const uint32_t op = Word(m_code + pos);
        const int opcode = VM_Opcode(op);
        if (op >= 0xFF000000u || opcode < eVMO_Branch || opcode > eVMO_BranchFalse)
            return -1;
        return (int64_t)pos + 4 * (int64_t)VM_Offset23(op);
    }

    // Brings a path's stack to a point where paths meet: false when the walk ends here (the
    // point was walked with this stack already); a differing stack is an error.
    bool Meet(uint32_t pos, Stack& stack, const char** why)
    {
        SMerge& m = m_merge[pos / 4];
        if (!m.seen) {
            m.seen = true;
            m.stack = stack;
            return true;
        }
        if (m.stack.size() != stack.size()) {
            *why = "paths meet with stacks of different depths";
            return false;
        }
        bool changed = false;
        for (size_t i = 0; i < stack.size(); ++i) {
            if (m.stack[i].kind != stack[i].kind) {
                *why = "paths meet with stack slots of different kinds";
                return false;
            }
            // A constant on one path only is no constant where they meet.
            if (m.stack[i].known && !(m.stack[i] == stack[i])) {
                m.stack[i].known = false;
                changed = true;
            }
        }
        stack = m.stack;
        return changed;
    }

    // A jump to a point: walked later unless it brings nothing new.
    const char* Branch(int64_t target, const Stack& stack)
    {
        if (target >= m_size)
            return nullptr;
        Stack copy = stack;
        const char* why = nullptr;
        if (Meet((uint32_t)target, copy, &why))
            m_work.push_back({(uint32_t)target, std::move(copy)});
        return why;
    }

    const char* Walk(uint32_t pos, Stack& stack, uint32_t* at)
    {
        bool first = true;
        while (pos < m_size) {
            *at = pos;
            // The path's first instruction has met the others already (Branch did it).
            if (m_merge[pos / 4].isTarget && !first) {
                const char* why = nullptr;
                if (!Meet(pos, stack, &why))
                    return why;
            }
            first = false;
            const uint32_t op = Word(m_code + pos);
            const uint32_t length = VM_InstructionLength(op);
            bool goesOn = true;
            if (const char* why = Step(pos, op, length, stack, &goesOn))
                return why;
            if (stack.size() > (size_t)DEBUG_WATCH_STACK_LIMIT)
                return "the stack grows too deep";
            if (!goesOn)
                return nullptr;
            pos += length;
        }
        return nullptr;
    }

    static bool Pop(Stack& s, eSlot kind, SSlot* taken = nullptr)
    {
        if (kind == SLOT_NONE)
            return true;
        if (s.empty() || s.back().kind != kind)
            return false;
        if (taken)
            *taken = s.back();
        s.pop_back();
        return true;
    }
    static void Push(Stack& s, eSlot kind, bool known = false, int32_t value = 0)
    {
        if (kind != SLOT_NONE)
            s.push_back({kind, known, value});
    }

    // The stack reads of a variable access (the push, the store and the delete decode it
    // alike): the array index and the instance when the word does not hold them, then the
    // object (and key) of the property scopes. The scope through *scope.
    static const char* Access(uint32_t op, const uint8_t* operand, uint32_t length, Stack& s, int64_t* scope, int* id)
    {
        *scope = VM_Imm16(op);
        *id = -1;
        if (!VM_HasOperand(op) || length < 8)
            return nullptr;
        const uint32_t ref = Word(operand);
        *id = (int)(ref & VM_REF_ID_MASK);
        if (!(ref & VM_REF_NO_INDEX) && !Pop(s, SLOT_N4))
            return "an array index is not a 32-bit number";
        if (!(ref & VM_REF_SCOPE_IN_WORD)) {
            SSlot instance;
            if (!Pop(s, SLOT_N4, &instance))
                return "an instance is not a 32-bit number";
            if (!instance.known)
                return "an instance computed at run time";
            *scope = instance.value;
        }
        if (ref & VM_REF_ADD_ID)
            *scope += VARIABLE_ID_USER;
        return nullptr;
    }
    // The object, or the object and its key, that the property scopes read.
    static bool PropertyReads(int64_t scope, Stack& s)
    {
        if (scope == SCOPE_PROPERTY)
            return Pop(s, SLOT_VALUE);
        if (scope == SCOPE_KEYED)
            return Pop(s, SLOT_VALUE) && Pop(s, SLOT_VALUE);
        return true;
    }

    // The slot the plain form of a two-operand word leaves (as VM_ResultSize sizes it).
    static eSlot PlainResult(int opcode, int right, int left)
    {
        switch (VM_ResultSize(left, right, VM_PlainSlots(opcode))) {
        case 4:
            return SLOT_N4;
        case 8:
            // Only the string rules give a pointer-sized slot with a string on the right.
            return right == eVMT_String ? SLOT_STRING : SLOT_N8;
        case (int)sizeof(RValue):
            return SLOT_VALUE;
        default:
            return SLOT_NONE;
        }
    }
    // True when a two-operand opcode computes by the object mode's rules in this mode.
    static bool ObjectMode(int opcode, int mode)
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

    // One instruction: the stack it leaves, and whether the walk goes on after it.
    const char* Step(uint32_t pos, uint32_t op, uint32_t length, Stack& s, bool* goesOn)
    {
        const uint8_t* operand = m_code + pos + 4;
        const bool hasOperand = VM_HasOperand(op) && length >= 8;
        const int t1 = VM_Type1(op), t2 = VM_Type2(op), t8 = (int)((op >> 16) & 0xFF);
        const int opcode = VM_Opcode(op);
        if (op >= 0xFF000000u)
            return "a break word";
        switch (opcode) {
        case eVMO_Push:
            switch (t1) {
            case eVMT_Int:
                Push(s, SLOT_N4, hasOperand, hasOperand ? (int32_t)Word(operand) : 0);
                return nullptr;
            case eVMT_Immediate:
                Push(s, SLOT_N4, true, VM_Imm16(op));
                return nullptr;
            case eVMT_WatchString:
                Push(s, SLOT_STRING);
                return nullptr;
            case eVMT_Variable: {
                int64_t scope;
                int id;
                if (const char* why = Access(op, operand, length, s, &scope, &id))
                    return why;
                if (!PropertyReads(scope, s))
                    return "a property access without its object";
                Push(s, SLOT_VALUE);
                return nullptr;
            }
            default:
                Push(s, SlotOf(t1));
                return nullptr;
            }
        case eVMO_PushLocal:
        case eVMO_PushGlobal:
        case eVMO_PushBuiltin:
            Push(s, SLOT_VALUE);
            return nullptr;
        case eVMO_PushImmediate:
            Push(s, SLOT_N4, true, VM_Imm16(op));
            return nullptr;
        case eVMO_Pop:
            return Store(op, operand, length, s);
        case eVMO_Dup:
            return Duplicate(op, t8, s);
        case eVMO_Conv: {
            if (VM_Mode(op) != 0 && (op & 0x300u)) {
                if (!Pop(s, SlotOf(t1)))
                    return "a conversion of a slot of another kind";
                Push(s, (op & 0x100u) ? SLOT_N4 : SLOT_VALUE);
                return nullptr;
            }
            if (SlotOf(t1) == SLOT_NONE || SlotOf(t2) == SLOT_NONE || !Pop(s, SlotOf(t1)))
                return "a conversion of a slot of another kind";
            Push(s, SlotOf(t2));
            return nullptr;
        }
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
            if (!Pop(s, SlotOf(t1)) || !Pop(s, SlotOf(t2)))
                return "an operand of another kind";
            Push(s, ObjectMode(opcode, VM_Mode(op)) ? SLOT_VALUE : PlainResult(opcode, t1, t2));
            return nullptr;
        case eVMO_Neg:
        case eVMO_Not: {
            const int mode = VM_Mode(op);
            if (mode == 1 || mode == 2) {
                if (!Pop(s, SlotOf(t1)))
                    return "an operand of another kind";
                Push(s, opcode == eVMO_Not && mode == 1 ? SLOT_N4 : SLOT_VALUE);
                return nullptr;
            }
            // In place: the slot keeps its kind.
            if (!Pop(s, SlotOf(t1)))
                return "an operand of another kind";
            Push(s, SlotOf(t1));
            return nullptr;
        }
        case eVMO_Set: {
            const auto readable = [](int t) { return (t >= eVMT_Double && t <= eVMT_String) || t == eVMT_Undefined; };
            if (VM_Mode(op) == 0 || !readable(t1) || !readable(t2))
                return "a comparison the interpreter refuses";
            if (!Pop(s, SlotOf(t1)) || !Pop(s, SlotOf(t2)))
                return "an operand of another kind";
            Push(s, SLOT_N4);
            return nullptr;
        }
        case eVMO_Branch:
            *goesOn = false;
            return Branch(Target(pos), s);
        case eVMO_BranchTrue:
        case eVMO_BranchFalse:
            if (!Pop(s, SLOT_N4))
                return "a condition that is not a 32-bit number";
            return Branch(Target(pos), s);
        case eVMO_Call: {
            if (t1 != eVMT_Int || !hasOperand)
                return "a call of a value";
            for (int i = 0; i < (int)(op & 0xFFFF); ++i)
                if (!Pop(s, SLOT_VALUE))
                    return "a call argument that is not a value";
            Push(s, SLOT_VALUE);
            return nullptr;
        }
        case eVMO_Ret:
            *goesOn = false;
            if (t8 != eVMT_Immediate && !Pop(s, SlotOf(t8)))
                return "a return of a slot of another kind";
            return nullptr;
        case eVMO_Exit:
            *goesOn = false;
            return nullptr;
        case eVMO_PopNull:
        case eVMO_Break:
            if (!Pop(s, SlotOf(t1)))
                return "a discard of a slot of another kind";
            return nullptr;
        default:
            return "a with-environment";
        }
    }

    // The store (pop) forms: value on top (first type int) or reference on top (first type
    // variable), the delete and undefined forms.
    static const char* Store(uint32_t op, const uint8_t* operand, uint32_t length, Stack& s)
    {
        const int t1 = VM_Type1(op), t2 = VM_Type2(op);
        const bool storable = t2 == eVMT_Double || t2 == eVMT_Int || t2 == eVMT_Long || t2 == eVMT_Bool ||
                              t2 == eVMT_Variable || t2 == eVMT_String;
        int64_t scope;
        int id;
        if (t1 == eVMT_Int) {
            if (!storable || !Pop(s, SlotOf(t2)))
                return "a stored value of another kind";
            if (const char* why = Access(op, operand, length, s, &scope, &id))
                return why;
            return PropertyReads(scope, s) ? nullptr : "a property store without its object";
        }
        if (t1 != eVMT_Variable)
            return "a store the interpreter refuses";
        if (const char* why = Access(op, operand, length, s, &scope, &id))
            return why;
        if (t2 == eVMT_Delete) {
            if (!PropertyReads(scope, s))
                return "a property delete without its object";
            Push(s, SLOT_VALUE);
            return nullptr;
        }
        if (t2 == eVMT_Undefined) {
            if (scope == VARIABLE_SCOPE_ENCLOSING_LOCAL && id != VARIABLE_ID_USER)
                return nullptr;
        } else if (!storable || !Pop(s, SlotOf(t2))) {
            return "a stored value of another kind";
        }
        return PropertyReads(scope, s) ? nullptr : "a property store without its object";
    }

    // The duplicate and swap forms: the slots they copy or move must all be of their type.
    static const char* Duplicate(uint32_t op, int t8, Stack& s)
    {
        if ((op >> 8) & 0xFF) {
            if (t8 != eVMT_Variable)
                return "a swap of slots that are not values";
            const size_t n = ((op >> 4) & 0xF) + (op & 0xF);
            if (s.size() < n)
                return "a swap of slots that are not values";
            for (size_t i = s.size() - n; i < s.size(); ++i)
                if (s[i].kind != SLOT_VALUE)
                    return "a swap of slots that are not values";
            // Values trade places: the kinds stay.
            return nullptr;
        }
        if (t8 >= eVMT_WatchString)
            return nullptr;
        const size_t n = (op & 0xFF) + 1;
        if (s.size() < n)
            return "a duplicate of slots that are not there";
        const size_t from = s.size() - n;
        for (size_t i = from; i < from + n; ++i)
            if (s[i].kind != SlotOf(t8))
                return "a duplicate of slots of another kind";
        for (size_t i = from; i < from + n; ++i) {
            const SSlot copy = s[i];
            s.push_back(copy);
        }
        return nullptr;
    }

    const uint8_t* m_code;
    uint32_t m_size;
    std::vector<SMerge> m_merge; // by word
    std::vector<SPath> m_work;
};

} // namespace

const char* Debug_CheckWatchCode(const uint8_t* code, uint32_t size, uint32_t* at)
{
    *at = 0;
    if (size > DEBUG_WATCH_CODE_LIMIT)
        return "the code is too long for a watch";
    CWatchChecker checker(code, size);
    return checker.Run(at);
}
