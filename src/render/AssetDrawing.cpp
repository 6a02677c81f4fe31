// The assets' drawing as the platform calls it. Until assets register theirs, each call names
// itself as a missing hook.

#include "render/AssetDrawing.h"

#include "core/Hooks.h"

namespace {

constexpr const char* kMissing = "AssetDrawing_Set (text, sprite and background drawing)";

} // namespace

SAssetDrawing g_AssetDrawing = {
    [](const char*, int, int) {
        Hook_Missing(kMissing);
        return 0;
    },
    [](const char*, int, int) {
        Hook_Missing(kMissing);
        return 0;
    },
    [](float, float, const char*, int, int) { Hook_Missing(kMissing); },
    [](const CSprite*, int& frames, int& width, int& height) {
        Hook_Missing(kMissing);
        frames = width = height = 0;
    },
    [](CSprite*, int, float, float, float, float, uint32_t, float) { Hook_Missing(kMissing); },
    [](CBackground*, float, float, float, float, uint32_t, float) { Hook_Missing(kMissing); },
};

void AssetDrawing_Set(const SAssetDrawing& drawing) { g_AssetDrawing = drawing; }
