// The arithmetic and bitwise instructions: typed results and their slots for every kind of
// operand pair, wrapping, string joining and repetition, zero divisors, shifts, the unary
// instructions, the object mode's operator rules, and operands released exactly once.
#include "OperatorStack.h"
#include "support/ChildProcess.h"

#include "core/ValueArray.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// An allocation the address space cannot hold comes back as null, as it does without the
// sanitizer, instead of ending the process with a report.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

using namespace ops;

// One instruction and what it must leave behind: a typed result or an error text. The operands are
// listed in the order they are pushed, so the right one ends on top of the stack.
struct SCase {
    const char* what;
    uint32_t op;
    std::vector<SArg> args; // left, then right
    SWant want;
};

// Opcode numbers as they go into the instruction word.
constexpr int MUL = 8, DIV = 9, REM = 10, MOD = 11, ADD = 12, SUB = 13, AND = 14, OR = 15, XOR = 16, NEG = 17,
              NOT = 18, SHL = 19, SHR = 20;
// Operand types under one-letter names, so that Word(ADD, v, i) reads as a variable on the left
// and an int32 on the right. Unary instructions pass 0 for the left type and put their operand's
// type second. Being constants of the namespace, they can be used inside a lambda without a
// capture, but a local of the same name hides them.
constexpr int d = eVMT_Double, f = eVMT_Float, i = eVMT_Int, l = eVMT_Long, b = eVMT_Bool, v = eVMT_Variable,
              s = eVMT_String;
// Set in the low bits of a right shift's word, it makes the shift fill with zeros: -1 shifted by
// 28 gives 15 instead of -1.
constexpr uint32_t UNSIGNED = 0x8000u;

