// The shader script functions: selecting the project's shaders, finding and setting their
// uniforms and samplers, binding textures to sampler stages and reading texel sizes. Bad ids
// and arguments are reported without stopping the game. A uniform setter first puts a pending
// selection in effect, so that the value reaches the shader the script selected.
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMatrixFloats = 16;

// The shader of an id argument; null after "Illegal shader handle".
Shader* ShaderArg(const RValue* args, int i)
{
    Shader* shader = GetShader(KZGetInt32(args, i));
    if (!shader)
        Error_Show_Action("Illegal shader handle", false);
    return shader;
}

// What every uniform setter does first.
void PrepareUniforms()
{
    Graphics::Flush();
    if (g_ShaderDirty)
        FlushShader();
}

// The first row of array argument i with at least minimum values; null after the report.
const DynamicArrayOfRValue* FirstRow(const RValue* args, int i, int minimum)
{
    if (RV_Kind(&args[i]) != KIND_ARRAY) {
        Error_Show_Action("Illegal argument type", false);
        return nullptr;
    }
    const RefDynamicArrayOfRValue* array = args[i].pRefArray;
    const DynamicArrayOfRValue* row = array && array->m_rowCount > 0 ? &array->m_pRows[0] : nullptr;
    if (!row || row->length < std::max(minimum, 1)) {
        Error_Show_Action("Illegal array count", false);
        return nullptr;
    }
    return row;
}

std::vector<float> Floats(const DynamicArrayOfRValue* row, int count)
{
    std::vector<float> values((size_t)count);
    for (int i = 0; i < count; ++i)
        values[i] = KZGetFloat(row->items, i);
    return values;
}

// The texture of a texture argument as a value the texture table takes (-1 for a value beyond
// 32 bits, which names nothing).
int32_t TextureValue(const RValue* args, int i)
{
    const intptr_t value = KZGetPtrOrInt(args, i);
    return value == (int32_t)value ? (int32_t)value : -1;
}

void F_ShaderSet(RValue&, CInstance*, CInstance*, int, RValue* args) { F_Shader_Set(KZGetInt32(args, 0)); }

void F_ShaderReset(RValue&, CInstance*, CInstance*, int argc, RValue*)
{
    if (argc != 0) {
        Error_Show_Action("shader_set: Illegal argument count", false);
        return;
    }
    F_Shader_Reset();
}

void F_ShaderCurrent(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_NextActiveUserShader ? g_NextActiveUserShader->m_Index : -1);
}

void F_ShaderGetUniform(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (const Shader* shader = ShaderArg(args, 0))
        Result_SetReal(result, Shader_Get_Uniform_Handle(shader, KZGetString(args, 1)));
}

void F_ShaderGetSamplerIndex(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (const Shader* shader = ShaderArg(args, 0))
        Result_SetReal(result, Shader_Get_Sampler_Index(shader, KZGetString(args, 1)));
}

// (handle, up to four values): as many components as values are given.
template <bool (*Set)(int, int, double, double, double, double)>
void F_ShaderSetUniform(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    PrepareUniforms();
    if (argc < 1)
        return;
    const int n = std::min(argc - 1, 4);
    double v[4] = {};
    for (int i = 0; i < n; ++i)
        v[i] = KZGetReal(args, 1 + i);
    Set(KZGetInt32(args, 0), n, v[0], v[1], v[2], v[3]);
}

void F_ShaderSetUniformIArray(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PrepareUniforms();
    const DynamicArrayOfRValue* row = FirstRow(args, 1, 1);
    if (!row)
        return;
    std::vector<int> values((size_t)row->length);
    for (int i = 0; i < row->length; ++i)
        values[i] = KZGetInt32(row->items, i);
    Shader_Set_Uniform_IA(KZGetInt32(args, 0), row->length, values.data());
}

void F_ShaderSetUniformFArray(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PrepareUniforms();
    if (const DynamicArrayOfRValue* row = FirstRow(args, 1, 1))
        Shader_Set_Uniform_FA(KZGetInt32(args, 0), row->length, Floats(row, row->length).data());
}

void F_ShaderSetUniformMatrix(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PrepareUniforms();
    Shader_Set_Uniform_Matrix_N(KZGetInt32(args, 0), 1, Graphics::m_CurrentMatrix[eMatrix_World].m);
}

// The values up to the last whole matrix are sent.
void F_ShaderSetUniformMatrixArray(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PrepareUniforms();
    const DynamicArrayOfRValue* row = FirstRow(args, 1, kMatrixFloats);
    if (!row)
        return;
    const int matrices = row->length / kMatrixFloats;
    Shader_Set_Uniform_Matrix_N(KZGetInt32(args, 0), matrices, Floats(row, matrices * kMatrixFloats).data());
}

void F_ShaderIsCompiled(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const Shader* shader = ShaderArg(args, 0);
    Result_SetBool(result, shader && !shader->m_pError);
}

void F_ShadersAreSupported(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetBool(result, Graphics::ShadersSupported());
}

// -1 and free texture slots bind the blank texture; a page-entry handle whose page is not in
// use (or a value that names nothing) binds nothing.
void F_TextureSetStage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Graphics::Flush();
    const int stage = KZGetInt32(args, 0);
    const int32_t value = TextureValue(args, 1);
    if (value == -1 || (value >= 0 && value < tex_numb && !GR_Texture_Exists(value))) {
        Graphics::SetTexture(stage, nullptr);
        return;
    }
    if (Texture* texture = GR_Texture_Of(value))
        Graphics::SetTexture(stage, texture);
}

// 1 / the side of the texture as allocated (which may be larger than its image).
void TexelSize(RValue& result, const RValue* args, bool width)
{
    const Texture* texture = GR_Texture_Of(TextureValue(args, 0));
    const int side = texture ? (width ? texture->m_Width : texture->m_Height) : 0;
    Result_SetReal(result, side > 0 ? 1.0 / side : 1.0);
}

void F_TextureGetTexelWidth(RValue& result, CInstance*, CInstance*, int, RValue* args) { TexelSize(result, args, true); }

void F_TextureGetTexelHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    TexelSize(result, args, false);
}

const SFunctionEntry s_functions[] = {
    {"shader_set", F_ShaderSet, 1, true},
    {"shader_reset", F_ShaderReset, 1, true},
    {"shader_current", F_ShaderCurrent, 0, true},
    {"shader_get_uniform", F_ShaderGetUniform, 2, true},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2, true},
    {"shader_set_uniform_i", F_ShaderSetUniform<Shader_Set_Uniform_I>, -1, true},
    {"shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2, true},
    {"shader_set_uniform_f", F_ShaderSetUniform<Shader_Set_Uniform_F>, -1, true},
    {"shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2, true},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1, true},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2, true},
    {"shader_is_compiled", F_ShaderIsCompiled, 1, true},
    {"shaders_are_supported", F_ShadersAreSupported, 0, true},
    {"texture_set_stage", F_TextureSetStage, 2, true},
    {"texture_get_texel_width", F_TextureGetTexelWidth, 1, true},
    {"texture_get_texel_height", F_TextureGetTexelHeight, 1, true},
};

} // namespace

void InitShaderFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
