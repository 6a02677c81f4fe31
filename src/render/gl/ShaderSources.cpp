// The built-in shaders' GLSL. A variant is the preamble, its defines (USE_FOG, USE_ALPHATEST,
// MAX_VS_LIGHTS), the common text and a body. The matrices arrive as the engine stores them
// (row-major, row vectors) without transposition, which OpenGL reads as the transposed matrix:
// M * p in GLSL is then the engine's p x M.
#include "render/gl/ShaderSources.h"

// Supplies GLSL text to be joined into whole stages; no function here runs on the CPU. The
// preamble must come first because #version has to precede other GLSL, and the defines must
// precede the common text, which tests them. A body's main() calls the helpers of its stage's
// common text, so it cannot compile alone. Data pass from vertex to pixel stage through the v_
// varyings, whose names and types must agree within a pair.
const char* const VS_Preamble_GL = "#version 120\n#define LOWPREC\n";
const char* const PS_Preamble_GL = "#version 120\n#define LOWPREC\n";

// The fog factor is linear in view depth and left unclamped: with start 100 and reciprocal range
// 0.01, depth 150 gives 0.5 and depth 250 gives 1.5. DoLighting negates the normal, so a light
// direction pointing towards a surface gives a positive dot product. Point lights have no falloff,
// only a cut at their range. Every directional slot is summed, so an idle one needs a zero colour.
const char* const VS_Common = R"(
#define MATRIX_VIEW 0
#define MATRIX_PROJECTION 1
#define MATRIX_WORLD 2
#define MATRIX_WORLD_VIEW 3
#define MATRIX_WORLD_VIEW_PROJECTION 4
#define MATRICES_MAX 5

uniform mat4 wz_Matrices[MATRICES_MAX];
uniform bool wz_LightingEnabled;
uniform bool wz_VS_FogEnabled;
uniform float wz_FogStart;
uniform float wz_RcpFogRange;

#ifndef MAX_VS_LIGHTS
#define MAX_VS_LIGHTS 8
#endif

struct LightEnv {
    vec4 ambientcol;
    vec4 m_dirLights_dir[MAX_VS_LIGHTS];
    vec4 m_dirLights_diffusecol[MAX_VS_LIGHTS];
    vec4 m_pointLights_posrange[MAX_VS_LIGHTS];
    vec4 m_pointLights_diffusecol[MAX_VS_LIGHTS];
};
uniform LightEnv u_LightEnv;

float CalcFogFactor(vec4 pos)
{
#ifdef USE_FOG
    vec4 viewpos = wz_Matrices[MATRIX_WORLD_VIEW] * pos;
    return (viewpos.z - wz_FogStart) * wz_RcpFogRange;
#else
    return 0.0;
#endif
}

vec4 DoDirLight(vec3 normal, vec4 dir, vec4 diffusecol)
{
    return max(0.0, dot(normal, dir.xyz)) * diffusecol;
}

vec4 DoPointLight(vec3 normal, vec3 worldpos, vec4 posrange, vec4 diffusecol)
{
    vec3 diff = worldpos - posrange.xyz;
    float len = length(diff);
    float att = len < posrange.w ? 1.0 : 0.0;
    return max(0.0, dot(normal, diff / len)) * att * diffusecol;
}

vec4 DoLighting(vec4 vertexcolour, vec4 objectspacepos, vec3 objectspacenormal)
{
    vec3 normal = -normalize((wz_Matrices[MATRIX_WORLD] * vec4(objectspacenormal, 0.0)).xyz);
    vec3 worldpos = (wz_Matrices[MATRIX_WORLD] * objectspacepos).xyz;
    vec4 accum = vec4(0.0);
    for (int i = 0; i < MAX_VS_LIGHTS; i++)
        accum += DoDirLight(normal, u_LightEnv.m_dirLights_dir[i], u_LightEnv.m_dirLights_diffusecol[i]);
    for (int i = 0; i < MAX_VS_LIGHTS; i++)
        accum += DoPointLight(normal, worldpos, u_LightEnv.m_pointLights_posrange[i], u_LightEnv.m_pointLights_diffusecol[i]);
    accum = min(accum * vertexcolour + u_LightEnv.ambientcol, vec4(1.0));
    accum.a = vertexcolour.a;
    return accum;
}
)";

// Without their defines both helpers have empty bodies, so each main() can call them
// unconditionally. The alpha test also drops equality: alpha 0.5 with reference 0.5 is discarded.
// Fog is clamped here, after interpolation, and changes rgb only.
const char* const PS_Common = R"(
uniform sampler2D wz_BaseTexture;
uniform bool wz_PS_FogEnabled;
uniform vec4 wz_FogColour;
uniform bool wz_AlphaTestEnabled;
uniform float wz_AlphaRefValue;

void DoAlphaTest(vec4 colour)
{
#ifdef USE_ALPHATEST
    if (colour.a <= wz_AlphaRefValue)
        discard;
#endif
}

void DoFog(inout vec4 colour, float fogval)
{
#ifdef USE_FOG
    colour.rgb = mix(colour.rgb, wz_FogColour.rgb, clamp(fogval, 0.0, 1.0));
#endif
}
)";

// CalcFogFactor applies the world-view matrix itself, so it must get the object-space position,
// not gl_Position.
const char* const SV_VertexShader = R"(
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;

varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying float v_fFog;

void main()
{
    vec4 pos = vec4(in_Position, 1.0);
    gl_Position = wz_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;
    gl_PointSize = 1.0;
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
    v_fFog = CalcFogFactor(pos);
}
)";

// The tested alpha is the product of vertex and texture: 0.5 times 0.5 is dropped at reference
// 0.25.
const char* const SV_PixelShader = R"(
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying float v_fFog;

void main()
{
    vec4 colour = v_vColour * texture2D(wz_BaseTexture, v_vTexcoord);
    DoAlphaTest(colour);
    DoFog(colour, v_fFog);
    gl_FragColor = colour;
}
)";

// This is the same pointer, so an edit to the SV text changes both sets. The text declares no
// in_Normal, so normals in the vertex data go unread.
const char* const SVN_VertexShader = SV_VertexShader;
const char* const SVN_PixelShader = SV_PixelShader;

// Lighting replaces only the vertex colour; the pixel stage multiplies by the texture later, so
// the ambient term is textured too.
const char* const SVN_Lit_VertexShader = R"(
attribute vec3 in_Position;
attribute vec3 in_Normal;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;

varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying float v_fFog;

void main()
{
    vec4 pos = vec4(in_Position, 1.0);
    gl_Position = wz_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;
    gl_PointSize = 1.0;
    v_vColour = DoLighting(in_Colour, pos, in_Normal);
    v_vTexcoord = in_TextureCoord;
    v_fFog = CalcFogFactor(pos);
}
)";

const char* const SVN_Lit_PixelShader = SV_PixelShader;

// Writes no v_vTexcoord, so it cannot be paired with SV_PixelShader, which reads it.
const char* const SVS_VertexShader = R"(
attribute vec3 in_Position;
attribute vec4 in_Colour;

varying vec4 v_vColour;
varying float v_fFog;

void main()
{
    vec4 pos = vec4(in_Position, 1.0);
    gl_Position = wz_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;
    gl_PointSize = 1.0;
    v_vColour = in_Colour;
    v_fFog = CalcFogFactor(pos);
}
)";

const char* const SVS_PixelShader = R"(
varying vec4 v_vColour;
varying float v_fFog;

void main()
{
    vec4 colour = v_vColour;
    DoAlphaTest(colour);
    DoFog(colour, v_fFog);
    gl_FragColor = colour;
}
)";
