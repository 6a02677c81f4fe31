// Shaders: what the error report prints about a failed shader compilation.
// TODO: placeholder until shaders exist.
#pragma once

#include <cstdint>

// True when the fragment shader failed, false for the vertex shader.
extern bool g_ShaderVorP;
// The name of the shader that failed (may be null).
extern const char* g_ShaderErrorName;

// The "SHDR" reader (accepts the chunk until shaders exist).
bool Shader_Load(const uint8_t* body, int size, const uint8_t* base);
// The index of the shader of that name; -1 when none (no shader is loaded yet).
int Shader_Find(const char* name);
