// CBitmap32: construction from stream records, other bitmaps, colours, gradients and platform
// bitmaps, and the image operations sprites and backgrounds use (background removal, boundary
// fix, edge smoothing, alpha transfer, stretching, bounding box), all single passes over the
// pixel block in row order.
#include "render/Bitmap32.h"

#include "render/Bitmap.h"
#include "containers/Stream.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "render/ImageCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Masks for a pixel word, whose top byte is alpha and whose low 24 bits are colour. Comparing or
// copying through kColour leaves alpha out, and ORing kAlpha into a bare colour makes it opaque.
constexpr uint32_t kAlpha = 0xFF000000u;
constexpr uint32_t kColour = 0x00FFFFFFu;

uint8_t Alpha(uint32_t p) { return (uint8_t)(p >> 24); }

// Inflates exactly size bytes of zlib data into out; false when the data end first or are
// damaged. Nothing past the output is ever inflated.
bool InflateExactly(const uint8_t* data, size_t length, uint8_t* out, size_t size)
{
    // Zeroed so that zlib sees null allocator hooks and no input, which inflateInit requires to be
    // set beforehand.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = (uInt)length;
    z.next_out = out;
    z.avail_out = (uInt)size;
    int result = Z_OK;
    // Runs until the output is full or inflate reports anything but Z_OK. Input that runs out
    // gives an error code on the next call without progress, so a short stream ends the loop
    // instead of spinning.
    while (z.avail_out > 0 && result == Z_OK)
        result = inflate(&z, Z_NO_FLUSH);
    inflateEnd(&z);
    // A full output is the sole test of success: the end of the zlib stream need not have been
    // reached, so data beyond the wanted size do not count as failure.
    return z.avail_out == 0;
}

// One colour channel of a gradient pixel.
uint8_t Mix(uint32_t c1, uint32_t c2, int shift, double t)
{
    // Linear blend rounded to the nearest integer: t = 0 gives c1 and t = 1 gives c2. For channel
    // values 0 and 200 with t = 0.25 the result is 50.
    return (uint8_t)lrint(t * ((c2 >> shift) & 0xFF) + (1 - t) * ((c1 >> shift) & 0xFF));
}

// Writes the three colour bytes lowest first, the order of the bytes in a pixel word, so
// ConvertOpaque can later copy them unchanged.
void PutGradientPixel(uint8_t* p, uint32_t c1, uint32_t c2, double t)
{
    p[0] = Mix(c1, c2, 0, t);
    p[1] = Mix(c1, c2, 8, t);
    p[2] = Mix(c1, c2, 16, t);
}

// Draws a gradient into a 24-bit platform bitmap of w x h.
void DrawGradient(IBitmap* bitmap, int w, int h, uint32_t c1, uint32_t c2, int kind)
{
    // Half the shorter side, the number of one-pixel steps from the edge to the middle. It stays
    // fractional for odd sizes: 5 x 9 gives 2.5.
    const double half = std::min(w, h) / 2.0;
    uint8_t* row;
    int stride;
    // Locked once for row 0; later rows are reached by adding multiples of the stride, so this
    // relies on the rows lying one after another.
    bitmap->LockBits(0, &row, &stride);
    if (!row)
        return;
    if (kind == eGradient_Ellipse) {
        // Fills the whole area with c1 first, because the corners lie outside even the largest
        // ellipse.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                PutGradientPixel(row + (size_t)y * stride + x * 3, c1, c2, 0.0);
        // Paints nested ellipses from the outside in, each one pixel smaller per side and nearer
        // to c2, so that later ones overwrite the middle of earlier ones. For 4 x 4, half is 2: i
        // = 0 has radii 2 and t = 0, i = 1 has radii 1 and t = 0.5. Since i stays below half,
        // neither radius reaches 0 and the divisions below hold.
        for (int i = 0; i < half; ++i) {
            const double t = i / half;
            const double rx = (w - 2.0 * i) / 2, ry = (h - 2.0 * i) / 2;
            for (int y = i; y <= h - 1 - i; ++y)
                for (int x = i; x <= w - 1 - i; ++x) {
                    const double dx = x - w / 2.0, dy = y - h / 2.0;
                    if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1)
                        PutGradientPixel(row + (size_t)y * stride + x * 3, c1, c2, t);
                }
        }
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double t;
            switch (kind) {
            case eGradient_Horizontal:
                // The last column stops short of colour2: a width of 4 gives t = 0, 0.25, 0.5 and
                // 0.75.
                t = (double)x / w;
                break;
            case eGradient_Vertical:
                t = (double)y / h;
                break;
            case eGradient_Rectangle:
                // Distance to the nearest of the four edges, scaled by half the shorter side. In a
                // 4 x 4 image the border has t = 0 and the inner 2 x 2 has t = 0.5.
                t = std::min({x, w - 1 - x, y, h - 1 - y}) / half;
                break;
            case eGradient_DoubleHorizontal:
                // Rises from both sides towards the middle: a width of 4 gives 0, 0.5, 0.5, 0.
                t = std::min(x, w - 1 - x) / (w / 2.0);
                break;
            case eGradient_DoubleVertical:
                t = std::min(y, h - 1 - y) / (h / 2.0);
                break;
            default:
                continue; // black
            }
            PutGradientPixel(row + (size_t)y * stride + x * 3, c1, c2, t);
        }
}

} // namespace