// The result type follows from the operand pair, and a variable operand gives a variable result
// even where the number is the same. The wanted values therefore tell raw ones (WI, WD, WS) from
// variables (WVI, WV, WVS).
TEST(Arithmetic, PlainModeFollowsTheTypedRules)
{
    KZRValue array;
    KZRValue one(1.0);
    // Storing at index 0 turns the value into an array. The cases hold its address, so it has to
    // live until the loop is done.
    SET_RValue(&array, &one, 0);
    // Conversions decide many of these. The integer quotient truncates both sides first: 7.9 by
    // 2.5 is 7 / 2 = 3, and 5 by 0.4 divides by zero. Bools combine logically, so 1 and 2 give 1
    // where the bits would give 0. INT_MAX + 1 wraps as int32 but reaches 2147483648 once a double
    // takes part. The count 2^30 of a two-byte text is 2^31 bytes, one past the limit. The DBL_MAX
    // remainder has a divisor whose double overflows to infinity, which a shortcut comparing
    // against twice the divisor must survive.
    const SCase cases[] = {
        {"int32 sum wraps", Word(ADD, v, i), {VI(INT_MAX), I(1)}, WVI(KIND_INT32, INT_MIN)},
        {"raw int32 sum", Word(ADD, i, i), {I(INT_MAX), I(1)}, WI(INT_MIN)},
        {"with a double it does not", Word(ADD, d, i), {D(INT_MAX), I(1)}, WD(2147483648.0)},
        {"int32 + int64 is int64", Word(ADD, v, l), {VI(2), L(1LL << 40)}, WVI(KIND_INT64, (1LL << 40) + 2)},
        {"double + int64 is double", Word(ADD, d, l), {D(0.5), L(3)}, WD(3.5)},
        {"a bool variable is a number", Word(ADD, v, d), {VB(1.0), D(2.0)}, WV(KIND_NUMBER, 3.0)},
        {"strings join", Word(ADD, s, s), {S("ab"), S("cd")}, WS("abcd")},
        {"string variables join", Word(ADD, v, s), {VS("ab"), S("cd")}, WVS("abcd")},
        {"number + string", Word(ADD, i, s), {I(1), S("ab")}, Err("DoAdd :: Execution Error")},
        {"array on the right", Word(ADD, d, v), {D(1), VA(&array)}, Err("DoAdd :1: illegal array use")},
        {"undefined on the left", Word(ADD, v, d), {VK(KIND_UNDEFINED), D(1)}, Err("DoAdd :2: undefined value")},
        {"string subtraction", Word(SUB, v, d), {VS("x"), D(1)}, Err("DoSub :: Execution Engine - Cannot operate on string type")},
        {"int64 difference", Word(SUB, l, i), {L(LLONG_MIN), I(1)}, WL(LLONG_MAX)},
        {"repetition", Word(MUL, i, s), {I(3), S("ab")}, WS("ababab")},
        {"repetition by a double count", Word(MUL, d, v), {D(2.9), VS("ab")}, WVS("abab")},
        {"repetition 0 times", Word(MUL, i, s), {I(0), S("ab")}, WS("")},
        {"repetition -2 times", Word(MUL, i, s), {I(-2), S("ab")}, WS("")},
        {"repetition past 2^31 - 1 bytes", Word(MUL, i, s), {I(1 << 30), S("ab")}, Err("DoMul :: string too long")},
        {"string times number", Word(MUL, s, i), {S("ab"), I(3)}, Err("DoMul :: Execution Error")},
        {"int32 product wraps", Word(MUL, i, i), {I(65536), I(65536)}, WI(0)},
        {"int32 by zero", Word(DIV, i, i), {I(7), I(0)}, Err("DoDiv :: Divide by zero")},
        {"double by zero", Word(DIV, d, d), {D(7), D(0)}, WD(INFINITY)},
        {"INT_MIN / -1", Word(DIV, i, i), {I(INT_MIN), I(-1)}, WI(INT_MIN)},
        {"INT64_MIN / -1", Word(DIV, l, l), {L(LLONG_MIN), L(-1)}, WL(LLONG_MIN)},
        {"quotient of truncated doubles", Word(REM, d, d), {D(7.9), D(2.5)}, WD(3)},
        {"quotient by a divisor below 1", Word(REM, d, d), {D(5), D(0.4)}, Err("DoRem :: Divide by zero")},
        {"double by int64 quotient is int64", Word(REM, d, l), {D(9.5), L(2)}, WL(4)},
        {"INT_MIN quotient by -1", Word(REM, i, i), {I(INT_MIN), I(-1)}, WI(INT_MIN)},
        {"remainder keeps the left sign", Word(MOD, i, i), {I(-7), I(3)}, WI(-1)},
        {"double remainder", Word(MOD, d, i), {D(7.5), I(2)}, WD(1.5)},
        {"remainder of a value below the divisor", Word(MOD, d, d), {D(-3.5), D(4)}, WD(-3.5)},
        {"remainder of a wrap", Word(MOD, v, d), {VD(1030.25), D(1024)}, WV(KIND_NUMBER, 6.25)},
        {"remainder of a wrap to zero keeps the sign", Word(MOD, v, d), {VD(-1024), D(1024)}, WVBits(0x8000000000000000u)},
        {"remainder of a negative wrap", Word(MOD, d, d), {D(-1500), D(-1024)}, WD(-476)},
        {"remainder past twice the divisor", Word(MOD, d, d), {D(7.5), D(2)}, WD(1.5)},
        {"remainder of the largest double", Word(MOD, d, d), {D(DBL_MAX), D(DBL_MAX * 0.75)},
         WD(std::fmod(DBL_MAX, DBL_MAX * 0.75))},
        {"remainder by infinity", Word(MOD, d, d), {D(5), D(INFINITY)}, WD(5)},
        {"remainder by 1e-11", Word(MOD, d, d), {D(1), D(1e-11)}, Err("DoMod :: Divide by zero")},
        {"remainder by int32 0", Word(MOD, i, i), {I(5), I(0)}, Err("DoMod :: Divide by zero")},
        {"INT_MIN modulo -1", Word(MOD, i, i), {I(INT_MIN), I(-1)}, WI(0)},
        {"and of truncated doubles", Word(AND, d, d), {D(6.9), D(3.2)}, WD(2.0)},
        {"logical and of bools", Word(AND, b, b), {B(1), B(2)}, WB(1)},
        {"or of a double and a bool", Word(OR, d, b), {D(4.7), B(1)}, WD(5.0)},
        {"xor of a double and a bool", Word(XOR, d, b), {D(4.7), B(1)}, Err("DoXor :: Execution Error")},
        {"string in or", Word(OR, s, i), {S("x"), I(1)}, Err("DoOr :2: Execution Engine - Cannot operate on string type")},
        {"int32 shift takes the count mod 32", Word(SHL, i, i), {I(1), I(33)}, WI(2)},
        {"int64 shift", Word(SHL, l, i), {L(1), I(33)}, WL(8589934592LL)},
        {"arithmetic shift of a double", Word(SHR, d, d), {D(-8.0), D(1.0)}, WD(-4.0)},
        {"unsigned shift fills with zeros", Word(SHR, i, i, 0, UNSIGNED), {I(-1), I(28)}, WI(15)},
        {"unsigned 64-bit shift", Word(SHR, l, i, 0, UNSIGNED), {L(-1), I(60)}, WL(15)},
        {"bool shift", Word(SHL, b, b), {B(1), B(1)}, Err("DoShl :: Execution Error")},
        {"negated bool variable", Word(NEG, 0, v), {VB(1.0)}, WV(KIND_BOOL, -1.0)},
        {"negated zero", Word(NEG, 0, d), {D(0.0)}, WD(-0.0)},
        {"negated raw bool", Word(NEG, 0, b), {B(1)}, WB(-1)},
        {"negated int32 variable", Word(NEG, 0, v), {VI(INT_MIN)}, WVI(KIND_INT32, INT_MIN)},
        {"negated string", Word(NEG, 0, v), {VS("x")}, Err("DoNeg :1: Execution Engine - Cannot operate on string type")},
        {"not of a raw bool", Word(NOT, 0, b), {B(1)}, WB(0)},
        {"not of a bool variable", Word(NOT, 0, v), {VB(1.0)}, WV(KIND_BOOL, -2.0)},
        {"not of a float", Word(NOT, 0, f), {F(2.5f)}, WF(-3.0f)},
        {"not of an array", Word(NOT, 0, v), {VA(&array)}, Err("DoNot :: illegal array use")},
    };
    for (const SCase& c : cases)
        Expect(c.what, c.op, c.args, c.want);
}

