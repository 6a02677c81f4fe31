// Drawing a frame of a vector sprite. The frame's objects are drawn in order; an object with a
// clip depth is first drawn into the stencil buffer only, and the objects up to that depth are
// drawn where the stencil holds the number of clips in force; a clip is drawn again with a
// decrement when an object past its depth comes (or the frame ends), so the stencil is left as
// it was found. Meshes arrive triangulated: each vertex is transformed once into a scratch
// buffer and triangle lists go to the batcher in chunks of whole triangles. With anti-aliasing
// on, every fringe edge becomes two triangles fading from the fill's colour to transparent,
// pushed out by precomputed offsets scaled so that the fringe keeps its width on screen.

#include "assets/SpriteVector.h"

#include "assets/Sprite.h"
#include "render/Draw3D.h"
#include "drawing/functions/DisplayFunctions.h"
#include "render/Display.h"
#include "render/RenderStateManager.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Turns one timeline frame into batched triangles. DrawSWF picks the frame, builds the
// twips-to-target matrix and the inner and fringe colours, then walks the objects while keeping a
// list of clips in force. For an object, DrawSWFObject goes through the meshes, fills an SMeshDraw
// for the fill and then the line part, and has TransformVerts write the scratch buffers that Queue
// and Put read back. These buffers are shared by all meshes, so a part has to be queued before the
// next one is transformed. Sampler and stencil states changed on the way are put back at the end
// of DrawSWF.
SWF_Point g_SWFvertbuff[kSWFMaxVertices];
SWF_Point g_SWFaavertbuff[kSWFMaxVertices];
SWF_Point g_SWFlinevertbuff[kSWFMaxVertices];
SWF_Point g_SWFlineaavertbuff[kSWFMaxVertices];

namespace {

constexpr uint32_t kClamp = 1, kRepeat = 0;

// Row-vector layout: a, b fill the first row, c, d the second, and the translation sits in
// elements 12 and 13, where Apply reads it.
kzMatrix Affine(float a, float b, float c, float d, float tx, float ty)
{
    return kzMatrix{{a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1}};
}

// Callers write the steps in the order a point goes through them, the left matrix first, so
// swapping the arguments changes the result.
kzMatrix Times(const kzMatrix& a, const kzMatrix& b)
{
    kzMatrix out;
    kzMatrix::Multiply(out, a, b);
    return out;
}

// A point through a matrix (row vector, z 0), and a direction (no translation).
inline SWF_Point Apply(const kzMatrix& m, float x, float y)
{
    return {x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
}
inline SWF_Point ApplyDirection(const kzMatrix& m, float x, float y)
{
    return {x * m.m[0] + y * m.m[4], x * m.m[1] + y * m.m[5]};
}

// Takes 64 bits because the multiply and add values are full 32-bit numbers from the data, and a
// channel times one of them can exceed an int.
int Clamp255(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : (int)v); }
int Channel(uint32_t c, int i) { return (int)((c >> (8 * i)) & 0xFF); }

// The colour of a fill: a solid style's colour times the draw colour, or the draw colour alone
// (withStyle false), through the object's colour transform.
uint32_t Transform(uint32_t style, bool withStyle, uint32_t colour, const int32_t* multiply, const int32_t* add)
{
    // Each channel is worked out alone, and 256 in multiply means unchanged. For example style 128
    // and colour 200 give 25600 >> 8 = 100; multiply 256 keeps 100, and add 10 makes 110.
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        int64_t c = Channel(colour, i);
        if (withStyle)
            c = (Channel(style, i) * c) >> 8;
        out |= (uint32_t)Clamp255(((c * multiply[i]) >> 8) + add[i]) << (8 * i);
    }
    return out;
}

