// Texture-page entries chunk "TPAG": the entries of every writer, packed onto pages here. The
// chunk is a count and one offset per entry, then the records: eleven 16-bit fields (x, y, w,
// h on the page; x and y offset in the untrimmed image; crop w and h (the size before the page scale); untrimmed w and h; the
// page's index in "TXTR"), each padded to 24 bytes.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "TexturePages.h"

#include <string>

bool DataBuilder_PrepareTPAG(CBuildContext& ctx) { return ctx.Shared<CTexturePages>().ReadSection(ctx); }

bool DataBuilder_WriteTPAG(CBuildContext& ctx, CChunkBuffer& out)
{
    CTexturePages& pages = ctx.Shared<CTexturePages>();
    if (!pages.Pack(ctx))
        return false;
    const auto& entries = pages.Entries();
    out.PutCount(static_cast<uint32_t>(entries.size()), "TPAG.count");
    for (size_t i = 0; i < entries.size(); ++i)
        out.PutOffset(entries[i].label, 0, "TPAG[" + std::to_string(i) + "]");
    for (const STexturePageEntry& e : entries)
    {
        out.Bind(e.label);
        const int fields[11] = {e.x, e.y, e.image.width, e.image.height, e.xOffset, e.yOffset, e.cropW,
                                e.cropH, e.untrimmedW, e.untrimmedH, e.page};
        for (int f : fields)
            out.Put16(static_cast<uint16_t>(f));
        out.PutZeros(2);
    }
    return true;
}
