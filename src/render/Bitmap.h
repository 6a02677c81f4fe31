// The platform bitmap: an uncompressed image held in a BMP-like memory block (a BMP file
// without its two-byte "BM" signature), which 32-bit bitmaps convert from and to and which
// stream records load BMP files into.
//
// Block layout (offsets are BMP file offsets minus 2): 8 pixel-data offset (counted from the
// omitted signature), 12 info header size, 16 width, 20 height, 24 planes, 26 bits per pixel,
// 28 compression, 52 colour table or pixel rows. Rows are kept top row first with the unpadded
// stride of their format.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

// Pixel formats: 1 = 1 bit per pixel, 2 = 4, 3 = 8, 4 = 15, 5 = 16, 6 = 24, 7 = 32 bits.
typedef int TPixelFormat;

// The pixel format of a bit count (anything unknown is 32 bits).
TPixelFormat GetTPixelFormat(int bits);
// Bytes per row of a format, no alignment beyond whole bytes.
int Bitmap_Stride(TPixelFormat format, int width);

// Bytes of the block header before the pixels (or colour table), and the pixel-data offset
// that blocks made here record.
constexpr int kBitmapHeaderSize = 52;
constexpr int kBitmapPixelOffset = 54;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // A new empty bitmap (32-bit pixels, 0 x 0, no block); the caller owns it.
    static IBitmap* Create();

    // Clears, then reads a BMP file image ("BM" first) from the stream's position; anything else
    // (or a file cut short) leaves the bitmap empty.
    virtual void LoadFromStream(CStream* stream) = 0;
    // Size and format; setting one recomputes the stride.
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() = 0;
    virtual void SetPixelFormat(TPixelFormat format) = 0;
    virtual TPixelFormat GetPixelFormat() = 0;
    // The address of a row and the stride; makes a zeroed block first when there is none. The
    // result is the lock token (the pixel pointer).
    virtual void* LockBits(int row, uint8_t** pixels, int* stride) = 0;
    virtual void UnlockBits(void* token) = 0;
    // Clears and becomes a copy of another bitmap (size, and its block when it has one).
    virtual void FromBitmap(IBitmap* other) = 0;
    // Frees the block.
    virtual void Clear() = 0;
    // The native image handle (always 0 on this platform).
    virtual intptr_t GetNative() = 0;
    // Adopts a 32-bit image block of length bytes made elsewhere (a memory-manager block).
    virtual void SetDIB(uint8_t* block, int length) = 0;
};

class TBitmap : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void LoadFromStream(CStream* stream) override;
    void SetWidth(int width) override;
    int GetWidth() override { return m_Width; }
    void SetHeight(int height) override;
    int GetHeight() override { return m_Height; }
    void SetPixelFormat(TPixelFormat format) override;
    TPixelFormat GetPixelFormat() override { return m_PixelFormat; }
    void* LockBits(int row, uint8_t** pixels, int* stride) override;
    void UnlockBits(void*) override {}
    void FromBitmap(IBitmap* other) override;
    void Clear() override;
    intptr_t GetNative() override { return m_Native; }
    void SetDIB(uint8_t* block, int length) override;

    // Recomputes the stride from the width and the format.
    void Create();
    // Re-reads width, height, format, stride and pixel position from the block's header; an
    // inconsistent header leaves the bitmap empty.
    void Setup();
    // The block and its length (null when none).
    const uint8_t* Block() const { return m_pBlock; }
    int BlockLength() const { return m_BlockLength; }

private:
    // Reads a BMP file image after its signature; false (bitmap left empty) when it is cut short
    // or malformed.
    bool ReadBMP(CStream* stream);
    // Replaces an 8-bit image by its 32-bit expansion through the colour table.
    void ExpandPalette();

    uint8_t* m_pBlock = nullptr;
    intptr_t m_Native = 0;
    uint8_t* m_pPixels = nullptr;
    int m_BlockLength = 0;
    TPixelFormat m_PixelFormat = 7;
    int m_Width = 0;
    int m_Height = 0;
    int m_Stride = 0;
};

// Frames of decoded pixels wrapped as platform bitmaps, for sprites and backgrounds loaded from
// image files.
class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    // A loader with one 32-bit frame: a copy of width x height x 4 pixel bytes.
    static IBitmapLoader* Create(const uint8_t* pixels, int width, int height);
    // Loading from a file name or from encoded data is not done here: a loader with no frames.
    static IBitmapLoader* Create(const char* fileName);
    static IBitmapLoader* Create(const uint8_t* data, int length);

    // Always false.
    virtual bool Animated() = 0;
    // 0 or 1.
    virtual int GetFrameCount() = 0;
    // A new 32-bit bitmap over a copy of the frame (the caller owns it); null for a bad index.
    virtual IBitmap* Create(int frame) = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    BitmapLoader() = default;
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool Animated() override { return false; }
    int GetFrameCount() override { return m_FrameCount; }
    IBitmap* Create(int frame) override;

private:
    friend class IBitmapLoader;
    uint8_t* m_pBlock = nullptr;
    int m_BlockLength = 0;
    int m_FrameCount = 0;
};
