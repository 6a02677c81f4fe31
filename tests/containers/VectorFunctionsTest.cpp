/*
 * Checks the direction, distance and dot product built-ins, the epsilon used by comparisons, and
 * the table that registration fills. Most tests call functions by name through the MathFamily
 * fixture; one calls the C++ entry points directly. The epsilon and its hook are globals, so the
 * fixture puts them back after each test. The registration test stands outside the fixture and
 * therefore fills and empties the function table itself.
 */
#include "containers/MathCall.h"
#include "containers/functions/VectorFunctions.h"
#include "core/KZRValue.h"
#include "core/ValueArray.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class VectorFunctions : public MathFamily {
protected:
    void TearDown() override
    {
        // A test that left a large epsilon behind would loosen array_equals in the tests after it,
        // and Epsilon itself expects to start from 1e-10.
        g_QSLMathEpsilon = 1e-10;
        g_pSetLLVMVar = nullptr;
        MathFamily::TearDown();
    }
};

struct SCase {
    const char* function;
    std::vector<KZRValue> args;
    double expected;
};

// The y axis points down while angles turn counterclockwise, so a target below, (0, 1), lies at
// 270 and lengthdir_y at 90 degrees is -10.
TEST_F(VectorFunctions, Results)
{
    // These rows must match exactly. angle_difference wraps into -180 up to but not including 180:
    // 10 - 350 = -340, plus 360, is 20, and 180 - 0 becomes -180. The 3D distance is the root of 4
    // + 9 + 36, which is 7, and the 3D dot product is 4 + 10 + 18 = 32.
    const SCase exact[] = {
        {"point_direction", {Num(0), Num(0), Num(1), Num(0)}, 0},
        {"point_direction", {Num(0), Num(0), Num(0), Num(1)}, 270},
        {"point_direction", {Num(0), Num(0), Num(0), Num(-1)}, 90},
        {"point_direction", {Num(3), Num(3), Num(3), Num(3)}, 0},
        {"lengthdir_x", {Num(10), Num(60)}, (double)4.9999995f}, // single precision, not 5
        {"lengthdir_x", {Num(10), Num(90)}, 0},
        {"lengthdir_x", {Num(10), Num(0)}, 10},
        {"lengthdir_y", {Num(10), Num(90)}, -10},
        {"angle_difference", {Num(10), Num(350)}, 20},
        {"angle_difference", {Num(350), Num(10)}, -20},
        {"angle_difference", {Num(180), Num(0)}, -180},
        {"point_distance", {Num(0), Num(0), Num(3), Num(4)}, 5},
        {"point_distance", {Num(2), Num(2), Num(2), Num(2)}, 0},
        {"point_distance_3d", {Num(0), Num(0), Num(0), Num(2), Num(3), Num(6)}, 7},
        {"dot_product", {Num(1), Num(2), Num(3), Num(4)}, 11},
        {"dot_product_3d", {Num(1), Num(2), Num(3), Num(4), Num(5), Num(6)}, 32},
        {"dot_product_normalised", {Num(1), Num(0), Num(0), Num(5)}, 0},
        {"dot_product_3d_normalized", {Num(0), Num(0), Num(2), Num(0), Num(3), Num(0)}, 0},
    };
    for (const SCase& c : exact)
        EXPECT_EQ(Real(Call(c.function, c.args)), c.expected) << c.function << " " << TextOf(c.args[0]);
    // The same result written out as a double: it is the float just below 5, widened.
    EXPECT_EQ(Real(Call("lengthdir_x", {Num(10), Num(60)})), 4.999999523162842);

    // Rounding may leave these slightly off, so they are compared within 1e-4.
    const SCase rounded[] = {
        {"point_direction", {Num(0), Num(0), Num(-1), Num(0)}, 180},
        {"point_direction", {Num(0), Num(0), Num(1), Num(1)}, 315},
        {"dot_product_normalized", {Num(2), Num(0), Num(3), Num(0)}, 1},
        {"dot_product_3d_normalised", {Num(1), Num(1), Num(1), Num(2), Num(2), Num(2)}, 1},
    };
    for (const SCase& c : rounded)
        EXPECT_NEAR(Real(Call(c.function, c.args)), c.expected, 1e-4) << c.function;
    // A vector of length zero can't be normalised; the division is 0 by 0. NaN equals no value,
    // itself included, so isnan is needed.
    EXPECT_TRUE(std::isnan(Real(Call("dot_product_normalised", {Num(0), Num(0), Num(1), Num(0)}))));
}

