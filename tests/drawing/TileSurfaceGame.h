// Builder games for the tile, surface and skeleton function tests, run on the headless context
// with the graphics started as the runner starts them; each frame runs inside the host's part
// of it. Built-ins are called by name through the function table, as compiled code calls them.
#pragma once

#include "containers/MathCall.h"
#include "gameloop/RunningGame.h"
#include "support/ErrorLines.h"
#include "support/RenderCore.h"
#include "support/SurfacePixels.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/Surface.h"
#include "render/TextureTable.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomDraw.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using RGBA = std::array<uint8_t, 4>;

class TileSurfaceGame : public RunningGame {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenHeadlessGL()) << Platform_GetError();
        testing::internal::CaptureStdout();
        const bool opened = GR_D3D_Init(nullptr, kHeadlessWidth, kHeadlessHeight, 0);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened);
    }
    void TearDown() override
    {
        while (StackSP > 0)
            KZQSL_surface_reset_target();
        RunningGame::TearDown();
        GR_D3D_End();
        GR_Texture_End();
        FreeTextureResources();
        StopRenderCore();
        g_ApplicationSurface = (int)0xFEEEDEAD;
        g_bUsingAppSurface = true;
        for (GLenum e = g_GL.GetError(); e != GL_NO_ERROR; e = g_GL.GetError())
            ADD_FAILURE() << "OpenGL error 0x" << std::hex << e << " left behind";
    }
    // Loads and prepares the description with the textures of its images made, and starts the
    // run; the application surface is the drawable's size.
    void Start(const std::string& json)
    {
        Load(json, [] {
            Background_InitTextures();
            Sprite_InitTextures();
        });
        g_ApplicationWidth = kHeadlessWidth;
        g_ApplicationHeight = kHeadlessHeight;
        Begin();
    }
    void DrawFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GLHost_BeginFrame();
            Frames(1);
            GLHost_EndFrame();
        }
    }
    static RGBA AppPixel(int x, int y) { return ReadSurfacePixel(g_ApplicationSurface, x, y); }

    // The debug console's progress lines (texture uploads, graphics resets) are not the test's.
    ErrorLines m_debugLines{dbg_csol};
};

// A script argument from a number or a text, so that argument lists read as in a script.
struct SArg : KZRValue {
    SArg(int i) : KZRValue((double)i) {}
    SArg(double d) : KZRValue(d) {}
    SArg(const char* text) { KZRValue::operator=(text); }
};
using SArgs = std::vector<SArg>;

// Calls a built-in by name through the function table with self and copies of the arguments.
inline KZRValue Invoke(const char* name, const SArgs& args = {}, CInstance* self = nullptr)
{
    return Call(name, std::vector<KZRValue>(args.begin(), args.end()), self);
}

// The number a call answers (NaN for a result that is not a number).
inline double Number(const char* name, const SArgs& args = {}, CInstance* self = nullptr)
{
    KZRValue r = Invoke(name, args, self);
    return RV_Kind(&r) == KIND_NUMBER ? r.val : NAN;
}

// The cells of a one-row array result as reals ({NaN} for any other result).
inline std::vector<double> Reals(const KZRValue& v)
{
    if (RV_Kind(&v) != KIND_ARRAY || !v.pRefArray || v.pRefArray->m_rowCount < 1)
        return {NAN};
    std::vector<double> out;
    const DynamicArrayOfRValue& row = v.pRefArray->m_pRows[0];
    for (int i = 0; i < row.length; ++i)
        out.push_back(RV_Kind(&row.items[i]) == KIND_NUMBER ? row.items[i].val : NAN);
    return out;
}

// One registration row: name, argument count, flag.
struct SRegistered {
    const char* name;
    int arguments;
    bool flag;
};

// The rows follow each other in the function table from the first one on, with their argument
// counts and flags.
inline void ExpectRegistered(const std::vector<SRegistered>& rows)
{
    const int first = IndexOf(rows[0].name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* name = nullptr;
        TRoutine function = nullptr;
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function(first + (int)i, &name, &function, &arguments, &flag);
        ASSERT_NE(name, nullptr) << rows[i].name;
        EXPECT_STREQ(name, rows[i].name);
        EXPECT_EQ(arguments, rows[i].arguments) << rows[i].name;
        EXPECT_EQ(flag != 0, rows[i].flag) << rows[i].name;
    }
}

// An image of width x height pixels of one colour ("ff0000ff" is opaque red).
inline std::string SolidImage(int width, int height, const char* rgba)
{
    std::string hex;
    for (int i = 0; i < width * height; ++i)
        hex += rgba;
    return R"({"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) + R"(, "rgba": ")" +
           hex + "\"}";
}
