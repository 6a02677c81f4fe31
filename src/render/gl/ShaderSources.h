// The GLSL 1.20 source texts of the built-in shaders: a preamble per stage, the text shared by
// every vertex and every fragment stage, and the bodies of the four program sets.
#pragma once

extern const char* const VS_Preamble_GL;
extern const char* const PS_Preamble_GL;
extern const char* const VS_Common;
extern const char* const PS_Common;
// Format 24 (position, colour, texture coordinate).
extern const char* const SV_VertexShader;
extern const char* const SV_PixelShader;
// Format 36 without lighting (the same texts as format 24).
extern const char* const SVN_VertexShader;
extern const char* const SVN_PixelShader;
// Format 36 with lighting.
extern const char* const SVN_Lit_VertexShader;
extern const char* const SVN_Lit_PixelShader;
// Format 16 (position, colour).
extern const char* const SVS_VertexShader;
extern const char* const SVS_PixelShader;
