// Native library calls through the test library: each call shape reaches the function with the
// right values and brings its result back; definitions that cannot be made are refused; one
// library is opened once and freed once; "-ext" calls nothing and opens nothing.
#include "ExtensionLibrary.h"

#include "support/ErrorLines.h"
#include "support/Values.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using testing::HasSubstr;

namespace {

using NativeCalls = ExtensionLibrary;

// Checks native calls from definition to release: each test gets function numbers from Define,
// passes them to Call or DLL_Call and compares what comes back. A refused definition gives -1 and
// a refused call gives 0. The library keeps a call counter that ext_count returns, and the later
// tests use it to tell whether a call really ran and whether the library is still the same copy.
// Text makes a string result comparable, with a marker when it holds no text.
std::string Text(const KZRValue& v)
{
    return v.kind == KIND_STRING && v.pRefString && v.pRefString->m_thing ? v.pRefString->m_thing : "<no text>";
}

TEST_F(NativeCalls, EachShapeGetsItsValuesAndGivesItsResult)
{
    // The list gives the argument types, 0 for a real and 1 for a string; the last argument is the
    // result type, a real when left out.
    const int add = Define("ext_add", {0, 0});
    const int lengthPlus = Define("ext_length_plus", {1, 0}); // code 121
    const int join = Define("ext_join", {0, 1}, 1);           // code 212
    const int weigh = Define("ext_weigh16", std::vector<int>(16, 0));
    const int five = Define("ext_five", std::vector<int>(5, 0), 1);
    // Stops here on a refused definition, or the cases below would call number -1 and fail with
    // misleading zeros.
    for (int n : {add, lengthPlus, join, weigh, five})
        ASSERT_GE(n, 0);

    // A null text means the result is a number and is compared with real; otherwise only text
    // counts.
    struct Case {
        const char* what;
        int n;
        std::vector<KZRValue> args;
        double real;
        const char* text;
    } cases[] = {
        {"two reals", add, {Num(2.5), Num(4)}, 6.5, nullptr},
        {"a text given for a real passes its number", add, {Str("12"), Num(1)}, 13, nullptr},
        {"integers and booleans pass their value", add, {Int64(40), Bool(1)}, 41, nullptr},
        {"(string, real) -> real", lengthPlus, {Str("abcd"), Num(7)}, 4007, nullptr},
        {"a number given for a string passes no text", lengthPlus, {Num(5), Num(0)}, -1000, nullptr},
        {"(real, string) -> string", join, {Num(3), Str("xy")}, 0, "3|xy"},
        {"five reals -> string", five, {Num(1), Num(2), Num(3), Num(4), Num(5)}, 0, "1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        KZRValue r = Call(c.n, c.args);
        if (c.text) {
            EXPECT_EQ(Text(r), c.text) << c.what;
        } else {
            ASSERT_EQ(r.kind, (uint32_t)KIND_NUMBER) << c.what;
            EXPECT_EQ(r.val, c.real) << c.what;
        }
    }

    std::vector<KZRValue> reals;
    double expected = 0;
    for (int i = 1; i <= 16; ++i) {
        reals.push_back(Num(i * 0.5));
        // Each position has its own weight, so two swapped arguments would change the sum. The
        // total is half the sum of the squares 1 to 16, 1496 / 2 = 748, and halves are exact in a
        // double, so plain equality works.
        expected += i * (i * 0.5);
    }
    EXPECT_EQ(Call(weigh, reals).val, expected) << "sixteen reals in their order";

    KZRValue nan = Call(add, {Str("abc"), Num(1)});
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(nan.val)) << "a text that is no number passes NaN";

    KZRValue none = Call(Define("ext_no_text", {}, 1), {});
    EXPECT_EQ(none.kind, (uint32_t)KIND_STRING);
    EXPECT_EQ(none.pRefString, nullptr) << "no text gives a string without a holder";
}

TEST_F(NativeCalls, DefinitionsThatCannotBeMadeGiveMinusOne)
{
    EXPECT_EQ(Define("ext_add", std::vector<int>(17, 0)), -1) << "17 arguments";
    // Five reals are accepted in the test above, so the string is what gets this one refused.
    EXPECT_EQ(Define("ext_five", {0, 0, 0, 0, 1}), -1) << "a string among 5";
    EXPECT_EQ(Define("no_such_symbol", {}), -1);

    // Created after the refusals above, so that the line count below covers only the library that
    // cannot be loaded.
    ErrorLines errors;
    // Passed from a buffer of the test's own, so that trying other file names in place would show
    // up in it.
    std::string name = "mylib.dll";
    EXPECT_EQ(Define("ext_add", {0, 0}, 0, name.c_str()), -1);
    EXPECT_EQ(name, "mylib.dll") << "the caller's text is left alone";
    const std::string text = errors.Text();
    for (const char* tried : {"mylib.dll - ", "mylib.so - ", "libmylib.so - "})
        EXPECT_THAT(text, HasSubstr(tried));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_THAT(text, HasSubstr("error trying to load "));
}

TEST_F(NativeCalls, RefusedCallsGiveZeroWithoutCalling)
{
    const int count = Define("ext_count", {});
    const int add = Define("ext_add", {0, 0});
    // Made with DLL_Define directly, since the size of a type list cannot be negative.
    const int negative = DLL_Define(TEST_LIBRARY, "ext_count", 0, -1, nullptr, 0);
    ASSERT_GE(negative, 0) << "a negative count is accepted at definition";

    // Starts as a string, so the zero checked below must have been written by the refused call.
    KZRValue r = Str("old");
    std::vector<KZRValue> three = {Num(1), Num(2), Num(3)};
    DLL_Call(add, 3, three.data(), &r);
    EXPECT_EQ(r.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(r.val, 0) << "3 values for a 2-argument function";
    EXPECT_EQ(Call(negative, {}).val, 0);
    EXPECT_EQ(Call(12345, {}).val, 0);
    EXPECT_EQ(Call(-1, {}).val, 0);

    ExtDisabled = true;
    EXPECT_EQ(Call(count, {}).val, 0);
    EXPECT_EQ(Call(add, {Num(1), Num(2)}).val, 0);
    ExtDisabled = false;
    // ext_add raises the counter as well, so any refused call that had reached the library would
    // make this more than 1.
    EXPECT_EQ(Call(count, {}).val, 1) << "nothing ran before: the first counted call";
}

TEST_F(NativeCalls, ExtRunsNoCodeOfTheLibrary)
{
    // The library's constructor and its registration write to the witness file when they run.
    const std::string witness = m_save + "witness.txt";
    // Must be set before the library is opened, because its constructor already writes to the
    // file.
    setenv("TESTEXT_WITNESS", witness.c_str(), 1);
    // Reads the file afresh each time; a file that does not exist gives an empty text.
    auto written = [&witness] {
        std::ifstream f(witness);
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    };
    ExtDisabled = true;
    const int reg = Define("ext_RegisterCallbacks", {0, 0, 0, 0});
    const int count = Define("ext_count", {});
    EXPECT_GE(reg, 0) << "the definitions exist";
    EXPECT_GE(count, 0);
    EXPECT_EQ(Call(count, {}).val, 0);
    EXPECT_EQ(written(), "") << "no constructor, no registration";

    // The same definitions without "-ext": the witness works.
    ExtDisabled = false;
    // Defining it is enough to make the library register; nothing here calls the function by its
    // number.
    Define("ext_RegisterCallbacks", {0, 0, 0, 0});
    // The variable belongs to the whole process, so it is removed before later tests open the
    // library.
    unsetenv("TESTEXT_WITNESS");
    EXPECT_EQ(written(), "constructor\nregister\n");
    EXPECT_EQ(Call(count, {}).val, 0) << "a definition made under \"-ext\" never has its library";
}

TEST_F(NativeCalls, OneLibraryIsOpenedOnceAndFreedOnce)
{
    const int add = Define("ext_add", {0, 0});
    const int count = Define("ext_count", {});
    EXPECT_EQ(Call(add, {Num(1), Num(1)}).val, 2);
    // The add was the first counted call and this is the second; separate copies would give 1
    // here.
    EXPECT_EQ(Call(count, {}).val, 2) << "both definitions reach one copy of the library";

    DLL_Free(TEST_LIBRARY);
    EXPECT_EQ(Call(count, {}).val, 3) << "only the exact opened path frees it";

    // Resolves the name to the full path, the form DLL_Free matches against.
    char path[4096];
    ASSERT_TRUE(LoadSave::_GetBundleFileName(path, sizeof path, TEST_LIBRARY));
    DLL_Free(path);
    // Both numbers outlive the library but now give 0 like any refused call.
    EXPECT_EQ(Call(add, {Num(1), Num(1)}).val, 0);
    EXPECT_EQ(Call(count, {}).val, 0);
    // Frees the same path once more with nothing open under it; the definition below must still
    // work.
    DLL_Free(path);

    const int again = Define("ext_count", {});
    // The counter stood at 3 before the free, so a copy still loaded would answer 4.
    EXPECT_EQ(Call(again, {}).val, 1) << "a new definition opens the library afresh";
}

} // namespace
