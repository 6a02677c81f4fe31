// Scripts chunk "SCPT": one record {name, code index} per script slot; a null entry
// in the description leaves its slot empty (offset 0) so later indices keep theirs.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
// Collects the "scripts" section into a vector of these records, then writes the chunk from that
// vector once reading has succeeded. Two passes are needed because the offset list goes out first
// and must be told which slots are filled. Description index, vector index and slot index stay the
// same number throughout.
struct SScript
{
    bool present = false;
    bool noName = false;
    std::string name;
    int32_t code = 0;
};
} // namespace

bool DataBuilder_WriteSCPT(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("scripts"), "scripts");
    std::vector<SScript> scripts(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject s = list.ObjectAt(i);
        SScript& script = scripts[i];
        script.present = true;
        script.name = s.NullableString("name", script.noName);
        script.code = s.RequireInt("code");
        // Checked while the JSON path is still at hand, so a bad index can be reported against its
        // own field.
        ctx.CheckCodeIndex(s.Field("code"), script.code, false);
        s.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const auto& item : scripts)
        present.push_back(item.present);
    std::vector<int> records = out.PutOffsetList(present, "SCPT");
    for (size_t i = 0; i < scripts.size(); ++i)
    {
        if (!scripts[i].present)
            continue;
        std::string field = "SCPT[" + std::to_string(i) + "]";
        // Labels are looked up by slot, not by filled slot: with {A, null, B}, B binds records[2].
        out.Bind(records[i]);
        if (scripts[i].noName)
            out.PutNullOffset(field + ".name");
        else
            out.PutText(scripts[i].name, field + ".name");
        out.PutIndex(scripts[i].code, field + ".code");
    }
    return true;
}
