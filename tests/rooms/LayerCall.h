// Calling the layer, tilemap and camera script functions as compiled code does (through the
// function table, so the registered counts and the padding of short calls take part), and
// reading their results and messages.
#pragma once

#include "LayerFixtures.h"

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "core/ValueArray.h"
#include "rooms/Camera.h"
#include "support/BuilderImages.h"
#include "support/ErrorLines.h"

#include <string>
#include <vector>

// A 16 x 8 tile-set image: tile 0 white, tile 1 cyan.
inline std::string TileSetImage()
{
    std::string hex;
    for (int i = 0; i < 16 * 8; ++i)
        hex += i % 16 < 8 ? "ffffffff" : "00ffffff";
    return R"({"width": 16, "height": 8, "rgba": ")" + hex + "\"}";
}

// A 64 x 64 black room: an 8 x 8 red sprite, a tile set of two 8 x 8 tiles (tile 1 cyan), an
// actor whose step and draw events are logged on a layer of its own, and a hidden 2 x 2
// tilemap at (16, 8).
inline std::string LayerScriptGame()
{
    return R"({"header": {"projectName": "LayerScript"},
    "sprites": [{"name": "red", "frames": [)"
           + SolidImage(8, 8, "ff0000ff") + R"(]}],
    "backgrounds": [{"name": "tiles", "image": )"
           + TileSetImage() + R"(,
        "tileSet": {"tileWidth": 8, "tileHeight": 8, "columns": 2, "count": 2, "tiles": [0, 1]}}],
    "objects": [)"
           + LoggingObject("actor", {{"step", 0}, {"draw", 0}}) + R"(],
    "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
        "instances": [{"x": 0, "y": 0, "object": 0}],
        "layers": [{"name": "actors", "kind": "instances", "depth": -10, "instances": [0]},
                   {"name": "map", "kind": "tilemap", "depth": 10, "visible": false, "x": 16, "y": 8,
                    "tileset": 0, "width": 2, "height": 2, "cells": [1, 1, 0, 1]}]}]})";
}

// The number a call yields (NaN for any other kind, which fails comparisons).
inline double N(const KZRValue& v) { return RV_Kind(&v) == KIND_NUMBER ? v.val : 0.0 / 0.0; }

// The first row of an array result (empty for any other kind).
inline std::vector<double> Row(const KZRValue& v)
{
    std::vector<double> out;
    if (RV_Kind(&v) != KIND_ARRAY || !v.pRefArray || v.pRefArray->m_rowCount < 1)
        return out;
    const DynamicArrayOfRValue& row = v.pRefArray->m_pRows[0];
    for (int i = 0; i < row.length; ++i)
        out.push_back(REAL_RValue(&row.items[i]));
    return out;
}

// What a call printed on the debug console and showed as errors, with its result.
struct SCallSeen {
    KZRValue result;
    std::string console;
    std::string error;
};

inline SCallSeen Seen(const char* name, const std::vector<KZRValue>& args, CInstance* self = nullptr)
{
    SCallSeen seen;
    ErrorLines console(dbg_csol);
    KZErrorCapture errors;
    seen.result = Call(name, args, self);
    seen.console = console.Text();
    seen.error = errors.Text();
    return seen;
}

// The layer world with the layer and camera families registered; the target room, forced depth
// and cameras are put back afterwards.
class LayerScript : public LayerWorld {
protected:
    void SetUp() override
    {
        LayerWorld::SetUp();
        FINALIZE_Code_Function();
        CLayerManager::InitLayerFunctions();
        CCameraManager::SetupQSLFunctions();
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        CLayerManager::m_nTargetRoom = -1;
        CLayerManager::m_ForceDepth = false;
        CLayerManager::m_ForcedDepth = 0;
        CLayerManager::m_TiledataMask = 0x7FFFFFFF;
        g_CM.Clean();
        LayerWorld::TearDown();
    }
};
