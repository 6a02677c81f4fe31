// Sprites made from image files.
// BM_SpriteAdd: Sprite_Add of a 512 x 512 PNG strip of 8 precise frames from the save area (file
// read, decode, conversion, frame cut, textures, local entries, box and masks), the sprite deleted
// again each time. BM_DecodePNG: the same file read and decoded alone. The difference is what the
// sprite adds to the decode; textures are made on the headless context but not uploaded.
#include "../tests/support/RenderCore.h"

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "render/ImageCodec.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 512;
const char* const kFile = "strip.png";

// Writes the strip into a save area of the benchmark's own: eight frames of rings on a clear
// background, so that the masks and boxes have work to do.
bool WriteStrip()
{
    setenv("XDG_DATA_HOME", "/tmp/bench_spriteimages", 1);
    if (!LoadSave::SetGameName("strip") || !EnsureDirectoryIsCreated(GetSavePrePend()))
        return false;
    std::vector<uint32_t> pixels((size_t)SIDE * SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int fx = x % 64 - 32, fy = y % 64 - 32, d = fx * fx + fy * fy;
            pixels[(size_t)y * SIDE + x] = d > 100 && d < 900 ? 0xFF000000u | (uint32_t)(x * 131 + y * 7) : 0;
        }
    size_t length = 0;
    uint8_t* png = EncodePNG32((const uint8_t*)pixels.data(), SIDE, SIDE, &length);
    if (!png)
        return false;
    std::ofstream(std::string(GetSavePrePend()) + kFile, std::ios::binary).write((const char*)png, (std::streamsize)length);
    MemoryManager::Free(png);
    return true;
}

void BM_DecodePNG(benchmark::State& state)
{
    if (!WriteStrip()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    for (auto _ : state) {
        int length = 0, w = 0, h = 0;
        char* file = LoadSave::ReadSaveFile(kFile, &length);
        benchmark::DoNotOptimize(ReadPNGFile((const uint8_t*)file, (size_t)length, &w, &h, false));
        FreePNGFile();
        MemoryManager::Free(file);
    }
}

void BM_SpriteAdd(benchmark::State& state)
{
    if (!WriteStrip() || !OpenHeadlessGL()) {
        state.SkipWithError("no image or no headless OpenGL context");
        return;
    }
    StartRenderCore();
    InitTextureResources();
    Sprite_Init();
    for (auto _ : state) {
        const int id = Sprite_Add(kFile, 8, true, false, false, true, 0, 0);
        if (id < 0) {
            state.SkipWithError("Sprite_Add failed");
            break;
        }
        Sprite_Delete(id);
    }
    Sprite_Init();
    FreeTextureResources();
    GR_Texture_End();
    StopRenderCore();
}

} // namespace

BENCHMARK(BM_DecodePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteAdd)->Unit(benchmark::kMillisecond);
