// The 3D script-function families (legacy d3d drawing and transforms, lights and models,
// matrices and the frustum, the gpu state) as registration tables, which Init3DFunctions
// registers in its fixed order, and the matrix state the matrix functions keep.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Matrix.h"

#include <cstddef>

// Legacy set: 3D mode, render states, primitives, vertices and shapes; the transform names;
// the alpha-blend switch under both names.
extern const SFunctionEntry g_D3DDrawEntries[];
extern const size_t g_D3DDrawEntryCount;
extern const SFunctionEntry g_D3DTransformEntries[];
extern const size_t g_D3DTransformEntryCount;
extern const SFunctionEntry g_D3DAlphaBlendEntries[];
extern const size_t g_D3DAlphaBlendEntryCount;
// Both sets: draw_texture_flush and draw_flush.
extern const SFunctionEntry g_D3DFlushEntries[];
extern const size_t g_D3DFlushEntryCount;
// Legacy set: the model names, and the light setters with d3d_set_lighting; new format: the
// light setters under their draw_ names with draw_set_lighting (g_LightEntryCount each).
extern const SFunctionEntry g_D3DModelEntries[];
extern const size_t g_D3DModelEntryCount;
extern const SFunctionEntry g_D3DLightEntries[];
extern const SFunctionEntry g_DrawLightEntries[];
extern const size_t g_LightEntryCount;
// Legacy set: the four projection setters. Both sets: the matrix and frustum names. New
// format: the scripts' matrix stack.
extern const SFunctionEntry g_D3DProjectionEntries[];
extern const size_t g_D3DProjectionEntryCount;
extern const SFunctionEntry g_MatrixEntries[];
extern const size_t g_MatrixEntryCount;
extern const SFunctionEntry g_MatrixStackEntries[];
extern const size_t g_MatrixStackEntryCount;
// New format: the gpu setters, getters and whole-state functions; the light getters.
extern const SFunctionEntry g_GPUEntries[];
extern const size_t g_GPUEntryCount;
extern const SFunctionEntry g_DrawLightGetterEntries[];
extern const size_t g_DrawLightGetterEntryCount;

// The floats of N arguments from first on.
template <int N>
struct SFloatArgs {
    float v[N];
    explicit SFloatArgs(const RValue* args, int first = 0)
    {
        for (int i = 0; i < N; ++i)
            v[i] = KZGetFloat(args, first + i);
    }
};

// Stores the lighting switch for user shaders and sets the lighting render state
// (d3d_set_lighting and draw_set_lighting).
void F_D3DSetLighting(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The scripts' matrix stack: entries 0 (the base) to g_matstacktop; empty when the top is 0.
constexpr int kScriptMatrixStackSize = 51;
extern kzMatrix g_matstack[kScriptMatrixStackSize];
extern int g_matstacktop;
// Top 0 and the base the identity.
void MatrixStack_Reset();

// The six frustum planes (a, b, c, d), a point inside when a x + b y + c z + d >= 0; every
// plane (-99999, -99999, -99999, 0) until the first build.
extern float g_Frustrum[6][4];
// The planes of the view-projection matrix c, normalised.
void BuildFrustum(const kzMatrix& c);
// 1 when the sphere reaches the inner side of every plane, else 0 (a NaN distance: 0).
int Frustum_TestSphere(float x, float y, float z, float radius);
