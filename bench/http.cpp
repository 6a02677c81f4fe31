// The HTTP client: one tick's drive with no request running, and 100 GETs of 64 KB from a
// server on 127.0.0.1 through the request list (records, the client, the text results, the
// client's wait between drives) against the same GETs made with plain libcurl easy calls on one
// handle. Each against a keep-alive server (small:0) and one like the servers of scripting
// languages (small:1: a listen queue of 5, one connection at a time, closed after each answer).
#include "containers/DsHelpers.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/LoadSave.h"
#include "platform/functions/HttpFunctions.h"

#include "../tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

constexpr int kRequests = 100;

LocalHttpServer::Response Body(const LocalHttpServer::Request&)
{
    LocalHttpServer::Response r;
    r.body = std::string(65536, 'x');
    return r;
}

LocalHttpServer& Server(bool small)
{
    static LocalHttpServer keepAlive(Body);
    static LocalHttpServer smallServer(Body, LocalHttpServer::SmallServer());
    return small ? smallServer : keepAlive;
}

void BM_PollIdle(benchmark::State& state)
{
    for (auto _ : state)
        Platform_HttpPoll();
}
BENCHMARK(BM_PollIdle);

// Completes the list's records as the async pass does (no instances to raise events on).
int CompleteAll()
{
    int bytes = 0;
    while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
        g_pHttpHead = r->m_pNext;
        int map = -1;
        r->m_pResultCallback(r, r->m_pUserData, &map);
        bytes += r->m_BytesReceived;
        DestroyDsMap(map);
        delete r;
    }
    return bytes;
}

bool AllComplete()
{
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext)
        if (r->m_State != HTTP_STATE_COMPLETE)
            return false;
    return true;
}

void BM_Get100RequestList(benchmark::State& state)
{
    const std::string url = Server(state.range(0) != 0).Url("/64k");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i)
            LoadSave::HTTP_Get(url.c_str(), -1, HttpRequestCallback, nullptr, nullptr);
        while (!AllComplete())
            HttpClient_Wait(100);
        if (CompleteAll() != kRequests * 65536)
            state.SkipWithError("a body went missing");
    }
}
BENCHMARK(BM_Get100RequestList)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    ((std::string*)user)->append(data, size * count);
    return size * count;
}

void BM_Get100PlainEasy(benchmark::State& state)
{
    const std::string url = Server(state.range(0) != 0).Url("/64k");
    CURL* e = curl_easy_init();
    std::string body;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 0; i < kRequests; ++i) {
            body.clear();
            curl_easy_perform(e);
            total += body.size();
        }
        if (total != (size_t)kRequests * 65536)
            state.SkipWithError("a body went missing");
    }
    curl_easy_cleanup(e);
}
BENCHMARK(BM_Get100PlainEasy)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
