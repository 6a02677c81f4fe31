// String objects in an object-mode game: lengths, positions and character codes in UTF-16
// units over UTF-8 text, the index properties of a String object, String.fromCharCode, String
// called and constructed, and the shape of String.prototype and its constructor.
#include "StringCalls.h"

#include "core/Errors.h"
#include "core/GarbageCollect.h"
#include "core/ValueArray.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "js/IndexNames.h"
#include "js/OwnPropertyNames.h"
#include "js/StringUtf16.h"

#include <set>

namespace {

// Four UTF-8 bytes but two UTF-16 units, 0xD83D and 0xDE00. Texts that hold it tell positions in
// units from positions in bytes or code points.
const char* const SMILE = "\xF0\x9F\x98\x80"; // U+1F600

// Conversion method that gives an object. Used as both toString and valueOf, it leaves a
// conversion to a primitive with nothing to return.
void ReturnsObject(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The old value is released before KZSetInstance puts an object in its place.
    FREE_RValue(&result);
    JS_StandardObjectStart(KZSetInstance(&result));
}

TEST_F(Strings, PositionsCountUtf16Units)
{
    // Units 97, 0xD83D, 0xDE00 and 98: four units in six bytes and three code points, so a count
    // of the wrong thing gives a wrong answer.
    const std::string astral = std::string("a") + SMILE + "b";
    // A position is cut to a whole number, so 1.9 reads unit 1, and NaN or a missing position
    // reads unit 0. Positions outside the text give '' from charAt and 0 from charCodeAt.
    // 4294967296 is one of them: wrapped to 32 bits it would be 0 and give 'a'. The arguments of
    // concat are converted to text first, so 1 and true append "1" and "true".
    const struct {
        std::string text;
        const char* method;
        std::vector<KZRValue> args;
        std::string expected;
    } cases[] = {
        {astral, "charCodeAt", {Num(0)}, "97:0"},
        {astral, "charCodeAt", {Num(1)}, "55357:0"}, // 0xD83D
        {astral, "charCodeAt", {Num(2)}, "56832:0"}, // 0xDE00
        {astral, "charCodeAt", {Num(3)}, "98:0"},
        {astral, "charAt", {Num(1)}, "'\\xED\\xA0\\xBD'"}, // the lone high surrogate's three bytes
        {astral, "charAt", {Num(NAN)}, "'a'"},
        {astral, "charAt", {}, "'a'"},
        {astral, "charAt", {Num(1.9)}, "'\\xED\\xA0\\xBD'"},
        {astral, "charAt", {Num(INFINITY)}, "''"},
        {astral, "charAt", {Num(4294967296.0)}, "''"},
        {astral, "charAt", {Num(4)}, "''"},
        {astral, "charAt", {Num(-1)}, "''"},
        {astral, "charCodeAt", {Num(-1)}, "0:0"},
        {astral, "charCodeAt", {Num(4)}, "0:0"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "charCodeAt", {Num(2)}, "1080:0"}, // Cyrillic: one unit a letter
        // A sequence that the terminating NUL cuts short ends the text.
        {"a\xF0\x9F", "charCodeAt", {Num(1)}, "0:0"},
        {"ab", "concat", {Num(1), Bool(1)}, "'ab1true'"},
        {"ab", "concat", {}, "'ab'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(Call(c.text.c_str(), c.method, c.args)), c.expected) << c.text << ' ' << c.method;

    KZObjectBase* s = NewString(astral.c_str());
    EXPECT_EQ(Read(s, "length"), "4:0");
    EXPECT_EQ(Read(s, "3"), "'b':1");
    // The stored entries are placeholders holding undefined with flags 7. The character is
    // supplied when the property is read, as the 'b' with flags 1 for index 3 shows, so code that
    // looks at an entry directly does not find the character.
    for (const char* index : {"0", "1", "2", "3"})
        EXPECT_EQ(Show(*JS_OwnEntry(s, index)), "undefined:7") << index;
    EXPECT_EQ(JS_OwnEntry(s, "4"), nullptr);
    // The cut-off sequence counts for nothing, so just the 'a' is left.
    EXPECT_EQ(Read(NewString("a\xF0\x9F"), "length"), "1:0");
    EXPECT_EQ(Read(NewString("\xD0\x9F\xD1\x80\xD0\xB8"), "length"), "3:0");
}

// The function is found along the constructor's chain and called with the constructor as this.
TEST_F(Strings, FromCharCodeJoinsUnits)
{
    KZObjectBase* ctor = StringConstructor();
    ASSERT_NE(ctor, nullptr);
    // A high surrogate is held back until the next unit is known. Followed by a low one, the pair
    // becomes one four-byte sequence; followed by anything else it is dropped, so 0xD83D, 65 gives
    // 'A'. At the end of the arguments it is written alone in three bytes, as is a lone low
    // surrogate. Arguments are converted to numbers and kept to 16 bits: -1 becomes 0xFFFF and
    // 0x10041 becomes 0x41. A zero unit ends the text, so the 66 after it is lost.
    const struct {
        std::vector<KZRValue> units;
        const char* expected;
    } cases[] = {
        {{Num(0xD83D), Num(0xDE00)}, "'\\xF0\\x9F\\x98\\x80'"},
        {{Num(0xD83D)}, "'\\xED\\xA0\\xBD'"},
        {{Num(0xD83D), Num(65)}, "'A'"},
        {{Num(0xD83D), Num(0xD83D), Num(0xDE00)}, "'\\xF0\\x9F\\x98\\x80'"},
        {{Num(0xDE00), Num(65)}, "'\\xED\\xB8\\x80A'"},
        {{Num(65), Num(0), Num(66)}, "'A'"},
        {{Num(65.9)}, "'A'"},
        {{Num(-1)}, "'\\xEF\\xBF\\xBF'"},
        {{Num(0x10041)}, "'A'"},
        {{Num(0x7F)}, "'\\x7F'"},
        {{Num(0x7FF)}, "'\\xDF\\xBF'"},
        {{Str("66")}, "'B'"},
        {{}, "''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(CallOn(ctor, "fromCharCode", c.units)), c.expected) << c.expected;
}

TEST_F(Strings, IndexPropertiesOfNewString)
{
    KZObjectBase* s = NewString("ab");
    // A name on the prototype shows only where the String object has no such own property.
    JS_Standard_Builtin_String_Prototype->Add("5", "from the prototype", 7);
    JS_Standard_Builtin_String_Prototype->Add("01", "from the prototype", 7);
    // The own column is what JS_GetOwnProperty gives, the read column what a lookup along the
    // chain gives. A name counts as an index just when it is the plain decimal form of a number up
    // to 2147483647, so "01" and "1.0" are ordinary names and "01" reaches the prototype. An index
    // past the end, such as "5", still gives undefined from the String object itself and hides the
    // prototype's "5".
    const struct {
        const char* name;
        const char* own;
        const char* read;
    } cases[] = {
        {"0", "'a':1", "'a':1"},
        {"1", "'b':1", "'b':1"},
        {"01", "unset", "'from the prototype':7"},
        {"1.0", "unset", "unset"},
        {"-0", "unset", "unset"},
        {" 1", "unset", "unset"},
        {"1e0", "unset", "unset"},
        {"2147483648", "unset", "unset"},
        {"5", "undefined:0", "undefined:0"},
        {"length", "2:0", "2:0"},
        {"[[Class]]", "'String':0", "'String':0"},
    };
    for (const auto& c : cases) {
        KZRValue own;
        JS_GetOwnProperty(s, &own, c.name);
        EXPECT_EQ(Show(own), c.own) << c.name;
        EXPECT_EQ(Read(s, c.name), c.read) << c.name;
    }
    // The characters are read-only: a put of an index is refused.
    KZRValue x = Flagged(Str("x"), 7);
    JS_Object_Put(s, &x, "1", false);
    EXPECT_EQ(Read(s, "1"), "'b':1");

    // An empty String object still answers index 0 with undefined and still has its unit data.
    KZObjectBase* empty = NewString("");
    EXPECT_EQ(Read(empty, "length"), "0:0");
    EXPECT_EQ(Read(empty, "0"), "undefined:0");
    EXPECT_EQ(Shown(CallOn(empty, "toString")), "''");
    // The UTF-16 units are kept beside the text, as a pointer in a property of their own. An empty
    // text has them too, with length 0.
    const RValue* units = JS_OwnEntry(empty, "[[PrimitiveValue_UTF16]]");
    ASSERT_TRUE(units && RV_Kind(units) == KIND_PTR);
    EXPECT_EQ(units->flags, ERV_Owned);
    EXPECT_EQ(((const C_UTF16String*)units->ptr)->m_length, 0);
}

// The own placeholder of index i on s: undefined with flags 7.
::testing::AssertionResult HasPlaceholder(KZObjectBase* s, int i)
{
    // Looks at the stored entry, because Read would give the character in its place. A missing
    // entry is reported before anything is read through the pointer.
    const RValue* entry = JS_OwnEntry(s, std::to_string(i).c_str());
    if (!entry)
        return ::testing::AssertionFailure() << "no entry " << i;
    if (RV_Kind(entry) != KIND_UNDEFINED || entry->flags != 7)
        return ::testing::AssertionFailure() << "entry " << i << " is " << Show(*entry);
    return ::testing::AssertionSuccess();
}

// Covers String objects longer than the shared table of index names, and the lifetime of those
// names.
TEST_F(Strings, EveryUnitHasAnEntryBeyondTheSharedNames)
{
    // Index names below JS_SHARED_INDEX_NAMES are shared between String objects, later ones
    // are made for the object.
    const int length = JS_SHARED_INDEX_NAMES + 3;
    KZObjectBase* s = NewString(std::string((size_t)length, 'a').c_str());
    KZObjectBase* t = NewString("xy");
    // Besides the first two, these are the last shared name, the first name made for the object
    // and the last unit, so an error of one at the changeover shows.
    for (int i : {0, 1, JS_SHARED_INDEX_NAMES - 1, JS_SHARED_INDEX_NAMES, length - 1})
        EXPECT_TRUE(HasPlaceholder(s, i));
    EXPECT_EQ(JS_OwnEntry(s, std::to_string(length).c_str()), nullptr);
    EXPECT_EQ(Read(s, "length"), std::to_string(length) + ":0");
    // Apart from their index entries the two objects have the same number of properties: s has
    // length of them and t has 2. The difference shows that no index between the ones looked at
    // above is missing or doubled.
    EXPECT_EQ(s->m_pProperties->m_count - t->m_pProperties->m_count, length - 2);

    // Deleting an index of one object leaves the name to the others.
    KZRValue deleted;
    // A placeholder can be deleted despite its flags of 7, and the deletion reports true.
    JS_DeleteProperty(t, &deleted, "0", false);
    EXPECT_EQ(Show(deleted), "true:0");
    EXPECT_EQ(JS_OwnEntry(t, "0"), nullptr);
    EXPECT_TRUE(HasPlaceholder(s, 0));
    // The names outlive the objects the collector frees.
    MarkAndSweep(nullptr);
    // Made after the sweep, so its names come from the shared table as the collector left it. The
    // earlier objects s and t are held just by C++ locals and are not touched again.
    KZObjectBase* u = NewString("pq");
    std::set<std::string> names;
    // Returning true asks for the next name. The names go into a set, so the order of the walk
    // does not matter.
    JS_ForEachOwnName(u, 0, [&](RValue* name) {
        names.insert(RV_Text(name));
        return true;
    });
    // The placeholders are listed by index and "length" is too, while bracketed names such as
    // "[[Class]]" are left out.
    EXPECT_EQ(names, (std::set<std::string>{"0", "1", "length"}));
    EXPECT_TRUE(HasPlaceholder(u, 1));
    EXPECT_EQ(Read(u, "1"), "'q':1");
}

TEST_F(Strings, AnIndexNamingAVariableSlotIsStoredInTheSlot)
{
    // A data file may name an instance variable "1": Add stores that name in the slot, and so
    // do the placeholders.
    ASSERT_GE(Code_Variable_Find_Set("1", VARIABLE_SCOPE_SELF, 2), 0);
    // Built while "1" is the name of slot 2, so the placeholder for unit 1 goes into that slot and
    // not among the named properties.
    KZObjectBase* s = NewString("abc");
    // Giving slot 2 another name shows where the placeholder went: a lookup of "1" now finds
    // nothing, while the slot still holds the value.
    Code_Variable_Find_Set("iv2", VARIABLE_SCOPE_SELF, 2);
    EXPECT_EQ(JS_OwnEntry(s, "1"), nullptr);
    const RValue* cell = JS_PeekSlot(s, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(Show(*cell), "undefined:7");
    // The indices 0 and 2 name no slot, so their placeholders are found by name as usual.
    EXPECT_TRUE(HasPlaceholder(s, 0));
    EXPECT_TRUE(HasPlaceholder(s, 2));
}

TEST_F(Strings, CalledAndConstructed)
{
    KZObjectBase* ctor = StringConstructor();
    ASSERT_NE(ctor, nullptr);
    // A call without arguments gives the empty text, but an argument that is undefined gives the
    // word "undefined", so the routine has to go by the argument count and not by the value alone.
    // An unset argument gives the empty text again.
    const struct {
        std::vector<KZRValue> args;
        const char* expected;
    } calls[] = {
        {{}, "''"}, {{KZRValue()}, "'undefined'"}, {{OfKind(KIND_NULL)}, "'null'"},
        {{OfKind(KIND_UNSET)}, "''"}, {{Num(5)}, "'5'"},
    };
    for (const auto& c : calls) {
        KZRValue result;
        // The routine takes its arguments as non-const, while the table is const.
        F_JSStringCall(result, nullptr, nullptr, (int)c.args.size(), const_cast<KZRValue*>(c.args.data()));
        EXPECT_EQ(Shown(result), c.expected);
    }
    // new String(5) through the constructor's "[[Construct]]".
    KZRValue args[2] = {Obj(ctor), Num(5)}, made;
    // The first argument is the constructor and the rest are passed on to it. The number 5 is
    // converted to text before it is stored, so the object holds '5' and has length 1.
    F_JSNew(made, nullptr, nullptr, 2, args);
    ASSERT_EQ(RV_Kind(&made), KIND_OBJECT);
    EXPECT_EQ(Read(made.pObj, "[[PrimitiveValue]]"), "'5':0");
    EXPECT_EQ(Read(made.pObj, "length"), "1:0");
    EXPECT_EQ(JS_PrototypeOf(made.pObj), JS_Standard_Builtin_String_Prototype);
    EXPECT_EQ(Shown(CallOn(made.pObj, "valueOf")), "'5'");
    KZRValue isString = Obj(made.pObj);
    EXPECT_EQ(HasInstance(ctor, &isString), 1);

    // An object that converts to no primitive: new String throws its own TypeError, String()
    // the common one; neither makes anything.
    KZObjectBase* opaque = NewObject();
    // With both methods giving objects, neither order of trying them yields a primitive.
    opaque->Add("toString", JS_SetupFunction(ReturnsObject, 0, false), 6);
    opaque->Add("valueOf", JS_SetupFunction(ReturnsObject, 0, false), 6);
    // The two routines share a signature and can run through the same loop, though they word the
    // error differently.
    const struct {
        TRoutine fn;
        const char* thrown;
    } refusals[] = {{JS_String, "TypeError: Could not convert argument to a string in new String"},
                    {F_JSStringCall, "TypeError: NoMessage"}};
    for (const auto& r : refusals) {
        KZErrorCapture errors;
        // The 3 marks the result, so a routine that wrote to it before throwing would be noticed.
        KZRValue arg = Obj(opaque), result(3);
        r.fn(result, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(Thrown(errors), r.thrown);
        EXPECT_EQ(Show(result), "3:0");
    }

    // ToObject of a primitive string gives a String object, as the conversion and as the
    // compiled-code built-in.
    for (int builtin = 0; builtin < 2; ++builtin) {
        // The conversion takes the value itself, the built-in takes a count and an argument array;
        // both must return 0 and box the text alike.
        KZRValue ab = Str("ab"), boxed;
        EXPECT_EQ(builtin ? F_JSToObject(boxed, nullptr, nullptr, 1, &ab) : F_JS_ToObject(boxed, &ab), 0);
        ASSERT_EQ(RV_Kind(&boxed), KIND_OBJECT) << builtin;
        EXPECT_TRUE(JS_HasClass(boxed.pObj, "String")) << builtin;
        EXPECT_EQ(Read(boxed.pObj, "1"), "'b':1") << builtin;
    }
}

// Both methods go by the class of their this object. String.prototype does not pass, since its
// class is "[[String]]" and not "String", even though it holds a primitive value.
TEST_F(Strings, ToStringAndValueOfNeedAStringObject)
{
    // A plain object given the class "Array", enough to stand for a foreign this object because
    // the class is what counts.
    KZObjectBase* array = NewObject();
    array->Add("[[Class]]", "Array", 0);
    for (const char* method : {"toString", "valueOf"}) {
        RValue* fn = JS_OwnEntry(JS_Standard_Builtin_String_Prototype, method);
        ASSERT_TRUE(fn && RV_Kind(fn) == KIND_OBJECT) << method;
        for (KZObjectBase* self : {JS_Standard_Builtin_String_Prototype, array}) {
            KZErrorCapture errors;
            KZRValue result;
            Call_KZObjectBase(self, &result, fn->pObj, 0, nullptr);
            // No script handler is active here, so the TypeError ends up as a reported error and
            // the result stays undefined.
            EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception TypeError: NoMessage") << method;
            EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << method;
        }
    }
}

TEST_F(Strings, PrototypeAndConstructorShapes)
{
    KZObjectBase* ctor = StringConstructor();
    ASSERT_NE(ctor, nullptr);
    KZObjectBase* proto = JS_Standard_Builtin_String_Prototype;
    // The global binding has flags 0, and so does the "constructor" entry that leads back from the
    // prototype.
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "String")->flags, 0);
    EXPECT_EQ(Read(proto, "[[Class]]"), "'[[String]]':0");
    EXPECT_EQ(JS_PrototypeOf(proto), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(Read(proto, "length"), "0:0");
    // The prototype holds an empty text but no UTF-16 unit data, unlike an empty String object.
    // Code that takes the units from a this object has to allow for that.
    EXPECT_EQ(Read(proto, "[[PrimitiveValue]]"), "'':0");
    EXPECT_EQ(JS_OwnEntry(proto, "[[PrimitiveValue_UTF16]]"), nullptr);
    EXPECT_EQ(Show(*JS_OwnEntry(proto, "constructor")), "object:0");
    EXPECT_EQ(JS_OwnEntry(proto, "constructor")->pObj, ctor);
    // The length is the declared number of parameters and no limit on a call: concat has 1 and is
    // called above with two arguments.
    const struct {
        const char* name;
        int length;
    } methods[] = {
        {"toString", 0},    {"valueOf", 0},     {"charAt", 1},           {"charCodeAt", 1}, {"concat", 1},
        {"indexOf", 1},     {"lastIndexOf", 1}, {"localeCompare", 1},    {"match", 1},      {"replace", 1},
        {"search", 1},      {"slice", 2},       {"split", 2},            {"substring", 2},  {"toLowerCase", 0},
        {"toLocaleLowerCase", 0}, {"toUpperCase", 0}, {"toLocaleUpperCase", 0}, {"trim", 0},
    };
    for (const auto& m : methods) {
        RValue* fn = JS_OwnEntry(proto, m.name);
        ASSERT_TRUE(fn && RV_Kind(fn) == KIND_OBJECT) << m.name;
        EXPECT_EQ(fn->flags, 6) << m.name;
        EXPECT_EQ(Read(fn->pObj, "length"), std::to_string(m.length) + ":0") << m.name;
        // The methods have no "[[Construct]]" of their own; the String constructor checked below
        // does.
        EXPECT_EQ(JS_OwnEntry(fn->pObj, "[[Construct]]"), nullptr) << m.name;
    }
    EXPECT_EQ(Read(ctor, "length"), "1:0");
    EXPECT_NE(JS_OwnEntry(ctor, "[[Construct]]"), nullptr);
    // Its flags are 0, whereas the methods on the prototype have 6.
    EXPECT_EQ(Show(*JS_OwnEntry(ctor, "fromCharCode")), "object:0");
    // Slot 0 of the constructor holds the prototype object that new String objects lead to.
    const RValue* slot0 = JS_PeekSlot(ctor, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    EXPECT_EQ(slot0->pObj, proto);
    EXPECT_EQ(slot0->flags, 0);
}

TEST_F(Strings, ObjectCoercibleKinds)
{
    // A result of 0 accepts the value and 1 refuses it. Refused are undefined and null, but
    // booleans, unset values and raw pointers as well, so a boolean does not pass the way a number
    // does.
    const struct {
        KZRValue v;
        int expected;
    } cases[] = {
        {Num(1), 0},  {Str("s"), 0}, {Obj(NewObject()), 0}, {Int32(1), 0}, {Int64(1), 0},
        {KZRValue(), 1}, {OfKind(KIND_NULL), 1}, {Bool(1), 1}, {OfKind(KIND_UNSET), 1}, {OfKind(KIND_PTR), 1},
    };
    for (const auto& c : cases) {
        KZRValue v = c.v;
        EXPECT_EQ(JS_CheckObjectCoercible(v), c.expected) << Show(c.v);
    }
}

// Scripts reach a primitive string's properties and methods through the interpreter, which
// boxes the string into a String object: global 0 holds 'a', U+1F600, 'b'; the block stores
// g0[3], g0.length, g0.charCodeAt(1) and g0.toUpperCase() into globals 1 to 4. The game's
// instance-variable names 1 to 3 serve as the property names.
TEST_F(Strings, ScriptsReachStringMethodsThroughTheInterpreter)
{
    using bc::Ref;
    using bc::USER;
    // The two call words differ in their fourth field alone, 1 and 0, the number of arguments
    // pushed for the call.
    const uint32_t CALLV1 = bc::Word(25, 5, 0, 1, false), CALLV0 = bc::Word(25, 5, 0, 0, false);
    CAsm block;
    // Reads g0[3]: the index is pushed before the object, and the value found is stored in global
    // 1.
    block.PushNumber(3).PushGlobal(USER).PushV(-10, Ref(USER)).PopV(-5, Ref(USER + 1));
    block.PushGlobal(USER).PushV(-9, Ref(USER + 2)).PopV(-5, Ref(USER + 2));
    // The argument goes first, then global 0 twice: looking up the method uses one copy, and the
    // other is left as the this object of the call.
    block.PushNumber(1).PushGlobal(USER).PushGlobal(USER).PushV(-9, Ref(USER + 1)).W(CALLV1).PopV(-5, Ref(USER + 3));
    block.PushGlobal(USER).PushGlobal(USER).PushV(-9, Ref(USER + 3)).W(CALLV0).PopV(-5, Ref(USER + 4));
    block.Exit();
    std::string game = ObjectModeGame({CAsm().Exit(), block});
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"iv1\"", "\"charCodeAt\""},
                                   {"\"iv2\"", "\"length\""}, {"\"iv3\"", "\"toUpperCase\""}}) {
        // The quotes are part of the search text, so a longer name that merely begins with "iv1"
        // cannot match. The position is found anew for each name because the replacements differ
        // in length from what they replace.
        size_t at = game.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        game.replace(at, from.size(), to);
    }
    // SetUp has already loaded the standard game, so that one is taken down before the changed one
    // is loaded.
    TearDown();
    Load(game);
    KZRValue text = Str((std::string("a") + SMILE + "b").c_str());
    // Set after the load and before the run, since the block reads global 0 as soon as it
    // executes.
    Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &text);
    KZErrorCapture errors;
    Run(1);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    // Index 3 is 'b' because the pair takes units 1 and 2, and 55357 is 0xD83D, the first half of
    // that pair. The numbers show their flags, 7, while Shown leaves the flags of strings out.
    const char* expected[] = {"'b'", "4:7", "55357:7", "'A\\xF0\\x9F\\x98\\x80B'"};
    for (int i = 0; i < 4; ++i) {
        KZRValue v;
        ASSERT_TRUE(Variable_Global_GetVar(USER + 1 + i, ARRAY_INDEX_NONE, &v)) << i;
        EXPECT_EQ(Shown(v), expected[i]) << i;
    }
}

TEST(StringUtf16, CodepointsSplitIntoUnits)
{
    // Above 0xFFFF, 0x10000 is subtracted and the rest is split into ten high and ten low bits.
    // For 0x1F600 the rest is 0xF600: the high part 0x3D gives 0xD83D and the low part 0x200 gives
    // 0xDE00. In the last row, past the end of Unicode, the high part 0x7BF is cut to ten bits,
    // 0x3BF, so the first unit is 0xDBBF and still a high surrogate.
    const struct {
        int cp, count, first, second;
    } cases[] = {
        {0x41, 1, 0x41, 0}, {0xFFFF, 1, 0xFFFF, 0}, {0x10000, 2, 0xD800, 0xDC00},
        {0x1F600, 2, 0xD83D, 0xDE00}, {0x10FFFF, 2, 0xDBFF, 0xDFFF}, {0x1FFFFF, 2, 0xDBBF, 0xDFFF},
    };
    for (const auto& c : cases) {
        unsigned short first = 0, second = 0;
        EXPECT_EQ(CodepointToUTF16(c.cp, first, second), c.count) << c.cp;
        EXPECT_EQ(first, c.first) << c.cp;
        // With a count of 1 the second unit has no meaning and is not compared.
        if (c.count == 2) {
            EXPECT_EQ(second, c.second) << c.cp;
        }
    }
    C_UTF16String empty("");
    KZRValue text;
    // An empty range of an empty text must still give a string value, not undefined.
    empty.ToUTF8(text, 0, 0);
    EXPECT_EQ(Shown(text), "''");
    // A range past the units is clamped, never read.
    C_UTF16String ab("ab");
    ab.ToUTF8(text, 1, 5);
    EXPECT_EQ(Shown(text), "'b'");
}

} // namespace
