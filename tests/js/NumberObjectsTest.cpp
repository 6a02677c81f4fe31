// Number objects of an object-mode game: the radix, fixed, exponential and precision texts with
// their range errors, the this objects the methods accept, the constructor's shapes and
// constants, and ToObject of a number.
#include "ConvertibleObjects.h"

#include "core/Errors.h"
#include "js/NumberFormatting.h"

#include <bit>
#include <cstring>

namespace {

// Each of these four texts is compared whole, so it must match the raised message letter for
// letter, after Method has cut off the engine's leading words.
const char* const RADIX_RANGE = "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive.";
const char* const FIXED_RANGE = "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20";
const char* const EXPONENTIAL_RANGE = "RangeError: Number.prototype.toExponential fraction digits should be >= 1 and <= 20";
const char* const PRECISION_RANGE = "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20";

class NumberObjects : public ConvertibleObjects {
protected:
    // Gives null both when the global has no Number entry and when that entry is not an object, so
    // a caller must check before using the pointer.
    KZObjectBase* Constructor()
    {
        RValue* n = JS_OwnEntry(g_pGlobal, "Number");
        return n && RV_Kind(n) == KIND_OBJECT ? n->pObj : nullptr;
    }
    // A new Number object wrapping v.
    static KZObjectBase* Wrap(double v)
    {
        // Runs the constructor routine directly with one argument and no self, so the tables need
        // no lookup of the global Number. Null comes back when the routine made something other
        // than an object.
        KZRValue arg(v), made;
        JS_Number_Constructor(made, nullptr, nullptr, 1, &arg);
        return RV_Kind(&made) == KIND_OBJECT ? made.pObj : nullptr;
    }
    // Calls Number.prototype's method on self: the text it gave, or the exception it raised as
    // "Kind: message".
    static std::string Method(KZObjectBase* self, const char* name, std::vector<KZRValue> args)
    {
        // The function is taken from Number.prototype itself and not through self, so self can be
        // an object that does not inherit from it, or null. A missing method gives a readable text
        // that fails the comparison instead of a null dereference.
        RValue* fn = JS_OwnEntry(JS_Standard_Builtin_Number_Prototype, name);
        if (!fn || RV_Kind(fn) != KIND_OBJECT)
            return std::string("no method ") + name;
        // Must be alive before the call, because the error texts are read back from it afterwards.
        KZErrorCapture errors;
        KZRValue result;
        Call_KZObjectBase(self, &result, fn->pObj, (int)args.size(), args.empty() ? nullptr : args.data());
        // A recorded error wins over the result. An exception that is only pending records nothing
        // here, so the result is shown in that case.
        if (errors.Count()) {
            const char* prefix = "Unable to find a handler for exception ";
            const char* t = errors.Text();
            // Cuts the unhandled-exception lead so that a table can hold just "RangeError: ...". A
            // text without that lead is returned whole.
            return strncmp(t, prefix, strlen(prefix)) == 0 ? t + strlen(prefix) : t;
        }
        // A string result comes back bare and other kinds come back through Show with their flags.
        // The expected "12" of toLocaleString therefore demands a string, while "12.5:0" of
        // valueOf demands a number.
        return RV_Kind(&result) == KIND_STRING ? RV_Text(&result) : Show(result);
    }
};

TEST_F(NumberObjects, MethodsGiveTheirTextsAndRangeErrors)
{
    LoadObjectMode();
    const double inf = INFINITY, nan = NAN;
    // One half never ends in radix 3: 0.5 * 3 = 1.5 gives the digit 1 and leaves 0.5 again. The
    // text is therefore a run of ones as long as the digit limit.
    const std::string oneHalfInRadix3 = "0." + std::string(JS_RADIX_FRACTION_DIGITS, '1');
    // 5e-324 is 2 to the power -1074, so its only set bit is the 1074th binary place, after 1073
    // zeros. The digit limit must be at least 1074 for this text to come out whole.
    const std::string smallestInRadix2 = "0." + std::string(1073, '0') + "1";
    // The exact decimal value of 1e300, written out by an arbitrary-precision integer.
    const std::string bigFixed = std::string("10000000000000000525047602552044202487044685811081591549158541155118024579889081") +
                                 "95786371375080447864043704443832883878176942523235360430575644792184786706982848" +
                                 "38720092657580373783023379478809005936895323497079994508111903896764088007465274" +
                                 "2780142494579258788820056842838115669472196386865459400540160.0";
    // The radix rows can be checked by hand: 255 = 7 * 36 + 3 gives "73", 0.75 = 3/4 gives "0.3"
    // in radix 4, and a radix of 2.9 is cut to 2. 4294967312 is 2^32 + 16, so a radix narrowed to
    // 32 bits before its range test would pass as 16 and give "ff" instead of the range error.
    const struct {
        // Rounding works on the stored double. 1.005 lies just below its decimal text and gives
        // "1.00", while the exact ties 2.5, 1.5 and 0.125 go to the even digit: "2", "2" and
        // "0.12".
        double v;
        const char* method;
        // An empty list and a single undefined are separate rows because both must select the
        // default: radix 10 for toString, no fraction digits for toFixed and five for
        // toExponential.
        std::vector<KZRValue> args;
        // From 1e21 on toFixed changes to the exponent form, while 1e20 is still written out. The
        // large toPrecision rows expect the exact value of the double, which is why 1e25 ends in
        // 905969664.
        std::string expected;
    } cases[] = {
        {255, "toString", {Num(16)}, "ff"},         {255, "toString", {Num(2)}, "11111111"},
        {-255, "toString", {Num(36)}, "-73"},       {0, "toString", {Num(2)}, "0"},
        {-0.0, "toString", {Num(2)}, "0"},          {0.5, "toString", {Num(2)}, "0.1"},
        {-2.5, "toString", {Num(2)}, "-10.1"},      {-0.5, "toString", {Num(2)}, "-0.1"},
        {0.75, "toString", {Num(4)}, "0.3"},        {255, "toString", {Num(2.9)}, "11111111"},
        {255, "toString", {Str("16")}, "ff"},       {255, "toString", {KZRValue()}, "255"},
        {255, "toString", {}, "255"},               {255, "toString", {Num(16), Num(0)}, "255"},
        {255, "toString", {Num(10)}, "255"},        {nan, "toString", {Num(2)}, "NaN"},
        {inf, "toString", {Num(16)}, "Infinity"},   {-inf, "toString", {Num(16)}, "-Infinity"},
        {0.5, "toString", {Num(3)}, oneHalfInRadix3}, {5e-324, "toString", {Num(2)}, smallestInRadix2},
        {9007199254740992.0, "toString", {Num(2)}, "1" + std::string(53, '0')},
        {255, "toString", {Num(1)}, RADIX_RANGE},   {255, "toString", {Num(37)}, RADIX_RANGE},
        {255, "toString", {Num(nan)}, RADIX_RANGE}, {255, "toString", {Num(inf)}, RADIX_RANGE},
        {255, "toString", {Num(4294967312.0)}, RADIX_RANGE},
        {2.5, "toFixed", {Num(0)}, "2"},            {1.5, "toFixed", {Num(0)}, "2"},
        {1.005, "toFixed", {Num(2)}, "1.00"},       {0.125, "toFixed", {Num(2)}, "0.12"},
        {-0.0, "toFixed", {Num(2)}, "-0.00"},       {1e20, "toFixed", {Num(2)}, "100000000000000000000.00"},
        {1e21, "toFixed", {Num(2)}, "1e+21"},       {-1e21, "toFixed", {Num(2)}, "-1e+21"},
        {-inf, "toFixed", {}, "-Infinity"},         {nan, "toFixed", {Num(2)}, "NaN"},
        {1.5, "toFixed", {}, "2"},                  {1.5, "toFixed", {KZRValue()}, "2"},
        {1, "toFixed", {Num(20)}, "1.00000000000000000000"},
        {1, "toFixed", {Num(21)}, FIXED_RANGE},     {1, "toFixed", {Num(-1)}, FIXED_RANGE},
        {123.456, "toExponential", {Num(2)}, "1.23e+02"}, {0, "toExponential", {}, "0.00000e+00"},
        {1, "toExponential", {Num(0)}, "1e+00"},    {12345.6789, "toExponential", {KZRValue()}, "1.23457e+04"},
        {inf, "toExponential", {Num(2)}, "Infinity"}, {nan, "toExponential", {}, "NaN"},
        {1, "toExponential", {Num(21)}, EXPONENTIAL_RANGE},
        {123, "toPrecision", {Num(5)}, "123.00"},   {1, "toPrecision", {Num(3)}, "1.00"},
        {1.5, "toPrecision", {Num(4)}, "1.5"},      {-1, "toPrecision", {Num(3)}, "-1.0"},
        {-10, "toPrecision", {Num(3)}, "-10"},      {99.99, "toPrecision", {Num(3)}, "100"},
        {123456, "toPrecision", {Num(2)}, "1.2e+05"}, {100, "toPrecision", {Num(1)}, "1e+02"},
        {0.000123, "toPrecision", {Num(2)}, "0.00012"}, {1e-7, "toPrecision", {Num(7)}, "0.00"},
        {1e25, "toPrecision", {Num(7)}, "10000000000000000905969664.00"},
        {1e300, "toPrecision", {Num(7)}, bigFixed}, {1.5, "toPrecision", {}, "1.5"},
        {-inf, "toPrecision", {Num(3)}, "-Infinity"},
        {1, "toPrecision", {Num(0)}, PRECISION_RANGE}, {1, "toPrecision", {Num(21)}, PRECISION_RANGE},
        {12, "toLocaleString", {}, "12"},           {12.5, "valueOf", {}, "12.5:0"},
    };
    // Many rows share a method name, so the message adds the row's index, taken as the distance
    // from the start of the table.
    for (const auto& c : cases) {
        KZObjectBase* n = Wrap(c.v);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(Method(n, c.method, c.args), c.expected) << c.method << " #" << (&c - cases);
    }
}

TEST_F(NumberObjects, MethodsCheckTheirThis)
{
    LoadObjectMode();
    // Has no number inside, so toString, toLocaleString and toFixed must all refuse it.
    KZObjectBase* plain = NewObject();
    // Another class with a number inside: the formatting methods read it, the others refuse it.
    KZObjectBase* dated = NewObject();
    // Changing the class separates two checks: toString and valueOf look at the class and refuse
    // this object, while toFixed reads the 1.5 and rounds it to "2".
    dated->Add("[[Class]]", "Date", 0);
    dated->Add("[[PrimitiveValue]]", 1.5, 0);
    // The inner value must already be a number. The text "1.5" is not converted, so toPrecision
    // raises.
    KZObjectBase* texted = NewObject();
    texted->Add("[[PrimitiveValue]]", "1.5", 0);
    const struct {
        // May be null, which must end in the TypeError too. Number.prototype is also a valid self,
        // since it is a Number object holding 0.
        KZObjectBase* self;
        const char* method;
        std::string expected;
    } cases[] = {
        {plain, "toString", "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number."},
        {dated, "toString", "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number."},
        {plain, "toLocaleString", "TypeError: NoMessage"},
        {dated, "valueOf", "TypeError: NoMessage"},
        {plain, "toFixed", "TypeError: NoMessage"},
        {nullptr, "toExponential", "TypeError: NoMessage"},
        {texted, "toPrecision", "TypeError: NoMessage"},
        {dated, "toFixed", "2"},
        {dated, "toPrecision", "1.5"},
        {JS_Standard_Builtin_Number_Prototype, "valueOf", "0:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Method(c.self, c.method, {}), c.expected) << c.method << " #" << (&c - cases);
}

TEST_F(NumberObjects, ArgumentConversionsAndTheirFailures)
{
    LoadObjectMode();
    const KZRValue convertible = Obj(Convertible());
    const KZRValue raising = Obj(Convertible(nullptr, RaiseInMethod));
    // With valueOf giving 3, the radix is 3 and 5 is written as "12" (1 * 3 + 2). When both
    // methods return an object the argument reads as 0, which is outside the radix range but a
    // valid digit count for toFixed, hence "5".
    const struct {
        const char* method;
        KZRValue arg, valueOf;
        // The conversion calls in order, each name followed by a space. toString appears only in
        // rows where valueOf gave no primitive.
        const char* calls;
        std::string expected;
    } cases[] = {
        {"toString", convertible, Num(3), "valueOf ", "12"},
        // A failed conversion reads as 0; a pending exception is passed on, the result untouched.
        {"toString", convertible, convertible, "valueOf toString ", RADIX_RANGE},
        {"toFixed", convertible, convertible, "valueOf toString ", "5"},
        {"toFixed", raising, Num(0), "raise ", "undefined:0"},
        {"toPrecision", raising, Num(0), "raise ", "undefined:0"},
    };
    for (const auto& c : cases) {
        // Sets the answers of valueOf and toString for this row. The second is an object in every
        // row, so toString can never rescue a failed valueOf.
        Returning(c.valueOf, convertible);
        EXPECT_EQ(Method(Wrap(5), c.method, {c.arg}), c.expected) << c.method << " #" << (&c - cases);
        EXPECT_EQ(g_convertCalls, c.calls) << c.method << " #" << (&c - cases);
        // The raising rows leave the exception pending. Without this reset the flag would carry
        // over into the next row and the code after the loop.
        g_fDoExceptionUnwind = false;
    }
    // From here on both methods return an object, so the argument has no primitive value at all.
    Returning(convertible, convertible);
    // Number called on a value without a primitive raises; constructed, it wraps 0.
    KZObjectBase* ctor = Constructor();
    KZRValue arg = convertible, called;
    {
        // The block ends the capture before the construction below, so only the plain call's error
        // is collected.
        KZErrorCapture errors;
        Call_KZObjectBase(ctor, &called, ctor, 1, &arg);
        EXPECT_NE(std::string(errors.Text()).find("TypeError: Could not convert to a number"), std::string::npos)
            << errors.Text();
    }
    KZRValue made;
    // The same argument raises no check here for an error: construction must still hand back an
    // object, with 0 inside.
    JS_Number_Constructor(made, nullptr, nullptr, 1, &arg);
    ASSERT_EQ(RV_Kind(&made), KIND_OBJECT);
    EXPECT_EQ(Read(made.pObj, "[[PrimitiveValue]]"), "0:0");
}

TEST_F(NumberObjects, ConstructorPrototypeAndConstants)
{
    LoadObjectMode();
    KZObjectBase* ctor = Constructor();
    ASSERT_NE(ctor, nullptr);
    KZObjectBase* proto = JS_Standard_Builtin_Number_Prototype;
    // Flags add up from 1 for enumerable, 2 for configurable and 4 for writable. 0 therefore means
    // a fixed, hidden entry, and the 6 expected further down means configurable and writable but
    // not enumerable.
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "Number")->flags, 0);
    // The constructor keeps its prototype object in slot 0, not under a name, so it is read by
    // slot index.
    const RValue* slot0 = JS_PeekSlot(ctor, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    EXPECT_EQ(slot0->pObj, proto);
    EXPECT_EQ(slot0->flags, 6);
    EXPECT_EQ(Read(proto, "[[Class]]"), "'Number':0");
    EXPECT_EQ(JS_PrototypeOf(proto), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(Read(proto, "[[PrimitiveValue]]"), "0:0");
    EXPECT_EQ(Show(*JS_OwnEntry(proto, "constructor")), "object:0");
    EXPECT_EQ(Read(ctor, "length"), "0:0");
    const struct {
        const char* name;
        const char* length;
    } methods[] = {{"toString", "0:0"}, {"toLocaleString", "0:0"}, {"valueOf", "0:0"},
                   {"toFixed", "1:0"},  {"toExponential", "1:0"},  {"toPrecision", "1:0"}};
    for (const auto& m : methods) {
        RValue* fn = JS_OwnEntry(proto, m.name);
        ASSERT_TRUE(fn && RV_Kind(fn) == KIND_OBJECT) << m.name;
        EXPECT_EQ(fn->flags, 6) << m.name;
        EXPECT_EQ(Read(fn->pObj, "length"), m.length) << m.name;
    }
    const struct {
        const char* name;
        // Compared as bits because NaN is unequal to itself and a comparison of doubles would
        // fail. It also pins the exact NaN pattern, and MIN_VALUE as the smallest denormal, whose
        // bits are just 1.
        uint64_t bits;
    } constants[] = {{"MAX_VALUE", 0x7FEFFFFFFFFFFFFFull},
                     {"MIN_VALUE", 1},
                     {"NaN", 0x7FFFFFFFFFFFFFFFull},
                     {"NEGATIVE_INFINITY", 0xFFF0000000000000ull},
                     {"POSITIVE_INFINITY", 0x7FF0000000000000ull}};
    for (const auto& c : constants) {
        RValue* v = JS_OwnEntry(ctor, c.name);
        ASSERT_TRUE(v && RV_Kind(v) == KIND_NUMBER) << c.name;
        EXPECT_EQ(std::bit_cast<uint64_t>(v->val), c.bits) << c.name;
        EXPECT_EQ(v->flags, 0) << c.name;
    }

    // Called: a number; constructed with new: a Number object.
    const struct {
        // Only the first argument counts, so -3 followed by 9 gives -3. No argument at all gives
        // 0.
        std::vector<KZRValue> args;
        std::string called;
        std::string wrapped;
    } calls[] = {{{Str("12")}, "12:0", "12:0"}, {{}, "0:0", "0:0"}, {{Int32(-3), Num(9)}, "-3:0", "-3:0"}};
    for (const auto& c : calls) {
        // A copy, because the row is const and the list is changed before the second use.
        std::vector<KZRValue> args = c.args;
        KZRValue called;
        Call_KZObjectBase(ctor, &called, ctor, (int)args.size(), args.empty() ? nullptr : args.data());
        EXPECT_EQ(Show(called), c.called);
        // F_JSNew expects the constructor as its first argument and the real ones after it: {"12"}
        // becomes {Number, "12"} with a count of 2. The plain call above must come first, while
        // the list is still unchanged.
        args.insert(args.begin(), Obj(ctor));
        KZRValue made;
        F_JSNew(made, nullptr, nullptr, (int)args.size(), args.data());
        ASSERT_EQ(RV_Kind(&made), KIND_OBJECT);
        EXPECT_EQ(Read(made.pObj, "[[Class]]"), "'Number':0");
        EXPECT_EQ(JS_PrototypeOf(made.pObj), proto);
        EXPECT_EQ(Read(made.pObj, "[[PrimitiveValue]]"), c.wrapped);
        KZRValue isInstance = Obj(made.pObj);
        EXPECT_EQ(HasInstance(ctor, &isInstance), 1);
    }
}

TEST_F(NumberObjects, ToObjectOfANumberMakesANumberObject)
{
    LoadObjectMode();
    // An int32 and a real 5 must end up the same, so both are run through the conversion routine
    // and the script builtin.
    for (KZRValue v : {Int32(5), Num(5)}) {
        KZRValue viaConversion, viaBuiltin;
        EXPECT_EQ(F_JS_ToObject(viaConversion, &v), 0) << Show(v);
        EXPECT_EQ(F_JSToObject(viaBuiltin, nullptr, nullptr, 1, &v), 0) << Show(v);
        // The two results go through the same checks, so the two routes cannot drift apart
        // unnoticed.
        for (const KZRValue* made : {&viaConversion, &viaBuiltin}) {
            ASSERT_EQ(RV_Kind(made), KIND_OBJECT) << Show(v);
            EXPECT_EQ(Read(made->pObj, "[[Class]]"), "'Number':0");
            EXPECT_EQ(JS_PrototypeOf(made->pObj), JS_Standard_Builtin_Number_Prototype);
            EXPECT_EQ(Read(made->pObj, "[[PrimitiveValue]]"), "5:0");
        }
    }
}

} // namespace
