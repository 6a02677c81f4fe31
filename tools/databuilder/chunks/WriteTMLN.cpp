// Timelines chunk "TMLN": per timeline its name and moments {step, action list}.
// Steps must be ascending without duplicates: the runner looks moments up by binary
// search and never sorts them, so an unsorted description is refused here.
#include "ActionList.h"
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
// Turns the "timelines" section into chunk records in two passes: read and validate everything,
// then write. Each timeline becomes a name, a moment count, a table of step and list offset pairs,
// and after that table the action lists themselves. Labels tie the two parts together, since an
// offset is put before the list it points at has a position.
struct SMoment
{
    int32_t step = 0;
    int32_t code = 0;
};

struct STimeline
{
    bool present = false;
    std::string name;
    std::vector<SMoment> moments;
};
} // namespace

bool DataBuilder_WriteTMLN(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("timelines"), "timelines");
    std::vector<STimeline> timelines(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject t = list.ObjectAt(i);
        STimeline& tl = timelines[i];
        tl.present = true;
        tl.name = t.RequireString("name");
        CJsonArray moments = t.Array("moments", true);
        for (int k = 0; k < moments.Size() && !ctx.Failed(); ++k)
        {
            CJsonObject m = moments.ObjectAt(k);
            SMoment moment;
            moment.step = m.RequireInt("step", 0);
            moment.code = m.RequireInt("code");
            ctx.CheckCodeIndex(m.Field("code"), moment.code, false);
            m.Finish();
            // Comparing with the last stored moment is enough, as the earlier ones already passed
            // this test. Steps 0, 10, 10 fail at the third, because 10 <= 10. The failure test
            // comes first so that a step from a failed read is not judged.
            if (!ctx.Failed() && !tl.moments.empty() && moment.step <= tl.moments.back().step)
                return ctx.Fail(m.Field("step"), "steps must be ascending without duplicates");
            tl.moments.push_back(moment);
        }
        t.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const auto& item : timelines)
        present.push_back(item.present);
    std::vector<int> records = out.PutOffsetList(present, "TMLN");
    for (size_t i = 0; i < timelines.size(); ++i)
    {
        const STimeline& tl = timelines[i];
        if (!tl.present)
            continue;
        std::string field = "TMLN[" + std::to_string(i) + "]";
        out.Bind(records[i]);
        out.PutText(tl.name, field + ".name");
        out.PutCount(static_cast<uint32_t>(tl.moments.size()), field + ".moments.count");
        // One label per moment of this timeline, in moment order; the second loop binds them by
        // the same index k.
        std::vector<int> lists;
        for (size_t k = 0; k < tl.moments.size(); ++k)
        {
            lists.push_back(ctx.Labels().New());
            std::string mfield = field + ".moments[" + std::to_string(k) + "]";
            out.PutS32(tl.moments[k].step);
            out.PutOffset(lists.back(), 0, mfield + ".list");
        }
        // Needs its own loop: an action list written inside the first one would land between two
        // table entries and break up the run of step and offset pairs. Two moments give step 0,
        // offset 0, step 1, offset 1, list 0, list 1.
        for (size_t k = 0; k < tl.moments.size(); ++k)
        {
            out.Bind(lists[k]);
            DataBuilder_PutActionList(ctx, out, tl.moments[k].code,
                                      field + ".moments[" + std::to_string(k) + "]");
        }
    }
    return true;
}
