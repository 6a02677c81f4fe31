// Particle drawing and the shape textures. A built-in shape is one textured quad of six vertices
// in the batcher, centred on the particle's whole-pixel position; sprites and the data file's
// shape images go through their own drawing. Additive types switch the blend mode only when it
// changes between consecutive particles.

#include "particles/ParticleDraw.h"

#include "render/RomDisk.h"
#include "assets/Sprite.h"
#include "render/Draw3D.h"
#include "particles/ParticleSystems.h"
#include "render/EmbeddedImages.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Draws the live particles of a system and owns the textures and image lookups that requires.
// ParticleSystem_Draw picks the direction, DrawParticles walks the arrays and DrawOne turns one
// particle into a sprite frame, a shape image or a quad from DrawShape. The blend state is carried
// from particle to particle in one flag and put back to normal after the walk. Part_CreateTextures
// and Part_SetupEmbeddedImages fill the two tables that DrawOne reads by shape number. The depth
// functions let a caller visit the automatically drawn systems from the largest depth downwards.
Texture* g_ParticleTextures[16] = {};
Texture* g_pFlatTexture = nullptr;
KZTPageEntry* g_ParticleImages[14] = {};

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kFlatSide = 64;

const char* const kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow",
};

// The flat texture's "RAW " image; the texture reads it where it lies, so it stays.
struct SFlatImage {
    char tag[4];
    int32_t width, height, zero;
    uint8_t pixels[kFlatSide * kFlatSide * 4];
};
SFlatImage s_flat;

// Triangle wave for v in 0..4: 0 gives -1, 2 gives 1, and 4 is back at -1.
float Wave(float v) { return (v <= 2.0f ? v : 4.0f - v) - 1.0f; }

// One built-in shape quad centred on the truncated position.
void DrawShape(Texture* texture, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
               float alpha)
{
    auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, texture, 24, 6);
    if (!v)
        return;
    // Truncation goes towards zero, so 10.7 becomes 10 and -0.5 becomes 0; only the centre is
    // snapped, the corners keep their fractions.
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = 32.0f * xscale, hy = 32.0f * yscale;
    const float dx[4] = {-hx, hx, hx, -hx}, dy[4] = {-hy, -hy, hy, hy};
    const float u[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
    float px[4], py[4];
    if (std::fabs(angle) >= 0.0001f) {
        const double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < 4; ++k) {
            // With y growing downwards, a positive angle turns counterclockwise on screen: at 90
            // degrees the offset (32, 0) becomes (0, -32).
            px[k] = (float)(cx + c * dx[k] + s * dy[k]);
            py[k] = (float)(cy - s * dx[k] + c * dy[k]);
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            px[k] = cx + dx[k];
            py[k] = cy + dy[k];
        }
    }
    const float a255 = alpha * 255.0f;
    // The negated test also sends NaN to 0, and clamping before the cast keeps the value in a
    // byte: alpha 0.5 gives 127.
    const uint32_t a = !(a255 > 0.0f) ? 0u : a255 >= 255.0f ? 255u : (uint32_t)a255;
    const uint32_t col = a << 24 | (colour & 0xFFFFFF);
    static const int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = {px[k], py[k], GR_Depth, col, u[k], t[k]};
    }
}

// Draws particle i; false when the drawing of the system stops here.
bool DrawOne(const SParticleArrays& a, int i, const RParticleType& t, float ox, float oy, bool& additive)
{
    const int age = a.age[i], life = a.lifetime[i], ran = a.ran[i];
    // A type whose sprite is missing falls back to its shape.
    const CSprite* sprite = t.sprite >= 0 && Sprite_Exists(t.sprite) ? Sprite_Data(t.sprite) : nullptr;
    int frame = 0;
    Texture* texture = nullptr;
    KZTPageEntry* image = nullptr;
    if (sprite) {
        if (sprite->m_numb <= 0)
            return false;
        frame = a.spritestart[i];
        if (t.animate)
            frame += t.stretch && life > 0 ? (int)((int64_t)age * sprite->m_numb / life) : age;
    } else {
        if (t.shape < 0 || t.shape >= kParticleShapeCount)
            return false;
        image = g_ParticleImages[t.shape];
        texture = g_ParticleTextures[t.shape];
    }
    // Unsigned: near the longest life, age + 2 * phase passes the int range.
    const uint32_t steps = (uint32_t)age, phase = (uint32_t)ran;
    // Both waves repeat every 16 steps, shifted by the particle's own ran. Age 3 with ran 5 gives
    // o = 3.25, an angle wobble of -0.25, and z = 2, a size wobble of 1.
    const float o = (float)((steps + 2 * phase) % 16) * 0.25f;
    const float z = (float)((steps + phase) % 16) * 0.25f;
    const float angle = a.ang[i] + (t.angdir ? a.dir[i] : 0.0f) + Wave(o) * t.angrand;
    const float size = a.size[i] + Wave(z) * t.sizerand;
    if (t.additiveblend != additive) {
        additive = t.additiveblend;
        GR_D3D_Set_Blend(additive ? 1 : 0);
    }
    const float x = a.x[i] + ox, y = a.y[i] + oy, xs = t.xscale * size, ys = t.yscale * size;
    const uint32_t colour = a.color[i];
    const float alpha = a.alpha[i];
    // The order sets the priority: sprite, then the data file's image, then the built-in texture.
    // With none of them nothing is drawn, but the walk goes on.
    if (sprite)
        const_cast<CSprite*>(sprite)->Draw(frame, x, y, xs, ys, angle, colour, alpha);
    else if (image)
        GR_Texture_Draw(image, 32.0f, 32.0f, x, y, xs, ys, (float)(angle * kDegToRad), colour, alpha);
    else if (texture)
        DrawShape(texture, x, y, xs, ys, angle, colour, alpha);
    return true;
}

