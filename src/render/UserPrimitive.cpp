// The user primitive: vertices collected one call at a time between GR_Draw_Primitive_Begin and
// GR_Draw_Primitive_End and then copied into the batcher in one piece. Its texture is a table
// texture or a texture-page entry; texture coordinates given for an entry are mapped into the
// entry's rectangle on its page, as the textured quads map theirs.
#include "render/Primitives.h"

#include "core/Errors.h"
#include "render/Draw3D.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <cstring>

SVertex_Float prim_v[1001];
int g_NumPrims = 0;
int g_PrimType = 0;
int g_PrimTexture = -1;
KZTPageEntry* g_pPrimTPE = nullptr;
float g_PrimTexturewidth = 1.0f;
float g_PrimTextureheight = 1.0f;

namespace {

constexpr int kMaxPrimVertices = 1001;

void Add(float x, float y, uint32_t colour, float u, float v)
{
    if (g_NumPrims >= kMaxPrimVertices)
        return;
    prim_v[g_NumPrims++] = {x, y, GR_Depth, colour, u, v};
}

// Texture coordinates of the whole texture, or of the page entry's rectangle on its page.
void AddTextured(float x, float y, float u, float v, uint32_t colour)
{
    if (const KZTPageEntry* e = g_pPrimTPE) {
        u = ((float)e->x + (float)e->w * u) / g_PrimTexturewidth;
        v = ((float)e->y + (float)e->h * v) / g_PrimTextureheight;
    }
    Add(x, y, colour, u, v);
}

// Whole primitives that n vertices of a kind make; 0 for an unknown kind.
int WholePrimitives(int kind, int n)
{
    switch (kind) {
    case ePrim_PointList:
        return n;
    case ePrim_LineList:
        return n / 2;
    case ePrim_LineStrip:
        return n - 1;
    case ePrim_TriangleList:
        return n / 3;
    case ePrim_TriangleStrip:
    case ePrim_TriangleFan:
        return n - 2;
    default:
        return 0;
    }
}

} // namespace

void GR_Draw_Primitive_Begin(int kind, intptr_t texture)
{
    // A value beyond 32 bits names nothing; cut to an int it could name some other texture.
    const bool fits = texture == (int32_t)texture;
    g_NumPrims = 0;
    g_PrimType = kind;
    g_PrimTexture = fits ? (int)texture : -1;
    g_pPrimTPE = nullptr;
    if (texture == -1)
        return;
    STextureArg arg;
    if (!fits || !GR_Texture_Resolve((int32_t)texture, arg)) {
        // The bad value stays in g_PrimTexture: a following End draws without a texture.
        Error_Show_Action("Illegal texture supplied.", true);
        return;
    }
    if (!arg.entry)
        return;
    g_pPrimTPE = arg.entry;
    g_PrimTexture = arg.entry->texture;
    // A page that is not in use draws nothing textured; its size stays harmless to divide by.
    const STextureEntry* page = TPageEntry_Page(arg.entry);
    const bool sized = page && page->texture && page->texture->m_Width > 0 && page->texture->m_Height > 0;
    g_PrimTexturewidth = sized ? (float)page->texture->m_Width : 1.0f;
    g_PrimTextureheight = sized ? (float)page->texture->m_Height : 1.0f;
}

void GR_Draw_Vertex(float x, float y) { Add(x, y, Draw_Color, 0.0f, 0.0f); }

void GR_Draw_Vertex_Color(float x, float y, uint32_t colour, float alpha)
{
    Add(x, y, GR_Color_To_D3DColor(colour, (uint32_t)ConvertAlpha(alpha)), 0.0f, 0.0f);
}

void GR_Draw_Vertex_Texture(float x, float y, float u, float v) { AddTextured(x, y, u, v, Draw_Color); }

void GR_Draw_Vertex_Texture_Color(float x, float y, float u, float v, uint32_t colour, float alpha)
{
    AddTextured(x, y, u, v, GR_Color_To_D3DColor(colour, (uint32_t)ConvertAlpha(alpha)));
}

void GR_Draw_Primitive_End()
{
    if (WholePrimitives(g_PrimType, g_NumPrims) < 1)
        return;
    // GR_Texture_Get_Surface is null for an id not in use: no texture.
    void* vertices = Graphics::AllocVerts((ePrimType)g_PrimType, GR_Texture_Get_Surface(g_PrimTexture),
                                          (int)sizeof(SVertex_Float), g_NumPrims);
    if (vertices)
        memcpy(vertices, prim_v, sizeof(SVertex_Float) * (size_t)g_NumPrims);
}
