// End to end: a builder-made game whose compiled step event draws into surfaces and into the
// window through the engine's entry points, started headless and run tick by tick through the
// shell's state machine; what the event reads back and the OpenGL error state after
// the frames.
// NOTE: the run goes in a child process that opens the only context of its process tree: a
// context inherited across fork cannot be used.
#include "core/CodeTables.h"
#include "core/MemoryManager.h"
#include "core/StackTrace.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/AppDelegate.h"
#include "platform/GLHost.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

#include "HeadlessRun.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int s_steps = 0;

// Frame 2: a surface cleared red and read back; another with a red 10 x 10 quad at its top-left,
// drawn into the window at (100, 50) and read back there.
void qsl_Object_obj_painter_Step_0(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_painter_Step_0", 1);
    if (++s_steps != 2)
        return;
    const int plain = GR_Surface_Create(64, 64, -1);
    KZQSL_surface_set_target_ext(0, plain);
    Graphics::Clear(0xFF0000FF, 1.0f, 0, 7);
    KZQSL_surface_reset_target();
    uint8_t* pixels = Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(plain)), 0, 0, 64, 64);
    if (pixels)
        printf("surface %02X %02X %02X %02X\n", pixels[0], pixels[1], pixels[2], pixels[3]);
    MemoryManager::Free(pixels);

    const int art = GR_Surface_Create(64, 64, -1);
    KZQSL_surface_set_target_ext(0, art);
    Graphics::Clear(0, 1.0f, 0, 7);
    GR_Texture_Draw_Stretched(g_SolidWhiteTexture, 0, 0, 10, 10, 0x0000FF, 1.0f);
    KZQSL_surface_reset_target();
    Graphics::Clear(0xFF000000, 1.0f, 0, 7);
    GR_Surface_DrawSimple(art, 100, 50);
    printf("window %08X %08X\n", GR_D3D_GetPixel(102, 52), GR_D3D_GetPixel(102, 72));
    fflush(stdout);
}

SKZVar* s_vars[] = {nullptr};
SKZFunc* s_funcs[] = {nullptr};
SCodeBinding s_code[] = {{"qsl_Object_obj_painter_Step_0", qsl_Object_obj_painter_Step_0}};

void SurfaceProject_InitLLVM(SLLVMVars* vars)
{
    *vars = {nullptr, 0, 0, 0, 1, s_vars, s_funcs, s_code, &SKZStackTrace::s_pStart};
}

} // namespace

TEST(RunnerFrames, SurfacesDrawnIntoAndFromKeepTheirTopLeftThroughTheRunnersFrames)
{
    std::vector<uint8_t> game;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(R"({"header": {"projectName": "Surfaces", "windowWidth": 320, "windowHeight": 240},
        "objects": [{"name": "obj_painter", "events": [{"type": "step", "code": 0}]}],
        "rooms": [{"name": "room0", "width": 320, "height": 240, "instances": [{"x": 0, "y": 0, "object": 0}]}]})",
                                  ".", game, error))
        << error;
    char dir[] = "/tmp/runner-surfaces-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/game.ios";
    std::ofstream(path, std::ios::binary).write((const char*)game.data(), (long)game.size());

    ChildResult r = RunInChild([&] {
        const bool started = StartHeadlessRun(path, SurfaceProject_InitLLVM);
        for (int frame = 0; started && Run_Running && frame < 3; ++frame)
            Shell_Tick();
        fprintf(stderr, "started %d device %dx%d flipped %d stack %d error 0x%x\n", started, g_DeviceWidth,
                g_DeviceHeight, g_fFlip, countRenderBufferStack(), g_GL.GetError());
        fflush(stderr);
        _exit(0);
    });
    unlink(path.c_str());
    rmdir(dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "started 1 device 320x240 flipped 1 stack 0 error 0x0\n");
    EXPECT_NE(r.out.find("surface FF 00 00 FF\n"), std::string::npos) << r.out;
    // Red where the quad went; what the clear left (transparent) further down.
    EXPECT_NE(r.out.find("window FF0000FF FF000000\n"), std::string::npos) << r.out;
}