// Existing systems with automatic draw on.
template <class F>
void EachDrawn(F f)
{
    for (int i = 0; i < pscount; ++i)
        if (partsystems[i] && partsystems[i]->automaticDraw)
            f(i, partsystems[i]);
}

} // namespace

void Part_FreeTextures()
{
    for (int i = 0; i < 15; ++i) {
        if (g_ParticleTextures[i])
            Graphics::FreeTexture(g_ParticleTextures[i]);
        g_ParticleTextures[i] = nullptr;
    }
    // The flat texture is the same object as slot 14, already freed by the loop, so the pointer is
    // only cleared.
    g_pFlatTexture = nullptr;
}

void Part_CreateTextures()
{
    // Releasing the old set first lets this be called again without leaking textures.
    Part_FreeTextures();
    for (int k = 0; k < kParticleShapeCount; ++k)
        g_ParticleTextures[k] = RomDisk::LoadTexture(k + 1);
    memcpy(s_flat.tag, "RAW ", 4);
    s_flat.width = s_flat.height = kFlatSide;
    s_flat.zero = 0;
    memset(s_flat.pixels, 255, sizeof s_flat.pixels);
    ImageInfo info;
    g_ParticleTextures[14] = g_pFlatTexture =
        Graphics::CreateTextureFromFile((const uint8_t*)&s_flat, sizeof s_flat, &info, (eTextureFormat)0, true);
}

void Part_SetupEmbeddedImages()
{
    for (int k = 0; k < kParticleShapeCount; ++k) {
        const SEmbeddedImage* found = EmbeddedImage_Find(kShapeNames[k], true);
        // A null entry makes DrawOne use the built-in texture of that shape.
        g_ParticleImages[k] = found ? found->entry : nullptr;
    }
}

void Part_ForgetEmbeddedImages()
{
    for (KZTPageEntry*& image : g_ParticleImages)
        image = nullptr;
}

void DrawParticles(RParticleSystem* s, int first, int end, int step)
{
    if (!s || first == end)
        return;
    bool additive = false;
    // Testing for inequality with end serves both directions; the range checks stop a step that
    // jumps over end before it reads outside the arrays.
    for (int i = first; i != end && i >= 0 && i < s->particlesCount; i += step) {
        if (s->particles.lifetime[i] < 1)
            break;
        const RParticleType* t = ParticleType_Get(s->particles.type[i]);
        // A particle of a type that no longer exists is skipped, while a false from DrawOne ends
        // the walk.
        if (t && !DrawOne(s->particles, i, *t, s->xdraw, s->ydraw, additive))
            break;
    }
    GR_D3D_Set_Blend(0);
}

void ParticleSystem_Draw(int index)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return;
    if (s->oldtonew)
        DrawParticles(s, 0, s->particlesCount, 1);
    else
        DrawParticles(s, s->particlesCount - 1, -1, -1);
}

void ParticleSystem_AutoDraw(int index)
{
    const RParticleSystem* s = ParticleSystem_Get(index);
    if (s && s->automaticDraw)
        ParticleSystem_Draw(index);
}

float ParticleSystem_LargestDepth()
{
    float largest = kParticleNoDepth;
    EachDrawn([&](int, const RParticleSystem* s) { largest = std::max(largest, s->depth); });
    return largest;
}

float ParticleSystem_NextDepth(float depth)
{
    float next = kParticleNoDepth;
    EachDrawn([&](int, const RParticleSystem* s) {
        // Strictly below, so a walk moves on: with depths 10, 5, 5 and -3, asking from 10 gives 5,
        // then -3, then kParticleNoDepth.
        if (s->depth < depth && s->depth > next)
            next = s->depth;
    });
    return next;
}

void ParticleSystem_DrawDepth(float depth)
{
    EachDrawn([&](int i, const RParticleSystem* s) {
        if (std::fabs(s->depth - depth) < 0.01f)
            ParticleSystem_Draw(i);
    });
}
