// The asynchronous request list: creating and linking request records.
// TODO: placeholder until the HTTP request list exists.

#include "platform/HttpRequest.h"

#include "containers/DsTables.h"
#include "core/MemoryManager.h"

HTTP_REQ_CONTEXT* g_pHttpHead = nullptr;

namespace {
int32_t g_NextRequestId = 0;
}

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int bufferSize, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup,
                                   void* userData, bool append)
    : m_pResultCallback(result), m_pCleanupCallback(cleanup), m_pUserData(userData), m_pURL(KZStrDup(url))
{
    (void)bufferSize; // the receive buffer comes with the HTTP client
    DS_AutoMutex lock;
    m_ID = g_NextRequestId++;
    if (!append || !g_pHttpHead) {
        m_pNext = g_pHttpHead;
        g_pHttpHead = this;
        return;
    }
    HTTP_REQ_CONTEXT* last = g_pHttpHead;
    while (last->m_pNext)
        last = last->m_pNext;
    last->m_pNext = this;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() { MemoryManager::Free(m_pURL); }
