// The enemy gallery drawn on the headless context as the runner draws it, with the application
// surface read back whole, and each frame's recorded draw calls drawn again on an empty surface
// of the room's colour for comparison.
#pragma once

#include "EditorPixels.h"
#include "EnemyGallery.h"

// The gallery room's colour (#1F2229, the editor's).
inline const RGBA kGalleryRoom = {31, 34, 41, 255};

class EnemyGalleryPixels : public EditorPixels {
protected:
    const char* GameFile() const override { return EDITOR_GALLERY_FILE; }

    // The RGBA bytes of a whole surface.
    static std::vector<uint8_t> Grab(int surface, int width, int height)
    {
        uint8_t* p =
            Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(surface)), 0, 0, width, height);
        std::vector<uint8_t> out;
        if (p)
            out.assign(p, p + (size_t)width * (size_t)height * 4);
        MemoryManager::Free(p);
        return out;
    }

    // One drawn frame whose enemy draws are recorded; the calls.
    std::vector<SEnemyCall> DrawRecordedFrame()
    {
        EnemyRecorder recorder(true);
        DrawFrames(1);
        return recorder.Calls();
    }

    // The application surface against the calls drawn again with draw_sprite_ext on a surface
    // cleared to the room's colour: every pixel within the tolerance.
    void ExpectRedrawn(const std::vector<SEnemyCall>& calls, const std::string& label, int tolerance = 2)
    {
        const std::vector<uint8_t> seen = Grab(g_ApplicationSurface, 1024, 768);
        const int surface = GR_Surface_Create(1024, 768, -1);
        testing::internal::CaptureStdout();
        GLHost_BeginFrame();
        ASSERT_TRUE(GR_D3D_Start_Frame());
        ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
        Graphics::Clear(0xFF000000u | 0x29221Fu, 1.0f, 0, 7);
        for (const SEnemyCall& c : calls)
            KZQSL_draw_sprite_ext(nullptr, c.sprite, c.subimg, c.x, c.y, c.xscale, c.yscale, c.angle, c.colour, c.alpha);
        KZQSL_surface_reset_target();
        GR_D3D_Finish_Frame(false);
        GLHost_EndFrame();
        testing::internal::GetCapturedStdout();
        const std::vector<uint8_t> want = Grab(surface, 1024, 768);
        GR_Surface_Free(surface, true);
        ASSERT_EQ(seen.size(), want.size()) << label;
        ASSERT_FALSE(seen.empty()) << label;
        int differing = 0;
        for (size_t i = 0; i < seen.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(seen[i + c] - want[i + c]) > tolerance) {
                    if (++differing <= 5)
                        ADD_FAILURE() << label << ": pixel " << (i / 4) % 1024 << "," << (i / 4) / 1024;
                    break;
                }
        EXPECT_EQ(differing, 0) << label;
    }
    // Red, green and blue of the application surface at (x, y) within 8 of colour.
    void ExpectPixel(int x, int y, const RGBA& colour, const std::string& label)
    {
        const RGBA seen = AppPixel(x, y);
        EXPECT_TRUE(Near(seen, colour, 8)) << label << " at " << x << "," << y << ": " << (int)seen[0] << ","
                                           << (int)seen[1] << "," << (int)seen[2];
    }
};
