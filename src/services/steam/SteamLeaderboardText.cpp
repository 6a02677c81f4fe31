// The entries text of a leaderboard download. Names come from the client and are cut before
// escaping, so a line never exceeds what the longest name, two numbers and 64 detail values
// need; the text itself grows as it must.

#include "services/steam/SteamLeaderboardRecord.h"

#include "core/Base64.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t NAME_CUT = 128;

// The name cut to NAME_CUT bytes (never inside a UTF-8 sequence), with '"' and '\' escaped.
void AppendEscapedName(std::string& out, const char* name)
{
    if (!name)
        return;
    size_t n = strnlen(name, NAME_CUT + 1);
    if (n > NAME_CUT) {
        n = NAME_CUT;
        // Back off continuation bytes and the lead byte they belong to.
        while (n > 0 && ((unsigned char)name[n] & 0xC0) == 0x80)
            --n;
    }
    for (size_t i = 0; i < n; ++i) {
        if (name[i] == '"' || name[i] == '\\')
            out += '\\';
        out += name[i];
    }
}

void AppendDetails(std::string& out, const SLeaderboardDetailsRecord& details, int count)
{
    uint8_t bytes[LB_MAX_DETAILS * 4];
    for (int i = 0; i < count; ++i) {
        const uint32_t v = (uint32_t)details.values[i];
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = (uint8_t)(v >> (8 * b));
    }
    char text[(LB_MAX_DETAILS * 4 + 2) / 3 * 4 + 1];
    base64_encode(bytes, (size_t)count * 4, text);
    out += text;
}

} // namespace

std::string Steam_LeaderboardEntriesText(const SLeaderboardDownloadRecord& record, PFN_PersonaName nameOf)
{
    const int count = std::clamp(record.count, 0, LB_MAX_ENTRIES);
    std::string out = "{\n\"entries\": [\n";
    out.reserve(out.size() + (size_t)count * 128);
    char numbers[64];
    for (int i = 0; i < count; ++i) {
        const SLeaderboardEntryRecord& e = record.entries[i];
        const int details = std::clamp(record.details[i].count, 0, LB_MAX_DETAILS);
        out += "{ \"name\":\"";
        AppendEscapedName(out, nameOf ? nameOf(e.steamId) : nullptr);
        snprintf(numbers, sizeof numbers, "\" , \"score\":%d , \"rank\":%d", e.score, e.globalRank);
        out += numbers;
        if (details > 0) {
            out += ", \"data\":\"";
            AppendDetails(out, record.details[i], details);
            out += "\" }";
        } else {
            out += " }";
        }
        out += i + 1 < count ? ",\n" : "\n";
    }
    out += "]}";
    return out;
}
