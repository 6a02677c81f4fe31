// Back-end textures: the texture object of the OpenGL back end, made from texture data in the
// data file (PNG, "RAW " or PVR blobs) or from pixels, uploaded to OpenGL the first time it is
// bound, bound on one of 8 stages, updated in part, and read on the CPU side. A texture made as a
// render target also has its own framebuffer. The white blank texture stands in when nothing is
// bound.
#pragma once

#include <cstddef>
#include <cstdint>

// Pixel formats: 6 RGBA 8 bits per channel, 11 RGBA 4 bits per channel; 12 and 13 are asked for
// by float surfaces and kept like 6.
enum eTextureFormat {
    eTextureFormat_A8R8G8B8 = 6,
    eTextureFormat_A4R4G4B4 = 11,
    eTextureFormat_Float16 = 12,
    eTextureFormat_Float32 = 13,
};

// Texture flags.
typedef uint32_t eTextureFlags;
enum : uint32_t {
    eTextureFlag_Dirty = 1,        // cleared by Graphics::UpdateTexture
    eTextureFlag_NoScale = 2,      // exempt from the global texture scale; at creation: render target
    eTextureFlag_NotPow2 = 4,      // a side is not a power of two
};

// Texture data tags (the first 32-bit word of a blob) and the PVR header's tag (at byte 44).
constexpr uint32_t kTextureTagPNG = 0x474E5089u;
constexpr uint32_t kTextureTagRAW = 0x20574152u;
constexpr uint32_t kTextureTagPVR = 0x21525650u;
// Bytes of the "RAW " and PVR (version 2) headers.
constexpr uint32_t kRawHeaderSize = 16;
constexpr uint32_t kPVRHeaderSize = 52;

// The little-endian 32-bit word of texture data at p (any alignment).
inline uint32_t TextureData_Word(const uint8_t* p)
{
    return (uint32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24);
}

// What a creation reports of the image: size, bits per pixel (32 for format 6, else 16), a zero
// word and the format.
struct ImageInfo {
    int width = 0;
    int height = 0;
    int bpp = 0;
    int zero = 0;
    int format = 0;
};

class Texture {
public:
    eTextureFormat m_Format = eTextureFormat_A8R8G8B8;
    int m_Width = 0; // after power-of-two rounding where it applies
    int m_Height = 0;
    int m_Mip = 0;
    uint32_t m_Flags = 0;
    int m_GLTexture = -1; // -1: not uploaded yet
    int m_Framebuffer = -1;
    int m_DepthBuffer = -1;
    int m_StencilBuffer = -1;
    void* m_pPixelBlock = nullptr; // owned
    uint32_t* m_pPixels = nullptr; // CPU-side RGBA pixels, rows of m_Width, or null
    const uint8_t* m_pSource = nullptr; // texture data in the loaded file (not owned), or null
    uint32_t m_SourceLength = 0;
    // The source cannot give pixels (a header that claims more than the data hold, a PNG that
    // did not decode): the texture binds the blank texture and is not tried again.
    bool m_bBadSource = false;
    Texture* m_pNext = nullptr;

    // The list of every texture, newest first.
    static Texture* ms_pFirst;
};

// The white 16 x 16 texture bound in place of none.
extern Texture* g_pBlankTexture;
// The texture stage made active last, the flag that makes SetTexture bind even a recorded
// texture, and the count of real binds (read by the debug overlay).
extern int g_CurrActiveTexture;
extern bool g_ForceTextureSet;
extern int g_numTextureSwaps;
// The largest texture side the device takes (2048 until probed).
extern int MAX_TEXTURE_SIZE;
// The largest viewport side the device takes (the smaller of its two; 16384 until probed).
extern int MAX_VIEWPORT_SIZE;

