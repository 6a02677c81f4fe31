// The fixture of the room-drawing pixel tests: builder games drawn on the headless context, with
// pixels read back from surfaces.
#pragma once

#include "LayerFixtures.h"

#include "assets/RomDisk.h"
#include "gameloop/MainLoop.h"
#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "rooms/GraphicsWindow.h"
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
        ASSERT_TRUE(OpenHeadlessGL()) << Platform_GetError();
        testing::internal::CaptureStdout();
        // The built-in files first, as the runner starts: the frame's end binds the debug font.
        RomDisk::Init(g_RomDisk);
        const bool opened = GR_D3D_Init(nullptr, kHeadlessWidth, kHeadlessHeight, 0);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened);
    }
    void TearDown() override
    {
        while (StackSP > 0)
            KZQSL_surface_reset_target();
        LayerGame::TearDown();
        GR_D3D_End();
        GR_Texture_End();
        FreeTextureResources();
        StopRenderCore();
        g_ApplicationSurface = (int)0xFEEEDEAD;
        g_bUsingAppSurface = true;
        for (GLenum e = g_GL.GetError(); e != GL_NO_ERROR; e = g_GL.GetError())
            ADD_FAILURE() << "OpenGL error 0x" << std::hex << e << " left behind";
    }
    void LoadDrawn(const std::string& json)
    {
        Load(json, [] {
            Background_InitTextures();
            Sprite_InitTextures();
        });
        g_ApplicationWidth = kHeadlessWidth;
        g_ApplicationHeight = kHeadlessHeight;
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
};

