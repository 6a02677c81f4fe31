// Backgrounds: images that rooms, scripts and tilemaps draw. They come from the data file's
// "BGND" chunk (drawn through a texture-page entry in the loaded file) or are made at run time
// from image files, URLs, colours, gradients, bitmaps and copies (kept in memory as a CBitmap32
// with a texture and a local page entry of their own). In the new format a background may also
// describe a tile set: the grid of tiles cut from its image that tilemaps index.
#pragma once

#include <cstdint>

class CBitmap32;
class IBitmap;
struct HTTP_REQ_CONTEXT;
struct KZTPageEntry;

// A "BGND" record as it lies in the data file (the tile table follows it).
struct KZBackground {
    uint32_t name;
    uint32_t transparent, smooth, preload;
    uint32_t entry;
    uint32_t tileVersion;
    int32_t tileWidth, tileHeight, borderX, borderY, tileColumns, framesPerTile, tileCount;
    uint32_t unused;
    uint8_t frameTime[8]; // int64, read unaligned
};
static_assert(sizeof(KZBackground) == 64);

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Resets, then reads a record whose fields have been checked against the file; the entry
    // stays in the file (not local), the tile table is copied; no bitmap, no texture.
    bool LoadFromChunk(const KZBackground* record, const uint8_t* base);
    // Reads a file from the save area, else the bundle, and decodes it; true in every case
    // (the texture is freed first; a file that does not decode leaves the background empty).
    bool LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // Decodes by signature (JPEG, GIF, PNG); false after "Failed to decode background data in
    // <name>" on the debug console.
    bool LoadFromFileData(const char* name, const uint8_t* data, int length, bool transparent, bool smooth,
                          bool preload, bool keepAlpha);
    // One format each; false when the data do not decode.
    bool LoadFromJPEGData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload, bool keepAlpha);
    bool LoadFromGIFData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload, bool keepAlpha);
    bool LoadFromPNGData(const uint8_t* data, int length, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // The image from 32-bit pixels in memory.
    bool LoadFromData(const uint32_t* pixels, int width, int height, bool transparent, bool smooth, bool preload,
                      bool keepAlpha);
    // The in-memory image, texture and local entry from a platform bitmap; an image larger than
    // the maximum texture size becomes an opaque red one of the clamped size.
    void CreateFromBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // A w x h image of a script colour.
    void CreateColor(int w, int h, uint32_t colour, bool preload);
    // A w x h two-colour gradient of a kind (eGradient_*).
    void CreateGradient(int w, int h, uint32_t colour1, uint32_t colour2, int kind, bool preload);
    // Takes each pixel's alpha from the other's image (both must hold one).
    void SetAlphaFromBackground(const CBackground* other);
    // A new texture from the image (-1 without one), preloaded by the flag.
    void InitTexture();
    // A local entry over the image's texture; nothing for a shared entry or without an image.
    void InitLocalTPE();
    void FreeTexture();
    // The entry's handle when there is an entry, else the texture id.
    int GetTexture() const;
    // A new 24-bit copy of the image (the caller owns it); null without an image.
    IBitmap* GetBitmap24() const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool GetTransparent() const { return m_transparent; }
    bool Smooth() const { return m_smooth; }
    bool GetPreload() const { return m_preload; }
    // Becomes a copy of source (sharing its entry when that lies in the data file).
    void Assign(const CBackground* source);
    // Grabs the pixels of a data-file background back from its page into an image of the
    // untrimmed size; false when it has an image already, no entry, or the grab fails.
    bool GenerateBitmapData();
    // Frees the image, a local entry, the texture and the tile table; size, flags and tile
    // geometry become 0.
    void Clear();
    static void Free(CBackground* background) { delete background; }

    // Drawing, through the entry when there is one, else the texture; angles in degrees, the
    // origin at the top-left.
    void DrawSimple(float x, float y);
    void Draw(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Nothing when w or h is not positive, or the background has no size.
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left, float top,
                   float width, float height, uint32_t colour, float alpha);

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_transparent = false;
    bool m_smooth = false;
    bool m_preload = false;
    int32_t m_texture = -1;
    CBitmap32* m_pBitmap = nullptr;    // owned
    KZTPageEntry* m_pTPE = nullptr;
    bool m_localTPE = false;           // the entry is ours to free
    // The tile-set block.
    int32_t m_tileWidth = 0;     // one tile's size in pixels
    int32_t m_tileHeight = 0;
    int32_t m_borderX = 0;       // border pixels left and right of every tile in the image
    int32_t m_borderY = 0;       // above and below
    int32_t m_tileColumns = 0;   // tiles per row of the image
    int32_t m_framesPerTile = 0; // animation frames of every tile
    int32_t m_tileCount = 0;
    int64_t m_frameTime = 0;     // one animation frame, in microseconds
    uint32_t* m_pTileTable = nullptr; // owned: tile count x frames per tile image-cell numbers

private:
    // Frees a local entry; forgets a shared one.
    void DropEntry();
};

// The number of slots.
int Background_Number();
// True when index names a slot that holds a background.
bool Background_Exists(int index);
// The slot's background; null out of range or for an empty slot.
CBackground* Background_Data(int index);
// The slot's name; "<undefined>" when it holds no background.
const char* Background_Name(int index);
// The index of the first background of that name (exact); -1 when none.
int Background_Find(const char* name);
// Appends a background loaded from a save-area or bundle file, or (for an http:// or https://
// name) an empty one that a download fills later; its id. -1 for a missing file or one that
// does not decode.
int Background_Add(const char* name, bool transparent, bool smooth, bool preload);
// Loads a file or URL into a slot (an empty slot gets a background first); 1, or 0 for a bad
// id, a URL (loaded later), a missing file or one that does not decode (the old image stays).
int Background_Replace(int index, const char* name, bool transparent, bool smooth, bool preload);
// The same keeping the image's alpha.
int Background_Add_Alpha(const char* name, bool preload);
int Background_Replace_Alpha(int index, const char* name, bool preload);
// Appends a new empty background named "__newbackground<index>"; its index, -1 when the table
// cannot grow.
int Background_AddEmpty();
// Appends an in-memory copy of a background; -1 when it does not exist.
int Background_Duplicate(int index);
// Makes dest a copy of source; false unless source exists and dest is in range.
bool Background_Assign(int dest, int source);
// Frees a background; its slot stays empty. False when it does not exist.
bool Background_Delete(int index);
// Empties the table (start of every data load).
void Background_Init();
// The "BGND" reader; false (after a message) for a malformed chunk.
bool Background_Load(const uint8_t* body, int size, const uint8_t* base);
// Textures and local entries of the backgrounds that hold an image (graphics start).
void Background_InitTextures();
// Frees every background's texture.
void Background_FreeTextures();
// Frees every background and the slot arrays.
void Background_Free();
// Completion and clean-up of a URL load: the image-loaded event's map; the request record.
int ASYNCFunc_BackgroundAdd(HTTP_REQ_CONTEXT* request, void* record, int* mapId);
void ASYNCFunc_BackgroundCleanup(HTTP_REQ_CONTEXT* request);
// Shutdown.
void FINALIZE_Background();
