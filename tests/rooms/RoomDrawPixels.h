// The fixture of the room-drawing pixel tests: builder games drawn on the headless context, with
// pixels read back from surfaces.
#pragma once

#include "LayerFixtures.h"

#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "rooms/GraphicsWindow.h"
#include "support/HeadlessGraphics.h"
#include "support/RenderCore.h"
#include "support/SurfacePixels.h"

#include <array>
#include <string>

using RGBA = std::array<uint8_t, 4>;

// Builder games run on the headless context: the graphics started as the runner starts them,
// each frame inside the host's part of it.
class RoomDrawPixels : public LayerGame {
protected:
    void SetUp() override
    {
        LayerGame::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartHeadlessGraphics());
    }
    void TearDown() override
    {
        ResetSurfaceTargets();
        LayerGame::TearDown();
        StopHeadlessGraphics();
    }
    void LoadDrawn(const std::string& json)
    {
        Load(json, [] {
            Background_InitTextures();
            Sprite_InitTextures();
        });
        g_ApplicationWidth = kHeadlessWidth;
        g_ApplicationHeight = kHeadlessHeight;
        // The tests read the application surface, as game code holding its id would.
        g_ApplicationSurfaceSeen = true;
    }
    void DrawFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GLHost_BeginFrame();
            Frames(1);
            GLHost_EndFrame();
        }
    }
    static RGBA SurfacePixel(int id, int x, int y)
    {
        return ReadSurfacePixel(id, x, y);
    }
    static RGBA AppPixel(int x, int y) { return SurfacePixel(g_ApplicationSurface, x, y); }
    // The window's pixel (x, y), the top row first.
    static RGBA WindowPixel(int x, int y)
    {
        const uint32_t abgr = GR_D3D_GetPixel(x, y);
        return RGBA{(uint8_t)abgr, (uint8_t)(abgr >> 8), (uint8_t)(abgr >> 16), (uint8_t)(abgr >> 24)};
    }
};

