// The HTTP client over libcurl's multi interface. One multi handle carries every transfer; the
// shell's tick drives it (Platform_HttpPoll), so libcurl's write and header callbacks and the
// reports made from them run on the main thread. A transfer keeps its body and the header lines
// of the last response it saw; bodies grow with what arrives, up to a cap.

#include "platform/HttpClient.h"

#include "platform/HttpRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

// The largest body kept; a longer response fails the request.
constexpr size_t kMaxBody = 512u << 20;
constexpr long kMaxRedirects = 20;
// Connections opened to one host at once; requests beyond wait for one to come free and reuse
// it. NOTE: a small server (a listen queue of 5, as many scripting languages' servers have)
// drops connects beyond its queue, which the kernel retries only a second later: more than
// this many at once made a burst of requests ten times slower than one after the other.
constexpr long kMaxHostConnections = 4;
// A request fails when its connection is not made within the connect time-out, or when nothing
// arrives for the idle time-out (a server that never answers would hold a connection for good).
long s_connectTimeoutMs = 30000;
long s_idleTimeoutSeconds = 60;

struct CTransfer {
    CURL* m_easy = nullptr;
    int m_key = 0;               // the key in the transfer table
    int m_tag = 0;               // script requests: the record id
    bool m_download = false;     // a download into m_destination
    std::string m_destination;
    PFN_PlatformHttpDone m_done = nullptr;
    void* m_user = nullptr;
    std::string m_body;
    std::string m_headers;       // "Name: value\r\n" lines of the last response
    std::string m_postData;
    curl_slist* m_requestHeaders = nullptr;
    size_t m_reported = 0;       // body bytes already reported
    bool m_tooLarge = false;
    char m_error[CURL_ERROR_SIZE] = {};

    ~CTransfer()
    {
        if (m_easy)
            curl_easy_cleanup(m_easy);
        curl_slist_free_all(m_requestHeaders);
    }
};

CURLM* s_multi = nullptr;
// Keyed by request number: script requests by their tag, downloads by numbers below 0 (the
// request number handed out is the negation).
std::unordered_map<int, std::unique_ptr<CTransfer>> s_transfers;
int s_lastDownload = 0;

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = (CTransfer*)user;
    const size_t n = size * count;
    if (t->m_body.size() + n > kMaxBody) {
        t->m_tooLarge = true;
        return 0; // aborts the transfer
    }
    t->m_body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = (CTransfer*)user;
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    // A status line starts a response (after a redirect or an interim answer): only the last
    // response's headers are kept.
    if (line.compare(0, 5, "HTTP/") == 0) {
        t->m_headers.clear();
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return n;
    size_t value = colon + 1;
    while (value < line.size() && (line[value] == ' ' || line[value] == '\t'))
        ++value;
    t->m_headers.append(line, 0, colon).append(": ").append(line, value, std::string::npos).append("\r\n");
    return n;
}

bool Start()
{
    if (s_multi)
        return true;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;
    s_multi = curl_multi_init();
    if (!s_multi)
        return false;
    curl_multi_setopt(s_multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    return true;
}

// A new transfer of url with the callbacks set; null when the library cannot make one.
std::unique_ptr<CTransfer> NewTransfer(const char* url, bool followRedirects)
{
    if (!Start())
        return nullptr;
    auto t = std::make_unique<CTransfer>();
    t->m_easy = curl_easy_init();
    if (!t->m_easy)
        return nullptr;
    CURL* e = t->m_easy;
    curl_easy_setopt(e, CURLOPT_URL, url ? url : "");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s_connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, s_idleTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->m_error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    return t;
}

// Hands the transfer to the multi handle under key; false when it cannot run.
bool Launch(int key, std::unique_ptr<CTransfer> t)
{
    if (!t || curl_multi_add_handle(s_multi, t->m_easy) != CURLM_OK)
        return false;
    t->m_key = key;
    s_transfers[key] = std::move(t);
    return true;
}

// A script request that could not start: complete its record as failed.
void FailAtOnce(int id, const char* url)
{
    static const char kText[] = "could not start the request";
    httpResult((const uint8_t*)kText, 0, "", id, (int)strlen(kText), url, true);
}

void StartScriptRequest(const char* url, const char* method, const char* headers, const char* body, bool form, int id)
{
    std::unique_ptr<CTransfer> t = NewTransfer(url, true);
    if (!t) {
        FailAtOnce(id, url);
        return;
    }
    t->m_tag = id;
    CURL* e = t->m_easy;
    if (headers) {
        // The header text's lines, each sent when it splits at ": " into exactly two parts.
        const char* p = headers;
        while (*p) {
            const char* end = strstr(p, "\r\n");
            std::string line(p, end ? (size_t)(end - p) : strlen(p));
            const size_t sep = line.find(": ");
            if (sep != std::string::npos && line.find(": ", sep + 2) == std::string::npos)
                t->m_requestHeaders = curl_slist_append(t->m_requestHeaders, line.c_str());
            p += line.size() + (end ? 2 : 0);
        }
    }
    // A body goes with the form type only when asked for: libcurl would add it to any body.
    if (form)
        t->m_requestHeaders = curl_slist_append(t->m_requestHeaders, "Content-Type: application/x-www-form-urlencoded");
    else if (body && !strcasestr(headers ? headers : "", "content-type:"))
        t->m_requestHeaders = curl_slist_append(t->m_requestHeaders, "Content-Type:");
    if (t->m_requestHeaders)
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->m_requestHeaders);
    if (body) {
        t->m_postData = body;
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)t->m_postData.size());
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->m_postData.c_str());
    }
    if (method && strcmp(method, "HEAD") == 0)
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (method && (body || strcmp(method, "GET") != 0))
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method);
    if (!Launch(id, std::move(t)))
        FailAtOnce(id, url);
}

