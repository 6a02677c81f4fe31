// Shaders chunk "SHDR": per shader slot an entry {name, type, eight source texts (vertex and
// fragment of four pairs), attribute count, attribute names}; a null entry in the description
// leaves its slot empty (offset 0). The GLSL texts go in the second pair, the one the runner
// compiles; the other pairs stay empty.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <string>
#include <vector>

namespace
{
struct SShader
{
    bool present = false;
    std::string name;
    int32_t type = 1;
    std::string vertex;
    std::string fragment;
    std::vector<std::string> attributes;
};

// The eight source slots: vertex 1, fragment 1, vertex 2, fragment 2, ...
constexpr int kSources = 8;
constexpr int kVertexSlot = 2;
constexpr int kFragmentSlot = 3;
} // namespace

bool DataBuilder_WriteSHDR(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("shaders"), "shaders");
    std::vector<SShader> shaders(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject s = list.ObjectAt(i);
        SShader& shader = shaders[i];
        shader.present = true;
        shader.name = s.RequireString("name");
        shader.type = s.Int("type", 1, 0, INT32_MAX);
        shader.vertex = s.RequireString("vertex");
        shader.fragment = s.RequireString("fragment");
        CJsonArray attributes = s.Array("attributes", false);
        for (int k = 0; k < attributes.Size() && !ctx.Failed(); ++k)
            shader.attributes.push_back(attributes.StringAt(k));
        s.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const auto& item : shaders)
        present.push_back(item.present);
    std::vector<int> records = out.PutOffsetList(present, "SHDR");
    for (size_t i = 0; i < shaders.size(); ++i)
    {
        const SShader& shader = shaders[i];
        if (!shader.present)
            continue;
        std::string field = "SHDR[" + std::to_string(i) + "]";
        out.Bind(records[i]);
        out.PutText(shader.name, field + ".name");
        out.PutS32(shader.type);
        for (int slot = 0; slot < kSources; ++slot)
        {
            if (slot == kVertexSlot)
                out.PutText(shader.vertex, field + ".vertex");
            else if (slot == kFragmentSlot)
                out.PutText(shader.fragment, field + ".fragment");
            else
                out.PutNullOffset(field + ".source" + std::to_string(slot + 1));
        }
        out.PutCount(static_cast<uint32_t>(shader.attributes.size()), field + ".attributes.count");
        for (size_t k = 0; k < shader.attributes.size(); ++k)
            out.PutText(shader.attributes[k], field + ".attributes[" + std::to_string(k) + "]");
    }
    return true;
}
