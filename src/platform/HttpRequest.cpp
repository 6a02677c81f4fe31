// The asynchronous request list: the records, their response headers and bodies, and the HTTP
// client's reports that move them on. The client calls in on the main thread between frames.

#include "platform/HttpRequest.h"

#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/MemoryManager.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"
#include "platform/LoadSave.h"
#include "platform/MessageWindow.h"

#include <cstring>
#include <string>

// Links each piece of pending work into one global list and finds it again by id when a report
// arrives. A starter makes the record first, then hands its id to the client as the tag;
// HttpBytesReceived and httpResult walk the list for that id and move the state from pending
// through receiving to complete. Each record owns its url copy, body buffer and header map, and
// its destructor releases them but does not unlink it. HttpRequests_Free empties the list at the
// end of a run.
HTTP_REQ_CONTEXT* g_pHttpHead = nullptr;
bool g_fHttpOutput = false;
// Not reset by HttpRequests_Free, so ids go on rising from one run to the next.
int32_t g_HTTP_ID = 0;

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int bufferSize, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup,
                                   void* userData, bool append)
    : m_pResultCallback(result), m_pCleanupCallback(cleanup), m_pUserData(userData), m_pURL(KZStrDup(url))
{
    DS_AutoMutex lock;
    if (bufferSize > 0) {
        m_pBuffer = (uint8_t*)MemoryManager::Alloc((size_t)bufferSize, __FILE__, __LINE__, false);
        memset(m_pBuffer, 0xFF, (size_t)bufferSize);
        m_BufferSize = bufferSize;
    }
    // Appending to an empty list also takes this branch, as there is no last record to link from.
    if (!append || !g_pHttpHead) {
        m_pNext = g_pHttpHead;
        g_pHttpHead = this;
    } else {
        HTTP_REQ_CONTEXT* last = g_pHttpHead;
        while (last->m_pNext)
            last = last->m_pNext;
        last->m_pNext = this;
    }
    m_ID = g_HTTP_ID++;
    m_ResponseHeaders = DS_AddMap(new CDS_Map());
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    MemoryManager::Free(m_pBuffer);
    MemoryManager::Free(m_pURL);
    DS_AutoMutex lock;
    if (m_ResponseHeaders >= 0)
        DS_DestroyMap(m_ResponseHeaders);
}

void HTTP_REQ_CONTEXT::SetResponseHeaders(const char* text)
{
    if (!text)
        return;
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(m_ResponseHeaders);
    if (!map)
        return;
    const char* p = text;
    while (*p) {
        // For "Content-Type: text/html", n is 23 and colon is 12, so the name ends at 12 and the
        // value starts at 14. A status line such as "HTTP/1.1 200 OK" has no ": " and adds
        // nothing.
        const size_t n = strcspn(p, "\r\n");
        if (n > 0) {
            std::string line(p, n);
            const size_t colon = line.find(": ");
            if (colon != std::string::npos) {
                // The zero splits the line in place into two C strings, name and value.
                line[colon] = 0;
                map->Add(line.c_str(), 0.0, line.c_str() + colon + 2);
            }
        }
        p += n;
        p += strspn(p, "\r\n");
    }
}

HTTP_REQ_CONTEXT* CreateCompletedHTTPRequest(PFN_HTTP_RESULT result, void* userData)
{
    auto* ctx = new HTTP_REQ_CONTEXT(nullptr, 0, result, nullptr, userData, false);
    DS_AutoMutex lock;
    ctx->m_State = HTTP_STATE_COMPLETE;
    return ctx;
}

void HttpBytesReceived(int id, int n, int contentLength)
{
    DS_AutoMutex lock;
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext) {
        if (!r->m_Active || r->m_ID != id)
            continue;
        // Only a pending record moves on, so a complete one never falls back to receiving.
        if (r->m_State == HTTP_STATE_PENDING)
            r->m_State = HTTP_STATE_RECEIVING;
        r->m_BytesReceived += n;
        // NOTE: the announced length is only reported; the body grows with what arrives.
        if (contentLength >= 0)
            r->m_ContentLength = contentLength;
    }
}

void httpResult(const uint8_t* body, int status, const char* headers, int id, int length, const char* url, bool failed)
{
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext) {
        if (r->m_ID != id)
            continue;
        r->m_State = HTTP_STATE_COMPLETE;
        r->m_HttpStatus = status;
        r->m_TransportFailed = failed;
        r->SetResponseHeaders(headers);
        if (url) {
            MemoryManager::Free(r->m_pURL);
            r->m_pURL = KZStrDup(url);
        }
        if (body && length >= 0) {
            // A body of 200000 bytes outgrows the initial 131072 and gets a new block; one of 500
            // reuses the old block. Nothing is copied across because the whole body is written
            // below.
            if (r->m_BufferSize < length) {
                MemoryManager::Free(r->m_pBuffer);
                r->m_pBuffer = (uint8_t*)MemoryManager::Alloc((size_t)length, __FILE__, __LINE__, true);
            }
            if (length > 0)
                memcpy(r->m_pBuffer, body, (size_t)length);
            // From here the size means the body's length, not the block's capacity, and the
            // running byte count gives way to the exact total.
            r->m_BufferSize = r->m_BytesReceived = length;
        }
    }
}

// ---- Starting requests ----

namespace {

HTTP_REQ_CONTEXT* NewRequest(const char* url, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData)
{
    g_fHttpOutput = true;
    return new HTTP_REQ_CONTEXT(url, HTTP_BODY_BUFFER, result, cleanup, userData, false);
}

} // namespace

int LoadSave::HTTP_Get(const char* url, int, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData)
{
    // The record must be listed before the request starts: one that cannot start completes at
    // once, and httpResult finds it only through the list.
    const int id = NewRequest(url, result, cleanup, userData)->m_ID;
    httpGet(url, id);
    return id;
}

int LoadSave::HTTP_Post(const char* url, const char* body, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup,
                        void* userData)
{
    const int id = NewRequest(url, result, cleanup, userData)->m_ID;
    httpPost(url, body, id);
    return id;
}

int LoadSave::HTTP_Request(const char* url, const char* method, const char* headers, const char* body,
                           PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData, int)
{
    const int id = NewRequest(url, result, cleanup, userData)->m_ID;
    httpRequest(url, method, headers, body, id);
    return id;
}

// ---- Run end ----

void HttpRequests_Free()
{
    HTTP_REQ_CONTEXT* list;
    {
        DS_AutoMutex lock;
        // Detaching the whole list under the lock lets the cleanups and deletes below run without
        // holding it.
        list = g_pHttpHead;
        g_pHttpHead = nullptr;
    }
    // The dialog list threads through the same records; a text entry showing for one goes.
    Message_DropEntry();
    g_pFirstDialog = nullptr;
    g_idDialog = -1;
    while (HTTP_REQ_CONTEXT* r = list) {
        // The next link is read before the record is deleted.
        list = r->m_pNext;
        httpCancel(r->m_ID);
        if (r->m_pCleanupCallback)
            r->m_pCleanupCallback(r);
        delete r;
    }
}
