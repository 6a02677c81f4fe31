/*
 * Checks values that hold two-dimensional arrays. A single index packs row * 32000 + column, and
 * ARRAY_INDEX_NONE addresses the whole value. Several values can share one counted array, which
 * records one of them as its owner: a write through the owner happens in place, and a write
 * through another holder first makes a private copy. The tests follow reference counts and the
 * owner pointer through writes, reads, growth and copies, and check the globals that describe a
 * failed index.
 */
#include "core/Errors.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <gtest/gtest.h>

namespace {

class ValueArray : public testing::Test {
protected:
    // The flag is global and would otherwise still be set from an earlier test.
    void SetUp() override { g_fIndexOutOfRange = false; }
};

TEST_F(ValueArray, WritingIntoUndefinedMakesOneRow)
{
    KZRValue v, x = Str("x");
    // Writing to index 5 turns the undefined value into an array with row 0 six cells long. Cells
    // 0 to 4 are filled with the number 0.
    SET_RValue(&v, &x, 5);
    ASSERT_EQ(v.kind, (uint32_t)KIND_ARRAY);
    RefDynamicArrayOfRValue* a = v.pRefArray;
    EXPECT_EQ(a->m_pOwner, &v);
    ASSERT_EQ(a->m_rowCount, 1);
    ASSERT_EQ(a->m_pRows[0].length, 6);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(a->m_pRows[0].items[j].kind, (uint32_t)KIND_NUMBER);
        EXPECT_EQ(a->m_pRows[0].items[j].val, 0.0);
    }
    EXPECT_STREQ(RV_Text(&a->m_pRows[0].items[5]), "x");
    // The string is shared, not duplicated: one count for x and one for the cell.
    EXPECT_EQ(x.pRefString->m_refCount, 2);
}

TEST_F(ValueArray, Index32000IsRowOne)
{
    KZRValue v, one = Num(1), out = Str("old");
    // 32000 is row 1, column 0. Row 0 comes into being as well, but stays empty.
    SET_RValue(&v, &one, 32000);
    ASSERT_EQ(v.pRefArray->m_rowCount, 2);
    EXPECT_EQ(v.pRefArray->m_pRows[0].length, 0);
    EXPECT_EQ(v.pRefArray->m_pRows[1].length, 1);

    EXPECT_FALSE(GET_RValue(&out, &v, 0));
    EXPECT_EQ(out.kind, (uint32_t)KIND_NUMBER); // the reader gets 0
    EXPECT_EQ(out.val, 0.0);
    EXPECT_TRUE(g_fIndexOutOfRange);
    EXPECT_EQ(g_nIndexOutOfRange1, 0);
    EXPECT_EQ(g_nIndexOutOfRange2, 0);
    // The limits reported are the row count, 2, and the length of the requested row, 0.
    EXPECT_EQ(g_nMaxIndexRange1, 2);
    EXPECT_EQ(g_nMaxIndexRange2, 0);

    EXPECT_TRUE(GET_RValue(&out, &v, 32000));
    EXPECT_EQ(out.val, 1.0);
}

TEST_F(ValueArray, WriteThroughANonOwnerCopiesFirst)
{
    KZRValue owner, one = Num(1), two = Num(2);
    SET_RValue(&owner, &one, 0);
    KZRValue other;
    // Assigning the whole value shares the array and raises its count. The owner stays the value
    // that made it.
    SET_RValue(&other, &owner, ARRAY_INDEX_NONE);
    RefDynamicArrayOfRValue* shared = owner.pRefArray;
    ASSERT_EQ(other.pRefArray, shared);
    ASSERT_EQ(shared->m_refCount, 2);
    ASSERT_EQ(shared->m_pOwner, &owner);

    // The non-owner leaves the shared array, whose count falls to 1, and becomes the owner of its
    // copy.
    SET_RValue(&other, &two, 0);
    EXPECT_NE(other.pRefArray, shared);
    EXPECT_EQ(other.pRefArray->m_pOwner, &other);
    EXPECT_EQ(shared->m_refCount, 1);
    EXPECT_EQ(TextOf(owner), "{ { 1 },  }");
    EXPECT_EQ(TextOf(other), "{ { 2 },  }");
}