// Where the fringe width comes from: the object's unit vectors on the viewport.
float FringeScale(const kzMatrix& world)
{
    // Projects the origin and the two unit points through the world and current view matrices, at
    // the depth Put gives the vertices, to find how many pixels one twip covers.
    kzMatrix wvp;
    Graphics::GetMatrix(eMatrix_WorldViewProjection, wvp.m);
    auto project = [&](float x, float y, float& sx, float& sy) {
        const SWF_Point p = Apply(world, x, y);
        const float* m = wvp.m;
        const float z = GR_Depth;
        const float cx = p.x * m[0] + p.y * m[4] + z * m[8] + m[12];
        const float cy = p.x * m[1] + p.y * m[5] + z * m[9] + m[13];
        const float cw = p.x * m[3] + p.y * m[7] + z * m[11] + m[15];
        // A zero w would divide by zero, so it counts as 1.
        const float w = cw != 0.0f ? cw : 1.0f;
        sx = cx / w * (float)g_ViewPortW * 0.5f;
        sy = cy / w * (float)g_ViewPortH * 0.5f;
    };
    float x0, y0, x1, y1, x2, y2;
    project(0, 0, x0, y0);
    project(1, 0, x1, y1);
    project(0, 1, x2, y2);
    // The more magnified axis decides. At 0.05 pixels per twip the result is 2 / 0.05 = 40, so an
    // offset of length 1 becomes 40 twips, or 2 pixels, before g_AA_extrascale. An object squashed
    // to no size gives 1 instead of a division by zero.
    const float s = std::max(std::hypot(x1 - x0, y1 - y0), std::hypot(x2 - x0, y2 - y0));
    return (s > 0.0f ? 2.0f / s : 1.0f) * g_AA_extrascale;
}

// One mesh part (fill or line) ready to be queued.
struct SMeshDraw {
    const SWF_Point* verts = nullptr;   // transformed
    const SWF_Point* aaVerts = nullptr; // transformed fringe vertices
    const SWF_Point* source = nullptr;  // in twips, for texture coordinates
    // Offsets in twips before fringeScale, indexed like verts; read only for fringe vertices.
    const SWF_Point* offsets = nullptr;
    float fringeScale = 1.0f;
    const uint16_t* tris = nullptr;
    int numTris = 0;
    const uint16_t* edges = nullptr;
    int numEdges = 0; // 0 without fringes
    // Vertex colours at the mesh edge and at the outer end of the fringe; the fade comes from
    // interpolating between them.
    uint32_t inner = 0, fringe = 0;
    Texture* texture = nullptr;
    bool textured = false;
    SWF_Matrix2D uv; // twips to texture coordinates
};

// Writes one vertex from the scratch buffers, so TransformVerts must have run for this part. One
// index picks both the mesh vertex and its fringe counterpart.
template <class V> void Put(V& v, const SMeshDraw& d, int index, bool fringe)
{
    const SWF_Point p = fringe ? d.aaVerts[index] : d.verts[index];
    v.x = p.x;
    v.y = p.y;
    v.z = GR_Depth;
    v.colour = fringe ? d.fringe : d.inner;
    // Decided at compile time by vertex size, so the texture coordinates are compiled only for the
    // format as large as SVertex_Float.
    if constexpr (sizeof(V) == sizeof(SVertex_Float)) {
        float x = 0, y = 0;
        if (d.source) {
            x = d.source[index].x;
            y = d.source[index].y;
            // Applies the same scaled offset as TransformVerts, but in twips, so the texture runs
            // on into the fringe instead of smearing its edge texel.
            if (fringe) {
                x += d.offsets[index].x * d.fringeScale;
                y += d.offsets[index].y * d.fringeScale;
            }
        }
        v.u = d.uv.a * x + d.uv.c * y + d.uv.tx;
        v.v = d.uv.b * x + d.uv.d * y + d.uv.ty;
    }
}

