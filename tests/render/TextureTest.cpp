// Back-end textures on a recording OpenGL: sizes of created textures, texture data headers and
// their checks, lazy upload at first bind, bind counting, partial updates and copies.
#include "render/Texture.h"

#include "core/MemoryManager.h"
#include "render/Display.h"
#include "render/FakeGLTest.h"
#include "render/Graphics.h"
#include "render/ImageCodec.h"
#include "render/VertexBatcher.h"

#include "ImageFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for textures on the recording OpenGL. Textures made through Keep are freed in TearDown,
// and the two globals the tests change are put back there, so a failed assertion in one test can't
// alter the sizes the next one sees.
class Textures : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        InitTextureResources();
        // Whatever InitTextureResources sent to OpenGL is dropped, so the call counts in the tests
        // start at zero.
        gl.Clear();
    }
    void TearDown() override
    {
        // The tests' own textures go before the shared resources, the reverse of the order in
        // which they were made.
        for (Texture* t : made)
            Graphics::FreeTexture(t);
        FreeTextureResources();
        MAX_TEXTURE_SIZE = 2048;
        g_TextureScale = 1;
        FakeGLTest::TearDown();
    }
    Texture* Keep(Texture* t)
    {
        made.push_back(t);
        return t;
    }
    // Textures owned by the fixture. One that a test frees itself must not be added, or TearDown
    // would free it a second time.
    std::vector<Texture*> made;
};

// A "RAW " blob of w x h pixels in the given pixel format, with extra bytes cut off the end.
std::vector<uint8_t> Raw(int w, int h, int format, int cut = 0)
{
    // The header is 16 bytes: the tag, then width, height and format as four bytes each, low byte
    // first.
    std::vector<uint8_t> blob = {'R', 'A', 'W', ' '};
    for (int v : {w, h, format})
        for (int i = 0; i < 4; ++i)
            blob.push_back((uint8_t)(v >> (8 * i)));
    // Format 1 takes two bytes a pixel, the others four. Raw(4, 4, 0, 1) gives 16 + 4 * 4 * 4 - 1
    // = 79 bytes. The pixels are all 0x7F, and a cut shortens only the end, so the header still
    // claims the full size.
    blob.resize(16 + (size_t)w * h * (format == 1 ? 2 : 4) - cut, 0x7F);
    return blob;
}

// Sizes are rounded up to powers of two and capped at MAX_TEXTURE_SIZE, unless
// eTextureFlag_NoScale asks for the exact size.
TEST_F(Textures, CreatedSizes)
{
    Texture* plain = Keep(Graphics::CreateTexture(100, 60, 3, 0, eTextureFormat_A8R8G8B8));
    EXPECT_EQ(plain->m_Width, 128);
    EXPECT_EQ(plain->m_Height, 64);
    EXPECT_EQ(plain->m_Mip, 3);
    // 128 x 64 pixels of four bytes are 32768 bytes, and the block is 16 bytes larger than that.
    EXPECT_EQ(MemoryManager::GetSize(plain->m_pPixelBlock), 128 * 64 * 4 + 16);
    EXPECT_EQ(plain->m_GLTexture, -1) << "not uploaded before it is bound";

    // With eTextureFlag_NoScale the 100 x 60 size stays and is flagged as no power of two, and the
    // 3 mips asked for become 0. There are no pixels on the CPU side to wait for, so the OpenGL
    // texture is made at once and not at the first bind.
    Texture* target = Keep(Graphics::CreateTexture(100, 60, 3, eTextureFlag_NoScale, eTextureFormat_A8R8G8B8));
    EXPECT_EQ(target->m_Width, 100);
    EXPECT_EQ(target->m_Height, 60);
    EXPECT_EQ(target->m_Mip, 0);
    EXPECT_NE(target->m_Flags & eTextureFlag_NotPow2, 0u);
    EXPECT_EQ(target->m_pPixels, nullptr);
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,100,60,0,6408,5121"), 1);

    MAX_TEXTURE_SIZE = 2048;
    // 3000 would round up to 4096, so the limit of 2048 decides the width; the height goes from 10
    // to 16 as usual.
    Texture* wide = Keep(Graphics::CreateTexture(3000, 10, 0, 0, eTextureFormat_A8R8G8B8));
    EXPECT_EQ(wide->m_Width, 2048);
    EXPECT_EQ(wide->m_Height, 16);
    EXPECT_EQ(GetPOW2Size(3000), 2048);
    EXPECT_EQ(GetPOW2Size(17), 32);

    // A zero side still gives a texture object. Its m_GLTexture is 0, unlike the -1 of a texture
    // that waits for its upload.
    Texture* empty = Keep(Graphics::CreateTexture(0, 5, 1, 0, eTextureFormat_A8R8G8B8));
    EXPECT_EQ(empty->m_Width, 0);
    EXPECT_EQ(empty->m_GLTexture, 0);
    EXPECT_EQ(empty->m_StencilBuffer, -1);
}

