// The asynchronous request list: creating and linking request records.
// TODO: placeholder until the HTTP request list exists.

#include "platform/HttpRequest.h"

#include "containers/DsTables.h"
#include "core/MemoryManager.h"

#include "platform/LoadSave.h"

HTTP_REQ_CONTEXT* g_pHttpHead = nullptr;
bool g_fHttpOutput = false;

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

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    MemoryManager::Free(m_pURL);
    MemoryManager::Free(m_pData);
}

void LoadSave::HTTP_Get(const char* url, int, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData)
{
    // TODO(HTTP): no request is sent; it completes at the next async pass with nothing received.
    auto* request = new HTTP_REQ_CONTEXT(url, 128 * 1024, result, cleanup, userData, true);
    request->m_State = HTTP_STATE_COMPLETE;
}
