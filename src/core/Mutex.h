// Recursive locks and thin threads over POSIX threads.
#pragma once

#include <atomic>
#include <pthread.h>

// A recursive lock: the thread that holds it may lock it again; each Lock needs its Unlock.
class Mutex {
public:
    // Sets up the lock; the name is accepted for diagnostics and not kept.
    explicit Mutex(const char* name);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Sets the lock up again on a record whose lock is not in use.
    void Init(const char* name);
    // Blocks until the calling thread holds the lock; true when the system call succeeded.
    bool Lock() { return pthread_mutex_lock(&m_mutex) == 0; }
    // Releases one level of the lock.
    void Unlock() { pthread_mutex_unlock(&m_mutex); }

    pthread_mutex_t m_mutex;
};

// A thread record whose body is a plain function that receives the record itself.
// To stop a looping body the owner sets m_bQuitRequested under m_pLock and calls WaitForExit;
// the body reads the flag under the same lock once per round.
class CThread {
public:
    typedef void* (*ThreadFunc)(void* thread);

    CThread();
    // Deletes the lock; a started thread that was never joined is detached.
    // NOTE: the body must have returned (m_bRunning false) before the record is deleted.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts a joinable thread that calls body(this); false when the thread cannot be made.
    bool Start(ThreadFunc body, void* argument, int priority);
    // Joins the thread; returns the join result (ESRCH when no thread was started).
    int WaitForExit();
    // Suspends the calling thread for ms milliseconds (nothing for 0 or less).
    static void Sleep(int ms);

    pthread_t m_hThread;
    int m_result;                    // what thread creation returned (0 = success)
    bool m_bQuitRequested;           // guarded by m_pLock
    std::atomic<bool> m_bRunning;    // true from Start until the body returns
    void* m_pArgument;
    ThreadFunc m_pFunc;
    Mutex* m_pLock;

private:
    bool m_bJoinable;
};
