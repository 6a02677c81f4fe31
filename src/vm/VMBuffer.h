// The bytecode format: the 32-bit instruction word, the operand types with their sizes in the
// stream and on the interpreter's stack, a code block's bytecode (VMBuffer) with its one-time
// pre-decoding into a handler table, the structural check of a block, and the emitter
// (VMWriteBuffer) that writes the same format.
#pragma once

#include <cstddef>
#include <cstdint>

struct VMExec;
struct SVMOp;

// One instruction's handler: (instruction word, stack pointer, pointer to the byte after the
// word, the running frame) -> the new stack pointer. The stack grows towards lower addresses.
typedef uint8_t* (*PFN_VMInstruction)(uint32_t op, uint8_t* sp, const uint8_t* operand, VMExec* exec);

// Operand and stack-slot types (bits 16-19 and 20-23 of the word).
enum eVM_Type : int {
    eVMT_Double = 0,
    eVMT_Float = 1,
    eVMT_Int = 2,
    eVMT_Long = 3,
    eVMT_Bool = 4,
    eVMT_Variable = 5,
    eVMT_String = 6,
    eVMT_WatchString = 7,
    eVMT_Delete = 8,
    eVMT_Undefined = 9,
    eVMT_Immediate = 15,
};

// Opcodes (bits 24-28 of the word).
enum eVM_Opcode : int {
    eVMO_Push = 0,
    eVMO_PushLocal = 1,
    eVMO_PushGlobal = 2,
    eVMO_PushBuiltin = 3,
    eVMO_PushImmediate = 4,
    eVMO_Pop = 5,
    eVMO_Dup = 6,
    eVMO_Conv = 7,
    eVMO_Mul = 8,
    eVMO_Div = 9,
    eVMO_Rem = 10,
    eVMO_Mod = 11,
    eVMO_Add = 12,
    eVMO_Sub = 13,
    eVMO_And = 14,
    eVMO_Or = 15,
    eVMO_Xor = 16,
    eVMO_Neg = 17,
    eVMO_Not = 18,
    eVMO_Shl = 19,
    eVMO_Shr = 20,
    eVMO_Set = 21,
    eVMO_Branch = 22,
    eVMO_BranchTrue = 23,
    eVMO_BranchFalse = 24,
    eVMO_Call = 25,
    eVMO_PushEnv = 26,
    eVMO_PopEnv = 27,
    eVMO_Ret = 28,
    eVMO_Exit = 29,
    eVMO_PopNull = 30,
    eVMO_Break = 31,
};

// Word fields.
inline int VM_Opcode(uint32_t op) { return (int)((op >> 24) & 0x1F); }
inline int VM_Type1(uint32_t op) { return (int)((op >> 16) & 0xF); }
inline int VM_Type2(uint32_t op) { return (int)((op >> 20) & 0xF); }
inline bool VM_HasOperand(uint32_t op) { return (op & 0x40000000u) != 0; }
// The signed low 16 bits.
inline int VM_Imm16(uint32_t op) { return (int)(int16_t)(op & 0xFFFF); }
// The signed 23-bit word offset of branches and environments.
inline int VM_Offset23(uint32_t op) { return (int)((int32_t)(op << 9) >> 9); }

// Bits of a variable reference operand: no array index is popped; 100000 is added to the
// instance; the instance is the word's low 16 bits (else it is popped); a store of the value-
// on-top form clears the value's "configurable" flag; the variable id.
constexpr uint32_t VM_REF_NO_INDEX = 0x80000000u;
constexpr uint32_t VM_REF_ADD_ID = 0x40000000u;
constexpr uint32_t VM_REF_SCOPE_IN_WORD = 0x20000000u;
constexpr uint32_t VM_REF_NOT_CONFIGURABLE = 0x10000000u;
constexpr uint32_t VM_REF_ID_MASK = 0x0FFFFFFFu;

// Operand bytes in the stream per type (16 entries; type 7 takes 4).
extern const int g_paramSize[16];
// The byte length of the instruction whose word is op.
inline uint32_t VM_InstructionLength(uint32_t op) { return 4u + (VM_HasOperand(op) ? (uint32_t)g_paramSize[VM_Type1(op)] : 0u); }

// The load-time patchers' operand bytes of a type's low 4 bits: 8, 4, 4, 8, 4, 4, 4, then 0.
int ParamSize(int type);
// Stack slot bytes of types 0-6: 8, 4, 4, 8, 4, 16, 8 (a string slot holds a pointer); 0 for
// any other value.
int ParamSizeOnStack(int type);

// The handler table by opcode.
extern const PFN_VMInstruction g_instructions[32];

// Marks of a block's words from its load check (VMBuffer::m_pHandlerEntries): the entry of an
// exception handler that some try names, and a try hook's call whose two handler positions are
// constants on every path (the only calls whose try records may name a handler).
constexpr uint8_t VM_MARK_HANDLER = 1;
constexpr uint8_t VM_MARK_TRY = 2;

// A code block's bytecode. A buffer over the loaded data file does not own its bytes.
class VMBuffer {
public:
    VMBuffer() = default;
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    // Builds the handler and index tables once (nothing when they exist). False, with the
    // reason in m_pCheckError, when the block fails VMBuffer_Check: such a block never runs.
    bool convertBuffer();

    int32_t m_size = 0;             // bytes of code (a VMWriteBuffer: its capacity)
    int32_t m_numLocalVarsUsed = 0; // low 16 bits of the code record's count word
    int32_t m_numArguments = 0;     // its high 16 bits
    const uint8_t* m_pBuffer = nullptr;
    PFN_VMInstruction* m_pConvertedBuffer = nullptr; // one handler per instruction
    int32_t* m_pJumpBuffer = nullptr;                // instruction number per 4-byte position
    const char* m_pCheckError = nullptr;             // why the block cannot run, or null
    uint32_t m_checkErrorAt = 0;                     // and the byte it names
    SVMOp* m_pOps = nullptr;                         // the release loop's ops, one per instruction and one more
    uint8_t* m_pHandlerEntries = nullptr;            // per word: VM_MARK_HANDLER and VM_MARK_TRY
    bool m_usesLocals = true;                        // some instruction may reach the locals object

protected:
    bool m_owned = false; // the destructor frees m_pBuffer
};

// Checks a block of bytecode before it may run: every instruction and operand lies inside it,
// an instruction that reads an operand has one, every branch and with-environment target is
// an instruction start inside the block (a branch may also go to its end), every string push
// names an entry below stringCount (a negative count skips that test), every pushenv and popenv
// pair up as the compiler lays them out, no path reaches a popenv outside a with-body, and every
// instruction reads stack slots of the types it names on every path (VMStackTypes.h). Null
// when the block is sound, else the reason, with the offending byte offset in *at. handlers (may
// be null; one cleared byte per word) receives the marks of the handlers' entries and the try
// hooks' calls it linked them to (VM_MARK_HANDLER, VM_MARK_TRY).
const char* VMBuffer_Check(const uint8_t* code, uint32_t size, int stringCount, uint32_t* at,
                           uint8_t* handlers = nullptr);

// An emitter that owns its block; m_size is its capacity.
class VMWriteBuffer : public VMBuffer {
public:
    explicit VMWriteBuffer(int capacity);

    // Grows (doubling) until at least bytes are free after the write position; the free bytes.
    int Reserve(int bytes);
    // Appends count 32-bit words given as further arguments.
    void Add(int count, ...);
    void AddVal(double v);
    void AddVal(long long v);
    void AddVal(float v);
    void AddVal(int v);
    void AddVal(bool v);

    uint8_t* m_pWrite;

private:
    void Put32(uint32_t w);
};