// The fourth argument of Word selects the mode: 1 or 2 here, 0 in the plain cases. The two differ
// for texts, as 1 joins "ab" and 1 into "ab1" while 2 turns " 2 " into a number and gives 3.
// Results are variables, apart from logical not, which leaves a raw bool.
TEST(Arithmetic, ObjectModeFollowsTheOperatorRules)
{
    // Several cases fail or differ in plain mode: a remainder by 0 is a NaN here, not an error.
    // The bitwise ones go through int32, so 4294967295 becomes -1 and -1 & 6 is 6. An unsigned
    // shift by 0 still changes the value, since -1 is read back as 4294967295.
    const SCase cases[] = {
        {"full add joins texts", Word(ADD, s, i, 1), {S("ab"), I(1)}, WVS("ab1")},
        {"full add of numbers", Word(ADD, v, b, 1), {VI(2), B(1)}, WV(KIND_NUMBER, 3.0)},
        {"numeric add converts texts", Word(ADD, s, d, 2), {S(" 2 "), D(1)}, WV(KIND_NUMBER, 3.0)},
        {"remainder by 0", Word(MOD, i, i, 1), {I(5), I(0)}, WVBits(0x7FFFFFFFFFFFFFFFull)},
        {"remainder by infinity", Word(MOD, d, d, 1), {D(5), D(INFINITY)}, WV(KIND_NUMBER, 5.0)},
        {"remainder of -0", Word(MOD, d, d, 1), {D(-0.0), D(3)}, WVBits(0x8000000000000000ull)},
        {"unsigned shift", Word(SHR, i, i, 1, UNSIGNED), {I(-1), I(0)}, WV(KIND_NUMBER, 4294967295.0)},
        {"signed shift", Word(SHR, i, i, 1), {I(-16), I(2)}, WV(KIND_NUMBER, -4.0)},
        {"and of ToInt32 values", Word(AND, d, d, 1), {D(4294967295.0), D(6)}, WV(KIND_NUMBER, 6.0)},
        {"shift count mod 32", Word(SHL, i, i, 1), {I(1), I(33)}, WV(KIND_NUMBER, 2.0)},
        {"unary minus", Word(NEG, 0, s, 1), {S("4")}, WV(KIND_NUMBER, -4.0)},
        {"logical not", Word(NOT, 0, s, 1), {S("")}, WB(1)},
        {"bitwise not", Word(NOT, 0, d, 2), {D(5.5)}, WV(KIND_NUMBER, -6.0)},
        {"missing left variable", Word(SUB, v, d, 1), {VK(KIND_UNSET), D(1)}, Err("could not find variable before '-'")},
    };
    for (const SCase& c : cases)
        Expect(c.what, c.op, c.args, c.want);
}

