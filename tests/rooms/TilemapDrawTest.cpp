// Tilemap drawing of builder games: cells mirrored, flipped and turned by their words and masks
// on both paths (an untrimmed tile-set image, and a trimmed one drawn cell by cell), the culling
// of whole columns, a tilemap drawn at a position of its own from a draw event, and the words
// and tile sets that draw nothing.
#include "RoomDrawPixels.h"

#include "render/VertexBatcher.h"
#include "rooms/Layer.h"
#include "rooms/TilemapDraw.h"

#include <string>
#include <vector>

namespace {

const RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255},
    kCyan{0, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A tile set of three 32 x 32 tiles in one row, each with a magenta border of 2: tile 0 white (or
// transparent, so that the page entry is trimmed), tile 1 in quadrants red, blue / green, yellow,
// tile 2 cyan. Two animation frames: tile 1 shows cell 1 then cell 2, tile 2 cell 2 then cell 1.
std::string TileSet(bool trimmed)
{
    std::string hex;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 108; ++x) {
            const int cell = x / 36, lx = x % 36 - 2, ly = y - 2;
            const bool border = lx < 0 || lx >= 32 || ly < 0 || ly >= 32;
            if (cell == 0)
                hex += trimmed ? "00000000" : "ffffffff";
            else if (border)
                hex += "ff00ffff";
            else if (cell == 2)
                hex += "00ffffff";
            else
                hex += ly < 16 ? (lx < 16 ? "ff0000ff" : "0000ffff") : (lx < 16 ? "00ff00ff" : "ffff00ff");
        }
    return R"({"name": "tiles", "image": {"width": 108, "height": 36, "rgba": ")" + hex + R"("},
        "tileSet": {"tileWidth": 32, "tileHeight": 32, "borderX": 2, "borderY": 2, "columns": 3,
                    "framesPerTile": 2, "count": 3, "tiles": [0, 0, 1, 2, 2, 1]}})";
}

