// json_encode and json_decode: the printed form, what each kind of value becomes, and the maps
// and lists that decoding builds.
#include "DsCall.h"
#include "containers/Json.h"
#include "core/Errors.h"
#include "core/ValueArray.h"

#include <json-c/json.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Json = DsFamily;

// A one-bucket map, so its entries keep their insertion order.
double NewMap() { return DS_AddMap(new CDS_Map(1)); }

std::string Encode(double map) { return TextResult(Call("json_encode", {Num(map)})); }

// Encodes a value without putting it in a map first. The printed text is a separate allocation: it
// is read after the object is released and has its own KZ_FREE.
std::string EncodeOne(KZRValue value)
{
    json_object* object = EncodeValue(&value);
    char* text = JSON_PrintText(object);
    json_object_put(object);
    std::string s = text;
    KZ_FREE(text);
    return s;
}

// The value of key in map as "text:kind".
std::string At(double map, KZRValue key)
{
    // The lookup goes through the script function, so the kind shown is what a script gets, not
    // the marked word stored in the map.
    KZRValue v = Call("ds_map_find_value", {Num(map), key});
    return TextOf(v) + ":" + KindName(&v);
}

} // namespace

TEST_F(Json, MapsPrintInTheFixedForm)
{
    const double empty = NewMap();
    EXPECT_EQ(Encode(empty), "{ }");

    const double map = NewMap();
    Call("ds_map_add", {Num(map), Str("a"), Num(1)});
    EXPECT_EQ(Encode(map), "{ \"a\": 1.000000 }");

    // A number key is cut to its integer part for the member name, so 2.7 becomes "2".
    Call("ds_map_add", {Num(map), Num(2.7), Str("two")});
    const double list = NumberOf(Call("ds_list_create", {}));
    Call("ds_list_add", {Num(list), Num(0.1234567), Str("x"), Num(NewMap())});
    // The mark goes on index 2, the map's id. Without it the id would be printed as a number, as
    // happens to "plain" below.
    Call("ds_list_mark_as_map", {Num(list), Num(2)});
    Call("ds_map_add_list", {Num(map), Str("l"), Num(list)});
    // The same list id as under "l", but added without a mark. It is the first list made, id 0, so
    // it prints as 0.000000.
    Call("ds_map_add", {Num(map), Str("plain"), Num(list)});
    Call("ds_map_add_list", {Num(map), Str("empty"), Num(NumberOf(Call("ds_list_create", {})))});
    EXPECT_EQ(Encode(map), "{ \"a\": 1.000000, \"2\": \"two\", \"l\": [ 0.123457, \"x\", { } ], \"plain\": 0.000000,"
                           " \"empty\": [ ] }");

    // Two keys with one member name: the later entry wins and goes last.
    const double clash = NewMap();
    // The number 2 and the string "2" are different keys in the map but give the same member name.
    // The later entry removes the earlier member and is appended after "b".
    Call("ds_map_add", {Num(clash), Num(2), Num(1)});
    Call("ds_map_add", {Num(clash), Str("b"), Num(2)});
    Call("ds_map_add", {Num(clash), Str("2"), Num(3)});
    EXPECT_EQ(Encode(clash), "{ \"b\": 2.000000, \"2\": 3.000000 }");

    // An invalid id gives the empty text, with no message.
    KZErrorCapture errors;
    EXPECT_EQ(Encode(99), "");
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(Json, EachKindOfValue)
{
    KZRValue array;
    KZRValue one = Num(1), two = Str("b");
    SET_RValue(&array, &one, 0);
    // An array index is row times 32000 plus column, so this sets row 1, column 1. Cell (1, 0) is
    // filled with 0, and the rows print one after the other in a single flat list.
    SET_RValue(&array, &two, 32000 + 1);

    // The int64 4294967301 is 2^32 + 5, and only its low 32 bits are printed, giving 5. A
    // default-made value prints as an empty object, while KIND_NULL prints as null. In strings the
    // slash is escaped and UTF-8 bytes pass unchanged.
    const struct {
        KZRValue value;
        const char* text;
    } cases[] = {
        {Num(-2.5), "-2.500000"},
        {Int32(-7), "-7"},
        {Int64(4294967301LL), "5"},
        {Bool(2), "true"},
        {Bool(0), "false"},
        {KZRValue(), "{ }"},
        {OfKind(KIND_NULL), "null"},
        {Str("q\"\\/\b\n\r\t\x01\xC3\xA9"), "\"q\\\"\\\\\\/\\b\\n\\r\\t\\u0001\xC3\xA9\""},
        {array, "[ 1.000000, 0.000000, \"b\" ]"},
        {OfKind(DS_MARK_MAP), "null"},               // map 0 does not exist
        {OfKind(DS_MARK_LIST | KIND_STRING), "null"}, // a mark on a string names nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeOne(c.value), c.text) << c.text;
}

TEST_F(Json, SelfContainingContainersEnd)
{
    const double map = NewMap();
    const double list = NumberOf(Call("ds_list_create", {}));
    Call("ds_map_add_map", {Num(map), Str("me"), Num(map)});
    Call("ds_map_add_list", {Num(map), Str("l"), Num(list)});
    Call("ds_list_add", {Num(list), Num(map)});
    Call("ds_list_mark_as_map", {Num(list), Num(0)});
    // A container met again while it is still being encoded becomes null. The list is printed,
    // since it is first met there, but the map inside it is already open.
    EXPECT_EQ(Encode(map), "{ \"me\": null, \"l\": [ null ] }");

    // An array that holds itself.
    KZRValue array = Num(0);
    SET_RValue(&array, &array, 0);
    // The first call turned the number into an array with 0 in cell 0. Cell 1 now gets a reference
    // to that same array, which closes the cycle.
    RValue* cell = ARRAY_LVAL_RValue(&array, 1);
    COPY_RValue(cell, &array);
    EXPECT_EQ(EncodeOne(array), "[ 0.000000, null ]");
    // Empties the cell by hand to break the cycle, since the array would otherwise keep a
    // reference to itself.
    FREE_RValue(cell);
    // Destroying a map that contains itself must come to an end as well.
    Call("ds_map_destroy", {Num(map)});
}

TEST_F(Json, DecodingBuildsMarkedMapsAndLists)
{
    const double five = NumberOf(Call("json_decode", {Num(5)}));
    // An argument that is not a string is turned into text first, so the number 5 is stored as the
    // string "5.00".
    EXPECT_EQ(At(five, Str("default")), "5.00:string");
    const double hello = NumberOf(Call("json_decode", {Str("hello")}));
    EXPECT_EQ(At(hello, Str("default")), "hello:string");

    const double nulls = NumberOf(Call("json_decode", {Str("{\"a\": null, \"b\": [null], \"t\": true, \"n\": 9007199254740993}")}));
    // The null member "a" is dropped, leaving three of the four.
    EXPECT_EQ(NumberOf(Call("ds_map_size", {Num(nulls)})), 3.0);
    EXPECT_EQ(NumberOf(Call("ds_map_exists", {Num(nulls), Str("a")})), 0.0);
    EXPECT_EQ(At(nulls, Str("t")), "1:number");
    // The text holds 2^53 + 1, which a double can't represent, so it reads as 2^53. A cut to 32
    // bits would be far off.
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(nulls), Str("n")})), 9007199254740992.0) << "no 32-bit cut";
    const double inner = NumberOf(Call("ds_map_find_value", {Num(nulls), Str("b")}));
    EXPECT_EQ(NumberOf(Call("ds_list_size", {Num(inner)})), 1.0);
    // The script sees the nested list as a plain number, its id. The mark stays in the map, which
    // is why encoding it below prints a list again.
    EXPECT_EQ(At(nulls, Str("b")), TextOf(Num(inner)) + ":number");
    // Unlike a null member, a null element is kept, as 0, so the elements after it don't shift.
    EXPECT_EQ(NumberOf(Call("ds_list_find_value", {Num(inner), Num(0)})), 0.0);
    EXPECT_EQ(Encode(nulls).find("\"b\": [ 0.000000 ]") != std::string::npos, true);

    // An array text lands under "default" as a new list.
    const double array = NumberOf(Call("json_decode", {Str("  [1, \"x\"]\n")}));
    const double arrayList = NumberOf(Call("ds_map_find_value", {Num(array), Str("default")}));
    EXPECT_EQ(TextResult(Call("ds_list_find_value", {Num(arrayList), Num(1)})), "x");
    EXPECT_EQ(Encode(array), "{ \"default\": [ 1.000000, \"x\" ] }");

    // Six decimals survive a round trip.
    const double small = NewMap();
    Call("ds_map_add", {Num(small), Str("v"), Num(0.1234567)});
    const double back = NumberOf(Call("json_decode", {Str(Encode(small).c_str())}));
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(back), Str("v")})), 0.123457);
}