// The old pixels are released before the new size is checked, so a failed call still leaves the
// bitmap without data, and the width and height keep their former values. Callers must fill the
// block themselves, as it is not cleared.
bool CBitmap32::Allocate(int w, int h)
{
    __Free();
    // The product is formed in 64 bits and limited so that the byte length fits the signed 32-bit
    // field: 23170 x 23170 passes, 23171 x 23171 does not.
    if (w <= 0 || h <= 0 || (int64_t)w * h > INT32_MAX / 4)
        return false;
    m_Data.data = (uint32_t*)KZ_ALLOC((size_t)w * (size_t)h * 4, false);
    if (!m_Data.data)
        return false;
    m_Width = w;
    m_Height = h;
    m_Data.length = w * h * 4;
    m_HasData = true;
    return true;
}

// Reads the fields in record order: version, a has-data flag in version 540 alone, width, height,
// byte count, then the pixel bytes. Version 800 holds them raw and version 540 as zlib data. An
// unknown version or a false flag returns at once, with nothing further read.
CBitmap32::CBitmap32(CStream* stream)
{
    if (!stream)
        return;
    const int32_t version = stream->ReadInteger();
    if (version != 800 && version != 540)
        return;
    if (version == 540 && !stream->ReadBoolean())
        return;
    const int32_t w = stream->ReadInteger();
    const int32_t h = stream->ReadInteger();
    const int32_t count = stream->ReadInteger();
    // The recorded count is not relied on beyond what the stream still holds; a count of zero or
    // less skips both the decoding and the final seek.
    const int available = std::min(count, stream->Remaining());
    // The sub-stream's bytes lie at the position; the stream moves past them whatever happens.
    const uint8_t* bytes = (const uint8_t*)stream->GetMemory() + stream->GetPosition();
    if (available > 0 && Allocate(w, h)) {
        bool ok;
        if (version == 800) {
            // Raw data may be longer than the image but not shorter: a 2 x 2 image needs 16 bytes,
            // and any extra are passed over by the seek.
            ok = available >= m_Data.length;
            if (ok)
                memcpy(m_Data.data, bytes, (size_t)m_Data.length);
        } else
            ok = InflateExactly(bytes, (size_t)available, (uint8_t*)m_Data.data, (size_t)m_Data.length);
        if (!ok) {
            __Free();
            // __Free leaves the size alone, so it is reset here to give a truly empty 0 x 0
            // bitmap.
            m_Width = m_Height = 0;
        }
    }
    // Moves relative to the current position by the bytes available, even when the size was
    // refused or decoding failed, so the caller can go on with what follows the record.
    if (available > 0)
        stream->Seek(available, 1);
}

CBitmap32::CBitmap32(const CBitmap32& other)
{
    if (other.m_HasData && Allocate(other.m_Width, other.m_Height)) {
        memcpy(m_Data.data, other.m_Data.data, (size_t)m_Data.length);
        return;
    }
    // A source without pixels still passes on its size, so a width above 0 does not imply data;
    // m_HasData has to be tested.
    m_Width = other.m_Width;
    m_Height = other.m_Height;
}

CBitmap32::CBitmap32(const CBitmap32* other, int x, int y, int w, int h)
{
    // The sums are widened to 64 bits so that a large x + w cannot wrap round and pass. Allocate
    // comes last, running once the rectangle is known to fit, and turns down a width or height of
    // zero or less.
    if (!other || !other->m_HasData || x < 0 || y < 0 || (int64_t)x + w > other->m_Width ||
        (int64_t)y + h > other->m_Height || !Allocate(w, h))
        return;
    for (int row = 0; row < h; ++row)
        memcpy(m_Data.data + (size_t)row * w, other->m_Data.data + (size_t)(y + row) * other->m_Width + x,
               (size_t)w * 4);
}

