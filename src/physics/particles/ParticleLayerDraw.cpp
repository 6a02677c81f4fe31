// Drawing the particles of a physics world with a sprite frame: one quad of two triangles per
// selected particle, written straight into the vertex batcher. A particle is selected when
// its flags are 0 or share a bit with the type mask, and (for a category other than 0) when
// its category is that one.

#include "physics/PhysicsWorld.h"

#include "assets/Sprite.h"
#include "render/Draw3D.h"
#include "render/DrawColour.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns selected particles into textured quads in pixel space. Both drawing methods first resolve
// the sprite frame and leave if there is none, then filter the particles, reserve vertices from
// the batcher and fill them through Quad. DrawParticles counts first, so that it can reserve many
// quads at once, and uses each particle's own colour; DrawParticlesExt reserves per particle and
// shares one colour and one set of scaled, turned corners.
constexpr int kFormat = 24; // position, colour, texture coordinate

bool Selected(const SPhysicsParticle& p, uint32_t typeMask, int category)
{
    // A particle with flags 4 passes a mask of 6 but not one of 3.
    return (p.flags == 0 || (p.flags & typeMask) != 0) && (category == 0 || p.category == category);
}

// The frame to draw with its page; false when the sprite draws nothing.
struct SFrame {
    const CSprite* sprite;
    KZTPageEntry* entry;
    STextureEntry* page;
};

bool Frame(int sprite, int subImage, SFrame& out)
{
    if (!Sprite_Exists(sprite))
        return false;
    const CSprite* s = Sprite_Data(sprite);
    if (!s || !s->m_ppTPE || s->m_numb <= 0)
        return false;
    // The remainder takes the sign of subImage, so negatives are lifted back into range: with 4
    // frames, -1 becomes 3.
    int frame = subImage % s->m_numb;
    if (frame < 0)
        frame += s->m_numb;
    KZTPageEntry* entry = s->m_ppTPE[frame];
    if (!entry || !GR_Texture_Exists(entry->texture))
        return false;
    STextureEntry* page = TPageEntry_Page(entry);
    if (!page)
        return false;
    // A zero crop size would give a quad without area. The change is written to the entry itself,
    // so it outlasts this call.
    if (entry->cropWidth == 0)
        entry->cropWidth = 1;
    if (entry->cropHeight == 0)
        entry->cropHeight = 1;
    out = {s, entry, page};
    return true;
}

// Writes one quad's six vertices: corners top-left, top-right, bottom-right, bottom-left.
void Quad(SVertex_Float* v, const float (&x)[4], const float (&y)[4], uint32_t colour, const KZTPageEntry* e,
          const STextureEntry* page)
{
    // The page rectangle e->w by e->h sets the texture area, while the callers size the quad from
    // the crop fields, so the two may differ.
    const float u0 = e->x * page->uScale, v0 = e->y * page->vScale;
    const float u1 = (e->x + e->w) * page->uScale, v1 = (e->y + e->h) * page->vScale;
    const float u[4] = {u0, u1, u1, u0}, t[4] = {v0, v0, v1, v1};
    // The two triangles share the diagonal from corner 0 to corner 2.
    static const int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = {x[k], y[k], GR_Depth, colour, u[k], t[k]};
    }
}

} // namespace

void CPhysicsWorld::DrawParticles(uint32_t typeMask, int category, int sprite, int subImage)
{
    SFrame f;
    if (!Frame(sprite, subImage, f))
        return;
    const std::vector<SPhysicsParticle>& all = m_particles.m_particles;
    // Counted ahead because the reserved vertices must match the number written below.
    int selected = 0;
    for (const SPhysicsParticle& p : all)
        selected += Selected(p, typeMask, category);
    if (selected == 0)
        return;
    // A scale of 0.1 metres per pixel gives 10 pixels per metre.
    const float toPixels = 1.0f / m_pixelToMetre;
    // Places the cropped image relative to the sprite's origin: offset 2 with origin 16 starts the
    // quad 14 pixels left of the particle.
    const float dx = (float)(f.entry->xOffset - f.sprite->m_xOrigin), dy = (float)(f.entry->yOffset - f.sprite->m_yOrigin);
    const float w = f.entry->cropWidth, h = f.entry->cropHeight;
    // Rounding down to whole quads keeps a quad from being split between batches.
    const int perBatch = Graphics::kBatchVertexLimit / 6;
    size_t next = 0;
    while (selected > 0) {
        const int quads = std::min(selected, perBatch);
        auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, f.page->texture, kFormat, quads * 6);
        if (!v)
            return;
        // Only a selected particle advances q, while next moves on regardless and carries over
        // into the following batch. The earlier count guarantees enough matches, so next stays
        // inside the array.
        for (int q = 0; q < quads; ++next) {
            const SPhysicsParticle& p = all[next];
            if (!Selected(p, typeMask, category))
                continue;
            const float left = p.x * toPixels + dx, top = p.y * toPixels + dy;
            const float x[4] = {left, left + w, left + w, left}, y[4] = {top, top, top + h, top + h};
            // Red sits in the lowest byte and alpha in the highest: opaque pure red is 0xFF0000FF.
            const uint32_t colour = (uint32_t)p.a << 24 | (uint32_t)p.b << 16 | (uint32_t)p.g << 8 | p.r;
            Quad(v + q * 6, x, y, colour, f.entry, f.page);
            ++q;
        }
        selected -= quads;
    }
}

void CPhysicsWorld::DrawParticlesExt(uint32_t typeMask, int category, int sprite, int subImage, float xScale,
                                     float yScale, float angle, uint32_t colour, float alpha)
{
    SFrame f;
    if (!Frame(sprite, subImage, f))
        return;
    const float toPixels = 1.0f / m_pixelToMetre;
    const float ox = (float)(f.sprite->m_xOrigin - f.entry->xOffset), oy = (float)(f.sprite->m_yOrigin - f.entry->yOffset);
    // Corners are measured from the origin before scaling, so the origin stays on the particle and
    // a negative scale mirrors the image.
    const float left = -ox * xScale, right = (f.entry->cropWidth - ox) * xScale;
    const float top = -oy * yScale, bottom = (f.entry->cropHeight - oy) * yScale;
    float cx[4] = {left, right, right, left}, cy[4] = {top, top, bottom, bottom};
    if (std::fabs(angle) >= 0.001f) {
        const float c = std::cos(angle), s = std::sin(angle);
        for (int k = 0; k < 4; ++k) {
            // Both old values are needed for both results, so they are copied before being
            // overwritten. A quarter turn takes (10, 0) to (0, -10).
            const float dx = cx[k], dy = cy[k];
            cx[k] = dx * c + dy * s;
            cy[k] = -dx * s + dy * c;
        }
    }
    // Any top byte in colour is dropped in favour of the converted alpha.
    const uint32_t vertexColour = (uint32_t)ConvertAlpha(alpha) << 24 | (colour & 0xFFFFFF);
    for (const SPhysicsParticle& p : m_particles.m_particles) {
        if (!Selected(p, typeMask, category))
            continue;
        auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, f.page->texture, kFormat, 6);
        if (!v)
            return;
        const float px = p.x * toPixels, py = p.y * toPixels;
        const float x[4] = {px + cx[0], px + cx[1], px + cx[2], px + cx[3]};
        const float y[4] = {py + cy[0], py + cy[1], py + cy[2], py + cy[3]};
        Quad(v, x, y, vertexColour, f.entry, f.page);
    }
}
