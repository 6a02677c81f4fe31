// Reading the "SHDR" chunk and building its shaders. The chunk body is a count and one entry
// offset per shader (0: skipped, the next shader takes the next index). An entry, in words:
// name, type (bit 31: extended), eight source texts (vertex and fragment of four pairs), the
// attribute count k and k attribute names; an extended entry then has a block count m, with
// m >= 1 four blobs {offset, size} and with m >= 2 the offsets of blobs 5 and 6 (each followed
// by a word that is not read). Offsets count from the start of the file; every one is checked
// against the file before the table is replaced, so a bad chunk leaves nothing half read.
#include "render/Shader.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/Display.h"
#include "render/ShaderManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

Shader** g_ShaderArray = nullptr;
int g_ShaderTotal = 0;
bool g_ShaderVorP = false;
const char* g_ShaderErrorName = nullptr;

namespace {

constexpr uint32_t kEntryWords = 11;
constexpr uint32_t kExtendedBit = 0x80000000u;
// The compiled pair: vertex 2 and fragment 2.
constexpr int kVertexSource = 2;
constexpr int kFragmentSource = 3;

// One entry as read, before its record is made.
struct SEntry {
    const char* name = nullptr;
    int type = 0;
    const char* sources[8] = {};
    const uint8_t* blobs[6] = {};
    int blobSizes[4] = {};
    std::vector<const char*> attributes;
};

uint32_t WordAt(const uint8_t* entry, uint32_t word) { return (uint32_t)WAD_Int(entry + 4 * word); }

// The entry of shader slot at file offset off; false after the report.
bool ReadEntry(CChunkReader& r, int slot, uint32_t off, SEntry& out)
{
    const uint8_t* e;
    if (!r.Record(off, 4 * kEntryWords, e, "shader %d entry", slot))
        return false;
    if (!r.Text(WordAt(e, 0), out.name, "shader %d name", slot))
        return false;
    const uint32_t type = WordAt(e, 1);
    const bool extended = type & kExtendedBit;
    out.type = (int)(type & ~kExtendedBit);
    for (int i = 0; i < 8; ++i)
        if (!r.Text(WordAt(e, 2 + i), out.sources[i], "shader %d source %d", slot, i + 1))
            return false;
    const int32_t k = (int32_t)WordAt(e, 10);
    if (k < 0)
        return r.Fail("shader %d attribute count %d is negative", slot, k);
    // The words the entry holds: the fixed part, the attributes, and the extended blocks.
    uint64_t words = kEntryWords + (uint64_t)k + (extended ? 1 : 0);
    if (!r.Record(off, (uint32_t)std::min<uint64_t>(4 * words, UINT32_MAX), e, "shader %d entry of %d attributes", slot, k))
        return false;
    for (int32_t i = 0; i < k; ++i) {
        const char* name;
        if (!r.Text(WordAt(e, kEntryWords + i), name, "shader %d attribute %d", slot, i))
            return false;
        out.attributes.push_back(name);
    }
    if (!extended)
        return true;
    const uint32_t at = kEntryWords + k + 1; // the first word after the block count
    const int32_t m = (int32_t)WordAt(e, at - 1);
    if (m < 1)
        return true;
    words = at + (m >= 2 ? 12 : 8);
    if (!r.Record(off, (uint32_t)std::min<uint64_t>(4 * words, UINT32_MAX), e, "shader %d blocks", slot))
        return false;
    for (int b = 0; b < 6; ++b) {
        if (b >= 4 && m < 2)
            break;
        const uint32_t blobOff = WordAt(e, at + 2 * b);
        const uint32_t size = b < 4 ? WordAt(e, at + 2 * b + 1) : 0;
        if (b < 4)
            out.blobSizes[b] = (int)size;
        if (blobOff != 0 && !r.Record(blobOff, size, out.blobs[b], "shader %d blob %d", slot, b + 1))
            return false;
    }
    return true;
}

void FreeTable()
{
    for (int i = 0; i < g_ShaderTotal; ++i) {
        KZ_FREE(g_ShaderArray[i]->m_pError);
        KZ_FREE(g_ShaderArray[i]->m_ppAttributeNames);
        delete g_ShaderArray[i];
    }
    KZ_FREE(g_ShaderArray);
    g_ShaderArray = nullptr;
    g_ShaderTotal = 0;
    // The selection may name a record just freed; the error report's name lies in the file.
    g_ActiveUserShader = g_NextActiveUserShader = nullptr;
    g_ShaderDirty = false;
    g_ShaderErrorName = nullptr;
    SetShader(nullptr);
}

// Builds a record; one that fails keeps "Invalid shader" when the build left no log.
void Build(Shader* shader)
{
    if (!shader || Shader_Load(shader) || shader->m_pError)
        return;
    dbg_csol->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                     shader->m_pName ? shader->m_pName : "");
    shader->m_pError = KZStrDup("Invalid shader");
}

} // namespace