CBitmap32::CBitmap32(int w, int h, uint32_t colour)
{
    if (!Allocate(std::max(w, 1), std::max(h, 1)))
        return;
    // The top byte of the script colour is ignored and replaced by full alpha.
    std::fill(m_Data.data, m_Data.data + (size_t)m_Width * m_Height, (colour & kColour) | kAlpha);
}

CBitmap32::CBitmap32(int w, int h, uint32_t colour1, uint32_t colour2, int kind)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    TBitmap bitmap;
    // Format 6 is 24 bits per pixel, matching the three-byte steps of DrawGradient. Format and
    // size must be set before drawing, because the first LockBits makes the block from them.
    bitmap.SetPixelFormat(6);
    bitmap.SetWidth(w);
    bitmap.SetHeight(h);
    DrawGradient(&bitmap, w, h, colour1, colour2, kind);
    ConvertOpaque(&bitmap, false, false);
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool transparent, bool smooth) { ConvertOpaque(bitmap, transparent, smooth); }

// Overload choice matters here: a fourth argument of type int, even 0, selects this alpha-keeping
// form, while a bool selects the next one, where false means opaque.
CBitmap32::CBitmap32(IBitmap* bitmap, bool transparent, bool smooth, int)
{
    ConvertKeepingAlpha(bitmap, transparent, smooth);
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    if (keepAlpha)
        ConvertKeepingAlpha(bitmap, transparent, smooth);
    else
        ConvertOpaque(bitmap, transparent, smooth);
}

CBitmap32::CBitmap32(int, IBitmap* bitmap, bool transparent, bool smooth)
{
    ConvertOpaque(bitmap, transparent, smooth);
}

CBitmap32::~CBitmap32() { __Free(); }

void CBitmap32::ConvertOpaque(IBitmap* bitmap, bool transparent, bool smooth)
{
    // Only 24- and 32-bit images convert; the colour bytes are taken in their order.
    if (!bitmap || (bitmap->GetPixelFormat() != 6 && bitmap->GetPixelFormat() != 7))
        return;
    const int step = bitmap->GetPixelFormat() == 6 ? 3 : 4;
    if (!Allocate(bitmap->GetWidth(), bitmap->GetHeight()))
        return;
    for (int y = 0; y < m_Height; ++y) {
        uint8_t* row;
        int stride;
        void* token = bitmap->LockBits(y, &row, &stride);
        // A row narrower than the pixels to be read would make the copy run past it, so the
        // conversion gives up and drops the rows already copied.
        if (!row || stride < m_Width * step) {
            __Free();
            return;
        }
        auto* out = (uint8_t*)(m_Data.data + (size_t)y * m_Width);
        for (int x = 0; x < m_Width; ++x, out += 4, row += step) {
            memcpy(out, row, 3);
            out[3] = 255;
        }
        bitmap->UnlockBits(token);
    }
    Treat(transparent, smooth);
}

void CBitmap32::ConvertKeepingAlpha(IBitmap* bitmap, bool transparent, bool smooth)
{
    if (!bitmap)
        return;
    if (bitmap->GetNative() != 0)
        bitmap->FromBitmap(bitmap);
    // A 24-bit image is turned away here, unlike in ConvertOpaque, as it has no alpha to keep.
    if (bitmap->GetPixelFormat() != 7 || !Allocate(bitmap->GetWidth(), bitmap->GetHeight()))
        return;
    for (int y = 0; y < m_Height; ++y) {
        uint8_t* row;
        int stride;
        void* token = bitmap->LockBits(y, &row, &stride);
        if (!row || stride < m_Width * 4) {
            __Free();
            return;
        }
        memcpy(m_Data.data + (size_t)y * m_Width, row, (size_t)m_Width * 4);
        bitmap->UnlockBits(token);
    }
    Treat(transparent, smooth);
}

// The order is needed: SmoothEdges works outwards from pixels of alpha 0, which in an opaque image
// exist only after RemoveBackground. Smooth has no effect unless transparent is set too.
void CBitmap32::Treat(bool transparent, bool smooth)
{
    if (!transparent)
        return;
    RemoveBackground();
    if (smooth)
        SmoothEdges();
}

void CBitmap32::Assign(const CBitmap32* other)
{
    __Free();
    if (!other)
        return;
    if (other->m_HasData && Allocate(other->m_Width, other->m_Height))
        memcpy(m_Data.data, other->m_Data.data, (size_t)m_Data.length);
    else {
        m_Width = other->m_Width;
        m_Height = other->m_Height;
    }
}

// Pixels, byte length and flag are cleared together, but width and height stay, and callers that
// want 0 x 0 must reset them.
void CBitmap32::__Free()
{
    KZ_FREE(m_Data.data);
    m_Data.data = nullptr;
    m_Data.length = 0;
    m_HasData = false;
}

