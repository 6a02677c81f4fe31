// Texture pages from the builder: the page packer's placements, the "TPAG" records with
// trimmed images' offsets, "TXTR" pages as "RAW " or PNG data, "EMBI" names, images read from
// PNG files, and the description errors.
#include "DataFileView.h"

#include "databuilder/chunks/PagePacker.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

// A hex text of w x h pixels, all of one RGBA word (0xAABBGGRR), with optional other words at
// given pixel indices.
std::string Pixels(int w, int h, uint32_t fill, std::vector<std::pair<int, uint32_t>> others = {})
{
    // A pixel's index is y * w + x, which is also how the entries in others are addressed.
    std::vector<uint32_t> words((size_t)w * h, fill);
    for (auto [i, v] : others)
        words[(size_t)i] = v;
    std::string hex;
    char b[3];
    for (uint32_t v : words)
        for (int i = 0; i < 4; ++i)
        {
            // The lowest byte goes first, which turns 0xAABBGGRR into the file order R, G, B, A:
            // 0xFF00FFFF becomes "ffff00ff".
            snprintf(b, sizeof b, "%02x", (v >> (8 * i)) & 0xFF);
            hex += b;
        }
    return hex;
}

// The extra text lands inside the object after the pixels, so it must begin with a comma, as in ,
// "group": "raw".
std::string Image(int w, int h, const std::string& hex, const std::string& extra = "")
{
    return "{\"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) + ", \"rgba\": \"" + hex +
           "\"" + extra + "}";
}

// The eleven 16-bit fields of texture-page entry i.
std::vector<int> Entry(const CDataFileView& file, const SDataBuilderLayout& layout, int i)
{
    const uint32_t at = file.Field(layout, "TPAG[" + std::to_string(i) + "]");
    std::vector<int> fields;
    // Fields are two bytes apart, so a 32-bit read also picks up the next field in its upper half.
    // The mask drops that, and the cast restores the sign.
    for (int f = 0; f < 11; ++f)
        fields.push_back((int16_t)(file.U32(at + 2 * f) & 0xFFFF));
    return fields;
}

TEST(PagePacker, PlacementsAndPageSizes)
{
    // Page sides are rounded up to powers of two. Two 30-wide images with padding 2 need 30 + 2 +
    // 30 = 62, which gives 64; padding at the outer edges too would need 66 and not fit. Two
    // 40-wide images need 80, so each gets its own page, rounded from 40 to 64. In the last case 8
    // + 1 + 20 = 29 gives a width of 32.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
        int maxSize, padding;
        std::vector<std::pair<int, int>> pages;
    } cases[] = {
        {"one image fills its page exactly", {{2, 2}}, 2048, 2, {{2, 2}}},
        {"padding only between images", {{30, 30}, {30, 30}}, 64, 2, {{64, 32}}},
        {"a page per image when two do not fit", {{40, 40}, {40, 40}}, 64, 0, {{64, 64}, {64, 64}}},
        {"tall and small", {{8, 60}, {4, 4}, {4, 4}, {20, 10}}, 64, 1, {{32, 64}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<SPackRect> rects;
        for (auto [w, h] : c.sizes)
            rects.push_back({w, h});
        std::vector<SPackPage> pages;
        std::string error;
        ASSERT_TRUE(PagePacker_Pack(rects, c.maxSize, c.padding, pages, error)) << error;
        // Must stop the test here on a mismatch, because the loop below indexes the expected pages
        // with the same number.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(std::make_pair(pages[p].w, pages[p].h), c.pages[p]) << "page " << p;
    }
}

TEST(PagePacker, ManyImagesNeverOverlapAndStayOnTheirPages)
{
    std::vector<SPackRect> rects;
    // A fixed seed and unsigned arithmetic, which wraps, give the same sizes in every run. The
    // shifts leave values that fit a positive int, so widths are 1 to 60 and heights 1 to 45.
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        rects.push_back({1 + (int)(seed >> 16) % 60, 1 + (int)(seed >> 8) % 45});
    }
    std::vector<SPackPage> pages;
    std::string error;
    ASSERT_TRUE(PagePacker_Pack(rects, 256, 2, pages, error));
    // With a single page the page comparison below would never separate two images.
    EXPECT_GT(pages.size(), 1u);
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const SPackRect& a = rects[i];
        // The page number is checked before it is used as an index into pages.
        ASSERT_GE(a.page, 0);
        ASSERT_LT(a.page, (int)pages.size());
        EXPECT_LE(a.x + a.w, pages[a.page].w);
        EXPECT_LE(a.y + a.h, pages[a.page].h);
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            const SPackRect& b = rects[j];
            // Two images are apart when they are on different pages or at least the padding of 2
            // lies between them on one axis: after an image at x = 0 with width 30, the next may
            // start at 32.
            const bool apart = a.page != b.page || a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x ||
                               a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            // Stops at the first overlapping pair; 300 images make 44850 pairs, which could flood
            // the output.
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
    // An image wider than the page must fail the whole call, with its index and size in the
    // message.
    std::vector<SPackRect> big = {{300, 10}};
    EXPECT_FALSE(PagePacker_Pack(big, 256, 0, pages, error));
    EXPECT_EQ(error, "image 0 (300 x 10) does not fit a page of 256");
}

