// Hand-made data files for the sprite tests: "SPRT" records written word by word into a buffer
// that becomes the loaded file, with packed masks drawn as text ('#' solid, '.' clear).
#pragma once

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/Bitmap32.h"
#include "support/ErrorLines.h"
#include "support/HandFile.h"

#include <cstring>
#include <string>
#include <vector>

// One mask or frame drawn as rows of text.
using Art = std::vector<std::string>;

// The packed form of a mask: rows of ceil(width / 8) bytes, the leftmost pixel in bit 7.
inline std::vector<uint8_t> PackMask(const Art& rows)
{
    std::vector<uint8_t> out;
    for (const std::string& row : rows) {
        std::vector<uint8_t> bytes((row.size() + 7) / 8, 0);
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] == '#')
                bytes[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// A hand-made file image that starts with a container head, so that no record lies at offset 0.
// Load makes it the loaded file (the buffer must not grow afterwards).
class SpriteFile : public HandFile {
public:
    SpriteFile() { Bytes({'F', 'O', 'R', 'M', 0, 0, 0, 0}); }
    ~SpriteFile() { WAD_SetFile(nullptr, 0); }
    SpriteFile(const SpriteFile&) = delete;
    SpriteFile& operator=(const SpriteFile&) = delete;

    // A 22-byte texture-page entry (padded to 24) of a w x h image on page 0.
    uint32_t Entry(int w, int h)
    {
        const uint32_t at = Here();
        const int16_t fields[12] = {0, 0, (int16_t)w, (int16_t)h, 0, 0, (int16_t)w, (int16_t)h, (int16_t)w, (int16_t)h,
                                    0, 0};
        for (int16_t f : fields)
            Bytes({(uint8_t)f, (uint8_t)(f >> 8)});
        return at;
    }
    void Truncate(uint32_t size) { m_bytes.resize(size); }
    void Load()
    {
        Patch(4, Here() - 8);
        WAD_SetFile(m_bytes.data(), (int)m_bytes.size());
    }
    const uint8_t* At(uint32_t off) const { return m_bytes.data() + off; }
};

// What a hand-made "SPRT" record holds.
struct SpriteFields {
    std::string name = "spr";
    int w = 32, h = 32;
    tagKZRECT bbox{0, 0, 31, 31};
    int ox = 0, oy = 0;
    bool precise = true;
    int frameWord = 1;         // the word at 56: the frame count, or -1 for the typed layout
    int kind = 0;              // typed layout only
    float speed = 30.0f;       // typed layout in the new format only
    int speedType = 0;
    int extraFrameWord = -1;   // when >= 0, written as the frame count after the head
    std::vector<uint32_t> entries; // entry offsets; empty: one 0 per frame
    std::vector<Art> masks;
};

// Writes a record; its offset. Offsets 12..24 hold the box as left, right, bottom, top.
inline uint32_t PutSprite(SpriteFile& f, const SpriteFields& s, bool newFormat)
{
    const uint32_t name = f.Text(s.name);
    const uint32_t at = f.Word(name);
    for (int v : {s.w, s.h, s.bbox.left, s.bbox.right, s.bbox.bottom, s.bbox.top, 1, 0, 1, 0, s.precise ? 1 : 0, s.ox,
                  s.oy, s.frameWord})
        f.Word((uint32_t)v);
    int frames = s.frameWord;
    if (s.frameWord == -1) {
        f.Word(0);
        f.Word((uint32_t)s.kind);
        if (newFormat) {
            f.Float(s.speed);
            f.Word((uint32_t)s.speedType);
        }
        frames = 0;
    }
    if (s.extraFrameWord >= 0) {
        f.Word((uint32_t)s.extraFrameWord);
        frames = s.extraFrameWord;
    }
    for (int i = 0; i < frames; ++i)
        f.Word(i < (int)s.entries.size() ? s.entries[(size_t)i] : 0);
    f.Word((uint32_t)s.masks.size());
    for (const Art& m : s.masks)
        f.Bytes(PackMask(m));
    while (f.Here() % 4)
        f.Bytes({0});
    return at;
}

// A bitmap sprite of the older layout whose masks are drawn (all of one size); its record.
inline SpriteFields MaskSprite(const std::vector<Art>& masks, int frames, int ox = 0, int oy = 0)
{
    SpriteFields s;
    s.w = (int)masks[0][0].size();
    s.h = (int)masks[0].size();
    s.bbox = tagKZRECT{0, 0, s.w - 1, s.h - 1};
    s.ox = ox;
    s.oy = oy;
    s.frameWord = frames;
    s.masks = masks;
    return s;
}

// Gives a sprite frame bitmaps (as the run-time loaders do) and its size from the first.
inline void GiveFrames(CSprite& s, std::vector<CBitmap32*> frames)
{
    s.Clear();
    s.m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*) * frames.size(), __FILE__, __LINE__, true);
    for (size_t i = 0; i < frames.size(); ++i)
        s.m_ppBitmaps[i] = frames[i];
    s.m_numBitmaps = s.m_numb = (int)frames.size();
    s.m_width = frames[0]->GetWidth();
    s.m_height = frames[0]->GetHeight();
}