void CBitmap32::RemoveBackground()
{
    if (!m_HasData || m_Width == 0 || m_Height == 0)
        return;
    uint32_t* p = m_Data.data;
    const size_t n = (size_t)m_Width * m_Height;
    // The first pixel of the last row, as rows run top first: in a 3 x 2 image that is index 3.
    // Its alpha is masked off, so key doubles as the transparent value stored below.
    const uint32_t key = p[(size_t)(m_Height - 1) * m_Width] & kColour;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] & kColour) == key)
            p[i] = key;
    ImproveBoundary();
}

// Works in place in one pass. A filled pixel keeps alpha 0 and so never serves as a source for the
// next one, which limits the spread to one pixel: in a row of opaque red, clear, clear, the second
// pixel takes the red and the third stays as it was.
void CBitmap32::ImproveBoundary()
{
    if (!m_HasData)
        return;
    uint32_t* p = m_Data.data;
    const int w = m_Width, h = m_Height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& pixel = p[(size_t)y * w + x];
            if (Alpha(pixel) != 0)
                continue;
            const uint32_t* from = nullptr;
            // The first non-transparent neighbour wins, in the order left, right, above, below;
            // the bounds test comes first in each condition to keep the index inside the block.
            if (x > 0 && Alpha(p[(size_t)y * w + x - 1]))
                from = &p[(size_t)y * w + x - 1];
            else if (x + 1 < w && Alpha(p[(size_t)y * w + x + 1]))
                from = &p[(size_t)y * w + x + 1];
            else if (y > 0 && Alpha(p[(size_t)(y - 1) * w + x]))
                from = &p[(size_t)(y - 1) * w + x];
            else if (y + 1 < h && Alpha(p[(size_t)(y + 1) * w + x]))
                from = &p[(size_t)(y + 1) * w + x];
            if (from)
                pixel = *from & kColour;
        }
}

// The reduction adds up per transparent neighbour, diagonals included: an opaque pixel touching
// three of them falls from 255 to 159. With all eight transparent it stops at 31, as the eighth
// step finds less than 32. A pixel brought to exactly 0 counts as transparent if the scan has yet
// to reach it.
void CBitmap32::SmoothEdges()
{
    if (!m_HasData || m_Width == 0 || m_Height == 0)
        return;
    uint32_t* p = m_Data.data;
    const int w = m_Width, h = m_Height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (Alpha(p[(size_t)y * w + x]) != 0)
                continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    uint32_t& q = p[(size_t)ny * w + nx];
                    // The guard keeps the subtraction within the top byte, so the colour bits are
                    // never borrowed from.
                    if (Alpha(q) >= 32)
                        q -= 32u << 24;
                }
        }
}

void CBitmap32::SetAlpha(int a)
{
    if (!m_HasData)
        return;
    // Only the low eight bits of a count: 255 is opaque, while 256 becomes 0.
    const uint32_t alpha = (uint32_t)(a & 0xFF) << 24;
    for (size_t i = 0, n = (size_t)m_Width * m_Height; i < n; ++i)
        m_Data.data[i] = (m_Data.data[i] & kColour) | alpha;
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other)
{
    if (!other || !other->m_Data.data || !m_HasData)
        return;
    // Just the overlap measured from the top left corner is changed; pixels outside it keep their
    // alpha.
    const int w = std::min(m_Width, other->m_Width), h = std::min(m_Height, other->m_Height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t o = other->m_Data.data[(size_t)y * other->m_Width + x];
            // Brightness is the plain mean of the three colour bytes, rounded down, and the other
            // image's own alpha plays no part. Bytes 255, 0, 0 give 85, so an opaque pixel drops
            // to alpha 85 while one at 40 stays at 40.
            const uint32_t mean = ((o & 0xFF) + ((o >> 8) & 0xFF) + ((o >> 16) & 0xFF)) / 3;
            uint32_t& p = m_Data.data[(size_t)y * m_Width + x];
            p = (p & kColour) | std::min<uint32_t>(Alpha(p), mean) << 24;
        }
}

