// Sprite frames made at run time: image files and images in memory cut into frames, frames from
// bitmaps (screen and surface grabs), frames merged from another sprite or given its alpha,
// frames grabbed back from the data file's texture pages, and copies of frames handed out.
// Every change ends by rebuilding the textures, the local entries, the box and the masks.

#include "assets/Sprite.h"

#include "render/Bitmap.h"
#include "assets/ImageDecode.h"
#include "assets/PageGrab.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "particles/Skeleton.h"
#include "platform/LoadSave.h"
#include "render/Bitmap32.h"
#include "render/ImageCodec.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// A skeleton has no frame list, and this largest int lets its m_numb pass the "no frames" tests in
// the draw calls. Loops that run to m_numb must therefore also be bounded by a real count such as
// m_numBitmaps, or check the sprite's kind first.
constexpr int32_t SKELETON_FRAMES = 0x7FFFFFFF;

bool EndsWithJSON(const char* path)
{
    const size_t n = strlen(path);
    // The length test keeps path + n - 5 inside the string. For "a.JSON" n is 6, so the compare
    // starts at index 1 and matches whatever the case.
    return n > 4 && strcasecmp(path + n - 5, ".json") == 0;
}

// The frame bitmap array grown (or made) to count slots, the new ones null.
void GrowBitmaps(CBitmap32**& bitmaps, int count)
{
    // Callers store a bitmap in each added slot before the sprite is used again, and raise
    // m_numBitmaps themselves.
    bitmaps = (CBitmap32**)MemoryManager::ReAlloc(bitmaps, sizeof(CBitmap32*) * (size_t)count, __FILE__, __LINE__,
                                                  false);
}

} // namespace