TEST(TexturePages, RawPageOfFourColoursAndTrimmedPNGEntry)
{
    // Group "raw": one 2 x 2 image of four colours; group "png": an 8 x 8 image whose only
    // opaque pixels are a 3 x 2 block at (4, 5).
    const std::string quad = Pixels(2, 2, 0xFF0000FF, {{1, 0xFF00FF00}, {2, 0xFFFF0000}, {3, 0xFFFFFFFF}});
    // The block's first pixel has index 5 * 8 + 4 = 44; all the others keep the transparent fill.
    std::vector<std::pair<int, uint32_t>> block;
    for (int y = 5; y < 7; ++y)
        for (int x = 4; x < 7; ++x)
            block.push_back({y * 8 + x, 0xFF00FFFF});
    const std::string json = R"({"header": {"projectName": "p"}, "textures": {
        "groups": [{"name": "raw", "format": "raw", "scaled": false}, {"name": "png"}],
        "images": [)" + Image(2, 2, quad, R"(, "group": "raw")") + ", " +
                             Image(8, 8, Pixels(8, 8, 0, block), R"(, "group": "png")") + "]}}";
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes = BuildOrFail(json, &layout);
    CDataFileView file(bytes);
    // The chunks go where the loader expects them.
    std::vector<std::string> tags;
    // Collects the tags in file order so that positions can be compared.
    for (const SDataBuilderChunk& c : layout.chunks)
        tags.push_back(c.tag);
    EXPECT_LT(std::find(tags.begin(), tags.end(), "TPAG"), std::find(tags.begin(), tags.end(), "TXTR"));

    EXPECT_EQ(file.Field(layout, "TPAG.count"), 2u);
    EXPECT_EQ(Entry(file, layout, 0), (std::vector<int>{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}));
    // The fields are position and size on the page, then offset and size within the original
    // image, the original's full size, and the page number. Only the 3 x 2 block is stored, and
    // (4, 5) with 8 x 8 lets it be drawn where it was. The second group has its own page, number
    // 1.
    EXPECT_EQ(Entry(file, layout, 1), (std::vector<int>{0, 0, 3, 2, 4, 5, 3, 2, 8, 8, 1}));

    ASSERT_EQ(file.Field(layout, "TXTR.count"), 2u);
    const uint32_t raw = file.Field(layout, "TXTR[0]");
    EXPECT_EQ(file.U32(raw), 0u) << "not scaled";
    const uint32_t data = file.Field(layout, "TXTR[0].image");
    EXPECT_EQ(file.Tag(data), "RAW ");
    EXPECT_EQ(file.U32(data + 4), 2u);
    EXPECT_EQ(file.U32(data + 8), 2u);
    EXPECT_EQ(file.U32(data + 12), 0u);
    // Pixels start after a header of four words, so pixel 3 is at 16 + 3 * 4 = 28.
    EXPECT_EQ(file.U32(data + 16), 0xFF0000FFu);
    EXPECT_EQ(file.U32(data + 28), 0xFFFFFFFFu);

    EXPECT_EQ(file.U32(file.Field(layout, "TXTR[1]")), 1u) << "scaled";
    const uint32_t png = file.Field(layout, "TXTR[1].image");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The size passed is everything up to the end of the file, an upper limit only; the PNG data
    // marks its own end.
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, &bytes[png], bytes.size() - png));
    // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it. It
    // counts bytes, hence the division by 4.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> page(PNG_IMAGE_SIZE(image) / 4);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, page.data(), 0, nullptr));
    // The trimmed block is 3 wide and the page side is rounded up to 4, so the pixel at index 3 is
    // unused and transparent.
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(page[0], 0xFF00FFFFu);
    EXPECT_EQ(page[3], 0u);
}

