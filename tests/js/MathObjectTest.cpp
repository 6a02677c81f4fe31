// The Math object of an object-mode game: its functions' special values in one table, the
// order pow converts its arguments in, read-only properties, and Math.random's private
// generator, which a game restart reseeds.
#include "ConvertibleObjects.h"

#include "core/Errors.h"
#include "gameloop/Command.h"
#include "gameloop/MainLoop.h"
#include "js/MathRandom.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr double RANDOM_SCALE = 4.656612875245797e-10;

class MathObject : public ConvertibleObjects {
protected:
    KZObjectBase* Math()
    {
        RValue* m = JS_OwnEntry(g_pGlobal, "Math");
        return m && RV_Kind(m) == KIND_OBJECT ? m->pObj : nullptr;
    }
    // Calls Math's function name with args through its function object.
    KZRValue Call(const char* name, std::vector<KZRValue> args)
    {
        KZRValue result;
        RValue* fn = JS_OwnEntry(Math(), name);
        EXPECT_TRUE(fn && RV_Kind(fn) == KIND_OBJECT) << name;
        if (fn && RV_Kind(fn) == KIND_OBJECT)
            Call_KZObjectBase(Math(), &result, fn->pObj, (int)args.size(), args.empty() ? nullptr : args.data());
        return result;
    }
};

// The number with the sign of a zero and NaN told apart.
std::string Exact(double d)
{
    if (std::isnan(d))
        return "NaN";
    char text[40];
    snprintf(text, sizeof text, "%s%.17g", d == 0.0 && std::signbit(d) ? "-" : "", d);
    return text;
}

// A valueOf that notes its number N and gives it.
template <int N>
void NumberValueOf(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    g_convertCalls += std::to_string(N) + " ";
    FREE_RValue(&result);
    RV_SetReal(&result, N);
}

TEST_F(MathObject, FunctionsGiveTheLayersSpecialValues)
{
    LoadObjectMode();
    const double inf = INFINITY, nan = NAN;
    const struct {
        const char* fn;
        std::vector<KZRValue> args;
        double expected;
    } cases[] = {
        {"round", {Num(2.5)}, 2},       {"round", {Num(3.5)}, 4},        {"round", {Num(-2.5)}, -2},
        {"round", {Num(0.5)}, 0},       {"round", {Num(-0.4)}, 0},       {"round", {Num(1.4999999999999998)}, 1},
        {"round", {Num(nan)}, nan},     {"round", {Num(-inf)}, -inf},    {"round", {Num(3000000000.5)}, 3000000000},
        {"abs", {Num(-0.0)}, 0},        {"abs", {Num(-inf)}, inf},       {"abs", {Int32(-5)}, 5},
        {"sqrt", {Num(-0.0)}, -0.0},    {"sqrt", {Num(-1)}, nan},        {"sqrt", {Str("16")}, 4},
        {"max", {}, -inf},              {"min", {}, inf},                {"max", {Num(-0.0), Num(0)}, -0.0},
        {"max", {Num(0), Num(-0.0)}, 0}, {"min", {Num(0), Num(-0.0)}, 0}, {"max", {Num(nan), Num(1)}, nan},
        {"max", {Num(1), Num(nan)}, nan}, {"min", {Num(nan), Num(1)}, nan}, {"min", {Num(1), Num(nan), Num(0)}, nan},
        {"max", {Num(1), Num(3), Num(2)}, 3}, {"min", {Num(1), Num(3), Num(-2)}, -2},
        {"pow", {Num(nan), Num(0)}, 1}, {"pow", {Num(1), Num(inf)}, nan}, {"pow", {Num(-1), Num(-inf)}, nan},
        {"pow", {Num(-8), Num(1.0 / 3)}, nan}, {"pow", {Num(-2), Num(3)}, -8}, {"pow", {Num(-2), Num(1e10)}, nan},
        {"pow", {Num(-0.0), Num(-3)}, -inf}, {"pow", {Num(-0.0), Num(2)}, 0}, {"pow", {Num(-inf), Num(3)}, -inf},
        {"pow", {Num(-inf), Num(-3)}, -0.0}, {"pow", {Num(-0.0), Num(2147483649.0)}, 0},
        {"pow", {Num(0.5), Num(inf)}, 0}, {"pow", {Num(0.5), Num(-inf)}, inf}, {"pow", {Num(inf), Num(-1)}, 0},
        {"pow", {Num(0), Num(-1)}, inf}, {"pow", {Num(2), Num(10)}, 1024}, {"pow", {Num(nan), Num(1)}, nan},
        {"atan2", {Num(1), Num(-1)}, std::atan2(1.0, -1.0)}, {"floor", {Num(-1.5)}, -2}, {"ceil", {Num(-1.5)}, -1},
        {"acos", {Num(1)}, 0},          {"asin", {Num(2)}, nan},         {"atan", {Num(inf)}, std::atan(inf)},
        {"cos", {Num(0)}, 1},           {"exp", {Num(1)}, std::exp(1.0)}, {"log", {Num(-1)}, nan},
        {"sin", {Num(-0.0)}, -0.0},     {"tan", {Num(0)}, 0},
        // A missing argument gives NaN; further arguments are ignored.
        {"abs", {}, nan},               {"floor", {}, nan},              {"atan2", {Num(1)}, nan},
        {"pow", {Num(2)}, nan},         {"round", {Num(1.6), Num(9)}, 2},
    };
    for (const auto& c : cases) {
        KZRValue r = Call(c.fn, c.args);
        std::string what = std::string(c.fn) + " #" + std::to_string(&c - cases);
        ASSERT_EQ(RV_Kind(&r), KIND_NUMBER) << what;
        EXPECT_EQ(Exact(r.val), Exact(c.expected)) << what;
    }
    // The NaN of a missing argument has every bit but the sign set.
    EXPECT_EQ(std::bit_cast<uint64_t>(Call("sqrt", {}).val), 0x7FFFFFFFFFFFFFFFull);
}

