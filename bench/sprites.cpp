// Sprites.
// BM_PreciseCollision: the precise test of two overlapping 64 x 64 masks, unrotated (rows of both
// masks compared directly) and with one sprite rotated by 30 degrees (every pixel mapped into
// both frames). One mask is solid and the other empty, so no pixel counts for both and every test
// scans the whole overlap: the worst case. tests_per_second is the figure to read.
// BM_SpriteDraw: CSprite::Draw of 10,000 rotated, scaled, tinted 64 x 64 sprites per frame,
// culling included, then the frame's flush. "GL" draws on the headless context and waits for
// OpenGL at the end of each frame (Mesa's llvmpipe rasterises on the CPU); "GL, 1x1 scissor"
// keeps rasterising out; "engine" runs with every OpenGL call a no-op after the programs were
// built: the engine's own CPU cost per sprite. items_per_second counts sprites.
#include "../tests/support/RenderCore.h"

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/Bitmap32.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int SIZE = 64;

// A data file image holding two "SPRT" records of one 64 x 64 frame with a packed mask each:
// all solid and all clear.
struct SMaskFile {
    std::vector<uint8_t> bytes;
    uint32_t records[2] = {};

    void Word(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t)(v >> (8 * i)));
    }
    SMaskFile()
    {
        Word(0x4D524F46); // "FORM"
        Word(0);
        const uint32_t name = (uint32_t)bytes.size();
        Word(0x00727073); // "spr"
        for (int solid = 1; solid >= 0; --solid) {
            records[1 - solid] = (uint32_t)bytes.size();
            for (uint32_t v : {name, (uint32_t)SIZE, (uint32_t)SIZE, 0u, (uint32_t)SIZE - 1, (uint32_t)SIZE - 1, 0u, 1u,
                               0u, 1u, 0u, 1u, 0u, 0u, 1u, 0u, 1u})
                Word(v); // head, one frame without an entry, one mask
            for (int y = 0; y < SIZE; ++y)
                for (int b = 0; b < SIZE / 8; ++b)
                    bytes.push_back(solid ? 0xFF : 0x00);
        }
        const uint32_t rest = (uint32_t)bytes.size() - 8;
        memcpy(bytes.data() + 4, &rest, 4);
        WAD_SetFile(bytes.data(), (int)bytes.size());
    }
    ~SMaskFile() { WAD_SetFile(nullptr, 0); }
};

void BM_PreciseCollision(benchmark::State& state)
{
    const float angle = (float)state.range(0);
    SMaskFile file;
    CSprite a, b;
    a.LoadFromChunk((const KZSprite*)(file.bytes.data() + file.records[0]), file.bytes.data());
    b.LoadFromChunk((const KZSprite*)(file.bytes.data() + file.records[1]), file.bytes.data());
    const tagKZRECT box{100, 100, 100 + SIZE - 1, 100 + SIZE - 1};
    bool hit = false;
    for (auto _ : state) {
        hit |= a.PreciseCollision(0, &box, 100, 100, 1, 1, 0, &b, 0, &box, 100, 100, 1, 1, angle);
        benchmark::DoNotOptimize(hit);
    }
    if (hit)
        state.SkipWithError("an empty mask collided");
    state.counters["tests_per_second"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

constexpr int kSpritesPerFrame = 10000;

// A 64 x 64 sprite holding one frame bitmap with its texture and local page entry.
void MakeSprite(CSprite& s)
{
    s.m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*), __FILE__, __LINE__, true);
    s.m_ppBitmaps[0] = new CBitmap32(SIZE, SIZE, 0x40C0FF);
    s.m_numBitmaps = s.m_numb = 1;
    s.m_width = s.m_height = SIZE;
    s.m_xOrigin = s.m_yOrigin = SIZE / 2;
    s.m_pName = "bench";
    s.InitTexture();
    s.InitLocalTPE();
    s.ComputeBoundingBox();
}

// range(0): 0 no-op OpenGL, 1 OpenGL with a 1x1 scissor, 2 OpenGL drawing in full.
void BM_SpriteDraw(benchmark::State& state)
{
    if (!OpenHeadlessGL()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const int mode = (int)state.range(0);
    StartRenderCore();
    InitTextureResources();
    // The sprites are spread over an 800 x 600 room in view, mapped onto the drawable.
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    CSprite sprite;
    MakeSprite(sprite);
    if (mode == 1) {
        g_GL.Enable(GL_SCISSOR_TEST);
        g_GL.Scissor(0, 0, 1, 1);
    }
    const GLApi real = g_GL;
    if (mode == 0)
        g_GL = GLApi_NoOps();
    float turn = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kSpritesPerFrame; ++i) {
            const float x = (float)(i % 100) * 8.0f, y = (float)(i / 100) * 6.0f;
            const float scale = 0.5f + (float)(i % 7) * 0.25f;
            const uint32_t tint = 0x808080u | (uint32_t)(i * 2654435761u & 0x7F7F7Fu);
            sprite.Draw(0, x, y, scale, scale, turn + (float)i, tint, 0.8f);
        }
        Graphics::Flush();
        if (mode != 0)
            g_GL.Finish();
        turn += 1.0f;
    }
    g_GL = real;
    g_GL.Disable(GL_SCISSOR_TEST);
    sprite.Clear();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kSpritesPerFrame);
    state.SetLabel(mode == 0 ? "engine" : (mode == 1 ? "GL, 1x1 scissor" : "GL"));
}

} // namespace

BENCHMARK(BM_SpriteDraw)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseCollision)->Arg(0)->Arg(30)->ArgName("angle");
