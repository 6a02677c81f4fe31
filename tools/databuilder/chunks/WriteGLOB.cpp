// Global scripts chunk "GLOB": the code indices run once at game start.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <vector>

// Reads and checks the whole list of code indices first, then writes the count and the indices in
// list order. A failed entry ends the loop and returns false ahead of the count, so nothing has
// been put in the chunk by then.
bool DataBuilder_WriteGLOB(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("globalScripts"), "globalScripts");
    std::vector<int32_t> codes;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        int32_t code = list.IntAt(i);
        ctx.CheckCodeIndex(list.ItemPath(i), code, false);
        codes.push_back(code);
    }
    if (ctx.Failed())
        return false;
    out.PutCount(static_cast<uint32_t>(codes.size()), "GLOB.count");
    for (size_t i = 0; i < codes.size(); ++i)
        out.PutIndex(codes[i], "GLOB[" + std::to_string(i) + "]");
    return true;
}
