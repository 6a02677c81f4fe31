// The platform bitmap over a BMP-like block, its BMP file reader, and the bitmap loader that
// wraps decoded pixels as one-frame bitmaps. Every header value read from a block or a stream
// is checked against the bytes really there before a pixel is touched.
#include "render/Bitmap.h"

#include "containers/Stream.h"
#include "core/MemoryManager.h"

#include <cstring>

namespace {

// Assembles little-endian bytes whatever the host's order or the pointer's alignment. The top byte
// is shifted as unsigned, so a set high bit gives a negative result without overflow.
int32_t Get32(const uint8_t* p) { return (int32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }
int Get16(const uint8_t* p) { return p[0] | p[1] << 8; }

void Put32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// A zeroed block of the 52-byte header (pixel-data offset 54 and, with bits, a 32-bit style info
// header of the size) followed by room for the pixels; null when it cannot be had.
uint8_t* NewBlock(size_t pixelBytes, int width, int height, int bits)
{
    auto* block = (uint8_t*)KZ_ALLOC(kBitmapHeaderSize + pixelBytes, true);
    if (!block)
        return nullptr;
    // The block is a BMP file without its two signature bytes, yet offsets are stored as the file
    // counts them. Readers subtract 2: 54 becomes 52, the header's size.
    Put32(block + 8, kBitmapPixelOffset);
    // With bits 0 the info header stays zero, and FromBitmap recognises a LockBits block by that.
    if (bits) {
        Put32(block + 12, 40);
        Put32(block + 16, width);
        Put32(block + 20, height);
        block[24] = 1;
        block[26] = (uint8_t)bits;
    }
    return block;
}

} // namespace

// 32 and every unlisted depth give 7, so a caller that must refuse odd depths checks the bits
// itself, as ReadBMP does.
TPixelFormat GetTPixelFormat(int bits)
{
    switch (bits) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 15:
        return 4;
    case 16:
        return 5;
    case 24:
        return 6;
    default:
        return 7;
    }
}

// Bytes in a row without padding, part bytes rounded up: 10 pixels at 1 bit take 2 bytes, 5 pixels
// at 4 bits take 3.
int Bitmap_Stride(TPixelFormat format, int width)
{
    switch (format) {
    case 1:
        return (width + 7) / 8;
    case 2:
        return (width + 1) / 2;
    case 3:
        return width;
    case 4:
    case 5:
        return width * 2;
    case 6:
        return width * 3;
    default:
        return width * 4;
    }
}

IBitmap* IBitmap::Create() { return new TBitmap(); }

TBitmap::~TBitmap() { Clear(); }

// Allocates nothing: it only brings the stride in line with width and format, so it must follow
// each change of either. LockBits makes the block.
void TBitmap::Create() { m_Stride = Bitmap_Stride(m_PixelFormat, m_Width); }

void TBitmap::SetWidth(int width)
{
    m_Width = width;
    Create();
}

void TBitmap::SetHeight(int height)
{
    m_Height = height;
    Create();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    m_PixelFormat = format;
    Create();
}

// Frees the pixels but keeps size, format and stride. Callers that want an empty bitmap zero the
// size themselves.
void TBitmap::Clear()
{
    KZ_FREE(m_pBlock);
    m_pBlock = m_pPixels = nullptr;
    m_BlockLength = 0;
}

void* TBitmap::LockBits(int row, uint8_t** pixels, int* stride)
{
    // The block is made at the first lock, from the size and format set by then; later locks reuse
    // it.
    if (!m_pBlock && m_Width > 0 && m_Height > 0 && m_Stride > 0) {
        const size_t bytes = (size_t)m_Height * (size_t)m_Stride;
        m_pBlock = NewBlock(bytes, 0, 0, 0);
        if (m_pBlock) {
            m_BlockLength = (int)(kBitmapHeaderSize + bytes);
            m_pPixels = m_pBlock + kBitmapHeaderSize;
        }
    }
    // row must lie within the height. The return value is the first row whatever row was asked
    // for, and null when there is no block.
    if (pixels)
        *pixels = m_pPixels ? m_pPixels + (ptrdiff_t)row * m_Stride : nullptr;
    if (stride)
        *stride = m_Stride;
    return m_pPixels;
}

void TBitmap::Setup()
{
    m_pPixels = nullptr;
    if (!m_pBlock || m_BlockLength < kBitmapHeaderSize) {
        Clear();
        return;
    }
    m_Width = Get32(m_pBlock + 16);
    m_Height = Get32(m_pBlock + 20);
    m_PixelFormat = GetTPixelFormat(Get16(m_pBlock + 26));
    Create();
    // Back from a file offset to a block offset, as the signature is not stored.
    const int64_t start = (int64_t)Get32(m_pBlock + 8) - 2;
    // Rows must be top first and lie wholly inside the block. 10 by 10 pixels at 32 bits need 52 +
    // 10 * 40 = 452 bytes; a shorter block is freed and the bitmap left empty.
    if (m_Width < 0 || m_Height < 0 || start < kBitmapHeaderSize ||
        start + (int64_t)m_Height * m_Stride > m_BlockLength) {
        Clear();
        m_Width = m_Height = 0;
        Create();
        return;
    }
    m_pPixels = m_pBlock + start;
}

