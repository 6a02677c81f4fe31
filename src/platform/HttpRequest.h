// The asynchronous request list: one record per queued request (HTTP, dialogs, buffer saves
// and loads...), completed by the async pass of the step, which raises its async event.
// Producers on other threads add and change records only under the data-structure mutex.
// TODO: placeholder until the HTTP request list exists: the record and the list only.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Builds the async_load map of a completed record (its id through mapId); the event sub-type.
typedef int (*PFN_HTTP_RESULT)(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
// Runs before the record is destroyed.
typedef void (*PFN_HTTP_CLEANUP)(HTTP_REQ_CONTEXT* ctx);
// Runs once per step while the record is not complete.
typedef void (*PFN_HTTP_PROCESS)(HTTP_REQ_CONTEXT* ctx);

// Request states.
enum { HTTP_STATE_PENDING = 1, HTTP_STATE_RECEIVING = 3, HTTP_STATE_COMPLETE = 7 };

struct HTTP_REQ_CONTEXT {
    // A pending record (state 1, a new id) linked into the list under the data-structure mutex:
    // at its end with append, else at its head.
    HTTP_REQ_CONTEXT(const char* url, int bufferSize, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData,
                     bool append);
    // Frees the url; the async pass unlinks the record first.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* m_pNext = nullptr;
    uint8_t m_Active = 1;
    int32_t m_State = HTTP_STATE_PENDING;
    PFN_HTTP_RESULT m_pResultCallback = nullptr;
    PFN_HTTP_CLEANUP m_pCleanupCallback = nullptr;
    PFN_HTTP_PROCESS m_pProcessCallback = nullptr;
    void* m_pUserData = nullptr;
    char* m_pURL = nullptr; // memory-manager copy
    int32_t m_ID = 0;
    int32_t m_BytesReceived = 0;
    int32_t m_ContentLength = 0;
    int32_t m_Status = 0;       // the HTTP status (200 = success)
    uint8_t* m_pData = nullptr; // the bytes received (m_BytesReceived of them)
};

// The head of the request list.
extern HTTP_REQ_CONTEXT* g_pHttpHead;
// Set by every script HTTP request.
extern bool g_fHttpOutput;
