// The release loop's own forms of the common instructions give what the instructions'
// handlers give: every computation over a grid of operands (raw doubles and integers, values of
// several kinds), run in a game and through the handler on a bare stack, with the same result
// and the same error; a double pushed for a computation in both its fused and its plain form;
// and the accesses of self's built-in variables, locals and globals, with their failures.
#include "BytecodeGame.h"
#include "OperatorStack.h"

#include "core/ValueArray.h"
#include "core/Variables.h"
#include "vm/VMOperands.h"

#include <cmath>
#include <cstring>

namespace {

using bc::Ref;
using bc::USER;

// An operand: a raw double, a raw integer, or a value read from a global.
struct SOperand {
    const char* name;
    int type;
    double d;
    KZRValue value;
};

SOperand Raw(const char* name, double d) { return {name, eVMT_Double, d, KZRValue()}; }
SOperand RawInt(const char* name, int32_t i) { return {name, eVMT_Int, (double)i, KZRValue()}; }
SOperand Value(const char* name, const KZRValue& v) { return {name, eVMT_Variable, 0, v}; }

// Pushes o as the compiler would: push.d, push.i, or pushglb of global g (which holds it).
void Push(CAsm& a, const SOperand& o, int g)
{
    if (o.type == eVMT_Double) {
        uint32_t half[2];
        memcpy(half, &o.d, sizeof half);
        a.W(bc::OPERAND | (uint32_t)eVMT_Double << 16).W(half[0]).W(half[1]);
    } else if (o.type == eVMT_Int) {
        a.W(bc::OPERAND | (uint32_t)eVMT_Int << 16).W((uint32_t)(int32_t)o.d);
    } else {
        a.PushGlobal(USER + g);
    }
}

ops::SArg Arg(const SOperand& o)
{
    if (o.type == eVMT_Double)
        return ops::D(o.d);
    if (o.type == eVMT_Int)
        return ops::I((int32_t)o.d);
    return ops::VA(&o.value);
}

// A value as kind:payload ("unset" for none).
std::string Show(const RValue& v)
{
    char text[64];
    const uint32_t kind = v.kind & KIND_MASK;
    if (kind == KIND_STRING)
        return std::string("string:") + (RV_Text(&v) ? RV_Text(&v) : "");
    uint64_t bits;
    memcpy(&bits, &v.val, sizeof bits);
    snprintf(text, sizeof text, "%u:%.17g:%llx", kind, v.val, (unsigned long long)bits);
    return text;
}

// The type a computation leaves (and a ret of it boxes): a value when one took part, a bool
// for a comparison, an integer for two integers, else a double.
int ResultType(int opcode, int left, int right)
{
    if (opcode == 21)
        return eVMT_Bool;
    if (left == eVMT_Variable || right == eVMT_Variable)
        return eVMT_Variable;
    return left == eVMT_Int && right == eVMT_Int ? eVMT_Int : eVMT_Double;
}

class ReleaseLoop : public BytecodeGame {};

TEST_F(ReleaseLoop, ComputationsGiveWhatTheirHandlersGive)
{
    KZRValue text;
    text = "ab";
    KZRValue int32, truth;
    RV_SetInt32(&int32, 5);
    RV_SetBool(&truth, true);
    const SOperand operands[] = {
        Raw("2.5", 2.5),       Raw("-2.5", -2.5),    Raw("0.0", 0.0),      Raw("1e-11", 1e-11),        RawInt("-3", -3), RawInt("0", 0),
        Value("7", KZRValue(7.0)), Value("true", truth), Value("int32 5", int32), Value("'ab'", text),
        Value("undefined", KZRValue()),
    };
    const struct {
        int opcode, mode;
    } computations[] = {{12, 0}, {13, 0}, {8, 0}, {9, 0}, {11, 0}, {21, 1}, {21, 3}, {21, 6}};
    struct SCase {
        std::string what;
        uint32_t word;
        std::vector<ops::SArg> args;
        int result;
    };
    std::vector<SCase> cases;
    std::vector<CAsm> blocks;
    for (const auto& c : computations)
        for (const SOperand& l : operands)
            for (const SOperand& r : operands) {
                const uint32_t word = ops::Word(c.opcode, l.type, r.type, c.mode);
                const int result = ResultType(c.opcode, l.type, r.type);
                const std::string what = std::to_string(c.opcode) + "/" + std::to_string(c.mode) + " " + l.name + ", " + r.name;
                // Plain: the computation right after its operands (a double on the right goes
                // with it). Branched: reached by a branch, with a pushed double before it that
                // is skipped, so its plain form runs.
                for (bool branched : {false, true}) {
                    if (branched && r.type != eVMT_Double)
                        continue;
                    CAsm a;
                    Push(a, l, 0);
                    Push(a, r, 1);
                    if (branched) {
                        a.W(bc::Jump(22, 4));
                        Push(a, Raw("", 1000.0), 1);
                    }
                    a.W(word).W(bc::Word(28, result, 0, 0, false));
                    blocks.push_back(a);
                    cases.push_back({what + (branched ? " (branched)" : ""), word, {Arg(l), Arg(r)}, result});
                }
            }
    Load(RoomGame(blocks));
    int n = 0;
    for (size_t k = 0; k < std::size(computations); ++k)
        for (const SOperand& l : operands)
            for (const SOperand& r : operands)
                for (bool branched : {false, true}) {
                    if (branched && r.type != eVMT_Double)
                        continue;
                    const SCase& c = cases[(size_t)n];
                    KZRValue left = l.value, right = r.value;
                    Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &left);
                    Variable_Global_SetVar(USER + 1, ARRAY_INDEX_NONE, &right);
                    std::string loopResult, loopError;
                    {
                        KZErrorCapture errors;
                        KZRValue got = Run(n);
                        loopError = errors.Text();
                        loopResult = errors.Count() ? "" : Show(got);
                    }
                    std::string handlerResult, handlerError;
                    {
                        KZErrorCapture errors;
                        ops::COperatorStack st;
                        for (const ops::SArg& a : c.args)
                            st.Push(a);
                        uint8_t* p = st.Run(c.word);
                        handlerError = errors.Text();
                        if (!errors.Count()) {
                            KZRValue boxed;
                            boxType(boxed, c.result, p);
                            handlerResult = Show(boxed);
                        }
                    }
                    EXPECT_EQ(loopError, handlerError) << c.what;
                    EXPECT_EQ(loopResult, handlerResult) << c.what;
                    ++n;
                }
}