// Queues the fringe triangles, then the fill triangles, in batches split at whole triangles.
template <class V> int Queue(const SMeshDraw& d)
{
    // Fringe and fill triangles share one running number t. With 4 edges, t 0 to 7 are fringe
    // triangles, t 5 being the second triangle of edge 2, and t 8 is fill triangle 0.
    const int total = 2 * d.numEdges + d.numTris;
    const int perBatch = Graphics::kBatchVertexLimit / 3;
    int done = 0;
    while (done < total) {
        const int n = std::min(total - done, perBatch);
        // A failed allocation ends the part early, and the count returned covers only the batches
        // already written.
        V* v = (V*)Graphics::AllocVerts(ePrim_TriangleList, d.texture, (int)sizeof(V), 3 * n);
        if (!v)
            return done;
        for (int k = 0; k < n; ++k, v += 3) {
            const int t = done + k;
            if (t < 2 * d.numEdges) {
                // Edge (a, b) with fringe vertices a', b': (a, b, a') and (a', b, b').
                const int a = d.edges[2 * (t / 2)], b = d.edges[2 * (t / 2) + 1];
                if (t % 2 == 0) {
                    Put(v[0], d, a, false);
                    Put(v[1], d, b, false);
                    Put(v[2], d, a, true);
                } else {
                    Put(v[0], d, a, true);
                    Put(v[1], d, b, false);
                    Put(v[2], d, b, true);
                }
            } else {
                const uint16_t* tri = d.tris + 3 * (t - 2 * d.numEdges);
                for (int i = 0; i < 3; ++i)
                    Put(v[i], d, tri[i], false);
            }
        }
        done += n;
    }
    return total;
}

// Transforms a mesh part's vertices (and fringe vertices) into the scratch buffers; the
// number transformed.
int TransformVerts(const std::vector<SWF_Point>& verts, const std::vector<SWF_Point>& offsets, const kzMatrix& world,
                   float fringeScale, bool antialias, SWF_Point* out, SWF_Point* aaOut)
{
    // The buffers hold 65536 points, one for each value a 16-bit index can take, so a triangle
    // index cannot reach past them.
    const int n = (int)std::min(verts.size(), (size_t)kSWFMaxVertices);
    for (int i = 0; i < n; ++i)
        out[i] = Apply(world, verts[(size_t)i].x, verts[(size_t)i].y);
    // Without anti-aliasing the fringe buffer keeps old contents, which is harmless because the
    // callers then set numEdges to 0.
    if (antialias) {
        const int m = std::min(n, (int)offsets.size());
        for (int i = 0; i < m; ++i) {
            // The offset is scaled in twips and then turned and stretched by the matrix without
            // its translation, which the transformed vertex already contains.
            const SWF_Point d = ApplyDirection(world, offsets[(size_t)i].x * fringeScale,
                                               offsets[(size_t)i].y * fringeScale);
            aaOut[i] = {out[i].x + d.x, out[i].y + d.y};
        }
    }
    return n;
}

// Queues a part solid (untextured, or with the white texture under a user shader).
int QueueSolid(SMeshDraw& d)
{
    // A user shader gets textured vertices here. With no source and an all-zero matrix, every
    // vertex has coordinates (0, 0).
    if (g_ActiveUserShader && g_SolidWhiteTexturePtr) {
        d.texture = g_SolidWhiteTexturePtr->texture;
        d.textured = true;
        d.source = nullptr;
        d.uv = SWF_Matrix2D{0, 0, 0, 0, 0, 0};
        return Queue<SVertex_Float>(d);
    }
    d.texture = nullptr;
    return Queue<SVertex_NoTex>(d);
}

// Stays in force for later draws; DrawSWF saves the modes beforehand and restores them.
void SetWrap(uint32_t mode)
{
    g_States.SetSamplerState(0, eSS_AddressU, mode);
    g_States.SetSamplerState(0, eSS_AddressV, mode);
}

// The stencil and write states of one clipping step.
void StencilStep(bool enable, int func, int pass, uint32_t ref, uint32_t colourWrites, uint32_t zWrites)
{
    // Used in three ways: increment to add a clip, decrement to remove one, both with colour and
    // depth writes off, and an equal test with the writes back on for visible objects.
    g_States.SetRenderState(eRS_StencilEnable, enable ? 1 : 0);
    g_States.SetRenderState(eRS_StencilFunc, (uint32_t)func);
    g_States.SetRenderState(eRS_StencilPass, (uint32_t)pass);
    g_States.SetRenderState(eRS_StencilRef, ref);
    g_States.SetRenderState(eRS_ColourWriteEnable, colourWrites);
    g_States.SetRenderState(eRS_ZWriteEnable, zWrites);
}

} // namespace

