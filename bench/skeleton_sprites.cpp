// Skeleton sprites drawn as the room draws instances.
// BM_SkeletonInstancesFrame: one frame of 100 instances of a 20-bone, 10-region skeleton sprite
// (made from record data as the builder writes it) playing a one-second animation that turns
// every bone: each instance is posed at the next frame number and drawn, then the batch is
// flushed, on the headless context with a 1x1 scissor so rasterising stays out: the CPU side.
// items_per_second counts skeletons posed and drawn.
// BM_SpriteDrawSameRun: 1,000 draw_sprite_ext calls per frame of a 64 x 64 sprite in the same
// process and set-up, to set the figure above against. items_per_second counts sprites.
#include "BenchSprites.h"

#include "../tests/support/RenderCore.h"

#include "databuilder/chunks/SkeletonSprite.h"
#include "databuilder/chunks/TextureImages.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "particles/Skeleton.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBones = 20, kRegions = 10, kInstances = 100, kSprites = 1000;

const char* kAtlas = "page.png\nsize: 256, 256\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
                     "part\n  rotate: false\n  xy: 0, 0\n  size: 32, 16\n  orig: 32, 16\n  offset: 0, 0\n"
                     "  index: -1\n";

std::string SkeletonJson()
{
    std::string bones, slots, skin, turns;
    for (int b = 0; b < kBones; ++b) {
        const std::string name = "\"b" + std::to_string(b) + "\"";
        bones += std::string(b ? ", " : "") + "{\"name\": " + name +
                 (b ? ", \"parent\": \"b" + std::to_string((b - 1) / 2) + "\", \"x\": 12, \"rotation\": 15" : "") +
                 ", \"length\": 12}";
        turns += std::string(b ? ", " : "") + name + ": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.5, " +
                 "\"angle\": " + std::to_string(10 + b) + "}, {\"time\": 1, \"angle\": 0}]}";
    }
    for (int s = 0; s < kRegions; ++s) {
        const std::string name = "\"s" + std::to_string(s) + "\"";
        slots += std::string(s ? ", " : "") + "{\"name\": " + name + ", \"bone\": \"b" + std::to_string(2 * s) +
                 "\", \"attachment\": \"part\"}";
        skin += std::string(s ? ", " : "") + name +
                ": {\"part\": {\"x\": 4, \"rotation\": 30, \"width\": 32, \"height\": 16}}";
    }
    return "{\"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": {\"default\": {" + skin +
           "}}, \"animations\": {\"turn\": {\"bones\": {" + turns + "}}}}";
}

// The sprite from a record's data: the texts zero-terminated and scrambled, then a PNG page.
std::unique_ptr<CSkeletonSprite> MakeSprite()
{
    std::vector<uint8_t> bytes, json, atlas;
    const std::string j = SkeletonJson();
    json.assign(j.begin(), j.end());
    atlas.assign(kAtlas, kAtlas + strlen(kAtlas));
    for (std::vector<uint8_t>* text : {&json, &atlas}) {
        text->push_back(0);
        DataBuilder_ScrambleSkeletonText(*text);
        bytes.insert(bytes.end(), text->begin(), text->end());
    }
    STexImage image;
    image.width = image.height = 256;
    image.rgba.assign(256 * 256 * 4, 0xC0);
    const std::vector<uint8_t> png = DataBuilder_EncodePNG(image);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return std::make_unique<CSkeletonSprite>((const char*)bytes.data(), (uint32_t)json.size(),
                                             (uint32_t)atlas.size(), (uint32_t)png.size(), 256, 256);
}

// Starts the rendering core with a 1x1 scissor; false (benchmark skipped) without OpenGL.
bool Start(benchmark::State& state)
{
    if (!OpenHeadlessGL()) {
        state.SkipWithError("no headless OpenGL context");
        return false;
    }
    StartRenderCore();
    InitTextureResources();
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    return true;
}

void Stop()
{
    Graphics::Flush();
    g_GL.Disable(GL_SCISSOR_TEST);
    Sprite_Init();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
}

void BM_SkeletonInstancesFrame(benchmark::State& state)
{
    if (!Start(state))
        return;
    {
        std::unique_ptr<CSkeletonSprite> sprite = MakeSprite();
        if (!sprite->HasData()) {
            state.SkipWithError("the skeleton did not load");
            Stop();
            return;
        }
        std::vector<std::unique_ptr<CSkeletonInstance>> instances;
        for (int i = 0; i < kInstances; ++i)
            instances.push_back(std::make_unique<CSkeletonInstance>(sprite.get()));
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            for (int i = 0; i < kInstances; ++i) {
                CSkeletonInstance& s = *instances[(size_t)i];
                s.SetAnimationTransform(frame + i, (float)(i % 10) * 80.0f, (float)(i / 10) * 60.0f, 1.0f, 1.0f,
                                        (float)i, nullptr);
                CSkeletonSprite::DrawSkeleton(s.Skeleton(), 0xFFFFFF, 1.0f);
            }
            Graphics::Flush();
            g_GL.Finish();
        }
    }
    Stop();
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_SpriteDrawSameRun(benchmark::State& state)
{
    if (!Start(state))
        return;
    const int sprite = BenchSprites_Make();
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            const SBenchSpritePlacement p(i, 0);
            KZQSL_draw_sprite_ext(nullptr, sprite, 0, p.x, p.y, p.scale, p.scale, p.angle, (int)p.tint, 0.8f);
        }
        Graphics::Flush();
        g_GL.Finish();
    }
    Stop();
    state.SetItemsProcessed(state.iterations() * kSprites);
}

} // namespace

BENCHMARK(BM_SkeletonInstancesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteDrawSameRun)->Unit(benchmark::kMicrosecond);
