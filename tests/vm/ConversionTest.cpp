// The conversion instruction: every source type to every target, texts in and out, variables
// refined by kind, the object mode's conversions, and a missing variable.
#include "OperatorStack.h"

namespace {

using namespace ops;

// Runs single conversion instructions on a bare operator stack. The first test goes through a
// table of sources, targets and modes and compares the result or the error text. The second
// handles a variable that does not exist, where the position of the stack pointer afterwards
// matters as well as the message.
constexpr int CONV = 7;
constexpr int d = eVMT_Double, f = eVMT_Float, i = eVMT_Int, l = eVMT_Long, b = eVMT_Bool, v = eVMT_Variable,
              s = eVMT_String;

TEST(Conversion, EverySourceToEveryTarget)
{
    // The source operand carries its own type, which goes into the instruction word, so a row
    // cannot name one type and push another. Mode 0 is the plain conversion; 1 and 2 are the
    // object mode's, to bool and to number. Easily broken rows: 0x100000005 keeps its low 32 bits
    // and gives 5, 1234567.0 is cut to six significant digits, and a bool variable becomes a
    // number while a raw bool stays a bool.
    struct SCase {
        const char* what;
        int target;
        SArg source;
        SWant want;
        int mode;
    } cases[] = {
        {"1234567.0 to text", s, D(1234567.0), WS("1.23457e+06"), 0},
        {"0.1 to text", s, D(0.1), WS("0.1"), 0},
        {"int64 -5 to text", s, L(-5), WS("-5"), 0},
        {"float to text", s, F(2.5f), WS("2.5"), 0},
        {"bool to text", s, B(1), WS("true"), 0},
        {"undefined to text", s, VK(KIND_UNDEFINED), WS("false"), 0},
        {"blank then 12abc", i, S(" 12abc"), WI(12), 0},
        {"abc", i, S("abc"), WI(0), 0},
        {"int64 text past 32 bits", l, VS("-8589934592"), WL(-8589934592LL), 0},
        {"double text", d, S("2.5e3"), WD(2500.0), 0},
        {"True to bool", b, S("True"), WB(0), 0},
        {"true to bool", b, S("true"), WB(1), 0},
        {"2.5 to int32", i, D(2.5), WI(2), 0},
        {"-2.5 to int32", i, D(-2.5), WI(-2), 0},
        {"0.5 to bool", b, D(0.5), WB(0), 0},
        {"NaN to bool", b, D(NAN), WB(1), 0},
        {"float to double", d, F(2.5f), WD(2.5), 0},
        {"int64 to int32 keeps the low bits", i, L(0x100000005LL), WI(5), 0},
        {"int32 7 to a value", v, I(7), WV(KIND_NUMBER, 7.0), 0},
        {"int64 7 to a value", v, L(7), WVI(KIND_INT64, 7), 0},
        {"bool variable to a value", v, VB(1.0), WV(KIND_NUMBER, 1.0), 0},
        {"raw bool to a value", v, B(1), WV(KIND_BOOL, 1.0), 0},
        {"text to a value", v, S("x"), WVS("x"), 0},
        {"undefined to double", d, VK(KIND_UNDEFINED), WD(0.0), 0},
        {"array", d, VK(KIND_ARRAY), Err("DoConv :1: illegal array use"), 0},
        {"to undefined", eVMT_Undefined, D(1), Err("DoConv :: Execution Error"), 0},
        {"object mode to bool", b, S("x"), WB(1), 1},
        {"object mode to number", v, S(" 12 "), WV(KIND_NUMBER, 12.0), 2},
    };
    for (const SCase& c : cases)
        Expect(c.what, Word(CONV, c.target, c.source.type, c.mode), {c.source}, c.want);
}

TEST(Conversion, AMissingVariableLeavesTheStackAsItWas)
{
    // The capture and the stack are made anew for each mode, so neither a message nor a leftover
    // operand carries over.
    for (int mode : {0, 2}) {
        KZErrorCapture errors;
        COperatorStack st;
        st.Push(VK(KIND_UNSET));
        // The returned pointer is the stack top after the instruction. Equal to st.sp, it means
        // nothing was popped; equal to the start of the stack, it means the single operand pushed
        // above is gone.
        uint8_t* p = st.Run(Word(CONV, d, v, mode));
        EXPECT_THAT(errors.Text(), testing::HasSubstr(mode ? "could not find lhs variable on conv" : "DoConv :1: Could not find variable"));
        if (mode == 0)
            EXPECT_EQ(p, st.sp) << "plain mode leaves the variable";
        else
            EXPECT_EQ(p, st.exec.pStackStart) << "object mode removes it";
    }
}

} // namespace
