// String table chunk "STRG", which is also the file's one text pool: every text of
// every chunk is stored here once as {u32 byte length, bytes, NUL}, padded to 4
// bytes. The table lists the length words; records elsewhere point at the text right
// after its length word. The description's "strings" come first, in their order, so
// bytecode can name them by index.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>

bool DataBuilder_PrepareSTRG(CBuildContext& ctx)
{
    if (ctx.Section("strings") == nullptr)
        return true;
    CJsonArray list(ctx, ctx.Section("strings"), "strings");
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        std::string text = list.StringAt(i);
        if (ctx.Failed())
            break;
        if (ctx.Strings().Contains(text))
            return ctx.Fail(list.ItemPath(i), "text \"" + text + "\" is given twice");
        ctx.Strings().IndexOf(text);
    }
    return !ctx.Failed();
}

bool DataBuilder_WriteSTRG(CBuildContext& ctx, CChunkBuffer& out)
{
    CStringPool& pool = ctx.Strings();
    out.PutCount(static_cast<uint32_t>(pool.Count()), "STRG.count");
    for (int i = 0; i < pool.Count(); ++i)
        out.PutOffset(pool.Label(i), -4, "STRG[" + std::to_string(i) + "]");
    for (int i = 0; i < pool.Count(); ++i)
    {
        const std::string& text = pool.Text(i);
        out.PutCount(static_cast<uint32_t>(text.size()), "STRG[" + std::to_string(i) + "].length");
        out.Bind(pool.Label(i));
        out.PutBytes(text.data(), text.size());
        out.Put8(0);
        out.Align4();
    }
    return true;
}
