// The user-shader selection of layers.
// TODO(user shaders): placeholder until shader_set and shader_reset exist.

#include "rooms/ShaderPending.h"

void F_Shader_Set(int) {}

void F_Shader_Reset() {}
