// Stack and queue: order, text forms and the queue's compaction.
#include "ContainerTestSupport.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <string>

// Drives CDS_Stack and CDS_Queue directly, without ids or script calls, and pins down their order,
// copies and hex text. Values go in through Push or Enqueue, and the text from WriteToString is
// compared digit by digit or fed to ReadFromString. The queue tests also read m_head, m_end and
// m_capacity, because its dequeued slots stay in the array until a compaction.
TEST(CDS_Stack, PushPopAndText)
{
    CDS_Stack stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
    KZRValue one = Num(1);
    stack.Push(&one);
    // Little-endian words: version 102, count 1, then one record of kind 0 with the double 1.0.
    EXPECT_EQ(Take(stack.WriteToString()), "660000000100000000000000000000000000F03F");

    KZRValue a = Str("a"), b = Str("b");
    stack.Push(&a)->Push(&b);
    EXPECT_EQ(TextOf(*stack.Top()), "b");
    EXPECT_EQ(TextOf(*stack.Pop()), "b");
    EXPECT_EQ(TextOf(*stack.Pop()), "a");
    EXPECT_EQ(stack.Size(), 1);

    CDS_Stack copy;
    copy.Assign(&stack);
    // Only the number pushed first is left after the two pops, so the copy's text equals the one
    // above.
    EXPECT_EQ(Take(copy.WriteToString()), "660000000100000000000000000000000000F03F");
}

TEST(CDS_Stack, ReadsTheCurrentAndPreviousVersionsOnly)
{
    CDS_Stack stack;
    KZRValue keep = Str("keep");
    stack.Push(&keep);
    const std::string before = Take(stack.WriteToString());
    // The version is refused before anything is replaced, so "keep" must survive.
    EXPECT_FALSE(stack.ReadFromString("670000000000000000", false)) << "version 103";
    EXPECT_EQ(Take(stack.WriteToString()), before);

    // Version 101 reads its values in the previous format: an int32 word has no payload there.
    EXPECT_TRUE(stack.ReadFromString("65000000020000000700000000000000000000000000F03F", false));
    ASSERT_EQ(stack.Size(), 2);
    // The word 7 is the whole first record. Had the reader taken a payload after it, the second
    // record would start too late and not give 1.0.
    EXPECT_EQ(stack.m_pValues[0].kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(Real(stack.m_pValues[1]), 1.0);
    EXPECT_EQ(stack.m_capacity, 2);
}

TEST(CDS_Queue, OrderAndCompaction)
{
    CDS_Queue queue;
    EXPECT_EQ(queue.Dequeue(), nullptr);
    for (int i = 0; i < 16; ++i) {
        KZRValue v = Num(i);
        queue.Enqueue(&v);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Real(*queue.Dequeue()), i);
    // The queue is empty here, yet both indices stay at 16, so the next value goes into slot 16
    // and not slot 0.
    EXPECT_EQ(queue.m_head, 16) << "the 16th dequeue (old head 15) does not compact";
    EXPECT_EQ(queue.m_end, 16);

    KZRValue last = Num(16);
    queue.Enqueue(&last);
    EXPECT_EQ(Real(*queue.Dequeue()), 16.0);
    EXPECT_EQ(queue.m_head, 0) << "old head 16 of end 17 compacts";
    EXPECT_EQ(queue.m_end, 0);
    EXPECT_TRUE(queue.Empty());

    KZRValue a = Str("a"), b = Str("b");
    queue.Enqueue(&a)->Enqueue(&b);
    EXPECT_EQ(TextOf(*queue.Head()), "a");
    EXPECT_EQ(TextOf(*queue.Tail()), "b");
    EXPECT_EQ(queue.Size(), 2);
}

TEST(CDS_Queue, TextKeepsTheWholeArray)
{
    CDS_Queue queue;
    KZRValue one = Num(1);
    queue.Enqueue(&one);
    std::string expected = "CA000000" "01000000" "00000000" "10000000" "00000000000000000000F03F";
    // The 15 unused slots are written too, each as a 12-byte record of number 0.
    for (int i = 0; i < 15; ++i)
        expected += "000000000000000000000000";
    EXPECT_EQ(Take(queue.WriteToString()), expected);

    CDS_Queue back;
    EXPECT_TRUE(back.ReadFromString(expected.c_str(), false));
    EXPECT_EQ(back.m_end, 1);
    EXPECT_EQ(back.m_head, 0);
    EXPECT_EQ(back.m_capacity, 16);
    EXPECT_EQ(Take(back.WriteToString()), expected);
}

TEST(CDS_Queue, CopyingAFullQueueCopiesItsLastValue)
{
    CDS_Queue queue;
    for (int i = 0; i < 16; ++i) {
        KZRValue v = Str(std::to_string(i).c_str());
        queue.Enqueue(&v);
    }
    ASSERT_EQ(queue.m_end, queue.m_capacity);
    CDS_Queue copy;
    copy.Assign(&queue);
    EXPECT_EQ(TextOf(*copy.Tail()), "15");
    EXPECT_EQ(Take(copy.WriteToString()), Take(queue.WriteToString()));
}
