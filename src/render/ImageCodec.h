// Image files: PNG, JPEG and GIF decoded from memory into 32-bit pixels, the half-size
// reductions of scaled textures and mipmaps, and the writers (PNG into the save area, BMP into
// memory). Every decoder delivers bytes red, green, blue, alpha per pixel (the little-endian
// word 0xAABBGGRR), rows top first, no padding.
#pragma once

#include <cstddef>
#include <cstdint>

// The global texture scale (1 at start, a power of two): PNG decodes that ask for scaling are
// halved log2(scale) times.
extern int g_TextureScale;

struct png_struct_def;
struct png_info_def;
struct jpeg_decompress_struct;

// True when an image of width x height pixels may be decoded: both positive and width x height
// x 4 bytes no more than the largest texture (the graphics' largest side squared; a side of
// 16384 for files read before the graphics start or without them). Every reader asks this
// before it allocates the image; a refusal prints a line naming the size on the error console.
bool Image_CheckSize(int64_t width, int64_t height);

// The state of one PNG decode.
struct kzPNGFile {
    bool error = false;
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t position = 0; // read cursor of the read callback
    int width = 0;
    int height = 0;
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    png_info_def* endInfo = nullptr;
    uint8_t* pixels = nullptr;
    bool ownsPixels = true;
    size_t capacity = 0; // bytes of a caller's block (0: allocate)
    uint8_t** rows = nullptr;
};

// The one decoded PNG the runner holds (null when none).
extern kzPNGFile* g_pPNGFile;

// Decodes a PNG into the held image and returns its pixels (owned by the held image); null,
// and -1 x -1, when it does not decode. An image already held is returned again as it is.
// With useScale the image is halved for the global texture scale.
uint8_t* ReadPNGFile(const uint8_t* data, size_t length, int* width, int* height, bool useScale);
// The same, decoding into the caller's block of capacity bytes; a PNG whose pixels do not fit
// is refused.
uint8_t* ReadPNGFilePreallocated(const uint8_t* data, size_t length, int* width, int* height, uint8_t* block,
                                 size_t capacity, bool useScale);
// Width and height from the header alone (divided by the scale with useScale); false and -1 x -1
// when it cannot be read. The held image is released in every case.
bool ReadPNGFileHeader(const uint8_t* data, size_t length, int* width, int* height, bool useScale);
// Releases the held image; nothing when none is held.
void FreePNGFile();
// The decode and the header read over a record set up with data and length; a failure prints
// "<who> :: a PNG error occured".
bool ReadPNG(kzPNGFile* file);
bool ReadPNGHeader(kzPNGFile* file, const char* who = "ReadPNG");
// Releases a record's pixel block (when owned) and row pointers.
void FreePNG(kzPNGFile* file);

// Halves (or shrinks) an image by 2 x 2 averaging with 16.16 steps; dst may be src.
void HalfTextureRGBA(int dw, int dh, uint8_t* dst, int sw, int sh, const uint8_t* src);
// The same over 3-byte pixels.
void HalfTextureRGB(int dw, int dh, uint8_t* dst, int sw, int sh, const uint8_t* src);

// A new memory-manager block of width x height pixels, or null when the data do not decode.
uint8_t* ReadJPEGFile(const uint8_t* data, size_t length, int* width, int* height, bool unused);
uint8_t* ReadGIFFile(const uint8_t* data, size_t length, int* width, int* height, bool unused);
// Makes the decompressor read the JPEG from length bytes at data.
void jpeg_memory_src(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t length);

// A new memory-manager block holding the PNG file of width x height pixels, its length through
// outLength; null (with the failing step on the error console) when it cannot be encoded.
uint8_t* EncodePNG32(const uint8_t* pixels, int width, int height, size_t* outLength);
// Writes width x height pixels as an 8-bit RGBA PNG to a file of the save area; false when the
// file cannot be written.
bool WritePNG32(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
// A new memory-manager block holding a 24-bit BMP file of the pixels (step bytes apart);
// its length through outLength.
uint8_t* CreateBMP(const uint8_t* pixels, int width, int height, int* outLength, int step);
