// Render targets on the headless context: the attachment indices, the render-buffer stack's
// limits and the sign of the target, reads of the window and of targets with their row order,
// clipped pixel writes, reads of textures with and without CPU-side pixels, and the viewport
// after a target was made.
#include "core/MemoryManager.h"

#include "DisplayFrame.h"

using RenderTargets = DisplayFrame;

namespace {

struct PixelBlock {
    uint8_t* p;
    ~PixelBlock() { MemoryManager::Free(p); }
};

} // namespace

TEST_F(RenderTargets, AttachmentIndicesOutsideTheLimitAreRefusedAndTheWindowTakesNoExtraOnes)
{
    Texture* t = NewTarget(16, 16);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(g_maxColAttachments, 4);
    EXPECT_FALSE(Graphics::SetRenderTarget(4, t));
    EXPECT_FALSE(Graphics::SetRenderTarget(-1, t));
    EXPECT_FALSE(Graphics::SetRenderTarget(0, nullptr));
    // Level 1 is the window's: index 1 answers true and attaches nothing.
    EXPECT_EQ(countRenderBufferStack(), 1);
    EXPECT_TRUE(Graphics::SetRenderTarget(1, t));
    EXPECT_EQ(topRenderBufferStack().m_Attachments[1], 0u);
    EXPECT_EQ(g_RenderTargetActive, 1);
}

TEST_F(RenderTargets, TheStackHoldsAHundredLevelsAndTheWindowComesBackAtLevelOne)
{
    Texture* a = NewTarget(8, 8);
    Texture* b = NewTarget(8, 8);
    ASSERT_TRUE(Graphics::SaveRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, a));
    EXPECT_EQ(g_RenderTargetActive, -1);
    ASSERT_TRUE(Graphics::SaveRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, b));
    EXPECT_EQ(g_CurrentFrameBuffer, b->m_Framebuffer);
    ASSERT_TRUE(Graphics::RestoreRenderTarget());
    EXPECT_EQ(g_CurrentFrameBuffer, a->m_Framebuffer);
    EXPECT_EQ(g_RenderTargetActive, -1);
    ASSERT_TRUE(Graphics::RestoreRenderTarget());
    EXPECT_EQ(countRenderBufferStack(), 1);
    EXPECT_EQ(g_CurrentFrameBuffer, 0);
    EXPECT_EQ(g_RenderTargetActive, 1);

    initRenderBufferStack();
    for (int level = 1; level <= 99; ++level)
        ASSERT_TRUE(pushRenderBufferStack()) << level;
    EXPECT_FALSE(pushRenderBufferStack()); // the 100th
    EXPECT_FALSE(Graphics::SaveRenderTarget());
    EXPECT_EQ(countRenderBufferStack(), 99);
    while (countRenderBufferStack() > 0)
        popRenderBufferStack();
    popRenderBufferStack(); // stays at 0
    EXPECT_EQ(countRenderBufferStack(), 0);
    EXPECT_FALSE(Graphics::RestoreRenderTarget());
    pushRenderBufferStack(); // the host's level again, for the end of the frame
}

