// Shaders and vertex buffers in a builder game run headless: a draw event selects a shader of
// the data file and sets its uniform, vertex buffers are built, submitted and frozen, and a
// layer draws through its shader; the application surface's pixels are read back.
#include "drawing/TileSurfaceGame.h"
#include "core/Errors.h"
#include "gameloop/Run.h"
#include "render/Shader.h"
#include "render/TestShaders.h"
#include "render/VertexBuffer.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Colours as scripts give them (0xBBGGRR) and as pixels read back.
constexpr int kBlue = 0xFF0000, kGreen = 0x00FF00, kYellow = 0x00FFFF;
const RGBA kRedPixel{255, 0, 0, 255}, kGreenPixel{0, 255, 0, 255}, kBluePixel{0, 0, 255, 255},
    kYellowPixel{255, 255, 0, 255};
constexpr int kTriangleList = 4;

// One drawing instance on a layer in front of an opaque red background layer, with the
// uniform-colour shader (id 0) and the red-blue swapping shader (id 1).
const std::string kGame = R"({"header": {"projectName": "ShaderGame"},
    "shaders": [)" + ShaderEntry("sh_colour", kUniformColourFragment) +
                          ", " + ShaderEntry("sh_swap", kSwapFragment) + R"(],
    "objects": [)" + LoggingObject("obj", {{"draw", 0}}) + R"(],
    "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
        "instances": [{"x": 0, "y": 0, "object": 0}],
        "layers": [{"name": "fore", "kind": "instances", "depth": 0, "instances": [0]},
                   {"name": "back", "kind": "background", "depth": 100, "background": {"colour": 4278190335}}]}]})";

class ShaderGame : public TileSurfaceGame {
protected:
    void SetUp() override
    {
        TileSurfaceGame::SetUp();
        Start(kGame);
    }
    void TearDown() override
    {
        g_RoomsHook = nullptr;
        TileSurfaceGame::TearDown();
    }
    // Runs frames with body called in the instance's draw event.
    void WithDrawEvent(int frames, const std::function<void()>& body)
    {
        g_RoomsHook = [&](CInstance*, int type, int sub) {
            if (type == 8 && sub == 0)
                body();
        };
        DrawFrames(frames);
        g_RoomsHook = nullptr;
    }
    // A vertex buffer of (position, colour) holding two triangles over the rectangle.
    static double Rectangle(double format, int x1, int y1, int x2, int y2, int colour)
    {
        const double vb = Number("vertex_create_buffer");
        Invoke("vertex_begin", {vb, format});
        const std::pair<int, int> corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y1}, {x2, y2}, {x1, y2}};
        for (const auto& [x, y] : corners) {
            Invoke("vertex_position", {vb, x, y});
            Invoke("vertex_colour", {vb, colour, 1});
        }
        Invoke("vertex_end", {vb});
        return vb;
    }
};

TEST_F(ShaderGame, AUniformColourIsDrawnUntilTheShaderIsReset)
{
    KZErrorCapture errors;
    WithDrawEvent(1, [] {
        Invoke("shader_set", {0});
        const double colour = Number("shader_get_uniform", {0, "u_colour"});
        Invoke("shader_set_uniform_f", {colour, 0, 1, 0, 1});
        Invoke("draw_rectangle", {0, 0, 31, 63, 0});
        Invoke("shader_reset");
        Invoke("draw_set_colour", {kYellow});
        Invoke("draw_rectangle", {32, 0, 63, 63, 0});
    });
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    EXPECT_EQ(AppPixel(16, 32), kGreenPixel);
    EXPECT_EQ(AppPixel(48, 32), kYellowPixel);
}

TEST_F(ShaderGame, VertexBuffersDrawTheirColoursSubmittedAndFrozen)
{
    double top = -1, bottom = -1;
    KZErrorCapture errors;
    WithDrawEvent(2, [&] {
        if (top < 0) {
            Invoke("vertex_format_begin");
            Invoke("vertex_format_add_position");
            Invoke("vertex_format_add_colour");
            const double format = Number("vertex_format_end");
            top = Rectangle(format, 0, 0, 64, 32, kBlue);
            bottom = Rectangle(format, 0, 32, 64, 64, kGreen);
            Invoke("vertex_freeze", {bottom});
        }
        Invoke("vertex_submit", {top, kTriangleList, -1});
        Invoke("vertex_submit", {bottom, kTriangleList, -1});
    });
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    EXPECT_EQ(GetBufferVertex((int)bottom)->m_pData, nullptr) << "frozen";
    EXPECT_EQ(AppPixel(32, 16), kBluePixel);
    EXPECT_EQ(AppPixel(32, 48), kGreenPixel) << "drawn from the buffer object in the second frame too";
    for (double vb : {top, bottom})
        Invoke("vertex_delete_buffer", {vb});
}

TEST_F(ShaderGame, ALayerDrawsItsElementsThroughItsShader)
{
    DrawFrames(1);
    EXPECT_EQ(AppPixel(32, 32), kRedPixel);
    CLayer* back = CLayerManager::GetLayerFromName(Run_Room, "back");
    ASSERT_NE(back, nullptr);
    back->m_shader = 1;
    DrawFrames(1);
    EXPECT_EQ(AppPixel(32, 32), kBluePixel) << "red with red and blue exchanged";
    EXPECT_EQ(Number("shader_current"), -1) << "the layer's shader is reset after it";
}

} // namespace
