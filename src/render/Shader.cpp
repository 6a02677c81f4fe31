// The selection of the project's shaders and their uniforms. Selecting records a request;
// FlushShader flushes the batch, requests the program (the switch itself happens at the
// program manager's commit, which the first uniform upload's flush runs) and uploads the
// engine's uniforms to it once. Uniform setters act on the shader in effect.
#include "render/Shader.h"

#include "core/Errors.h"
#include "render/Light3D.h"
#include "render/BackendStates.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

Shader* g_ActiveUserShader = nullptr;
Shader* g_NextActiveUserShader = nullptr;
bool g_ShaderDirty = false;

namespace {

constexpr int kLights = 8;
// A colour byte as 0..1.
constexpr float kByteToUnit = 0.003921569f;

const GLSLShader* ProgramOf(const Shader* shader)
{
    return shader && g_UsingGL2 == 1 ? Shader_Get(shader->m_Program) : nullptr;
}

// The uniform of a handle of a shader's program; null when there is none.
const GLSLUniform* UniformOf(const Shader* shader, int handle)
{
    const GLSLShader* program = ProgramOf(shader);
    if (handle < 0 || !program || handle >= program->m_NumUniforms)
        return nullptr;
    return &program->m_pUniforms[handle];
}

// count vectors of components ints or floats into a uniform location.
void SetVectors(int location, int components, int count, const int* values)
{
    Shader_Set_Uniform_I(location, components, count, values);
}

void SetVectors(int location, int components, int count, const float* values)
{
    Shader_Set_Uniform_F(location, components, count, values);
}

// Truncation toward zero, limited to the int range (NaN gives 0).
int TruncateToInt(double d)
{
    if (!(d == d))
        return 0;
    return (int)std::clamp(std::trunc(d), (double)INT32_MIN, (double)INT32_MAX);
}

// Uploads count vec4 values into a uniform of the shader, when it has that one.
void UploadVec4(const Shader* shader, int handle, int count, const float* values)
{
    if (const GLSLUniform* u = UniformOf(shader, handle))
        Shader_Set_Uniform_F(u->m_Location, 4, count, values);
}

// The engine's uniforms of the shader in effect: the five matrices, then from the script-side
// light tables the ambient colour, the eight lights (colours times their enable values) and the
// lighting switch. User shaders read those tables, not the built-in shaders' light module: a
// directional light there points towards the light and has no position, a point light no
// direction.
void UploadEngineUniforms(const Shader* s)
{
    if (const GLSLUniform* u = UniformOf(s, s->m_MatricesHandle))
        Shader_Set_Uniform_Matrix(u->m_Location, 4, eMatrix_Count, Graphics::m_CurrentMatrix[0].m);
    float ambient[4];
    for (int c = 0; c < 4; ++c)
        ambient[c] = (float)((g_AmbientColour >> (8 * c)) & 0xFF) * kByteToUnit;
    UploadVec4(s, s->m_AmbientColourHandle, 1, ambient);
    float colour[kLights][4];
    for (int i = 0; i < kLights; ++i)
        for (int c = 0; c < 4; ++c)
            colour[i][c] = g_Light_Colours[i][c] * g_Light_Enable[i];
    UploadVec4(s, s->m_LightsDirectionHandle, kLights, &g_Light_Direction[0][0]);
    UploadVec4(s, s->m_LightsColourHandle, kLights, &colour[0][0]);
    UploadVec4(s, s->m_LightsPosRangeHandle, kLights, &g_Light_Point[0][0]);
    if (const GLSLUniform* u = UniformOf(s, s->m_LightingEnabledHandle)) {
        const int on = g_LightingEnabled ? 1 : 0;
        Shader_Set_Uniform_I(u->m_Location, 1, 1, &on);
    }
}

// n components (at most the uniform's columns) of one element; the int forms truncate.
bool SetOne(int handle, int n, const double (&xyzw)[4], bool asInt)
{
    const GLSLUniform* u = UniformOf(g_ActiveUserShader, handle);
    if (!u)
        return false;
    n = std::min(n, u->m_Columns);
    if (n < 1)
        return true;
    if (asInt) {
        int v[4] = {};
        for (int i = 0; i < n; ++i)
            v[i] = TruncateToInt(xyzw[i]);
        Shader_Set_Uniform_I(u->m_Location, n, 1, v);
    } else {
        float v[4] = {};
        for (int i = 0; i < n; ++i)
            v[i] = (float)xyzw[i];
        Shader_Set_Uniform_F(u->m_Location, n, 1, v);
    }
    return true;
}

// count values into the uniform of the shader in effect: elements of its columns, or whole
// matrices of a matrix uniform (sent as floats).
template <class T>
bool SetArray(int handle, int count, const T* values)
{
    const GLSLUniform* u = UniformOf(g_ActiveUserShader, handle);
    if (!u)
        return false;
    if (u->m_Rows < 2) {
        const int elements = count / u->m_Columns;
        if (elements > 0)
            SetVectors(u->m_Location, u->m_Columns, elements, values);
        return true;
    }
    const int matrices = count / u->m_Size;
    if (matrices > 0) {
        const std::vector<float> floats(values, values + (size_t)matrices * u->m_Size);
        Shader_Set_Uniform_Matrix(u->m_Location, u->m_Rows, matrices, floats.data());
    }
    return true;
}

} // namespace

