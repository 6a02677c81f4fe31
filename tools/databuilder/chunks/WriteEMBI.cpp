// Embedded images chunk "EMBI": version 1, a count, then per image the offsets of its name
// (a pooled text) and of its texture-page entry. Section "embeddedImages": [{name, image
// (as in "textures"), group}].
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "TexturePages.h"

#include <string>
#include <vector>

bool DataBuilder_WriteEMBI(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("embeddedImages"), "embeddedImages");
    std::vector<std::pair<std::string, int>> images;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = list.ObjectAt(i);
        const std::string name = o.RequireString("name");
        const int label = ctx.Failed() ? -1 : ctx.Shared<CTexturePages>().AddEntry(ctx, o);
        o.Finish();
        images.emplace_back(name, label);
    }
    if (ctx.Failed())
        return false;
    out.Put32(1);
    out.PutCount(static_cast<uint32_t>(images.size()), "EMBI.count");
    for (size_t i = 0; i < images.size(); ++i)
    {
        const std::string field = "EMBI[" + std::to_string(i) + "]";
        out.PutText(images[i].first, field + ".name");
        out.PutOffset(images[i].second, 0, field + ".entry");
    }
    return true;
}
