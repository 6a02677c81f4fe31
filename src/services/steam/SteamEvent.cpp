// Steam event maps: numbers are reals, texts strings and 64-bit ids int64 values.

#include "services/steam/SteamEvent.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "platform/AsyncMapEvent.h"
#include "platform/HttpRequest.h"

// Builds the ds map of one Steam event and queues it, and draws request ids from the HTTP counter
// under the data-structure lock. The constructor makes the map, the setters fill it through its
// id, and Raise gives it away. Raise comes last, since the object has no map afterwards.
int Steam_NextRequestId()
{
    DS_AutoMutex lock;
    return g_HTTP_ID++;
}

// No destructor frees the map, so a map that is not raised must be passed on through Id(), as the
// leaderboard download does.
CSteamEventMap::CSteamEventMap() : m_map(CreateDsMap(0)) {}

void CSteamEventMap::Number(const char* key, double value) { AddToDsMap(m_map, key, value); }

void CSteamEventMap::Text(const char* key, const char* text) { AddToDsMap(m_map, key, text ? text : ""); }

void CSteamEventMap::Int64(const char* key, int64_t value)
{
    RValue v;
    RV_SetInt64(&v, value);
    Add(key, v);
}

void CSteamEventMap::List(const char* key, int32_t list)
{
    RValue v;
    v.val = list;
    v.flags = 0;
    v.kind = DS_MARK_LIST;
    Add(key, v);
}

void CSteamEventMap::Add(const char* key, const RValue& value)
{
    DS_AutoMutex lock;
    CDS_Map* map = GetDsMap(m_map);
    if (!map)
        return;
    RValue k;
    RV_Clear(&k);
    KZSetString(&k, key);
    map->Add(&k, &value);
    FREE_RValue(&k);
}

void CSteamEventMap::Raise()
{
    CreateAsynEventWithDSMap(m_map, EVENT_STEAM);
    // Forgetting the id keeps later calls on this object away from a map the async pass now owns.
    m_map = -1;
}
