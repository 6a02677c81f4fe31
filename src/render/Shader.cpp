// Shaders: the failed-compilation record of the error report.
// TODO: placeholder until shaders exist.

#include "render/Shader.h"

bool g_ShaderVorP = false;
const char* g_ShaderErrorName = nullptr;

bool Shader_Load(const uint8_t*, int, const uint8_t*) { return true; }

int Shader_Find(const char*) { return -1; }
