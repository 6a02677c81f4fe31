// Languages chunk "LANG": the string identifiers, then per language its name, its
// region and one text per identifier, in identifier order.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// Reads the identifiers and the languages into memory and only then writes, so an error in the
// description returns before anything is put in the chunk. The identifiers are read first because
// their number decides how many texts a language must have. A text carries no key of its own:
// texts[k] belongs to ids[k], in the description as well as in the chunk.
struct SLanguage
{
    std::string name;
    std::string region;
    std::vector<std::string> texts;
};
} // namespace

bool DataBuilder_WriteLANG(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonObject section(ctx, ctx.Section("languages"), "languages");
    std::vector<std::string> ids;
    std::set<std::string> seen;
    CJsonArray idList = section.Array("ids", true);
    for (int i = 0; i < idList.Size() && !ctx.Failed(); ++i)
    {
        std::string id = idList.StringAt(i);
        // The insert reports false in second when the identifier is already in the set. The
        // failure test stands first so that the result of a failed read is not reported as a
        // duplicate.
        if (!ctx.Failed() && !seen.insert(id).second)
            return ctx.Fail(idList.ItemPath(i), "identifier \"" + id + "\" is given twice");
        ids.push_back(id);
    }
    std::vector<SLanguage> languages;
    CJsonArray list = section.Array("list", true);
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject l = list.ObjectAt(i);
        SLanguage lang;
        lang.name = l.RequireString("name");
        lang.region = l.String("region", "");
        CJsonArray texts = l.Array("texts", true);
        // With 3 identifiers, a language with 2 or 4 texts is refused. The chunk stores no text
        // count per language, so a wrong number would shift all that follows.
        if (!ctx.Failed() && texts.Size() != static_cast<int>(ids.size()))
            return ctx.Fail(texts.Path(), "expected " + std::to_string(ids.size()) + " texts (one per identifier), got " +
                                              std::to_string(texts.Size()));
        for (int k = 0; k < texts.Size() && !ctx.Failed(); ++k)
            lang.texts.push_back(texts.StringAt(k));
        l.Finish();
        languages.push_back(lang);
    }
    // The last exit before output starts; both loops above only stop on a failure and leave the
    // return to this test.
    if (!section.Finish())
        return false;

    out.Put32(0); // not used
    out.PutCount(static_cast<uint32_t>(languages.size()), "LANG.languages.count");
    out.PutCount(static_cast<uint32_t>(ids.size()), "LANG.ids.count");
    for (size_t i = 0; i < ids.size(); ++i)
        out.PutText(ids[i], "LANG.ids[" + std::to_string(i) + "]");
    for (size_t i = 0; i < languages.size(); ++i)
    {
        std::string field = "LANG.languages[" + std::to_string(i) + "]";
        out.PutText(languages[i].name, field + ".name");
        out.PutText(languages[i].region, field + ".region");
        for (size_t k = 0; k < languages[i].texts.size(); ++k)
            out.PutText(languages[i].texts[k], field + ".texts[" + std::to_string(k) + "]");
    }
    return true;
}
