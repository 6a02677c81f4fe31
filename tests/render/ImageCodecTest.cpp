// The image decoders and writers: every PNG colour type comes out as 8-bit RGBA, the texture
// scale halves decoded images, the one held PNG, JPEG and GIF decoding with their failures,
// the half-size reduction, BMP images and PNG files written to the save area.
#include "ImageFiles.h"

#include "core/MemoryManager.h"
#include "render/ImageCodec.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

// Decodes a PNG (releasing it at once) into its pixels; width -1 when it did not decode.
Pixels DecodePNG(const Pixels& file, int& w, int& h, bool useScale = false)
{
    const uint8_t* p = ReadPNGFile(file.data(), file.size(), &w, &h, useScale);
    Pixels out = p ? Pixels(p, p + (size_t)w * h * 4) : Pixels();
    FreePNGFile();
    return out;
}

class ImageCodec : public testing::Test {
protected:
    void TearDown() override
    {
        FreePNGFile();
        g_TextureScale = 1;
    }
};

TEST_F(ImageCodec, EveryPNGKindDecodesToRGBA)
{
    struct Case {
        const char* what;
        Pixels file;
        Pixels rgba; // 2 x 1
    } cases[] = {
        {"grey 8", imagefiles::Png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {10, 200}), {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey 1", imagefiles::Png(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40}), {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey alpha", imagefiles::Png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}),
         {10, 10, 10, 20, 30, 30, 30, 40}},
        {"rgb", imagefiles::Png(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"palette", imagefiles::Png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {9, 8, 7, 6, 5, 4}),
         {6, 5, 4, 255, 9, 8, 7, 255}},
        {"palette with transparency",
         imagefiles::Png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {9, 8, 7, 6, 5, 4}, {0, 128}),
         {6, 5, 4, 128, 9, 8, 7, 0}},
        {"rgba 16 (8-bit twin scaled by 257)",
         imagefiles::Png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                         {1, 1, 2, 2, 3, 3, 4, 4, 250, 250, 251, 251, 252, 252, 253, 253}),
         {1, 2, 3, 4, 250, 251, 252, 253}},
        {"grey 16", imagefiles::Png(2, 1, PNG_COLOR_TYPE_GRAY, 16, {7, 7, 0xFF, 0xFF}),
         {7, 7, 7, 255, 255, 255, 255, 255}},
        {"rgba interlaced", imagefiles::Png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, true),
         {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        int w, h;
        EXPECT_EQ(DecodePNG(c.file, w, h), c.rgba);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
    }
}

TEST_F(ImageCodec, SixteenBitPNGEqualsItsEightBitTwin)
{
    Pixels eight, sixteen;
    for (int i = 0; i < 4 * 4 * 4; ++i) {
        const uint8_t v = (uint8_t)(i * 37 + 11);
        eight.push_back(v);
        sixteen.push_back(v);
        sixteen.push_back(v);
    }
    int w8, h8, w16, h16;
    const Pixels a = DecodePNG(imagefiles::Png(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, eight), w8, h8);
    const Pixels b = DecodePNG(imagefiles::Png(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 16, sixteen), w16, h16);
    EXPECT_EQ(a, eight);
    EXPECT_EQ(b, a);
}

TEST_F(ImageCodec, TextureScaleHalvesTheDecodedImage)
{
    g_TextureScale = 4;
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{100, 60, 25, 15}, {3, 60, 1, 30}, {1, 8, 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Pixels rgba((size_t)c.w * c.h * 4, 0);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = (uint8_t)(i % 4 == 3 ? 255 : (i / 4) % 2 ? 200 : 100);
        int w, h;
        const Pixels out = DecodePNG(imagefiles::PngRGBA(c.w, c.h, rgba), w, h, true);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
        ASSERT_EQ(out.size(), (size_t)c.wantW * c.wantH * 4);
        // The columns alternate 100 and 200 (when halved across: their mean).
        EXPECT_EQ(out[0], c.wantW < c.w ? 150 : 100);
        EXPECT_EQ(out[3], 255);
    }
    // Without useScale the size is kept.
    int w, h;
    DecodePNG(imagefiles::PngRGBA(100, 60, Pixels(100 * 60 * 4, 9)), w, h, false);
    EXPECT_EQ(w, 100);
}