TEST_F(ValueArray, CellsGrownIntoSpareRoomAreZero)
{
    KZRValue owner, s = Str("s");
    for (int j = 0; j < 3; ++j)
        SET_RValue(&owner, &s, j);
    KZRValue other;
    SET_RValue(&other, &owner, ARRAY_INDEX_NONE);
    // This write skips cells 3 and 4, which must read as 0 and not as whatever the spare room
    // held.
    SET_RValue(&other, &s, 5); // the copy's row is exactly 3 cells long, in a larger block
    EXPECT_EQ(TextOf(other), "{ { s,s,s,0,0,s },  }");
    for (int j = 6; j < 200; ++j)
        SET_RValue(&other, &s, j);
    EXPECT_EQ(other.pRefArray->m_pRows[0].length, 200);
    // One count is s itself and three are the owner's cells. The copy has 200 cells, less the zero
    // cells 3 and 4, which makes 198.
    EXPECT_EQ(s.pRefString->m_refCount, 1 + 3 + 198);
}

TEST_F(ValueArray, WriteThroughTheOwnerIsSeenByAll)
{
    KZRValue owner, one = Num(1), two = Num(2);
    SET_RValue(&owner, &one, 0);
    KZRValue other;
    SET_RValue(&other, &owner, ARRAY_INDEX_NONE);
    SET_RValue(&owner, &two, 0);
    EXPECT_EQ(owner.pRefArray, other.pRefArray);
    EXPECT_EQ(TextOf(other), "{ { 2 },  }");
}

TEST_F(ValueArray, AssigningBackToTheOwnerKeepsItTheOwner)
{
    // The old content is released before the copy is made, so a value that gives up the
    // array and takes it straight back is its owner again and writes in place.
    KZRValue a, b, one = Num(1), two = Num(2);
    SET_RValue(&a, &one, 0);
    SET_RValue(&b, &a, ARRAY_INDEX_NONE);
    SET_RValue(&a, &b, ARRAY_INDEX_NONE);
    EXPECT_EQ(a.pRefArray->m_pOwner, &a);
    SET_RValue(&a, &two, 0);
    EXPECT_EQ(a.pRefArray, b.pRefArray);
    EXPECT_EQ(TextOf(b), "{ { 2 },  }");

    KZRValue c, d;
    SET_RValue(&c, &one, 0);
    // Plain assignment has to follow the same ownership rule as SET_RValue.
    d = c;
    c = d;
    EXPECT_EQ(c.pRefArray->m_pOwner, &c);

    // The same for a cell that owns the array it is given again.
    KZRValue outer, inner;
    SET_RValue(&inner, &one, 0);
    SET_RValue(&outer, &inner, 0);
    // Once inner lets go, cell 0 holds the array without owning it, so the copy stored in cell 1
    // becomes the owner.
    FREE_RValue(&inner);
    SET_RValue(&outer, ARRAY_RVAL_RValue(&outer, 0), 1);
    RValue* cell = ARRAY_RVAL_RValue(&outer, 1);
    ASSERT_EQ(cell->pRefArray->m_pOwner, cell);
    SET_RValue(&outer, ARRAY_RVAL_RValue(&outer, 0), 1);
    // The cell is looked up again because a write may move the row's cells, which would leave the
    // old pointer dangling.
    cell = ARRAY_RVAL_RValue(&outer, 1);
    EXPECT_EQ(cell->pRefArray->m_pOwner, cell);
}

TEST_F(ValueArray, NegativeIndexesAreOutOfRange)
{
    KZRValue v, one = Num(1), out;
    SET_RValue(&v, &one, 0);

    // Division rounds toward zero, so -1 splits into row 0 and column -1.
    EXPECT_FALSE(GET_RValue(&out, &v, -1));
    EXPECT_EQ(g_nIndexOutOfRange1, 0);
    EXPECT_EQ(g_nIndexOutOfRange2, -1);
    EXPECT_EQ(g_nMaxIndexRange2, 1);

    SET_RValue(&v, &one, -1);
    // -32000 is row -1, column 0. No such row exists, so the reported column limit is -1 rather
    // than a length.
    SET_RValue(&v, &one, -32000);
    EXPECT_EQ(g_nIndexOutOfRange1, -1);
    EXPECT_EQ(g_nIndexOutOfRange2, 0);
    EXPECT_EQ(g_nMaxIndexRange2, -1);
    EXPECT_EQ(TextOf(v), "{ { 1 },  }");
    EXPECT_EQ(ARRAY_LVAL_RValue(&v, -5), nullptr);
    EXPECT_EQ(ARRAY_RVAL_RValue(&v, 7), nullptr);
    EXPECT_EQ(ARRAY_RVAL_RValue(&v, ARRAY_INDEX_NONE), nullptr);
    SET_RValue(&v, &one, ARRAY_INDEX_NONE + 1); // the lowest real index: row -67108
    EXPECT_EQ(TextOf(v), "{ { 1 },  }");

    SET_RValue(&v, &one, INT32_MAX); // the highest: row 67108, column 27647
    // 67108 * 32000 + 27647 is INT32_MAX. The counts are one higher than the indexes, and the rows
    // in between need no cells.
    EXPECT_EQ(v.pRefArray->m_rowCount, 67109);
    EXPECT_EQ(v.pRefArray->m_pRows[67108].length, 27648);
}

