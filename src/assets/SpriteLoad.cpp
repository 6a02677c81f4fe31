// The "SPRT" record of one sprite. Fifteen words open it (name, size, box, flags, origin and
// the frame count, -1 for the typed layout); the typed layout adds the kind and, in the new
// format, the playback speed and its type. Skeleton and vector sprites then hand their data
// on; bitmap sprites list one texture-page entry per frame and their packed masks.
//
// The record is outside input: every size, offset and length is checked against the loaded
// file before anything is read, and a bad record fails with a message naming the sprite and
// the field.

#include "assets/Sprite.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "platform/DataFile.h"
#include "particles/Skeleton.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Size of a texture-page entry in the file.
constexpr uint64_t PAGE_ENTRY_SIZE = 22;
constexpr int32_t SKELETON_FRAMES = 0x7FFFFFFF;

// The entry arrays of data-file sprites. They live as long as the loaded file, so that copies
// of a sprite can share them whatever happens to the sprite.
std::vector<std::unique_ptr<KZTPageEntry*[]>> s_wadEntryArrays;

// Reads the record at a file offset; every read is checked against the file first.
class CSpriteRecord {
public:
    CSpriteRecord(const CSprite* sprite, uint32_t at) : m_sprite(sprite), m_at(at) {}

    // True when n bytes from byte pos of the record lie inside the file; else reports field.
    bool Need(uint64_t pos, uint64_t n, const char* field)
    {
        if (m_at != 0 && m_at + pos <= UINT32_MAX && WAD_Span((uint32_t)(m_at + pos), n))
            return true;
        return Fail("%s runs past the end of the file", field);
    }
    int32_t Word(uint64_t pos) const { return WAD_Int(g_pWADBaseAddress + m_at + pos); }
    float Float(uint64_t pos) const { return WAD_Float(g_pWADBaseAddress + m_at + pos); }
    const uint8_t* At(uint64_t pos) const { return g_pWADBaseAddress + m_at + pos; }
    // Bytes from byte pos of the record to the end of the file.
    uint64_t Left(uint64_t pos) const
    {
        const uint64_t file = (uint64_t)(g_pWADEndAddress - g_pWADBaseAddress);
        return m_at + pos < file ? file - (m_at + pos) : 0;
    }

    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[256];
        va_list args;
        va_start(args, fmt);
        vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        rel_csol->Output("ERROR: SPRT chunk: sprite %d \"%s\": %s\n", m_sprite->m_index,
                         m_sprite->m_pName ? m_sprite->m_pName : "", text);
        return false;
    }

private:
    const CSprite* m_sprite;
    uint64_t m_at;
};

} // namespace

void Sprite_FreeWADEntries() { s_wadEntryArrays.clear(); }

bool CSprite::LoadFromChunk(const KZSprite* record, const uint8_t* base)
{
    Clear();
    CSpriteRecord r(this, WAD_OffsetOf((const uint8_t*)record));
    if (!r.Need(0, 60, "the record"))
        return false;
    m_width = r.Word(4);
    m_height = r.Word(8);
    m_bbox.left = r.Word(12);
    m_bbox.right = r.Word(16);
    m_bbox.bottom = r.Word(20);
    m_bbox.top = r.Word(24);
    m_transparent = r.Word(28) != 0;
    m_smooth = r.Word(32) != 0;
    m_preload = r.Word(36) != 0;
    m_bboxMode = r.Word(40);
    m_precise = r.Word(44) != 0;
    m_xOrigin = r.Word(48);
    m_yOrigin = r.Word(52);
    m_numb = r.Word(56);
    if (m_width < 0 || m_height < 0)
        return r.Fail("size %d x %d is negative", m_width, m_height);
    if (m_numb < -1)
        return r.Fail("frame count %d is below -1", m_numb);

    uint64_t pos = 60;
    if (m_numb == -1) {
        if (!r.Need(60, 8, "the kind"))
            return false;
        m_kind = r.Word(64);
        m_numb = 0;
        pos = 68;
        if (g_isTolvar) {
            if (!r.Need(pos, 8, "the playback speed"))
                return false;
            m_playbackSpeed = r.Float(pos);
            m_playbackSpeedType = r.Word(pos + 4);
            pos += 8;
        }
        if (m_kind == SPRITE_KIND_SKELETON) {
            if (!r.Need(pos, 24, "the skeleton header"))
                return false;
            const uint32_t jsonLength = (uint32_t)r.Word(pos + 4), atlasLength = (uint32_t)r.Word(pos + 8);
            const uint32_t textureBytes = (uint32_t)r.Word(pos + 12);
            const int32_t textureWidth = r.Word(pos + 16), textureHeight = r.Word(pos + 20);
            // Texts or an image that run past the file leave the sprite without skeleton data.
            const uint64_t size = (uint64_t)jsonLength + atlasLength + textureBytes;
            const bool fits = r.Left(pos + 24) >= size;
            if (!fits)
                rel_csol->Output("ERROR: SPRT chunk: sprite %d \"%s\": the skeleton data runs past the end of the "
                                 "file\n", m_index, m_pName ? m_pName : "");
            m_pSkeletonSprite = new CSkeletonSprite(fits ? (const char*)r.At(pos + 24) : nullptr, jsonLength,
                                                    atlasLength, textureBytes, textureWidth, textureHeight);
            m_numb = SKELETON_FRAMES;
            return true;
        }
        if (m_kind == SPRITE_KIND_VECTOR) {
            if (!r.Need(pos, 4, "the vector data"))
                return false;
            const uint64_t left = r.Left(pos + 4);
            m_swfFromRecord = true;
            std::string error;
            if (!BuildSWFData(r.At(pos + 4), left > INT32_MAX ? INT32_MAX : (int)left, m_xOrigin, m_yOrigin, &error))
                return r.Fail("vector data: %s", error.c_str());
            return true;
        }
        if (m_kind != SPRITE_KIND_BITMAP)
            return true;
    }

    if (g_isTolvar && m_numb == 0) {
        if (!r.Need(pos, 4, "the frame count"))
            return false;
        m_numb = r.Word(pos);
        pos += 4;
        if (m_numb < 0)
            return r.Fail("frame count %d is negative", m_numb);
    }
    if (!r.Need(pos, 4 * (uint64_t)m_numb + 4, "the frame list"))
        return false;
    s_wadEntryArrays.emplace_back(new KZTPageEntry*[(size_t)m_numb]());
    m_ppTPE = s_wadEntryArrays.back().get();
    for (int32_t i = 0; i < m_numb; ++i) {
        const uint32_t entry = (uint32_t)r.Word(pos + 4 * (uint64_t)i);
        if (entry == 0)
            continue;
        uint8_t* place = WAD_Writable(WAD_At(entry, PAGE_ENTRY_SIZE));
        if (!place)
            return r.Fail("frame %d: texture-page entry offset %u lies outside the file", i, entry);
        m_ppTPE[i] = (KZTPageEntry*)place;
    }
    pos += 4 * (uint64_t)m_numb;
    const int32_t masks = r.Word(pos);
    pos += 4;
    if (masks >= 1) {
        const uint64_t rowBytes = ((uint64_t)m_width + 7) / 8;
        if ((uint64_t)m_width * (uint64_t)m_height > INT32_MAX)
            return r.Fail("masks of %d x %d pixels are too large", m_width, m_height);
        if (!r.Need(pos, (uint64_t)masks * m_height * rowBytes, "the collision masks"))
            return false;
        m_numWADMasks = masks;
        m_pWADMasks = r.At(pos);
        m_sepMasks = masks == m_numb;
    }
    ComputeMaxRadius();
    return true;
}
