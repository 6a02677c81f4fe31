// The map script functions through the table, the C-linkage map functions, the engine-side
// adders, and copies of lists and maps that hold nested containers.
#include "DsCall.h"
#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "core/Errors.h"

#include <set>
#include <string>

namespace {

using DsMapFunctions = DsFamily;

// Reads through the script function, so the result shows what a script would see, including the
// removal of a nested container's mark.
std::string ValueAt(double map, KZRValue key)
{
    KZRValue v = Call("ds_map_find_value", {Num(map), key});
    return TextOf(v) + ":" + KindName(&v);
}

} // namespace

TEST_F(DsMapFunctions, AddSetAndReplaceDifferOnPresentKeys)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    EXPECT_EQ(NumberOf(Call("ds_map_add", {Num(map), Str("k"), Num(1)})), 1.0);
    // Adding to a present key returns 0 and keeps the old value, unlike ds_map_set below.
    EXPECT_EQ(NumberOf(Call("ds_map_add", {Num(map), Str("k"), Num(2)})), 0.0);
    EXPECT_EQ(ValueAt(map, Str("k")), "1:number");
    Call("ds_map_set", {Num(map), Str("k"), Num(3)});
    EXPECT_EQ(ValueAt(map, Str("k")), "3:number");
    EXPECT_EQ(NumberOf(Call("ds_map_replace", {Num(map), Str("k"), Num(4)})), 1.0);
    // The 0 says that the key was not there before, not that the call failed: the value is stored
    // all the same.
    EXPECT_EQ(NumberOf(Call("ds_map_replace", {Num(map), Str("new"), Num(5)})), 0.0);
    EXPECT_EQ(ValueAt(map, Str("new")), "5:number");
    // The post form returns the value held before the write, here 4. For an absent key there is no
    // old value and the new one comes back, as with 7 on the next line.
    EXPECT_EQ(NumberOf(Call("ds_map_set_post", {Num(map), Str("k"), Num(6)})), 4.0);
    EXPECT_EQ(NumberOf(Call("ds_map_set_post", {Num(map), Str("fresh"), Num(7)})), 7.0);
    // The pre form returns the newly stored value, so 8 and not the 6 written before.
    EXPECT_EQ(NumberOf(Call("ds_map_set_pre", {Num(map), Str("k"), Num(8)})), 8.0);
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_value", {Num(map), Str("absent")})));
    EXPECT_EQ(NumberOf(Call("ds_map_exists", {Num(map), Str("fresh")})), 1.0);
    Call("ds_map_delete", {Num(map), Str("fresh")});
    EXPECT_EQ(NumberOf(Call("ds_map_exists", {Num(map), Str("fresh")})), 0.0);

    // Walking the keys visits each once and ends with undefined.
    std::set<std::string> seen;
    // The order of the keys is not fixed by the test, so they are collected in a set. A failing
    // insert would mean that a key was visited twice, and a missing end marker would keep the loop
    // running.
    KZRValue key = Call("ds_map_find_first", {Num(map)});
    while (!IsUndefined(key)) {
        EXPECT_TRUE(seen.insert(TextResult(key)).second);
        key = Call("ds_map_find_next", {Num(map), key});
    }
    EXPECT_EQ(seen, (std::set<std::string>{"k", "new"}));
    // A key that is not in the map has no successor, so the result is undefined too.
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {Num(map), Str("absent")})));

    // The text form round-trips.
    const std::string text = TextResult(Call("ds_map_write", {Num(map)}));
    const double copy = NumberOf(Call("ds_map_create", {}));
    Call("ds_map_read", {Num(copy), Str(text.c_str())});
    EXPECT_EQ(ValueAt(copy, Str("k")), "8:number");
}

TEST_F(DsMapFunctions, NestedContainersMustBePlainNumbersNamingLiveOnes)
{
    const double map = NumberOf(Call("ds_map_create", {}));
    const double list = NumberOf(Call("ds_list_create", {}));
    const double inner = NumberOf(Call("ds_map_create", {}));

    // Every value here must be turned away. List 0 is live, so the string "0" and the int32 0 are
    // refused for their kind alone, while list + 1, -1 and inner + 1 are plain numbers that name
    // no live container.
    const struct {
        const char* function;
        KZRValue value;
        const char* message;
    } refused[] = {
        {"ds_map_add_list", Str("0"), "Invalid list index for value"},
        {"ds_map_add_list", Num(list + 1), "Invalid list index for value"},
        {"ds_map_add_list", Num(-1), "Invalid list index for value"},
        {"ds_map_add_list", Int32((int)list), "Invalid list index for value"},
        {"ds_map_replace_map", Num(inner + 1), "Invalid map index for value"},
        {"ds_map_add_map", Str("x"), "Invalid map index for value"},
    };
    for (const auto& c : refused) {
        // A new capture for each case keeps the counts apart, so exactly one report per refused
        // call can be checked.
        KZErrorCapture errors;
        EXPECT_EQ(NumberOf(Call(c.function, {Num(map), Str("nested"), c.value})), 0.0) << c.function;
        EXPECT_TRUE(Reported(errors, c.message)) << c.function;
        EXPECT_EQ(errors.Count(), 1);
    }
    // The refused calls returned 0, which ds_map_replace also returns after storing a new key, so
    // the size is needed to prove that nothing went in.
    EXPECT_EQ(NumberOf(Call("ds_map_size", {Num(map)})), 0.0);

    EXPECT_EQ(NumberOf(Call("ds_map_add_list", {Num(map), Str("l"), Num(list)})), 1.0);
    EXPECT_EQ(NumberOf(Call("ds_map_replace_map", {Num(map), Str("m"), Num(inner)})), 0.0) << "added, not replaced";
    EXPECT_EQ(ValueAt(map, Str("l")), "0:number") << "handed back without its mark";
    // The map owns both nested containers through their marks, so they are destroyed along with
    // it.
    Call("ds_map_destroy", {Num(map)});
    EXPECT_FALSE(DS_Exists((int)list, DS_TYPE_LIST));
    EXPECT_FALSE(DS_Exists((int)inner, DS_TYPE_MAP));
    KZErrorCapture errors;
    Call("ds_map_destroy", {Num(map)});
    EXPECT_EQ(errors.Count(), 0) << "a destroyed map id is passed over silently";
}

