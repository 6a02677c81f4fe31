// The skeleton runtime.
// BM_SkeletonPose: one frame of a 30-bone, 20-slot skeleton (8 regions, 4 plain and 4 weighted
// meshes, 4 bounding boxes) playing an animation that turns every bone, moves and scales some
// and tints some slots, with linear and curved keys: the state's update and apply, the world
// transform and the bounds with their box. items_per_second counts skeletons posed.
// BM_SkeletonRead: reading a 200 KB skeleton (the same skeleton with enough animations) from
// JSON into skeleton data and freeing it. bytes_per_second counts JSON text.
// BM_SpriteDrawReference: draw_sprite_ext's direct entry with every OpenGL call a no-op, one
// sprite per item, the engine's own cost of a sprite draw to set the figures above against.
#include "BenchGL.h"
#include "BenchSprites.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Slots hang on the last kSlots bones, so kSlots must not exceed kBones.
constexpr int kBones = 30, kSlots = 20;

// The region names "part" and "skin" are what the attachments' "path" values in SkeletonJson refer
// to, so they must change together. "skin" is stored rotated.
const char* kAtlas = "page.png\nsize: 256, 256\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
                     "part\n  rotate: false\n  xy: 0, 0\n  size: 32, 16\n  orig: 32, 16\n  offset: 0, 0\n"
                     "  index: -1\nskin\n  rotate: true\n  xy: 32, 0\n  size: 64, 64\n  orig: 64, 64\n"
                     "  offset: 0, 0\n  index: -1\n";

std::string Num(double v)
{
    char text[32];
    snprintf(text, sizeof text, "%g", v);
    return text;
}

// Keys at 0, 0.25, .. 1 s of a two-value timeline; every other key eases along a curve.
std::string Keys(const char* first, const char* second, double base, double swing, int seed)
{
    std::string keys = "[";
    for (int k = 0; k <= 4; ++k) {
        // The factor cycles through -1, 0 and 1, and seed shifts where it starts. With base 0,
        // swing 20 and seed 0 the five values are -20, 0, 20, -20, 0. A negative seed would leave
        // that range.
        const double v = base + swing * ((k + seed) % 3 - 1);
        keys += std::string(k ? ", " : "") + "{\"time\": " + Num(k * 0.25) + ", \"" + first + "\": " + Num(v);
        // A null second gives a one-value key, as rotation needs; otherwise the second value is
        // half the first.
        if (second)
            keys += std::string(", \"") + second + "\": " + Num(v * 0.5);
        // A curve shapes the stretch from its own key to the next, so keys 1 and 3 get one and the
        // last key, with nothing after it, does not.
        if (k % 2)
            keys += ", \"curve\": [0.25, 0, 0.75, 1]";
        keys += "}";
    }
    return keys + "]";
}

// Builds one animation's JSON object. The seed changes only the rotation keys, their phase and
// their swing (20 to 26 degrees); translation, scale and slot colours are the same for every seed.
std::string Animation(int seed)
{
    std::string bones;
    for (int b = 0; b < kBones; ++b) {
        bones += std::string(b ? ", " : "") + "\"b" + std::to_string(b) + "\": {\"rotate\": " +
                 Keys("angle", nullptr, 0, 20 + seed % 7, b + seed);
        if (b % 3 == 0)
            bones += ", \"translate\": " + Keys("x", "y", 0, 4, b);
        if (b % 6 == 0)
            bones += ", \"scale\": " + Keys("x", "y", 1, 0.1, b);
        bones += "}";
    }
    std::string slots;
    // Only s0 to s2, which hold plain regions, are tinted.
    for (int s = 0; s < 3; ++s)
        slots += std::string(s ? ", " : "") + "\"s" + std::to_string(s) +
                 "\": {\"color\": [{\"time\": 0, \"color\": \"FFFFFFFF\"}, {\"time\": 1, \"color\": \"FF8040C0\"}]}";
    return "{\"bones\": {" + bones + "}, \"slots\": {" + slots + "}}";
}