// Every string operand (raw or in a variable) gives its reference back once, in both modes
// and after an error.
TEST(Arithmetic, OperandsAreReleasedOnce)
{
    KZRValue text;
    text = "ab";
    // Covers both modes and both ways out: the plain add succeeds and leaves a new text, while the
    // plain subtraction ends in an error.
    const uint32_t words[] = {Word(ADD, v, v), Word(MUL, v, v), Word(ADD, v, v, 1), Word(SUB, v, v), Word(DIV, v, v, 1)};
    for (uint32_t op : words) {
        // A fresh capture and stack for each word, so an error from one instruction cannot affect
        // the check on the next.
        KZErrorCapture errors;
        COperatorStack st;
        st.Push(VA(&text));
        st.Push(VA(&text));
        uint8_t* p = st.Run(op);
        // The stack grows downwards, so a pointer 16 bytes below the start means exactly one
        // variable slot is left. That result belongs to the test and is freed here; after an error
        // there is none to free.
        if (p + 16 == st.exec.pStackStart && errors.Count() == 0)
            VM_FreeSlot(p);
        // The one reference left is that of text itself. A missed release would leave more than 1,
        // a doubled one less.
        EXPECT_EQ(text.pRefString->m_refCount, 1) << std::hex << op;
    }
}

// Leaves the process `bytes` of address space beyond what it has mapped now (the sanitizer's
// shadow included).
void LimitAddressSpace(uint64_t bytes)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    uint64_t kb = 0;
    // The line gives the mapped size in kB; stoull skips the blanks before the number and stops at
    // the unit after it.
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            kb = std::stoull(line.substr(7));
    // Soft and hard limit are both lowered, so an ordinary process cannot raise them again. Call
    // it only in a child process.
    const rlimit limit = {kb * 1024 + bytes, kb * 1024 + bytes};
    setrlimit(RLIMIT_AS, &limit);
}

// Repetition and joining whose text does not fit in the memory left, in a child with 1 GiB of
// address space to spare: 1,000,000,000 x "ab" (2e9 bytes), and the joins of a 384 MiB text with
// itself in both modes, are script errors and the child goes on to a normal exit. Each line of
// its output is one case's error text.
TEST(Arithmetic, TextsBeyondTheMemoryLeftAreScriptErrors)
{
    ChildResult child = RunInChild([] {
        LimitAddressSpace(1ull << 30);
        // The checks of the test framework would not reach the parent from here, so the child
        // prints its findings and the parent matches the text.
        auto report = [](const KZErrorCapture& errors) { printf("%d %s\n", errors.Count(), errors.Text()); };
        {
            KZErrorCapture errors;
            COperatorStack st;
            // 2,000,000,000 bytes is still below 2^31 - 1, so the length check lets it through and
            // the allocation itself has to fail.
            st.Push(I(1000000000));
            st.Push(S("ab"));
            st.Run(Word(MUL, i, s));
            report(errors);
        }
        KZRValue big;
        {
            COperatorStack st;
            // 192 Mi times two bytes is 384 MiB, which fits in the 1 GiB. A join then needs
            // another 768 MiB, 1152 MiB together, which does not.
            st.Push(I(192 << 20));
            st.Push(S("ab"));
            uint8_t* p = st.Run(Word(MUL, i, s));
            // Takes over the reference held by the stack slot instead of adding one. The slot must
            // not be freed as well, and the count stays at 1.
            big.pRefString = VM_Load<RefString*>(p);
            big.kind = KIND_STRING;
        }
        for (uint32_t op : {Word(ADD, v, v), Word(ADD, v, v, 1)}) {
            KZErrorCapture errors;
            COperatorStack st;
            st.Push(VA(&big));
            st.Push(VA(&big));
            st.Run(op);
            report(errors);
        }
        // After two failed joins the text must be whole and have its single reference, which shows
        // that running out of memory gives back both operands too.
        printf("%d\n", big.pRefString && big.pRefString->m_size == (384 << 20) && big.pRefString->m_refCount == 1);
    });
    EXPECT_EQ(child.exitCode, 0) << child.err;
    // The number before each message is the count of errors, so every case reports exactly one.
    // The object mode may put more text around the message, which the third line allows for.
    EXPECT_THAT(child.out, testing::MatchesRegex("1 DoMul :: out of memory\n"
                                                 "1 DoAdd :: out of memory\n"
                                                 "1 [^\n]*DoAdd :: out of memory[^\n]*\n"
                                                 "1\n"));
}

} // namespace