// Self's built-in variables, locals and globals through the loop's own forms: reads and
// stores that work, and the ones that fail with the handlers' reports.
TEST_F(ReleaseLoop, VariableAccessesGiveWhatTheirHandlersGive)
{
    std::vector<CAsm> blocks(8);
    // x = 5; global 0 = x; y = x + 0.5 (a built-in read and written by the loop).
    blocks[0].PushNumber(5).PopV(-1, "x").PushV(-1, "x").PopV(-5, Ref(USER));
    blocks[0].PushV(-1, "x").W(0x40000000u).W(0).W(0x3FE00000u).W(ops::Word(12, eVMT_Variable, eVMT_Double)).PopV(-1, "y");
    // A read-only built-in variable cannot be stored.
    blocks[1].PushNumber(1).PopV(-1, "instance_count");
    // local 2 = global 1; global 2 = local 2 + 1.
    blocks[2].PushGlobal(USER + 1).PopV(-7, Ref(USER + 2)).PushLocal(USER + 2).PushI(1);
    blocks[2].W(ops::Word(12, eVMT_Variable, eVMT_Int)).PopV(-5, Ref(USER + 2));
    // An unset local, an unset global and an unset instance variable cannot be read.
    blocks[3].PushLocal(USER + 3).PopNull();
    blocks[4].PushGlobal(USER + 3).PopNull();
    blocks[5].PushV(-1, Ref(USER + 3)).PopNull();
    // x = global 3 (a text the setter converts); global 4 = x.
    blocks[6].PushGlobal(USER + 3).PopV(-1, "x").PushV(-1, "x").PopV(-5, Ref(USER + 4));
    // x of a run without an instance.
    blocks[7].PushV(-1, "x").PopNull();
    Load(RoomGame(blocks));
    CInstance* self = Instance_Find(USER + 1);
    ASSERT_NE(self, nullptr);
    KZRValue four(4.0);
    Variable_Global_SetVar(USER + 1, ARRAY_INDEX_NONE, &four);
    const char* expected[] = {
        "",
        "Pop :: Execution Error - Variable set failed instance_count - read only variable?",
        "",
        "local variable ",
        "global variable name '",
        "Variable ",
        "",
        "Push :: Execution Error - Variable Get -1.x",
    };
    for (int i = 0; i < (int)std::size(expected); ++i) {
        if (i == 6) {
            KZRValue text;
            text = "7.25";
            Variable_Global_SetVar(USER + 3, ARRAY_INDEX_NONE, &text);
        }
        KZErrorCapture errors;
        Run(i, i == 7 ? nullptr : self, nullptr);
        EXPECT_EQ(std::string(errors.Text()).rfind(expected[i], 0), 0u) << i << ": " << errors.Text();
        EXPECT_EQ(errors.Count(), expected[i][0] ? 1 : 0) << i;
    }
    KZRValue v;
    ASSERT_TRUE(Variable_Global_GetVar(USER, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.val, 5.0);
    EXPECT_EQ(self->i_x, 7.25f);
    EXPECT_EQ(self->i_y, 5.5f);
    ASSERT_TRUE(Variable_Global_GetVar(USER + 2, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.val, 5.0);
    ASSERT_TRUE(Variable_Global_GetVar(USER + 4, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.val, 7.25);
}

// Results of built-in calls without arguments pile up past the stack's first block and its
// reserve: the stack grows for them, nothing is written outside it, and the run goes on.
TEST_F(ReleaseLoop, CallsWithoutArgumentsGrowTheStack)
{
    CAsm a;
    for (int i = 0; i < 3000; ++i)
        a.Call("random_get_seed", 0);
    a.PushNumber(7).PopV(-5, Ref(USER));
    Load(RoomGame({a}));
    KZErrorCapture errors;
    Run(0);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    KZRValue v;
    ASSERT_TRUE(Variable_Global_GetVar(USER, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.val, 7.0);
}

} // namespace
