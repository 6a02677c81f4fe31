// The platform bitmap (strides, lazy blocks, BMP file images from streams), the bitmap loader
// and the font description.
#include "render/Bitmap.h"
#include "assets/KZFont.h"
#include "containers/Stream.h"
#include "core/MemoryManager.h"
#include "render/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(PlatformBitmap, StrideAndFirstLock)
{
    EXPECT_EQ(GetTPixelFormat(32), 7);
    EXPECT_EQ(GetTPixelFormat(0), 7);
    EXPECT_EQ(GetTPixelFormat(4), 2);
    const int strides[][2] = {{1, 1}, {2, 3}, {3, 5}, {4, 10}, {5, 10}, {6, 15}, {7, 20}};
    for (const auto& s : strides)
        EXPECT_EQ(Bitmap_Stride(s[0], 5), s[1]) << "format " << s[0];

    TBitmap b;
    b.SetPixelFormat(6);
    b.SetWidth(5);
    b.SetHeight(3);
    uint8_t* row2;
    int stride;
    void* token = b.LockBits(2, &row2, &stride);
    EXPECT_EQ(stride, 15);
    EXPECT_EQ(b.BlockLength(), 97);
    EXPECT_EQ(row2, (uint8_t*)token + 30);
    EXPECT_EQ(b.Block()[8], 54);
}

TEST(PlatformBitmap, LoaderWrapsPixelsAsOneFrame)
{
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    IBitmapLoader* loader = IBitmapLoader::Create(pixels, 2, 2);
    EXPECT_EQ(loader->GetFrameCount(), 1);
    EXPECT_FALSE(loader->Animated());
    EXPECT_EQ(loader->Create(1), nullptr);
    IBitmap* frame = loader->Create(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixelFormat(), 7);
    EXPECT_EQ(frame->GetWidth(), 2);
    uint8_t* row;
    int stride;
    frame->LockBits(0, &row, &stride);
    EXPECT_EQ(memcmp(row, pixels, 16), 0);
    delete frame;
    delete loader;
    IBitmapLoader* none = IBitmapLoader::Create("a.png");
    EXPECT_EQ(none->GetFrameCount(), 0);
    delete none;
}

// Loads a file image through a stream; the bitmap's rows (format stride each) or empty.
std::vector<uint8_t> LoadRows(const std::vector<uint8_t>& file, TBitmap& b)
{
    CStream s((int)file.size());
    s.Write(file.data(), (int)file.size());
    s.SetPosition(0);
    b.LoadFromStream(&s);
    uint8_t* row;
    int stride;
    if (!b.Block())
        return {};
    b.LockBits(0, &row, &stride);
    return std::vector<uint8_t>(row, row + (size_t)stride * b.GetHeight());
}

TEST(PlatformBitmap, BMPFilesFromStreams)
{
    // A 24-bit file made from 3 x 2 pixels: rows come back top first and unpadded.
    const uint8_t rgba[24] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 11, 12, 13, 0, 14, 15, 16, 0, 17, 18, 19, 0};
    int length;
    uint8_t* bmp = CreateBMP(rgba, 3, 2, &length, 4);
    std::vector<uint8_t> file(bmp, bmp + length);
    MemoryManager::Free(bmp);
    TBitmap b;
    EXPECT_EQ(LoadRows(file, b),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(b.GetPixelFormat(), 6);
    EXPECT_EQ(b.GetWidth(), 3);

    // An 8-bit file with a two-entry colour table (blue, green, red, unused) becomes 32-bit.
    std::vector<uint8_t> pal = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                1, 0, 8, 0};
    pal.resize(54, 0);
    pal.insert(pal.end(), {10, 20, 30, 0, 40, 50, 60, 0, 1, 0, 0, 0});
    pal[2] = (uint8_t)pal.size();
    EXPECT_EQ(LoadRows(pal, b), (std::vector<uint8_t>{40, 50, 60, 255, 10, 20, 30, 255}));
    EXPECT_EQ(b.GetPixelFormat(), 7);

    // Cut short, a wrong signature, or a header claiming more rows than the file: empty.
    for (size_t cut : {file.size() - 1, (size_t)30, (size_t)1}) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(LoadRows(std::vector<uint8_t>(file.begin(), file.begin() + (long)cut), b).empty());
        EXPECT_EQ(b.GetWidth(), 0);
    }
    std::vector<uint8_t> wrong = file;
    wrong[0] = 'X';
    EXPECT_TRUE(LoadRows(wrong, b).empty());
    std::vector<uint8_t> tall = file;
    tall[22] = 9;
    EXPECT_TRUE(LoadRows(tall, b).empty());
}

TEST(PlatformFont, SettersAndAssign)
{
    TFont a;
    a.SetName("Sans");
    a.SetName("Serif"); // the first copy is freed
    a.SetSize(12);
    a.SetStyle(3);
    a.SetColor(0xFF00FF);
    TFont b;
    b.Assign(&a);
    EXPECT_STREQ(b.GetName(), "Serif");
    EXPECT_NE(b.GetName(), a.GetName());
    EXPECT_EQ(b.GetSize(), 12);
    EXPECT_EQ(b.GetStyle(), 3u);
    EXPECT_EQ(b.GetColor(), 0xFF00FFu);
    EXPECT_EQ(b.GetKZHandle(), 0);
}

} // namespace
