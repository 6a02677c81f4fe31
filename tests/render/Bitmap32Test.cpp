// 32-bit bitmaps: the constructors (colour, gradient, rectangle, platform bitmap, stream
// record), background removal with the boundary fix, edge smoothing, stretching, bounding box,
// alpha transfer, and the PNG file writer.
#include "render/Bitmap.h"
#include "containers/Stream.h"
#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlue = 0xFFFF0000, kRed = 0xFF0000FF;

// A bitmap of w x h pixels given as words, built through the keep-alpha conversion of a
// 32-bit platform bitmap.
CBitmap32 Make(int w, int h, const std::vector<uint32_t>& words, bool transparent = false, bool smooth = false)
{
    TBitmap platform;
    platform.SetPixelFormat(7);
    platform.SetWidth(w);
    platform.SetHeight(h);
    uint8_t* row;
    int stride;
    platform.LockBits(0, &row, &stride);
    memcpy(row, words.data(), words.size() * 4);
    return CBitmap32(&platform, transparent, smooth, 0);
}

std::vector<uint32_t> Words(const CBitmap32& b)
{
    return b.Pixels() ? std::vector<uint32_t>(b.Pixels(), b.Pixels() + (size_t)b.GetWidth() * b.GetHeight())
                      : std::vector<uint32_t>();
}

