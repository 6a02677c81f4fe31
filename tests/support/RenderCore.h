// Starting and stopping the rendering core for tests and benchmarks, on whatever OpenGL table
// is in place (a headless context's or a FakeGL's): graphics marked initialised, the built-in
// programs compiled, the render states at their defaults and sent, no batch open, identity
// matrices. OpenHeadlessGL opens the process's headless context once and keeps it to the end
// (closing unloads the driver, whose remaining blocks would then show up as leaks).
#pragma once

#include "core/Matrix.h"
#include "platform/GLHost.h"
#include "render/BuiltinShaders.h"
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

// The size of the headless drawable.
constexpr int kHeadlessWidth = 64;
constexpr int kHeadlessHeight = 64;

// Opens the headless context and loads the OpenGL table (once per process); false when either
// fails.
inline bool OpenHeadlessGL()
{
    static const bool opened = GLHost_Open("test", kHeadlessWidth, kHeadlessHeight, ePlatformSurface_Headless) &&
                               GLApi_Load();
    return opened;
}

inline void SetIdentityMatrices()
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int m = eMatrix_View; m <= eMatrix_World; ++m)
        Graphics::SetMatrix((eMatrix)m, identity);
}

inline void StartRenderCore()
{
    g_GraphicsInitialised = true;
    g_UsingGL2 = 1;
    InitVertexBuilderResources();
    g_States.Reset();
    g_States.Force();
    Graphics::ResetVBuffers();
    SetIdentityMatrices();
    g_MaxVertCount = g_numVertexBatches = 0;
}

inline void StopRenderCore()
{
    Graphics::ResetVBuffers();
    DeleteVertexBuilderResources();
    DeleteShaderManagerResources();
    g_States.Reset();
    g_GraphicsInitialised = false;
}
