// Header chunk "GEN8": format version, identity, initial window, flags, the room
// order and the game speed. Always 44 + R words, so every version-dependent field of
// versions 14 and 15 is present; the room order sits at byte 128 from version 14 on.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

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
    if (text.size() != 32)
        return ctx.Fail(header.Field("guid"), "expected 32 hex digits");
    for (int i = 0; i < 16; ++i)
    {
        int v = 0;
        for (int k = 0; k < 2; ++k)
        {
            char c = text[2 * i + k];
            int d = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0)
                return ctx.Fail(header.Field("guid"), "expected 32 hex digits");
            v = v * 16 + d;
        }
        guid[i] = static_cast<uint8_t>(v);
    }
    return true;
}
} // namespace

bool DataBuilder_WriteGEN8(CBuildContext& ctx, CChunkBuffer& out)
{
    if (ctx.Section("header") == nullptr)
        return ctx.Fail("header", "missing");
    CJsonObject header(ctx, ctx.Section("header"), "header");
    header.Int("formatVersion", 15, 14, 15); // read up front by the context
    header.Bool("newFormat", true);
    bool debug = header.Bool("debug", false);
    std::string config = header.String("configName", "Default");
    std::string project = header.RequireString("projectName");
    std::string display = header.String("displayName", project);
    uint32_t gameId = header.Word("gameId", 0);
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
    out.PutText(display, "GEN8.displayName"); // 100
    out.PutZeros(16);                       // 104..119: two 64-bit words, not read
    out.Put32(steamAppId);                  // 120
    out.PutS32(debuggerPort);               // 124
    out.PutCount(static_cast<uint32_t>(order.size()), "GEN8.roomOrder.count"); // 128
    for (size_t i = 0; i < order.size(); ++i)
        out.PutIndex(order[i], "GEN8.roomOrder[" + std::to_string(i) + "]");
    out.PutZeros(40);                       // ten unused words
    out.PutF32(gameSpeed);                  // 43 + R
    return true;
}