TEST(Bitmap32, SolidColourAndSizesBelowOne)
{
    CBitmap32 b(0, -5, 255u);
    ASSERT_TRUE(b.HasData());
    EXPECT_EQ(b.GetWidth(), 1);
    EXPECT_EQ(b.GetHeight(), 1);
    EXPECT_EQ(b.GetData()->length, 4);
    const auto* bytes = (const uint8_t*)b.Pixels();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(Bitmap32, Gradients)
{
    // Red channel of each pixel, black to white.
    auto reds = [](const CBitmap32& b) {
        std::vector<int> out;
        for (uint32_t p : Words(b))
            out.push_back((int)(p & 0xFF));
        return out;
    };
    EXPECT_EQ(reds(CBitmap32(4, 1, 0x000000u, 0xFFFFFFu, eGradient_Horizontal)), (std::vector<int>{0, 64, 128, 191}));
    EXPECT_EQ(reds(CBitmap32(1, 4, 0x000000u, 0xFFFFFFu, eGradient_Vertical)), (std::vector<int>{0, 64, 128, 191}));
    EXPECT_EQ(reds(CBitmap32(4, 1, 0x000000u, 0xFFFFFFu, eGradient_DoubleHorizontal)),
              (std::vector<int>{0, 128, 128, 0}));
    EXPECT_EQ(reds(CBitmap32(5, 1, 0x000000u, 0xFFFFFFu, eGradient_Rectangle))[2], 0);
    // Colour channels stay in their places: red to blue across.
    const CBitmap32 rb(2, 1, 0x0000FFu, 0xFF0000u, eGradient_Horizontal);
    EXPECT_EQ(Words(rb)[1], 0xFF800080u);
    // Ellipse: the corners keep colour 1, the centre is the innermost ring.
    const CBitmap32 e(10, 10, 0x000000u, 0xFFFFFFu, eGradient_Ellipse);
    EXPECT_EQ(Words(e)[0], 0xFF000000u);
    EXPECT_EQ(Words(e)[5 * 10 + 5], 0xFFCCCCCCu); // t = 4 / 5
    // An unknown kind is opaque black.
    EXPECT_EQ(Words(CBitmap32(2, 2, 0x123456u, 0x654321u, 9)), std::vector<uint32_t>(4, 0xFF000000u));
}

TEST(Bitmap32, BackgroundRemovalAndBoundaryFix)
{
    // The bottom-left pixel is white: every white pixel becomes transparent; a transparent pixel
    // takes the colour of its first opaque neighbour (left, right, above, below).
    const CBitmap32 b = Make(3, 2, {kBlue, kWhite, kRed, kWhite, kWhite, kWhite}, true);
    EXPECT_EQ(Words(b), (std::vector<uint32_t>{kBlue, kBlue & 0xFFFFFF, kRed, kBlue & 0xFFFFFF, 0x00FFFFFF,
                                               kRed & 0xFFFFFF}));
    // A key pixel's alpha does not matter; the opaque conversion drops the source alpha.
    TBitmap platform;
    platform.SetPixelFormat(7);
    platform.SetWidth(2);
    platform.SetHeight(1);
    uint8_t* row;
    int stride;
    platform.LockBits(0, &row, &stride);
    const uint32_t src[] = {0x10203040, 0x7F000000};
    memcpy(row, src, 8);
    EXPECT_EQ(Words(CBitmap32(&platform, false, false)), (std::vector<uint32_t>{0xFF203040, 0xFF000000}));
    // Transparent: the key colour is the first pixel's; it then takes its right neighbour's.
    EXPECT_EQ(Words(CBitmap32(&platform, true, false)), (std::vector<uint32_t>{0x00000000, 0xFF000000}));
    // Smooth alone does nothing.
    EXPECT_EQ(Words(CBitmap32(&platform, false, true)), (std::vector<uint32_t>{0xFF203040, 0xFF000000}));
}

TEST(Bitmap32, EdgeSmoothingTakes32PerTransparentNeighbour)
{
    CBitmap32 b = Make(3, 1, {0x00000000, 0x28000000, 0x00000000});
    b.SmoothEdges();
    EXPECT_EQ(Words(b)[1] >> 24, 8u);
    // A pixel brought to 0 counts as transparent when it is reached.
    CBitmap32 c = Make(3, 1, {0x00000000, 0x20000000, 0xFF000000});
    c.SmoothEdges();
    EXPECT_EQ(Words(c), (std::vector<uint32_t>{0, 0, 0xDF000000}));
}

TEST(Bitmap32, StretchRectangleAndBoundingBox)
{
    std::vector<uint32_t> words(16);
    for (uint32_t i = 0; i < 16; ++i)
        words[i] = 0xFF000000 | i;
    CBitmap32 b = Make(4, 4, words);
    const CBitmap32 part(&b, 1, 2, 3, 2);
    EXPECT_EQ(Words(part), (std::vector<uint32_t>{0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000D, 0xFF00000E,
                                                  0xFF00000F}));
    EXPECT_FALSE(CBitmap32(&b, 2, 2, 3, 1).HasData());
    EXPECT_FALSE(CBitmap32(&b, -1, 0, 1, 1).HasData());

    b.Stretch(2, 2);
    EXPECT_EQ(Words(b), (std::vector<uint32_t>{0xFF000000, 0xFF000002, 0xFF000008, 0xFF00000A}));
    EXPECT_EQ(b.GetData()->length, 16);

    CBitmap32 clear = Make(10, 10, std::vector<uint32_t>(100, 0));
    int* box = clear.BoundingBox();
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{9, 9, 0, 0}));
    MemoryManager::Free(box);
    std::vector<uint32_t> dots(100, 0);
    dots[2 * 10 + 7] = dots[6 * 10 + 3] = 0x01000000;
    box = Make(10, 10, dots).BoundingBox();
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{3, 2, 7, 6}));
    MemoryManager::Free(box);
    box = CBitmap32().BoundingBox();
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{0, 0, 0, 0}));
    MemoryManager::Free(box);
}