TEST_F(DsMapFunctions, ACopyNamesTheNestedContainersButDoesNotOwnThem)
{
    // Maps and lists go through the same steps; the function names are put together from the kind,
    // as in "ds_" + "map" + "_create".
    for (const char* kind : {"map", "list"}) {
        const std::string k = kind;
        const double holder = NumberOf(Call(("ds_" + k + "_create").c_str(), {}));
        const double nested = NumberOf(Call("ds_list_create", {}));
        if (k == "map") {
            Call("ds_map_add_list", {Num(holder), Str("l"), Num(nested)});
        } else {
            Call("ds_list_add", {Num(holder), Num(nested)});
            // ds_list_add stores the id as an ordinary number. Marking position 0 is what makes
            // the holder own the nested list.
            Call("ds_list_mark_as_list", {Num(holder), Num(0)});
        }
        const double copy = NumberOf(Call(("ds_" + k + "_create").c_str(), {}));
        Call(("ds_" + k + "_copy").c_str(), {Num(copy), Num(holder)});
        const KZRValue named = k == "map" ? Call("ds_map_find_value", {Num(copy), Str("l")})
                                          : Call("ds_list_find_value", {Num(copy), Num(0)});
        // The copy still gives the same id, so scripts can follow it; what it must lack is the
        // ownership.
        EXPECT_EQ(NumberOf(named), nested) << kind;

        // The original owns the nested list; once it is gone and its id reused, destroying the
        // copy must leave the new list alone.
        Call(("ds_" + k + "_destroy").c_str(), {Num(holder)});
        EXPECT_FALSE(DS_Exists((int)nested, DS_TYPE_LIST)) << kind;
        // (The holder's own id may be free too and is handed out first.)
        double reused = NumberOf(Call("ds_list_create", {}));
        // In the map round the holder frees a map id, so the first new list already gets the
        // nested id. In the list round two list ids are free, and a second create may be needed to
        // reach it.
        if (reused != nested)
            reused = NumberOf(Call("ds_list_create", {}));
        EXPECT_EQ(reused, nested) << kind;
        // If the copy had kept the mark, this would destroy the unrelated list that now uses the
        // id.
        Call(("ds_" + k + "_destroy").c_str(), {Num(copy)});
        EXPECT_TRUE(DS_Exists((int)nested, DS_TYPE_LIST)) << kind;
        Call("ds_list_destroy", {Num(nested)});
    }
}

TEST_F(DsMapFunctions, CLinkageAndEngineAdders)
{
    const int32_t map = dsMapCreate();
    dsMapAddInt(map, "i", 1);
    dsMapAddInt(map, "i", 2);
    dsMapAddDouble(map, "d", 0.5);
    // 4294967301 is 2^32 + 5, so a value cut to 32 bits would come back as 5.
    dsMapAddInt64(map, "big", 4294967301LL);
    dsMapAddString(map, "s", "text");
    static int pointee;
    dsMapAddPtr(map, "p", &pointee);
    const int32_t list = dsListCreate();
    // Stores an owning reference, not just a number, which is why clearing the map below also
    // destroys the list.
    dsMapAddList(map, "l", list);
    EXPECT_EQ(ValueAt(map, Str("i")), "1:number") << "a present key keeps its value";
    EXPECT_EQ(ValueAt(map, Str("big")), "4294967301:int64");
    EXPECT_EQ(ValueAt(map, Str("s")), "text:string");
    // The address differs from run to run, so only the part from the colon on is compared.
    EXPECT_EQ(ValueAt(map, Str("p")).substr(ValueAt(map, Str("p")).find(':')), ":ptr");
    dsMapClear(map);
    EXPECT_FALSE(DS_Exists(list, DS_TYPE_LIST)) << "the cleared map owned the list";

    // A null text is stored as an empty string and still counts as added. The key is then present,
    // so the next call returns 0 and changes nothing.
    EXPECT_EQ(F_DsMapAdd_Internal(map, "key", (const char*)nullptr), 1);
    EXPECT_EQ(F_DsMapAdd_Internal(map, "key", 3.0), 0);
    // Keys can be numbers as well as strings, and the value kind is chosen independently of the
    // key kind.
    EXPECT_EQ(F_DsMapAdd_Internal(map, 2.0, "two"), 1);
    EXPECT_EQ(F_DsMapAdd_Internal(map, 3.0, 3.0), 1);
    EXPECT_EQ(ValueAt(map, Str("key")), ":string");
    EXPECT_EQ(ValueAt(map, Num(2)), "two:string");
    KZErrorCapture errors;
    EXPECT_EQ(F_DsMapAdd_Internal(map + 1, "key", 1.0), 0) << "an invalid id adds nothing";
    dsMapAddInt(map + 1, "k", 1);
    // Both calls above used an id without a live map, yet the count is 1: F_DsMapAdd_Internal
    // fails silently with 0, and the report comes from dsMapAddInt.
    EXPECT_EQ(errors.Count(), 1) << "the C functions report as the script functions do";
}
