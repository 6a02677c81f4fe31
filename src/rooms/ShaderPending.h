// The user-shader selection that layers with a shader use while they draw.
// TODO(user shaders): placeholder until shader_set and shader_reset exist: no shader is set.
#pragma once

// Selects a project shader for the drawing that follows (shader_set).
void F_Shader_Set(int shader);
// Goes back to the built-in shaders (shader_reset).
void F_Shader_Reset();