// Format and size come from the header of the data, and _GetCPUSideTextureData tells through
// mustFree whether the caller has a decoded image to release.
TEST_F(Textures, TextureDataHeaders)
{
    const std::vector<uint8_t> raw16 = Raw(4, 2, 1);
    ImageInfo info;
    Texture* t = Keep(Graphics::CreateTextureFromFile(raw16.data(), (uint32_t)raw16.size(), &info,
                                                      eTextureFormat_A8R8G8B8, true));
    // The format word 1 in the data wins over the A8R8G8B8 passed as argument.
    EXPECT_EQ(t->m_Format, eTextureFormat_A4R4G4B4);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.bpp, 16);
    // Set to the opposite of the expected answer, so the check below fails if the call leaves it
    // alone.
    bool mustFree = true;
    EXPECT_EQ(_GetCPUSideTextureData(t, mustFree), nullptr);
    EXPECT_FALSE(mustFree);

    const std::vector<uint8_t> raw32 = Raw(2, 2, 0);
    t = Keep(Graphics::CreateTextureFromFile(raw32.data(), (uint32_t)raw32.size(), &info, eTextureFormat_A8R8G8B8,
                                             false));
    // A false last argument shows up as eTextureFlag_NoScale on the texture.
    EXPECT_EQ(t->m_Flags, (uint32_t)eTextureFlag_NoScale);
    // The pixels are not copied: the pointer leads into the blob itself, just behind the 16-byte
    // header, so the blob must live as long as the pixels are read.
    EXPECT_EQ((const uint8_t*)_GetCPUSideTextureData(t, mustFree), raw32.data() + 16);

    // 3 x 5 pixels of four bytes are the 60 bytes given.
    const std::vector<uint8_t> png = imagefiles::PngRGBA(3, 5, std::vector<uint8_t>(60, 9));
    t = Keep(Graphics::CreateTextureFromFile(png.data(), (uint32_t)png.size(), &info, eTextureFormat_A8R8G8B8, true));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 5);
    uint32_t* pixels = _GetCPUSideTextureData(t, mustFree);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(mustFree);
    // Index 14 is the last of the 15 pixels. All its bytes are 9, so the value is the same in any
    // channel order.
    EXPECT_EQ(pixels[14], 0x09090909u);
    // Releases the decoded image that mustFree reported; pixels must not be read after this.
    FreePNGFile();
}

