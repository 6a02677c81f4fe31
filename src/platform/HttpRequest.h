// The asynchronous request list: one record per piece of work that finishes after the call that
// started it (HTTP requests, dialogs, buffer saves and loads, ready-made events). The async pass
// of the step raises the event of each completed record with the map its result callback
// builds, then deletes the record. Producers on other threads add and change records only under
// the data-structure mutex.
//
// HTTP requests: the script functions make a record with a 131072-byte body buffer and start the
// request on the HTTP client (HttpClient.h) with the record's id as its tag; the client reports
// bytes as they arrive (HttpBytesReceived) and the end of the request (httpResult).
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Builds the async_load map of a completed record (its id through mapId); the event sub-type
// (below 60: no event).
typedef int (*PFN_HTTP_RESULT)(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
// Runs after the event, before the record is destroyed.
typedef void (*PFN_HTTP_CLEANUP)(HTTP_REQ_CONTEXT* ctx);
// Runs on every async pass while the record is in the list, before its state is looked at.
typedef void (*PFN_HTTP_PROCESS)(HTTP_REQ_CONTEXT* ctx);

// Request states.
enum { HTTP_STATE_PENDING = 1, HTTP_STATE_RECEIVING = 3, HTTP_STATE_COMPLETE = 7 };

// The body buffer an HTTP request record starts with.
constexpr int HTTP_BODY_BUFFER = 131072;

struct HTTP_REQ_CONTEXT {
    // A pending record with a new id and an empty response-header map, linked into the list
    // under the data-structure mutex: at its end with append (and a list), else at its head. A
    // buffer of bufferSize bytes (none for 0 or less) filled with 0xFF.
    HTTP_REQ_CONTEXT(const char* url, int bufferSize, PFN_HTTP_RESULT result, PFN_HTTP_CLEANUP cleanup, void* userData,
                     bool append);
    // Frees the buffer and the url and destroys the header map; the async pass unlinks the
    // record first.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    // Adds the "Name: value" lines of a header text (split at CR and LF) to the header map; a
    // line without ": " is skipped, a repeated name keeps its first value.
    void SetResponseHeaders(const char* text);

    HTTP_REQ_CONTEXT* m_pNext = nullptr;
    uint8_t m_Active = 1;
    int32_t m_State = HTTP_STATE_PENDING;
    PFN_HTTP_RESULT m_pResultCallback = nullptr;
    PFN_HTTP_CLEANUP m_pCleanupCallback = nullptr;
    PFN_HTTP_PROCESS m_pProcessCallback = nullptr;
    void* m_pUserData = nullptr;
    char* m_pURL = nullptr; // memory-manager copy; the final address once complete
    int32_t m_ID = 0;
    int32_t m_HttpStatus = 200;
    int32_t m_ResponseHeaders = -1; // ds_map id
    uint8_t* m_pBuffer = nullptr;   // response body (memory manager)
    int32_t m_BufferSize = 0;
    int32_t m_BytesReceived = 0;
    int32_t m_ContentLength = -1; // as the response announced it; -1 until known
    bool m_TransportFailed = false; // no response: the body holds the client's error text
};

// The head of the request list.
extern HTTP_REQ_CONTEXT* g_pHttpHead;
// Set by every script HTTP request.
extern bool g_fHttpOutput;
// The id the next record takes.
extern int32_t g_HTTP_ID;

// A record that is complete at once (pushed at the head), with no url and no buffer.
HTTP_REQ_CONTEXT* CreateCompletedHTTPRequest(PFN_HTTP_RESULT result, void* userData);

// The client's report of n more body bytes of request id (contentLength: as announced, -1 when
// not): every active record with that id counts them and is receiving from now on.
void HttpBytesReceived(int id, int n, int contentLength);
// The client's report of the end of request id: every record with that id is complete with the
// status, the header text, the final url (when given) and the length bytes of body. failed: the
// transfer failed and body is the error text.
void httpResult(const uint8_t* body, int status, const char* headers, int id, int length, const char* url,
                bool failed = false);

// The end of a run: every record is unlinked, its transfer (if any) cancelled, its cleanup run
// and the record deleted; no dialog shows or waits afterwards.
void HttpRequests_Free();
