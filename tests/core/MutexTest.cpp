/*
 * Tests the recursive mutex and the thread wrapper with real threads. A thread body receives its
 * CThread and finds the test's data in m_pArgument; the data lives on the test's stack, so the
 * test waits for the thread to exit before leaving. Stopping is cooperative: the owner sets a flag
 * under the thread's lock and the body polls it.
 */
#include "core/Mutex.h"
#include "core/Timing.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

struct LockProbe {
    Mutex* mutex;
    // Atomic because the test reads it while the other thread may be writing.
    std::atomic<bool> got{false};
};

void* TakeLock(void* thread)
{
    auto* probe = static_cast<LockProbe*>(static_cast<CThread*>(thread)->m_pArgument);
    probe->mutex->Lock();
    probe->got = true;
    probe->mutex->Unlock();
    return nullptr;
}

void* LoopUntilAsked(void* thread)
{
    CThread* self = static_cast<CThread*>(thread);
    auto* rounds = static_cast<std::atomic<int>*>(self->m_pArgument);
    for (;;) {
        self->m_pLock->Lock();
        bool quit = self->m_bQuitRequested;
        // Unlocked before the flag is acted on, so the body never returns holding the lock.
        self->m_pLock->Unlock();
        if (quit)
            return nullptr;
        ++*rounds;
        CThread::Sleep(1);
    }
}

} // namespace

TEST(Mutex, SameThreadLocksTwiceAndNeedsTwoUnlocks)
{
    Mutex mutex("test");
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());
    LockProbe probe{&mutex};
    CThread other;
    ASSERT_TRUE(other.Start(TakeLock, &probe, 0));
    // Gives the other thread time to reach its Lock call and block there.
    CThread::Sleep(50);
    mutex.Unlock();
    CThread::Sleep(50);
    EXPECT_FALSE(probe.got) << "one level is still held";
    mutex.Unlock();
    EXPECT_EQ(other.WaitForExit(), 0);
    EXPECT_TRUE(probe.got);
    EXPECT_FALSE(other.m_bRunning);
}

TEST(CThread, OwnerStopsALoopingBody)
{
    std::atomic<int> rounds{0};
    CThread thread;
    EXPECT_FALSE(thread.m_bRunning);
    ASSERT_TRUE(thread.Start(LoopUntilAsked, &rounds, 0));
    // Three rounds prove that the body is looping before it is asked to stop.
    while (rounds < 3)
        CThread::Sleep(1);
    EXPECT_TRUE(thread.m_bRunning);
    thread.m_pLock->Lock();
    thread.m_bQuitRequested = true;
    thread.m_pLock->Unlock();
    EXPECT_EQ(thread.WaitForExit(), 0);
    EXPECT_FALSE(thread.m_bRunning);
    EXPECT_EQ(thread.WaitForExit(), ESRCH) << "nothing left to join";
}

TEST(CThread, SleepSplitsSecondsAndMilliseconds)
{
    Timing_Init();
    int64_t start = Timing_Time();
    CThread::Sleep(1500);
    int64_t slept = Timing_Time() - start;
    // The clock counts in microseconds, so 1500 ms is 1500000.
    EXPECT_GE(slept, 1500000);
    // Milliseconds taken for seconds would sleep 1,500 s.
    EXPECT_LT(slept, (int64_t)std::chrono::microseconds(kWaitBound).count());
}
