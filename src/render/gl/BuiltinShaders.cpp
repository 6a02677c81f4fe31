// The built-in shader variants and the per-draw shader block. A draw without a user shader
// picks its variant from the vertex format's usages (position and colour; plus texture
// coordinate; plus normal) and the fog, alpha-test and lighting states last applied; the block
// then uploads the matrices and only the uniforms whose state is on, and enables the attribute
// arrays that the draw's vertices feed.
#include "render/BuiltinShaders.h"

#include "core/MemoryManager.h"
#include "render/Draw3D.h"
#include "render/BackendStates.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "render/gl/GLApi.h"
#include "render/gl/NativeVertexFormat.h"
#include "render/gl/ShaderSources.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Each set is indexed by fog (+1) and alpha test (+2), so entry 3 has both. An entry of -1 means
// no shader has been built for that variant; entry 0 also tells InitVertexBuilderResources whether
// the whole set is still to be built.
int SV_Shader[4] = {-1, -1, -1, -1};
int SVN_Shader[4] = {-1, -1, -1, -1};
// Four light variants of four state variants each: the index is fog/alpha-test state + 4 * k,
// where the shader is built for 2^k lights of each type.
int SVN_Lit_Shader[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int SVS_Shader[4] = {-1, -1, -1, -1};
// The attribute arrays of the draw in progress. StartShaderBlock fills the list and enables its
// locations; EndShaderBlock disables the same ones, so the list must not change between the two
// calls.
SActiveAttrib g_ActiveAttribs[kMaxActiveAttribs];
int g_numActiveAttribs = 0;

namespace {

// Usage bits of a draw.
enum : unsigned {
    kUsePosition = 1,
    kUseColour = 2,
    kUseNormal = 4,
    kUseTexture = 8,
};

// By the number of lights in use: uniform array entries sent, and k of the lit variant.
const int kLightSlots[9] = {1, 1, 2, 4, 4, 8, 8, 8, 8};
// Must stay in step with kLightSlots, where slots = 2^k: 3 lights give k = 2 and 4 slots, matching
// the MAX_VS_LIGHTS of that variant.
const int kLightVariant[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};

// Usages without a bit give 0, so an extra custom element does not stop a format from matching a
// built-in shader.
unsigned UsageBit(int usage)
{
    switch (usage) {
    case eUsage_Position: return kUsePosition;
    case eUsage_Colour: return kUseColour;
    case eUsage_Normal: return kUseNormal;
    case eUsage_TextureCoord: return kUseTexture;
    default: return 0;
    }
}

// The bits decide both the built-in program and, for a built-in format, the attributes. Repeated
// usages in a script format collapse into one bit. Without a script format, the number is the
// vertex size in bytes: 16 is three position floats plus a 4-byte colour, 24 adds two texture
// floats and 36 adds three normal floats.
unsigned UsageBits(int format, const VertexFormat* user)
{
    if (user) {
        unsigned bits = 0;
        for (int i = 0; i < user->m_NumElements; ++i)
            bits |= UsageBit(user->m_pElements[i].m_Usage);
        return bits;
    }
    switch (format) {
    case 16: return kUsePosition | kUseColour;
    case 24: return kUsePosition | kUseColour | kUseTexture;
    case 36: return kUsePosition | kUseColour | kUseTexture | kUseNormal;
    default: return 0;
    }
}

// A negative location means the program does not have the attribute, so the element is skipped.
// Entries beyond the table's capacity are dropped.
void AddAttrib(int location, unsigned type, int components, bool normalised, int stride, int offset)
{
    if (location < 0 || g_numActiveAttribs >= kMaxActiveAttribs)
        return;
    g_ActiveAttribs[g_numActiveAttribs++] = {location, type, components, normalised, stride, offset};
}

// A built-in format: in_Position, in_Normal, in_Colour, in_TextureCoord in that order, as
// the usages ask.
void CollectBuiltinLayout(const GLSLShader* s, int format, unsigned bits)
{
    // In the 36-byte vertex the normal takes bytes 12 to 23, which moves the colour to 24 and the
    // texture coordinate to 28. Without a normal they sit at 12 and 16.
    const int normalAt = 12;
    const int colourAt = format == 36 ? 24 : 12;
    const int textureAt = format == 36 ? 28 : 16;
    if (bits & kUsePosition)
        AddAttrib(s->m_AttribLocations[eAttrib_Position], GL_FLOAT, 3, false, format, 0);
    if (bits & kUseNormal)
        AddAttrib(s->m_AttribLocations[eAttrib_Normal], GL_FLOAT, 3, false, format, normalAt);
    // The four colour bytes are normalised, so the shader reads 0 to 255 as 0.0 to 1.0.
    if (bits & kUseColour)
        AddAttrib(s->m_AttribLocations[eAttrib_Colour], GL_UNSIGNED_BYTE, 4, true, format, colourAt);
    if (bits & kUseTexture)
        AddAttrib(s->m_AttribLocations[eAttrib_TextureCoord], GL_FLOAT, 2, false, format, textureAt);
}

// The native elements run parallel to m_pElements, so one index serves both: the GL type comes
// from the first, the byte offset from the second. m_pNative must exist by now, which
// StartShaderBlock sees to.
void AddElement(int location, const VertexFormat* f, int element)
{
    const auto* native = (const SNativeVertexElement*)f->m_pNative;
    const SNativeVertexElement& n = native[element];
    AddAttrib(location, n.m_Type, n.m_Components, n.m_Normalised, f->m_Stride, f->m_pElements[element].m_Offset);
}

// A script format. A program with declared attributes takes, for each of them, the first
// element of the same usage and usage index; any other program takes each element by its
// usage on the engine's attribute names.
void CollectUserLayout(const GLSLShader* s, const VertexFormat* f)
{
    const auto* native = (const SNativeVertexElement*)f->m_pNative;
    if (s->m_NumDeclared > 0) {
        for (int a = 0; a < s->m_NumDeclared; ++a) {
            for (int e = 0; e < f->m_NumElements; ++e) {
                if (f->m_pElements[e].m_Usage == s->m_pUsageKinds[a] && native[e].m_UsageIndex == s->m_pUsageIndices[a]) {
                    AddElement(s->m_pDeclaredLocations[a], f, e);
                    // Only the first match feeds the attribute. One without any match gets no
                    // entry, so its array is not enabled for this draw.
                    break;
                }
            }
        }
        return;
    }
    for (int e = 0; e < f->m_NumElements; ++e) {
        switch (f->m_pElements[e].m_Usage) {
        case eUsage_Position: AddElement(s->m_AttribLocations[eAttrib_Position], f, e); break;
        case eUsage_Colour: AddElement(s->m_AttribLocations[eAttrib_Colour], f, e); break;
        case eUsage_Normal: AddElement(s->m_AttribLocations[eAttrib_Normal], f, e); break;
        case eUsage_TextureCoord: AddElement(s->m_AttribLocations[eAttrib_TextureCoord], f, e); break;
        default: break;
        }
    }
}

// The built-in program for the usages and the states, with the lit set's light count; null
// for another combination of usages or a variant that did not compile.
GLSLShader* ChooseBuiltin(unsigned bits, int* lightSlots)
{
    // With fog and alpha test on, lighting on and 3 lights in use, index is 3, the lit variant is
    // 3 + 4 * 2 = 11 and four light slots are uploaded.
    const int index = (g_FogState ? 1 : 0) + (g_AlphaTestEnable ? 2 : 0);
    int id = -1;
    switch (bits) {
    case kUsePosition | kUseColour | kUseTexture | kUseNormal:
        if (g_LightingEnable) {
            // The limit to 0..8 keeps the lookups inside the nine-entry tables.
            const int lights = g_MaxUsedLights < 0 ? 0 : g_MaxUsedLights > 8 ? 8 : g_MaxUsedLights;
            id = SVN_Lit_Shader[index + 4 * kLightVariant[lights]];
            *lightSlots = kLightSlots[lights];
        } else {
            // lightSlots keeps the caller's 0 here, which makes StartShaderBlock skip the lighting
            // uniforms.
            id = SVN_Shader[index];
        }
        break;
    case kUsePosition | kUseColour | kUseTexture: id = SV_Shader[index]; break;
    case kUsePosition | kUseColour: id = SVS_Shader[index]; break;
    default: break;
    }
    GLSLShader* s = Shader_Get(id);
    return s && s->m_Program > 0 ? s : nullptr;
}

// A location of -1 means the program has no such uniform, so callers can set a whole group without
// knowing which ones a variant uses. The value goes to the program currently in use, which must be
// this shader's.
void Uniform1i(const GLSLShader* s, eShaderUniform u, int value)
{
    if (s->m_UniformLocations[u] != -1)
        g_GL.Uniform1i(s->m_UniformLocations[u], value);
}

void Uniform1f(const GLSLShader* s, eShaderUniform u, float value)
{
    if (s->m_UniformLocations[u] != -1)
        g_GL.Uniform1f(s->m_UniformLocations[u], value);
}

// The count is in vectors of four floats, not in floats.
void Uniform4fv(const GLSLShader* s, eShaderUniform u, int count, const float* values)
{
    if (s->m_UniformLocations[u] != -1)
        g_GL.Uniform4fv(s->m_UniformLocations[u], count, values);
}

// The enabled lights of one type as the shaders receive them: (x, y, z, range) and colour.
struct LightList {
    float m_Position[8][4];
    float m_Colour[8][4];
    int m_Used = 0;

    void Add(const float* position, float range, const float* colour)
    {
        // Both arrays hold eight lights; more are ignored.
        if (m_Used == 8)
            return;
        memcpy(m_Position[m_Used], position, 3 * sizeof(float));
        m_Position[m_Used][3] = range;
        // The slot is advanced only in this last copy, so position, range and colour land in the
        // same entry.
        memcpy(m_Colour[m_Used++], colour, 4 * sizeof(float));
    }
    // Unused slots point up with range 1 and no colour.
    void FillTo(int count)
    {
        for (; m_Used < count; ++m_Used) {
            const float unused[4] = {0.0f, 1.0f, 0.0f, 1.0f};
            memcpy(m_Position[m_Used], unused, sizeof(unused));
            memset(m_Colour[m_Used], 0, sizeof(m_Colour[m_Used]));
        }
    }
};

// Copies the terminator too, so the text is a valid string after each part and the next part
// overwrites it. The caller must have reserved the room.
void Append(char* text, size_t& length, const char* part)
{
    const size_t n = strlen(part);
    memcpy(text + length, part, n + 1);
    length += n;
}

} // namespace

// Joins one shader source; the caller owns the text and releases it with KZ_FREE. The defines come
// before the common part and the body so that both can test them. For lit index 11, bits 0 and 1
// switch on fog and alpha test, and 11 >> 2 = 2 gives MAX_VS_LIGHTS 4.
char* GenerateShaderVariation(int index, const char* preamble, const char* common, const char* body, bool lit)
{
    char lights[32] = "";
    if (lit)
        snprintf(lights, sizeof(lights), "#define MAX_VS_LIGHTS %d\n", 1 << ((index >> 2) & 3));
    const char* fog = index & 1 ? "#define USE_FOG\n" : "";
    const char* alphaTest = index & 2 ? "#define USE_ALPHATEST\n" : "";
    const size_t size = strlen(preamble) + strlen(fog) + strlen(alphaTest) + strlen(lights) + strlen(common) + strlen(body) + 1;
    char* text = (char*)KZ_ALLOC(size, false);
    size_t length = 0;
    text[0] = 0;
    // The cast gives all the list's items one type, without which the initializer list could not
    // be deduced.
    for (const char* part : {preamble, fog, alphaTest, (const char*)lights, common, body})
        Append(text, length, part);
    return text;
}

// Vertex and pixel source use the same index, so both halves of a program agree on their defines.
// The texts are freed right after Shader_Add.
void InitShaderVariations(int* ids, int count, const char* vertexBody, const char* pixelBody, bool lit)
{
    for (int i = 0; i < count; ++i) {
        char* vertex = GenerateShaderVariation(i, VS_Preamble_GL, VS_Common, vertexBody, lit);
        char* pixel = GenerateShaderVariation(i, PS_Preamble_GL, PS_Common, pixelBody, lit);
        ids[i] = Shader_Add(vertex, pixel, nullptr, nullptr, 0, nullptr);
        KZ_FREE(vertex);
        KZ_FREE(pixel);
    }
}

// Repeated calls build only the sets whose first entry is -1.
void InitVertexBuilderResources()
{
    if (SV_Shader[0] == -1)
        InitShaderVariations(SV_Shader, 4, SV_VertexShader, SV_PixelShader, false);
    if (SVN_Shader[0] == -1)
        InitShaderVariations(SVN_Shader, 4, SVN_VertexShader, SVN_PixelShader, false);
    if (SVN_Lit_Shader[0] == -1)
        InitShaderVariations(SVN_Lit_Shader, 16, SVN_Lit_VertexShader, SVN_Lit_PixelShader, true);
    if (SVS_Shader[0] == -1)
        InitShaderVariations(SVS_Shader, 4, SVS_VertexShader, SVS_PixelShader, false);
}

// Resetting the ids makes the next InitVertexBuilderResources build all the sets again.
void DeleteVertexBuilderResources()
{
    for (int* set : {SV_Shader, SVN_Shader, SVS_Shader})
        for (int i = 0; i < 4; ++i)
            set[i] = -1;
    for (int& id : SVN_Lit_Shader)
        id = -1;
}

// Prepares program, uniforms and attribute arrays for one draw; EndShaderBlock undoes the arrays
// afterwards. Null means no program fits; the attribute list is then empty and no array has been
// enabled.
GLSLShader* StartShaderBlock(int format)
{
    g_numActiveAttribs = 0;
    VertexFormat* user = format & kVertexFormatUserBit ? GetVertexFormat(format) : nullptr;
    // The native description is made on first use if it is still absent, since CollectUserLayout
    // reads it.
    if (user && !user->m_pNative)
        CreateNativeVertexFormat(user);
    const unsigned bits = UsageBits(format, user);

    int lightSlots = 0;
    GLSLShader* program = g_ActiveUserShaderM != -1 ? Shader_Get(g_ActiveUserShaderM) : nullptr;
    if (!program) {
        // The program manager binds a user program and uploads its matrices itself.
        program = ChooseBuiltin(bits, &lightSlots);
        if (!program)
            return nullptr;
        // The program must be in use before any uniform is set, because GL writes uniforms to the
        // current program.
        g_GL.UseProgram(program->m_Program);
        SetTransformUniforms(program);
    }
    if (g_FogState)
        SetFogUniforms(program);
    if (g_AlphaTestEnable)
        SetAlphaTestUniforms(program);
    // Zero for unlit variants and for user programs, which therefore get no lighting uniforms
    // here.
    if (lightSlots > 0)
        SetLightingUniforms(program, lightSlots);

    if (user)
        CollectUserLayout(program, user);
    else
        CollectBuiltinLayout(program, format, bits);
    for (int i = 0; i < g_numActiveAttribs; ++i)
        g_GL.EnableVertexAttribArray(g_ActiveAttribs[i].m_Location);
    return program;
}

void EndShaderBlock()
{
    for (int i = 0; i < g_numActiveAttribs; ++i)
        g_GL.DisableVertexAttribArray(g_ActiveAttribs[i].m_Location);
    g_numActiveAttribs = 0;
}

void SetFogUniforms(GLSLShader* shader)
{
    Uniform1i(shader, eUniform_VSFogEnabled, g_FogState);
    Uniform1i(shader, eUniform_PSFogEnabled, g_FogState);
    Uniform1f(shader, eUniform_FogStart, g_FogStart);
    const float range = g_FogEnd - g_FogStart;
    // An empty or reversed range would divide by zero or flip the sign, so it falls back to 1. Fog
    // from 100 to 500 gives 1 / 400 = 0.0025.
    Uniform1f(shader, eUniform_RcpFogRange, range > 0.0f ? 1.0f / range : 1.0f);
    Uniform4fv(shader, eUniform_FogColour, 1, g_FogCol);
}

void SetAlphaTestUniforms(GLSLShader* shader)
{
    Uniform1i(shader, eUniform_AlphaTestEnabled, 1);
    // Scales the 0..255 reference to the shader's 0..1 range: 128 becomes about 0.502.
    Uniform1f(shader, eUniform_AlphaRefValue, (float)(g_AlphaRef * (1.0 / 255.0)));
}

// Sorts the enabled lights by type into two lists, packed from slot 0 in light order. Each list is
// padded to count, so the upload never reads unset entries; with one directional and two point
// lights and count 4, three and two slots are padding.
void SetLightingUniforms(GLSLShader* shader, int count)
{
    count = count < 0 ? 0 : count > 8 ? 8 : count;
    LightList directional, point;
    for (int i = 0; i < 8; ++i) {
        if (!(g_LightFlags & (1u << i)))
            continue;
        if (g_LightTypes[i] == 0)
            directional.Add(g_LightPos[i], g_LightRange[i], g_LightColour[i]);
        else if (g_LightTypes[i] == 1)
            point.Add(g_LightPos[i], g_LightRange[i], g_LightColour[i]);
    }
    directional.FillTo(count);
    point.FillTo(count);
    Uniform4fv(shader, eUniform_LightAmbient, 1, g_LightAmbient);
    Uniform4fv(shader, eUniform_DirLightsDir, count, &directional.m_Position[0][0]);
    Uniform4fv(shader, eUniform_DirLightsColour, count, &directional.m_Colour[0][0]);
    Uniform4fv(shader, eUniform_PointLightsPos, count, &point.m_Position[0][0]);
    Uniform4fv(shader, eUniform_PointLightsColour, count, &point.m_Colour[0][0]);
}

void SetTransformUniforms(GLSLShader* shader)
{
    // One call uploads eMatrix_Count matrices lying one after another from m_CurrentMatrix[0],
    // without transposing them, so their order must match the shader's array.
    if (shader->m_UniformLocations[eUniform_Matrices] != -1)
        g_GL.UniformMatrix4fv(shader->m_UniformLocations[eUniform_Matrices], eMatrix_Count, GL_FALSE,
                              Graphics::m_CurrentMatrix[0].m);
}
