// Header chunk "GEN8": format version, identity, initial window, flags, the room
// order and the game speed. The header grows with the version: the display name from
// version 10, two unused 64-bit words from 11 and 12, the Steam id from 13, the
// debugger port from 14; the room order follows them (at byte 100, 104, 112, 120, 124
// or 128) with ten unused words, and from version 14 the game speed ends the header.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int32_t kFirstInstanceId = 100000; // ids below name objects, not instances
constexpr uint32_t kNewFormatToolVersion = 2; // word 11 above 1 selects the new format
constexpr uint32_t kOldFormatToolVersion = 1;

bool ReadGuid(CBuildContext& ctx, CJsonObject& header, uint8_t guid[16])
{
    std::string text = header.String("guid", std::string(32, '0'));
    if (ctx.Failed())
        return false;
    std::vector<uint8_t> bytes;
    if (text.size() != 32 || !JsonReader_ParseHex(text, bytes))
        return ctx.Fail(header.Field("guid"), "expected 32 hex digits");
    std::copy(bytes.begin(), bytes.end(), guid);
    return true;
}
} // namespace

bool DataBuilder_WriteGEN8(CBuildContext& ctx, CChunkBuffer& out)
{
    if (ctx.Section("header") == nullptr)
        return ctx.Fail("header", "missing");
    CJsonObject header(ctx, ctx.Section("header"), "header");
    int version = header.Int("formatVersion", 15, kOldestFormatVersion, 15); // read up front by the context
    header.Bool("newFormat", true);
    bool debug = header.Bool("debug", false);
    std::string config = header.String("configName", "Default");
    std::string project = header.RequireString("projectName");
    if (version < 10)
        header.Forbid("displayName", "the header has a display name from format version 10");
    if (version < 13)
        header.Forbid("steamAppId", "the header has a Steam id from format version 13");
    if (version < 14)
    {
        header.Forbid("debuggerPort", "the header has a debugger port from format version 14");
        header.Forbid("gameSpeed", "the header has a game speed from format version 14");
    }
    std::string display = header.String("displayName", project);
    uint32_t gameId = header.Word("gameId", 0);
    header.Unused("guid", "nothing sets it in its place (game_guid is an empty text)");
    uint8_t guid[16] = {};
    ReadGuid(ctx, header, guid);
    int32_t width = header.Int("windowWidth", 640, 1);
    int32_t height = header.Int("windowHeight", 480, 1);
    uint32_t flags = header.Word("flags", 0);
    uint32_t steamAppId = header.Word("steamAppId", 0);
    int32_t debuggerPort = header.Int("debuggerPort", 6502, 0, 65535);

    int32_t placedMax = ctx.MaxInstanceId() > 0 ? ctx.MaxInstanceId() : kFirstInstanceId;
    int32_t lastInstanceId = header.Int("lastInstanceId", placedMax, kFirstInstanceId);
    if (!ctx.Failed() && lastInstanceId < ctx.MaxInstanceId())
        return ctx.Fail(header.Field("lastInstanceId"),
                        "must be at least the largest placed instance id " + std::to_string(ctx.MaxInstanceId()));
    int32_t lastTileId = header.Int("lastTileId", ctx.MaxTileId(), 0);
    if (!ctx.Failed() && lastTileId < ctx.MaxTileId())
        return ctx.Fail(header.Field("lastTileId"),
                        "must be at least the largest placed tile id " + std::to_string(ctx.MaxTileId()));

    // The room order: by default every room in index order.
    std::vector<int32_t> order;
    if (header.Has("roomOrder"))
    {
        CJsonArray list = header.Array("roomOrder", false);
        for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
        {
            int32_t room = list.IntAt(i, 0);
            if (!ctx.Failed() && !ctx.SectionSlotUsed("rooms", room))
                return ctx.Fail(list.ItemPath(i), "room " + std::to_string(room) + " is not in \"rooms\"");
            order.push_back(room);
        }
        if (!ctx.Failed() && order.empty() && ctx.SectionLength("rooms") > 0)
            return ctx.Fail(header.Field("roomOrder"), "must name at least one room");
    }
    else
    {
        for (int i = 0; i < ctx.SectionLength("rooms"); ++i)
            if (ctx.SectionSlotUsed("rooms", i))
                order.push_back(i);
    }
    if (!ctx.NewFormat())
        header.Unused("gameSpeed", "in the old format each room's speed sets the game's speed");
    float gameSpeed = header.Float("gameSpeed", 60.0f);
    if (!ctx.Failed() && gameSpeed < 0.0f)
        return ctx.Fail(header.Field("gameSpeed"), "must not be negative");
    if (!header.Finish())
        return false;

    uint32_t word0 = (debug ? 1u : 0u) | (static_cast<uint32_t>(ctx.FormatVersion()) << 8);
    out.Put32(word0);                       // 0: debug flag, format version
    out.Put32(0);                           // 4: not used
    out.PutText(config, "GEN8.configName"); // 8
    out.PutS32(lastInstanceId);             // 12
    out.PutS32(lastTileId);                 // 16
    out.Put32(gameId);                      // 20
    out.PutBytes(guid, sizeof guid);        // 24..39
    out.PutText(project, "GEN8.projectName");                                // 40
    out.Put32(ctx.NewFormat() ? kNewFormatToolVersion : kOldFormatToolVersion); // 44
    out.PutZeros(12);                       // 48..59: not used
    out.PutS32(width);                      // 60
    out.PutS32(height);                     // 64
    out.Put32(flags);                       // 68
    out.PutZeros(28);                       // 72..99: checksum, digest, time stamp (not read)
    if (version >= 10)
        out.PutText(display, "GEN8.displayName"); // 100
    if (version >= 11)
        out.PutZeros(8);                    // 104: a 64-bit word, not read
    if (version >= 12)
        out.PutZeros(8);                    // 112: a 64-bit word, not read
    if (version >= 13)
        out.Put32(steamAppId);              // 120
    if (version >= 14)
        out.PutS32(debuggerPort);           // 124
    out.PutCount(static_cast<uint32_t>(order.size()), "GEN8.roomOrder.count"); // 100 .. 128
    for (size_t i = 0; i < order.size(); ++i)
        out.PutIndex(order[i], "GEN8.roomOrder[" + std::to_string(i) + "]");
    out.PutZeros(40);                       // ten unused words
    if (version >= 14)
        out.PutF32(gameSpeed);              // 43 + R
    return true;
}
