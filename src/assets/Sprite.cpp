// The sprite record: construction, reset, copies, the collision box and the max radius that
// culling uses. Textures, local page entries and frame bitmaps are in SpriteFrames.cpp, the
// "SPRT" record in SpriteLoad.cpp, masks and precise tests in SpriteMask.cpp and
// SpriteCollision.cpp.

#include "assets/Sprite.h"

#include "assets/SpriteVector.h"
#include "particles/Skeleton.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

// ceil(sqrt(a^2 + b^2)): the squares exact (in double, so no field value overflows), the root in
// single precision.
int32_t CornerDistance(int32_t a, int32_t b)
{
    const double sum = (double)a * a + (double)b * b;
    const float r = ceilf(sqrtf((float)sum));
    return r < (float)INT_MAX ? (int32_t)r : INT_MAX;
}

// Differences of sprite fields without overflow (a corner beyond the int range is clamped).
int32_t Diff(int32_t a, int32_t b)
{
    const int64_t d = (int64_t)a - b;
    return d > INT_MAX ? INT_MAX : (d < INT_MIN ? INT_MIN : (int32_t)d);
}

} // namespace

CSprite::CSprite() { Clear(); }

CSprite::~CSprite() { Clear(); }

void CSprite::Free(CSprite* sprite) { delete sprite; }

int CSprite::FrameIndex(int frame) const
{
    if (m_numb <= 0)
        return 0;
    int f = frame % m_numb;
    return f < 0 ? f + m_numb : f;
}

void CSprite::Clear()
{
    if (m_kind == SPRITE_KIND_VECTOR)
        ClearSWFData();
    delete m_pSkeletonSprite;
    m_pSkeletonSprite = nullptr;
    FreeBitmaps();
    m_numb = 0;
    m_bbox = tagKZRECT{};
    m_transparent = true;
    m_smooth = false;
    m_preload = true;
    m_precise = true;
    m_bboxMode = BBOX_MODE_AUTOMATIC;
    m_width = m_height = 1;
    m_xOrigin = m_yOrigin = 0;
    // Entries in the loaded file are not ours to free.
    m_ppTPE = nullptr;
    FreeMask();
    // NOTE: the packed masks go too: kept, they would be unpacked at the next test with the
    // size of whatever fills the sprite next and read past their data.
    m_numWADMasks = 0;
    m_pWADMasks = nullptr;
    m_swfFromRecord = false;
    m_numSWFItems = 0;
    m_ppSWFItems = nullptr;
    m_pSWFTimeline = nullptr;
    m_kind = SPRITE_KIND_BITMAP;
}

void CSprite::Assign(const CSprite* source)
{
    // NOTE: assigning a sprite to itself would clear the source before copying it.
    if (!source || source == this || source->m_kind == SPRITE_KIND_VECTOR || source->m_kind == SPRITE_KIND_SKELETON)
        return;
    Clear();
    m_width = source->m_width;
    m_height = source->m_height;
    m_bbox = source->m_bbox;
    m_transparent = source->m_transparent;
    m_smooth = source->m_smooth;
    m_preload = source->m_preload;
    m_bboxMode = source->m_bboxMode;
    m_precise = source->m_precise;
    m_xOrigin = source->m_xOrigin;
    m_yOrigin = source->m_yOrigin;
    m_numb = source->m_numb;
    m_maxRadius = source->m_maxRadius;
    // The data file's entry arrays live as long as the loaded file, so they can be shared.
    if (source->DrawsFromWADEntries())
        m_ppTPE = source->m_ppTPE;
    CopyBitmaps(source);
    InitTexture();
    if (source->m_ppTPE == nullptr || source->m_ownsLocalTPE)
        InitLocalTPE();
    CreateMask();
}

CSprite* CSprite::SetBoundingBox(const tagKZRECT& rect)
{
    if (m_bboxMode == BBOX_MODE_MANUAL)
        m_bbox = rect;
    return this;
}

void CSprite::SetBoundingBoxMode(int mode)
{
    if (mode < BBOX_MODE_AUTOMATIC || mode > BBOX_MODE_MANUAL || mode == m_bboxMode)
        return;
    m_bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::ComputeMaxRadius()
{
    const int32_t ox = m_xOrigin, oy = m_yOrigin;
    const int32_t rx = Diff(m_width, ox), by = Diff(m_height, oy);
    int32_t r = CornerDistance(ox, oy);
    for (int32_t d : {CornerDistance(oy, rx), CornerDistance(ox, by), CornerDistance(by, rx)})
        r = d > r ? d : r;
    m_maxRadius = r;
}

void CSprite::ComputeBoundingBox()
{
    ComputeMaxRadius();
    if (m_bboxMode == BBOX_MODE_MANUAL)
        return;
    if (m_bboxMode == BBOX_MODE_FULL || !m_transparent) {
        m_bbox = tagKZRECT{0, 0, m_width - 1, m_height - 1};
        return;
    }
    if (m_numb <= 0) {
        m_bbox = tagKZRECT{};
        return;
    }
    if (m_kind == SPRITE_KIND_VECTOR) {
        if (m_pSWFTimeline)
            m_bbox = SWF_TimelineBox(*m_pSWFTimeline);
        return;
    }
    // Frames on texture pages and skeletons keep their box.
    if (m_numBitmaps > 0)
        m_bbox = FrameBitmapsBox();
}

void CSprite::SetCollisionChecking(bool precise)
{
    if (precise == m_precise)
        return;
    m_precise = precise;
    if (m_kind == SPRITE_KIND_BITMAP)
        CreateMask();
}
