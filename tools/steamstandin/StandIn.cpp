// The stand-in client library's C entry points: the session, callback and call-result
// registration, the pump that delivers what was queued since the last pump, and the two test
// entry points: StandIn_Trigger raises a client event, StandIn_CallLog gives the calls made.

#include "StandIn.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace standin {

namespace {

struct SDelivery {
    bool isResult;
    int number;
    SteamAPICall_t call;
    bool ioFailure;
    std::vector<uint8_t> record;
};

std::vector<SDelivery> s_queue;
std::vector<std::pair<CCallbackBase*, int>> s_callbacks;
std::map<SteamAPICall_t, CCallbackBase*> s_results;
SteamAPICall_t s_nextCall = 1;
std::string s_log;
std::string s_taken;
bool s_running = false;

} // namespace

void Log(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    s_log += line;
    s_log += '\n';
}

void QueueCallback(int number, const void* record, size_t size)
{
    const uint8_t* p = (const uint8_t*)record;
    s_queue.push_back({false, number, 0, false, std::vector<uint8_t>(p, p + size)});
}

SteamAPICall_t QueueResult(const char* call, int number, const void* record, size_t size)
{
    const uint8_t* p = (const uint8_t*)record;
    const SteamAPICall_t handle = s_nextCall++;
    s_queue.push_back({true, number, handle, TakeFailure(call), std::vector<uint8_t>(p, p + size)});
    return handle;
}

} // namespace standin

using namespace standin;

extern "C" {

bool SteamAPI_InitSafe()
{
    LoadState();
    Log("SteamAPI_InitSafe");
    s_running = !g_state.failInitSafe;
    return s_running;
}

bool SteamAPI_Init() { return SteamAPI_InitSafe(); }

ISteamClient* SteamClient() { return s_running ? Client() : nullptr; }

HSteamUser SteamAPI_GetHSteamUser() { return 1; }

HSteamPipe SteamAPI_GetHSteamPipe() { return 1; }

void SteamAPI_RunCallbacks()
{
    // What a delivery queues waits for the next pump.
    std::vector<SDelivery> now;
    now.swap(s_queue);
    for (SDelivery& d : now) {
        if (d.isResult) {
            auto it = s_results.find(d.call);
            if (it == s_results.end())
                continue;
            CCallbackBase* target = it->second;
            s_results.erase(it);
            target->Run(d.record.data(), d.ioFailure, d.call);
            continue;
        }
        const auto registered = s_callbacks;
        for (const auto& [callback, number] : registered) {
            const bool still = std::find(s_callbacks.begin(), s_callbacks.end(), std::make_pair(callback, number))
                != s_callbacks.end();
            if (number == d.number && still)
                callback->Run(d.record.data());
        }
    }
}

void SteamAPI_Shutdown()
{
    Log("SteamAPI_Shutdown");
    s_running = false;
    s_queue.clear();
    s_callbacks.clear();
    s_results.clear();
}

void SteamAPI_RegisterCallback(CCallbackBase* callback, int number)
{
    Log("SteamAPI_RegisterCallback %d", number);
    s_callbacks.emplace_back(callback, number);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback)
{
    s_callbacks.erase(std::remove_if(s_callbacks.begin(), s_callbacks.end(),
                                     [callback](const auto& c) { return c.first == callback; }),
                      s_callbacks.end());
}

void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call) { s_results[call] = callback; }

void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    auto it = s_results.find(call);
    if (it != s_results.end() && it->second == callback)
        s_results.erase(it);
}

// Raises a client event at the next pump: "overlay" (a: active), "statsReceived" and
// "statsStored" (a: game id, b: result), "screenshot", "itemSubscribed", "itemUnsubscribed"
// and "itemInstalled" (a: application id, b: published file id; the item is installed from then
// on). False for another name.
bool StandIn_Trigger(const char* name, int64_t a, int64_t b)
{
    const std::string n = name ? name : "";
    if (n == "overlay") {
        GameOverlayActivated_t r{(uint8_t)(a != 0)};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "statsReceived") {
        UserStatsReceived_t r{(uint64_t)a, (int32_t)b, CSteamID(g_state.userId)};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "statsStored") {
        UserStatsStored_t r{(uint64_t)a, (int32_t)b};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "screenshot") {
        ScreenshotRequested_t r{};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "itemSubscribed") {
        RemoteStoragePublishedFileSubscribed_t r{(PublishedFileId_t)b, (AppId_t)a};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "itemUnsubscribed") {
        RemoteStoragePublishedFileUnsubscribed_t r{(PublishedFileId_t)b, (AppId_t)a};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else if (n == "itemInstalled") {
        for (SItem& item : g_state.items)
            if (item.id == (uint64_t)b)
                item.state |= 4;
        ItemInstalled_t r{(AppId_t)a, (PublishedFileId_t)b};
        QueueCallback(r.k_iCallback, &r, sizeof r);
    } else {
        return false;
    }
    return true;
}

// The calls made since the last look, one line each; the text stays valid until the next look.
const char* StandIn_CallLog()
{
    s_taken.swap(s_log);
    s_log.clear();
    return s_taken.c_str();
}

} // extern "C"