TEST_F(Textures, DataShorterThanTheirHeaderAreRefusedAndDrawBlank)
{
    // The first blob needs 16 + 4 * 4 * 4 = 80 bytes and has 79. The second ends inside the width
    // field, so no size is read: it is reported as 0 x 0, needing just the header.
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        const char* message;
    } cases[] = {
        {"\"RAW \" one byte short", Raw(4, 4, 0, 1),
         "ERROR: texture data: \"RAW \" image of 4 x 4 needs 80 bytes, only 79 given\n"},
        {"\"RAW \" header cut", std::vector<uint8_t>{'R', 'A', 'W', ' ', 4, 0},
         "ERROR: texture data: \"RAW \" image of 0 x 0 needs 16 bytes, only 6 given\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        // Refused data still give a texture object, so the caller needs no null check; the refusal
        // shows at the bind. Passing no ImageInfo is allowed.
        Texture* t = Keep(Graphics::CreateTextureFromFile(c.blob.data(), (uint32_t)c.blob.size(), nullptr,
                                                          eTextureFormat_A8R8G8B8, true));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        // Cleared after the creation, so the counts below cover the bind alone.
        gl.Clear();
        testing::internal::CaptureStdout();
        Graphics::SetTexture(0, t);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(t->m_GLTexture, -1);
        EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,4,4"), 0);
        EXPECT_NE(g_pBlankTexture->m_GLTexture, -1) << "the blank texture is bound instead";
        EXPECT_GE(gl.Count("BindTexture"), 1);
    }
}

// A PNG page whose header claims more than the largest texture is a bad source from its header
// on: nothing of its size is made, and it draws blank.
TEST_F(Textures, APNGLargerThanTheLargestTextureIsABadSource)
{
    // Decoded, these pixels would take 65535 * 65535 * 4 bytes, about 17 GB, so the size has to be
    // judged before any buffer is made.
    const std::vector<uint8_t> png = imagefiles::PngClaiming(65535, 65535);
    testing::internal::CaptureStdout();
    Texture* t = Keep(Graphics::CreateTextureFromFile(png.data(), (uint32_t)png.size(), nullptr,
                                                      eTextureFormat_A8R8G8B8, true));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("An image of 65535 x 65535 pixels is refused"), std::string::npos) << said;
    // The flag is set at creation, with no bind needed, and asking for the pixels afterwards gives
    // null instead of trying a decode.
    EXPECT_TRUE(t->m_bBadSource);
    bool mustFree = true;
    EXPECT_EQ(_GetCPUSideTextureData(t, mustFree), nullptr);
}

