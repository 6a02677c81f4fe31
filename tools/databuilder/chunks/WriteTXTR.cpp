// Texture pages chunk "TXTR": a count and one offset per page record; a record is the flags
// (bit 0: the page follows the global texture scale) and the offset of the page's texture
// data ("RAW " or PNG), which follows the records.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "TexturePages.h"

#include <string>

bool DataBuilder_WriteTXTR(CBuildContext& ctx, CChunkBuffer& out)
{
    CTexturePages& pages = ctx.Shared<CTexturePages>();
    if (!pages.Pack(ctx))
        return false;
    const auto& list = pages.Pages();
    std::vector<int> records = out.PutOffsetList(list.size(), "TXTR");
    std::vector<int> blobs;
    for (size_t i = 0; i < list.size(); ++i)
    {
        out.Bind(records[i]);
        out.Put32(pages.Group(list[i].group).scaled ? 1u : 0u);
        blobs.push_back(ctx.Labels().New());
        out.PutOffset(blobs.back(), 0, "TXTR[" + std::to_string(i) + "].image");
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        out.Bind(blobs[i]);
        out.PutBytes(list[i].blob.data(), list[i].blob.size());
        out.Align4();
    }
    return true;
}
