// One background: its record in the data file (image on a texture page, tile-set geometry), or
// its in-memory image made at run time with a texture and a local page entry of its own, and
// the drawing of either.

#include "assets/Background.h"

#include "render/Bitmap.h"
#include "assets/ImageDecode.h"
#include "assets/PageGrab.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/GameFlags.h"
#include "platform/DataFile.h"
#include "platform/LoadSave.h"
#include "render/Bitmap32.h"
#include "render/ImageCodec.h"
#include "render/RenderTarget.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// Holds one background in either of two forms: a page entry lying in the data file, or an owned
// bitmap with its own texture and an allocated page entry. Image bytes pass through a decoder to
// LoadFromData and on to CreateFromBitmap, which replaces the old content. Whenever the bitmap is
// new or changed, InitTexture has to run before InitLocalTPE, because the entry stores the
// texture's number. m_localTPE records whether the entry is owned and so must be freed. The
// drawing methods use the page entry when there is one and the bare texture otherwise.
constexpr float DEG_TO_RAD = 0.017453292f;

// The length is tested first, so data shorter than the signature is never compared past its end.
bool StartsWith(const uint8_t* data, int length, const char* signature, int n)
{
    return length >= n && memcmp(data, signature, (size_t)n) == 0;
}

} // namespace

CBackground::CBackground() = default;

CBackground::~CBackground() { Clear(); }

// Frees the entry only when InitLocalTPE allocated it. An entry from the data file is merely
// forgotten, since its memory belongs to the file and other backgrounds may share it through
// Assign.
void CBackground::DropEntry()
{
    if (m_localTPE && m_pTPE) {
        TPageEntry_Release(m_pTPE);
        MemoryManager::Free(m_pTPE);
    }
    m_pTPE = nullptr;
    m_localTPE = false;
}

// Returns the object to its empty state. The loaders and creators rely on this: fields they do not
// set afterwards stay zero, false or null.
void CBackground::Clear()
{
    delete m_pBitmap;
    m_pBitmap = nullptr;
    DropEntry();
    FreeTexture();
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = false;
    m_tileWidth = m_tileHeight = m_borderX = m_borderY = m_tileColumns = 0;
    m_framesPerTile = m_tileCount = 0;
    m_frameTime = 0;
    MemoryManager::Free(m_pTileTable);
    m_pTileTable = nullptr;
}

bool CBackground::LoadFromChunk(const KZBackground* record, const uint8_t*)
{
    Clear();
    // Read word by word: a record in the file need not be aligned.
    const uint8_t* r = (const uint8_t*)record;
    auto word = [r](size_t field) { return WAD_Int(r + field); };
    m_transparent = word(offsetof(KZBackground, transparent)) != 0;
    m_smooth = word(offsetof(KZBackground, smooth)) != 0;
    m_preload = word(offsetof(KZBackground, preload)) != 0;
    const uint32_t entry = (uint32_t)word(offsetof(KZBackground, entry));
    // An offset of 0 means the record has no image, and the size then stays 0 by 0. m_localTPE is
    // false after Clear, which keeps DropEntry from freeing this pointer into the file.
    m_pTPE = entry ? (KZTPageEntry*)WAD_Writable(WAD_At(entry, sizeof(KZTPageEntry))) : nullptr;
    if (m_pTPE) {
        m_width = m_pTPE->untrimmedWidth;
        m_height = m_pTPE->untrimmedHeight;
    }
    // Without both conditions the tile fields keep the zeros from Clear.
    if (g_isTolvar && (uint32_t)word(offsetof(KZBackground, tileVersion)) >= 2) {
        m_tileWidth = word(offsetof(KZBackground, tileWidth));
        m_tileHeight = word(offsetof(KZBackground, tileHeight));
        m_borderX = word(offsetof(KZBackground, borderX));
        m_borderY = word(offsetof(KZBackground, borderY));
        m_tileColumns = word(offsetof(KZBackground, tileColumns));
        m_framesPerTile = word(offsetof(KZBackground, framesPerTile));
        m_tileCount = word(offsetof(KZBackground, tileCount));
        memcpy(&m_frameTime, r + offsetof(KZBackground, frameTime), sizeof m_frameTime);
        // NOTE: the table is copied: where it lies in the file it need not be word-aligned. The
        // loader has checked that all of it lies inside the file.
        const size_t bytes = 4 * (size_t)std::max(m_tileCount, 0) * (size_t)std::max(m_framesPerTile, 0);
        // One 4-byte word is kept per frame of each tile: 3 tiles of 2 frames take 4 * 3 * 2 = 24
        // bytes. A negative count is taken as 0, so no table is allocated and m_pTileTable stays
        // null.
        if (bytes > 0) {
            m_pTileTable = (uint32_t*)MemoryManager::Alloc(bytes, __FILE__, __LINE__, false);
            if (m_pTileTable)
                memcpy(m_pTileTable, r + sizeof(KZBackground), bytes);
            else
                m_tileCount = 0; // no memory for the table: a tile set without tiles
        }
    }
    return true;
}