TEST_F(Json, DeepNestingRoundTripsUpToTheBound)
{
    // A map holding a chain of lists, each the only element of the one before.
    const double map = NewMap();
    double outer = NumberOf(Call("ds_list_create", {}));
    Call("ds_map_add_list", {Num(map), Str("chain"), Num(outer)});
    // The map is level 1 and the first list level 2, so the innermost list lands exactly on
    // JSON_MAX_DEPTH. With a bound of 5 the loop would run 3 times, making 4 lists under the map.
    for (int depth = 2; depth < JSON_MAX_DEPTH; ++depth) {
        const double inner = NumberOf(Call("ds_list_create", {}));
        Call("ds_list_add", {Num(outer), Num(inner)});
        Call("ds_list_mark_as_list", {Num(outer), Num(0)});
        outer = inner;
    }
    Call("ds_list_add", {Num(outer), Str("end")});
    const std::string text = Encode(map);
    EXPECT_NE(text.find("[ \"end\" ]"), std::string::npos);
    const double back = NumberOf(Call("json_decode", {Str(text.c_str())}));
    ASSERT_GE(back, 0.0);
    EXPECT_EQ(Encode(back), text);

    // One level more: the innermost container encodes as null.
    const double inner = NumberOf(Call("ds_list_create", {}));
    Call("ds_list_add", {Num(outer), Num(inner)});
    // Index 0 holds "end", so the extra list is element 1. It lies one level past the bound, and
    // only it turns into null, not the containers around it.
    Call("ds_list_mark_as_list", {Num(outer), Num(1)});
    EXPECT_NE(Encode(map).find("[ \"end\", null ]"), std::string::npos);
}

