// Room drawing frame by frame: whole shell ticks (step, room drawing through the application
// surface, the copy to the window, present) of a 1024 x 768 game in four rooms: empty; 10,000
// instances of an 8 x 8 sprite on a layer; the same with a 64 x 64 sprite; a tilemap of 16-pixel
// tiles filling the window. "gl" waits for OpenGL (Mesa on the headless context) at the end of
// each frame; "cpu" turns every OpenGL call into a no-op and leaves the engine's own cost.
#include "BenchGL.h"
#include "BenchShell.h"
#include "../tests/support/BuilderImages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kInstances = 10000;
constexpr int kWidth = 1024, kHeight = 768;

enum { kEmpty, kSprites8, kSprites64, kTilemap };
const char* const kRoomNames[] = {"empty", "sprites8x8", "sprites64x64", "tilemap16"};

// A 64 x 64 tile set of sixteen 16 x 16 tiles in four colours.
std::string TileSet()
{
    static const char* const kColours[] = {"ff0000ff", "00ff00ff", "0000ffff", "ffff00ff"};
    std::string hex;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            hex += kColours[(x / 16 + y / 16) % 4];
    std::string tiles;
    for (int t = 0; t < 16; ++t)
        tiles += (t ? ", " : "") + std::to_string(t);
    return R"({"name": "tiles", "image": {"width": 64, "height": 64, "rgba": ")" + hex + R"("},
        "tileSet": {"tileWidth": 16, "tileHeight": 16, "columns": 4, "count": 16, "tiles": [)" + tiles + "]}}";
}

// A room of 10,000 instances of an object scattered over the window, on one layer.
std::string SpriteRoom(const char* name, int object, int size)
{
    std::string instances, placed;
    uint32_t seed = 12345;
    for (int i = 0; i < kInstances; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = (int)(seed >> 8) % (kWidth - size), y = (int)(seed >> 4) % (kHeight - size);
        instances += std::string(i ? ", " : "") + R"({"x": )" + std::to_string(x) + R"(, "y": )" +
                     std::to_string(y) + R"(, "object": )" + std::to_string(object) + "}";
        placed += (i ? ", " : "") + std::to_string(i);
    }
    return R"({"name": ")" + std::string(name) + R"(", "width": 1024, "height": 768, "instances": [)" + instances +
           R"(], "layers": [{"name": "sprites", "kind": "instances", "instances": [)" + placed + "]}]}";
}

std::string TilemapRoom()
{
    std::string cells;
    const int columns = kWidth / 16, rows = kHeight / 16;
    for (int i = 0; i < columns * rows; ++i)
        cells += (i ? ", " : "") + std::to_string(1 + i % 15);
    return R"({"name": "tilemap16", "width": 1024, "height": 768, "layers": [{"name": "map", "kind": "tilemap",
        "tileset": 0, "width": )" +
           std::to_string(columns) + R"(, "height": )" + std::to_string(rows) + R"(, "cells": [)" + cells + "]}]}";
}

bool StartGame()
{
    const std::string json =
        R"({"header": {"projectName": "RoomDrawBench", "windowWidth": 1024, "windowHeight": 768},
        "sprites": [{"name": "small", "frames": [)" +
        SolidImage(8, 8, "ff8000ff") + R"(]}, {"name": "large", "frames": [)" + SolidImage(64, 64, "0080ffff") +
        R"(]}],
        "backgrounds": [)" + TileSet() + R"(],
        "objects": [{"name": "small", "sprite": 0}, {"name": "large", "sprite": 1}],
        "rooms": [{"name": "empty", "width": 1024, "height": 768}, )" +
        SpriteRoom("sprites8x8", 0, 8) + ", " + SpriteRoom("sprites64x64", 1, 64) + ", " + TilemapRoom() + "]}";
    return BenchShell_StartGame(json, "roomdraw");
}

// range(0): the room; range(1): 1 waits for OpenGL, 0 runs on no-op calls.
void BM_RoomFrame(benchmark::State& state)
{
    static const bool started = StartGame();
    if (!started) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int room = (int)state.range(0);
    New_Room = room;
    for (int i = 0; i < 10 && Current_Room != room; ++i)
        Shell_Tick();
    if (Current_Room != room || !Run_Room) {
        state.SkipWithError("the room did not start");
        return;
    }
    const bool withGL = state.range(1) != 0;
    BenchGL_RunFrames(state, withGL, [] { Shell_Tick(); });
    state.SetLabel(std::string(kRoomNames[room]) + (withGL ? " gl" : " cpu"));
}
BENCHMARK(BM_RoomFrame)
    ->ArgsProduct({{kEmpty, kSprites8, kSprites64, kTilemap}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
