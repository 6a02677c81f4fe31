// The type conversions of the object layer: ToNumber of texts through a built-in in a plain
// and an object-mode data file, ToString's number layout (and its digits against the standard
// library's shortest form), the integer conversions, ToPrimitive through script methods,
// ToBoolean and ToObject.
#include "ConvertibleObjects.h"

#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// ToNumber of a text, the expected number (NaN: not a number).
const struct {
    // Each text is used twice, once handed straight to the conversion and once written into a data
    // file's string table. The second use copies quotes and backslashes as they are, so a new
    // entry must contain neither.
    const char* text;
    // Hexadecimal texts keep their low 32 bits, read as a signed number: 0xFFFFFFFF gives -1 and
    // 0x100000000 gives 0. The built-in test takes the floor of this value, so .5 counts as 0
    // there.
    double value;
} s_texts[] = {
    {"", 0.0},           {"  ", 0.0},         {" 12 ", 12.0},       {"12px", NAN},        {"0x", NAN},
    {"0x1G", NAN},       {"0xG", NAN},        {"1X2", NAN},         {"infinity", NAN},    {".", NAN},
    {"0X1a", 26.0},      {"0x1A", 26.0},      {"0xFFFFFFFF", -1.0}, {"0x100000000", 0.0}, {"0x80000000", -2147483648.0},
    {"-0x10", -16.0},    {"-inf", -INFINITY}, {"+nan", NAN}, {"+Infinity", INFINITY}, {"-Infinity", -INFINITY}, {"Infinity", INFINITY},
    {"Infinity x", NAN}, {".5", 0.5},         {"5.", 5.0},          {"1e3", 1000.0},      {"-1.5e1 \t\n\v\f\r", -15.0},
    {"\xE3\x80\x80" "7", 7.0},  // U+3000 ideographic space
    {"\xEF\xBB\xBF" "7", 7.0},  // U+FEFF byte order mark
    {"7\xE2\x80\xA8", 7.0},     // U+2028 line separator after
    {"\xC2\xA0" "7", 7.0},      // U+00A0
    {"\xC2\x85" "7", NAN},      // U+0085 is a control below 0xA1, not white space
    {"\xE3\x80", NAN},          // a character cut short by the terminator
    {"7\xE3", NAN},
};

// NaN is unequal even to itself, so a pair of NaNs needs its own test. Zeros of either sign
// compare equal, which means the sign of a zero result is not checked.
bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Both expectations are non-fatal, so after a failed conversion the caller still gets whatever
// out.val holds.
double ToNumber(const RValue& v)
{
    KZRValue out;
    EXPECT_EQ(F_JS_ToNumber(out, v), 0);
    EXPECT_EQ(RV_Kind(&out), KIND_NUMBER);
    return out.val;
}

// The result code is handed out and not checked here, because some callers convert values that
// must fail.
std::string ToStringText(const KZRValue& v, int* code = nullptr)
{
    KZRValue in(v), out;
    int c = F_JS_ToString(out, &in);
    if (code)
        *code = c;
    // A string comes back bare, without the quotes and suffix Show would add. Anything else goes
    // through Show, so a failed conversion can be compared with "unset".
    return RV_Kind(&out) == KIND_STRING ? RV_Text(&out) : Show(out);
}

class TypeConversions : public ConvertibleObjects {
protected:
    // A game whose block k returns floor of text k, read from the string table.
    std::string FloorGame(bool plain)
    {
        std::vector<CAsm> blocks;
        std::string strings = "\"strings\": [";
        // One counter numbers both the code blocks and the strings, which is what makes block k
        // push text k.
        int k = 0;
        for (const auto& t : s_texts) {
            // push.s k, conv.s.v, call floor, ret.v
            CAsm b;
            b.W(bc::Word(0, 6, 0, 0, true)).W((uint32_t)k).W(0x07560000u).Call("floor", 1).Ret();
            blocks.push_back(b);
            std::string escaped;
            // The loop ends at the terminator, so a text cut off in the middle of a character
            // reaches the file with just the bytes it has.
            for (const char* p = t.text; *p; ++p) {
                // Control characters escaped, the other bytes as they are (UTF-8 or not).
                char hex[8];
                snprintf(hex, sizeof hex, "\\u%04x", (unsigned char)*p);
                escaped += (unsigned char)*p < 0x20 ? std::string(hex) : std::string(1, *p);
            }
            // The old value of k decides on the comma: it is 0 for the first text, which gets
            // none. The increment then moves on to the next block.
            strings += std::string(k++ ? ", " : "") + "\"" + escaped + "\"";
        }
        std::string game = ObjectModeGame(blocks, {}, {}, plain);
        // Position 1 is just behind the opening brace, so the string table becomes the first
        // member and its trailing comma joins it to the members that follow.
        return game.insert(1, strings + "], ");
    }
};

