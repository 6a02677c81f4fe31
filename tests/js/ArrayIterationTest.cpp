// Array.prototype's callback methods (every, some, forEach, map, filter, reduce, reduceRight)
// over holes and arrays their callbacks resize, and the searches indexOf and lastIndexOf.
#include "ArrayFixture.h"

namespace {

// Drives the array methods from tables of cases and compares results, and where callbacks matter
// the order of their calls, as short texts. Callbacks are made with the fixture's Fn, which keeps
// a single shared body, so creating one replaces what earlier function values run; each is
// therefore made just before its use. Errors are captured around the calls so that a case can
// expect none or an exact message. Later tests let script change the array in the middle of a
// method.
double NumberOf(const KZRValue& v) { return RV_Kind(&v) == KIND_NUMBER ? v.val : NAN; }

std::string ResultText(const RValue& r)
{
    // Arrays are shown cell by cell so that holes stay visible as "_"; other results are shown as
    // one item.
    if (RV_Kind(&r) == KIND_OBJECT && JS_IsArrayObject(r.pObj))
        return Items(r.pObj);
    return Item(r);
}

TEST_F(ArrayTest, CallbacksSkipHoles)
{
    const KZRValue H = OfKind(KIND_UNSET);
    std::string visits;
    // Records "value:index" of each call; answers per the test's rule.
    auto record = [&visits](std::function<KZRValue(std::vector<KZRValue>&)> answer) {
        return Fn([&visits, answer](KZObjectBase*, std::vector<KZRValue>& a) {
            // The reducers call back with four arguments (accumulator, value, index, array), the
            // other methods with three (value, index, array). The index is thus at position 2 or
            // 1, with the value just before it.
            size_t at = a.size() == 4 ? 2 : 1;
            visits += (visits.empty() ? "" : " ") + Item(a[at - 1]) + ":" + Item(a[at]);
            return answer(a);
        });
    };
    auto yes = [](std::vector<KZRValue>&) { return Bool(1); };
    auto isOdd = [](std::vector<KZRValue>& a) { return Bool((int)NumberOf(a[0]) % 2); };
    auto twice = [](std::vector<KZRValue>& a) { return Num(NumberOf(a[0]) * 2); };
    auto sum = [](std::vector<KZRValue>& a) { return Num(NumberOf(a[0]) + NumberOf(a[1])); };
    // The accumulator comes first, so the text shows the direction of the walk: reduceRight starts
    // with 'c', then appends 'b' and 'a' to give 'cba'.
    auto join = [](std::vector<KZRValue>& a) { return Str((std::string(RV_Text(&a[0])) + RV_Text(&a[1])).c_str()); };
    // The visits column pins down when a method stops and where it starts. "every odd" skips the
    // hole at 1, gets false for the 4 at index 3 and never reaches the 5. "reduce" without an
    // initial value takes the 1 at index 0 as accumulator, so its first call is 2:1; starting from
    // 10, the first call is 1:0.
    const struct {
        const char* what;
        TNative fn;
        std::vector<KZRValue> array;
        std::function<KZRValue(std::vector<KZRValue>&)> answer;
        std::vector<KZRValue> more;
        const char* result;
        const char* visits;
    } cases[] = {
        {"every of empty", JS_Array_prototype_every, {}, yes, {}, "true", ""},
        {"some of empty", JS_Array_prototype_some, {}, yes, {}, "false", ""},
        {"every odd", JS_Array_prototype_every, {Num(1), H, Num(3), Num(4), Num(5)}, isOdd, {}, "false", "1:0 3:2 4:3"},
        {"some odd", JS_Array_prototype_some, {Num(2), H, Num(3), Num(5)}, isOdd, {}, "true", "2:0 3:2"},
        {"forEach", JS_Array_prototype_forEach, {H, Num(1), H}, yes, {}, "u", "1:1"},
        {"map keeps holes", JS_Array_prototype_map, {Num(1), H, Num(3), H}, twice, {}, "[2,_,6,_]", "1:0 3:2"},
        {"filter drops holes", JS_Array_prototype_filter, {Num(1), H, Num(3)}, yes, {}, "[1,3]", "1:0 3:2"},
        {"filter odd", JS_Array_prototype_filter, {Num(1), Num(2), Num(3)}, isOdd, {}, "[1,3]", "1:0 2:1 3:2"},
        {"reduce", JS_Array_prototype_reduce, {Num(1), Num(2), Num(3)}, sum, {}, "6", "2:1 3:2"},
        {"reduce from 10", JS_Array_prototype_reduce, {Num(1), Num(2), Num(3)}, sum, {Num(10)}, "16", "1:0 2:1 3:2"},
        {"reduce one", JS_Array_prototype_reduce, {Num(5)}, sum, {}, "5", ""},
        {"reduce over a hole", JS_Array_prototype_reduce, {Num(1), H, Num(3)}, sum, {}, "4", "3:2"},
        {"reduce empty from 7", JS_Array_prototype_reduce, {}, sum, {Num(7)}, "7", ""},
        {"reduceRight", JS_Array_prototype_reduceRight, {Str("a"), Str("b"), Str("c")}, join, {}, "'cba'", "'b':1 'a':0"},
        {"reduceRight from x", JS_Array_prototype_reduceRight, {Str("a"), H, Str("c")}, join, {Str("x")}, "'xca'", "'c':2 'a':0"},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array(c.array);
        visits.clear();
        // The wrapper is made anew for each case because it carries that case's answer rule.
        std::vector<KZRValue> args = {record(c.answer)};
        // The extra arguments follow the callback; for the reducers this is the initial value.
        args.insert(args.end(), c.more.begin(), c.more.end());
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, a, args);
        EXPECT_EQ(ResultText(r), c.result) << c.what;
        EXPECT_EQ(visits, c.visits) << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

TEST_F(ArrayTest, CallbacksSeeTheArrayAsItChanges)
{
    KZObjectBase* a = nullptr;
    std::string visits;
    // The first call cuts the array to one element: the others count as holes.
    a = Array({Num(1), Num(2), Num(3)});
    KZRValue cut = Fn([&](KZObjectBase*, std::vector<KZRValue>& args) {
        visits += Item(args[0]);
        KZRValue one = Num(1);
        JS_Object_Put(a, &one, "length", false);
        return KZRValue();
    });
    Call(JS_Array_prototype_forEach, a, {cut});
    // forEach began with three elements, but indexes 1 and 2 were gone when their turn came, so
    // the callback ran once.
    EXPECT_EQ(visits, "1");
    // A later element written by the callback is seen; elements added past the length are not.
    visits.clear();
    a = Array({Num(1), Num(2), Num(3)});
    // Each call writes 9 to index 2 and pushes a 7. The first two calls see 1 and 2, the third
    // sees the 9 in place of the 3.
    KZRValue grow = Fn([&](KZObjectBase*, std::vector<KZRValue>& args) {
        visits += Item(args[0]);
        KZRValue nine = Num(9);
        JS_Object_Put(a, &nine, "2", false);
        Call(JS_Array_prototype_push, a, {Num(7)});
        return Bool(1);
    });
    KZRValue kept = Call(JS_Array_prototype_filter, a, {grow});
    // Three calls pushed three more elements, yet none is visited: the range is fixed by the
    // length at the start.
    EXPECT_EQ(visits, "129");
    EXPECT_EQ(ResultText(kept), "[1,2,9]");
    // thisArg: an object is the calls' this; undefined gives none.
    KZObjectBase* self = NewObject();
    // Preset to a pointer that is neither null nor self, so the null expected below can only come
    // from a call that ran.
    KZObjectBase* seen = reinterpret_cast<KZObjectBase*>(1);
    KZRValue look = Fn([&seen](KZObjectBase* s, std::vector<KZRValue>&) {
        seen = s;
        return KZRValue();
    });
    Call(JS_Array_prototype_forEach, Array({Num(1)}), {look, Obj(self)});
    EXPECT_EQ(seen, self);
    Call(JS_Array_prototype_forEach, Array({Num(1)}), {look, KZRValue()});
    EXPECT_EQ(seen, nullptr);
    // A callback that leaves an exception pending stops the method.
    visits.clear();
    KZRValue raise = Fn([&visits](KZObjectBase*, std::vector<KZRValue>& args) {
        // For reduce, argument 1 is the current value. The accumulator is the first element, so
        // the first call records 2.
        visits += Item(args[1]);
        // Sets the pending-exception flag directly, as no exception is actually thrown here.
        // reduce must look at the flag after the call and not go on to the 3.
        g_fDoExceptionUnwind = true;
        return Num(0);
    });
    KZRValue r = Call(JS_Array_prototype_reduce, Array({Num(1), Num(2), Num(3)}), {raise});
    EXPECT_TRUE(g_fDoExceptionUnwind);
    // The flag is global and would otherwise stop methods in later tests.
    g_fDoExceptionUnwind = false;
    EXPECT_EQ(visits, "2");
    // The 0 returned by the callback is dropped; the result stays undefined.
    EXPECT_EQ(Item(r), "u");
}

TEST_F(ArrayTest, CallbackMethodFailures)
{
    const struct {
        TNative fn;
        const char* name;
    } methods[] = {
        {JS_Array_prototype_every, "every"}, {JS_Array_prototype_some, "some"},     {JS_Array_prototype_forEach, "forEach"},
        {JS_Array_prototype_map, "map"},     {JS_Array_prototype_filter, "filter"}, {JS_Array_prototype_reduce, "reduce"},
        {JS_Array_prototype_reduceRight, "reduceRight"},
    };
    for (const auto& m : methods) {
        // A missing callback and one that is not a function are refused with the same message,
        // which ends in the method's name.
        for (const std::vector<KZRValue>& args : {std::vector<KZRValue>{}, std::vector<KZRValue>{Num(1)}}) {
            KZErrorCapture errors;
            Call(m.fn, Array({Num(1)}), args);
            EXPECT_EQ(Thrown(errors), std::string("TypeError: Could not call comparison function from Array.prototype.") + m.name);
        }
        KZErrorCapture errors;
        // The callback is valid here, so the error can only come from this being a plain object
        // and not an array.
        Call(m.fn, NewObject(), {Fn([](KZObjectBase*, std::vector<KZRValue>&) { return KZRValue(); })});
        EXPECT_EQ(Thrown(errors), "TypeError: NoMessage") << m.name;
    }
    // With no elements and no initial value there is nothing to return. The earlier case that
    // starts an empty array from 7 shows that an initial value is enough to avoid the error.
    for (TNative fn : {JS_Array_prototype_reduce, JS_Array_prototype_reduceRight}) {
        KZErrorCapture errors;
        KZRValue r = Call(fn, Array({}), {Fn([](KZObjectBase*, std::vector<KZRValue>&) { return KZRValue(); })});
        EXPECT_EQ(Thrown(errors), "TypeError: Reduce of empty array with no initial value");
        EXPECT_EQ(Item(r), "u");
    }
}

TEST_F(ArrayTest, SearchesMatchKindAndValue)
{
    const KZRValue H = OfKind(KIND_UNSET);
    KZObjectBase* obj = NewObject();
    // For indexOf a negative start counts back from the end: -1 in three elements starts at index
    // 2, past the 2 at index 1, so it is not found. NaN equals nothing, itself included, while -0
    // equals 0. A missing search argument counts as undefined, which matches an undefined element
    // but not a hole.
    const struct {
        const char* what;
        TNative fn;
        std::vector<KZRValue> array;
        std::vector<KZRValue> args;
        int result;
    } cases[] = {
        {"2", JS_Array_prototype_indexOf, {Num(1), Num(2), Num(3)}, {Num(2)}, 1},
        {"2 from -1", JS_Array_prototype_indexOf, {Num(1), Num(2), Num(3)}, {Num(2), Num(-1)}, -1},
        {"2 from 2", JS_Array_prototype_indexOf, {Num(1), Num(2), Num(2)}, {Num(2), Num(2)}, 2},
        {"int32 2", JS_Array_prototype_indexOf, {Num(1), Num(2), Num(3)}, {Int32(2)}, -1},
        {"int32 in int32s", JS_Array_prototype_indexOf, {Int32(2)}, {Int32(2)}, -1},
        {"NaN", JS_Array_prototype_indexOf, {Num(NAN)}, {Num(NAN)}, -1},
        {"-0", JS_Array_prototype_indexOf, {Num(0)}, {Num(-0.0)}, 0},
        {"nothing finds undefined", JS_Array_prototype_indexOf, {Num(1), KZRValue()}, {}, 1},
        {"undefined skips holes", JS_Array_prototype_indexOf, {H, KZRValue()}, {KZRValue()}, 1},
        {"null", JS_Array_prototype_indexOf, {OfKind(KIND_NULL)}, {OfKind(KIND_NULL)}, 0},
        {"text", JS_Array_prototype_indexOf, {Str("a"), Str("b")}, {Str("b")}, 1},
        {"object", JS_Array_prototype_indexOf, {Obj(NewObject()), Obj(obj)}, {Obj(obj)}, 1},
        {"bool", JS_Array_prototype_indexOf, {Bool(0), Bool(1)}, {Bool(1)}, 1},
        {"number is no text", JS_Array_prototype_indexOf, {Str("1")}, {Num(1)}, -1},
        {"empty", JS_Array_prototype_indexOf, {}, {KZRValue()}, -1},
        {"last 1", JS_Array_prototype_lastIndexOf, {Num(1), Num(2), Num(1)}, {Num(1)}, 2},
        {"last 1 from 1", JS_Array_prototype_lastIndexOf, {Num(1), Num(2), Num(1)}, {Num(1), Num(1)}, 0},
        {"last 1 from -1", JS_Array_prototype_lastIndexOf, {Num(1), Num(2), Num(1)}, {Num(1), Num(-1)}, -1},
        {"last 1 from 10", JS_Array_prototype_lastIndexOf, {Num(1), Num(2), Num(1)}, {Num(1), Num(10)}, 2},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, Array(c.array), c.args);
        EXPECT_EQ(Show(r), std::to_string(c.result) + ":0") << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

// A fromIndex object's valueOf runs script that may cut the array: the search then looks only
// at the elements left, never at cells the cut released.
TEST_F(ArrayTest, SearchesSeeTheArrayAsTheFromIndexLeftIt)
{
    // The array is 1, 2, 3, 3 and the search is for 3, which sits at indexes 2 and 3. Each cut
    // removes both, so any result other than -1 would come from a released cell.
    const struct {
        const char* what;
        TNative fn;
        double keep;
        double from;
        int result;
    } cases[] = {
        {"indexOf, emptied", JS_Array_prototype_indexOf, 0, 0, -1},
        {"indexOf, cut to 2", JS_Array_prototype_indexOf, 2, 0, -1},
        {"lastIndexOf, emptied", JS_Array_prototype_lastIndexOf, 0, 3, -1},
        {"lastIndexOf, cut to 1", JS_Array_prototype_lastIndexOf, 1, 3, -1},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array({Num(1), Num(2), Num(3), Num(3)});
        KZObjectBase* from = NewObject();
        // valueOf runs while the method is converting its second argument, so a length read before
        // that is out of date. For lastIndexOf the returned start 3 is also past the new end and
        // has to be brought back within the elements left.
        from->Add("valueOf", Fn([a, c](KZObjectBase*, std::vector<KZRValue>&) {
            KZRValue n = Num(c.keep);
            JS_Object_Put(a, &n, "length", false);
            return Num(c.from);
        }), 6);
        KZErrorCapture errors;
        KZRValue r = Call(c.fn, a, {Num(3), Obj(from)});
        EXPECT_EQ(Show(r), std::to_string(c.result) + ":0") << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

} // namespace
