// Sprite fonts: the glyphs are the frames of a sprite, one character per frame in the order of a
// UTF-8 text, with a blank added when the text has none. A proportional font advances by each
// frame's own horizontal extent, any other by the sprite's width; both add a separation.
#include "assets/FontWZ.h"

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "core/Utf8.h"
#include "render/TextureTable.h"

#include <algorithm>

namespace {

// Left and right of a frame's horizontal extent: its page entry's stored part (the trimmed
// image), else the frame bitmap's box.
void FrameExtent(const CSprite* sprite, int frame, int& left, int& right)
{
    if (sprite->m_ppTPE && sprite->m_ppTPE[frame]) {
        left = sprite->m_ppTPE[frame]->xOffset;
        right = left + sprite->m_ppTPE[frame]->cropWidth;
        return;
    }
    int* box = sprite->GetBoundingBoxImg(frame);
    left = box[0];
    right = box[2];
    MemoryManager::Free(box);
}

// The 16-bit codes of a UTF-8 text's characters.
std::vector<uint16_t> TextCodes(const char* characters)
{
    std::vector<uint16_t> codes;
    for (const char* p = characters; p && *p;) {
        const uint32_t c = utf8_extract_char(&p);
        if (c == 0)
            break;
        // NOTE: glyph codes are 16-bit: a character above U+FFFF stands as U+FFFD.
        codes.push_back(c > 0xFFFF ? 0xFFFD : (uint16_t)c);
    }
    return codes;
}

} // namespace

bool sortGlyphs(const KZGlyph2* a, const KZGlyph2* b) { return a->code < b->code; }

CFontWZ::CFontWZ(int sprite, const char* characters, bool proportional, int separation)
    : CFontWZ(sprite, TextCodes(characters), proportional, separation)
{
}

CFontWZ::CFontWZ(int sprite, const std::vector<uint16_t>& codes, bool proportional, int separation)
{
    Clear();
    const CSprite* s = Sprite_Data(sprite);
    if (!s)
        return;
    m_Sprite = sprite;
    const int frames = std::max(0, s->m_numb);
    const int count = std::min<int>((int)codes.size(), frames);
    const bool addBlank = std::find(codes.begin(), codes.end(), 32) == codes.end();
    std::vector<KZGlyph2> glyphs;
    for (int i = 0; i < count + (addBlank ? 1 : 0); ++i) {
        int left = 0, right = s->m_width;
        if (proportional && i < frames)
            FrameExtent(s, i, left, right);
        // In 64 bits (the separation is any int), then held to the glyph's 16-bit advance.
        const int64_t wide = proportional ? (int64_t)separation + right - left : (int64_t)separation + s->m_width;
        const int shift = (int)std::clamp<int64_t>(wide, INT16_MIN, INT16_MAX);
        const int offset = proportional ? -left : 0;
        glyphs.push_back({i < count ? codes[(size_t)i] : (uint16_t)32, 0, 0, (int16_t)i, (int16_t)s->m_height,
                          (int16_t)shift, (int16_t)offset, 0});
    }
    if (addBlank) {
        int widest = -999;
        for (int i = 0; i < count; ++i)
            if (glyphs[(size_t)i].code != 32)
                widest = std::max<int>(widest, glyphs[(size_t)i].shift);
        glyphs.back().shift = (int16_t)widest;
    }
    std::vector<const KZGlyph2*> records;
    for (const KZGlyph2& g : glyphs)
        records.push_back(&g);
    std::stable_sort(records.begin(), records.end(), sortGlyphs);
    OwnGlyphs(records);
    TakeHeightFromGlyphs();
    if (!m_Glyphs.empty()) {
        m_First = m_Glyphs.front()->code;
        m_Last = m_First + (int)m_Glyphs.size();
    }
}
