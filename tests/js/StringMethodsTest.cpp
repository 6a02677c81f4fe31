// String.prototype's search, cutting, case, trim, split and replace methods in an object-mode
// game, called through their function objects on String objects.
#include "StringCalls.h"

#include "core/Errors.h"
#include "js/StringSplitReplace.h"

#include <memory>

namespace {

// One code point in four UTF-8 bytes but two UTF-16 units, 0xD83D and 0xDE00, so positions counted
// in bytes and in units differ after it.
const char* const SMILE = "\xF0\x9F\x98\x80"; // U+1F600

// One call and the text its result must show as. The text reaches the String object through
// c_str(), so a NUL inside it would end it early.
struct MethodCase {
    std::string text;
    const char* method;
    std::vector<KZRValue> args;
    std::string expected;
};

// Runs each case on a new String object, so no case sees another's state. The caller picks shown,
// which lets one table compare full texts and another just the sign of a number.
void ExpectCalls(const std::vector<MethodCase>& cases, std::string (*shown)(const RValue&))
{
    for (const auto& c : cases) {
        // The arguments are written out just for the failure message, since several rows share the
        // same text and method.
        std::string args;
        for (const KZRValue& a : c.args)
            args += " " + Shown(a);
        EXPECT_EQ(shown(Strings::Call(c.text.c_str(), c.method, c.args)), c.expected)
            << '\'' << c.text << "'." << c.method << args;
    }
}

TEST_F(Strings, SearchingAndCutting)
{
    // Its units are 0xD83D, 0xDE00 and 'a', so 'a' is found at 2 although it starts at byte 4. A
    // cut between units 0 and 1 splits the pair, and the lone half comes out as its own three
    // bytes, ED A0 BD.
    const std::string smileA = std::string(SMILE) + "a";
    // The rows fix how odd positions behave. An indexOf start past the end is clamped: the empty
    // text from 10 is found at 6. NaN in lastIndexOf counts as 0, so the 'a' at 3 is passed over,
    // and a negative start finds nothing, not even the empty text. For slice(4, 2) the result is
    // empty, while substring(4, 2) swaps its ends and gives 'cd'. An end of infinity or 1e10 gives
    // the empty text, and an infinite slice start gives the whole text.
    ExpectCalls(
        {
            {"abcabc", "indexOf", {Str("c")}, "2:0"},
            {"abcabc", "indexOf", {Str("c"), Num(3)}, "5:0"},
            {"abcabc", "indexOf", {Str("bc"), Num(5)}, "-1:0"},
            {"abcabc", "indexOf", {Str("")}, "0:0"},
            {"abcabc", "indexOf", {Str(""), Num(10)}, "6:0"},
            {"abcabc", "indexOf", {Str("x")}, "-1:0"},
            {"abcabd", "lastIndexOf", {Str("bc")}, "1:0"},
            {"abcabc", "lastIndexOf", {Str("a"), Num(NAN)}, "0:0"},
            {"abcabc", "lastIndexOf", {Str("a"), Num(-1)}, "-1:0"},
            {"abcabc", "lastIndexOf", {Str(""), Num(-1)}, "-1:0"},
            {"abcabc", "lastIndexOf", {Str("")}, "6:0"},
            {"abcabc", "lastIndexOf", {Str("c"), Num(100)}, "5:0"},
            {smileA, "indexOf", {Str("a")}, "2:0"},
            {smileA, "slice", {Num(0), Num(1)}, "'\\xED\\xA0\\xBD'"},
            {smileA, "slice", {Num(0), Num(2)}, "'\\xF0\\x9F\\x98\\x80'"},
            {smileA, "substring", {Num(1)}, "'\\xED\\xB8\\x80a'"},
            {"abcdef", "slice", {Num(2), Num(4)}, "'cd'"},
            {"abcdef", "slice", {Num(-2)}, "'ef'"},
            {"abcdef", "slice", {Num(4), Num(2)}, "''"},
            {"abcdef", "slice", {Num(INFINITY)}, "'abcdef'"},
            {"abcdef", "slice", {Num(0), Num(INFINITY)}, "''"},
            {"abcdef", "slice", {Num(0), Num(1e10)}, "''"},
            {"abcdef", "slice", {}, "'abcdef'"},
            {"abcdef", "substring", {Num(4), Num(2)}, "'cd'"},
            {"abcdef", "substring", {Num(-3), Num(2)}, "'ab'"},
            {"abcdef", "substring", {Num(0), Num(INFINITY)}, "''"},
            {"abcdef", "substring", {}, "'abcdef'"},
            {"abcabc", "search", {Str("ca")}, "2:0"},
            {"abcabc", "search", {Str("x")}, "-1:0"},
            {smileA, "search", {Str("a")}, "2:0"},
            {"a", "localeCompare", {Str("a")}, "0:0"},
        },
        Shown);
    // localeCompare orders bytes: only the sign is the C library's to fix.
    ExpectCalls({{"a", "localeCompare", {Str("b")}, "-"}, {"\xC3\xA9", "localeCompare", {Str("z")}, "+"}},
                +[](const RValue& v) { return std::string(v.val < 0 ? "-" : v.val > 0 ? "+" : "0"); });
    // match: an Array of the first match, or null.
    EXPECT_EQ(Elements(Call("abcabc", "match", {Str("bc")})), "['bc']");
    EXPECT_EQ(Elements(Call("abcabc", "match", {Str("x")})), "null:0");
}

// Case mapping here goes from one code point to one code point, so 'ß' does not grow into two
// letters. The byte length may still change: U+0130 takes two bytes and its lower case 'i' takes
// one.
TEST_F(Strings, CaseMapsAndTrim)
{
    // Literals are split, as in "\x9F" "e", because a hex escape takes in every hex digit that
    // follows and would swallow the letter. The trim rows show which characters go: tab, line
    // feed, carriage return, form feed, space, U+00A0 and U+2028. Vertical tab, U+FEFF and U+3000
    // stay, and a U+3000 at the end also shields the space before it.
    ExpectCalls(
        {
            {"Stra\xC3\x9F" "e", "toUpperCase", {}, "'STRA\\xC3\\x9FE'"},            // 'ß' stays
            {"Stra\xC3\x9F" "e", "toLocaleUpperCase", {}, "'STRA\\xC3\\x9FE'"},
            {"\xC4\xB0", "toLowerCase", {}, "'i'"},                                  // U+0130
            {"\xC7\x85", "toUpperCase", {}, "'\\xC7\\x84'"},                         // U+01C5 -> U+01C4
            {"\xC7\x85", "toLowerCase", {}, "'\\xC7\\x86'"},                         // U+01C5 -> U+01C6
            {"\xC7\x85", "toLocaleLowerCase", {}, "'\\xC7\\x86'"},
            {"\xCE\xA3\xCE\xA3", "toLowerCase", {}, "'\\xCF\\x83\\xCF\\x83'"},       // no final sigma
            {SMILE, "toUpperCase", {}, "'\\xF0\\x9F\\x98\\x80'"},
            {"", "toLowerCase", {}, "''"},
            {"\t\n\r\f \xC2\xA0" "abc\t\n\r\f \xC2\xA0\xE2\x80\xA8", "trim", {}, "'abc'"},
            {"\x0B" "a", "trim", {}, "'\\x0Ba'"},
            {"\xEF\xBB\xBF" "a", "trim", {}, "'\\xEF\\xBB\\xBFa'"},
            {"\xE3\x80\x80" "a \xE3\x80\x80", "trim", {}, "'\\xE3\\x80\\x80a \\xE3\\x80\\x80'"},
            {" a b ", "trim", {}, "'a b'"},
            {" \t ", "trim", {}, "''"},
            {"", "trim", {}, "''"},
        },
        Shown);
}

// Unlike the position methods, split with an empty separator cuts between bytes, so the two bytes
// of U+00E9 become two elements.
TEST_F(Strings, SplitCutsBytes)
{
    // A limit is taken modulo 2^32: 4294967298 is 2^32 + 2 and keeps two elements, and -1 becomes
    // a limit too large to matter. A limit passed as undefined counts as 0, while a missing one
    // sets no limit. A missing separator leaves the text whole, but one passed as undefined splits
    // at the word "undefined".
    const struct {
        const char* text;
        std::vector<KZRValue> args;
        // Compared with what Elements gives, which leaves bytes as they are, so the expected texts
        // hold raw bytes and not the \xNN form used with Shown.
        const char* expected;
    } cases[] = {
        {"a,b,,c", {Str(",")}, "['a','b','','c']"},
        {",a,", {Str(",")}, "['','a','']"},
        {"a,b", {Str(","), Num(1)}, "['a']"},
        {"a,b", {Str(","), Num(-1)}, "['a','b']"},
        {"a,b,c", {Str(","), Num(4294967298.0)}, "['a','b']"},
        {"a,b,c", {Str(","), KZRValue()}, "[]"},
        {"a,b", {}, "['a,b']"},
        {"xundefinedy", {KZRValue()}, "['x','y']"},
        {"abc", {Str("")}, "['a','b','c']"},
        {"\xC3\xA9", {Str("")}, "['\xC3','\xA9']"},
        {"", {Str(",")}, "['']"},
        {"", {Str("")}, "[]"},
        {"a--b", {Str("--")}, "['a','b']"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Elements(Call(c.text, "split", c.args)), c.expected) << c.text;

    // JS_SplitMatch tests for r at exactly position q and does not search onward. For "abc", 1,
    // "bc" the match ends at 1 + 2 = 3; from 2 there is too little text left, so there is no
    // match. An empty r matches even at the very end.
    const struct {
        const char* s;
        int q;
        const char* r;
        int end;
    } matches[] = {{"abc", 1, "bc", 3}, {"abc", 2, "bc", -1}, {"abc", 3, "", 3}, {"abc", 1, "x", -1}, {"ab", 0, "abc", -1}};
    for (const auto& m : matches) {
        // The test owns the match and deletes it. Null means no match and is shown as -1, which no
        // real end index can be.
        std::unique_ptr<CSplitMatch> match(JS_SplitMatch(m.s, m.q, m.r));
        EXPECT_EQ(match ? match->m_endIndex : -1, m.end) << m.s << ' ' << m.q << ' ' << m.r;
        if (match) {
            EXPECT_EQ(match->m_pCaptures, nullptr);
        }
    }
}

// What Replacer was called with. A plain routine carries no data of its own, so the record is
// shared at file level and must be cleared before a call whose arguments are checked.
std::vector<std::string> s_seen;

// Replacement function that notes the class of its this object, then its arguments in order, and
// gives "X" as the new text.
void Replacer(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    s_seen.push_back(self ? Read((KZObjectBase*)self, "[[Class]]") : "no this");
    for (int i = 0; i < argc; ++i)
        s_seen.push_back(Shown(args[i]));
    KZCreateString(&result, "X");
}

TEST_F(Strings, ReplaceTheFirstMatch)
{
    // In the replacement text $& stands for the match, $` for the text before it, $' for the text
    // after it and $$ for one dollar sign. With "abc" and "b", $` inserts "a" and gives 'aac'. Any
    // other dollar sign in these rows, a last one included, stays as written. A missing
    // replacement becomes the word "undefined".
    ExpectCalls(
        {
            {"abc", "replace", {Str("b"), Str("[$&]")}, "'a[b]c'"},
            {"abc", "replace", {Str("b"), Str("$`")}, "'aac'"},
            {"abc", "replace", {Str("b"), Str("$'")}, "'acc'"},
            {"abc", "replace", {Str("b"), Str("$$")}, "'a$c'"},
            {"abc", "replace", {Str("b"), Str("$x")}, "'a$xc'"},
            {"abc", "replace", {Str("b"), Str("x$")}, "'ax$c'"},
            {"abc", "replace", {Str("b"), Str("$1")}, "'a$1c'"},
            {"abc", "replace", {Str(""), Str("X")}, "'Xabc'"},
            {"abc", "replace", {Str("z"), Str("X")}, "'abc'"},
            {"abc", "replace", {Str("b"), Num(5)}, "'a5c'"},
            {"abc", "replace", {Str("b")}, "'aundefinedc'"},
            {"aXbX", "replace", {Str("X"), Str("-")}, "'a-bX'"},
        },
        Shown);

    KZObjectBase* fn = JS_SetupFunction(Replacer, 3, false);
    s_seen.clear();
    EXPECT_EQ(Shown(Call("\xC3\xA9" "b", "replace", {Str("b"), Obj(fn)})), "'\\xC3\\xA9X'");
    // The arguments are the match, its position and the whole text. The position is a byte offset:
    // 'b' is unit 1 of the text but comes after the two bytes of U+00E9, so 2 is passed.
    EXPECT_EQ(s_seen, (std::vector<std::string>{"'String':0", "'b'", "2:0", "'\\xC3\\xA9b'"}));
    s_seen.clear();
    EXPECT_EQ(Shown(Call("abc", "replace", {Str(""), Obj(fn)})), "'Xabc'");
    // No match: the replacement is neither converted nor called.
    s_seen.clear();
    EXPECT_EQ(Shown(Call("abc", "replace", {Str("z"), Obj(fn)})), "'abc'");
    EXPECT_TRUE(s_seen.empty());

    // An Array object is no function: its text (the joined elements) replaces.
    KZRValue items[2] = {Str("x"), Num(1)}, array;
    F_JSNewArray(array, nullptr, nullptr, 2, items);
    ASSERT_EQ(RV_Kind(&array), KIND_OBJECT);
    EXPECT_EQ(Shown(Call("abc", "replace", {Str("b"), array})), "'ax,1c'");

    // The engine's own array kind is no replacement: the error is reported, then its text used.
    KZErrorCapture errors;
    // The kind alone is under check, so the value has no array behind it.
    KZRValue engineArray = OfKind(KIND_ARRAY);
    engineArray.pRefArray = nullptr;
    EXPECT_EQ(Shown(Call("abc", "replace", {Str("b"), engineArray})), "'a[[unknown]]c'");
    EXPECT_STREQ(errors.Text(), "unhandled type for JS_IsCallable");
}

// Stands for script code that throws to a handler: the exception is left pending.
void Thrower(RValue&, CInstance*, CInstance*, int, RValue*) { g_fDoExceptionUnwind = true; }

// A throw inside a conversion or a replacement function ends the method at once: its result
// stays as it was and the exception stays in flight.
TEST_F(Strings, AThrowEndsTheMethod)
{
    // Both conversions throw, so the order in which a method tries toString and valueOf makes no
    // difference.
    KZObjectBase* throwing = NewObject();
    throwing->Add("toString", JS_SetupFunction(Thrower, 0, false), 6);
    throwing->Add("valueOf", JS_SetupFunction(Thrower, 0, false), 6);
    // Each row places the throw at another point, such as the pattern, the replacement function, a
    // later argument or the this object. The expected text is not used here and stays empty.
    const MethodCase cases[] = {
        {"abc", "replace", {Str("b"), Obj(JS_SetupFunction(Thrower, 3, false))}, ""},
        {"abc", "replace", {Obj(throwing), Str("x")}, ""},
        {"abc", "concat", {Str("d"), Obj(throwing)}, ""},
        {"abc", "split", {Str(","), Obj(throwing)}, ""},
        {"abc", "indexOf", {Str("b"), Obj(throwing)}, ""},
        {"abc", "slice", {Num(0), Obj(throwing)}, ""},
        {"abc", "charAt", {Obj(throwing)}, ""},
        {"abc", "toUpperCase", {}, ""},
    };
    for (const auto& c : cases) {
        // A row without arguments has nothing that could throw but the this object, so the
        // throwing object itself is passed as this.
        KZObjectBase* self = c.args.empty() ? throwing : NewString(c.text.c_str());
        KZRValue fn;
        // Looked up on the prototype directly, because the throwing object is a plain one whose
        // chain does not lead to the String methods.
        F_JS_Object_Get(JS_Standard_Builtin_String_Prototype, &fn, c.method);
        ASSERT_EQ(RV_Kind(&fn), KIND_OBJECT) << c.method;
        // A marker value: a method that wrote any result before stopping would replace the 7.
        KZRValue result(7);
        std::vector<KZRValue> args = c.args;
        // A call that ends normally returns 0; 2 tells the caller that an exception is in flight.
        EXPECT_EQ(Call_KZObjectBase(self, &result, fn.pObj, (int)args.size(), args.data()), 2) << c.method;
        EXPECT_EQ(Show(result), "7:0") << c.method;
        // The flag is global, so it is cleared before the next case, which would otherwise start
        // with an exception already pending.
        g_fDoExceptionUnwind = false;
    }
}

} // namespace
