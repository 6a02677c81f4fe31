// The glyph cache of a run-time FreeType font: one texture cut into a grid of equal cells, each
// holding the rendered image of one glyph. Glyphs are rendered into the cell filled longest ago;
// a cell used by quads of the current frame is only reused after the batch was drawn.
#pragma once

#include <cstdint>

struct FT_FaceRec_;
struct KZGlyph2;
class Texture;

// Width and height of every new cache texture; fonts made earlier keep theirs.
extern int g_nFontTextureSize;

struct KZFTGlyphCacheCell {
    KZFTGlyphCacheCell* next = nullptr; // towards the tail
    KZFTGlyphCacheCell* prev = nullptr; // towards the head
    KZGlyph2* glyph = nullptr;          // the glyph whose image it holds, or null
    int x = 0, y = 0;                   // in the texture
    int frame = -1;                     // the frame the glyph was last looked up in
};

class KZFTGlyphCache {
public:
    KZFTGlyphCache() = default;
    ~KZFTGlyphCache() { Free(); }
    KZFTGlyphCache(const KZFTGlyphCache&) = delete;
    KZFTGlyphCache& operator=(const KZFTGlyphCache&) = delete;

    // Makes a w x h texture of clear white pixels (enlarged when it would hold fewer than two
    // cells) and its empty cells for the face's size. False, with nothing made, when two cells
    // do not fit the largest texture.
    bool Init(int w, int h, int unused, FT_FaceRec_* face);
    // Renders the glyph into the tail cell, which becomes the head, and returns it; the cell's
    // previous glyph is no longer cached.
    KZFTGlyphCacheCell* GetLRUSlot(KZGlyph2* glyph, int frame);
    // Forgets the texture (freed by its owner): cells still take glyphs, without pixels.
    void DropTexture();
    // Deletes the cells and forgets the texture (the font owns it); the face is not touched.
    void Free();

    int TextureId() const { return m_Texture; }
    int CellCount() const { return m_CellCount; }
    int CellWidth() const { return m_CellWidth; }
    int CellHeight() const { return m_CellHeight; }
    KZFTGlyphCacheCell* Head() const { return m_pHead; }
    KZFTGlyphCacheCell* Tail() const { return m_pTail; }
    FT_FaceRec_* Face() const { return m_Face; }
    void SetFace(FT_FaceRec_* face) { m_Face = face; }

private:
    // Clears the cell and copies the glyph's bitmap into it, clipped to the cell.
    void Render(const KZFTGlyphCacheCell& cell, uint16_t code);

    KZFTGlyphCacheCell* m_pHead = nullptr;
    KZFTGlyphCacheCell* m_pTail = nullptr;
    Texture* m_pTexture = nullptr; // the back-end texture holding the CPU-side pixels
    int m_Texture = -1;
    int m_CellCount = 0;
    FT_FaceRec_* m_Face = nullptr;
    int m_CellWidth = 0, m_CellHeight = 0;
    int m_TextureWidth = 0, m_TextureHeight = 0;
    int m_MarginX = 2, m_MarginY = 2;
    KZFTGlyphCacheCell* m_pCells = nullptr; // all cells, in creation order
};
