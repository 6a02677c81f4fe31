// TODO(2D primitives): placeholder until the 2D primitives exist: the user primitive is
// collected as the real one collects it; nothing reaches the screen.

#include "render/PrimitivesPending.h"

#include "render/Graphics.h"

SPrimVertexPending prim_v[1001];
int g_NumPrims = 0;
int g_PrimType = 0;
int g_PrimTexture = -1;

void GR_Draw_Primitive_Begin(int kind, intptr_t texture)
{
    g_NumPrims = 0;
    g_PrimType = kind;
    g_PrimTexture = (int)texture;
}

void GR_Draw_Vertex(float x, float y)
{
    if (g_NumPrims > 1000)
        return;
    prim_v[g_NumPrims++] = SPrimVertexPending{x, y, 0.0f, Draw_Color, 0.0f, 0.0f};
}

void GR_Draw_Primitive_End() {}

void GR_Draw_Rectangle_Ext(float, float, float, float, uint32_t, uint32_t, uint32_t, uint32_t, bool) {}
