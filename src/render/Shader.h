// Shaders: the project's shaders and their selection, and what the error report prints about
// a failed shader compilation.
// TODO(user shaders): placeholder until shaders are read: no shader exists, the built-in
// shaders stay in effect.
#pragma once

#include <cstdint>

// A project shader: the handle of its "wz_Matrices" uniform (-1 when absent).
struct Shader {
    int m_MatricesHandle = -1;
};

// True when the fragment shader failed, false for the vertex shader.
extern bool g_ShaderVorP;
// The name of the shader that failed (may be null).
extern const char* g_ShaderErrorName;
// The shader in effect (null: the built-in shaders).
extern Shader* g_ActiveUserShader;

// The "SHDR" reader (accepts the chunk until shaders exist).
bool Shader_Load(const uint8_t* body, int size, const uint8_t* base);
// The index of the shader of that name; -1 when none (no shader is loaded yet).
int Shader_Find(const char* name);
// Selects a shader (null: the built-in shaders); it takes effect at FlushShader.
void Shader_Set(Shader* shader);
// Flushes the batch and puts the selected shader in effect.
void FlushShader();
// Sets count 4x4 matrices into the uniform of that handle of the shader in effect; false when
// it cannot.
bool Shader_Set_Uniform_Matrix_N(int handle, int count, const float* values);
