// The priority queue: minimum and maximum with ties, removal, and its text form.
#include "ContainerTestSupport.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <string>

TEST(CDS_Priority, MinimumMaximumAndRemoval)
{
    CDS_Priority queue;
    KZRValue a = Str("a"), b = Str("b"), c = Str("c"), five = Num(5), one = Num(1);
    queue.Add(&a, &five);
    queue.Add(&b, &one);
    queue.Add(&c, &one);
    EXPECT_EQ(TextOf(*queue.FindMin()), "b") << "the lowest index wins a tie";
    KZRValue out = Str("old");
    // b is at index 1 of three, so the pairs a, 5 and c, 1 must remain. Values and priorities are
    // parallel arrays, and both are checked to see that they stay in step.
    queue.DeleteMin(&out);
    EXPECT_EQ(TextOf(out), "b");
    ASSERT_EQ(queue.Size(), 2);
    EXPECT_EQ(TextOf(queue.m_pValues[0]) + TextOf(queue.m_pValues[1]), "ac");
    EXPECT_EQ(TextOf(queue.m_pPriorities[0]) + TextOf(queue.m_pPriorities[1]), "51");

    EXPECT_EQ(TextOf(*queue.Find(&c)), "1");
    KZRValue nine = Num(9);
    // Raising c from 1 to 9 lifts it above a with 5, so the maximum changes without a new entry.
    queue.Change(&c, &nine);
    EXPECT_EQ(TextOf(*queue.FindMax()), "c");
    queue.Delete(&c); // the last pair: the others stay in place
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_EQ(TextOf(*queue.FindMax()), "a");

    CDS_Priority ties;
    KZRValue three = Num(3);
    ties.Add(&a, &three);
    ties.Add(&b, &three);
    EXPECT_EQ(TextOf(*ties.FindMax()), "a");

    CDS_Priority empty;
    EXPECT_EQ(empty.FindMin(), nullptr);
    KZRValue result = Str("x");
    // An empty queue does not leave the old text in the result: it is overwritten with the number
    // 0.
    empty.DeleteMax(&result);
    EXPECT_EQ(result.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(result.val, 0.0);
}

TEST(CDS_Priority, TextListsPrioritiesBeforeValues)
{
    CDS_Priority queue;
    KZRValue x = Str("x"), two = Num(2);
    queue.Add(&x, &two);
    const std::string text = Take(queue.WriteToString());
    // After version 502 and the count 1 comes the priority, kind 0 and the 8 bytes of 2.0, then
    // the value with its kind, length 1 and 78 for x.
    EXPECT_EQ(text, "F601000001000000000000000000000000000040010000000100000078");
    CDS_Priority back;
    EXPECT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(TextOf(*back.FindMin()), "x");
    EXPECT_EQ(back.m_valueCapacity, 1);
}
