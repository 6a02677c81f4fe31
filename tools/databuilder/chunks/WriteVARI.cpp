// Variables chunk "VARI" for the bytecode mode. Format 15: a header {global count,
// instance count, local count}, then entries {name, scope kind, variable id, R, first
// reference} to the end of the chunk. Format 14: entries {name, R, first reference}.
// The chains patch the low 28 bits of each operand (29 bits before format 15).
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "ReferenceChain.h"

#include <string>

namespace
{
constexpr uint32_t kChainMask = 0x0FFFFFFFu;
constexpr uint32_t kOldChainMask = 0x1FFFFFFFu;
} // namespace

bool DataBuilder_WriteVARI(CBuildContext& ctx, CChunkBuffer& out)
{
    bool v15 = ctx.FormatVersion() >= 15;
    CJsonObject section(ctx, ctx.Section("variables"), "variables");
    if (v15)
    {
        out.PutCount(static_cast<uint32_t>(section.Int("globalCount", 0, 0)), "VARI.globalCount");
        out.PutCount(static_cast<uint32_t>(section.Int("instanceCount", 0, 0)), "VARI.instanceCount");
        out.PutCount(static_cast<uint32_t>(section.Int("localCount", 0, 0)), "VARI.localCount");
    }
    else
    {
        const char* reason = "the variables chunk has no header at format version 14";
        section.Forbid("globalCount", reason);
        section.Forbid("instanceCount", reason);
        section.Forbid("localCount", reason);
    }
    CJsonArray entries = section.Array("entries", true);
    for (int i = 0; i < entries.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject e = entries.ObjectAt(i);
        std::string field = "VARI[" + std::to_string(i) + "]";
        out.PutText(e.RequireString("name"), field + ".name");
        if (v15)
        {
            out.PutS32(e.RequireInt("scope"));
            out.PutS32(e.RequireInt("id"));
        }
        else
        {
            e.Forbid("scope", "not stored at format version 14");
            e.Forbid("id", "not stored at format version 14");
        }
        CJsonArray refs = e.Array("references", false);
        DataBuilder_PutReferenceChain(ctx, out, refs, v15 ? kChainMask : kOldChainMask, field);
        e.Finish();
    }
    section.Finish();
    return !ctx.Failed();
}
