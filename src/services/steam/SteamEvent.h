// The asynchronous Steam event (other event 69, ev_steam): a new ds map per result, filled key
// by key and queued for the async pass of the step, and the request ids the script sees.
#pragma once

#include "core/RValue.h"

#include <cstdint>

constexpr int EVENT_STEAM = 69;

// The next id of the shared request counter (HTTP and the other asynchronous requests draw
// from it too).
int Steam_NextRequestId();

// A map for one event; "event_type" is added by the caller in the order its event lists it.
class CSteamEventMap {
public:
    CSteamEventMap();
    void Number(const char* key, double value);
    void Text(const char* key, const char* text);
    void Int64(const char* key, int64_t value);
    // A ds list the map owns (destroyed with it).
    void List(const char* key, int32_t list);
    // Queues the event; the map belongs to the async pass from then on.
    void Raise();
    int Id() const { return m_map; }

private:
    void Add(const char* key, const RValue& value);

    int m_map;
};
