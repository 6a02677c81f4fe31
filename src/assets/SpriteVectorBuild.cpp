// Vector data becoming a sprite: from a "SPRT" record (the record's fields already in place)
// or from a ".kzs" file, the items and timeline taken over, the size, box and max radius from
// the timeline or the masks, and the run-length collision masks unpacked.

#include "assets/SpriteVector.h"

#include "assets/Sprite.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <climits>
#include <cmath>

namespace {

// Pixels of twips truncated toward zero. NOTE: the bounds are whole twips of the int range, so
// the pixels (a twentieth) always fit an int.
int32_t Trunc(float v) { return (int32_t)v; }

// The distance between two points truncated, clamped to the int range.
int32_t TruncatedDistance(int64_t dx, int64_t dy)
{
    const double d = std::sqrt((double)dx * (double)dx + (double)dy * (double)dy);
    return d >= (double)INT_MAX ? INT_MAX : (int32_t)d;
}

} // namespace

tagKZRECT SWF_TimelineBox(const SWF_Timeline& t)
{
    return tagKZRECT{Trunc(t.minX), Trunc(t.minY), Trunc(t.maxX), Trunc(t.maxY)};
}

tagKZRECT SWF_FrameBox(const SWF_TimelineFrame& f)
{
    return tagKZRECT{Trunc(f.minX), Trunc(f.minY), Trunc(f.maxX), Trunc(f.maxY)};
}

void CSprite::ClearSWFData()
{
    for (int i = 0; i < m_numSWFItems; ++i)
        SWF_FreeItem(m_ppSWFItems[i]);
    delete[] m_ppSWFItems;
    delete m_pSWFTimeline;
    m_ppSWFItems = nullptr;
    m_numSWFItems = 0;
    m_pSWFTimeline = nullptr;
}

void CSprite::SetupSWFCollisionMasks(const uint8_t* const* blobs, const int* lengths, int count)
{
    FreeMask();
    if (count <= 0 || !m_precise)
        return;
    const int64_t size64 = (int64_t)m_width * m_height;
    if (m_width < 0 || m_height < 0 || size64 > INT32_MAX)
        return;
    const int size = (int)size64;
    m_pMasks = (CMask*)MemoryManager::Alloc(sizeof(CMask) * (size_t)count, __FILE__, __LINE__, true);
    if (!m_pMasks)
        return;
    m_numMasks = count;
    m_maskCreated = true;
    for (int m = 0; m < count; ++m) {
        CMask& mask = m_pMasks[m];
        mask.m_size = size;
        mask.m_pMaskData = (uint8_t*)MemoryManager::Alloc(size > 0 ? (size_t)size : 1, __FILE__, __LINE__, true);
        if (!mask.m_pMaskData) {
            dbg_csol->Output("Vector sprite: no memory for mask %d of %d x %d\n", m, m_width, m_height);
            FreeMask();
            return;
        }
        // Each byte is a run: (c & 127) + 1 mask bytes of value c >> 7; runs past the end of
        // the mask are dropped.
        int at = 0;
        for (int i = 0; i < lengths[m] && at < size; ++i) {
            const uint8_t c = blobs[m][i];
            const int run = (c & 127) + 1;
            for (int k = 0; k < run && at < size; ++k)
                mask.m_pMaskData[at++] = (uint8_t)(c >> 7);
        }
    }
}

void CSprite::InstallSWF(SWF_Parsed& parsed, int xorig, int yorig)
{
    ClearSWFData();
    m_numSWFItems = (int32_t)parsed.items.size();
    m_ppSWFItems = new SWF_Item*[parsed.items.empty() ? 1 : parsed.items.size()];
    for (size_t i = 0; i < parsed.items.size(); ++i)
        m_ppSWFItems[i] = parsed.items[i];
    parsed.items.clear();
    m_pSWFTimeline = parsed.timeline;
    parsed.timeline = nullptr;
    const SWF_Timeline& t = *m_pSWFTimeline;

    if (t.numMasks > 0) {
        m_width = t.maskWidth;
        m_height = t.maskHeight;
        if (!m_swfFromRecord)
            m_precise = true;
        SetupSWFCollisionMasks(parsed.maskBlobs.data(), parsed.maskLengths.data(), (int)parsed.maskBlobs.size());
    } else {
        m_width = Trunc(t.maxX);
        m_height = Trunc(t.maxY);
        if (!m_swfFromRecord)
            m_precise = false;
    }
    if (!m_swfFromRecord) {
        m_bboxMode = BBOX_MODE_AUTOMATIC;
        m_preload = true;
    }
    // A record's sprite that is not precise keeps the box and origin the record gave it.
    if (m_swfFromRecord && !m_precise) {
        xorig = m_xOrigin;
        yorig = m_yOrigin;
    } else {
        m_bbox = SWF_TimelineBox(t);
        m_xOrigin = xorig;
        m_yOrigin = yorig;
    }
    int32_t radius = 0;
    for (int32_t x : {m_bbox.left, m_bbox.right})
        for (int32_t y : {m_bbox.top, m_bbox.bottom}) {
            const int32_t d = TruncatedDistance((int64_t)x - xorig, (int64_t)y - yorig);
            radius = d > radius ? d : radius;
        }
    m_maxRadius = radius;
    m_numb = t.numFrames;
    m_transparent = true;
}

bool CSprite::BuildSWFData(const uint8_t* data, int length, int xorig, int yorig, std::string* error)
{
    std::string why = "no vector data";
    SWF_Parsed parsed;
    if (!data || !SWF_Read(data, length > 0 ? (size_t)length : 0, parsed, why)) {
        if (error)
            *error = why;
        return false;
    }
    InstallSWF(parsed, xorig, yorig);
    return true;
}

bool CSprite::LoadFromKZSFile(const char* path, int xorig, int yorig)
{
    if (!path)
        return false;
    int length = 0;
    char* file = LoadSave::SaveFileExists(path) ? LoadSave::ReadSaveFile(path, &length)
                                                : LoadSave::ReadBundleFile(path, &length);
    if (!file)
        return false;
    // NOTE: the data is read whole before the sprite changes, so a bad file leaves it as it
    // was; the masks are unpacked from the file's bytes, so it is freed only afterwards.
    SWF_Parsed parsed;
    std::string error;
    const bool ok = SWF_Read((const uint8_t*)file, length > 0 ? (size_t)length : 0, parsed, error);
    if (ok) {
        Clear();
        m_kind = SPRITE_KIND_VECTOR;
        InstallSWF(parsed, xorig, yorig);
    } else {
        rel_csol->Output("ERROR: vector sprite file \"%s\": %s\n", path, error.c_str());
    }
    MemoryManager::Free(file);
    return ok;
}
