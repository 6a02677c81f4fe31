// The record a leaderboard download fills in the buffer of its pending asynchronous request,
// and the entries text the download event carries.
#pragma once

#include <cstdint>
#include <string>

constexpr int LB_MAX_ENTRIES = 100;
constexpr int LB_MAX_DETAILS = 64;
constexpr int LB_NAME_SIZE = 128;

#pragma pack(push, 1)
struct SLeaderboardEntryRecord {
    uint64_t steamId;
    int32_t globalRank;
    int32_t score;
    int32_t detailCount; // as the client reported it
    uint64_t ugcHandle;
};
struct SLeaderboardDetailsRecord {
    int32_t count; // the values held, at most LB_MAX_DETAILS
    int32_t values[LB_MAX_DETAILS];
};
struct SLeaderboardDownloadRecord {
    uint64_t board;
    char name[LB_NAME_SIZE];
    int32_t count; // at most LB_MAX_ENTRIES
    SLeaderboardEntryRecord entries[LB_MAX_ENTRIES];
    SLeaderboardDetailsRecord details[LB_MAX_ENTRIES];
};
#pragma pack(pop)
static_assert(sizeof(SLeaderboardDownloadRecord) == 28940, "the download record's size is fixed");

// The persona name of a user id (null for none).
typedef const char* (*PFN_PersonaName)(uint64_t steamId);

// The JSON text of a download's entries: one object per entry with the user's name (double
// quotes and backslashes escaped, cut to 128 bytes first), score, rank and, when it has detail
// values, their little-endian bytes in base64 as "data".
std::string Steam_LeaderboardEntriesText(const SLeaderboardDownloadRecord& record, PFN_PersonaName nameOf);
