// Shaders: the project's shaders and their selection.
// TODO(user shaders): placeholder until shaders are read.

#include "render/Shader.h"

bool g_ShaderVorP = false;
const char* g_ShaderErrorName = nullptr;
Shader* g_ActiveUserShader = nullptr;

bool Shader_Load(const uint8_t*, int, const uint8_t*) { return true; }

int Shader_Find(const char*) { return -1; }

void Shader_Set(Shader*) {}

void FlushShader() {}

bool Shader_Set_Uniform_Matrix_N(int, int, const float*) { return false; }
