// Init3DFunctions: registers the 3D families in their fixed order. Which names exist depends on
// the new-format flag, so start-up calls it after the data file's header is read.
#include "drawing/functions/Functions3D.h"

#include "core/GameFlags.h"
#include "gameloop/QSLFunctions.h"

void Init3DFunctions()
{
    if (!g_isTolvar) {
        Family_Register(g_D3DDrawEntries, g_D3DDrawEntryCount);
        Family_Register(g_D3DProjectionEntries, g_D3DProjectionEntryCount);
        Family_Register(g_D3DTransformEntries, g_D3DTransformEntryCount);
        Family_Register(g_D3DModelEntries, g_D3DModelEntryCount);
        // d3d_set_lighting is registered once, here after the lights: a second entry among the
        // render states would move every later index.
        Family_Register(g_D3DLightEntries, g_LightEntryCount);
        Family_Register(g_D3DAlphaBlendEntries, g_D3DAlphaBlendEntryCount);
    }
    Family_Register(g_MatrixEntries, g_MatrixEntryCount);
    Family_Register(g_D3DFlushEntries, g_D3DFlushEntryCount);
    if (g_isTolvar) {
        Family_Register(g_MatrixStackEntries, g_MatrixStackEntryCount);
        Family_Register(g_GPUEntries, g_GPUEntryCount);
        Family_Register(g_DrawLightEntries, g_LightEntryCount);
        Family_Register(g_DrawLightGetterEntries, g_DrawLightGetterEntryCount);
    }
    MatrixStack_Reset();
}
