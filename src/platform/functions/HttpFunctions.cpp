// The HTTP script functions. Each starts a request on the request list and answers its id (-1,
// and nothing started, for an address that is not "http://" or "https://"); the response comes
// back as the HTTP async event (62), as text, into a byte buffer or into a save-area file.
//
// NOTE: a request that failed in transport reports "status" -1 with the client's error text as
// "result"; its text is never taken for a body (written to a file or copied into a buffer).

#include "platform/functions/HttpFunctions.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/MemoryManager.h"
#include "platform/HttpRequest.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int ASYNC_HTTP = 62;

bool IsHttpUrl(const char* url)
{
    return url && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0);
}

// "status" of a completed request: 0 when a body arrived, else -1.
double Status(const HTTP_REQ_CONTEXT* ctx) { return !ctx->m_TransportFailed && ctx->m_BytesReceived > 0 ? 0 : -1; }

const char* Url(const HTTP_REQ_CONTEXT* ctx) { return ctx->m_pURL ? ctx->m_pURL : ""; }

// A buffer that a request's response is written into, held (its use count) until the request
// ends so that the script cannot delete it meanwhile.
struct SHttpBuffer {
    int m_id;
    IBuffer* m_pBuffer;
};

// The held buffer, or null when the engine freed it meanwhile.
IBuffer* HeldBuffer(const SHttpBuffer* held)
{
    IBuffer* b = GetIBuffer(held->m_id);
    return b == held->m_pBuffer ? b : nullptr;
}

void ReleaseHttpBuffer(HTTP_REQ_CONTEXT* ctx)
{
    auto* held = (SHttpBuffer*)ctx->m_pUserData;
    if (IBuffer* b = HeldBuffer(held))
        --b->m_UseCount;
    delete held;
    ctx->m_pUserData = nullptr;
}

// The header text of a ds map: "key: value\r\n" per entry in the map's order. Entries whose key
// or value is not a string, or holds CR or LF (which would make more headers of it), are left
// out.
std::string HeaderText(int mapId)
{
    std::string text;
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (!map)
        return text;
    for (MapStore* e = map->First(); e; e = map->Next(e)) {
        const char* key = RV_Text(&e->m_key);
        const char* value = RV_Text(&e->m_value);
        if (!key || !value || strpbrk(key, "\r\n") || strpbrk(value, "\r\n"))
            continue;
        text.append(key).append(": ").append(value).append("\r\n");
    }
    return text;
}

// A buffer body: the text from the buffer's start up to its first zero byte, within the bytes
// written so far.
std::string BufferText(const IBuffer* b)
{
    const int used = b->m_UsedSize < b->m_Size ? b->m_UsedSize : b->m_Size;
    const void* zero = memchr(b->m_pData, 0, (size_t)used);
    return std::string((const char*)b->m_pData, zero ? (size_t)((const uint8_t*)zero - b->m_pData) : (size_t)used);
}

void F_HttpPostString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1);
    const char* url = KZGetString(args, 0);
    if (!IsHttpUrl(url))
        return;
    const char* body = KZGetString(args, 1);
    Result_SetReal(result, LoadSave::HTTP_Post(url, body ? body : "", HttpRequestCallback, nullptr, nullptr));
}

void F_HttpGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1);
    const char* url = KZGetString(args, 0);
    if (!IsHttpUrl(url))
        return;
    Result_SetReal(result, LoadSave::HTTP_Get(url, -1, HttpRequestCallback, nullptr, nullptr));
}

void F_HttpGetFile(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1);
    const char* url = KZGetString(args, 0);
    if (!IsHttpUrl(url))
        return;
    char path[PATH_MAX];
    LoadSave::_GetSaveFileName(path, sizeof path, KZGetString(args, 1));
    const char* cut = strrchr(path, '\\');
    if (!cut)
        cut = strrchr(path, '/');
    if (cut)
        ForceDirectories(std::string(path, (size_t)(cut - path)).c_str());
    Result_SetReal(result, LoadSave::HTTP_Get(url, -1, HttpGetFileCallback, nullptr, KZStrDup(path)));
}

