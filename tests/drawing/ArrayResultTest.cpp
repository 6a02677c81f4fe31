/*
 * Checks the variadic builders that turn numbers and texts into a one-row array.
 */
#include <gtest/gtest.h>

#include "core/ValueArray.h"
#include "drawing/functions/ArrayResult.h"

namespace {

TEST(ArrayResult, RealsAndTextsInOrderReplacingTheOldResult)
{
    RValue result;
    RV_Clear(&result);
    KZSetString(&result, "old");
    // Each item is a number and a text: a null text selects the number, otherwise the text wins,
    // so 0.0 is ignored beside "name".
    CreateArrayValOrString(result, 3, 1.5, (const char*)nullptr, 0.0, "name", -2.0, (const char*)nullptr);
    ASSERT_EQ(RV_Kind(&result), KIND_ARRAY);
    ASSERT_EQ(result.pRefArray->m_rowCount, 1);
    ASSERT_EQ(result.pRefArray->m_pRows[0].length, 3);
    RValue* items = result.pRefArray->m_pRows[0].items;
    EXPECT_EQ(items[0].val, 1.5);
    EXPECT_STREQ(RV_Text(&items[1]), "name");
    EXPECT_EQ(items[2].val, -2.0);
    FREE_RValue(&result);

    CreateArray(result, 2, 0.25, 4.0);
    EXPECT_EQ(result.pRefArray->m_pRows[0].items[1].val, 4.0);
    FREE_RValue(&result);
    CreateArray(result, 0);
    // A count of zero gives an array without rows, not one empty row.
    EXPECT_EQ(result.pRefArray->m_rowCount, 0);
    FREE_RValue(&result);
}

} // namespace
