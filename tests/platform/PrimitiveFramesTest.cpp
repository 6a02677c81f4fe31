// End to end: a builder-made game whose compiled step event draws the 2D primitives into the
// window through the engine's entry points, run frame by frame as the runner's main runs it on
// the headless video driver, and the pixels read back where the shapes' edges fall.
// NOTE: the run goes in a child process that opens the only context of its process tree: a
// context inherited across fork cannot be used.
#include "core/CodeTables.h"
#include "core/StackTrace.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/Shell.h"
#include "render/Display.h"
#include "render/Primitives.h"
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

// Frame 2: a red filled rectangle (0, 0)-(9, 9), a blue circle of radius 10 at (50, 50) and a
// green line 4 wide from (10, 20) to (50, 20), each pixel printed as 0xAABBGGRR.
void qsl_Object_obj_shapes_Step_0(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_shapes_Step_0", 1);
    if (++s_steps != 2)
        return;
    GR_Draw_Clear(0xFF000000);
    KZQSL_draw_set_colour(0x0000FF);
    KZQSL_draw_rectangle(0, 0, 9, 9, false);
    KZQSL_draw_set_colour(0xFF0000);
    GR_Draw_Circle(50, 50, 10, false);
    KZQSL_draw_set_colour(0x00FF00);
    GR_Draw_Line_Width(10, 30, 50, 30, 4);
    printf("rectangle %08X %08X\n", GR_D3D_GetPixel(9, 5), GR_D3D_GetPixel(10, 5));
    printf("circle %08X %08X\n", GR_D3D_GetPixel(50, 50), GR_D3D_GetPixel(50, 62));
    printf("line %08X %08X\n", GR_D3D_GetPixel(30, 31), GR_D3D_GetPixel(30, 33));
    fflush(stdout);
}

SKZVar* s_vars[] = {nullptr};
SKZFunc* s_funcs[] = {nullptr};
SCodeBinding s_code[] = {{"qsl_Object_obj_shapes_Step_0", qsl_Object_obj_shapes_Step_0}};

void ShapesProject_InitLLVM(SLLVMVars* vars)
{
    *vars = {nullptr, 0, 0, 0, 1, s_vars, s_funcs, s_code, &SKZStackTrace::s_pStart};
}

} // namespace

TEST(PrimitiveFrames, ShapesDrawnByAnEventCoverTheirPixelsInTheWindow)
{
    std::vector<uint8_t> game;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(R"({"header": {"projectName": "Shapes", "windowWidth": 320, "windowHeight": 240},
        "objects": [{"name": "obj_shapes", "events": [{"type": "step", "code": 0}]}],
        "rooms": [{"name": "room0", "width": 320, "height": 240, "instances": [{"x": 0, "y": 0, "object": 0}]}]})",
                                  ".", game, error))
        << error;
    char dir[] = "/tmp/runner-shapes-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/game.ios";
    std::ofstream(path, std::ios::binary).write((const char*)game.data(), (long)game.size());

    ChildResult r = RunInChild([&] {
        const bool started = StartHeadlessRun(path, ShapesProject_InitLLVM);
        for (int frame = 0; started && Run_Running && frame < 3; ++frame)
            Shell_Tick();
        fprintf(stderr, "started %d error 0x%x\n", started, g_GL.GetError());
        fflush(stderr);
        _exit(0);
    });
    unlink(path.c_str());
    rmdir(dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "started 1 error 0x0\n");
    EXPECT_NE(r.out.find("rectangle FF0000FF FF000000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("circle FFFF0000 FF000000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line FF00FF00 FF000000\n"), std::string::npos) << r.out;
}