TEST_F(Json, NestedContainersGetTheLowerIds)
{
    const double outer = NumberOf(Call("json_decode", {Str("{\"in\": {\"deep\": [ ]}}")}));
    const double in = NumberOf(Call("ds_map_find_value", {Num(outer), Str("in")}));
    // A nested map is registered before the map that holds it, so "in" gets id 0 and the outer map
    // 1. The list has id 0 too, because lists are numbered separately.
    EXPECT_EQ(in, 0.0);
    EXPECT_EQ(outer, 1.0);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(in), Str("deep")})), 0.0) << "list 0";
}

// Text that does not parse as an object or array is placed between quotes as the value of
// "default" and parsed once more. Because it is pasted as it stands, a quote inside can close the
// string early: one case gains a second member "b" that way, and another breaks the syntax and
// gives -1.
TEST_F(Json, DecodeWrapsWhatIsNotAnObject)
{
    // The argument, and the new map as json_encode prints it ("" for -1).
    struct Case {
        KZRValue argument;
        const char* map;
    } cases[] = {
        {Num(5), "{ \"default\": \"5.00\" }"},
        {Num(-0.125), "{ \"default\": \"-0.12\" }"},
        {Str("hello"), "{ \"default\": \"hello\" }"},
        {Str("  "), "{ \"default\": \"  \" }"},
        {Str(""), "{ \"default\": \"\" }"},
        {Str(" [1, \"x\"]\n"), "{ \"default\": [ 1.000000, \"x\" ] }"},
        {Str("{\"a\": null, \"b\": [null]}"), "{ \"b\": [ 0.000000 ] }"},
        {Str("{ \"in\": { \"deep\": [ ] } }"), "{ \"in\": { \"deep\": [ ] } }"},
        // Not valid as it is: tried again as a string.
        {Str("{ broken }"), "{ \"default\": \"{ broken }\" }"},
        // The text is pasted unescaped: an escape in it is read as one.
        {Str("C:\\tmp"), "{ \"default\": \"C:\\tmp\" }"},
        {Str("a\", \"b\": \"c"), "{ \"b\": \"c\", \"default\": \"a\" }"},
        // Neither valid nor valid once wrapped.
        {Str("say \"hi\""), ""},
        {Str("{\"a\": }"), ""},
        {Str("[1] , \"x\": [2]]"), ""},
        {Str("[1 2]"), ""},
        {Str("{\"a\": 1} }"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextOf(c.argument));
        const double map = NumberOf(Call("json_decode", {c.argument}));
        // An empty expected text stands for a failed decode. The id is -1 then, so there is no map
        // to encode.
        if (!*c.map) {
            EXPECT_EQ(map, -1.0);
            continue;
        }
        ASSERT_GE(map, 0.0);
        EXPECT_EQ(Encode(map), c.map);
    }
}

TEST_F(Json, EngineConversions)
{
    const double map = NewMap();
    Call("ds_map_add", {Num(map), Str("k"), Str("v")});
    char* text = KZStrDup("old");
    // Takes the address of text so that the string can be replaced. An id without a map leaves the
    // old one in place, and the caller still frees whatever text holds at the end.
    DSMapToJSON((int)map, &text);
    EXPECT_STREQ(text, "{ \"k\": \"v\" }");
    DSMapToJSON(99, &text);
    EXPECT_STREQ(text, "{ \"k\": \"v\" }") << "left as it was";

    // Filling an existing map returns -1 even when it works, so the result can't be told from a
    // failure. Only a call with -1 as the map gives back a new id.
    EXPECT_EQ(JSONToDSMap("{\"k\": \"other\", \"n\": 2}", (int)map), -1);
    EXPECT_EQ(At(map, Str("k")), "v:string") << "a present key keeps its value";
    EXPECT_EQ(At(map, Str("n")), "2:number");
    EXPECT_EQ(JSONToDSMap("[1]", -1), -1) << "not an object";
    EXPECT_EQ(JSONToDSMap("{", -1), -1);
    const int fresh = JSONToDSMap(text, -1);
    EXPECT_GE(fresh, 0);
    EXPECT_EQ(At(fresh, Str("k")), "v:string");
    KZ_FREE(text);
}

TEST_F(Json, InfinitiesAndNaNComeBackFromTheirOwnText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double map = NewMap();
    Call("ds_map_add", {Num(map), Str("p"), Num(inf)});
    Call("ds_map_add", {Num(map), Str("m"), Num(-inf)});
    Call("ds_map_add", {Num(map), Str("n"), Num(nan)});
    // The NaN with its sign flipped is there because the encoder prints it as -nan, a token of its
    // own that the decoder has to accept.
    Call("ds_map_add", {Num(map), Str("s"), Num(-nan)});
    // Text that only looks like the tokens stays text.
    Call("ds_map_add", {Num(map), Str("inf"), Str("-inf nan")});
    const double list = NumberOf(Call("ds_list_create", {}));
    Call("ds_list_add", {Num(list), Num(-inf), Num(nan), Num(inf)});
    Call("ds_map_add_list", {Num(map), Str("l"), Num(list)});
    const std::string text = Encode(map);
    EXPECT_EQ(text, "{ \"p\": inf, \"m\": -inf, \"n\": nan, \"s\": -nan, \"inf\": \"-inf nan\", \"l\": [ -inf, nan, inf ] }")
        << "the encoder keeps its form";

    const double back = NumberOf(Call("json_decode", {Str(text.c_str())}));
    ASSERT_GE(back, 0.0);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(back), Str("p")})), inf);
    EXPECT_EQ(NumberOf(Call("ds_map_find_value", {Num(back), Str("m")})), -inf);
    // NaN never equals anything, itself included, so it is tested with isnan, which does not look
    // at the sign.
    EXPECT_TRUE(std::isnan(NumberOf(Call("ds_map_find_value", {Num(back), Str("n")}))));
    EXPECT_TRUE(std::isnan(NumberOf(Call("ds_map_find_value", {Num(back), Str("s")}))));
    // Neither the key "inf" nor the value "-inf nan" may be touched: inside quotes the tokens are
    // ordinary text.
    EXPECT_EQ(At(back, Str("inf")), "-inf nan:string");
    const double backList = NumberOf(Call("ds_map_find_value", {Num(back), Str("l")}));
    EXPECT_EQ(NumberOf(Call("ds_list_find_value", {Num(backList), Num(0)})), -inf);
    EXPECT_TRUE(std::isnan(NumberOf(Call("ds_list_find_value", {Num(backList), Num(1)}))));
    EXPECT_EQ(NumberOf(Call("ds_list_find_value", {Num(backList), Num(2)})), inf);

    // Read into a map that keeps the member order: all but the sign of a NaN comes back.
    const double again = NewMap();
    // The map from NewMap has one bucket and keeps the order of its entries, which makes it
    // possible to compare the whole text.
    EXPECT_EQ(JSONToDSMap(text.c_str(), (int)again), -1);
    // Builds the expected text from the first one by replacing only the "s" member, whose -nan
    // comes back as nan.
    EXPECT_EQ(Encode(again), text.substr(0, text.find(", \"s\"")) + ", \"s\": nan" + text.substr(text.find(", \"inf\"")));

    // The tokens are read only as whole words.
    for (const char* bad : {"{\"a\": infx}", "{\"a\": -infinite}", "{\"a\": xinf}", "{\"a\": 1inf}"})
        EXPECT_EQ(JSONToDSMap(bad, -1), -1) << bad;
}