void TBitmap::FromBitmap(IBitmap* other)
{
    // The same bitmap: nothing to copy (clearing first would lose the block).
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    m_Width = other->GetWidth();
    m_Height = other->GetHeight();
    m_PixelFormat = other->GetPixelFormat();
    Create();
    // Only another TBitmap has a block to copy. From any other kind, or one not yet locked, just
    // the size and format are taken.
    auto* source = dynamic_cast<TBitmap*>(other);
    if (!source || !source->m_pBlock)
        return;
    m_pBlock = (uint8_t*)KZ_ALLOC((size_t)source->m_BlockLength, false);
    if (!m_pBlock)
        return;
    memcpy(m_pBlock, source->m_pBlock, (size_t)source->m_BlockLength);
    m_BlockLength = source->m_BlockLength;
    // A block made by LockBits records only the pixel offset: keep the copied size and format.
    if (Get32(m_pBlock + 12) == 0) {
        // The pixels sit at the same distance into the copy as in the source.
        m_pPixels = m_pBlock + (source->m_pPixels - source->m_pBlock);
        return;
    }
    Setup();
}

// Takes ownership of block, which must come from KZ_ALLOC: it is freed here if its header does not
// hold up, otherwise with the bitmap.
void TBitmap::SetDIB(uint8_t* block, int length)
{
    Clear();
    m_pBlock = block;
    m_BlockLength = block ? length : 0;
    Setup();
    if (m_pBlock) {
        // The pixels are taken as 32-bit whatever depth the header gives, so the length is checked
        // again. A 10 by 10 block of 352 bytes with 24 bits in its header passes Setup but needs
        // 452 here, and is dropped.
        m_PixelFormat = 7;
        Create();
        if ((int64_t)(m_pPixels - m_pBlock) + (int64_t)m_Height * m_Stride > m_BlockLength)
            Clear();
    }
}

void TBitmap::LoadFromStream(CStream* stream)
{
    Clear();
    if (!stream || stream->Remaining() < 2)
        return;
    uint8_t signature[2];
    stream->Read(signature, 2);
    // The signature is read apart from the rest, so what ReadBMP reads next lines up with the
    // block's layout. A failure at any point leaves an empty bitmap.
    if (Get16(signature) != 0x4D42 || !ReadBMP(stream)) {
        Clear();
        m_Width = m_Height = 0;
        Create();
    }
}

bool TBitmap::ReadBMP(CStream* stream)
{
    // The file header after the signature and the fixed part of the info header.
    uint8_t head[kBitmapHeaderSize];
    if (stream->Read(head, sizeof head) != (int)sizeof head)
        return false;
    const int64_t fileSize = Get32(head);
    const int64_t pixelStart = (int64_t)Get32(head + 8) - 2;
    const int64_t infoSize = Get32(head + 12);
    const int width = Get32(head + 16);
    const int32_t rawHeight = Get32(head + 20);
    const int bits = Get16(head + 26);
    // Only uncompressed files pass. The width limit keeps four bytes a pixel within an int, and
    // INT32_MIN is refused because it cannot be negated. Pixels must start after the info header,
    // which begins at byte 12.
    if (Get32(head + 28) != 0 || width <= 0 || width > (1 << 28) || rawHeight == 0 || rawHeight == INT32_MIN ||
        infoSize < 40 || pixelStart < 12 + infoSize || fileSize - 2 < pixelStart || fileSize - 2 > INT32_MAX)
        return false;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const TPixelFormat format = GetTPixelFormat(bits);
    const int64_t stride = Bitmap_Stride(format, width);
    // File rows are rounded up to 4 bytes: 5 pixels at 24 bits take 15 bytes in the block and 16
    // in the file.
    const int64_t padded = ((int64_t)Bitmap_Stride(format, width) + 3) & ~3LL;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // All rows must fit the size the file declares, and the stream must still hold the rest of
    // that size beyond the header already read.
    if (pixelStart + padded * height > fileSize - 2 || stream->Remaining() < fileSize - 2 - kBitmapHeaderSize)
        return false;
    auto* file = (uint8_t*)KZ_ALLOC((size_t)(fileSize - 2), false);
    if (!file)
        return false;
    memcpy(file, head, sizeof head);
    stream->Read(file + kBitmapHeaderSize, (int)(fileSize - 2 - kBitmapHeaderSize));
    // The file's rows are bottom-up (top-down for a negative height) and padded to 4 bytes; the
    // block keeps them top first without padding, after the header and colour table.
    m_pBlock = (uint8_t*)KZ_ALLOC((size_t)(pixelStart + stride * height), true);
    if (!m_pBlock) {
        KZ_FREE(file);
        return false;
    }
    memcpy(m_pBlock, file, (size_t)pixelStart);
    for (int y = 0; y < height; ++y) {
        // For a bottom-up file of height 3, block row 0 comes from file row 2.
        const int fileRow = rawHeight > 0 ? height - 1 - y : y;
        memcpy(m_pBlock + pixelStart + stride * y, file + pixelStart + padded * fileRow, (size_t)stride);
    }
    KZ_FREE(file);
    // Stored as positive because the rows are now top first, and Setup refuses a negative height
    // when FromBitmap copies this block.
    Put32(m_pBlock + 20, height);
    m_BlockLength = (int)(pixelStart + stride * height);
    m_Width = width;
    m_Height = height;
    m_PixelFormat = format;
    m_Stride = (int)stride;
    m_pPixels = m_pBlock + pixelStart;
    if (format == 3)
        ExpandPalette();
    // ExpandPalette drops the block when it runs out of memory, which counts as a failed read.
    return m_pBlock != nullptr;
}

