// Recursive mutexes and threads for the audio, stream, loader and debugger threads and for the
// locks of the memory manager and the data structures. Thin wrappers: a failure of the system
// call is reported through the return value and never thrown.
#include "core/Mutex.h"

#include <cerrno>
#include <ctime>

Mutex::Mutex(const char* name)
{
    Init(name);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void Mutex::Init(const char*)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

CThread::CThread()
    : m_hThread(), m_result(0), m_bQuitRequested(false), m_bRunning(false), m_pArgument(nullptr),
      m_pFunc(nullptr), m_pLock(new Mutex("CThread")), m_bJoinable(false)
{
}

CThread::~CThread()
{
    // Some owners poll m_bRunning and never join; detaching releases the thread's resources.
    if (m_bJoinable)
        pthread_detach(m_hThread);
    delete m_pLock;
}

static void* ThreadEntry(void* p)
{
    CThread* thread = static_cast<CThread*>(p);
    void* result = thread->m_pFunc(thread);
    // NOTE: the record may be deleted by its owner as soon as this flag drops; touch nothing after.
    thread->m_bRunning = false;
    return result;
}

bool CThread::Start(ThreadFunc body, void* argument, int)
{
    m_pArgument = argument;
    m_pFunc = body;
    m_bRunning = true;
    m_result = pthread_create(&m_hThread, nullptr, ThreadEntry, this);
    if (m_result != 0) {
        m_bRunning = false;
        return false;
    }
    m_bJoinable = true;
    return true;
}

int CThread::WaitForExit()
{
    if (!m_bJoinable)
        return ESRCH;
    m_bJoinable = false;
    return pthread_join(m_hThread, nullptr);
}

void CThread::Sleep(int ms)
{
    if (ms <= 0)
        return;
    timespec want{ms / 1000, (long)(ms % 1000) * 1000000L};
    timespec left{};
    // A signal cuts the sleep short; sleep on for what is left.
    while (nanosleep(&want, &left) != 0 && errno == EINTR)
        want = left;
}
