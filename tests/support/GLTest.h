// The fixture of tests that draw on a real OpenGL context: the process's headless context
// (SDL's offscreen driver on Mesa), the rendering core started before each test and stopped
// after it, and a test that leaves an OpenGL error behind fails.
#pragma once

#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "support/RenderCore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

class GLTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenHeadlessGL()) << Platform_GetError();
        g_GL.Viewport(0, 0, kHeadlessWidth, kHeadlessHeight);
        StartRenderCore();
    }

    void TearDown() override
    {
        StopRenderCore();
        for (GLenum e = g_GL.GetError(); e != GL_NO_ERROR; e = g_GL.GetError())
            ADD_FAILURE() << "OpenGL error 0x" << std::hex << e << " left behind";
    }

    // Maps drawing coordinates onto the drawable's pixels, (0, 0) at its top-left, y down.
    static void ProjectPixels()
    {
        const float projection[16] = {2.0f / kHeadlessWidth, 0, 0, 0, 0, -2.0f / kHeadlessHeight, 0, 0,
                                      0, 0, 1, 0, -1, 1, 0, 1};
        Graphics::SetMatrix(eMatrix_Projection, projection);
    }

    // For tests that draw textures and read pixels back: the texture resources made, the
    // drawable's pixels projected, no interpolation, the frame cleared to opaque black.
    // FreeTextureResources undoes it.
    static void StartPixelDrawing()
    {
        InitTextureResources();
        ProjectPixels();
        GR_D3D_Set_Texture_Interpolation(false);
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    }

    // The RGBA bytes of the pixel at (x, y) of the drawable, counted from its top-left corner.
    static std::array<uint8_t, 4> ReadPixel(int x, int y)
    {
        std::array<uint8_t, 4> rgba{};
        g_GL.PixelStorei(GL_PACK_ALIGNMENT, 1);
        g_GL.ReadPixels(x, kHeadlessHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};