void CBitmap32::Stretch(int w, int h)
{
    if (!m_HasData || (w == m_Width && h == m_Height) || w <= 0 || h <= 0 || (int64_t)w * h > INT32_MAX / 4)
        return;
    // The new block is filled while the old one is still alive, since it is the source. If the
    // allocation fails, the image is left unchanged.
    auto* block = (uint32_t*)KZ_ALLOC((size_t)w * (size_t)h * 4, false);
    if (!block)
        return;
    for (int y = 0; y < h; ++y) {
        // Picks the source row by rounding down, which stays below m_Height because y is below h.
        // Going from 4 rows to 2 takes rows 0 and 2; from 2 to 4 takes 0, 0, 1, 1.
        const uint32_t* src = m_Data.data + (size_t)((int64_t)y * m_Height / h) * m_Width;
        for (int x = 0; x < w; ++x)
            block[(size_t)y * w + x] = src[(int64_t)x * m_Width / w];
    }
    KZ_FREE(m_Data.data);
    m_Data.data = block;
    m_Width = w;
    m_Height = h;
    m_Data.length = w * h * 4;
}

int* CBitmap32::BoundingBox() const
{
    auto* box = (int*)KZ_ALLOC(4 * sizeof(int), true);
    if (!box || !m_HasData || m_Width == 0 || m_Height == 0)
        return box;
    // Starts inside out so that the first visible pixel sets all four sides. The sides are
    // inclusive: one pixel at (3, 5) gives 3, 5, 3, 5. A fully transparent 8 x 8 image keeps the
    // start values 7, 7, 0, 0, so left above right marks an image with nothing visible, provided
    // it is wider than one pixel.
    int left = m_Width - 1, top = m_Height - 1, right = 0, bottom = 0;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
            if (Alpha(m_Data.data[(size_t)y * m_Width + x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    box[0] = left;
    box[1] = top;
    box[2] = right;
    box[3] = bottom;
    return box;
}

namespace {

// The reverse of the conversions from platform bitmaps: bytes keep their order, and format 6 drops
// the alpha byte by copying three of four. The new bitmap passes to the caller, and is returned
// even if a row could not be locked.
IBitmap* ToPlatformBitmap(const CBitmap32& b, int format)
{
    if (!b.HasData())
        return nullptr;
    IBitmap* out = IBitmap::Create();
    out->SetPixelFormat(format);
    out->SetWidth(b.GetWidth());
    out->SetHeight(b.GetHeight());
    const int step = format == 6 ? 3 : 4;
    for (int y = 0; y < b.GetHeight(); ++y) {
        uint8_t* row;
        int stride;
        void* token = out->LockBits(y, &row, &stride);
        if (!row)
            break;
        const auto* in = (const uint8_t*)(b.Pixels() + (size_t)y * b.GetWidth());
        for (int x = 0; x < b.GetWidth(); ++x)
            memcpy(row + x * step, in + x * 4, (size_t)step);
        out->UnlockBits(token);
    }
    return out;
}

} // namespace

IBitmap* CBitmap32::CreateBitmap24() const { return ToPlatformBitmap(*this, 6); }

IBitmap* CBitmap32::CreateBitmap32() const { return ToPlatformBitmap(*this, 7); }

// Must mirror the reading constructor field by field. Without data the record ends after the false
// flag, which is where the reader stops too.
void CBitmap32::SaveToStream(CStream* stream) const
{
    if (!stream)
        return;
    stream->WriteInteger(540);
    stream->WriteBoolean(m_HasData);
    if (!m_HasData)
        return;
    stream->WriteInteger(m_Width);
    stream->WriteInteger(m_Height);
    // Sized exactly, so that the compressed sub-stream holds the pixels and nothing after them.
    CStream pixels(m_Data.length);
    pixels.Write(m_Data.data, m_Data.length);
    stream->WriteCompressedStream(&pixels);
}

bool CBitmap32::SaveToFile(const char* path) const
{
    FILE* f = path ? fopen(path, "wb") : nullptr;
    if (!f) {
        rel_csol->Output("[write_png_file] File %s could not be opened for writing\n", path ? path : "");
        return false;
    }
    size_t length = 0;
    // The file is already open and emptied by now, so a bitmap without data leaves an empty file
    // behind and returns false.
    uint8_t* png = m_HasData ? EncodePNG32((const uint8_t*)m_Data.data, m_Width, m_Height, &length) : nullptr;
    const bool ok = png && fwrite(png, 1, length, f) == length;
    KZ_FREE(png);
    // fclose stands first so that the file is closed whether or not the write worked, and its
    // result counts because buffered bytes may fail to reach the disk only then.
    return (fclose(f) == 0) && ok;
}

uint32_t Graphics_Bitmap32::Color_Merge(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const long v = lrint(((b >> shift) & 0xFF) * t + ((a >> shift) & 0xFF) * (1 - t));
        // The clamp matters for t outside 0 to 1: channels 0 and 200 with t = 2 give 400, stored
        // as 255, where an unclamped value would spill into the next channel.
        out |= (uint32_t)std::clamp(v, 0L, 255L) << shift;
    }
    return out;
}
