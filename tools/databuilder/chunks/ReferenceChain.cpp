// Reference chains. Distances are byte distances between instruction positions and
// may be negative (the chain follows the description's order). The operand words
// live in the code chunk, whose position is known only at layout time, so the
// distances are queued as patches; the layout step refuses an operand that two
// chains would both patch.
#include "ReferenceChain.h"

#include "BuildContext.h"
#include "JsonReader.h"

#include <vector>

namespace
{
struct SRef
{
    int label = -1;
    int64_t at = 0; // from the label: entry addend + position of the instruction
};
} // namespace

bool DataBuilder_PutReferenceChain(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& refs, uint32_t mask,
                                   const std::string& field)
{
    const std::vector<SCodeEntryInfo>& code = ctx.Shared<SCodeEntries>().entries;
    std::vector<SRef> chain;
    for (int i = 0; i < refs.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject r = refs.ObjectAt(i);
        int32_t entry = r.RequireInt("code", 0);
        int32_t at = r.RequireInt("at", 0);
        r.Finish();
        if (ctx.Failed())
            return false;
        if (entry >= static_cast<int32_t>(code.size()))
            return ctx.Fail(r.Field("code"), "no code entry " + std::to_string(entry) + " in \"code\"");
        const SCodeEntryInfo& info = code[entry];
        // The instruction and its operand word must both lie inside the bytecode.
        if (at % 4 != 0 || static_cast<int64_t>(at) + 8 > info.length)
            return ctx.Fail(r.Field("at"), "must be the position (a multiple of 4) of an instruction with an "
                                           "operand inside the bytecode of code entry " + std::to_string(entry));
        chain.push_back({info.bytecodeLabel, static_cast<int64_t>(info.addend) + at});
    }
    out.PutCount(static_cast<uint32_t>(chain.size()), field + ".references.count");
    if (chain.empty())
    {
        out.PutNullOffset(field + ".references");
        return true;
    }
    out.PutOffset(chain[0].label, static_cast<int32_t>(chain[0].at), field + ".references");
    for (size_t k = 0; k < chain.size(); ++k)
    {
        SDeferredPatch p;
        p.target = chain[k].label;
        p.targetAddend = chain[k].at + 4;
        p.mask = mask;
        if (k + 1 < chain.size())
        {
            p.from = chain[k].label;
            p.fromAddend = chain[k].at;
            p.to = chain[k + 1].label;
            p.toAddend = chain[k + 1].at;
        }
        p.field = refs.ItemPath(static_cast<int>(k));
        ctx.AddPatch(p);
    }
    return true;
}