// A file in the save area hides a bundled one of the same name. The choice rests on existence
// alone: if the save file exists but cannot be read, the bundle is not tried.
bool CBackground::LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    int length = 0;
    char* data = LoadSave::SaveFileExists(name) ? LoadSave::ReadSaveFile(name, &length)
                                                : LoadSave::ReadBundleFile(name, &length);
    if (!data)
        return false;
    // NOTE: the old image and its texture stay until a new image has decoded, so that a failed
    // replace never leaves the entry naming a freed texture.
    const bool ok = LoadFromFileData(name, (const uint8_t*)data, length, transparent, smooth, preload, keepAlpha);
    MemoryManager::Free(data);
    return ok;
}

// The leading bytes choose the first decoder, and the || chain stops at the first that succeeds.
// Data starting with FF D8 FF is tried as JPEG, then GIF, then PNG, while data starting with GIF8
// skips JPEG. With no known signature nothing is decoded and the failure is logged.
bool CBackground::LoadFromFileData(const char* name, const uint8_t* data, int length, bool transparent, bool smooth,
                                   bool preload, bool keepAlpha)
{
    bool ok = false;
    if (StartsWith(data, length, "\xFF\xD8\xFF", 3))
        ok = LoadFromJPEGData(data, length, transparent, smooth, preload, keepAlpha)
             || LoadFromGIFData(data, length, transparent, smooth, preload, keepAlpha)
             || LoadFromPNGData(data, length, transparent, smooth, preload, keepAlpha);
    else if (StartsWith(data, length, "GIF8", 4))
        ok = LoadFromGIFData(data, length, transparent, smooth, preload, keepAlpha)
             || LoadFromPNGData(data, length, transparent, smooth, preload, keepAlpha);
    else if (StartsWith(data, length, "\x89PNG", 4))
        ok = LoadFromPNGData(data, length, transparent, smooth, preload, keepAlpha);
    if (!ok)
        dbg_csol->Output("Failed to decode background data in %s\n", name ? name : "");
    return ok;
}

// Nothing in the object changes until the decoder calls back with pixels, which keeps the old
// image through a failed decode.
bool CBackground::LoadFromJPEGData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload,
                                  bool keepAlpha)
{
    return DecodeImage(ReadJPEGFile, data, length, [&](const uint32_t* pixels, int w, int h) {
        LoadFromData(pixels, w, h, transparent, smooth, preload, keepAlpha);
    });
}

bool CBackground::LoadFromGIFData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload,
                                  bool keepAlpha)
{
    return DecodeImage(ReadGIFFile, data, length, [&](const uint32_t* pixels, int w, int h) {
        LoadFromData(pixels, w, h, transparent, smooth, preload, keepAlpha);
    });
}

bool CBackground::LoadFromPNGData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload,
                                  bool keepAlpha)
{
    // The held image is released first: ReadPNGFile would hand it back instead of decoding.
    FreePNGFile();
    int w = 0, h = 0;
    uint8_t* pixels = ReadPNGFile(data, (size_t)length, &w, &h, false);
    if (pixels)
        LoadFromData((const uint32_t*)pixels, w, h, transparent, smooth, preload, keepAlpha);
    // The pixels are the reader's held image, so they are released only after LoadFromData has
    // built its own bitmap from them. The return below tests the pointer without reading through
    // it.
    FreePNGFile();
    return pixels != nullptr;
}

// Wraps the raw pixels in a loader and takes its first frame. Having no frame returns false before
// Clear is reached, so the old image survives. The frame is declared after the loader and is
// therefore destroyed before it.
bool CBackground::LoadFromData(const uint32_t* pixels, int width, int height, bool transparent, bool smooth,
                               bool preload, bool keepAlpha)
{
    std::unique_ptr<IBitmapLoader> loader(IBitmapLoader::Create((const uint8_t*)pixels, width, height));
    std::unique_ptr<IBitmap> frame(loader->GetFrameCount() > 0 ? loader->Create(0) : nullptr);
    if (!frame)
        return false;
    CreateFromBitmap(frame.get(), transparent, smooth, preload, keepAlpha);
    return true;
}

