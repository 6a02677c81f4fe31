// CBitmap32: the engine's CPU-side image, width x height 32-bit pixels in memory, bytes red,
// green, blue, alpha (the little-endian word 0xAABBGGRR), rows top first without padding.
// Sprites and backgrounds made or changed at run time keep one per image and take their
// textures, masks and bounding boxes from it.
#pragma once

#include <cstdint>

class CStream;
class IBitmap;

// A counted block of 32-bit words: its length in bytes and the words.
struct TDWordArray {
    int32_t length = 0;
    uint32_t* data = nullptr;
};

// Gradient kinds of the gradient constructor.
enum {
    eGradient_Horizontal = 0,
    eGradient_Vertical = 1,
    eGradient_Rectangle = 2,
    eGradient_Ellipse = 3,
    eGradient_DoubleHorizontal = 4,
    eGradient_DoubleVertical = 5,
};

class CBitmap32 {
public:
    // Empty: no data, 0 x 0.
    CBitmap32() = default;
    // Reads a stream record (version 800 or 540); any other version, or pixel data shorter than
    // the size claims, gives an empty bitmap.
    explicit CBitmap32(CStream* stream);
    // A copy (pixels only when the other has data).
    CBitmap32(const CBitmap32& other);
    // The w x h rectangle at (x, y) of another bitmap; empty unless it lies inside it.
    CBitmap32(const CBitmap32* other, int x, int y, int w, int h);
    // A solid opaque image of a script colour (0x00BBGGRR); sides below 1 become 1.
    CBitmap32(int w, int h, uint32_t colour);
    // An opaque gradient from colour1 to colour2 of a kind (eGradient_*); other kinds are black.
    CBitmap32(int w, int h, uint32_t colour1, uint32_t colour2, int kind);
    // Opaque conversion of a 24- or 32-bit platform bitmap (alpha 255); with transparent the
    // background colour is removed, then with smooth the edges are softened.
    CBitmap32(IBitmap* bitmap, bool transparent, bool smooth);
    // Conversion of a 32-bit platform bitmap keeping its alpha (the int is not used).
    CBitmap32(IBitmap* bitmap, bool transparent, bool smooth, int unused);
    // The alpha-keeping conversion when keepAlpha is set, else the opaque one.
    CBitmap32(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // The opaque conversion's body (the int is not used).
    CBitmap32(int unused, IBitmap* bitmap, bool transparent, bool smooth);
    virtual ~CBitmap32();
    CBitmap32& operator=(const CBitmap32&) = delete;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // True when the pixels are valid.
    bool HasData() const { return m_HasData; }
    // The {byte length, pixels} pair.
    TDWordArray* GetData() { return &m_Data; }
    // The pixels (null without data).
    uint32_t* Pixels() const { return m_Data.data; }

    // Takes another bitmap's flag, size and pixels.
    void Assign(const CBitmap32* other);
    // Releases the pixels: no data, byte length 0.
    void __Free();
    // Makes every pixel of the bottom-left pixel's colour transparent, then fixes the boundary.
    void RemoveBackground();
    // Gives transparent pixels the colour of a non-transparent neighbour (left, right, above,
    // below), keeping them transparent.
    void ImproveBoundary();
    // Takes 32 of alpha from every pixel of alpha >= 32 next to a transparent one, in place.
    void SmoothEdges();
    // Every pixel's alpha becomes a.
    void SetAlpha(int a);
    // Each pixel's alpha becomes the smaller of its own and the other's brightness there.
    void SetAlphaFromBitmap(const CBitmap32* other);
    // Nearest-neighbour resize to w x h.
    void Stretch(int w, int h);
    // A new memory-manager block of four ints (left, top, right, bottom) of the non-transparent
    // pixels; the caller frees it.
    int* BoundingBox() const;
    // New platform bitmaps (24 or 32 bits) of the pixels; null without data.
    IBitmap* CreateBitmap24() const;
    IBitmap* CreateBitmap32() const;
    // Writes the version-540 stream record.
    void SaveToStream(CStream* stream) const;
    // Writes the pixels as a PNG file at path (opened directly); false, with a line on the error
    // console, when it fails.
    bool SaveToFile(const char* path) const;

private:
    // Allocates w x h pixels (uninitialised) and marks the bitmap as holding data; false when
    // the size is not positive or the block cannot be had.
    bool Allocate(int w, int h);
    // The two conversions from platform bitmaps.
    void ConvertOpaque(IBitmap* bitmap, bool transparent, bool smooth);
    void ConvertKeepingAlpha(IBitmap* bitmap, bool transparent, bool smooth);
    // The transparent and smooth treatment shared by the conversions.
    void Treat(bool transparent, bool smooth);

    bool m_HasData = false;
    int m_Width = 0;
    int m_Height = 0;
    TDWordArray m_Data;
};

class Graphics_Bitmap32 {
public:
    // Per colour byte lrint(b x t + a x (1 - t)); the top byte of the result is 0.
    static uint32_t Color_Merge(uint32_t a, uint32_t b, double t);
};
