// The built-in function families that live in render and platform. The game loop registers
// them with the others, in the one order that fixes the functions' call indices
// (gameloop/QSLFunctions.h).
#pragma once

// File functions: binary, text, legacy, file system, file names, zip and CSV, in that order.
void InitFileFunctions();
// Gamepad functions.
void InitGamepadFunctions();
// Vertex-buffer functions (render/functions/VertexBufferFunctions.cpp).
void InitBufferVertexFunctions();
// Shader functions (render/functions/ShaderFunctions.cpp).
void InitShaderFunctions();
// Vertex-format functions (render/functions/VertexFormatFunctions.cpp).
void InitVertexFormats();
