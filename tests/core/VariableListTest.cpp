/*
 * Checks the hashed variable list: lookup by id, name or value, pooled entries, saving and
 * loading, and the console dump. Entries whose keys fall into the same bucket form a chain with
 * the newest in front. Saved data starts with a count, followed by a name and a value for each
 * variable, so loading has to turn names back into ids. The loading tests write to a buffer, seek
 * to its start and read from there, and also feed it damaged data and an array that contains
 * itself.
 */
#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "support/Values.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Collects console output.
struct TextConsole : tagIConsole {
    std::string text;
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char* fmt, ...) override
    {
        // Output arrives in pieces that are joined in text. A single piece longer than 511
        // characters would be cut here.
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        text += buf;
    }
};

TEST(VariableList, IdsSharingABucketStaySeparate)
{
    CVariableList list;
    KZRValue five = Num(5), sixtyNine = Str("69");
    list.SetVar(5, ARRAY_INDEX_NONE, &five);
    // Ids that differ by 64 share a bucket, so 69 joins 5 in bucket 5 and a lookup must compare
    // the key as well.
    list.SetVar(69, ARRAY_INDEX_NONE, &sixtyNine);
    EXPECT_EQ(list.m_count, 2);
    EXPECT_EQ(list.m_buckets[5]->m_key.v32, 69); // new entries go to the front
    KZRValue out;
    EXPECT_TRUE(list.GetVar(5, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 5.0);
    EXPECT_TRUE(list.GetVar(69, ARRAY_INDEX_NONE, &out));
    EXPECT_STREQ(RV_Text(&out), "69");
    KZRValue element = Num(7);
    // The variable held the plain number 5 until now. Writing to element 2 replaces it with an
    // array.
    list.SetVar(5, 2, &element); // an element makes the variable an array
    EXPECT_TRUE(list.GetVar(5, 2, &out));
    EXPECT_EQ(out.val, 7.0);
}

TEST(VariableList, MissingVariableFollowsTheVariableErrorsOption)
{
    CVariableList list;
    KZRValue out = Str("old");
    // With the option off, a missing variable reads as 0 and counts as success. With it on, the
    // read fails and leaves a conspicuous number in the output.
    EXPECT_TRUE(list.GetVar(3, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(out.val, 0.0);
    option_variableerrors = true;
    EXPECT_FALSE(list.GetVar(3, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 12345678.9);
    // The option is global, so it has to be reset for the tests that follow.
    option_variableerrors = false;
}

TEST(VariableList, RemovingTheMiddleOfAChainKeepsTheRest)
{
    CVariableList list;
    KZRValue v = Num(1);
    // All three ids fall into bucket 1, which gives the chain 129, 65, 1. Removing 65 must link
    // 129 to 1.
    for (int id : {1, 65, 129})
        list.SetVar(id, ARRAY_INDEX_NONE, &v);
    RVariable* pooled = list.Find(65);
    list.Remove(pooled);
    EXPECT_EQ(list.m_count, 2);
    EXPECT_NE(list.Find(1), nullptr);
    EXPECT_NE(list.Find(129), nullptr);
    EXPECT_EQ(list.Find(65), nullptr);
    // The entry may still be read after its removal because it went to the pool and its memory was
    // not released.
    EXPECT_EQ(pooled->m_key.kind, (uint32_t)KIND_UNDEFINED); // back in the pool, emptied
    EXPECT_EQ(CVariableList::Alloc(77), pooled);            // and reused first
    CVariableList::Free(pooled);
}

TEST(VariableList, NamesAndValuesAsKeys)
{
    CVariableList list;
    // String keys are told apart by case, so tostring does not find this entry.
    list.Add(CVariableList::Alloc("toString"));
    KZRValue key = Num(2.0);
    list.Add(CVariableList::Alloc(&key));
    EXPECT_NE(list.Find("toString"), nullptr);
    EXPECT_EQ(list.Find("tostring"), nullptr);
    // Value keys match within the epsilon. For that the nearby number must also land in the same
    // bucket as 2.0.
    KZRValue near = Num(2.0 + 1e-12);
    EXPECT_NE(list.Find(&near), nullptr);
    CVariableList copy;
    copy.Assign(&list);
    EXPECT_EQ(copy.m_count, 2);
    EXPECT_NE(copy.Find("toString"), nullptr);
}

TEST(VariableList, SerialisesEveryValueKindByName)
{
    const char* names[] = {"vl_num", "vl_str", "vl_arr", "vl_ptr", "vl_undef", "vl_i32", "vl_i64", "vl_bool", "vl_unset", "vl_obj"};
    int ids[10];
    for (int i = 0; i < 10; ++i)
        ids[i] = Variable_FindName(names[i]);
    KZRValue values[10];
    values[0] = Num(2.5);
    values[1] = Str("text");
    KZRValue cell = Str("b");
    SET_RValue(&values[2], &cell, 1);
    cell = Num(1);
    SET_RValue(&values[2], &cell, 0);
    // Cells 1 and 0 of row 0 are written, then row 2. Row 1 stays empty, so the saved form has to
    // keep a row without cells.
    SET_RValue(&values[2], &cell, 2 * ARRAY_INDEX_ROW);
    // The address needs more than 32 bits, so a pointer saved in half its width would not match.
    RV_SetPtr(&values[3], (void*)0x123456789abcull);
    values[5] = Int32(-7);
    values[6] = Int64(-1);
    values[7] = Bool(1);
    values[8] = OfKind(KIND_UNSET);
    values[9] = OfKind(KIND_OBJECT);

    CVariableList list;
    for (int i = 0; i < 10; ++i)
        list.SetVar(ids[i], ARRAY_INDEX_NONE, &values[i]);
    list.Add(CVariableList::Alloc("a_property")); // not saved: it has no variable id
    IBuffer buffer;
    list.Serialise(&buffer);

    CVariableList back;
    KZRValue stale = Num(1);
    // This id is not among the saved ones, so the count of 10 below shows that loading empties the
    // list first.
    back.SetVar(ids[0] + 1000, ARRAY_INDEX_NONE, &stale); // cleared by the read
    // Writing leaves the position at the end, and reading starts from the position.
    buffer.Seek(0, 0);
    ASSERT_TRUE(back.DeSerialise(&buffer));
    EXPECT_EQ(back.m_count, 10);
    // Ending exactly at the used size shows that reader and writer agree on the size of each
    // value.
    EXPECT_EQ(buffer.m_Position, buffer.m_UsedSize);
    for (int i = 0; i < 10; ++i) {
        RVariable* e = back.Find(ids[i]);
        ASSERT_NE(e, nullptr) << names[i];
        EXPECT_EQ(e->m_value.kind, values[i].kind) << names[i];
        if (i == 2) {
            // A loaded array is a new object, so its contents are compared as text. The simple
            // kinds can be compared by their raw 64 bits.
            EXPECT_EQ(TextOf(e->m_value), TextOf(values[2]));
        } else if (i == 1) {
            EXPECT_STREQ(RV_Text(&e->m_value), "text");
        } else if (i != 9) {
            EXPECT_EQ(e->m_value.v64, values[i].v64) << names[i];
        }
    }
    EXPECT_EQ(back.Find(ids[9])->m_value.pObj, nullptr); // objects come back as null objects
}

TEST(VariableList, AnArrayHoldingItselfSavesAndReadsBack)
{
    // A saved game must not recurse without end through an array that contains itself; what
    // it writes reads back.
    int id = Variable_FindName("vl_self_array");
    KZRValue array;
    KZRValue one = Num(1);
    SET_RValue(&array, &one, 1);
    // The array owns itself through this value, so the write is in place and element 0 refers to
    // the very array that contains it.
    SET_RValue(&array, &array, 0);
    CVariableList list;
    list.SetVar(id, ARRAY_INDEX_NONE, &array);
    IBuffer buffer;
    list.Serialise(&buffer);
    buffer.Seek(0, 0);
    CVariableList back;
    ASSERT_TRUE(back.DeSerialise(&buffer));
    EXPECT_EQ(buffer.m_Position, buffer.m_UsedSize);
    // The outer levels keep their shape: element 1 is the number, element 0 an array.
    RValue* v = &back.Find(id)->m_value;
    // The saved form is finite, so the walk covers just 100 levels, each of which must still be an
    // array of two elements.
    for (int depth = 0; depth < 100; ++depth) {
        ASSERT_EQ(v->kind, (uint32_t)KIND_ARRAY) << depth;
        ASSERT_EQ(v->pRefArray->m_pRows[0].length, 2) << depth;
        EXPECT_EQ(v->pRefArray->m_pRows[0].items[1].val, 1.0) << depth;
        v = &v->pRefArray->m_pRows[0].items[0];
    }
    // Break the cycle so that the array can be released.
    RValue* first = ARRAY_LVAL_RValue(&array, 0);
    FREE_RValue(first);
}

TEST(VariableList, UnknownNamesAreSkippedAndCorruptCountsRefused)
{
    IBuffer buffer;
    KZRValue n = Num(2);
    // The data is built by hand: a count of 2, then a name and a value twice.
    buffer.Write(eBuffer_S32, &n);
    buffer.Write("vl_no_such_variable_anywhere");
    KZRValue big = Str("skipped");
    // The value of an unknown name must still be read in full, or the next name would be looked
    // for in the middle of it.
    big.Serialise(&buffer);
    buffer.Write("vl_num");
    Num(4).Serialise(&buffer);
    // Registers the known name, so the test also works when it runs alone.
    Variable_FindName("vl_num");
    buffer.Seek(0, 0);
    CVariableList list;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(list.DeSerialise(&buffer));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Load game failed to find variable \"vl_no_such_variable_anywhere\"\n");
    EXPECT_EQ(list.m_count, 1);

    struct Case {
        const char* label;
        int count;
        int arrayRows;
    } cases[] = {
        {"negative count", -1, 0},
        {"count beyond the data", 1000000, 0},
        {"array rows beyond the data", 1, 100000000},
    };
    for (const Case& c : cases) {
        IBuffer bad;
        // Each bad buffer holds a count, a name, an array kind and a row count, and nothing more.
        // Counts must be checked against the bytes left before memory is reserved for them.
        KZRValue v = Num(c.count);
        bad.Write(eBuffer_S32, &v);
        bad.Write("vl_num");
        v = Num(KIND_ARRAY);
        bad.Write(eBuffer_S32, &v);
        v = Num(c.arrayRows);
        bad.Write(eBuffer_S32, &v);
        bad.Seek(0, 0);
        EXPECT_FALSE(list.DeSerialise(&bad)) << c.label;
    }
    IBuffer empty;
    CVariableList none;
    none.Serialise(&empty);
    // An empty list is just its 32-bit count of 0, and loading it clears what the list held.
    EXPECT_EQ(empty.m_UsedSize, 4);
    empty.Seek(0, 0);
    EXPECT_TRUE(list.DeSerialise(&empty));
    EXPECT_EQ(list.m_count, 0);
}

TEST(VariableList, DumpPrintsNameIdAndValue)
{
    int id = Variable_FindName("vl_dump");
    CVariableList list;
    KZRValue v = Num(2.5);
    list.SetVar(id, ARRAY_INDEX_NONE, &v);
    TextConsole console;
    list.Dump(&console);
    // A number with a fraction prints six decimals, while a whole one such as 2.0 prints without
    // any.
    EXPECT_EQ(console.text, "vl_dump(" + std::to_string(id) + ") = 2.500000\n");

    struct Case {
        KZRValue value;
        const char* text;
    } cases[] = {
        {Num(2.0), "2"}, {Str("hi"), "\"hi\""}, {OfKind(KIND_UNDEFINED), "undefined"}, {Int32(-3), "-3"},
        {Int64(1LL << 40), "1099511627776"}, {Bool(1), "true"}, {Bool(0), "false"}, {OfKind(KIND_UNSET), "unset"},
        {OfKind(KIND_NULL), ""},
    };
    for (const Case& c : cases) {
        TextConsole out;
        OutputValue(&out, &c.value);
        EXPECT_EQ(out.text, c.text);
    }
    // A 3 x 40 array: every row cut at 30 elements.
    KZRValue array;
    KZRValue zero = Num(0);
    for (int row = 0; row < 3; ++row)
        SET_RValue(&array, &zero, row * ARRAY_INDEX_ROW + 39);
    TextConsole out;
    OutputValue(&out, &array);
    // Only 30 of the 40 cells are printed before the dots: this first 0 and 29 more from the loop.
    std::string row = "{ 0";
    for (int i = 1; i < 30; ++i)
        row += " ,0";
    row += " ... },  ";
    EXPECT_EQ(out.text, "{ " + row + row + row + " }");
    SET_RValue(&array, &array, 0); // an array holding itself still prints
    TextConsole self;
    OutputValue(&self, &array);
    // The printer has to give up at some depth, where it writes dots in place of the nested array.
    EXPECT_NE(self.text.find("{ ... }"), std::string::npos);
}

} // namespace
