// Textures of vector sprites: bitmap items decoded by their format (JPEG with shared tables,
// complete JPEG, JPEG with a zlib alpha plane, PNG, GIF, colour-mapped and direct pixels) and
// gradient fills sampled into a 256 x 1 (linear) or 64 x 64 (radial) texture. A bitmap that
// does not decode gets no texture, and the fills that use it draw nothing.

#include "assets/SpriteVector.h"

#include "assets/ImageDecode.h"
#include "assets/Sprite.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "render/ImageCodec.h"
#include "render/TextureTable.h"

#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bitmap formats.
enum {
    kJPEGSharedTables = 0,
    kJPEG = 1,
    kJPEGAlpha = 2,
    kPNG = 3,
    kGIF = 4,
    kColourMapped = 5,
    kDirect = 6,
    kDirect2 = 7,
    kColourMapped2 = 8,
    kDirect3 = 9,
};

// Decoded pixels (0xAABBGGRR words) and their size.
struct SPixels {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// Decodes with a JPEG or GIF reader into out; false when the data do not decode.
bool Decode(FImageReader read, const uint8_t* data, size_t length, SPixels& out)
{
    if (!data || length == 0 || length > INT32_MAX)
        return false;
    return DecodeImage(read, data, (int)length, [&](const uint32_t* pixels, int w, int h) {
        if (w > 0 && h > 0) {
            out.pixels.assign(pixels, pixels + (size_t)w * h);
            out.width = w;
            out.height = h;
        }
    }) && out.width > 0;
}

bool DecodeJPEG(const uint8_t* data, size_t length, SPixels& out) { return Decode(ReadJPEGFile, data, length, out); }

// The shared tables and the image's data as one JPEG. NOTE: tables that end with their own end
// marker (FF D9) before data that starts with a start marker (FF D8) are joined without those
// four bytes: the decoder takes the plain join for a stream without an image.
bool DecodeSharedTables(const uint8_t* tables, int tablesLength, const uint8_t* data, int length, SPixels& out)
{
    if (!data || length <= 0)
        return false;
    std::vector<uint8_t> joined;
    const bool tablesEnd = tables && tablesLength >= 2 && tables[tablesLength - 2] == 0xFF &&
                           tables[tablesLength - 1] == 0xD9;
    const bool dataStart = length >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    if (tables && tablesLength > 0)
        joined.assign(tables, tables + tablesLength - (tablesEnd && dataStart ? 2 : 0));
    joined.insert(joined.end(), data + (tablesEnd && dataStart ? 2 : 0), data + length);
    return DecodeJPEG(joined.data(), joined.size(), out);
}

// Replaces each pixel's alpha with the bytes of a zlib stream. NOTE: inflated straight into a
// plane of the image's size, so a stream that claims more can never grow past it; pixels the
// stream does not reach keep their alpha.
void ApplyAlphaPlane(const uint8_t* alpha, int length, SPixels& image)
{
    if (!alpha || length <= 0)
        return;
    std::vector<uint8_t> plane((size_t)image.width * image.height);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return;
    z.next_in = const_cast<Bytef*>(alpha);
    z.avail_in = (uInt)length;
    z.next_out = plane.data();
    z.avail_out = (uInt)plane.size();
    const int result = inflate(&z, Z_FINISH);
    const size_t got = plane.size() - z.avail_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK)
        dbg_csol->Output("Vector sprite bitmap: the alpha plane does not inflate (%d)\n", result);
    for (size_t i = 0; i < got; ++i)
        image.pixels[i] = (image.pixels[i] & 0x00FFFFFFu) | (uint32_t)plane[i] << 24;
}

// Rows of width one-byte indices into a table of 4-byte colours, each row padded to 4 bytes.
bool DecodeColourMapped(const uint8_t* data, int length, const uint8_t* table, int tableLength, int w, int h,
                        SPixels& out)
{
    const uint64_t row = ((uint64_t)w + 3) & ~(uint64_t)3;
    if (w <= 0 || h <= 0 || !data || row * (uint64_t)h > (uint64_t)length) {
        dbg_csol->Output("Vector sprite bitmap: %d x %d colour-mapped pixels need more than %d bytes\n", w, h, length);
        return false;
    }
    const int entries = table && tableLength > 0 ? tableLength / 4 : 0;
    out.pixels.resize((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int index = data[(size_t)y * row + (size_t)x];
            if (index >= entries) {
                dbg_csol->Output("Vector sprite bitmap: colour index %d is past the %d colours\n", index, entries);
                return false;
            }
            memcpy(&out.pixels[(size_t)y * w + x], table + 4 * (size_t)index, 4);
        }
    out.width = w;
    out.height = h;
    return true;
}

// length / 4 pixels as they are; they must cover the image.
bool DecodeDirect(const uint8_t* data, int length, int w, int h, SPixels& out)
{
    if (w <= 0 || h <= 0 || !data || (uint64_t)w * (uint64_t)h > (uint64_t)(length / 4)) {
        dbg_csol->Output("Vector sprite bitmap: %d x %d pixels need more than %d bytes\n", w, h, length);
        return false;
    }
    out.pixels.resize((size_t)w * h);
    memcpy(out.pixels.data(), data, out.pixels.size() * 4);
    out.width = w;
    out.height = h;
    return true;
}

// A texture of the pixels; its id and texture through the out parameters.
void MakeTexture(const SPixels& image, int32_t& id, Texture*& texture)
{
    id = GR_Texture_Create_And_Fill(image.width, image.height, (const uint8_t*)image.pixels.data(),
                                    (uint32_t)image.pixels.size() * 4);
    texture = GR_Texture_Get_Surface(id);
}

} // namespace