// Draws one placed shape and returns the number of triangles queued. Bitmap items draw nothing by
// themselves; they appear only as the fill of a shape.
int CSprite::DrawSWFObject(const SWF_TimelineObject& object, const kzMatrix& matrix, const kzMatrix& texMatrix,
                           uint32_t innerColour, uint32_t fringeColour, bool antialias)
{
    if (object.kind == 0 || object.item < 0 || object.item >= m_numSWFItems)
        return 0;
    const SWF_Item* item = m_ppSWFItems[object.item];
    if (!item || item->kind != SWF_ITEM_SHAPE || item->shape.subShapes.empty())
        return 0;
    // The object's own matrix comes first, while coordinates are still in twips; the sprite's
    // matrix then scales to pixels and places the result.
    const kzMatrix world = Times(object.matrix, matrix);
    const float fringeScale = antialias ? FringeScale(world) : 1.0f;
    const int32_t* mul = object.multiply;
    int triangles = 0;
    for (const SWF_SubShape& sub : item->shape.subShapes) {
        for (const SWF_Mesh& mesh : sub.meshes) {
            if (mesh.fillStyle >= 0 && !mesh.fillTris.empty()) {
                // Indexed without a check, relying on the read having checked mesh indices against
                // their arrays.
                const SWF_FillStyle& style = sub.fills[(size_t)mesh.fillStyle];
                SMeshDraw d;
                d.verts = g_SWFvertbuff;
                d.aaVerts = g_SWFaavertbuff;
                d.source = mesh.fillVerts.data();
                d.offsets = mesh.fillFringeOffsets.data();
                d.fringeScale = fringeScale;
                d.tris = mesh.fillTris.data();
                d.numTris = (int)mesh.fillTris.size() / 3;
                d.edges = mesh.fillFringeEdges.data();
                d.numEdges = antialias ? (int)mesh.fillFringeEdges.size() / 2 : 0;
                const bool solid = style.kind == SWF_FILL_SOLID;
                // A gradient or bitmap takes its colour from the texture, so only a solid style's
                // colour is multiplied in.
                d.inner = Transform(style.colour, solid, innerColour, mul, object.add);
                // Uses fringeAdd, not add, so an alpha raised through add does not by itself make
                // the outer edge visible.
                d.fringe = Transform(style.colour, solid, fringeColour, mul, object.fringeAdd);
                if (style.kind == SWF_FILL_GRADIENT) {
                    d.texture = GR_Texture_Get_Surface(style.gradient.textureId);
                    const SWF_Matrix2D& f = style.gradient.matrix;
                    const float* t = texMatrix.m;
                    // The gradient's matrix followed by texMatrix, folded into one step from twips
                    // to texture coordinates. The members are listed in the struct's order a, c,
                    // tx, b, d, ty.
                    d.uv = SWF_Matrix2D{f.a * t[0] + f.b * t[4], f.c * t[0] + f.d * t[4],
                                        f.tx * t[0] + f.ty * t[4] + t[12], f.a * t[1] + f.b * t[5],
                                        f.c * t[1] + f.d * t[5], f.tx * t[1] + f.ty * t[5] + t[13]};
                    SetWrap(kClamp);
                } else if (style.kind == SWF_FILL_BITMAP) {
                    const int32_t b = style.bitmap.item;
                    const SWF_Item* bitmap = b >= 0 && b < m_numSWFItems ? m_ppSWFItems[b] : nullptr;
                    if (bitmap && bitmap->kind == SWF_ITEM_BITMAP)
                        d.texture = GR_Texture_Get_Surface(bitmap->bitmap.textureId);
                    // The size is needed as a divisor below. Without a usable texture the pointer
                    // is cleared, and the fill is skipped further down.
                    if (d.texture && d.texture->m_Width > 0 && d.texture->m_Height > 0) {
                        const float su = 1.0f / (float)d.texture->m_Width, sv = 1.0f / (float)d.texture->m_Height;
                        const SWF_Matrix2D& f = style.bitmap.matrix;
                        // The style's matrix gives texels, and dividing by the texture size gives
                        // coordinates: texel 32 of a 64-wide texture becomes 0.5.
                        d.uv = SWF_Matrix2D{f.a * su, f.c * su, f.tx * su, f.b * sv, f.d * sv, f.ty * sv};
                    } else {
                        d.texture = nullptr;
                    }
                    SetWrap(style.bitmap.kind == 1 || style.bitmap.kind == 3 ? kClamp : kRepeat);
                }
                TransformVerts(mesh.fillVerts, mesh.fillFringeOffsets, world, fringeScale, antialias, g_SWFvertbuff,
                               g_SWFaavertbuff);
                if (solid)
                    triangles += QueueSolid(d);
                else if ((style.kind == SWF_FILL_GRADIENT || style.kind == SWF_FILL_BITMAP) && d.texture)
                    triangles += Queue<SVertex_Float>(d);
            }
            // Lines come after the fill of the same mesh, so they lie on top of it.
            if (mesh.lineStyle >= 0 && !mesh.lineTris.empty()) {
                SMeshDraw d;
                d.verts = g_SWFlinevertbuff;
                d.aaVerts = g_SWFlineaavertbuff;
                d.fringeScale = fringeScale;
                d.tris = mesh.lineTris.data();
                d.numTris = (int)mesh.lineTris.size() / 3;
                d.edges = mesh.lineFringeEdges.data();
                d.numEdges = antialias ? (int)mesh.lineFringeEdges.size() / 2 : 0;
                const uint32_t colour = sub.lines[(size_t)mesh.lineStyle];
                d.inner = Transform(colour, true, innerColour, mul, object.add);
                d.fringe = Transform(colour, true, fringeColour, mul, object.fringeAdd);
                TransformVerts(mesh.lineVerts, mesh.lineFringeOffsets, world, fringeScale, antialias,
                               g_SWFlinevertbuff, g_SWFlineaavertbuff);
                triangles += QueueSolid(d);
            }
        }
    }
    return triangles;
}