TEST_F(MathObject, ArgumentsConvertInOrderAndAFailureStopsTheFunction)
{
    LoadObjectMode();
    const KZRValue two = Obj(Convertible(nullptr, NumberValueOf<2>));
    const KZRValue three = Obj(Convertible(nullptr, NumberValueOf<3>));
    // Both of its methods give objects.
    const KZRValue opaque = Obj(Convertible());
    const KZRValue raising = Obj(Convertible(nullptr, RaiseInMethod));
    const struct {
        const char* fn;
        std::vector<KZRValue> args;
        const char* log;
        double result;
        const char* error;
    } cases[] = {
        // pow converts its exponent first.
        {"pow", {two, three}, "3 2 ", 8, ""},
        {"atan2", {two, three}, "2 3 ", std::atan2(2.0, 3.0), ""},
        {"min", {three, two, Num(7)}, "3 2 ", 2, ""},
        // A value without a primitive is a TypeError, and nothing after it is converted.
        {"abs", {opaque}, "valueOf toString ", NAN, "TypeError: NoMessage"},
        {"max", {three, opaque, two}, "3 valueOf toString ", NAN, "TypeError: NoMessage"},
        // An exception from a conversion is passed on as it is.
        {"pow", {two, raising}, "raise ", NAN, ""},
    };
    for (const auto& c : cases) {
        Returning(opaque, opaque);
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, c.args);
        g_fDoExceptionUnwind = false;
        std::string what = std::string(c.fn) + " #" + std::to_string(&c - cases);
        EXPECT_EQ(g_convertCalls, c.log) << what;
        EXPECT_EQ(RV_Kind(&r), KIND_NUMBER) << what;
        if (!*c.error) {
            EXPECT_EQ(Exact(r.val), Exact(c.result)) << what;
        }
        std::string error = errors.Count() ? errors.Text() : "";
        EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
        EXPECT_EQ(errors.Count(), *c.error ? 1 : 0) << what << ": " << error;
    }
}

TEST_F(MathObject, PropertiesAreReadOnlyAndHidden)
{
    LoadObjectMode();
    KZObjectBase* math = Math();
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "Math")->flags, 0);
    EXPECT_EQ(Read(math, "[[Class]]"), "'Math':0");
    EXPECT_EQ(JS_PrototypeOf(math), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(JS_OwnEntry(math, "[[Call_Cpp]]"), nullptr);
    EXPECT_EQ(JS_OwnEntry(math, "[[Construct]]"), nullptr);
    const struct {
        const char* name;
        double value;
    } constants[] = {{"E", M_E},           {"LN10", M_LN10}, {"LN2", M_LN2},         {"LOG2E", M_LOG2E},
                     {"LOG10E", M_LOG10E}, {"PI", M_PI},     {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2}};
    for (const auto& c : constants) {
        RValue* v = JS_OwnEntry(math, c.name);
        ASSERT_TRUE(v && RV_Kind(v) == KIND_NUMBER) << c.name;
        EXPECT_EQ(v->val, c.value) << c.name;
    }
    // Nothing of Math is enumerable, writable or configurable; every function has "length" 0.
    int functions = 0;
    for (RVariable* head : math->m_pProperties->m_buckets)
        for (RVariable* e = head; e; e = e->m_pNext) {
            EXPECT_EQ(e->m_value.flags, 0) << RV_Text(&e->m_key);
            if (RV_Kind(&e->m_value) == KIND_OBJECT && RV_Text(&e->m_key)[0] != '[') {
                ++functions;
                EXPECT_EQ(Read(e->m_value.pObj, "length"), "0:0") << RV_Text(&e->m_key);
            }
        }
    EXPECT_EQ(functions, 18);
    KZRValue four(4);
    JS_Object_Put(math, &four, "PI", false);
    EXPECT_EQ(JS_OwnEntry(math, "PI")->val, M_PI);
}

TEST_F(MathObject, RandomIsTheCLibrarysSequenceOnAPrivateState)
{
    JS_Math_SeedRandom(JS_MATH_RANDOM_SEED);
    // rand's first values after srand(2101988), whatever else uses rand meanwhile.
    const int32_t expected[] = {1790456290, 1482209946, 619008903};
    for (int32_t e : expected) {
        srand(5);
        rand();
        EXPECT_EQ(JS_Math_NextRandom(), e);
    }
}

TEST_F(MathObject, RandomStartsAgainAfterEveryRestart)
{
    LoadObjectMode();
    auto draw = [this] {
        std::vector<double> values;
        for (int i = 0; i < 200; ++i) {
            KZRValue r = Call("random", {Num(7)});
            EXPECT_EQ(RV_Kind(&r), KIND_NUMBER);
            EXPECT_TRUE(r.val >= 0.0 && r.val <= 1.0) << r.val;
            values.push_back(r.val);
        }
        return values;
    };
    draw();
    // A restart at the end of a frame and one at the end of a single step.
    Command_RestartGame();
    MainLoop_Process();
    std::vector<double> first = draw();
    EXPECT_EQ(first[0], 1790456290 * RANDOM_SCALE);
    Command_RestartGame();
    SingleStep();
    EXPECT_EQ(draw(), first);
    // The largest value the generator gives maps to exactly 1.
    EXPECT_EQ(2147483647 * RANDOM_SCALE, 1.0);
}

} // namespace