void TBitmap::ExpandPalette()
{
    const int64_t infoSize = Get32(m_pBlock + 12);
    const uint8_t* table = m_pBlock + 12 + infoSize;
    // The entry count comes from the room between table and pixels, not from the header: pixels at
    // 1076 after a 40-byte info header give (1076 - 52) / 4 = 256.
    const int64_t entries = (m_pPixels - table) / 4;
    const size_t bytes = (size_t)m_Width * (size_t)m_Height * 4;
    uint8_t* block = NewBlock(bytes, m_Width, m_Height, 32);
    if (!block) {
        Clear();
        return;
    }
    // Carries over the old header, then corrects what changed: the pixels follow the header
    // directly now that the table is gone, at 32 bits.
    memcpy(block, m_pBlock, kBitmapHeaderSize);
    Put32(block + 8, kBitmapPixelOffset);
    block[26] = 32;
    uint8_t* out = block + kBitmapHeaderSize;
    for (int64_t i = 0; i < (int64_t)m_Width * m_Height; ++i, out += 4) {
        const int index = m_pPixels[i];
        // An index past the table keeps the zeroes of the new block and comes out as opaque black.
        if (index < entries)
            memcpy(out, table + index * 4, 3);
        out[3] = 255;
    }
    // Freed only now, since table and m_pPixels point into the old block during the loop.
    KZ_FREE(m_pBlock);
    m_pBlock = block;
    m_BlockLength = (int)(kBitmapHeaderSize + bytes);
    m_pPixels = block + kBitmapHeaderSize;
    m_PixelFormat = 7;
    Create();
}

// Returns a loader even for bad input or when memory runs out, just without pixels. The pixels, 4
// bytes each, are copied, so the caller keeps its buffer.
IBitmapLoader* IBitmapLoader::Create(const uint8_t* pixels, int width, int height)
{
    auto* loader = new BitmapLoader();
    if (!pixels || width <= 0 || height <= 0)
        return loader;
    const size_t bytes = (size_t)width * (size_t)height * 4;
    loader->m_pBlock = NewBlock(bytes, width, height, 32);
    if (!loader->m_pBlock)
        return loader;
    memcpy(loader->m_pBlock + kBitmapHeaderSize, pixels, bytes);
    loader->m_BlockLength = (int)(kBitmapHeaderSize + bytes);
    loader->m_FrameCount = 1;
    return loader;
}

IBitmapLoader* IBitmapLoader::Create(const char*) { return new BitmapLoader(); }

IBitmapLoader* IBitmapLoader::Create(const uint8_t*, int) { return new BitmapLoader(); }

BitmapLoader::~BitmapLoader() { KZ_FREE(m_pBlock); }

IBitmap* BitmapLoader::Create(int frame)
{
    if (frame < 0 || frame >= m_FrameCount)
        return nullptr;
    // Each call copies the block because SetDIB takes ownership of what it is given; the loader's
    // own stays for further calls. The caller owns the returned bitmap.
    auto* copy = (uint8_t*)KZ_ALLOC((size_t)m_BlockLength, false);
    if (!copy)
        return nullptr;
    memcpy(copy, m_pBlock, (size_t)m_BlockLength);
    auto* bitmap = new TBitmap();
    bitmap->SetDIB(copy, m_BlockLength);
    return bitmap;
}

// A stream member defined here, with the bitmaps: the layer of streams knows no bitmap.
IBitmap* CStream::ReadBitmap()
{
    // A leading zero marks that no bitmap was stored. Otherwise the result is not null, though it
    // is empty if the data is absent or unreadable.
    if (ReadInteger() == 0)
        return nullptr;
    IBitmap* bitmap = IBitmap::Create();
    if (CStream* pixels = ReadCompressedStream()) {
        bitmap->LoadFromStream(pixels);
        // The bitmap holds its own copy of the pixels by now, so the stream can go.
        pixels->Free();
    }
    return bitmap;
}