void F_HttpRequest(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1);
    const char* textBody = (args[3].kind & KIND_MASK) == KIND_STRING ? RV_Text(&args[3]) : nullptr;
    const int bufferId = textBody ? -1 : KZGetInt32(args, 3);
    const std::string headers = HeaderText(KZGetInt32(args, 2));
    const char* url = KZGetString(args, 0);
    if (!IsHttpUrl(url))
        return;
    const char* method = KZGetString(args, 1);
    if (textBody) {
        Result_SetReal(result, LoadSave::HTTP_Request(url, method, headers.c_str(), textBody, HttpRequestCallback,
                                                      nullptr, nullptr, -1));
        return;
    }
    IBuffer* b = GetIBuffer(bufferId);
    if (b && b->m_Position != 0) {
        const std::string body = BufferText(b);
        Result_SetReal(result, LoadSave::HTTP_Request(url, method, headers.c_str(), body.c_str(), HttpRequestCallback,
                                                      nullptr, nullptr, (int)body.size()));
        return;
    }
    // No body: the response goes into the buffer (as text when there is no buffer).
    if (!b) {
        Result_SetReal(result, LoadSave::HTTP_Request(url, method, headers.c_str(), nullptr, HttpRequestCallback,
                                                      nullptr, nullptr, 0));
        return;
    }
    ++b->m_UseCount;
    Result_SetReal(result, LoadSave::HTTP_Request(url, method, headers.c_str(), nullptr, HttpBufferRequestCallback,
                                                  ReleaseHttpBuffer, new SHttpBuffer{bufferId, b}, 0));
}

const SFunctionEntry s_functions[] = {
    {"http_post_string", F_HttpPostString, 2},
    {"http_get", F_HttpGet, 1},
    {"http_get_file", F_HttpGetFile, 2},
    {"http_request", F_HttpRequest, 4},
};

} // namespace

void InitHttpFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

int HttpRequestCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId)
{
    const std::string text((const char*)ctx->m_pBuffer, ctx->m_pBuffer ? (size_t)ctx->m_BytesReceived : 0);
    *mapId = CreateDsMap(6, "id", (double)ctx->m_ID, (const char*)nullptr, "url", 0.0, Url(ctx), "result", 0.0,
                         text.c_str(), "http_status", (double)ctx->m_HttpStatus, (const char*)nullptr,
                         "response_headers", (double)ctx->m_ResponseHeaders, (const char*)nullptr, "status",
                         Status(ctx), (const char*)nullptr);
    MemoryManager::Free(userData);
    ctx->m_pUserData = nullptr;
    return ASYNC_HTTP;
}

int HttpBufferRequestCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId)
{
    const bool arrived = Status(ctx) == 0;
    int position = 0;
    if (IBuffer* b = HeldBuffer((const SHttpBuffer*)userData)) {
        const int end = arrived ? IBuffer::CopyMemoryToBuffer(b, ctx->m_pBuffer, ctx->m_BytesReceived, 0,
                                                              ctx->m_BytesReceived, b->m_Position, true, false, false)
                                : -1;
        position = end > 0 ? end : 0;
        b->m_Position = position;
    }
    const double received = arrived ? ctx->m_BytesReceived : 0;
    *mapId = CreateDsMap(8, "id", (double)ctx->m_ID, (const char*)nullptr, "url", 0.0, Url(ctx), "result",
                         (double)position, (const char*)nullptr, "http_status", (double)ctx->m_HttpStatus,
                         (const char*)nullptr, "response_headers", (double)ctx->m_ResponseHeaders, (const char*)nullptr,
                         "contentLength", received, (const char*)nullptr, "sizeDownloaded", received,
                         (const char*)nullptr, "status", Status(ctx), (const char*)nullptr);
    return ASYNC_HTTP;
}

int HttpGetFileCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId)
{
    const char* path = (const char*)userData;
    const bool written = Status(ctx) == 0 && path && path[0] &&
                         LoadSave::WriteFile(path, (const char*)ctx->m_pBuffer, ctx->m_BytesReceived);
    *mapId = CreateDsMap(6, "id", (double)ctx->m_ID, (const char*)nullptr, "url", 0.0, Url(ctx), "result", 0.0,
                         path ? path : "", "http_status", (double)ctx->m_HttpStatus, (const char*)nullptr,
                         "response_headers", (double)ctx->m_ResponseHeaders, (const char*)nullptr, "status",
                         written ? 0.0 : -1.0, (const char*)nullptr);
    MemoryManager::Free(userData);
    ctx->m_pUserData = nullptr;
    return ASYNC_HTTP;
}