void CSprite::DrawSWF(int frame, float xorig, float yorig, float x, float y, float xscale, float yscale, float angle,
                      uint32_t colour, float alpha)
{
    if (!m_ppSWFItems || m_numSWFItems <= 0 || !m_pSWFTimeline || m_pSWFTimeline->numFrames <= 0)
        return;
    const SWF_Timeline& timeline = *m_pSWFTimeline;

    // Read before anything changes. The two write masks are also needed during the loop, to switch
    // drawing back on after each stencil step.
    const uint32_t savedWrapU = g_States.GetSamplerState(0, eSS_AddressU);
    const uint32_t savedWrapV = g_States.GetSamplerState(0, eSS_AddressV);
    const uint32_t savedRef = g_States.GetRenderState(eRS_StencilRef);
    const uint32_t savedEnable = g_States.GetRenderState(eRS_StencilEnable);
    const uint32_t savedFunc = g_States.GetRenderState(eRS_StencilFunc);
    const uint32_t savedPass = g_States.GetRenderState(eRS_StencilPass);
    const uint32_t colourWrites = g_States.GetRenderState(eRS_ColourWriteEnable);
    const uint32_t zWrites = g_States.GetRenderState(eRS_ZWriteEnable);

    // Wraps any frame number into range: with 10 frames, 12 gives 2, and -1 leaves remainder -1,
    // which becomes 9.
    int f = frame % timeline.numFrames;
    if (f < 0)
        f += timeline.numFrames;
    const SWF_TimelineFrame& current = timeline.frames[(size_t)f];

    const float a = alpha * 255.0f;
    // Alpha is limited to 0..255 and truncated, so 0.5 gives 127.
    const uint32_t alphaByte = a >= 255.0f ? 255u : (a > 0.0f ? (uint32_t)a : 0u);
    // Same red, green and blue with alpha 0, so the fringe fades in opacity without shifting in
    // hue.
    const uint32_t fringe = colour & 0x00FFFFFFu;
    const uint32_t inner = fringe | alphaByte << 24;

    kzMatrix rotation;
    kzMatrix::SetZRotation(rotation, angle);
    // The origin is in pixels but is subtracted while coordinates are in twips, hence the inverse
    // scale; scaling and rotation then turn about it. With xorig 16, xscale 2 and angle 0, a
    // vertex at 520 twips becomes 520 - 320 = 200, then 20 pixels, and lands at x + 20.
    const kzMatrix matrix =
        Times(Times(Times(Affine(1, 0, 0, 1, -xorig * g_inv_SWF_twipscale, -yorig * g_inv_SWF_twipscale),
                          Affine(xscale * g_SWF_twipscale, 0, 0, yscale * g_SWF_twipscale, 0, 0)),
                    rotation),
              Affine(1, 0, 0, 1, x, y));
    // Maps gradient space from -16384..16384 to 0..1, with 0 at the middle, 0.5.
    const kzMatrix texMatrix = Affine(1.0f / 32768.0f, 0, 0, 1.0f / 32768.0f, 0.5f, 0.5f);

    // Draws a clip into the stencil with a decrement: it stops clipping.
    auto undo = [&](const SWF_TimelineObject* clip) {
        // Redraws the clip with the same matrix and no fringe, so the decrement covers the same
        // pixels as the increment did. The reference is passed through unchanged because the test
        // always passes.
        StencilStep(true, eCmp_Always, eStencil_DecrementClamp, g_States.GetRenderState(eRS_StencilRef), 0, 0);
        DrawSWFObject(*clip, matrix, texMatrix, inner, fringe, false);
    };
    std::vector<const SWF_TimelineObject*> clips;
    for (const SWF_TimelineObject& object : current.objects) {
        bool undone = false;
        // Runs backwards so that erasing an entry does not shift those still to be visited. A clip
        // with clipDepth 5 still holds for an object at depth 5 and ends at depth 6.
        for (size_t i = clips.size(); i-- > 0;)
            if (clips[i]->clipDepth < object.depth) {
                undo(clips[i]);
                clips.erase(clips.begin() + (std::ptrdiff_t)i);
                undone = true;
            }
        // The undo left colour and depth writes off, so they must come back even when no clip
        // remains. With one of two clips gone, the test now looks for 1.
        if (undone)
            StencilStep(true, eCmp_Equal, eStencil_Keep, (uint32_t)clips.size(), colourWrites, zWrites);
        const bool isClip = object.clipDepth > 0;
        if (isClip) {
            clips.push_back(&object);
            // The test always passes, so a clip counts over its whole area even inside another
            // clip.
            StencilStep(true, eCmp_Always, eStencil_IncrementClamp, g_States.GetRenderState(eRS_StencilRef), 0, 0);
        }
        // With no clip in force the object is drawn without a stencil test.
        if (clips.empty())
            g_States.SetRenderState(eRS_StencilEnable, 0);
        // Clips go without anti-aliasing, since a fringe would enlarge the area marked in the
        // stencil.
        DrawSWFObject(object, matrix, texMatrix, inner, fringe, g_SWF_AA && !isClip);
        if (isClip)
            StencilStep(true, eCmp_Equal, eStencil_Keep, (uint32_t)clips.size(), colourWrites, zWrites);
    }
    // Clips still in force at the end of the frame are taken back out of the stencil, while the
    // write masks are still to be restored below.
    for (size_t i = clips.size(); i-- > 0;)
        undo(clips[i]);

    g_States.SetSamplerState(0, eSS_AddressU, savedWrapU);
    g_States.SetSamplerState(0, eSS_AddressV, savedWrapV);
    g_States.SetRenderState(eRS_StencilRef, savedRef);
    g_States.SetRenderState(eRS_StencilEnable, savedEnable);
    g_States.SetRenderState(eRS_StencilFunc, savedFunc);
    g_States.SetRenderState(eRS_StencilPass, savedPass);
    g_States.SetRenderState(eRS_ColourWriteEnable, colourWrites);
    g_States.SetRenderState(eRS_ZWriteEnable, zWrites);
}