bool CSprite::LoadFromFile(const char* path, int frames, bool precise, bool transparent, bool smooth, bool,
                           int xorig, int yorig, bool keepAlpha)
{
    if (EndsWithJSON(path)) {
        auto* skeleton = new CSkeletonSprite(path);
        // The sprite is cleared only once the skeleton is known to have data, so a failed attempt
        // leaves the current frames alone and the file is then tried as an image. A skeleton
        // returns here without textures, entries or masks being built.
        if (skeleton->HasData()) {
            Clear();
            m_pSkeletonSprite = skeleton;
            m_kind = SPRITE_KIND_SKELETON;
            m_numb = SKELETON_FRAMES;
            return true;
        }
        delete skeleton;
    }
    int length = 0;
    // A file in the save area wins over a bundled one with the same path.
    char* file = LoadSave::SaveFileExists(path) ? LoadSave::ReadSaveFile(path, &length)
                                                : LoadSave::ReadBundleFile(path, &length);
    if (!file)
        return false;
    const uint8_t* d = (const uint8_t*)file;
    bool ok = false;
    // The format is chosen by the leading bytes, not by the file extension, and each length test
    // guards the bytes read after it. "GIF8" is the part shared by the GIF87a and GIF89a
    // signatures.
    if (length >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        ok = LoadFromJPEGData(d, length, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    else if (length >= 4 && memcmp(d, "GIF8", 4) == 0)
        ok = LoadFromGIFData(d, length, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    // PNG is both the default for unrecognised data and the second try when the JPEG or GIF
    // decoder fails.
    if (!ok)
        ok = LoadFromPNGData(d, length, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    MemoryManager::Free(file);
    return ok;
}

bool CSprite::LoadFromJPEGData(const uint8_t* data, int length, int frames, bool precise, bool transparent,
                              bool smooth, int xorig, int yorig, bool keepAlpha)
{
    // The decoded pixels reach LoadFromData through the callback, while the result returned is
    // DecodeImage's own.
    return DecodeImage(ReadJPEGFile, data, length, [&](const uint32_t* pixels, int w, int h) {
        LoadFromData(pixels, w, h, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    });
}

bool CSprite::LoadFromGIFData(const uint8_t* data, int length, int frames, bool precise, bool transparent,
                              bool smooth, int xorig, int yorig, bool keepAlpha)
{
    return DecodeImage(ReadGIFFile, data, length, [&](const uint32_t* pixels, int w, int h) {
        LoadFromData(pixels, w, h, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    });
}

bool CSprite::LoadFromPNGData(const uint8_t* data, int length, int frames, bool precise, bool transparent,
                              bool smooth, int xorig, int yorig, bool keepAlpha)
{
    // The held image is released first: ReadPNGFile would hand it back instead of decoding.
    FreePNGFile();
    int w = 0, h = 0;
    uint8_t* pixels = ReadPNGFile(data, (size_t)length, &w, &h, false);
    if (pixels)
        LoadFromData((const uint32_t*)pixels, w, h, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
    // The pixels belong to the PNG reader, so they are released only after LoadFromData has
    // finished with them. The return below just compares the pointer with null and does not read
    // through it.
    FreePNGFile();
    return pixels != nullptr;
}

bool CSprite::LoadFromData(const uint32_t* pixels, int width, int height, int frames, bool precise, bool transparent,
                           bool smooth, int xorig, int yorig, bool keepAlpha)
{
    std::unique_ptr<IBitmapLoader> loader(IBitmapLoader::Create((const uint8_t*)pixels, width, height));
    // An animation brings its own frame count, so frames and keepAlpha are used only for a strip.
    if (loader->Animated())
        LoadFromAnimation(loader.get(), transparent, smooth);
    else
        LoadStrip(loader.get(), transparent, smooth, frames, keepAlpha);
    loader.reset();
    // These settings follow the loaders because both of them call Clear. They also precede the
    // rebuild, since InitTexture reads m_preload. InitTexture then has to come before
    // InitLocalTPE, which copies the texture ids into the entries.
    m_bboxMode = BBOX_MODE_AUTOMATIC;
    m_preload = true;
    m_precise = precise;
    m_xOrigin = xorig;
    m_yOrigin = yorig;
    InitTexture();
    InitLocalTPE();
    ComputeBoundingBox();
    CreateMask();
    return true;
}

void CSprite::LoadStrip(IBitmapLoader* loader, bool transparent, bool smooth, int frames, bool keepAlpha)
{
    std::unique_ptr<IBitmap> image(loader->GetFrameCount() > 0 ? loader->Create(0) : nullptr);
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    if (!image) {
        dbg_csol->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    const int count = frames > 0 ? frames : 1;
    // Integer division drops any remainder: a strip 100 wide cut into 3 frames gives frames 33
    // wide starting at 0, 33 and 66, and the last column is left out. A frame count of zero or
    // less is taken as 1.
    m_width = image->GetWidth() / count;
    m_height = image->GetHeight();
    // Keeping the image's alpha leaves the background colour and the edges alone.
    const CBitmap32 whole = keepAlpha ? CBitmap32(image.get(), false, false, 0) : CBitmap32(image.get(), transparent, smooth);
    m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*) * (size_t)count, __FILE__, __LINE__, true);
    for (int i = 0; i < count; ++i)
        m_ppBitmaps[i] = new CBitmap32(&whole, i * m_width, 0, m_width, m_height);
    // Both counts are set alike because AddFromBitmap refuses a sprite where they differ.
    m_numBitmaps = m_numb = count;
}

void CSprite::LoadFromAnimation(IBitmapLoader* loader, bool transparent, bool smooth)
{
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    const int count = loader->GetFrameCount();
    if (count <= 0)
        return;
    m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*) * (size_t)count, __FILE__, __LINE__, true);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<IBitmap> image(loader->Create(i));
        // A frame that can't be created becomes an empty bitmap, so no slot is null and the reads
        // of frame 0 below are valid.
        m_ppBitmaps[i] = image ? new CBitmap32(image.get(), transparent, smooth) : new CBitmap32();
    }
    m_numBitmaps = m_numb = count;
    // The first frame sets the sprite's size; the later ones are not stretched to it.
    m_width = m_ppBitmaps[0]->GetWidth();
    m_height = m_ppBitmaps[0]->GetHeight();
}

// Replaces whatever the sprite held with one frame. The settings are stored after Clear and before
// InitTexture, which reads m_preload. The bitmap is only read here, so it remains the caller's to
// release.
void CSprite::CreateFromBitmap(IBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload, int xorig,
                               int yorig, bool keepAlpha)
{
    Clear();
    m_width = bitmap->GetWidth();
    m_height = bitmap->GetHeight();
    m_bboxMode = BBOX_MODE_AUTOMATIC;
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_precise = precise;
    m_xOrigin = xorig;
    m_yOrigin = yorig;
    m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*), __FILE__, __LINE__, true);
    m_ppBitmaps[0] = new CBitmap32(bitmap, transparent, smooth, keepAlpha);
    m_numBitmaps = m_numb = 1;
    InitTexture();
    InitLocalTPE();
    ComputeBoundingBox();
    CreateMask();
}

bool CSprite::AddFromBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    // Frames on the data file's pages have no bitmaps to add to.
    if (m_kind != SPRITE_KIND_BITMAP || DrawsFromWADEntries() || m_numb != m_numBitmaps) {
        Error_Show_Action("Frames can only be added to a sprite that has been duplicated", false);
        return false;
    }
    // The first frame added to an empty sprite fixes its size, and later frames are stretched to
    // that size.
    if (m_numb == 0) {
        m_width = bitmap->GetWidth();
        m_height = bitmap->GetHeight();
    }
    auto* frame = new CBitmap32(bitmap, transparent, smooth, keepAlpha);
    frame->Stretch(m_width, m_height);
    GrowBitmaps(m_ppBitmaps, m_numBitmaps + 1);
    m_ppBitmaps[m_numBitmaps++] = frame;
    m_numb = m_numBitmaps;
    // All textures and entries are rebuilt, not just the new frame's, because InitTexture frees
    // every old texture id.
    InitTexture();
    InitLocalTPE();
    ComputeBoundingBox();
    CreateMask();
    return true;
}