void ReportProgress(CTransfer* t)
{
    if (t->m_download || t->m_body.size() == t->m_reported)
        return;
    curl_off_t length = -1;
    curl_easy_getinfo(t->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const int announced = length >= 0 && length <= INT32_MAX ? (int)length : -1;
    HttpBytesReceived(t->m_tag, (int)(t->m_body.size() - t->m_reported), announced);
    t->m_reported = t->m_body.size();
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool whole = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return (fclose(f) == 0) && whole;
}

// Delivers the end of a transfer.
void Finish(CTransfer* t, CURLcode code)
{
    long status = 0;
    curl_easy_getinfo(t->m_easy, CURLINFO_RESPONSE_CODE, &status);
    const char* finalUrl = nullptr;
    curl_easy_getinfo(t->m_easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    std::string error;
    if (code != CURLE_OK)
        error = t->m_tooLarge ? "the response is too large" : t->m_error[0] ? t->m_error : curl_easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // Which time-out ended it, ahead of the library's own words (which vary with the moment).
        curl_off_t connected = 0;
        curl_easy_getinfo(t->m_easy, CURLINFO_CONNECT_TIME_T, &connected);
        const char* which = connected > 0 ? "nothing arrived in time" : "no connection in time";
        error = std::string("Timed out: ") + which + " (" + error + ")";
    }
    if (t->m_download) {
        if (code != CURLE_OK) {
            t->m_done(t->m_user, false, (int)status, error.c_str());
            return;
        }
        const bool kept = WriteWhole(t->m_destination, t->m_body);
        t->m_done(t->m_user, true, (int)status, kept ? nullptr : "the downloaded file could not be written");
        return;
    }
    if (code != CURLE_OK) {
        if (error.empty())
            error = "unknown error";
        httpResult((const uint8_t*)error.data(), (int)status, "", t->m_tag, (int)error.size(), finalUrl, true);
        return;
    }
    httpResult((const uint8_t*)t->m_body.data(), (int)status, t->m_headers.c_str(), t->m_tag, (int)t->m_body.size(),
               finalUrl);
}

// Drops the transfer under key without a report.
void Cancel(int key)
{
    auto it = s_transfers.find(key);
    if (it == s_transfers.end())
        return;
    curl_multi_remove_handle(s_multi, it->second->m_easy);
    s_transfers.erase(it);
}

} // namespace

void httpCancel(int id)
{
    if (id >= 0)
        Cancel(id);
}

void httpGet(const char* url, int id) { StartScriptRequest(url, nullptr, nullptr, nullptr, false, id); }

void httpPost(const char* url, const char* body, int id)
{
    StartScriptRequest(url, "POST", nullptr, body ? body : "", true, id);
}

void httpRequest(const char* url, const char* method, const char* headers, const char* body, int id)
{
    StartScriptRequest(url, method, headers, body, false, id);
}

int Platform_HttpDownload(const char* url, const char* destination, PFN_PlatformHttpDone done, void* user)
{
    std::unique_ptr<CTransfer> t = NewTransfer(url, false);
    if (!t || !done || !destination) {
        Platform_SetError(t ? "Platform_HttpDownload: no destination or callback"
                            : "Platform_HttpDownload: the HTTP client cannot start");
        return 0;
    }
    t->m_download = true;
    t->m_destination = destination;
    t->m_done = done;
    t->m_user = user;
    const int number = ++s_lastDownload;
    if (!Launch(-number, std::move(t))) {
        Platform_SetError("Platform_HttpDownload: the HTTP client cannot start the transfer");
        return 0;
    }
    return number;
}

void Platform_HttpCancel(int request)
{
    if (request > 0)
        Cancel(-request);
}

void Platform_HttpPoll()
{
    if (s_transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(s_multi, &running);
    for (auto& [key, t] : s_transfers)
        ReportProgress(t.get());
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s_multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CTransfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, (char**)&t);
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(s_multi, msg->easy_handle);
        // Taken out of the table first: the report may start new requests.
        auto it = s_transfers.find(t->m_key);
        std::unique_ptr<CTransfer> owned = std::move(it->second);
        s_transfers.erase(it);
        Finish(owned.get(), code);
    }
}

int HttpClient_Running() { return (int)s_transfers.size(); }

void HttpClient_Wait(int timeoutMs)
{
    if (s_transfers.empty())
        return;
    curl_multi_poll(s_multi, nullptr, 0, timeoutMs > 0 ? timeoutMs : 0, nullptr);
    Platform_HttpPoll();
}

void HttpClient_SetTimeouts(long connectMs, long idleSeconds)
{
    s_connectTimeoutMs = connectMs;
    s_idleTimeoutSeconds = idleSeconds;
}