// A 64 x 64 black room with a tilemap layer at (x, y) of w x h cells, and an object that handles
// the draw event, placed on a layer of its own.
std::string TilemapGame(bool trimmed, float x, float y, int w, int h, const std::vector<uint32_t>& cells,
                        bool visible = true)
{
    std::string list;
    for (uint32_t c : cells)
        list += (list.empty() ? "" : ", ") + std::to_string(c);
    return R"({"header": {"projectName": "Tilemaps"}, "backgrounds": [)" + TileSet(trimmed) + R"(],
        "objects": [)" + LoggingObject("drawer", {{"draw", 0}}) + R"(],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
            "instances": [{"x": 0, "y": 0, "object": 0}],
            "layers": [{"name": "drawer", "kind": "instances", "depth": -10, "instances": [0]},
                       {"name": "map", "kind": "tilemap", "visible": )" +
           (visible ? "true" : "false") + R"(, "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
           R"(, "tileset": 0, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
           R"(, "cells": [)" + list + "]}]}]}";
}

class TilemapDraw : public RoomDrawPixels {
protected:
    CLayerTilemapElement* Map()
    {
        CLayer* layer = CLayerManager::GetLayerFromName(Run_Room, "map");
        EXPECT_NE(layer, nullptr);
        CLayerElementBase* e = layer ? layer->m_elements.m_pFirst : nullptr;
        EXPECT_TRUE(e && e->m_type == eLayerElementType_Tilemap);
        return static_cast<CLayerTilemapElement*>(e);
    }
    // The vertices one draw reserves, the batch dropped afterwards.
    template <typename Draw> static int VerticesOf(Draw draw)
    {
        Graphics::Flush();
        draw();
        const int n = g_CurrentVertexCount;
        Graphics::ResetVBuffers();
        return n;
    }
    // The four quadrants of the 32 x 32 cell at (x, y): top-left, top-right, bottom-left,
    // bottom-right.
    static std::array<RGBA, 4> Quadrants(int x, int y)
    {
        return {AppPixel(x + 8, y + 8), AppPixel(x + 24, y + 8), AppPixel(x + 8, y + 24), AppPixel(x + 24, y + 24)};
    }
    // Every case of the table on the cell at (0, 0) of a map whose other cells are empty.
    void ExpectCellsAsTheirWordsSay(bool trimmed)
    {
        LoadDrawn(TilemapGame(trimmed, 0, 0, 2, 2, {0, 0, 0, 0}));
        Begin();
        CLayerTilemapElement* map = Map();
        ASSERT_TRUE(map && map->m_pTiles);
        STilemapParams params;
        ASSERT_TRUE(CalcLayerTilemapParams(Background_Data(0), params));
        ASSERT_EQ(params.batchable, !trimmed);
        ASSERT_EQ(CLayerManager::m_TiledataMask, 0x7FFFFFFFu);
        const RGBA R = kRed, B = kBlue, G = kGreen, Y = kYellow, C = kCyan, K = kBlack;
        const struct {
            uint32_t word, mask;
            float frame;
            std::array<RGBA, 4> seen;
        } cases[] = {
            {0x00000001, 0xFFFFFFFF, 0, {R, B, G, Y}},
            {0x10000001, 0xFFFFFFFF, 0, {B, R, Y, G}}, // mirrored
            {0x10000001, 0x0007FFFF, 0, {R, B, G, Y}}, // the cell mask drops the mirror
            {0x20000001, 0xFFFFFFFF, 0, {G, Y, R, B}}, // flipped
            {0x40000001, 0xFFFFFFFF, 0, {G, R, Y, B}}, // turned clockwise
            {0x50000001, 0xFFFFFFFF, 0, {Y, B, G, R}}, // mirrored, then turned
            {0x60000001, 0xFFFFFFFF, 0, {R, G, B, Y}}, // flipped, then turned
            {0x00000002, 0xFFFFFFFF, 0, {C, C, C, C}},
            {0x00000001, 0xFFFFFFFF, 1.5f, {C, C, C, C}}, // the second animation frame
            {0x00000002, 0xFFFFFFFF, 3.0f, {R, B, G, Y}}, // frames wrap
            {0x00000003, 0xFFFFFFFF, 0, {K, K, K, K}},    // not below the tile count
            {0x00000001, 0xFFFFFFFF, -1.0f, {K, K, K, K}}, // a negative frame
        };
        for (const auto& c : cases) {
            map->m_pTiles[0] = c.word;
            map->m_mask = c.mask;
            map->m_frame = c.frame;
            DrawFrames(1);
            EXPECT_EQ(Quadrants(0, 0), c.seen) << std::hex << "word 0x" << c.word << " mask 0x" << c.mask
                                               << " frame " << c.frame;
        }
    }
};

TEST_F(TilemapDraw, CellsOfAnUntrimmedTileSetShowTheirTileAsTheWordSays) { ExpectCellsAsTheirWordsSay(false); }

TEST_F(TilemapDraw, CellsOfATrimmedTileSetShowTheSameAsTheFastPath) { ExpectCellsAsTheirWordsSay(true); }

TEST_F(TilemapDraw, OnlyTheVisibleColumnsAreDrawn)
{
    // Left edge 100 pixels left of the view: columns 3, 4 and 5 of eight are drawn.
    LoadDrawn(TilemapGame(false, -100, 0, 8, 1, {2, 2, 2, 1, 2, 2, 2, 2}));
    Begin();
    DrawFrames(1);
    EXPECT_EQ(AppPixel(0, 8), kRed) << "column 3 starts at x -4";
    EXPECT_EQ(AppPixel(20, 8), kBlue);
    EXPECT_EQ(AppPixel(40, 8), kCyan);
    CLayer* layer = CLayerManager::GetLayerFromName(Run_Room, "map");
    CLayerTilemapElement* map = Map();
    tagKZRECT view{0, 0, 64, 64};
    EXPECT_EQ(VerticesOf([&] { DrawLayerTilemapElement(&view, layer, map, 0, 0, 0); }), 3 * 6);
    // Left edge inside the view: from column 0.
    layer->m_xoffset = 10;
    EXPECT_EQ(VerticesOf([&] { DrawLayerTilemapElement(&view, layer, map, 0, 0, 0); }), 2 * 6);
}

TEST_F(TilemapDraw, ATrimmedTileSetDrawsEveryCellAtTheGivenPosition)
{
    // The map's layer is hidden; the draw event draws it at (32, 32) as draw_tilemap does.
    LoadDrawn(TilemapGame(true, 0, 0, 4, 4, std::vector<uint32_t>(16, 1), false));
    Begin();
    CLayerTilemapElement* map = Map();
    map->m_pTiles[0] = 2;
    g_RoomsHook = [&](CInstance*, int type, int sub) {
        if (type == 8 && sub == 0)
            DrawLayerTilemapElement(&g_roomExtents, nullptr, map, 32, 32, 0);
    };
    DrawFrames(1);
    EXPECT_EQ(Quadrants(0, 0), (std::array<RGBA, 4>{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_EQ(Quadrants(32, 32), (std::array<RGBA, 4>{kCyan, kCyan, kCyan, kCyan}));
    tagKZRECT view{0, 0, 64, 64};
    EXPECT_EQ(VerticesOf([&] { DrawLayerTilemapElement(&view, nullptr, map, 32, 32, 0); }), 16 * 6)
        << "no culling on this path";
}

TEST_F(TilemapDraw, WordsAndTileSetsThatDrawNothing)
{
    LoadDrawn(TilemapGame(false, 0, 0, 1, 1, {1}));
    Begin();
    CBackground* ts = Background_Data(0);
    ASSERT_NE(ts, nullptr);
    tagKZRECT view{0, 0, 64, 64};
    const int frames = ts->m_framesPerTile, columns = ts->m_tileColumns, width = ts->m_tileWidth,
              count = ts->m_tileCount;
    const struct {
        const char* what;
        uint32_t data;
        int frame;
        void (*change)(CBackground*);
        int vertices;
    } cases[] = {
        {"a tile", 1, 0, nullptr, 6},
        {"the global mask drops bit 31", 0x80000001, 0, nullptr, 6},
        {"a frame past the last wraps", 1, 3, nullptr, 6},
        {"the empty tile", 0, 0, nullptr, 0},
        {"a tile index equal to the count", 3, 0, nullptr, 0},
        {"the largest tile index", 0x7FFFF, 0, nullptr, 0},
        {"a negative frame", 1, -1, nullptr, 0},
        {"no frames per tile", 1, 0, [](CBackground* b) { b->m_framesPerTile = 0; }, 0},
        {"no columns", 1, 0, [](CBackground* b) { b->m_tileColumns = 0; }, 0},
        {"no tile width", 1, 0, [](CBackground* b) { b->m_tileWidth = 0; }, 0},
        {"no tiles", 1, 0, [](CBackground* b) { b->m_tileCount = 0; }, 0},
    };
    for (const auto& c : cases) {
        if (c.change)
            c.change(ts);
        EXPECT_EQ(VerticesOf([&] { DrawTile(&view, ts, c.data, c.frame, 0, 0, 0); }), c.vertices) << c.what;
        CLayerTilemapElement* map = Map();
        map->m_pTiles[0] = c.data;
        map->m_frame = (float)c.frame;
        EXPECT_EQ(VerticesOf([&] { DrawLayerTilemapElement(&view, nullptr, map, 0, 0, 0); }), c.vertices) << c.what;
        ts->m_framesPerTile = frames;
        ts->m_tileColumns = columns;
        ts->m_tileWidth = width;
        ts->m_tileCount = count;
    }
    EXPECT_EQ(VerticesOf([] { DrawTile(nullptr, Background_Data(0), 1, 0, 0, 0, 0); }), 0);
    EXPECT_EQ(VerticesOf([&] { DrawTile(&view, nullptr, 1, 0, 0, 0, 0); }), 0);
}

} // namespace