// The skeleton with animationCount animations.
std::string SkeletonJson(int animationCount)
{
    std::string bones, slots, attachments;
    // The parents form a binary tree: b7 hangs on b3 and b29 on b14. A parent's index is always
    // lower than its child's, so it is already defined when the reader reaches the child. b0 is
    // the root and has no parent.
    for (int b = 0; b < kBones; ++b)
        bones += std::string(b ? ", " : "") + "{\"name\": \"b" + std::to_string(b) + "\"" +
                 (b ? ", \"parent\": \"b" + std::to_string((b - 1) / 2) + "\", \"x\": 12, \"rotation\": 15" : "") +
                 ", \"length\": 12}";
    for (int s = 0; s < kSlots; ++s) {
        // Slot 0 goes on bone 10 and slot 19 on bone 29. The number is kept without its "b"
        // because weighted vertices name bones by index.
        const std::string name = "s" + std::to_string(s), bone = std::to_string(s + kBones - kSlots);
        // This string is both the attachment name the slot asks for and its key in the skin, so
        // the two always match.
        const std::string kind = s < 8 ? "r" : s < 12 ? "m" : s < 16 ? "w" : "box";
        slots += std::string(s ? ", " : "") + "{\"name\": \"" + name + "\", \"bone\": \"b" + bone +
                 "\", \"attachment\": \"" + kind + "\"}";
        std::string a;
        // A weighted vertex is a bone count, then index, x, y and weight for each bone. The first
        // two corners are shared half and half with bone 0, the other two follow the slot's bone
        // alone. That makes 28 numbers against 8 uvs, and the longer list is what marks the mesh
        // as weighted.
        if (kind == "r")
            a = "{\"path\": \"part\", \"x\": 4, \"rotation\": 30, \"width\": 32, \"height\": 16}";
        else if (kind == "m")
            a = "{\"type\": \"mesh\", \"path\": \"skin\", \"uvs\": [0, 0, 1, 0, 1, 1, 0, 1], \"triangles\": [0, 1, 2, "
                "2, 3, 0], \"hull\": 4, \"vertices\": [-8, -8, 8, -8, 8, 8, -8, 8]}";
        else if (kind == "w")
            a = "{\"type\": \"mesh\", \"path\": \"skin\", \"uvs\": [0, 0, 1, 0, 1, 1, 0, 1], \"triangles\": [0, 1, 2, "
                "2, 3, 0], \"vertices\": [2, " + bone + ", -8, -8, 0.5, 0, -8, -8, 0.5, 2, " + bone +
                ", 8, -8, 0.5, 0, 8, -8, 0.5, 1, " + bone + ", 8, 8, 1, 1, " + bone + ", -8, 8, 1]}";
        else
            a = "{\"type\": \"boundingbox\", \"vertexCount\": 4, \"vertices\": [-6, -6, 6, -6, 6, 6, -6, 6]}";
        attachments += std::string(s ? ", " : "") + "\"" + name + "\": {\"" + kind + "\": " + a + "}";
    }
    std::string animations;
    for (int i = 0; i < animationCount; ++i)
        animations += std::string(i ? ", " : "") + "\"run" + std::to_string(i) + "\": " + Animation(i);
    return "{\"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": {\"default\": {" + attachments +
           "}}, \"animations\": {" + animations + "}}";
}

// Owns the atlas and the JSON reader. The reader is made from the atlas, so the atlas must stay
// declared first and is disposed last. Skeleton data read through it refers to atlas regions and
// must be freed before this goes out of scope.
struct Loaded {
    spAtlas* atlas = spAtlas_create(kAtlas, (int)strlen(kAtlas), "", nullptr);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    ~Loaded()
    {
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }
};

void BM_SkeletonPose(benchmark::State& state)
{
    Loaded loaded;
    spSkeletonData* data = spSkeletonJson_readSkeletonData(loaded.json, SkeletonJson(1).c_str());
    if (!data) {
        state.SkipWithError(loaded.json->error);
        return;
    }
    // This setting is global to the runtime, so it is put back to 0 at the end for the benchmarks
    // that follow.
    spBone_setYDown(1);
    spSkeleton* skeleton = spSkeleton_create(data);
    skeleton->x = 400;
    skeleton->y = 300;
    spAnimationStateData* stateData = spAnimationStateData_create(data);
    spAnimationState* animation = spAnimationState_create(stateData);
    // Looping keeps the keys in play however many iterations run; the one-second animation repeats
    // about every 60 steps.
    spAnimationState_setAnimation(animation, 0, data->animations[0], 1);
    spSkeletonBounds* bounds = spSkeletonBounds_create();
    for (auto _ : state) {
        // The order matters: update only advances time, apply writes the bones' local pose and
        // slot colours, the world transform is built from that pose, and the bounds read the world
        // transform. The final 1 asks for the enclosing box too, which supplies maxX.
        spAnimationState_update(animation, 1.0f / 60);
        spAnimationState_apply(animation, skeleton);
        spSkeleton_updateWorldTransform(skeleton);
        spSkeletonBounds_update(bounds, skeleton, 1);
        benchmark::DoNotOptimize(bounds->maxX);
    }
    state.SetItemsProcessed(state.iterations());
    // Users go before what they point to: the state before its state data, and the skeleton data
    // last.
    spSkeletonBounds_dispose(bounds);
    spAnimationState_dispose(animation);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    spBone_setYDown(0);
}

void BM_SkeletonRead(benchmark::State& state)
{
    Loaded loaded;
    std::string text;
    // Adds one animation at a time until the text reaches 204,800 bytes, all before timing starts.
    for (int n = 1; text.size() < 200 * 1024; ++n)
        text = SkeletonJson(n);
    for (auto _ : state) {
        spSkeletonData* data = spSkeletonJson_readSkeletonData(loaded.json, text.c_str());
        if (!data) {
            state.SkipWithError(loaded.json->error);
            return;
        }
        // Freed inside the loop, so it is part of the measured time and memory does not pile up.
        spSkeletonData_dispose(data);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
    state.SetLabel(std::to_string(text.size() / 1024) + " KB");
}

void BM_SpriteDrawReference(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    StartRenderCore();
    InitTextureResources();
    GR_D3D_Set_View_Area(0, 0, 800, 600, 0);
    const int sprite = BenchSprites_Make();
    // Lives outside the callback so that successive sprites take successive placements, wrapping
    // after kBenchSpritesPerFrame.
    int i = 0;
    BenchGL_RunFrames(state, false, [&] {
        const SBenchSpritePlacement p(i++ % kBenchSpritesPerFrame, 0);
        KZQSL_draw_sprite_ext(nullptr, sprite, 0, p.x, p.y, p.scale, p.scale, p.angle, (int)p.tint, 0.8f);
    });
    // Sprites still in the batch are submitted while their texture exists; only then are the
    // resources and the core taken down.
    Graphics::Flush();
    Sprite_Init();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_SkeletonPose);
BENCHMARK(BM_SkeletonRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteDrawReference);
