// The five transform matrices. Setting one flushes the batch (the vertices already reserved
// were meant for the old transform) and recomputes the two products the shaders use.
#include "render/VertexBatcher.h"

#include "render/Draw3D.h"
#include "render/BackendStates.h"
#include "render/Graphics.h"
#include "render/Shader.h"
#include "render/ShaderManager.h"

#include <cstring>

kzMatrix Graphics::m_CurrentMatrix[eMatrix_Count] = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

void Graphics::GetMatrix(eMatrix m, float* out)
{
    if (m >= 0 && m < eMatrix_Count)
        memcpy(out, m_CurrentMatrix[m].m, sizeof(m_CurrentMatrix[m].m));
}

void Graphics::SetMatrix(eMatrix m, const float* in)
{
    if (!g_GraphicsInitialised || m < 0 || m >= eMatrix_Count)
        return;
    Flush();
    memcpy(m_CurrentMatrix[m].m, in, sizeof(m_CurrentMatrix[m].m));
    kzMatrix::Multiply(m_CurrentMatrix[eMatrix_WorldView], m_CurrentMatrix[eMatrix_World], m_CurrentMatrix[eMatrix_View]);
    kzMatrix::Multiply(m_CurrentMatrix[eMatrix_WorldViewProjection], m_CurrentMatrix[eMatrix_WorldView],
                       m_CurrentMatrix[eMatrix_Projection]);
    if (m == eMatrix_View || m == eMatrix_World)
        GR_3D_Light_Process();
    // The culled winding depends on whether the projection draws to the window or a target.
    if (m == eMatrix_Projection)
        SetRenderState(eRS_CullMode, (uint32_t)g_CullMode);
    if (g_UsingGL2 == 1 && g_ActiveUserShader)
        Shader_Set_Uniform_Matrix_N(g_ActiveUserShader->m_MatricesHandle, eMatrix_Count, m_CurrentMatrix[0].m);
}