TEST_F(ImageCodec, OneDecodedPNGIsHeldUntilReleased)
{
    const Pixels red = imagefiles::PngRGBA(1, 1, {255, 0, 0, 255});
    const Pixels blue = imagefiles::PngRGBA(2, 1, {0, 0, 255, 255, 0, 0, 255, 255});
    int w, h;
    const uint8_t* first = ReadPNGFile(red.data(), red.size(), &w, &h, false);
    ASSERT_NE(first, nullptr);
    // Not released: the first image comes back, the new data are not decoded.
    EXPECT_EQ(ReadPNGFile(blue.data(), blue.size(), &w, &h, false), first);
    EXPECT_EQ(w, 1);
    FreePNGFile();
    const uint8_t* second = ReadPNGFile(blue.data(), blue.size(), &w, &h, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(second[2], 255);
    // The header read releases the held image and reports the size.
    g_TextureScale = 2;
    EXPECT_TRUE(ReadPNGFileHeader(blue.data(), blue.size(), &w, &h, true));
    EXPECT_EQ(g_pPNGFile, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 0);
}

TEST_F(ImageCodec, BadPNGDataGiveNullAndAMessage)
{
    Pixels good = imagefiles::PngRGBA(8, 8, Pixels(8 * 8 * 4, 77));
    Pixels truncated(good.begin(), good.begin() + (long)good.size() / 2);
    Pixels corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0xFF; // a damaged compressed stream fails its checksum
    struct Case {
        const char* what;
        Pixels file;
        const char* message;
    } cases[] = {
        {"not a PNG", Pixels{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "Not a PNG\nReadPNG :: a PNG error occured\n"},
        {"empty", Pixels{}, "Not a PNG\nReadPNG :: a PNG error occured\n"},
        {"truncated", truncated, "ReadPNG :: a PNG error occured\n"},
        {"corrupt", corrupt, "ReadPNG :: a PNG error occured\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        testing::internal::CaptureStdout();
        const uint8_t* p = ReadPNGFile(c.file.data(), c.file.size(), &w, &h, false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
        EXPECT_EQ(g_pPNGFile, nullptr);
    }
}

TEST_F(ImageCodec, APreallocatedBlockTooSmallIsRefused)
{
    const Pixels file = imagefiles::PngRGBA(2, 2, Pixels(16, 5));
    uint8_t block[16];
    int w, h;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReadPNGFilePreallocated(file.data(), file.size(), &w, &h, block, 15, false), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadPNGFilePreallocated(file.data(), file.size(), &w, &h, block, 16, false), block);
    EXPECT_EQ(block[15], 5);
    FreePNGFile(); // the caller's block is not freed
}

TEST_F(ImageCodec, JPEGComponentsAndFailures)
{
    // Grey and CMYK survive quality 100 exactly enough; a flat colour survives RGB.
    struct Case {
        int components;
        Pixels samples; // 2 x 2
        Pixels first;   // the first pixel expected
    } cases[] = {
        {1, {90, 90, 90, 90}, {90, 90, 90, 255}},
        {3, Pixels(12, 0), {0, 0, 0, 255}},
        {4, {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const Pixels file = imagefiles::Jpeg(2, 2, c.components, c.samples);
        int w = 0, h = 0;
        uint8_t* p = ReadJPEGFile(file.data(), file.size(), &w, &h, false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(p[i], c.first[i], 1) << i;
        MemoryManager::Free(p);
    }
    const Pixels good = imagefiles::Jpeg(16, 16, 3, Pixels(16 * 16 * 3, 128));
    for (size_t keep : {good.size() - 2, good.size() / 2, (size_t)20, (size_t)0}) {
        SCOPED_TRACE(keep);
        int w = 0, h = 0;
        EXPECT_EQ(ReadJPEGFile(good.data(), keep, &w, &h, false), nullptr);
    }
    const Pixels garbage(200, 0x5A);
    int w, h;
    EXPECT_EQ(ReadJPEGFile(garbage.data(), garbage.size(), &w, &h, false), nullptr);
}

TEST_F(ImageCodec, GIFTransparentIndexAndColourMaps)
{
    // 3 x 2 raster with index 5 at two places; eight colours, colour i = (i, 2i, 3i).
    Pixels map;
    for (int i = 0; i < 8; ++i)
        map.insert(map.end(), {(uint8_t)i, (uint8_t)(2 * i), (uint8_t)(3 * i)});
    const Pixels raster = {1, 5, 2, 5, 7, 0};
    const Pixels file = imagefiles::Gif(3, 2, raster, map, 5);
    int w = 0, h = 0;
    uint8_t* p = ReadGIFFile(file.data(), file.size(), &w, &h, false);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p[i * 4 + 3], raster[i] == 5 ? 0 : 255) << i;
        EXPECT_EQ(p[i * 4 + 1], 2 * raster[i]) << i;
    }
    MemoryManager::Free(p);

    // A local map wins over the global one; an image smaller than the screen is placed at its
    // position and the rest stays transparent.
    const Pixels local = {100, 0, 0, 200, 0, 0};
    const Pixels small = imagefiles::Gif(4, 4, {1, 0}, map, -1, {2, 3, 2, 1, local});
    p = ReadGIFFile(small.data(), small.size(), &w, &h, false);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(w, 4);
    const uint8_t* at = p + (3 * 4 + 2) * 4;
    EXPECT_EQ(at[0], 200);
    EXPECT_EQ(at[3], 255);
    EXPECT_EQ(at[4], 100);
    EXPECT_EQ(p[3], 0);
    MemoryManager::Free(p);

    // No colour map at all, and a file cut short: null.
    const Pixels noMap = imagefiles::Gif(2, 1, {0, 1}, {}, -1);
    EXPECT_EQ(ReadGIFFile(noMap.data(), noMap.size(), &w, &h, false), nullptr);
    EXPECT_EQ(ReadGIFFile(file.data(), file.size() - 4, &w, &h, false), nullptr);
    EXPECT_EQ(ReadGIFFile(file.data(), 10, &w, &h, false), nullptr);
}

// Writes a 16-bit little-endian number into a file's bytes.
void PutLE16(Pixels& file, size_t at, int v)
{
    file[at] = (uint8_t)v;
    file[at + 1] = (uint8_t)(v >> 8);
}

// Header sizes are outside input: an image larger than the largest texture is refused, with a
// line naming its size, before anything of its size is allocated.
TEST_F(ImageCodec, AnImageLargerThanTheLargestTextureIsRefusedBeforeItIsAllocated)
{
    const Pixels twoColours = {0, 0, 0, 255, 255, 255};
    // 20 bytes: a header and a screen of 65535 x 65535 without colours, and the start of an
    // image of the same size.
    const Pixels gifBomb = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                            0x2C, 0, 0, 0, 0, 0xFF, 0xFF};
    // A whole GIF with one pixel on a screen of 65535 x 65535.
    const Pixels gifScreen = imagefiles::Gif(65535, 65535, {1}, twoColours, -1, {0, 0, 1, 1, {}});
    // A one-pixel screen whose image claims 40000 x 40000.
    Pixels gifRaster = imagefiles::Gif(1, 1, {1}, twoColours, -1);
    const size_t descriptor = 13 + twoColours.size();
    ASSERT_EQ(gifRaster[descriptor], 0x2C);
    PutLE16(gifRaster, descriptor + 5, 40000);
    PutLE16(gifRaster, descriptor + 7, 40000);
    const Pixels png = imagefiles::PngClaiming(65535, 65535);
    // A JPEG whose frame header claims 65500 x 65500 (the most the library reads).
    Pixels jpeg = imagefiles::Jpeg(8, 8, 1, Pixels(64, 128));
    size_t frame = 2;
    while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        ++frame;
    ASSERT_LT(frame + 9, jpeg.size());
    for (size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = 65500 >> 8;
        jpeg[at + 1] = 65500 & 0xFF;
    }

    using Reader = std::function<uint8_t*(const Pixels&, int*, int*)>;
    const Reader gif = [](const Pixels& f, int* w, int* h) { return ReadGIFFile(f.data(), f.size(), w, h, false); };
    const Reader jpg = [](const Pixels& f, int* w, int* h) { return ReadJPEGFile(f.data(), f.size(), w, h, false); };
    const Reader pngReader = [](const Pixels& f, int* w, int* h) {
        return ReadPNGFile(f.data(), f.size(), w, h, false);
    };
    struct Case {
        const char* what;
        Reader read;
        const Pixels& file;
        const char* size;
    };
    const Case cases[] = {
        {"20-byte GIF", gif, gifBomb, "65535 x 65535"},
        {"GIF screen", gif, gifScreen, "65535 x 65535"},
        {"GIF image", gif, gifRaster, "40000 x 40000"},
        {"PNG", pngReader, png, "65535 x 65535"},
        {"JPEG", jpg, jpeg, "65500 x 65500"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        testing::internal::CaptureStdout();
        uint8_t* pixels = c.read(c.file, &w, &h);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(pixels, nullptr) << c.what;
        // (Before the bound a PNG's pixels belonged to the held image.)
        if (pixels && !g_pPNGFile)
            MemoryManager::Free(pixels);
        FreePNGFile();
        EXPECT_NE(said.find(std::string("An image of ") + c.size + " pixels is refused"), std::string::npos)
            << c.what << ": " << said;
    }
}

TEST_F(ImageCodec, HalvingAveragesTwoByTwoBlocks)
{
    // 4 x 2 RGBA: the left block sums to 4 x 10 + 4, the right to 4 x 200 + 3 (per byte).
    Pixels src = {10, 10, 10, 10, 11, 11, 11, 11, 200, 200, 200, 200, 201, 201, 201, 201,
                  11, 11, 11, 11, 12, 12, 12, 12, 201, 201, 201, 201, 201, 201, 201, 201};
    HalfTextureRGBA(2, 1, src.data(), 4, 2, src.data());
    EXPECT_EQ(Pixels(src.begin(), src.begin() + 8), (Pixels{11, 11, 11, 11, 200, 200, 200, 200}));

    Pixels rgb = {0, 4, 8, 4, 8, 12, 8, 12, 16, 12, 16, 20};
    Pixels out(3);
    testing::internal::CaptureStdout();
    HalfTextureRGB(1, 1, out.data(), 2, 2, rgb.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("HalfTextureRGB( 1, 1, 0x", 0), 0u);
    EXPECT_EQ(out, (Pixels{6, 10, 14}));
}

TEST_F(ImageCodec, BMPImageOfThreeByTwo)
{
    const Pixels rgba = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 11, 12, 13, 0, 14, 15, 16, 0, 17, 18, 19, 0};
    int length = 0;
    uint8_t* bmp = CreateBMP(rgba.data(), 3, 2, &length, 4);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(length, 78);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[2], 78);
    EXPECT_EQ(bmp[10], 54);
    EXPECT_EQ(bmp[14], 40);
    EXPECT_EQ(bmp[18], 3);
    EXPECT_EQ(bmp[22], 2);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(bmp[34], 24);
    // The last source row first, then padding to 12 bytes.
    EXPECT_EQ(Pixels(bmp + 54, bmp + 66), (Pixels{11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}));
    EXPECT_EQ(Pixels(bmp + 66, bmp + 78), (Pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
    MemoryManager::Free(bmp);
}

TEST_F(ImageCodec, WrittenPNGReadsBackTheSamePixels)
{
    const std::string root = UseTestSaveArea("ImageCodec");
    Pixels rgba(5 * 3 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = (uint8_t)(i * 13);
    ASSERT_TRUE(WritePNG32("shots/a.png", rgba.data(), 5, 3));
    int length = 0;
    char* file = LoadSave::ReadSaveFile("shots/a.png", &length);
    ASSERT_NE(file, nullptr);
    int w, h;
    const Pixels back = DecodePNG(Pixels(file, file + length), w, h);
    MemoryManager::Free(file);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(back, rgba);
    // A name outside the save area writes nothing and says nothing.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WritePNG32("../escape.png", rgba.data(), 5, 3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