// The bitmap stays the caller's and is only copied from. It must not be this object's own
// m_pBitmap, which Clear deletes before the copy is made.
void CBackground::CreateFromBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_width = bitmap->GetWidth();
    m_height = bitmap->GetHeight();
    // Declared outside the size check so that the substitute bitmap lives until the CBitmap32
    // below has been built from it.
    std::unique_ptr<IBitmap> placeholder;
    const int max = Graphics::GetMaxTextureSize();
    if (m_width > max || m_height > max) {
        dbg_csol->Output("Error creating background: image width or height exceeds maximum texture size of %d\n",
                         max);
        // Only the side that is too long is cut. With a limit of 4096, a 5000 by 300 image becomes
        // a plain 4096 by 300 block, not a scaled or cropped picture.
        m_width = m_width > max ? max : m_width;
        m_height = m_height > max ? max : m_height;
        CBitmap32 red(m_width, m_height, 0xFF0000FFu);
        placeholder.reset(red.CreateBitmap32());
        bitmap = placeholder.get();
    }
    m_pBitmap = new CBitmap32(bitmap, transparent, smooth, keepAlpha);
    InitTexture();
    InitLocalTPE();
}

// The transparent and smooth flags stay false from Clear, and the size is read back from the
// bitmap that was actually made.
void CBackground::CreateColor(int w, int h, uint32_t colour, bool preload)
{
    Clear();
    m_preload = preload;
    m_pBitmap = new CBitmap32(w, h, colour);
    m_width = m_pBitmap->GetWidth();
    m_height = m_pBitmap->GetHeight();
    InitTexture();
    InitLocalTPE();
}

void CBackground::CreateGradient(int w, int h, uint32_t colour1, uint32_t colour2, int kind, bool preload)
{
    Clear();
    m_preload = preload;
    m_pBitmap = new CBitmap32(w, h, colour1, colour2, kind);
    m_width = m_pBitmap->GetWidth();
    m_height = m_pBitmap->GetHeight();
    InitTexture();
    InitLocalTPE();
}