TEST_F(TypeConversions, TextsConvertByTheGrammarDirectly)
{
    for (const auto& t : s_texts)
        EXPECT_TRUE(SameNumber(ToNumber(Str(t.text)), t.value)) << '"' << t.text << "\" gave " << ToNumber(Str(t.text));
    // The grammar's NaN is one quiet NaN.
    const double nan = ToNumber(Str("12px"));
    // A comparison of doubles can't tell one NaN from another, so the bits are compared. The
    // expected pattern has every bit but the sign set, while the usual NAN constant,
    // 0x7FF8000000000000, would fail.
    uint64_t bits;
    memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

TEST_F(TypeConversions, TextsConvertThroughABuiltinInEveryMode)
{
    for (bool plain : {true, false}) {
        Load(FloorGame(plain));
        // Confirms that the data file really selected the mode; otherwise both passes could run
        // the same one unnoticed.
        ASSERT_EQ(g_fJSGarbageCollection, !plain);
        // Counts in table order, as FloorGame did when it numbered the blocks.
        int k = 0;
        for (const auto& t : s_texts) {
            // A fresh capture for each text keeps an error from being counted against the texts
            // after it.
            KZErrorCapture errors;
            KZRValue r = Run(k++);
            EXPECT_EQ(RV_Kind(&r), KIND_NUMBER) << t.text;
            // floor leaves NaN and the infinities as they are, so the same table serves here:
            // "-1.5e1" stays -15 and "12px" stays NaN.
            EXPECT_TRUE(SameNumber(r.val, std::floor(t.value))) << (plain ? "plain: \"" : "object mode: \"") << t.text << "\" gave " << r.val;
            EXPECT_EQ(errors.Count(), 0) << errors.Text();
        }
        // Ends the game of this mode before the next pass loads the other one.
        End();
    }
}

TEST_F(TypeConversions, OtherKindsToNumber)
{
    LoadObjectMode();
    // The object case takes two steps: valueOf gives the text " 42 ", which the text grammar then
    // turns into 42. Had toString been asked instead, its undefined would have given NaN.
    Returning(Str(" 42 "), KZRValue());
    KZObjectBase* withValue = Convertible();
    const struct {
        KZRValue v;
        // The Int64 case is 2^53 + 1, which a double can't hold; it lies halfway between two
        // doubles and rounds to the even one, 9007199254740992.
        double value;
    } cases[] = {
        {Num(-3.5), -3.5}, {Int32(-7), -7.0}, {Int64((1LL << 53) + 1), 9007199254740992.0}, {OfKind(KIND_NULL), 0.0},
        {KZRValue(), NAN}, {Bool(1), 1.0}, {Bool(0), 0.0}, {Obj(withValue), 42.0}, {OfKind(KIND_UNSET), NAN},
        {OfKind(KIND_VEC3), NAN},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameNumber(ToNumber(c.v), c.value)) << Show(c.v);
    // One entry shows that valueOf was enough and toString was not called. The check has to come
    // before the argument readers below, which convert withValue again.
    EXPECT_EQ(g_convertCalls, "valueOf ");
    // The argument readers of every built-in convert objects the same way; an object without a
    // primitive value reads as NaN.
    KZObjectBase* none = NewObject();
    // With a null prototype the object inherits neither valueOf nor toString, so no primitive
    // value can be found.
    none->AddNull("[[Prototype]]", 0);
    KZRValue args[2] = {Obj(withValue), Obj(none)};
    EXPECT_EQ(KZGetReal(args, 0), 42.0);
    EXPECT_EQ(KZGetInt32(args, 0), 42);
    EXPECT_TRUE(std::isnan(KZGetReal(args, 1)));
    // ToPrimitive of a kind that has no primitive value is an error.
    KZErrorCapture errors;
    KZRValue unset = OfKind(KIND_UNSET), out;
    EXPECT_EQ(F_JS_ToPrimitive(out, unset, 0), 1);
    EXPECT_STREQ(errors.Text(), "unhandled type for F_JS_ToPrimitive");
}

TEST_F(TypeConversions, NumbersToText)
{
    const KZRValue array = EngineArray();
    // The cases pin the edges of the layout. 0.000001 is written out but 1e-7 takes an exponent;
    // 1e21 takes one too, while 1.5e21 is still written as 22 digits and 1.5e22 is not. 4.9e-324
    // is the smallest double, whose shortest digits are a single 5.
    const struct {
        KZRValue v;
        const char* text;
    } cases[] = {
        {Num(123), "123"},
        {Num(0.5), "0.5"},
        {Num(0.000001), "0.000001"},
        {Num(1e-7), "1e-7"},
        {Num(1e21), "1e+21"},
        {Num(1.5e21), "1500000000000000000000"},
        {Num(1.5e22), "1.5e+22"},
        {Num(1.2345678901234567e38), "1.2345678901234567e+38"},
        {Num(-0.0), "0"},
        {Num(0.1), "0.1"},
        {Num(123.456), "123.456"},
        {Num(-1.5e-9), "-1.5e-9"},
        {Num(4.9e-324), "5e-324"},
        {Num(1.7976931348623157e308), "1.7976931348623157e+308"},
        {Num(NAN), "NaN"},
        {Num(-INFINITY), "-Infinity"},
        {Int32(5), "5"},
        {Int64(-1234567890123LL), "-1234567890123"},
        {KZRValue(), "undefined"},
        {OfKind(KIND_NULL), "null"},
        {Bool(2), "true"},
        {Bool(0), "false"},
        {array, "[[unknown]]"},
        {OfKind(KIND_UNSET), "[[unknown]]"},
    };
    for (const auto& c : cases) {
        // Starts at a value that is no success code, so the 0 expected below must come from the
        // call.
        int code = -1;
        EXPECT_EQ(ToStringText(c.v, &code), c.text) << Show(c.v);
        EXPECT_EQ(code, 0);
    }
    // A string is shared, not copied.
    KZRValue s = Str("shared"), out;
    ASSERT_EQ(F_JS_ToString(out, &s), 0);
    EXPECT_EQ(out.pRefString, s.pRefString);
    // The two references are s and out; a copied string would leave the count at 1.
    EXPECT_EQ(s.pRefString->m_refCount, 2);
    // The result may be the value itself.
    KZRValue self = Num(2.5);
    // Source and destination are one value here, so the number must be read before the string
    // replaces it.
    ASSERT_EQ(F_JS_ToString(self, &self), 0);
    EXPECT_STREQ(RV_Text(&self), "2.5");
}

// The shortest digits of random doubles (any bit pattern, and values of every exponent) are
// the standard library's shortest round-trip digits, and the text reads back as the double.
TEST_F(TypeConversions, NumberDigitsAreTheShortestRoundTrip)
{
    // The fixed seed repeats the same generator sequence on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The range passes the limits of a double at both ends on purpose, to reach the denormals and
    // the largest values. What turns into 0 or infinity is skipped below.
    std::uniform_int_distribution<int> exponent(-330, 310);
    int checked = 0;
    for (int i = 0; i < 100000; ++i) {
        double d;
        // Odd rounds take raw bit patterns, even rounds a mantissa scaled by a power of ten, which
        // spreads the values evenly over the decimal exponents.
        if (i % 2) {
            uint64_t bits = random();
            memcpy(&d, &bits, sizeof d);
        } else {
            d = mantissa(random) * std::pow(10.0, exponent(random));
        }
        if (!std::isfinite(d) || d == 0.0)
            continue;
        char ours[JS_NUMBER_TEXT_SIZE];
        JS_NumberToText(d, ours);
        // to_chars writes no terminator, so one byte is held back for the 0 stored at the returned
        // end.
        char expected[64];
        *std::to_chars(expected, expected + sizeof expected - 1, d, std::chars_format::scientific).ptr = 0;
        // The digits of each: sign, point and exponent removed, zeros around stripped.
        auto digits = [](const char* t) {
            // Reduces both layouts to the same digits: "1500000000000000000000" and "1.5e+21" each
            // become "15". The exponent must be cut off first, or its digits would be counted too.
            std::string s;
            for (; *t && *t != 'e'; ++t)
                if (*t >= '0' && *t <= '9')
                    s += *t;
            s.erase(0, s.find_first_not_of('0'));
            s.erase(s.find_last_not_of('0') + 1);
            return s;
        };
        ASSERT_EQ(digits(ours), digits(expected)) << ours << " vs " << expected;
        // The digit comparison ignores the size of the number, so a misplaced point or wrong
        // exponent would pass it. Reading the text back exactly catches that.
        ASSERT_EQ(strtod(ours, nullptr), d) << ours;
        ++checked;
    }
    // Roughly 800 values are skipped: scaled ones with exponents up to -324 or from about 308, and
    // a few bit patterns that are NaN or infinite. The bound shows that the loop didn't pass by
    // skipping nearly everything.
    EXPECT_GT(checked, 99000);
}

TEST_F(TypeConversions, IntegerConversions)
{
    const double two31 = 2147483648.0, two32 = 4294967296.0, two63 = 9223372036854775808.0;
    const struct {
        KZRValue v;
        // The first three drop the fraction and wrap, while integer only drops the fraction. So
        // 3e9 gives 3e9 - 2^32 = -1294967296 as int32 and 3e9 mod 65536 = 24064 as uint16, and
        // -2.7 becomes -2 and then 65534. Infinity wraps to 0 but stays infinite as integer.
        double int32, uint32, uint16, integer;
    } cases[] = {
        {Num(two31), -two31, two31, 0, two31},
        {Num(3e9), -1294967296.0, 3e9, 24064, 3e9},
        {Num(two32 + 5), 5, 5, 5, two32 + 5},
        {Num(-two31), -two31, two31, 0, -two31},
        {Num(-1), -1, 4294967295.0, 65535, -1},
        {Num(two63), 0, 0, 0, two63},
        {Num(65537), 65537, 65537, 1, 65537},
        {Num(-2.7), -2, 4294967294.0, 65534, -2},
        {Num(NAN), 0, 0, 0, 0},
        {Num(-INFINITY), 0, 0, 0, -INFINITY},
        {Str(" 0x10 "), 16, 16, 16, 16},
        {Int64(-(1LL << 40) - 1), -1, 4294967295.0, 65535, -1099511627777.0},
        {KZRValue(), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        KZRValue in(c.v), i32, u32, u16;
        ASSERT_EQ(F_JS_ToInt32(i32, in), 0);
        ASSERT_EQ(F_JS_ToUint32(u32, in), 0);
        JS_ToUint16(u16, in);
        EXPECT_EQ(i32.val, c.int32) << Show(c.v);
        EXPECT_EQ(u32.val, c.uint32) << Show(c.v);
        EXPECT_EQ(u16.val, c.uint16) << Show(c.v);
        EXPECT_EQ(F_JS_ToInteger(in), c.integer) << Show(c.v);
    }
}

TEST_F(TypeConversions, ObjectsConvertThroughTheirMethodsByTheHint)
{
    LoadObjectMode();
    KZObjectBase* date = Convertible("Date");
    KZObjectBase* plain = Convertible();
    KZObjectBase* raising = Convertible(nullptr, RaiseInMethod);
    KZObjectBase* noMethods = NewObject();
    noMethods->AddNull("[[Prototype]]", 0);
    // Serves as a return value that is not primitive, which forces the conversion on to the second
    // method.
    KZObjectBase* other = NewObject();
    const struct {
        const char* what;
        KZObjectBase* obj;
        // 0 asks for a number, 1 for a string, 7 for an int32 and 3 gives no hint. Without one a
        // Date tries toString first and the other object valueOf.
        int hint;
        KZRValue valueOf, toString; // what the methods return
        // 0 means a primitive value was found, 1 that neither method gave one, and 2 that a method
        // raised an exception.
        int code;
        std::string out, calls;
    } cases[] = {
        {"a Date without hint", date, 3, Num(1), Str("t"), 0, "'t':0", "toString "},
        {"another object without hint", plain, 3, Num(1), Str("t"), 0, "1:0", "valueOf "},
        {"a Date with hint number", date, 0, Num(1), Str("t"), 0, "1:0", "valueOf "},
        {"hint string", plain, 1, Num(1), Str("t"), 0, "'t':0", "toString "},
        {"hint int32", plain, 7, Num(1), Str("t"), 0, "1:0", "valueOf "},
        {"an object from the first goes on", plain, 0, Obj(other), OfKind(KIND_NULL), 0, "null:0", "valueOf toString "},
        {"objects from both", plain, 0, Obj(other), Obj(other), 1, "unset", "valueOf toString "},
        {"no methods at all", noMethods, 0, Num(1), Num(1), 1, "unset", ""},
        {"an exception in the first", raising, 0, Num(1), Num(1), 2, "unset", "raise "},
    };
    for (const auto& c : cases) {
        Returning(c.valueOf, c.toString);
        KZRValue in = Obj(c.obj), out = OfKind(KIND_UNSET);
        EXPECT_EQ(F_JS_ToPrimitive(out, in, c.hint), c.code) << c.what;
        EXPECT_EQ(Show(out), c.out) << c.what;
        EXPECT_EQ(g_convertCalls, c.calls) << c.what;
        // Clears the unwind flag so that an exception raised in one case can't affect the next
        // conversion.
        g_fDoExceptionUnwind = false;
    }
    // ToString passes on a failure with its result unset.
    Returning(Obj(other), Obj(other));
    int code = -1;
    // The helper's result starts as undefined, so "unset" shows that the failing call wrote it.
    EXPECT_EQ(ToStringText(Obj(plain), &code), "unset");
    EXPECT_EQ(code, 1);
    Returning(Obj(other), Num(0.25));
    // The primitive found is a number, not a string, and still has to pass through the number
    // layout.
    EXPECT_EQ(ToStringText(Obj(plain), &code), "0.25");
    EXPECT_EQ(code, 0);
}

TEST_F(TypeConversions, TruthAndObjectWrappers)
{
    LoadObjectMode();
    KZObjectBase* obj = NewObject();
    const KZRValue array = EngineArray();
    const struct {
        KZRValue v;
        // Int64(1LL << 40) has 32 zero low bits, so a test of only those would call it false. The
        // text "0" is true because it is not empty.
        bool truth;
        const char* error;
    } truths[] = {
        {Int32(0), false, ""},  {Int64(1LL << 40), true, ""}, {Str("0"), true, ""},       {Str(""), false, ""},
        {Num(NAN), false, ""},  {Num(-0.0), false, ""},       {Obj(obj), true, ""},       {OfKind(KIND_NULL), false, ""},
        {KZRValue(), false, ""}, {Bool(0.5), true, ""},
        {OfKind(KIND_UNSET), false, "unhandled type (16777215) for JS_ToBoolean"},
    };
    for (const auto& t : truths) {
        KZErrorCapture errors;
        EXPECT_EQ(JS_ToBoolean(t.v), t.truth) << Show(t.v);
        EXPECT_STREQ(errors.Text(), t.error) << Show(t.v);
    }
    // ToObject: an object is itself; undefined and null have none; an engine kind is an error.
    KZRValue out = Num(9), in = Obj(obj);
    EXPECT_EQ(F_JS_ToObject(out, &in), 0);
    EXPECT_EQ(out.pObj, obj);
    const struct {
        KZRValue v;
        const char* error;
    } none[] = {{KZRValue(), ""}, {OfKind(KIND_NULL), ""}, {array, "unhandled type (2) for F_JS_ToObject"}};
    for (const auto& n : none) {
        KZErrorCapture errors;
        KZRValue v(n.v), kept = Str("kept");
        EXPECT_EQ(F_JS_ToObject(kept, &v), 1);
        // A failed conversion must leave the destination as it was, here the string put there
        // beforehand.
        EXPECT_STREQ(RV_Text(&kept), "kept");
        EXPECT_STREQ(errors.Text(), n.error);
    }
    // The older form copies objects only: numbers and strings are noted on the debug console.
    const struct {
        KZRValue v;
        int code;
        const char* console;
        const char* error;
    } older[] = {
        {Obj(obj), 0, "", ""},
        {KZRValue(), 1, "", ""},
        {OfKind(KIND_NULL), 1, "", ""},
        {Int32(5), 1, "should be converting this to a Boolean or Number but they don't exist yet\n", ""},
        {Str("s"), 1, "should be converting this to a String but they don't exist yet\n", ""},
        {Bool(1), 1, "", "unhandled type for F_JS_ToObject"},
    };
    for (const auto& o : older) {
        KZErrorCapture errors;
        TErrStreamConsole console;
        tagIConsole* saved = dbg_csol;
        // The console is swapped for this one call and put back before the checks, so it collects
        // only the conversion's output and the global never points at a destroyed local.
        dbg_csol = &console;
        KZRValue v(o.v), result = Str("kept");
        const int code = F_JS_ToObject(&result, &v);
        dbg_csol = saved;
        EXPECT_EQ(code, o.code) << Show(o.v);
        EXPECT_EQ(Show(result), o.code ? "'kept':0" : "object:0") << Show(o.v);
        // The text pointer may be null when nothing was written, and EXPECT_STREQ treats null as
        // different from "".
        EXPECT_STREQ(console.m_pText ? console.m_pText : "", o.console) << Show(o.v);
        EXPECT_STREQ(errors.Text(), o.error) << Show(o.v);
    }
}

} // namespace
