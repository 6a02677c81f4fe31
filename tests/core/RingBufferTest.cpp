/*
 * Checks a byte ring that takes or gives as many bytes as it can and returns that number, first in
 * one thread and then with one writer and one reader running at once. Callers must go on from the
 * returned count, since a short write or read is a normal result and not an error.
 */
#include "core/RingBuffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(KZRingBuffer, HoldsOneByteLessThanItsSize)
{
    KZRingBuffer ring(8);
    unsigned char out[16];
    EXPECT_EQ(ring.Read(out, 4), 0);
    const unsigned char in[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A ring of size 8 takes 7 of the 10 bytes and leaves the rest to the caller.
    EXPECT_EQ(ring.Write(in, 10), 7);
    EXPECT_EQ(ring.LengthUsed(), 7u);
    EXPECT_EQ(ring.LengthFree(), 0u);
    EXPECT_EQ(ring.Write(in, 1), 0);
    EXPECT_EQ(ring.Read(out, 16), 7);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 7), std::vector<unsigned char>(in, in + 7));
}

TEST(KZRingBuffer, WritesAcrossTheEndComeBackInOrder)
{
    KZRingBuffer ring(8);
    unsigned char out[8];
    const unsigned char first[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ring.Write(first, 5), 5);
    ASSERT_EQ(ring.Read(out, 5), 5);
    const unsigned char wrapped[6] = {10, 11, 12, 13, 14, 15};  // positions 5, 6, 7, 0, 1, 2
    ASSERT_EQ(ring.Write(wrapped, 6), 6);
    EXPECT_EQ(ring.LengthUsed(), 6u);
    EXPECT_EQ(ring.LengthFree(), 1u);
    ASSERT_EQ(ring.Read(out, 2), 2);
    // Eight bytes are asked for, but only the four left are given.
    ASSERT_EQ(ring.Read(out + 2, 8), 4);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 6), std::vector<unsigned char>(wrapped, wrapped + 6));
    EXPECT_EQ(ring.LengthUsed(), 0u);
}

TEST(KZRingBuffer, OneWriterAndOneReaderKeepTheByteOrder)
{
    // 61, 23 and 17 have no common factor, so chunks meet the end of the ring at changing places.
    KZRingBuffer ring(61);
    const int total = 200000;
    std::thread writer([&] {
        unsigned char chunk[23];
        for (int sent = 0; sent < total;) {
            int n = std::min(23, total - sent);
            for (int i = 0; i < n; ++i)
                chunk[i] = (unsigned char)((sent + i) * 7);
            // Bytes that do not fit are dropped, so send on from what was taken. A full ring
            // gives the reader its turn.
            const int taken = ring.Write(chunk, n);
            sent += taken;
            if (taken == 0)
                std::this_thread::yield();
        }
    });
    int received = 0;
    bool inOrder = true;
    unsigned char buffer[17];
    while (received < total) {
        int n = ring.Read(buffer, sizeof buffer);
        // The expected byte follows from its position alone. As 7 is odd, 256 bytes in a row all
        // differ, so a lost or repeated byte shows up.
        for (int i = 0; i < n; ++i)
            inOrder &= buffer[i] == (unsigned char)((received + i) * 7);
        received += n;
        if (n == 0)
            std::this_thread::yield();
    }
    // A std::thread must be joined before it is destroyed, so the result is checked only
    // afterwards.
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.LengthUsed(), 0u);
}
