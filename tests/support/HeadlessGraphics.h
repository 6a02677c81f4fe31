// The graphics of a whole game on the headless context, started as the runner starts them (the
// display's start-up with the drawable's size, its console lines dropped) and stopped with the
// textures, surfaces and render core released; a test that leaves an OpenGL error behind fails.
#pragma once

#include "platform/Platform.h"
#include "render/Display.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "rooms/GraphicsWindow.h"
#include "support/RenderCore.h"

#include "render/RomDisk.h"

#include <gtest/gtest.h>

// Opens the context and starts the graphics; call with ASSERT_NO_FATAL_FAILURE.
inline void StartHeadlessGraphics()
{
    ASSERT_TRUE(OpenHeadlessGL()) << Platform_GetError();
    testing::internal::CaptureStdout();
    // The built-in files first, as the runner starts: the frame's end binds the debug font.
    RomDisk::Init(g_RomDisk);
    const bool opened = GR_D3D_Init(nullptr, kHeadlessWidth, kHeadlessHeight, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened);
}

// Pops every surface target a test left set (before the game is unloaded).
inline void ResetSurfaceTargets()
{
    while (StackSP > 0)
        KZQSL_surface_reset_target();
}

// Stops the graphics (after the game is unloaded).
inline void StopHeadlessGraphics()
{
    GR_D3D_End();
    GR_Texture_End();
    FreeTextureResources();
    StopRenderCore();
    g_ApplicationSurface = (int)0xFEEEDEAD;
    g_bUsingAppSurface = true;
    for (GLenum e = g_GL.GetError(); e != GL_NO_ERROR; e = g_GL.GetError())
        ADD_FAILURE() << "OpenGL error 0x" << std::hex << e << " left behind";
}