namespace Graphics {
// A texture of at least w x h (each side rounded up to a power of two, at most the maximum;
// render targets keep their size where the device allows). Flags bit 1: render target (null
// when its framebuffer cannot be completed). A plain texture gets an uninitialised CPU-side
// block of width x height x 4 + 16 bytes.
Texture* CreateTexture(int w, int h, int mip, eTextureFlags flags, eTextureFormat format);
// A texture over a blob of texture data (not copied, not decoded): size and format from its
// header. scale false exempts it from the global texture scale.
Texture* CreateTextureFromFile(const uint8_t* data, uint32_t length, ImageInfo* info, eTextureFormat format,
                               bool scale);
// A power-of-two texture holding w x h RGBA pixels at its top-left.
Texture* CreateTextureFromData(const uint8_t* pixels, int w, int h, ImageInfo* info, eTextureFormat format);
// Copies w x h pixels (rows of w) to the top-left of the CPU-side pixels (clearing the rest
// first when smaller) and re-uploads an uploaded texture. True unless a side is 0 (then
// nothing is done, also true).
bool CopySurface(Texture* t, int ignored, int w, int h, const void* pixels);
// Releases everything of a texture and deletes it.
void FreeTexture(Texture* t);
// Releases the OpenGL objects (the next bind uploads again); a render target keeps them unless
// g_bForceSurfaceFlush is set.
void FlushTexture(Texture* t);
// Re-uploads a rectangle from the CPU-side pixels; false without the texture or its pixels.
bool UpdateRegion(Texture* t, int x, int y, int w, int h);
// Clears flags bit 0.
void UpdateTexture(Texture* t);
// Nothing on this back end.
void PreLoadTexture(Texture* t);
void SetTexturePriority(Texture* t, int priority);
// The largest texture side.
int GetMaxTextureSize();
// The largest side of something drawn into (a surface, or the window the application surface
// follows): the smaller of the largest texture and the largest viewport.
int GetMaxTargetSize();
// Releases the OpenGL objects of every texture.
void TextureFlush();
} // namespace Graphics

// The smallest power of two >= n that does not exceed the maximum texture size, else that size.
int GetPOW2Size(int n);
// n > 0 and a power of two.
bool _IsPowerOfTwo(int n);
// Sets flags bit 2 unless both sides are powers of two.
void _SetTextureNPOTFlags(Texture* t);
// Creates the blank texture (freeing any); frees it.
void InitTextureResources();
void FreeTextureResources();
// Size and format from the source's header, as CreateTextureFromFile sets them.
void _SetTextureInfo(Texture* t);
// Width and height from the PNG header of the source, format 6; false (after a message) when
// the header cannot be read.
bool getTextureInfo(Texture* t);
// The lazy upload, run when a texture without an OpenGL name is bound: the OpenGL texture is
// made from the source (PNG, "RAW " or PVR data) or from the CPU-side pixels (a render target
// without pixels comes back empty). With invalidate the active stage is reset first.
void _CreateTexture(Texture* t, bool invalidate);
// Decodes a PNG source (halved for the texture scale unless exempt) and uploads it; false, and
// the texture left without a name, when it does not decode.
bool LoadTextureFromPNG(Texture* t);
// Uploads decoded PNG rows with their mipmaps (RGB for colour type 2, else RGBA).
void _PNG_setTexture(Texture* t, int colourType, int w, int h, int stride, int bitDepth, uint8_t* data);
// Binds the blank texture on the active stage and forgets what the stage held, so that the
// next SetTexture there binds for real; run before any bind done for uploading.
void _InvalidateTextureState();
// Binds the recorded texture of all 8 stages again, whatever was bound.
void ResetCurrentTextures();
// The pixels as 32-bit RGBA without OpenGL: the CPU-side pixels, a decoded PNG source (mustFree:
// release with FreePNGFile), or the pixels of an 8-bit "RAW " source; null otherwise.
uint32_t* _GetCPUSideTextureData(Texture* t, bool& mustFree);
// Nearest-neighbour rescale with 16.16 steps.
void ScaleTexture(int dw, int dh, uint32_t* dst, int sw, int sh, const uint32_t* src);
