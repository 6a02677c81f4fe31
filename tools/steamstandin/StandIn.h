// The stand-in client library's shared state: the user, statistics and leaderboards read from
// the state file, the log of calls, and the queue of callbacks and call results that the next
// SteamAPI_RunCallbacks delivers in the order they were made.
#pragma once

#include "services/steam/SteamApi.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace standin {

struct SEntry {
    uint64_t id = 0;
    int32_t score = 0;
    int32_t rank = 0;
    std::vector<int32_t> details;
};

struct SBoard {
    std::string name;
    std::vector<SEntry> entries; // by rank
};

// A workshop item; state holds the client's item bits (1 subscribed, 2 legacy, 4 installed, 8
// needs update, 16 downloading, 32 download pending).
struct SItem {
    uint64_t id = 0;
    uint32_t app = 0;
    uint32_t state = 0;
    std::string folder; // a legacy item's is the path of its file
    uint64_t downloaded = 0;
    uint64_t total = 0;
    std::string title;
};

struct SState {
    uint32_t appId = 0;
    uint64_t userId = 0;
    std::string userName;
    bool loggedOn = true;
    std::map<uint64_t, std::string> personas;
    std::string language = "english";
    std::string languages = "english";
    std::map<std::string, double> stats;
    std::map<std::string, bool> achievements;
    std::vector<SBoard> boards; // handle = index + 1
    std::string cloudDir;
    std::vector<SItem> items;
    // What GetItemUpdateProgress reports: status, bytes processed, bytes total.
    int32_t updateStatus = 0;
    uint64_t updateProcessed = 0;
    uint64_t updateTotal = 0;
    bool failInitSafe = false;
    // Calls whose next result fails, one name per failure.
    std::vector<std::string> ioFailure;
};

extern SState g_state;

// Reads the state file named by STEAM_STANDIN_STATE (defaults when unset or unreadable); the
// application id falls back to "steam_appid.txt" beside the executable.
void LoadState();
// Appends one line to the call log: the method and its arguments.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether the state lists the call as failing; the listing is used up.
bool TakeFailure(const char* call);

// Queues a callback record for every object registered for its number.
void QueueCallback(int number, const void* record, size_t size);
// Queues the result of a new asynchronous call; the call's handle (never 0). The result fails
// (I/O failure) when the state lists the call.
SteamAPICall_t QueueResult(const char* call, int number, const void* record, size_t size);

template <class T>
SteamAPICall_t Result(const char* call, const T& record)
{
    return QueueResult(call, T::k_iCallback, &record, sizeof record);
}

// The client and its interfaces.
ISteamClient* Client();
ISteamRemoteStorage* RemoteStorage();
ISteamScreenshots* Screenshots();
ISteamUGC* UGC();

} // namespace standin
