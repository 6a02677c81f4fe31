// The 3D primitive builder's store and hand-over. Vertices are written in place into a static
// store; a full store is handed over and restarted with the vertices the kind needs to go on
// (a fan its centre and last vertex, a strip its last two, a line strip its last one), so one
// primitive of any length reaches the batch in pieces of at most 1000 vertices.
#include "drawing/Prim3D.h"

#include "drawing/GraphicsRecorder.h"
#include "render/DrawColour.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <cstring>

SVertexNormal_Float g_prim_v[kPrimStoreSize];
int prim_numb = 0;
int prim_kind = 0;
int prim_tex = -1;
int g_CurrMaxPBVerts = 1000;
const int sg_nMaxVertsOfKind[7] = {0, 1000, 1000, 1000, 999, 1000, 1000};
GraphicsRecorder* g_pRecorder = nullptr;

namespace {

// The page entry the primitive was begun with (null: none) and its page texture's size.
const KZTPageEntry* s_entry = nullptr;
float s_pageWidth = 1.0f;
float s_pageHeight = 1.0f;

bool ValidKind(int kind) { return kind >= ePrim_PointList && kind <= ePrim_TriangleFan; }

void HandOver(int n)
{
    if (n <= 0 || !ValidKind(prim_kind))
        return;
    if (g_pRecorder) {
        g_pRecorder->AddPrims(prim_kind, n, g_prim_v);
        return;
    }
    // The id's texture is looked up now: one freed since the begin draws without texture.
    void* vertices = Graphics::AllocVerts((ePrimType)prim_kind, GR_Texture_Get_Surface(prim_tex),
                                          (int)sizeof(SVertexNormal_Float), n);
    if (vertices)
        memcpy(vertices, g_prim_v, sizeof(SVertexNormal_Float) * (size_t)n);
}

// The store is full: hand it over and keep what the kind continues from.
void Overflow()
{
    const int n = prim_numb;
    HandOver(n);
    prim_numb = 0;
    if (n < 2)
        return;
    switch (prim_kind) {
    case ePrim_TriangleFan:
        g_prim_v[1] = g_prim_v[n - 1];
        prim_numb = 2;
        break;
    case ePrim_TriangleStrip:
        // A full strip store holds an even count, so the next triangle keeps its winding.
        g_prim_v[0] = g_prim_v[n - 2];
        g_prim_v[1] = g_prim_v[n - 1];
        prim_numb = 2;
        break;
    case ePrim_LineStrip:
        g_prim_v[0] = g_prim_v[n - 1];
        prim_numb = 1;
        break;
    default:
        break;
    }
}

void Add(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v)
{
    if (prim_numb >= g_CurrMaxPBVerts)
        Overflow();
    g_prim_v[prim_numb++] = {x, y, z, nx, ny, nz, colour, u, v};
}

// The draw colour, marked as such by a clear bit 0.
uint32_t DrawColour() { return Draw_Color & ~1u; }

// An explicit colour, marked by a set bit 0.
uint32_t GivenColour(uint32_t colour, float alpha)
{
    return GR_Color_To_D3DColor(colour | 1u, (uint32_t)ConvertAlpha(alpha));
}

void AddTextured(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v)
{
    // NOTE: mapped by the entry's rectangle on its page, as the 2D textured drawing maps it; on a
    // page stored at reduced scale the crop size would reach past the rectangle.
    if (const KZTPageEntry* e = s_entry) {
        u = ((float)e->x + (float)e->w * u) / s_pageWidth;
        v = ((float)e->y + (float)e->h * v) / s_pageHeight;
    }
    Add(x, y, z, nx, ny, nz, colour, u, v);
}

} // namespace

void GR_3D_Primitive_Begin(int kind, intptr_t texture)
{
    prim_numb = 0;
    prim_kind = kind;
    prim_tex = -1;
    s_entry = nullptr;
    STextureArg arg;
    // A value beyond 32 bits names nothing; cut to an int it could name some other texture.
    if (texture != -1 && texture == (int32_t)texture && GR_Texture_Resolve((int32_t)texture, arg)) {
        if (arg.entry) {
            s_entry = arg.entry;
            prim_tex = arg.entry->texture;
            const STextureEntry* page = TPageEntry_Page(arg.entry);
            const bool sized = page && page->texture && page->texture->m_Width > 0 && page->texture->m_Height > 0;
            s_pageWidth = sized ? (float)page->texture->m_Width : 1.0f;
            s_pageHeight = sized ? (float)page->texture->m_Height : 1.0f;
        } else {
            prim_tex = arg.id;
        }
    }
    g_CurrMaxPBVerts = kind >= 0 && kind <= 6 ? sg_nMaxVertsOfKind[kind] : 0;
}

void GR_3D_Primitive_End() { HandOver(prim_numb); }

void GR_3D_Vertex(float x, float y, float z) { Add(x, y, z, 0, 0, 0, DrawColour(), 0, 0); }

void GR_3D_Vertex_Color(float x, float y, float z, uint32_t colour, float alpha)
{
    Add(x, y, z, 0, 0, 0, GivenColour(colour, alpha), 0, 0);
}

void GR_3D_Vertex_Texture(float x, float y, float z, float u, float v)
{
    AddTextured(x, y, z, 0, 0, 0, DrawColour(), u, v);
}

void GR_3D_Vertex_Texture_Color(float x, float y, float z, float u, float v, uint32_t colour, float alpha)
{
    AddTextured(x, y, z, 0, 0, 0, GivenColour(colour, alpha), u, v);
}

void GR_3D_Vertex_N(float x, float y, float z, float nx, float ny, float nz)
{
    Add(x, y, z, nx, ny, nz, DrawColour(), 0, 0);
}

void GR_3D_Vertex_N_Color(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float alpha)
{
    Add(x, y, z, nx, ny, nz, GivenColour(colour, alpha), 0, 0);
}

void GR_3D_Vertex_N_Texture(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    AddTextured(x, y, z, nx, ny, nz, DrawColour(), u, v);
}

void GR_3D_Vertex_N_Texture_Color(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                  uint32_t colour, float alpha)
{
    AddTextured(x, y, z, nx, ny, nz, GivenColour(colour, alpha), u, v);
}

void Prim3D_AddShapeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    AddTextured(x, y, z, nx, ny, nz, DrawColour(), u, v);
}

void Prim3D_HandOver() { HandOver(prim_numb); }
