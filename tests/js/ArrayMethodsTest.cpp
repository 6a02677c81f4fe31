// Array.prototype's join, stack and queue, slice, splice, concat and reverse on arrays with
// holes, on other objects with a "length", and their failures.
#include "ArrayFixture.h"

namespace {

// A result as a short text: "this", an array's items, or the value.
std::string ResultText(const RValue& r, KZObjectBase* self)
{
    // The receiver is tested first because reverse returns the array it worked on; tested second,
    // that array would print as its items and could not be told from a copy.
    if (RV_Kind(&r) == KIND_OBJECT && r.pObj == self)
        return "this";
    if (RV_Kind(&r) == KIND_OBJECT && JS_IsArrayObject(r.pObj))
        return Items(r.pObj);
    return Item(r);
}

// Each row checks two things: what the method returned and what the array holds afterwards.
// Methods that must not change their receiver, such as join, slice and concat, repeat the input in
// the second check.
TEST_F(ArrayTest, MethodsOnArraysWithHoles)
{
    // A hole prints as _ and differs from an element that holds undefined, which prints as u.
    const KZRValue H = OfKind(KIND_UNSET);
    const KZRValue U;
    // result is the returned value as ResultText prints it, after the receiver's items. In the
    // splice -1, 5 row the start counts back from 3 to index 2 and the count 5 is cut to the one
    // element left, so 3 is removed. concat turns a plain argument into text ('2') but takes the
    // elements of an array argument as they are. It closes up holes, while slice keeps an inner
    // hole and drops one at the end.
    const struct {
        const char* what;
        TNative fn;
        std::vector<KZRValue> array;
        std::vector<KZRValue> args;
        const char* result;
        const char* after;
    } cases[] = {
        {"join", JS_Array_prototype_join, {Num(1), Num(2), Num(3)}, {}, "'1,2,3'", "[1,2,3]"},
        {"join '-'", JS_Array_prototype_join, {Num(1), Num(2), Num(3)}, {Str("-")}, "'1-2-3'", "[1,2,3]"},
        {"join undefined", JS_Array_prototype_join, {Num(1), Num(2), Num(3)}, {U}, "'1undefined2undefined3'", "[1,2,3]"},
        {"join null, undefined", JS_Array_prototype_join, {OfKind(KIND_NULL), U, Num(1)}, {}, "',,1'", "[null,u,1]"},
        {"join empty", JS_Array_prototype_join, {}, {}, "''", "[]"},
        {"join a hole", JS_Array_prototype_join, {Num(1), H, Num(3)}, {}, "'1,3'", "[1,_,3]"},
        {"join a last hole", JS_Array_prototype_join, {Num(1), H}, {}, "'1,'", "[1,_]"},
        {"join holes", JS_Array_prototype_join, {H, H, H}, {}, "''", "[_,_,_]"},
        {"toString", JS_Array_prototype_toString, {Num(1), Str("b")}, {}, "'1,b'", "[1,'b']"},
        {"concat", JS_Array_prototype_concat, {Num(1)}, {Num(2), Obj(Array({Num(3), Num(4)}))}, "[1,'2',3,4]", "[1]"},
        {"concat drops holes", JS_Array_prototype_concat, {Num(1), H, Num(3)}, {}, "[1,3]", "[1,_,3]"},
        {"pop", JS_Array_prototype_pop, {Num(1), Num(2)}, {}, "2", "[1]"},
        {"pop empty", JS_Array_prototype_pop, {}, {}, "u", "[]"},
        {"push", JS_Array_prototype_push, {Num(1)}, {Str("a"), Str("b")}, "3", "[1,'a','b']"},
        {"shift", JS_Array_prototype_shift, {Num(1), Num(2), Num(3)}, {}, "1", "[2,3]"},
        {"shift empty", JS_Array_prototype_shift, {}, {}, "u", "[]"},
        // A deleted element reads undefined: deletion clears the cell, it makes no hole.
        {"reverse a last hole", JS_Array_prototype_reverse, {Num(1), Num(2), H}, {}, "this", "[u,2,1]"},
        {"reverse a middle hole", JS_Array_prototype_reverse, {Num(1), H, Num(3)}, {}, "this", "[3,_,1]"},
        {"reverse one", JS_Array_prototype_reverse, {Num(1)}, {}, "this", "[1]"},
        {"unshift", JS_Array_prototype_unshift, {Num(1), Num(2)}, {Num(0)}, "3", "[0,1,2]"},
        {"unshift nothing", JS_Array_prototype_unshift, {Num(1), Num(2)}, {}, "2", "[1,2]"},
        {"slice -2", JS_Array_prototype_slice, {Num(1), Num(2), Num(3)}, {Num(-2)}, "[2,3]", "[1,2,3]"},
        {"slice 1, -1", JS_Array_prototype_slice, {Num(1), Num(2), Num(3)}, {Num(1), Num(-1)}, "[2]", "[1,2,3]"},
        {"slice 2, 1", JS_Array_prototype_slice, {Num(1), Num(2), Num(3)}, {Num(2), Num(1)}, "[]", "[1,2,3]"},
        {"slice 5", JS_Array_prototype_slice, {Num(1), Num(2), Num(3)}, {Num(5)}, "[]", "[1,2,3]"},
        {"slice over a hole", JS_Array_prototype_slice, {Num(1), H, Num(3), H}, {}, "[1,_,3]", "[1,_,3,_]"},
        {"splice 1, 1", JS_Array_prototype_splice, {Num(1), Num(2), Num(3)}, {Num(1), Num(1)}, "[2]", "[1,3]"},
        {"splice 1, 0, a, b", JS_Array_prototype_splice, {Num(1), Num(2), Num(3)}, {Num(1), Num(0), Str("a"), Str("b")},
         "[]", "[1,'a','b',2,3]"},
        {"splice -1, 5", JS_Array_prototype_splice, {Num(1), Num(2), Num(3)}, {Num(-1), Num(5)}, "[3]", "[1,2]"},
        {"splice nothing", JS_Array_prototype_splice, {Num(1), Num(2), Num(3)}, {}, "[]", "[1,2,3]"},
        {"splice 1", JS_Array_prototype_splice, {Num(1), Num(2), Num(3)}, {Num(1)}, "[2,3]", "[1]"},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array(c.array);
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, a, c.args);
        EXPECT_EQ(ResultText(r, a), c.result) << c.what;
        EXPECT_EQ(Items(a), c.after) << c.what;
        // The length read by name must match the store's own cell count. The part after the colon
        // is the flags, 0 for a length that comes from the accessor.
        EXPECT_EQ(Read(a, "length"), std::to_string(JS_ElementStore(a)->m_numSlots) + ":0") << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

// One object goes through push, join and pop in turn, so the steps depend on their order: length
// runs 1, 2, 1.
TEST_F(ArrayTest, GenericMethodsServeOtherObjectsWithALength)
{
    KZObjectBase* obj = NewObject();
    KZRValue v = Str("a"), one = Num(1);
    JS_Object_Put(obj, &v, "0", false);
    // Index 0 is the last one in use, so push must work out the next index from this length and
    // write to 1.
    JS_Object_Put(obj, &one, "length", false);
    KZRValue pushed = Call(JS_Array_prototype_push, obj, {Str("b")});
    EXPECT_EQ(Item(pushed), "2");
    EXPECT_EQ(Read(obj, "1"), "'b':7");
    EXPECT_EQ(Item(Call(JS_Array_prototype_join, obj, {Str("+")})), "'a+b'");
    EXPECT_EQ(Item(Call(JS_Array_prototype_pop, obj)), "'b'");
    EXPECT_EQ(Read(obj, "length"), "1:7");
    // pop deletes the entry as well as lowering the length; a value merely set to undefined would
    // not read as unset.
    EXPECT_EQ(Read(obj, "1"), "unset");
    // unshift works on element stores only.
    KZErrorCapture errors;
    Call(JS_Array_prototype_unshift, obj, {Num(0)});
    EXPECT_EQ(Thrown(errors), "TypeError: NoMessage");
}

TEST_F(ArrayTest, TextMethodsCallScriptFunctions)
{
    // toString calls this.join, or, when that is no function, Object.prototype.toString.
    KZObjectBase* a = Array({Num(1), Num(2)});
    // An own join that is a number hides the prototype's join, so toString finds nothing to call
    // and takes the fallback.
    KZRValue nope = Num(5);
    a->Add("join", nope, 7);
    EXPECT_EQ(Item(Call(JS_Array_prototype_toString, a)), "'[object Array]'");
    // toLocaleString: each element's own toLocaleString; undefined and null give nothing.
    KZObjectBase* x = NewObject();
    x->Add("toLocaleString", Fn([](KZObjectBase*, std::vector<KZRValue>&) { return Str("X"); }), 6);
    // Four elements give three commas, with nothing between them for null and undefined.
    KZObjectBase* b = Array({Obj(x), OfKind(KIND_NULL), KZRValue(), Obj(x)});
    EXPECT_EQ(Item(Call(JS_Array_prototype_toLocaleString, b)), "'X,,,X'");
}

// An array that holds itself, directly or deeper, joins once: where it meets itself again it
// gives the empty text instead of joining without end.
TEST_F(ArrayTest, ArraysHoldingThemselvesJoinOnce)
{
    // a becomes [1, a]: the put at index 1 appends the array to itself.
    KZObjectBase* a = Array({Num(1)});
    KZRValue self = Obj(a);
    JS_Object_Put(a, &self, "1", false);
    // Joins as 0, then 2, then a's own 1 and an empty text for a inside a, which gives 0,2,1 and a
    // closing comma.
    KZObjectBase* outer = Array({Num(0), Obj(Array({Num(2), Obj(a)}))});
    // lone holds nothing but itself, so the empty text is the whole result.
    KZObjectBase* lone = Array({});
    KZRValue loneSelf = Obj(lone);
    JS_Object_Put(lone, &loneSelf, "0", false);
    const struct {
        const char* what;
        TNative fn;
        KZObjectBase* array;
        const char* result;
    } cases[] = {
        {"join", JS_Array_prototype_join, a, "'1,'"},
        {"toString", JS_Array_prototype_toString, a, "'1,'"},
        {"deeper", JS_Array_prototype_join, outer, "'0,2,1,'"},
        {"toLocaleString", JS_Array_prototype_toLocaleString, lone, "''"},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        EXPECT_EQ(Item(Call(c.fn, c.array)), c.result) << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
    // The same array joins again afterwards, and side by side.
    EXPECT_EQ(Item(Call(JS_Array_prototype_join, Array({Obj(a), Obj(a)}))), "'1,,1,'");
}

TEST_F(ArrayTest, MethodFailures)
{
    KZObjectBase* bare = NewObject();
    // With a null prototype there is no toString to inherit, so converting this object to text
    // fails.
    bare->AddNull("[[Prototype]]", 0);
    // A failed join returns undefined, but a failed concat returns what it had gathered: 1 and '2'
    // are in the result, the failing object and the 3 after it are not.
    const struct {
        const char* what;
        TNative fn;
        std::vector<KZRValue> array;
        std::vector<KZRValue> args;
        const char* result;
        const char* thrown;
    } cases[] = {
        {"join separator", JS_Array_prototype_join, {Num(1)}, {Obj(bare)}, "u", "TypeError: Array.join : toString on seperator caused exception"},
        {"join element", JS_Array_prototype_join, {Num(1), Obj(bare)}, {}, "u", "TypeError: Array.join : toString on element caused exception"},
        {"concat item", JS_Array_prototype_concat, {Num(1)}, {Num(2), Obj(bare), Num(3)}, "[1,'2']",
         "TypeError: Array.concat : toString on element caused exception"},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array(c.array);
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, a, c.args);
        EXPECT_EQ(ResultText(r, a), c.result) << c.what;
        EXPECT_EQ(Thrown(errors), c.thrown) << c.what;
    }
    // splice converts deleteCount once: a valueOf answering differently each time would give
    // the count checks and the count itself different values.
    static int s_valueOfCalls;
    // The counter is static because the function handed to JS_SetupFunction captures nothing. It
    // is set back here since a static keeps its value if the test runs again in the same process.
    s_valueOfCalls = 0;
    KZObjectBase* count = NewObject();
    count->Add("valueOf", JS_SetupFunction([](RValue& r, CInstance*, CInstance*, int, RValue*) {
        // The first conversion answers 1 and later ones -5, so a second conversion shows in the
        // call count and could change what is cut.
        RV_SetReal(&r, ++s_valueOfCalls == 1 ? 1 : -5);
    }, 0, false), 6);
    KZObjectBase* cut = Array({Num(1), Num(2), Num(3)});
    EXPECT_EQ(ResultText(Call(JS_Array_prototype_splice, cut, {Num(0), Obj(count)}), cut), "[1]");
    EXPECT_EQ(Items(cut), "[2,3]");
    EXPECT_EQ(s_valueOfCalls, 1);
    // A position that is no number is an argument error, not "to the end".
    KZErrorCapture errors;
    // The end is passed as undefined, not left out; with no end argument, as in the slice -2 row,
    // slice runs to the end of the array.
    Call(JS_Array_prototype_slice, Array({Num(1)}), {Num(0), KZRValue()});
    // Looks for a part of the message, so the rest of its wording is free to change.
    EXPECT_NE(std::string(errors.Text()).find("incorrect type (undefined)"), std::string::npos) << errors.Text();
}

} // namespace