bool Shader_Load(const uint8_t* body, int size, const uint8_t*)
{
    FreeTable();
    CChunkReader r("SHDR", body, size);
    int32_t n;
    if (!r.List(0, 4, n, "shader count", "shader offsets"))
        return false;
    std::vector<SEntry> entries;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (off == 0)
            continue;
        entries.emplace_back();
        if (!ReadEntry(r, i, off, entries.back()))
            return false;
    }
    for (const SEntry& e : entries)
        Build(AddShader(e.name, e.type, e.sources, e.blobs, e.blobSizes, (int)e.attributes.size(), e.attributes.data()));
    return true;
}

Shader* AddShader(const char* name, int type, const char* const sources[8], const uint8_t* const blobs[6],
                  const int blobSizes[4], int numAttributes, const char* const* attributeNames)
{
    if (!MemoryManager::SetLength((void**)&g_ShaderArray, sizeof(Shader*) * (size_t)(g_ShaderTotal + 1), __FILE__,
                                  __LINE__))
        return nullptr;
    auto* s = new Shader;
    s->m_Index = g_ShaderTotal;
    s->m_pName = name;
    s->m_Type = type;
    memcpy(s->m_pSources, sources, sizeof s->m_pSources);
    memcpy(s->m_pBlobs, blobs, sizeof s->m_pBlobs);
    memcpy(s->m_BlobSizes, blobSizes, sizeof s->m_BlobSizes);
    if (numAttributes > 0) {
        s->m_ppAttributeNames = (const char**)KZ_ALLOC(sizeof(const char*) * numAttributes, false);
        memcpy(s->m_ppAttributeNames, attributeNames, sizeof(const char*) * numAttributes);
        s->m_NumAttributes = numAttributes;
    }
    g_ShaderArray[g_ShaderTotal++] = s;
    return s;
}

bool Shader_Load(Shader* shader)
{
    if (!shader)
        return false;
    shader->m_Program = -1;
    // Without a context (a run without graphics) there is nothing to compile with.
    if (g_UsingGL2 != 1 || !g_GraphicsInitialised) {
        rel_csol->Output("NOGL2!!! Shader_Load\n");
        return false;
    }
    const char* vertex = shader->m_pSources[kVertexSource];
    const char* fragment = shader->m_pSources[kFragmentSource];
    if (!vertex || !fragment)
        return false;
    const int program = Shader_Add(vertex, fragment, &shader->m_pError, &shader->m_FragmentFailed,
                                   shader->m_NumAttributes, shader->m_ppAttributeNames);
    if (program < 0) {
        g_ShaderVorP = shader->m_FragmentFailed;
        g_ShaderErrorName = shader->m_pName;
        return false;
    }
    shader->m_Program = program;
    shader->m_BaseTextureStage = Shader_Get_Sampler_Index(shader, "wz_BaseTexture");
    shader->m_MatricesHandle = Shader_Get_Uniform_Handle(shader, "wz_Matrices");
    shader->m_LightsDirectionHandle = Shader_Get_Uniform_Handle(shader, "wz_Lights_Direction");
    shader->m_LightsPosRangeHandle = Shader_Get_Uniform_Handle(shader, "wz_Lights_PosRange");
    shader->m_LightsColourHandle = Shader_Get_Uniform_Handle(shader, "wz_Lights_Colour");
    shader->m_AmbientColourHandle = Shader_Get_Uniform_Handle(shader, "wz_AmbientColour");
    shader->m_LightingEnabledHandle = Shader_Get_Uniform_Handle(shader, "wz_LightingEnabled");
    return true;
}

void Shader_Quit() { FreeTable(); }

Shader* GetShader(int index) { return index >= 0 && index < g_ShaderTotal ? g_ShaderArray[index] : nullptr; }

bool ShaderExists(int index) { return GetShader(index) != nullptr; }

int Shader_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < g_ShaderTotal; ++i)
        if (g_ShaderArray[i]->m_pName && strcmp(g_ShaderArray[i]->m_pName, name) == 0)
            return i;
    return -1;
}
