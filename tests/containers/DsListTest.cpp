// The list: growth, positional edits, search, sorting, text, and the nested containers its
// marked elements own.
#include "ContainerTestSupport.h"
#include "core/Errors.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds the kind to each text, because values such as the number 1 and the int32 1 print alike.
std::vector<std::string> Kinds(CDS_List& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Size(); ++i)
        out.push_back(TextOf(*list.GetValue(i)) + ":" + KindName(list.GetValue(i)));
    return out;
}

// For tests that put containers into the global id tables. Plain CDS_List tests keep their lists
// on the stack and need no cleanup.
class CDS_ListTables : public testing::Test {
protected:
    void SetUp() override { DestroyAllContainers(); }
    void TearDown() override { DestroyAllContainers(); }
};

} // namespace

TEST(CDS_List, GrowthStepsAndTexts)
{
    CDS_List list;
    EXPECT_EQ(Take(list.WriteToString()), "2E01000000000000");
    KZRValue v = Num(0);
    for (int i = 0; i < 128; ++i)
        list.Add(&v);
    EXPECT_EQ(list.m_capacity, 128);
    // The 129th value no longer fits, so the capacity grows by 128 / 8 = 16 to 144.
    list.Add(&v);
    EXPECT_EQ(list.m_capacity, 144);
    // These bring the size to 145, one more than fits, so the capacity grows by 144 / 8 = 18 to
    // 162.
    for (int i = 0; i < 16; ++i)
        list.Add(&v);
    EXPECT_EQ(list.m_capacity, 162) << "then by an eighth once past 128";

    CDS_List abc;
    KZRValue s = Str("abc");
    abc.Add(&s);
    EXPECT_EQ(Take(abc.WriteToString()), "2E010000010000000100000003000000616263");
}

TEST(CDS_List, PositionalEdits)
{
    CDS_List list;
    KZRValue a = Str("a"), b = Str("b"), c = Str("c");
    list.Add(&a);
    list.Insert(1, &b); // at the length: appends
    list.Insert(3, &c); // past the length: nothing
    list.Insert(0, &c);
    EXPECT_EQ(Kinds(list), (std::vector<std::string>{"c:string", "a:string", "b:string"}));

    KZRValue old;
    // The list goes from c, a, b to c, b, b, and the overwritten "a" is handed back through the
    // last argument.
    list.Set(1, &b, &old);
    EXPECT_EQ(TextOf(old), "a");
    list.Delete(0);
    // Replace past the end does nothing, whereas Set past the end extends the list, as the empty
    // list below shows.
    list.Replace(5, &a);
    EXPECT_EQ(Kinds(list), (std::vector<std::string>{"b:string", "b:string"}));
    EXPECT_EQ(list.m_pValues[2].kind, (uint32_t)KIND_NUMBER) << "the vacated element is the number 0";

    // Appending an element of the list itself while the list grows.
    CDS_List self;
    // GetValue points into the list's own storage. When Add has to grow, the value must be copied
    // before the old block is released, or the added element would be read from freed memory.
    self.Add(&a);
    for (int i = 0; i < 40; ++i)
        self.Add(self.GetValue(0));
    EXPECT_EQ(TextOf(*self.GetValue(40)), "a");

    CDS_List empty;
    EXPECT_EQ(empty.Set(-1, &a, nullptr), nullptr);
    // Setting position 5 of an empty list makes its size 6 and fills positions 0 to 4 with the
    // number 0.
    empty.Set(5, &a, nullptr);
    ASSERT_EQ(empty.Size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextOf(*empty.GetValue(i)), "0");
    EXPECT_EQ(empty.GetValue(6), nullptr);
    EXPECT_EQ(empty.GetValue(-1), nullptr);
}

TEST(CDS_List, FindUsesThePrecision)
{
    PrecisionGuard guard;
    CDS_List list;
    KZRValue s = Str("x"), n = Num(2), i = Int32(3);
    list.Add(&s)->Add(&n)->Add(&i);
    KZRValue three = Num(3), two = Int64(2), x = Str("x"), missing = Num(2.001);
    // Numeric kinds compare by value: the number 3 finds the int32 3, and the int64 2 finds the
    // number 2.
    EXPECT_EQ(list.Find(&three), 2);
    EXPECT_EQ(list.Find(&two), 1);
    EXPECT_EQ(list.Find(&x), 0);
    EXPECT_EQ(list.Find(&missing), -1);
    // 2.001 and 2 differ by 0.001, which is within 0.01, so the same search now succeeds at index
    // 1. The guard restores the shared precision afterwards.
    DS_SetPrecision(0.01);
    EXPECT_EQ(list.Find(&missing), 1);
}

