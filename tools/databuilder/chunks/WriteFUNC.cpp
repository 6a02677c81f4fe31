// Functions chunk "FUNC" for the bytecode mode: entries {name, R, first reference}
// whose chains get the whole operand word replaced by the function's call index.
// Format 15 counts the entries first and ends with the local-names block {n, n x
// {local count c, function name, c x {index, local name}}}, which the runner reads
// right after the entries, so it is always written (n = 0 at least). Format 14 has
// neither the count nor the block.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "ReferenceChain.h"

#include <string>

bool DataBuilder_WriteFUNC(CBuildContext& ctx, CChunkBuffer& out)
{
    bool v15 = ctx.FormatVersion() >= 15;
    CJsonObject section(ctx, ctx.Section("functions"), "functions");
    CJsonArray entries = section.Array("entries", true);
    if (v15)
        out.PutCount(static_cast<uint32_t>(entries.Size()), "FUNC.count");
    for (int i = 0; i < entries.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject e = entries.ObjectAt(i);
        std::string field = "FUNC[" + std::to_string(i) + "]";
        out.PutText(e.RequireString("name"), field + ".name");
        CJsonArray refs = e.Array("references", false);
        DataBuilder_PutReferenceChain(ctx, out, refs, 0xFFFFFFFFu, field);
        e.Finish();
    }
    if (!v15)
    {
        section.Forbid("locals", "the local-names block exists from format version 15");
        section.Finish();
        return !ctx.Failed();
    }
    CJsonArray locals = section.Array("locals", false);
    out.PutCount(static_cast<uint32_t>(locals.Size()), "FUNC.locals.count");
    for (int i = 0; i < locals.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject f = locals.ObjectAt(i);
        std::string field = "FUNC.locals[" + std::to_string(i) + "]";
        std::string function = f.RequireString("function");
        CJsonArray names = f.Array("names", true);
        out.PutCount(static_cast<uint32_t>(names.Size()), field + ".count");
        out.PutText(function, field + ".function");
        for (int k = 0; k < names.Size() && !ctx.Failed(); ++k)
        {
            std::string name = names.StringAt(k);
            out.PutS32(k); // not read by the runner
            out.PutText(name, field + ".names[" + std::to_string(k) + "]");
        }
        f.Finish();
    }
    section.Finish();
    return !ctx.Failed();
}