void CSprite::AddFromSprite(const CSprite* source)
{
    if (m_numBitmaps <= 0) {
        Error_Show_Action("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (!source || source->m_numBitmaps <= 0) {
        Error_Show_Action("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    if (m_numb == 0) {
        m_width = source->m_width;
        m_height = source->m_height;
    }
    // NOTE: counted first, so that merging a sprite into itself copies each frame once.
    const int added = source->m_numBitmaps;
    GrowBitmaps(m_ppBitmaps, m_numBitmaps + added);
    for (int i = 0; i < added; ++i) {
        // The array is read through source on each pass because GrowBitmaps may have moved it when
        // source is this same sprite. Merging a sprite of 3 frames into itself copies slots 0 to 2
        // into 3 to 5, giving 6 frames.
        const CBitmap32* from = source->m_ppBitmaps[i];
        auto* frame = from ? new CBitmap32(*from) : new CBitmap32();
        frame->Stretch(m_width, m_height);
        m_ppBitmaps[m_numBitmaps + i] = frame;
    }
    m_numBitmaps += added;
    m_numb = m_numBitmaps;
    InitTexture();
    InitLocalTPE();
    ComputeBoundingBox();
    CreateMask();
}

void CSprite::SetAlphaFromSprite(const CSprite* source)
{
    if (!source || source->m_numb <= 0)
        return;
    if (DrawsFromWADEntries()) {
        Error_Show_Action("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                          false);
        return;
    }
    if (source->DrawsFromWADEntries()) {
        Error_Show_Action("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    for (int i = 0; i < m_numb && i < m_numBitmaps; ++i) {
        // Source frames repeat when there are too few: 2 source frames serve 5 destination frames
        // as 0, 1, 0, 1, 0. The m_numBitmaps test below is still needed, as m_numb can exceed the
        // bitmaps held, as it does for a skeleton.
        const int from = i % source->m_numb;
        if (m_ppBitmaps[i] && from < source->m_numBitmaps && source->m_ppBitmaps[from])
            m_ppBitmaps[i]->SetAlphaFromBitmap(source->m_ppBitmaps[from]);
    }
    // The textures were made from the old alpha, so they are made again, and then the entries to
    // pick up the new ids.
    InitTexture();
    InitLocalTPE();
}

// Rebuilds the frame bitmaps by grabbing each frame through its page entry. It needs the old
// entries, so it has to run before InitGrabbedFrames replaces them. The previous bitmaps are
// deleted first, so a failure does not bring them back.
bool CSprite::GenerateBitmapData()
{
    if (m_kind != SPRITE_KIND_BITMAP || !m_ppTPE)
        return false;
    for (int i = 0; i < m_numBitmaps; ++i)
        delete m_ppBitmaps[i];
    MemoryManager::Free(m_ppBitmaps);
    m_numBitmaps = 0;
    const int count = m_numb > 0 ? m_numb : 0;
    m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*) * (size_t)(count > 0 ? count : 1), __FILE__,
                                                    __LINE__, true);
    for (int i = 0; i < count; ++i) {
        CBitmap32* frame = m_ppTPE[i] ? PageEntry_Grab(m_ppTPE[i]) : nullptr;
        if (!frame)
            return false;
        m_ppBitmaps[i] = frame;
        // The count rises with each frame grabbed, so after a failure it covers exactly the
        // bitmaps that exist and FreeBitmaps can delete them.
        m_numBitmaps = i + 1;
    }
    return true;
}

IBitmap* CSprite::GetBitmap24(int frame) const
{
    // The frame number is not wrapped. A sprite that draws from the data file's pages and holds no
    // bitmaps gives null here until GenerateBitmapData has run.
    if (m_kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= m_numBitmaps || !m_ppBitmaps[frame])
        return nullptr;
    return m_ppBitmaps[frame]->CreateBitmap24();
}

IBitmap* CSprite::GetBitmap32(int frame) const
{
    if (m_kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= m_numBitmaps || !m_ppBitmaps[frame])
        return nullptr;
    return m_ppBitmaps[frame]->CreateBitmap32();
}
