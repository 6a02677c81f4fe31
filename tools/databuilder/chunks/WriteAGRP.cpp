// Audio groups chunk "AGRP": per group a record whose one word is the offset of its name. Group
// 0 is the data file's own; the others name the groups of audio group files. A group k >= 1
// may carry an "audio" list of its own: the entries of its file "audiogroup<k>.dat"
// (DataBuilder_BuildAudioGroups).
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

bool DataBuilder_WriteAGRP(CBuildContext& ctx, CChunkBuffer& out)
{
    if (!ctx.NewAudio())
        ctx.Warn("audioGroups", "not used by the runner; only the newer audio engine (options.newAudio) reads "
                                "audio groups");
    CJsonArray list(ctx, ctx.Section("audioGroups"), "audioGroups");
    std::vector<std::string> groupNames;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = list.ObjectAt(i);
        groupNames.push_back(o.RequireString("name"));
        if (i == 0)
            o.Forbid("audio", "group 0 uses the data file's own \"audio\"");
        else
            o.Array("audio", false);
        o.Finish();
    }
    if (ctx.Failed())
        return false;
    std::vector<int> records = out.PutOffsetList(groupNames.size(), "AGRP");
    for (size_t i = 0; i < groupNames.size(); ++i)
    {
        out.Bind(records[i]);
        out.PutText(groupNames[i], "AGRP[" + std::to_string(i) + "].name");
    }
    return true;
}
