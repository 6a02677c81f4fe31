// The comparison instruction: the tolerant comparisons of numbers, exact integer differences,
// strings, references by identity, undefined values, and the object mode's kinds.
#include "OperatorStack.h"

#include "core/ValueArray.h"

#include <climits>

namespace {

using namespace ops;

// Feeds single comparison instructions to a bare operator stack and checks the bool or the error
// that comes out. A table gives the comparison kind, both operand types, the operands and the
// outcome; one loop builds the instruction word from each row and hands it to Expect. Two arrays
// outlive the whole table, so that the reference count of one can be checked after the loop.
constexpr int SET = 21;
constexpr int d = eVMT_Double, f = eVMT_Float, i = eVMT_Int, l = eVMT_Long, b = eVMT_Bool, v = eVMT_Variable,
              s = eVMT_String, u = eVMT_Undefined;
// The order is the encoding: these values go into the instruction word, from LT = 1 through GT = 6
// to SNE = 15, so a new name in the middle would renumber those after it.
enum { LT = 1, LE, EQ, NE, GE, GT, JLT, JGT, JLE, JGE, IN, JEQ, JNE, SEQ, SNE };

TEST(Comparison, KindsCompareByTheOperandsClasses)
{
    // Both arrays hold the same single 1.0, so the row that finds them unequal shows that contents
    // are not compared.
    KZRValue one(1.0), a, c;
    SET_RValue(&a, &one, 0);
    SET_RValue(&c, &one, 0);
    // The operands are listed in push order, so the last one is the top of the stack, which the
    // errors call :1:, and the one below is :2:. Some rows sit on an edge: 1 and 1 + 5e-11 count
    // as equal, so < is false; INT_MIN - 1 would wrap to a positive number in 32 bits and turn <
    // around; 0.5 - 1 is -0.5, which truncates to 0 and makes 0.5 equal to true.
    struct SCase {
        const char* what;
        int kind, left, right;
        std::vector<SArg> args;
        int result; // -1: the error below
        const char* error;
    } cases[] = {
        {"0.1 + 0.2 == 0.3", EQ, d, d, {D(0.1 + 0.2), D(0.3)}, 1, nullptr},
        {"1 < 1 + 5e-11", LT, d, d, {D(1), D(1 + 5e-11)}, 0, nullptr},
        {"1 < 1.001", LT, d, d, {D(1), D(1.001)}, 1, nullptr},
        {"INT_MIN < 1 (no wrap)", LT, i, i, {I(INT_MIN), I(1)}, 1, nullptr},
        {"INT64_MIN < 1 (no wrap)", LT, l, v, {L(LLONG_MIN), VI(1)}, 1, nullptr},
        {"int32 variable == double", EQ, v, d, {VI(3), D(3.0)}, 1, nullptr},
        {"0.5 == true (difference truncated)", EQ, d, b, {D(0.5), B(1)}, 1, nullptr},
        {"abc < abd", LT, s, s, {S("abc"), S("abd")}, 1, nullptr},
        {"abc == abd", EQ, s, v, {S("abc"), VS("abd")}, 0, nullptr},
        {"text > true", GT, s, b, {S("x"), B(0)}, 1, nullptr},
        {"number != string", NE, d, s, {D(1), S("1")}, 1, nullptr},
        {"number == string", EQ, d, s, {D(1), S("1")}, 0, nullptr},
        {"number <= string", LE, d, s, {D(1), S("1")}, 0, nullptr},
        {"floats only differ", NE, f, f, {F(1), F(1)}, 1, nullptr},
        {"undefined == undefined", EQ, v, v, {VK(KIND_UNDEFINED), VK(KIND_UNDEFINED)}, 1, nullptr},
        {"undefined >= undefined", GE, v, v, {VK(KIND_UNDEFINED), VK(KIND_UNDEFINED)}, 1, nullptr},
        {"undefined != 0", NE, v, d, {VK(KIND_UNDEFINED), D(0)}, 1, nullptr},
        {"an array == itself", EQ, v, v, {VA(&a), VA(&a)}, 1, nullptr},
        {"two arrays", EQ, v, v, {VA(&a), VA(&c)}, 0, nullptr},
        {"type-9 operand", NE, d, u, {D(0), U()}, 1, nullptr},
        {"malformed top", EQ, d, v, {D(0), VK(KIND_NULL)}, -1, "DoSet :1: Malformed variable"},
        {"malformed below", EQ, v, d, {VK(KIND_UNSET), D(0)}, -1, "DoSet :2: Malformed variable"},
        {"object-mode <", JLT, d, s, {D(1), S("2")}, 1, nullptr},
        {"object-mode >= of NaN", JGE, d, d, {D(NAN), D(1)}, 0, nullptr},
        {"object-mode ==", JEQ, s, d, {S("1"), D(1)}, 1, nullptr},
        {"object-mode !==", SNE, s, d, {S("1"), D(1)}, 1, nullptr},
        {"in with a number on the right", IN, s, d, {S("x"), D(1)}, -1,
         "right-hand side of in operator must be an object"},
        {"missing before ===", SEQ, v, d, {VK(KIND_UNSET), D(1)}, -1, "could not find variable before '==='"},
    };
    for (const SCase& c : cases) {
        uint32_t op = Word(SET, c.left, c.right, c.kind);
        Expect(c.what, op, c.args, c.result < 0 ? Err(c.error) : WB(c.result));
    }
    // The array is an operand three times in the table, so a single missing release would leave
    // the count above the one reference held by the local variable.
    EXPECT_EQ(a.pRefArray->m_refCount, 1) << "every copy pushed was released";
}

} // namespace