double s_hooked = 0;
// Takes the place of the callback that is told about a new epsilon. The value arrives as an
// untyped pointer to a double and is copied at once.
void Hook(int setting, void* value)
{
    EXPECT_EQ(setting, 1);
    s_hooked = *(double*)value;
}

TEST_F(VectorFunctions, Epsilon)
{
    EXPECT_EQ(Real(Call("math_get_epsilon", {})), 1e-10);
    g_pSetLLVMVar = Hook;
    // 0 is accepted but raised to the smallest epsilon, 1e-11, and the hook receives the raised
    // value.
    Call("math_set_epsilon", {Num(0)});
    EXPECT_EQ(Real(Call("math_get_epsilon", {})), 1e-11);
    EXPECT_EQ(s_hooked, 1e-11);
    // Values from 1 up, negative ones and NaN leave the epsilon alone; the accepted range runs
    // from 0 to just below 1.
    for (double ignored : {2.0, 1.0, -0.5, (double)NAN})
        Call("math_set_epsilon", {Num(ignored)});
    EXPECT_EQ(g_QSLMathEpsilon, 1e-11);
    Call("math_set_epsilon", {Num(0.25)});
    EXPECT_EQ(g_QSLMathEpsilon, 0.25);
    EXPECT_EQ(s_hooked, 0.25);
    // array_equals follows the epsilon.
    KZRValue a, b, one(1), more(1.2);
    // 1 and 1.2 differ by 0.2, which is within 0.25, so the arrays count as equal. With the
    // epsilon of 1e-11 they would not.
    SET_RValue(&a, &one, 0);
    SET_RValue(&b, &more, 0);
    EXPECT_EQ(Real(Call("array_equals", {a, b})), 1);
}

TEST_F(VectorFunctions, DirectEntryPoints)
{
    EXPECT_EQ(KZQSL_point_direction(0, 0, 0, 1), 270);
    EXPECT_EQ(KZQSL_lengthdir_x(10, 60), 4.9999995f);
    EXPECT_EQ(KZQSL_lengthdir_y(10, 270), 10);
}

// The family registers 116 functions; their order fixes the indices compiled code resolves.
TEST(MathRegistration, OrderAndCounts)
{
    InitMathFunctions();
    // An exact total also requires the table to be empty at the start, so every test that
    // registers functions has to finalize them afterwards.
    ASSERT_EQ(the_numb, 116);
    // Samples spread along the table. A function added or removed early shifts the later rows, so
    // their names stop matching. Functions such as min, registered with -1, take a varying number
    // of arguments.
    struct SRecord {
        int index;
        const char* name;
        int argumentCount;
        bool flag;
    } records[] = {
        {0, "is_bool", 1, false},          {11, "typeof", 1, false},         {15, "array_get", 2, false},
        {19, "array_get_2D", 2, false},    {20, "array_set_2D", 3, false},   {24, "array_create", -1, false},
        {25, "array_copy", 5, false},      {26, "random", 1, false},         {33, "randomize", 0, false},
        {34, "randomise", 0, false},       {35, "abs", 1, false},            {65, "min", -1, false},
        {67, "min3", 3, false},            {72, "clamp", 3, true},           {73, "lerp", 3, true},
        {74, "real", 1, false},            {101, "string_hash_to_newline", 1, false},
        {102, "point_distance", 4, false}, {113, "math_set_epsilon", 1, false},
        {115, "angle_difference", 2, false},
    };
    for (const SRecord& r : records) {
        EXPECT_STREQ(the_functions[r.index].name, r.name) << r.index;
        EXPECT_EQ(the_functions[r.index].argumentCount, r.argumentCount) << r.name;
        EXPECT_EQ(the_functions[r.index].flag, r.flag) << r.name;
    }
    // Entries that are only another spelling, or a fixed-count form such as min3, point to the
    // same function.
    EXPECT_EQ(the_functions[33].function, the_functions[34].function);
    EXPECT_EQ(the_functions[108].function, the_functions[109].function);
    EXPECT_EQ(the_functions[65].function, the_functions[67].function);
    FINALIZE_Code_Function();
}

} // namespace
