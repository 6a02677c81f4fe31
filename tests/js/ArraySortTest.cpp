// Array.prototype.sort: the default order by string forms, comparators and their results,
// arrays changed or exceptions raised by a comparator, and large and degenerate inputs on a
// small stack.
#include "ArrayFixture.h"

#include <algorithm>
#include <pthread.h>
#include <random>

namespace {

// A value that is no number gives NaN, which the sort takes as equal, so a comparator built on
// this needs no check of its own.
double NumberOf(const KZRValue& v) { return RV_Kind(&v) == KIND_NUMBER ? v.val : NAN; }

TEST_F(ArrayTest, SortOrders)
{
    const KZRValue H = OfKind(KIND_UNSET);
    int calls = 0;
    // Makes a comparator that gives one fixed answer. The inner function copies answer, which is
    // gone once counting returns, but refers to calls, which lives as long as the test body.
    auto counting = [&calls](double answer) {
        return Fn([&calls, answer](KZObjectBase*, std::vector<KZRValue>&) {
            ++calls;
            return Num(answer);
        });
    };
    // args builds the arguments when the row runs. In the rows of equal answers the first and
    // middle elements are exchanged, giving b, a, c; then b is compared with a and c, and a with
    // c, which makes 3 calls. Equal elements therefore do not keep their order. Answers of 0.5 and
    // -0.5 count as 0, yet a difference of 3e9, beyond a signed 32-bit integer, must still count
    // as positive.
    const struct {
        const char* what;
        std::vector<KZRValue> array;
        std::function<std::vector<KZRValue>()> args;
        const char* after;
        int calls; // -1: not counted
    } cases[] = {
        {"numbers", {Num(3), Num(1), Num(2)}, [] { return std::vector<KZRValue>{}; }, "[1,2,3]", -1},
        {"by text", {Num(10), Num(9), Num(1)}, [] { return std::vector<KZRValue>{}; }, "[1,10,9]", -1},
        {"undefined last", {KZRValue(), Str("b"), Str("a")}, [] { return std::vector<KZRValue>{}; }, "['a','b',u]", -1},
        {"a hole between Z and a", {Str("a"), H, Str("Z")}, [] { return std::vector<KZRValue>{}; }, "['Z',_,'a']", -1},
        {"all equal", {Str("a"), Str("b"), Str("c")}, [&] { return std::vector<KZRValue>{counting(0)}; }, "['b','a','c']", 3},
        {"a half is equal", {Str("a"), Str("b"), Str("c")}, [&] { return std::vector<KZRValue>{counting(0.5)}; }, "['b','a','c']", 3},
        {"minus a half is equal", {Str("a"), Str("b"), Str("c")}, [&] { return std::vector<KZRValue>{counting(-0.5)}; }, "['b','a','c']", 3},
        {"NaN is equal", {Str("a"), Str("b"), Str("c")}, [&] { return std::vector<KZRValue>{counting(NAN)}; }, "['b','a','c']", 3},
        {"empty", {}, [&] { return std::vector<KZRValue>{counting(1)}; }, "[]", 0},
        {"one", {Num(1)}, [&] { return std::vector<KZRValue>{counting(1)}; }, "[1]", 0},
        {"by difference", {Num(3), Num(10), Num(2), Num(3e9), Num(0)},
         [] { return std::vector<KZRValue>{Fn([](KZObjectBase*, std::vector<KZRValue>& a) { return Num(NumberOf(a[0]) - NumberOf(a[1])); })}; },
         "[0,2,3,10,3e+09]", -1},
        {"a text result", {Num(1), Num(2)},
         [] { return std::vector<KZRValue>{Fn([](KZObjectBase*, std::vector<KZRValue>&) { return Str(" 1 "); })}; }, "[1,2]", -1},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array(c.array);
        calls = 0;
        KZErrorCapture errors;
        KZRValue r = Call(JS_Array_prototype_sort, a, c.args());
        EXPECT_EQ(Items(a), c.after) << c.what;
        EXPECT_TRUE(RV_Kind(&r) == KIND_OBJECT && r.pObj == a) << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
        if (c.calls >= 0) {
            EXPECT_EQ(calls, c.calls) << c.what;
        }
    }
}

TEST_F(ArrayTest, SortStopsOnFailures)
{
    KZObjectBase* bare = NewObject();
    bare->AddNull("[[Prototype]]", 0);
    // Declared before the table because the growing comparator refers to it; the loop points it at
    // the row's array before the sort calls that comparator.
    KZObjectBase* a = nullptr;
    // A stopped sort leaves the exchanges made so far: in the row with no string form, 2 and the
    // object have already changed places. An empty thrown marks the row that raises an exception
    // without a message.
    const struct {
        const char* what;
        std::vector<KZRValue> array;
        std::function<std::vector<KZRValue>()> args;
        const char* after;
        const char* thrown;
    } cases[] = {
        {"an undefined comparator", {Num(2), Num(1)}, [] { return std::vector<KZRValue>{KZRValue()}; }, "[2,1]",
         "TypeError: Could not call comparison function from Array.prototype.sort"},
        {"a number comparator", {Num(2), Num(1)}, [] { return std::vector<KZRValue>{Num(1)}; }, "[2,1]",
         "TypeError: Could not call comparison function from Array.prototype.sort"},
        {"no string form", {Num(2), Obj(bare), Num(1)}, [] { return std::vector<KZRValue>{}; }, "[obj,2,1]",
         "TypeError: Could not convert array entry to string in call to Array.prototype.sort."},
        // The first and middle elements were exchanged before the first comparison.
        {"a comparator that throws", {Num(1), Num(2), Num(3)},
         [] {
             return std::vector<KZRValue>{Fn([](KZObjectBase*, std::vector<KZRValue>&) {
                 // Sets the unwind flag alone, with no error text, so the sort has to look at the
                 // flag after the comparison and stop there.
                 g_fDoExceptionUnwind = true;
                 return Num(-1);
             })};
         },
         "[2,1,3]", ""},
        {"a comparator that grows the array", {Num(1), Num(2), Num(3)},
         [&a] {
             return std::vector<KZRValue>{Fn([&a](KZObjectBase*, std::vector<KZRValue>&) {
                 // The push takes the length from 3 to 4 during the first comparison, and the sort
                 // must notice this instead of going on with its old bounds.
                 Call(JS_Array_prototype_push, a, {Num(4)});
                 return Num(-1);
             })};
         },
         "[2,1,3,4]", "TypeError: Array changed during sort"},
    };
    for (const auto& c : cases) {
        a = Array(c.array);
        KZErrorCapture errors;
        KZRValue r = Call(JS_Array_prototype_sort, a, c.args());
        bool pending = g_fDoExceptionUnwind;
        // The flag is global: it is saved for the check below and cleared here so that it does not
        // reach the next row.
        g_fDoExceptionUnwind = false;
        EXPECT_EQ(Items(a), c.after) << c.what;
        EXPECT_EQ(Thrown(errors), c.thrown) << c.what;
        EXPECT_EQ(RV_Kind(&r), KIND_UNDEFINED) << c.what;
        EXPECT_EQ(pending, !*c.thrown) << c.what;
    }
    // A comparator that rewrites an element (the length stays) sorts what it finds.
    a = Array({Num(3), Num(2), Num(1)});
    KZRValue comparator = Fn([&a](KZObjectBase*, std::vector<KZRValue>& args) {
        KZRValue zero = Num(0);
        // The first comparison already puts 0 in cell 2, so the 1 is gone before it finds its
        // place and the result is 0, 2, 3.
        JS_Object_Put(a, &zero, "2", false);
        return Num(NumberOf(args[0]) - NumberOf(args[1]));
    });
    Call(JS_Array_prototype_sort, a, {comparator});
    EXPECT_EQ(Items(a), "[0,2,3]");
    KZErrorCapture errors;
    Call(JS_Array_prototype_sort, NewObject());
    EXPECT_EQ(Thrown(errors), "TypeError: NoMessage");
}

// Runs fn on a thread with a 128 KB stack.
void OnSmallStack(void (*fn)(void*), void* arg)
{
    // job is on the caller's stack, which holds because the thread is joined before this function
    // returns.
    struct Job {
        void (*fn)(void*);
        void* arg;
    } job = {fn, arg};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    // A failed create returns from this helper at once, so the join below does not wait for a
    // thread that was not started.
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        j->fn(j->arg);
        return nullptr;
    }, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// 100,000 numbers sort in text order, and 3,000 undefined values sort by default (each
// pass peels one element off: the depth a recursive quicksort would reach), on a stack that a
// deep recursion would overflow.
TEST_F(ArrayTest, LargeAndDegenerateSortsNeedNoDeepStack)
{
    // The default order compares the numbers' texts.
    std::vector<KZRValue> numbers;
    std::vector<std::string> expected;
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        int n = (int)(random() % 1000000);
        numbers.push_back(Num(n));
        expected.push_back(std::to_string(n));
    }
    // Strings sort byte by byte here, the order expected of the default sort: 10 comes before 9.
    // Numbers drawn twice have the same text, so their order among themselves does not matter.
    std::sort(expected.begin(), expected.end());
    KZObjectBase* a = Array(numbers);
    KZObjectBase* b = Array(std::vector<KZRValue>(3000));
    OnSmallStack([](void* p) { Call(JS_Array_prototype_sort, static_cast<KZObjectBase*>(p)); }, a);
    OnSmallStack([](void* p) { Call(JS_Array_prototype_sort, static_cast<KZObjectBase*>(p)); }, b);
    KZObjectBase* store = JS_ElementStore(a);
    ASSERT_EQ(store->m_numSlots, 100000);
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(Item(store->m_slots[i]), expected[(size_t)i]) << i;
    // One u per element, 2999 commas and two brackets make 3000 * 2 + 1 = 6001 characters.
    EXPECT_EQ(Items(b).size(), 3000u * 2 + 1);
}

} // namespace