TEST_F(ValueArray, IndexingANonArrayIsAnError)
{
    KZErrorCapture errors;
    KZRValue n = Num(3), out;
    // The error is reported, yet the read succeeds: the index is ignored for a plain number.
    EXPECT_TRUE(GET_RValue(&out, &n, 4));
    EXPECT_STREQ(errors.Text(), "trying to index a variable which is not an array");
    EXPECT_EQ(out.val, 3.0); // the whole value is read
    // An unset value takes another path, with its own message and no cell returned.
    KZRValue unset = OfKind(KIND_UNSET);
    EXPECT_EQ(ARRAY_RVAL_RValue(&unset, 0), nullptr);
    EXPECT_STREQ(errors.Text(), "ARRAY argument is unset");
}

TEST_F(ValueArray, StoringAnElementOfTheSameArrayWhileItGrows)
{
    KZRValue v, s = Str("first");
    SET_RValue(&v, &s, 0);
    // The source cell lives in the row that this write reallocates.
    SET_RValue(&v, ARRAY_RVAL_RValue(&v, 0), 31999);
    // 31999 is the last column of row 0, while 32000 * 40 is row 40, column 0. The first write
    // grows the row and this one the table of rows.
    SET_RValue(&v, ARRAY_RVAL_RValue(&v, 0), 32000 * 40);
    EXPECT_STREQ(RV_Text(ARRAY_RVAL_RValue(&v, 31999)), "first");
    EXPECT_STREQ(RV_Text(ARRAY_RVAL_RValue(&v, 32000 * 40)), "first");
    // The counts are s and the three cells that now hold the string.
    EXPECT_EQ(s.pRefString->m_refCount, 4);

    KZRValue n = Str("self");
    // The string must be held before n turns into an array, since source and destination are the
    // same value.
    SET_RValue(&n, &n, 1); // a variable into its own element
    EXPECT_EQ(TextOf(n), "{ { 0,self },  }");
}

TEST_F(ValueArray, ReadingCopiesWithCounts)
{
    KZRValue v, inner, s = Str("s"), out = Str("old");
    SET_RValue(&inner, &s, 0);
    SET_RValue(&v, &inner, 2);
    FREE_RValue(&inner);
    EXPECT_TRUE(GET_RValue(&out, &v, 2));
    EXPECT_EQ(out.kind, (uint32_t)KIND_ARRAY);
    EXPECT_EQ(out.pRefArray->m_refCount, 2);
    // Releasing the old array of v could free the element being read, so the element has to be
    // secured first.
    EXPECT_TRUE(GET_RValue(&v, &v, 2)); // reading an element into its own array's holder
    EXPECT_EQ(TextOf(v), "{ { s },  }");
}

TEST_F(ValueArray, DeepCopyIsOneLevel)
{
    KZRValue v, inner, s = Str("s"), b = Bool(1.0);
    SET_RValue(&inner, &s, 0);
    SET_RValue(&v, &inner, 0);
    SET_RValue(&v, &b, 1);
    KZRValue copy;
    // The copy gets its own rows and owner, but the nested array in cell 0 is shared by reference.
    DEEP_COPY_RValue(&copy, &v);
    ASSERT_NE(copy.pRefArray, v.pRefArray);
    EXPECT_EQ(copy.pRefArray->m_pOwner, &copy);
    EXPECT_EQ(ARRAY_RVAL_RValue(&copy, 0)->pRefArray, inner.pRefArray); // shared one level down
    EXPECT_EQ(TextOf(copy), "{ { { { s },  },1 },  }");
    KZRValue two = Num(2);
    // The copy owns its outer array, so this write is in place and leaves v unchanged.
    SET_RValue(&copy, &two, 1);
    EXPECT_EQ(TextOf(v), "{ { { { s },  },1 },  }");
}

} // namespace