TEST(Bitmap32, AlphaFromAnotherBitmapsBrightness)
{
    CBitmap32 b = Make(2, 2, {0xFFFFFFFF, 0x10FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    const CBitmap32 mask = Make(1, 2, {0xFF0A141E, 0xFFFFFFFF}); // mean of 30, 20, 10 = 20
    b.SetAlphaFromBitmap(&mask);
    EXPECT_EQ(Words(b), (std::vector<uint32_t>{0x14FFFFFF, 0x10FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    b.SetAlpha(0x180);
    EXPECT_EQ(Words(b)[3], 0x80FFFFFFu);
    EXPECT_EQ(Graphics_Bitmap32::Color_Merge(0xFF000000u, 0x00FF80FFu, 0.5), 0x00804080u);
}

TEST(Bitmap32, StreamRecords)
{
    // Version 540 round trip, and a bitmap without data: four bytes of version, four of flag.
    const CBitmap32 b = Make(3, 2, {1, 2, 3, 4, 5, 6});
    CStream out(0);
    b.SaveToStream(&out);
    CBitmap32().SaveToStream(&out);
    const int written = out.GetPosition();
    out.SetPosition(0);
    const CBitmap32 back(&out);
    EXPECT_EQ(Words(back), Words(b));
    EXPECT_EQ(out.GetPosition() + 8, written);
    const CBitmap32 empty(&out);
    EXPECT_FALSE(empty.HasData());
    EXPECT_EQ(out.GetPosition(), written);

    // Version 800 (plain pixels), cut short, an unknown version, and damaged compressed data.
    auto record = [](std::vector<int32_t> words) {
        auto* s = new CStream(0);
        s->Write(words.data(), (int)words.size() * 4);
        s->SetPosition(0);
        return s;
    };
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        bool hasData;
    } cases[] = {
        {"800", {800, 2, 1, 8, 7, 9}, true},
        {"800 short", {800, 2, 1, 8, 7}, false},
        {"800 count short", {800, 2, 1, 4, 7, 9}, false},
        {"800 bad size", {800, -2, 1, 8, 7, 9}, false},
        {"700", {700, 2, 1, 8, 7, 9}, false},
        {"540 damaged", {540, 1, 2, 1, 8, 7, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStream* s = record(c.words);
        const CBitmap32 r(s);
        EXPECT_EQ(r.HasData(), c.hasData);
        if (c.hasData)
            EXPECT_EQ(Words(r), (std::vector<uint32_t>{7, 9}));
        else
            EXPECT_EQ(r.GetWidth(), 0);
        s->Free();
    }
}

TEST(Bitmap32, PlatformBitmapsBothWays)
{
    const CBitmap32 b = Make(2, 1, {0x80030201, 0x40060504});
    IBitmap* rgb = b.CreateBitmap24();
    IBitmap* rgba = b.CreateBitmap32();
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixelFormat(), 6);
    EXPECT_EQ(Words(CBitmap32(rgb, false, false)), (std::vector<uint32_t>{0xFF030201, 0xFF060504}));
    EXPECT_EQ(Words(CBitmap32(rgba, false, false, true)), Words(b));
    // The alpha-keeping conversion takes 32-bit images only.
    EXPECT_FALSE(CBitmap32(rgb, false, false, true).HasData());
    delete rgb;
    delete rgba;
    EXPECT_EQ(CBitmap32().CreateBitmap24(), nullptr);
    // Other formats do not convert.
    TBitmap grey;
    grey.SetPixelFormat(3);
    grey.SetWidth(2);
    grey.SetHeight(2);
    EXPECT_FALSE(CBitmap32(&grey, false, false).HasData());
    EXPECT_FALSE(CBitmap32(nullptr, true, true).HasData());
}

TEST(Bitmap32, SaveToFileWritesAPNG)
{
    const std::string path = testing::TempDir() + "bitmap32.png";
    const CBitmap32 b = Make(2, 2, {0xFF0000FF, 0x8000FF00, 0x00FF0000, 0xFFFFFFFF});
    ASSERT_TRUE(b.SaveToFile(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w, h;
    const uint8_t* p = ReadPNGFile(file.data(), file.size(), &w, &h, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 16), std::vector<uint8_t>((const uint8_t*)b.Pixels(),
                                                                     (const uint8_t*)b.Pixels() + 16));
    FreePNGFile();
    std::filesystem::remove(path);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(b.SaveToFile("/nonexistent-folder/x.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[write_png_file] File /nonexistent-folder/x.png could not be opened for writing\n");
}

} // namespace
