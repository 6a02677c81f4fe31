// The fixture of tests that run the display on the process's headless context (64 x 64): the
// graphics started as the runner starts them and one frame open inside the host's part of it;
// afterwards the frame ended, every texture and surface freed, the graphics stopped, and a
// test that leaves an OpenGL error behind fails.
#pragma once

#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include "support/GLTest.h"

#include "render/RomDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using RGBA = std::array<uint8_t, 4>;

class DisplayFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenHeadlessGL()) << Platform_GetError();
        testing::internal::CaptureStdout(); // the probe's lines
        // The built-in files first, as the runner starts: the frame's end binds the debug font.
        RomDisk::Init(g_RomDisk);
        const bool opened = GR_D3D_Init(nullptr, kHeadlessWidth, kHeadlessHeight, 0);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened);
        GLHost_BeginFrame();
        ASSERT_TRUE(GR_D3D_Start_Frame());
    }

    void TearDown() override
    {
        GR_D3D_Finish_Frame(false);
        GLHost_EndFrame();
        GR_D3D_End();
        GR_Texture_End();
        FreeTextureResources();
        StopRenderCore();
        for (GLenum e = g_GL.GetError(); e != GL_NO_ERROR; e = g_GL.GetError())
            ADD_FAILURE() << "OpenGL error 0x" << std::hex << e << " left behind";
    }

    // A render-target texture of the table; its back-end texture.
    static Texture* NewTarget(int width, int height)
    {
        return GR_Texture_Get_Surface(GR_Texture_Create_Empty(width, height, true, false, 4));
    }

    // The pixel at column x of row y of a block of rows width pixels wide.
    static RGBA At(const uint8_t* block, int width, int x, int y)
    {
        const uint8_t* p = block + ((size_t)y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Clears the bound framebuffer's rectangle (engine coordinates, top-left origin) to a
    // colour (red in the low byte), then puts the whole-drawable viewport back.
    static void ClearRect(int x, int y, int w, int h, uint32_t colour, int fullW = kHeadlessWidth,
                          int fullH = kHeadlessHeight)
    {
        GR_D3D_Set_View_Port(x, y, w, h);
        Graphics::Clear(colour, 1.0f, 0, 1);
        GR_D3D_Set_View_Port(0, 0, fullW, fullH);
    }
};
