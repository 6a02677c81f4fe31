// Sprites: the precise test of two overlapping 64 x 64 masks, unrotated (rows of both masks
// compared directly) and with one sprite rotated by 30 degrees (every pixel mapped into both
// frames). One mask is solid and the other empty, so no pixel counts for both and every test
// scans the whole overlap: the worst case. tests_per_second is the figure to read.
#include "assets/Sprite.h"
#include "gameloop/DataFile.h"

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

} // namespace

BENCHMARK(BM_PreciseCollision)->Arg(0)->Arg(30)->ArgName("angle");