TEST(TexturePages, EmbeddedImagesAndPNGFiles)
{
    const std::string dir = testing::TempDir() + "texturepages/";
    std::filesystem::create_directories(dir);
    // A 3 x 1 PNG file: transparent, red, transparent.
    const uint8_t rgba[12] = {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = 3;
    out.height = 1;
    out.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&out, (dir + "dot.png").c_str(), 0, rgba, 0, nullptr));
    const std::string json = R"({"header": {"projectName": "p"},
        "textures": {"images": [{"file": "dot.png"}]},
        "embeddedImages": [{"name": "pt_shape_disk", "width": 1, "height": 1, "rgba": "ffffffff"},
                           {"name": "logo", "file": "dot.png", "group": "default"}]})";
    std::vector<uint8_t> bytes;
    std::string error;
    SDataBuilderLayout layout;
    // The folder is passed as the base for relative names, which is how "dot.png" is found in both
    // places.
    ASSERT_TRUE(DataBuilder_Build(json.c_str(), dir.c_str(), bytes, error, &layout)) << error;
    CDataFileView file(bytes);
    // Images from "textures" get their entries first and embedded images follow, so these are
    // entries 1 and 2. Using the same file twice still gives two entries.
    EXPECT_EQ(file.Field(layout, "TPAG.count"), 3u);
    // Of the 3 x 1 image only the pixel at x = 1 is stored: width 1, offset 1, original width 3.
    EXPECT_EQ(Entry(file, layout, 0)[2], 1) << "trimmed to the red pixel";
    EXPECT_EQ(Entry(file, layout, 0)[4], 1);
    EXPECT_EQ(Entry(file, layout, 0)[8], 3);
    const uint32_t embi = file.Body(layout, "EMBI");
    EXPECT_EQ(file.U32(embi), 1u) << "version";
    EXPECT_EQ(file.Field(layout, "EMBI.count"), 2u);
    EXPECT_EQ(file.Text(file.Field(layout, "EMBI[0].name")), "pt_shape_disk");
    EXPECT_EQ(file.Field(layout, "EMBI[0].entry"), file.Field(layout, "TPAG[1]"));
    EXPECT_EQ(file.Field(layout, "EMBI[1].entry"), file.Field(layout, "TPAG[2]"));
    std::filesystem::remove_all(dir);

    // Without any image the texture chunks are not written.
    SDataBuilderLayout plain;
    BuildOrFail(R"({"header": {"projectName": "p"}})", &plain);
    EXPECT_EQ(DataBuilder_FindChunk(plain, "TPAG"), nullptr);
    EXPECT_EQ(DataBuilder_FindChunk(plain, "TXTR"), nullptr);
}

// Some cases also fix the order of checks: the first has both short pixel data and an unknown
// group, and the pixel data is reported. The size limit of 2 is a valid power of two, so that
// error comes from packing the 3-wide image.
TEST(TexturePages, DescriptionErrors)
{
    struct Case
    {
        std::string textures;
        std::string error;
    } cases[] = {
        {R"({"images": [{"width": 1, "height": 1, "rgba": "ff", "group": "x"}]})",
         "textures.images[0].rgba: expected 4 bytes (width x height x 4), got 1"},
        {R"({"images": [{"width": 1, "height": 1, "rgba": "ffffffff", "group": "x"}]})",
         "textures.images[0].group: unknown texture group \"x\""},
        {R"({"groups": [{"maxSize": 100}]})", "textures.groups[0].maxSize: must be a power of two"},
        {R"({"groups": [{"format": "jpg"}]})", "textures.groups[0].format: expected \"png\" or \"raw\""},
        {R"({"groups": [{"name": "a"}, {"name": "a"}]})", "textures.groups[1].name: group \"a\" given twice"},
        {R"({"groups": [{"maxSize": 2}], "images": [{"width": 3, "height": 1, "rgba": "ffffffffffffffffffffffff"}]})",
         "textures.groups[0]: image 0 (3 x 1) does not fit a page of 2"},
        {R"({"images": [{"file": "missing.png"}]})", "textures.images[0].file: cannot read ./missing.png"},
        {R"({"images": [{"file": "a.png", "width": 2}]})", "textures.images[0].width: not allowed with \"file\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.textures);
        std::vector<uint8_t> out;
        std::string error;
        // The case text is the whole "textures" object; the header around it is valid, so the
        // error can only come from that part.
        const std::string json = R"({"header": {"projectName": "p"}, "textures": )" + c.textures + "}";
        EXPECT_FALSE(DataBuilder_Build(json.c_str(), ".", out, error));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

} // namespace