void Shader_Set(Shader* shader)
{
    if (shader == g_NextActiveUserShader)
        return;
    g_NextActiveUserShader = shader;
    g_ShaderDirty = shader != g_ActiveUserShader;
}

void SetShader(Shader* shader)
{
    if (g_UsingGL2 == 1)
        Shader_SetM(shader ? shader->m_Program : -1);
}

void FlushShader()
{
    Graphics::Flush();
    g_ShaderDirty = false;
    g_ActiveUserShader = g_NextActiveUserShader;
    SetShader(g_ActiveUserShader);
    const Shader* s = g_ActiveUserShader;
    // NOTE: a shader without "wz_BaseTexture" keeps the batch texture on stage 0.
    g_DefaultTextureStage = s && s->m_BaseTextureStage >= 0 ? s->m_BaseTextureStage : 0;
    if (s)
        UploadEngineUniforms(s);
}

void F_Shader_Set(int id)
{
    Shader* shader = nullptr;
    if (id != -1) {
        shader = GetShader(id);
        if (!shader) {
            Error_Show_Action("Illegal shader handle", false);
            return;
        }
    }
    Shader_Set(shader);
    if (g_ShaderDirty)
        FlushShader();
}

void F_Shader_Reset()
{
    Graphics::Flush();
    Shader_Set(nullptr);
    if (g_ShaderDirty)
        FlushShader();
}

// Array uniforms are listed by OpenGL under their first element ("name[0]"): both spellings
// find them.
int Shader_Get_Uniform_Handle(const Shader* shader, const char* name)
{
    const GLSLShader* program = ProgramOf(shader);
    if (!program || !program->m_pUniforms || !name)
        return -1;
    const std::string element = std::string(name) + "[0]";
    for (int i = 0; i < program->m_NumUniforms; ++i) {
        const char* listed = program->m_pUniforms[i].m_pName;
        if (listed && (strcmp(listed, name) == 0 || element == listed))
            return i;
    }
    return -1;
}

int Shader_Get_Sampler_Index(const Shader* shader, const char* name)
{
    const GLSLShader* program = ProgramOf(shader);
    if (!program || !name)
        return -1;
    for (int i = 0; i < program->m_NumSamplers; ++i)
        if (program->m_pSamplers[i].m_pName && strcmp(program->m_pSamplers[i].m_pName, name) == 0)
            return program->m_pSamplers[i].m_Stage;
    return -1;
}

bool Shader_Set_Uniform_I(int handle, int n, double x, double y, double z, double w)
{
    return SetOne(handle, n, {x, y, z, w}, true);
}

bool Shader_Set_Uniform_B(int handle, int n, double x, double y, double z, double w)
{
    return SetOne(handle, n, {x, y, z, w}, true);
}

bool Shader_Set_Uniform_F(int handle, int n, double x, double y, double z, double w)
{
    return SetOne(handle, n, {x, y, z, w}, false);
}

bool Shader_Set_Uniform_IA(int handle, int count, const int* values) { return SetArray(handle, count, values); }

bool Shader_Set_Uniform_FA(int handle, int count, const float* values) { return SetArray(handle, count, values); }

bool Shader_Set_Uniform_Matrix_N(int handle, int count, const float* values)
{
    const GLSLUniform* u = UniformOf(g_ActiveUserShader, handle);
    if (!u || u->m_Columns != 4)
        return false;
    if (count > 0)
        Shader_Set_Uniform_Matrix(u->m_Location, 4, count, values);
    return true;
}