TEST(CDS_List, SortIsStableAscendingAndReversesEqualRunsDescending)
{
    // The two 1s are told apart by kind: a number and an int32 compare equal.
    KZRValue two = Num(2), oneA = Num(1), oneB = Int32(1), three = Num(3);
    CDS_List list;
    list.Add(&two)->Add(&oneA)->Add(&oneB)->Add(&three);
    list.Sort(true);
    EXPECT_EQ(Kinds(list), (std::vector<std::string>{"1:number", "1:int32", "2:number", "3:number"}));

    CDS_List down;
    down.Add(&two)->Add(&oneA)->Add(&oneB)->Add(&three);
    // The result is the exact reverse of the ascending one, so the int32 1, added after the number
    // 1, now comes before it.
    down.Sort(false);
    EXPECT_EQ(Kinds(down), (std::vector<std::string>{"3:number", "2:number", "1:int32", "1:number"}));

    PrecisionGuard guard;
    // 1.2 and 1.0 differ by 0.2, less than 0.5, so they count as equal and the ascending sort
    // keeps them in the order they were added.
    DS_SetPrecision(0.5);
    CDS_List close;
    KZRValue a = Num(1.2), b = Num(1.0);
    close.Add(&a)->Add(&b);
    close.Sort(true);
    EXPECT_EQ(Real(*close.GetValue(0)), 1.2);
}

TEST(CDS_List, ShuffleKeepsTheValues)
{
    CDS_List list;
    for (int i = 0; i < 50; ++i) {
        KZRValue v = Num(i);
        list.Add(&v);
    }
    list.Shuffle();
    double sum = 0;
    for (int i = 0; i < 50; ++i)
        sum += Real(*list.GetValue(i));
    // 0 + 1 + ... + 49 = 49 * 50 / 2 = 1225, whatever the order.
    EXPECT_EQ(sum, 1225.0);
    CDS_List empty;
    empty.Shuffle();
    EXPECT_EQ(empty.Size(), 0);
}

TEST_F(CDS_ListTables, ClearingDestroysTheNestedContainersOnce)
{
    const int mapId = DS_AddMap(new CDS_Map());
    const int inner = DS_AddList(new CDS_List());
    auto* outer = new CDS_List();
    const int outerId = DS_AddList(outer);
    KZRValue m = Num(mapId), l = Num(inner);
    // Changing just the kind turns a plain id into an owning reference: the value still holds the
    // id, and the mark makes the list destroy that container.
    m.kind = DS_MARK_MAP;
    l.kind = DS_MARK_LIST;
    outer->Add(&m)->Add(&l);

    outer->Clear();
    EXPECT_EQ(DS_GetMap(mapId), nullptr);
    EXPECT_EQ(DS_GetList(inner), nullptr);
    EXPECT_EQ(outer->Size(), 0);
    // The slot is read past the size on purpose. Clearing must wipe the mark as well as the
    // length, since a mark left behind would still name an id that can be reused.
    EXPECT_EQ(outer->m_pValues[0].kind, (uint32_t)KIND_UNDEFINED);

    // A new map takes the freed id; clearing again must not reach it.
    const int again = DS_AddMap(new CDS_Map());
    EXPECT_EQ(again, mapId);
    outer->Clear();
    EXPECT_NE(DS_GetMap(again), nullptr);
    EXPECT_TRUE(DS_DestroyList(outerId));
}

TEST_F(CDS_ListTables, ContainersThatNameEachOtherAreDestroyedSafely)
{
    auto* a = new CDS_List();
    auto* b = new CDS_List();
    const int ia = DS_AddList(a);
    const int ib = DS_AddList(b);
    KZRValue toA = Num(ia), toB = Num(ib);
    toA.kind = toB.kind = DS_MARK_LIST;
    // Clearing a therefore meets itself twice, once directly and once through b.
    a->Add(&toB)->Add(&toA); // a names b and itself
    b->Add(&toA);            // b names a

    a->Clear(); // destroys b, which must leave a (being cleared) alone
    EXPECT_EQ(DS_GetList(ib), nullptr);
    EXPECT_EQ(DS_GetList(ia), a);

    auto* map = new CDS_Map();
    const int im = DS_AddMap(map);
    KZRValue toMap = Num(im), key = Str("self");
    toMap.kind = DS_MARK_MAP;
    // The map owns itself, so destroying it through the list must not start a second destruction
    // of the same map.
    map->Add(&key, &toMap);
    a->Add(&toMap);
    EXPECT_TRUE(DS_DestroyList(ia));
    EXPECT_EQ(DS_GetMap(im), nullptr);
}

TEST_F(CDS_ListTables, ReadingReplacesTheListOnlyOnSuccess)
{
    auto* list = new CDS_List();
    const int id = DS_AddList(list);
    const int nested = DS_AddMap(new CDS_Map());
    KZRValue m = Num(nested);
    m.kind = DS_MARK_MAP;
    list->Add(&m);

    // The text has 23 characters, so its last byte is missing a digit. The read must fail before
    // the old elements, and the map they own, are touched.
    EXPECT_FALSE(list->ReadFromString("2E010000020000000500000", false));
    EXPECT_NE(DS_GetMap(nested), nullptr) << "a failed read destroys nothing";
    EXPECT_EQ(list->Size(), 1);

    EXPECT_TRUE(list->ReadFromString("2D010000010000000100000003000000616263", false)) << "version 301";
    EXPECT_EQ(DS_GetMap(nested), nullptr) << "a read clears the list first";
    EXPECT_EQ(Kinds(*list), (std::vector<std::string>{"abc:string"}));
    // Reading sizes the storage to the one element it holds, without spare room.
    EXPECT_EQ(list->m_capacity, 1);
    DS_DestroyList(id);
}
