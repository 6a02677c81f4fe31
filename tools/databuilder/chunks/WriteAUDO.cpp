// Audio data chunk "AUDO": a count, then per entry the offset of {byte length, the file's
// bytes} (0 for a null entry). Section "audio": [{file} | {hex} | null], a file relative to
// the description's folder or the bytes as hex digits.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
bool ReadEntry(CBuildContext& ctx, CJsonObject& o, std::vector<uint8_t>& bytes)
{
    if (o.Has("file"))
    {
        const std::string name = o.RequireString("file");
        o.Forbid("hex", "not allowed with \"file\"");
        if (ctx.Failed())
            return false;
        const std::string path = name.empty() || name[0] == '/' ? name : ctx.BaseDir() + "/" + name;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return ctx.Fail(o.Field("file"), "cannot read " + path);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return true;
    }
    const std::string hex = o.RequireString("hex");
    if (ctx.Failed())
        return false;
    if (!JsonReader_ParseHex(hex, bytes))
        return ctx.Fail(o.Field("hex"), "expected pairs of hex digits");
    return true;
}
} // namespace

bool DataBuilder_WriteAUDO(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("audio"), "audio");
    std::vector<std::vector<uint8_t>> entries(static_cast<size_t>(list.Size()));
    std::vector<bool> present(entries.size(), false);
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        present[i] = ReadEntry(ctx, o, entries[i]);
        o.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<int> records = out.PutOffsetList(present, "AUDO");
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!present[i])
            continue;
        out.Bind(records[i]);
        out.PutCount(static_cast<uint32_t>(entries[i].size()), "AUDO[" + std::to_string(i) + "].length");
        out.PutBytes(entries[i].data(), entries[i].size());
        out.Align4();
    }
    return true;
}