// Creation reads and checks only the header and the length; the blocks are decoded when the
// texture is first bound.
TEST_F(Textures, PVRDataAreDecompressedAtTheirUpload)
{
    // An 8 x 8 4-bit image: four blocks of opaque red, after a 52-byte header.
    std::vector<uint8_t> pvr(52 + 4 * 8, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            pvr[at + i] = (uint8_t)(v >> (8 * i));
    };
    // Header words by byte offset: its own size at 0, the two sides at 4 and 8, the bits per pixel
    // at 24 and the tag at 44. The rest stay zero.
    put(0, 52);
    put(4, 8);
    put(8, 8);
    put(24, 4);
    put(44, kTextureTagPVR);
    // Each block is eight bytes, and the colours are in its second word, at bytes 56, 64, 72 and
    // 80. 0x8000 marks the colour opaque, and 31 << 10 is red at the top of its five bits.
    for (int b = 0; b < 4; ++b)
        put(52 + 8 * b + 4, 0x8000 | 31 << 10);
    ImageInfo info;
    Texture* t = Keep(Graphics::CreateTextureFromFile(pvr.data(), (uint32_t)pvr.size(), &info,
                                                      eTextureFormat_A4R4G4B4, true));
    EXPECT_EQ(info.width, 8);
    // The texture takes the format of the decoded pixels, whatever the argument asked for.
    EXPECT_EQ(t->m_Format, eTextureFormat_A8R8G8B8);
    bool mustFree;
    EXPECT_EQ(_GetCPUSideTextureData(t, mustFree), nullptr);
    testing::internal::CaptureStdout();
    Graphics::SetTexture(0, t);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,8,8,0,6408,5121"), 1);
    // One byte short of its blocks: refused.
    testing::internal::CaptureStdout();
    // 52 + 4 * 8 = 84 bytes are needed, so 83 is the longest length that must still fail.
    Keep(Graphics::CreateTextureFromFile(pvr.data(), (uint32_t)pvr.size() - 1, nullptr, eTextureFormat_A8R8G8B8,
                                         true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: texture data: PVR image of 8 x 8 needs 84 bytes, only 83 given\n");
    // Whole, but larger than the largest texture (4 x 4 here): a bad source, never decoded.
    struct Restore {
        // Runs however the test ends. MAX_TEXTURE_SIZE needs no such guard because TearDown resets
        // it.
        ~Restore() { g_GraphicsInitialised = false; }
    } restore;
    g_GraphicsInitialised = true;
    MAX_TEXTURE_SIZE = 4;
    gl.Clear();
    testing::internal::CaptureStdout();
    Texture* large = Keep(Graphics::CreateTextureFromFile(pvr.data(), (uint32_t)pvr.size(), nullptr,
                                                          eTextureFormat_A8R8G8B8, true));
    // The capture covers creation and bind together, so the single line expected below also shows
    // that the bind doesn't repeat the refusal.
    Graphics::SetTexture(0, large);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "An image of 8 x 8 pixels is refused: larger than the largest texture (4 x 4)\n");
    EXPECT_TRUE(large->m_bBadSource);
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,8,8"), 0);
}

TEST_F(Textures, APNGThatDoesNotDecodeIsTriedOnce)
{
    std::vector<uint8_t> png = imagefiles::PngRGBA(4, 4, std::vector<uint8_t>(64, 1));
    png.resize(png.size() - 20); // the header reads, the pixels do not
    Texture* t = Keep(Graphics::CreateTextureFromFile(png.data(), (uint32_t)png.size(), nullptr,
                                                      eTextureFormat_A8R8G8B8, true));
    // The size comes from the header, so it is known although the pixels can't be decoded.
    EXPECT_EQ(t->m_Width, 4);
    testing::internal::CaptureStdout();
    Graphics::SetTexture(0, t);
    // A second stage is used because binding the same texture to the same stage again would be
    // skipped, and no second attempt could be seen.
    Graphics::SetTexture(1, t);
    const std::string out = testing::internal::GetCapturedStdout();
    // First and last occurrence being the same place means the message came at most once. Both
    // would also be equal if it were absent, which the next check rules out.
    EXPECT_EQ(out.find("LoadTextureFromPNG :: a PNG error occured\n"),
              out.rfind("LoadTextureFromPNG :: a PNG error occured\n"));
    EXPECT_NE(out.find("LoadTextureFromPNG"), std::string::npos);
    EXPECT_EQ(t->m_GLTexture, -1);
}

TEST_F(Textures, APNGPageKeepsItsSizeUnderTheTextureScale)
{
    // 3 x 8 pixels of four bytes are 96 bytes. The narrow side reaches 1 after one halving, which
    // stops the scaling before the full factor of 4.
    const std::vector<uint8_t> png = imagefiles::PngRGBA(3, 8, std::vector<uint8_t>(96, 200));
    g_TextureScale = 4;
    Texture* scaled = Keep(Graphics::CreateTextureFromFile(png.data(), (uint32_t)png.size(), nullptr,
                                                           eTextureFormat_A8R8G8B8, true));
    Texture* exempt = Keep(Graphics::CreateTextureFromFile(png.data(), (uint32_t)png.size(), nullptr,
                                                           eTextureFormat_A8R8G8B8, false));
    testing::internal::CaptureStdout();
    Graphics::SetTexture(0, scaled);
    Graphics::SetTexture(0, exempt);
    testing::internal::GetCapturedStdout();
    // The scaled decode stopped at 1 x 4 after one halving; the exempt one was not halved.
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,1,4,0"), 1);
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,3,8,0"), 1);
    // Only the uploaded image shrinks; m_Width and m_Height keep the size of the page.
    for (Texture* t : {scaled, exempt}) {
        EXPECT_EQ(t->m_Width, 3);
        EXPECT_EQ(t->m_Height, 8);
    }
}

TEST_F(Textures, BindingCountsRealBindsOnly)
{
    Texture* t = Keep(Graphics::CreateTexture(4, 4, 0, 0, eTextureFormat_A8R8G8B8));
    testing::internal::CaptureStdout();
    // Done before the counter is reset, so neither the upload nor the bind of the blank texture is
    // counted below.
    Graphics::SetTexture(0, nullptr); // uploads the blank texture
    g_numTextureSwaps = 0;
    Graphics::SetTexture(0, t);
    Graphics::SetTexture(0, t);
    testing::internal::GetCapturedStdout();
    // The second SetTexture finds the texture already on stage 0 and binds nothing.
    EXPECT_EQ(g_numTextureSwaps, 1);
    EXPECT_EQ(gl.Count("TexImage2D(3553,0,6408,4,4"), 1) << "uploaded once, at the first bind";
    gl.Clear();
    ResetCurrentTextures();
    // One bind for each of the eight stages.
    EXPECT_EQ(gl.Count("BindTexture"), 8);
    EXPECT_EQ(gl.Count("ActiveTexture"), 7) << "stage 0 is active already";
    // A stage whose texture was freed binds again, whatever is asked.
    testing::internal::CaptureStdout();
    // Not passed to Keep, because the test frees it itself.
    Texture* other = Graphics::CreateTexture(4, 4, 0, 0, eTextureFormat_A8R8G8B8);
    Graphics::SetTexture(0, other);
    testing::internal::GetCapturedStdout();
    Graphics::FreeTexture(other);
    gl.Clear();
    // Freeing the texture must also make the stage forget it. If the stage still counted as up to
    // date, this bind could be skipped.
    Graphics::SetTexture(0, nullptr);
    EXPECT_EQ(gl.Count("BindTexture"), 1);
}

TEST_F(Textures, UpdateRegionIsClippedToTheTexture)
{
    Texture* t = Keep(Graphics::CreateTexture(16, 16, 0, 0, eTextureFormat_A8R8G8B8));
    // Still reported as success: the whole texture goes up at its first bind anyway.
    EXPECT_TRUE(Graphics::UpdateRegion(t, -5, -5, 10, 10)) << "not uploaded: nothing to do";
    EXPECT_EQ(gl.Count("TexSubImage2D"), 0);
    testing::internal::CaptureStdout();
    Graphics::SetTexture(0, t);
    testing::internal::GetCapturedStdout();
    gl.Clear();
    EXPECT_TRUE(Graphics::UpdateRegion(t, -5, -5, 10, 10));
    // The region covers -5 to 4 on both axes; what lies inside the texture is 0 to 4, so 5 x 5
    // pixels at (0, 0).
    EXPECT_EQ(gl.Calls("TexSubImage2D"), (std::vector<std::string>{"TexSubImage2D(3553,0,0,0,5,5,6408,5121,*)"}));
    EXPECT_FALSE(Graphics::UpdateRegion(nullptr, 0, 0, 1, 1));
}

TEST_F(Textures, CopySurfaceClearsTheRestAndNeverWritesPast)
{
    Texture* t = Keep(Graphics::CreateTexture(4, 4, 0, 0, eTextureFormat_A8R8G8B8));
    const std::vector<uint32_t> two(2 * 2, 0xAABBCCDD);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Graphics::CopySurface(t, 0, 2, 2, two.data()));
    // The rows of the 4 x 4 texture are four pixels apart, so index 5 is (1, 1), the last pixel of
    // the 2 x 2 source, and index 2 is (2, 0), just outside it and therefore cleared.
    EXPECT_EQ(t->m_pPixels[0], 0xAABBCCDDu);
    EXPECT_EQ(t->m_pPixels[5], 0xAABBCCDDu);
    EXPECT_EQ(t->m_pPixels[2], 0u);
    // Larger than the texture: cut to it.
    const std::vector<uint32_t> big(8 * 8, 0x11111111);
    EXPECT_TRUE(Graphics::CopySurface(t, 0, 8, 8, big.data()));
    // Index 15 is the last pixel of the texture; the 64 source pixels must be cut to these 16.
    EXPECT_EQ(t->m_pPixels[15], 0x11111111u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Check TextureID\nfinished(2)!!\nCheck TextureID\nfinished(2)!!\n");
    // A source without width counts as success.
    EXPECT_TRUE(Graphics::CopySurface(t, 0, 0, 8, big.data()));
}

} // namespace