uint32_t CSprite::SampleGradient(const SWF_GradientFillStyleData* gradient, int position)
{
    if (!gradient || gradient->entries.empty())
        return 0;
    const std::vector<SWF_GradientEntry>& e = gradient->entries;
    const int64_t pos = position < 0 ? 0 : (position > 255 ? 255 : position);
    if (pos < e[0].ratio)
        return e[0].colour;
    for (size_t i = 1; i < e.size(); ++i) {
        if (e[i].ratio < pos)
            continue;
        // In 64 bits: ratios outside 0..255 (bad data) give odd colours, never an overflow.
        const int64_t r0 = e[i - 1].ratio, r1 = e[i].ratio;
        const int64_t t = r1 == r0 ? 0 : (pos - r0) * 256 / (r1 - r0);
        uint32_t colour = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int64_t from = (e[i - 1].colour >> shift) & 0xFF, to = (e[i].colour >> shift) & 0xFF;
            const int64_t v = (t * to) / 256 + ((256 - t) * from) / 256;
            colour |= (uint32_t)(v & 0xFF) << shift;
        }
        return colour;
    }
    return e.back().colour;
}

void CSprite::SetupGradientTexture(SWF_GradientFillStyleData* gradient)
{
    if (!gradient)
        return;
    SPixels image;
    if (gradient->kind == SWF_GRADIENT_LINEAR) {
        image.width = 256;
        image.height = 1;
        for (int i = 0; i < 256; ++i)
            image.pixels.push_back(SampleGradient(gradient, i));
    } else if (gradient->kind == SWF_GRADIENT_RADIAL) {
        image.width = image.height = 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = sqrtf((float)((x - 31) * (x - 31) + (y - 31) * (y - 31)));
                image.pixels.push_back(SampleGradient(gradient, (int)(d * 8.225806f)));
            }
    } else {
        return;
    }
    MakeTexture(image, gradient->textureId, gradient->texture);
}

void CSprite::SetupBitmapTexture(SWF_Bitmap* bitmap, int format, int width, int height, int dataLength,
                                 int alphaLength, int tableLength, const uint8_t* data, const uint8_t* alpha,
                                 const uint8_t* table, const uint8_t* jpegTables, int jpegTablesLength)
{
    if (!bitmap)
        return;
    bitmap->textureId = -1;
    bitmap->texture = nullptr;
    bitmap->width = bitmap->height = 0;
    const size_t length = dataLength > 0 ? (size_t)dataLength : 0;
    SPixels image;
    bool ok = false;
    switch (format) {
    case kJPEGSharedTables:
        ok = DecodeSharedTables(jpegTables, jpegTablesLength, data, dataLength, image);
        break;
    case kJPEG:
        ok = DecodeJPEG(data, length, image);
        break;
    case kJPEGAlpha:
        ok = DecodeJPEG(data, length, image);
        if (ok)
            ApplyAlphaPlane(alpha, alphaLength, image);
        break;
    case kPNG: {
        // The held image is released first: the reader would hand it back instead of decoding.
        FreePNGFile();
        int w = 0, h = 0;
        const uint8_t* pixels = data && length > 0 ? ReadPNGFile(data, length, &w, &h, false) : nullptr;
        if (pixels && w > 0 && h > 0) {
            image.pixels.assign((const uint32_t*)pixels, (const uint32_t*)pixels + (size_t)w * h);
            image.width = w;
            image.height = h;
            ok = true;
        }
        FreePNGFile();
        break;
    }
    case kGIF:
        ok = Decode(ReadGIFFile, data, length, image);
        break;
    case kColourMapped:
    case kColourMapped2:
        ok = DecodeColourMapped(data, dataLength, table, tableLength, width, height, image);
        break;
    case kDirect:
    case kDirect2:
    case kDirect3:
        ok = DecodeDirect(data, dataLength, width, height, image);
        break;
    default:
        dbg_csol->Output("Vector sprite bitmap: unknown format %d\n", format);
        return;
    }
    if (!ok) {
        dbg_csol->Output("Vector sprite bitmap of format %d does not decode\n", format);
        return;
    }
    MakeTexture(image, bitmap->textureId, bitmap->texture);
    bitmap->width = image.width;
    bitmap->height = image.height;
}