// Both sides need an in-memory bitmap; a background still drawn from the data file has none until
// GenerateBitmapData succeeds. The texture was made from the old alpha, so it and the entry naming
// it are rebuilt.
void CBackground::SetAlphaFromBackground(const CBackground* other)
{
    if (!m_pBitmap || !other || !other->m_pBitmap) {
        dbg_csol->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    m_pBitmap->SetAlphaFromBitmap(other->m_pBitmap);
    InitTexture();
    InitLocalTPE();
}

// The new texture may get another number, so a local entry is stale until InitLocalTPE runs. -1
// stands for no texture and is never preloaded.
void CBackground::InitTexture()
{
    FreeTexture();
    m_texture = GR_Texture_Create_Direct(m_pBitmap);
    if (m_preload && m_texture != -1)
        GR_Texture_Preload(m_texture);
}

// Does nothing while a data file entry is in place, so a caller wanting a local one must call
// DropEntry first.
void CBackground::InitLocalTPE()
{
    if ((m_pTPE && !m_localTPE) || !m_pBitmap)
        return;
    DropEntry();
    auto* e = (KZTPageEntry*)MemoryManager::Alloc(sizeof(KZTPageEntry), __FILE__, __LINE__, true);
    // Size, crop and untrimmed size are all equal, as the bitmap has no trimmed margin. The fields
    // are cast to 16 bits, so each side must be at most 32767.
    e->w = e->cropWidth = e->untrimmedWidth = (int16_t)m_pBitmap->GetWidth();
    e->h = e->cropHeight = e->untrimmedHeight = (int16_t)m_pBitmap->GetHeight();
    e->texture = (int16_t)m_texture;
    m_pTPE = e;
    m_localTPE = true;
}

void CBackground::FreeTexture()
{
    if (m_texture != -1)
        GR_Texture_Free(m_texture);
    // Resetting to -1 makes a second call harmless.
    m_texture = -1;
}

// A background loaded from the data file has m_texture at -1, so its handle has to come from the
// page entry.
int CBackground::GetTexture() const { return m_pTPE ? TPageEntry_Handle(m_pTPE) : m_texture; }

IBitmap* CBackground::GetBitmap24() const { return m_pBitmap ? m_pBitmap->CreateBitmap24() : nullptr; }

// Assigning an object to itself must return early, because Clear would wipe the source before it
// is read.
void CBackground::Assign(const CBackground* source)
{
    if (!source || source == this)
        return;
    Clear();
    m_width = source->m_width;
    m_height = source->m_height;
    m_transparent = source->m_transparent;
    m_smooth = source->m_smooth;
    m_preload = source->m_preload;
    // A data file entry can be shared because neither object frees it. A local one is not copied,
    // since both objects would free it; the copied bitmap gets its own below.
    if (source->m_pTPE && !source->m_localTPE)
        m_pTPE = source->m_pTPE;
    if (source->m_pBitmap) {
        m_pBitmap = new CBitmap32(*source->m_pBitmap);
        InitTexture();
        InitLocalTPE();
    }
}

// Turns a background drawn from the data file into one with its own bitmap, texture and entry. It
// returns false when a bitmap already exists, when there is no entry, or when the grab fails, and
// the old entry then stays in use.
bool CBackground::GenerateBitmapData()
{
    if (m_pBitmap || !m_pTPE)
        return false;
    m_pBitmap = PageEntry_Grab(m_pTPE);
    if (!m_pBitmap)
        return false;
    // The scale must be read before DropEntry clears the pointer. DropEntry in turn must precede
    // InitLocalTPE, which would otherwise keep the file's entry.
    const int scale = PageEntry_Scale(m_pTPE);
    DropEntry();
    InitTexture();
    InitLocalTPE();
    // The copy draws at its source's size.
    m_pTPE->cropWidth = (int16_t)(m_pTPE->cropWidth * scale);
    // With a scale of 2, a grabbed bitmap of 50 by 30 keeps w and h at 50 and 30, while its crop
    // and untrimmed sizes become 100 by 60.
    m_pTPE->cropHeight = (int16_t)(m_pTPE->cropHeight * scale);
    m_pTPE->untrimmedWidth = m_pTPE->cropWidth;
    m_pTPE->untrimmedHeight = m_pTPE->cropHeight;
    return true;
}

void CBackground::DrawSimple(float x, float y)
{
    if (m_pTPE)
        GR_Texture_Draw_Simple(m_pTPE, x, y);
    else
        GR_Texture_Draw_Simple(m_texture, x, y);
}

// The angle comes in degrees and is passed on in radians: 90 becomes about 1.5708.
void CBackground::Draw(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    const float radians = angle * DEG_TO_RAD;
    if (m_pTPE)
        GR_Texture_Draw(m_pTPE, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
    else
        GR_Texture_Draw(m_texture, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
}

void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha)
{
    // Written as !(w > 0) so that NaN is rejected along with zero and negative sizes. The checks
    // on the background's own size prevent a division by zero below.
    if (!(w > 0) || !(h > 0) || m_width <= 0 || m_height <= 0)
        return;
    // The scale is the wanted size over the background's own: 64 pixels stretched to 160 give 2.5.
    Draw(x, y, w / (float)m_width, h / (float)m_height, 0, colour, alpha);
}

// Draws unrotated, passing a fixed angle of 0; DrawGeneral is the variant that takes an angle.
void CBackground::DrawPart(float left, float top, float width, float height, float x, float y, float xscale,
                           float yscale, uint32_t colour, float alpha)
{
    if (m_pTPE)
        GR_Texture_Draw_Part(m_pTPE, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    else
        GR_Texture_Draw_Part(m_texture, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
}

// Takes four colours where DrawPart takes one, and converts its angle from degrees as Draw does.
void CBackground::DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                              float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                              float alpha)
{
    const float radians = angle * DEG_TO_RAD;
    if (m_pTPE)
        GR_Texture_Draw_Part_Color(m_pTPE, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                                   alpha);
    else
        GR_Texture_Draw_Part_Color(m_texture, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3,
                                   c4, alpha);
}

// The repeating is left to GR_Texture_Draw_Tiled; htiled and vtiled are passed through separately,
// so either direction can be requested alone.
void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                            float top, float width, float height, uint32_t colour, float alpha)
{
    if (m_pTPE)
        GR_Texture_Draw_Tiled(m_pTPE, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                              alpha);
    else
        GR_Texture_Draw_Tiled(m_texture, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height,
                              colour, alpha);
}
