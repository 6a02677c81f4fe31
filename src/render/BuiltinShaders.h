// The built-in shaders: 28 GLSL variants compiled when the window opens, chosen per draw by
// the vertex format and the fog, alpha-test and lighting states, and the per-draw shader block
// that binds the chosen program (or the user's), feeds it the engine's uniforms and enables the
// vertex attribute arrays of the draw.
#pragma once

class GLSLShader;

// Program numbers of each set by variant index (-1: not compiled). Index bit 0 fog, bit 1 alpha
// test; in the lit set bits 2 and 3 give k for 1 << k lights.
extern int SV_Shader[4];      // format 24
extern int SVN_Shader[4];     // format 36, lighting off
extern int SVN_Lit_Shader[16]; // format 36, lighting on
extern int SVS_Shader[4];     // format 16

// One vertex attribute of the current draw: location, OpenGL component type and count,
// normalisation, and its place in the vertex (stride and byte offset).
struct SActiveAttrib {
    int m_Location;
    unsigned m_Type;
    int m_Components;
    bool m_Normalised;
    int m_Stride;
    int m_Offset;
};
// The attributes enabled by the current shader block.
constexpr int kMaxActiveAttribs = 16;
extern SActiveAttrib g_ActiveAttribs[kMaxActiveAttribs];
extern int g_numActiveAttribs;

// The text of a variant: preamble, the index's defines, common text, body (a memory-manager
// block the caller frees).
char* GenerateShaderVariation(int index, const char* preamble, const char* common, const char* body, bool lit);
// Compiles every set whose first variant is missing (sets SV, SVN, SVN_Lit, SVS, variants in
// index order).
void InitVertexBuilderResources();
// Compiles the variants of one set into ids.
void InitShaderVariations(int* ids, int count, const char* vertexBody, const char* pixelBody, bool lit);
// Forgets the 28 program numbers (the program manager drops the programs).
void DeleteVertexBuilderResources();
// Chooses, binds and feeds the program for a draw of the format and enables its attribute
// arrays; null when the format has no program (the draw is skipped).
GLSLShader* StartShaderBlock(int format);
// Disables the attribute arrays the last shader block enabled.
void EndShaderBlock();
// Uniform uploads of the shader block (each skips a uniform the program lacks).
void SetFogUniforms(GLSLShader* shader);
void SetAlphaTestUniforms(GLSLShader* shader);
void SetLightingUniforms(GLSLShader* shader, int count);
void SetTransformUniforms(GLSLShader* shader);