TEST_F(RenderTargets, ReadsGiveTheTopRowFirstOnTheWindowAndOnATarget)
{
    // The top quarter red, the rest black: on the window OpenGL keeps the top row last.
    Graphics::Clear(0xFF000000, 1.0f, 0, 1);
    ClearRect(0, 0, 64, 16, 0xFF0000FF);
    int32_t w = 64, h = 64;
    PixelBlock window{Graphics::GrabScreenRect(0, 0, 0, 0, &w, &h)};
    ASSERT_NE(window.p, nullptr);
    EXPECT_EQ(At(window.p, 64, 5, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(At(window.p, 64, 5, 15), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(At(window.p, 64, 5, 16), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(At(window.p, 64, 5, 63), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(GR_D3D_GetPixel(5, 3), 0xFF0000FFu);
    EXPECT_EQ(GR_D3D_GetPixel(5, 40), 0xFF000000u);

    // A target keeps the rows as they are stored, the top row first.
    Texture* t = NewTarget(32, 32);
    ASSERT_TRUE(Graphics::SaveRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, t));
    ClearRect(0, 0, 32, 4, 0xFF00FF00, 32, 32);
    w = h = 32;
    PixelBlock target{Graphics::GrabScreenRect(0, 0, 0, 0, &w, &h)};
    ASSERT_TRUE(Graphics::RestoreRenderTarget());
    ASSERT_NE(target.p, nullptr);
    EXPECT_EQ(At(target.p, 32, 7, 3), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(At(target.p, 32, 7, 4), (RGBA{0, 0, 0, 0}));
    PixelBlock stored{Graphics::Surface_GrabRect(t, 0, 0, 32, 32)};
    ASSERT_NE(stored.p, nullptr);
    EXPECT_EQ(memcmp(stored.p, target.p, 32 * 32 * 4), 0);

    // Nothing to read gives no block.
    w = 0;
    EXPECT_EQ(Graphics::GrabScreenRect(0, 0, 0, 0, &w, &h), nullptr);
    EXPECT_EQ(Graphics::GrabScreenRect(0, 0, 0, 0, nullptr, &h), nullptr);
}

TEST_F(RenderTargets, APixelWriteIsClippedToTheTexture)
{
    Texture* t = NewTarget(64, 8);
    // Source pixel (column c, row r) = (c, r, 7, 255), 32 x 4 of them.
    std::vector<uint8_t> source;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 32; ++c)
            source.insert(source.end(), {(uint8_t)c, (uint8_t)r, 7, 255});
    Graphics::Surface_SetRect(source.data(), t, -10, -2, 32, 4);
    PixelBlock read{Graphics::Surface_GrabRect(t, 0, 0, 64, 8)};
    ASSERT_NE(read.p, nullptr);
    // 22 columns from source column 10, 2 rows from source row 2.
    EXPECT_EQ(At(read.p, 64, 0, 0), (RGBA{10, 2, 7, 255}));
    EXPECT_EQ(At(read.p, 64, 21, 1), (RGBA{31, 3, 7, 255}));
    EXPECT_EQ(At(read.p, 64, 22, 0), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(At(read.p, 64, 0, 2), (RGBA{0, 0, 0, 0}));

    // Unclipped: one block at its place.
    Graphics::Surface_SetRect(source.data(), t, 30, 4, 32, 4);
    PixelBlock whole{Graphics::Surface_GrabRect(t, 30, 4, 32, 4)};
    ASSERT_NE(whole.p, nullptr);
    EXPECT_EQ(memcmp(whole.p, source.data(), source.size()), 0);
    // Wholly outside: nothing changes.
    Graphics::Surface_SetRect(source.data(), t, 64, 0, 32, 4);
    Graphics::Surface_SetRect(source.data(), t, -32, 0, 32, 4);
}

TEST_F(RenderTargets, TexturesAreReadFromTheirCPUSidePixelsOrThroughAFramebuffer)
{
    // Not uploaded: from the CPU-side pixels.
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t)i;
    ImageInfo info;
    Texture* plain = Graphics::CreateTextureFromData(pixels.data(), 4, 4, &info, eTextureFormat_A8R8G8B8);
    PixelBlock cpu{Graphics::Texture_GrabRect(plain, 1, 2, 2, 2)};
    ASSERT_NE(cpu.p, nullptr);
    EXPECT_EQ(At(cpu.p, 2, 0, 0), (RGBA{36, 37, 38, 39})); // pixel (1, 2)
    EXPECT_EQ(At(cpu.p, 2, 1, 1), (RGBA{56, 57, 58, 59})); // pixel (2, 3)
    // A rectangle that leaves the texture is not read past its pixels.
    EXPECT_EQ(Graphics::Texture_GrabRect(plain, 3, 3, 2, 2), nullptr);

    // "RAW " 4-4-4-4 pixels have no CPU-side form: once uploaded they are read back through a
    // temporary framebuffer.
    std::vector<uint8_t> raw = {'R', 'A', 'W', ' ', 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        raw.insert(raw.end(), {0x0F, 0xF0}); // 0xF00F: red, opaque
    Texture* packed = Graphics::CreateTextureFromFile(raw.data(), (uint32_t)raw.size(), &info, eTextureFormat_A8R8G8B8, false);
    EXPECT_EQ(Graphics::Texture_GrabRect(packed, 0, 0, 2, 2), nullptr); // not uploaded yet
    Graphics::SetTexture(0, packed);
    PixelBlock gpu{Graphics::Texture_GrabRect(packed, 0, 0, 2, 2)};
    ASSERT_NE(gpu.p, nullptr);
    EXPECT_EQ(At(gpu.p, 2, 1, 1), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(g_CurrentFrameBuffer, 0);
    Graphics::SetTexture(0, nullptr);
    Graphics::FreeTexture(plain);
    Graphics::FreeTexture(packed);
}

TEST_F(RenderTargets, MakingATargetPutsTheWindowsViewportBackTheRightWayUp)
{
    GR_D3D_Set_View_Port(0, 0, 32, 16);
    NewTarget(8, 8);
    GLint viewport[4] = {};
    g_GL.GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 48); // the top 16 rows of the 64
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
}
