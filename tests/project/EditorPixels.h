// The shape editor drawn on the headless context as the runner draws it: its graphics started,
// its textures made, frames run inside the host's part of a frame and the 1024 x 768
// application surface read back; the art the build rendered read for comparison.
#pragma once

#include "EditorGame.h"
#include "ProjectAssets.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "platform/GLHost.h"
#include "render/DrawColour.h"
#include "assets/GraphicsText.h"
#include "render/ImageCodec.h"
#include "render/Surface.h"
#include "support/HeadlessGraphics.h"
#include "support/SurfacePixels.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

using RGBA = std::array<uint8_t, 4>;

// A PNG the build rendered into the art folder, as RGBA rows.
struct SArtPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    RGBA At(int x, int y) const
    {
        const uint8_t* p = &rgba[((size_t)y * (size_t)width + (size_t)x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline SArtPicture ReadArt(const std::string& file)
{
    std::ifstream in(std::string(PROJECT_ART_DIR) + "/" + file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SArtPicture out;
    const uint8_t* pixels = ReadPNGFile(bytes.data(), bytes.size(), &out.width, &out.height, false);
    EXPECT_NE(pixels, nullptr) << file;
    if (pixels)
        out.rgba.assign(pixels, pixels + (size_t)out.width * (size_t)out.height * 4);
    FreePNGFile();
    return out;
}

// src over an opaque dst, per channel.
inline RGBA Over(const RGBA& src, const RGBA& dst)
{
    RGBA out{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c)
        out[(size_t)c] = (uint8_t)std::lround((src[(size_t)c] * src[3] + dst[(size_t)c] * (255 - src[3])) / 255.0);
    return out;
}

// Red, green and blue within the tolerance (the surface's alpha is blended too, and the
// window ignores it).
inline bool Near(const RGBA& a, const RGBA& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[(size_t)c] - b[(size_t)c]) > tolerance)
            return false;
    return true;
}

// The editor with its graphics started on the headless context as the runner starts them; its
// application surface takes the window size of the file (1024 x 768), larger than the context.
class EditorPixels : public EditorGame {
protected:
    void SetUp() override
    {
        EditorGame::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartHeadlessGraphics());
        Load();
        // The runner's window has the file's size: the pointer then maps one to one onto the
        // room, whatever the size of the headless drawable.
        g_ClientWidth = 1024;
        g_ClientHeight = 768;
        Background_InitTextures();
        Sprite_InitTextures();
        Font_InitTextures();
    }
    void TearDown() override
    {
        ResetSurfaceTargets();
        EditorGame::TearDown();
        StopHeadlessGraphics();
    }
    // Runs frames, each inside the host's part of a frame (the texture pages' upload lines
    // are dropped).
    void DrawFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GLHost_BeginFrame();
            testing::internal::CaptureStdout();
            const int run = Frames(1);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(run, 1);
            GLHost_EndFrame();
        }
    }
    void RunFrame() { DrawFrames(1); }
    // The rectangle (left, top, width, height) of the application surface against the room's
    // background art with the text drawn at (x, y) in font 0 in the colour, on a surface of its
    // own, with the alignment the frame left set.
    void ExpectText(int x, int y, const std::string& text, int color, int left, int top, int width, int height)
    {
        const int surface = GR_Surface_Create(width, height, -1);
        testing::internal::CaptureStdout();
        GLHost_BeginFrame();
        ASSERT_TRUE(GR_D3D_Start_Frame());
        ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
        Graphics::Clear(0xFF000000u, 1.0f, 0, 7);
        KZQSL_draw_sprite(nullptr, Asset::spr_editor_bg, 0, (float)-left, (float)-top);
        std::vector<RGBA> background;
        for (int i = 0; i < width * height; ++i)
            background.push_back(ReadSurfacePixel(surface, i % width, i / width));
        GR_Text_Set_Font(Asset::fnt_main);
        Draw_Color = (uint32_t)color;
        GR_Text_Draw((float)(x - left), (float)(y - top), text.c_str(), -1, -1);
        KZQSL_surface_reset_target();
        GR_D3D_Finish_Frame(false);
        GLHost_EndFrame();
        testing::internal::GetCapturedStdout();
        int ink = 0, differing = 0;
        for (int i = 0; i < width * height; ++i) {
            const RGBA want = ReadSurfacePixel(surface, i % width, i / width);
            const RGBA seen = AppPixel(left + i % width, top + i / width);
            ink += !Near(want, background[(size_t)i], 8);
            if (!Near(seen, want, 2) && ++differing <= 5)
                ADD_FAILURE() << text << " at " << left + i % width << "," << top + i / width;
        }
        EXPECT_GT(ink, 20) << text << " leaves ink";
        EXPECT_EQ(differing, 0) << text;
        GR_Surface_Free(surface, true);
    }
    static RGBA AppPixel(int x, int y) { return ReadSurfacePixel(g_ApplicationSurface, x, y); }
};
