// Sprites: the engine's animated image resource. A sprite is a sequence of frames of one size,
// an origin, a collision box and, for precise collision, one collision mask per frame (or one
// for all). Bitmap sprites (kind 0) from the data file draw their frames from texture-page
// entries in the loaded file; sprites made at run time hold each frame as a CBitmap32 with a
// texture and a local page entry of their own. Kind 1 is a vector sprite, kind 2 a skeleton.
//
// This header also holds the sprite table: every sprite lives in one global table, named by
// its index and found by name.
#pragma once

#include "core/KZRect.h"
#include "render/Draw3D.h"

#include <cstdint>
#include <string>

class CBitmap32;
class CSkeletonSprite;
class IBitmap;
class IBitmapLoader;
struct HTTP_REQ_CONTEXT;
struct KZTPageEntry;
struct SWF_Bitmap;
struct SWF_GradientFillStyleData;
struct SWF_Item;
struct SWF_Parsed;
struct SWF_Timeline;
struct SWF_TimelineObject;
struct kzMatrix;

// Sprite kinds.
enum {
    SPRITE_KIND_BITMAP = 0,
    SPRITE_KIND_VECTOR = 1,
    SPRITE_KIND_SKELETON = 2,
};

// Bbox modes.
enum {
    BBOX_MODE_AUTOMATIC = 0,
    BBOX_MODE_FULL = 1,
    BBOX_MODE_MANUAL = 2,
};

// Mask kinds of sprite_collision_mask.
enum {
    MASK_KIND_PRECISE = 0,
    MASK_KIND_RECTANGLE = 1,
    MASK_KIND_ELLIPSE = 2,
    MASK_KIND_DIAMOND = 3,
};

// One collision mask: a byte per frame pixel (0 or 1), rows of the sprite's width.
struct CMask {
    int m_size = 0;
    uint8_t* m_pMaskData = nullptr;
};

// A sprite record of the "SPRT" chunk (the layout is read field by field, see LoadFromChunk).
struct KZSprite;

class CSprite {
public:
    // An empty bitmap sprite: no frames, separate masks, playback speed 30 per second.
    CSprite();
    // Clears the sprite.
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;
    // Deletes a sprite; accepts null.
    static void Free(CSprite* sprite);

    // Back to the empty state; the index and name are kept.
    void Clear();
    // Makes this sprite a copy of a bitmap sprite (nothing for a vector or skeleton source).
    void Assign(const CSprite* source);

    // Reads one "SPRT" record at its place in the loaded file. False, with a message naming
    // the chunk, the sprite and the field, when the record does not fit the file.
    bool LoadFromChunk(const KZSprite* record, const uint8_t* base);

    // The textures of the frame bitmaps (released first); nothing for texture-page sprites.
    void InitTexture();
    // One local page entry per frame bitmap, covering its texture.
    void InitLocalTPE();
    // Releases the textures of the frame bitmaps.
    void FreeTexture();
    // What draws a frame (taken modulo the frame count): a page-entry handle for texture-page
    // frames, else the frame's texture id; -1 for vector and skeleton sprites and without
    // frames.
    int GetTexture(int frame) const;
    // A new memory-manager block {left, top, right, bottom} of the frame's image box (all 0
    // out of range); the caller frees it.
    int* GetBoundingBoxImg(int frame) const;

    // Copies rect into the box in manual mode only; the sprite.
    CSprite* SetBoundingBox(const tagKZRECT& rect);
    // Sets mode 0, 1 or 2 and recomputes the box; other values and the same mode do nothing.
    void SetBoundingBoxMode(int mode);
    // Recomputes the max radius and the box for the bbox mode.
    void ComputeBoundingBox();
    // Switches precise collision and rebuilds the masks of a bitmap sprite.
    void SetCollisionChecking(bool precise);

    // The masks (collision masks and precise tests live in SpriteMask.cpp and
    // SpriteCollision.cpp).
    // Unpacks the data file's masks when none are ready.
    void UnpackWADMask();
    // Rebuilds the masks of a sprite that holds frame bitmaps from their alpha.
    void CreateMask();
    // The same as CreateMask.
    void ComputeCollisionMask();
    // Frees the masks; they are no longer ready.
    void FreeMask();
    // sprite_collision_mask: masks of a kind (0 precise, 1 rectangle, 2 ellipse, 3 diamond)
    // from the frames, one per frame or merged, and the box by mode.
    void ComputeMask(bool separate, int bboxMode, const tagKZRECT& manual, int kind, int tolerance);
    // Fills mask of a kind from a frame bitmap; shared (may be null) is united into it.
    void TMaskCreate(const CMask* shared, CMask* mask, const CBitmap32* bitmap, int kind, int tolerance);

    // The precise tests. Each gets the frame, the instance's integer box in room pixels, its
    // integer position, scales and angle in degrees, and is called only after the boxes were
    // found to overlap.
    // Sprite against another placed sprite; false when other is null or either has no frames.
    bool PreciseCollision(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                          CSprite* other, int otherFrame, const tagKZRECT* otherBox, int otherX, int otherY,
                          float otherXscale, float otherYscale, float otherAngle);
    // The point (px, py) lies on a solid pixel; true without masks, false without frames.
    bool PreciseCollisionPoint(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                               int px, int py);
    // A solid pixel lies in the intersection of box and rect.
    bool PreciseCollisionRectangle(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                   float angle, const tagKZRECT* rect);
    // A solid pixel lies in the ellipse inscribed in rect.
    bool PreciseCollisionEllipse(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                 float angle, const tagKZRECT* rect);
    // A solid pixel lies on the segment (x1 <= x2).
    bool PreciseCollisionLine(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                              int x1, int y1, int x2, int y2);

    // The run-time loaders (image files, memory images, vector files) and the grab of
    // texture-page frames into bitmaps.
    bool LoadFromFile(const char* path, int frames, bool precise, bool transparent, bool smooth, bool preload,
                      int xorig, int yorig, bool keepAlpha);
    bool LoadFromJPEGData(const uint8_t* data, int length, int frames, bool precise, bool transparent, bool smooth,
                          int xorig, int yorig, bool keepAlpha);
    bool LoadFromGIFData(const uint8_t* data, int length, int frames, bool precise, bool transparent, bool smooth,
                         int xorig, int yorig, bool keepAlpha);
    bool LoadFromPNGData(const uint8_t* data, int length, int frames, bool precise, bool transparent, bool smooth,
                         int xorig, int yorig, bool keepAlpha);
    bool LoadFromData(const uint32_t* pixels, int width, int height, int frames, bool precise, bool transparent,
                      bool smooth, int xorig, int yorig, bool keepAlpha);
    // The two ways to take frames from a loader: an image cut into frames side by side, or the
    // loader's animation frames.
    void LoadStrip(IBitmapLoader* loader, bool transparent, bool smooth, int frames, bool keepAlpha);
    void LoadFromAnimation(IBitmapLoader* loader, bool transparent, bool smooth);
    // A one-frame sprite of a bitmap.
    void CreateFromBitmap(IBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload, int xorig,
                          int yorig, bool keepAlpha);
    // Appends a frame of a bitmap, stretched to the sprite's size; false (nothing changed) for a
    // sprite drawing from data-file pages.
    bool AddFromBitmap(IBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // Appends copies of the source's frame bitmaps (sprite_merge); both must hold bitmaps.
    void AddFromSprite(const CSprite* source);
    // Each frame's alpha from the source's frame (i mod its frame count); both must hold bitmaps.
    void SetAlphaFromSprite(const CSprite* source);
    // New 24- or 32-bit copies of a frame bitmap (the caller owns them); null without one.
    IBitmap* GetBitmap24(int frame) const;
    IBitmap* GetBitmap32(int frame) const;
    bool GenerateBitmapData();
    // After GenerateBitmapData: textures and local entries for the grabbed bitmaps, which draw
    // them at the size of the page entries they came from.
    void InitGrabbedFrames();

    // Vector sprites (SpriteVector*.cpp).
    // Reads a ".kzs" file (save area, else bundle) into the sprite, which becomes kind 1; false,
    // with a message and the sprite as it was, when it is missing, unreadable or malformed.
    bool LoadFromKZSFile(const char* path, int xorig, int yorig);
    // Builds the vector data from length bytes (a record's fields already in place); false
    // for null or malformed data, the reason in error when given.
    bool BuildSWFData(const uint8_t* data, int length, int xorig, int yorig, std::string* error = nullptr);
    // Frees the items with their textures and the timeline.
    void ClearSWFData();
    // The gradient's colour at a position 0..255; 0 without entries.
    static uint32_t SampleGradient(const SWF_GradientFillStyleData* gradient, int position);
    // The gradient's texture (256 x 1 linear, 64 x 64 radial, none for other kinds).
    static void SetupGradientTexture(SWF_GradientFillStyleData* gradient);
    // Decodes a bitmap item by its format into a texture; none when it does not decode.
    static void SetupBitmapTexture(SWF_Bitmap* bitmap, int format, int width, int height, int dataLength,
                                   int alphaLength, int tableLength, const uint8_t* data, const uint8_t* alpha,
                                   const uint8_t* table, const uint8_t* jpegTables, int jpegTablesLength);
    // Masks of the sprite's size from run-length blobs (only for a precise sprite).
    void SetupSWFCollisionMasks(const uint8_t* const* blobs, const int* lengths, int count);
    // Draws one timeline object with the frame matrix; the number of triangles queued.
    int DrawSWFObject(const SWF_TimelineObject& object, const kzMatrix& matrix, const kzMatrix& texMatrix,
                      uint32_t innerColour, uint32_t fringeColour, bool antialias);

    // Drawing (SpriteDraw.cpp). Frames are taken modulo the frame count (-1 is the last);
    // nothing is drawn without frames. Colours are script colours (0x00BBGGRR), alpha 0..1,
    // angles in degrees. A failed texture draw is reported on the debug console.
    // The frame about its origin, scaled and rotated; culled against the visible room area.
    void Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // The frame unscaled with its origin at (x, y), white with the draw alpha; culled.
    void DrawSimple(int frame, float x, float y);
    // The frame with its corners at the four points (top-left, top-right, bottom-right,
    // bottom-left); bitmap sprites with page entries only.
    void DrawPos(int frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    // The frame stretched over (x, y)-(x + w, y + h), the origin ignored.
    void DrawStretched(int frame, float x, float y, float w, float h, uint32_t colour, float alpha);
    // A rectangle of a bitmap frame, its top-left at (x, y), scaled.
    void DrawPart(int frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    // A rectangle of a bitmap frame, scaled and rotated about its top-left at (x, y), with a colour
    // per corner (top-left, top-right, bottom-right, bottom-left); culled.
    void DrawGeneral(int frame, float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    // The frame repeated across and/or down over an area of the room, placed by its origin.
    void DrawTiled(int frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float areaX,
                   float areaY, float areaW, float areaH, uint32_t colour, float alpha);
    // Tiling of a vector sprite: one DrawSWF per tile.
    void DrawSWFTiled(int frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                      float areaX, float areaY, float areaW, float areaH, uint32_t colour, float alpha);
    // A vector frame with (xorig, yorig) of it at (x, y), scaled and rotated.
    void DrawSWF(int frame, float xorig, float yorig, float x, float y, float xscale, float yscale, float angle,
                 uint32_t colour, float alpha);
    // While set, no drawing operation culls (kept with the 3D state: g_SpriteIgnoreCull).
    static inline bool& ms_ignoreCull = g_SpriteIgnoreCull;

    // The frame's index in 0 .. frame count - 1 (negative frames wrap from the end); 0
    // without frames.
    int FrameIndex(int frame) const;
    // The mask that frame tests against (frame modulo the mask count); null when the masks are
    // not ready or the frame has none.
    const CMask* MaskOfFrame(int frame) const;
    // True when the frames live on the data file's texture pages.
    bool DrawsFromWADEntries() const { return m_ppTPE != nullptr && !m_ownsLocalTPE; }

    int32_t m_bboxMode = BBOX_MODE_AUTOMATIC;
    tagKZRECT m_bbox;       // in frame pixels, inclusive, origin not subtracted
    int32_t m_numb = 0;     // frame count; 0x7FFFFFFF for a skeleton sprite
    int32_t m_width = 1;
    int32_t m_height = 1;
    int32_t m_xOrigin = 0;
    int32_t m_yOrigin = 0;
    int32_t m_maxRadius = 0; // farthest frame corner from the origin, rounded up
    bool m_precise = true;
    bool m_maskCreated = false; // the mask array holds built masks
    bool m_transparent = true;  // run-time images: the background colour is removed
    bool m_smooth = false;      // run-time images: edges are smoothed
    bool m_preload = true;
    bool m_sepMasks = true;     // one mask per frame (else one for all)
    bool m_ownsLocalTPE = false; // the page-entry array and its entries are ours
    int32_t m_numLocalTPE = 0;
    int32_t m_numMasks = 0;
    CMask* m_pMasks = nullptr;
    int32_t m_numBitmaps = 0;
    CBitmap32** m_ppBitmaps = nullptr; // owned frame bitmaps (run-time sprites)
    int32_t m_numTextures = 0;
    int32_t* m_pTextures = nullptr;    // texture ids of the frame bitmaps, -1 for none
    KZTPageEntry** m_ppTPE = nullptr; // one per frame: in the loaded file, or local
    CSkeletonSprite* m_pSkeletonSprite = nullptr;
    const char* m_pName = nullptr; // belongs to the table
    int32_t m_index = -1;
    int32_t m_numWADMasks = 0;           // masks packed in the loaded file
    const uint8_t* m_pWADMasks = nullptr;
    float m_playbackSpeed = 30.0f;
    int32_t m_playbackSpeedType = 0; // 0 frames per second, 1 frames per game frame
    int32_t m_kind = SPRITE_KIND_BITMAP;
    // Vector data: set when it came from a "SPRT" record; the items and the timeline.
    bool m_swfFromRecord = false;
    int32_t m_numSWFItems = 0;
    SWF_Item** m_ppSWFItems = nullptr;
    SWF_Timeline* m_pSWFTimeline = nullptr;

private:
    // Frees the local entries, the frame bitmaps and their textures.
    void FreeBitmaps();
    // Frees the local entries and their array.
    void FreeLocalTPE();
    // Copies the source's frame bitmaps (after Clear).
    void CopyBitmaps(const CSprite* source);
    // The union of the frame bitmaps' boxes of non-transparent pixels.
    tagKZRECT FrameBitmapsBox() const;
    // The largest distance from the origin to a frame corner, rounded up.
    void ComputeMaxRadius();
    // Takes over what a read of vector data gave: items, timeline, masks, size, box, radius.
    void InstallSWF(SWF_Parsed& parsed, int xorig, int yorig);
};

// The tiles of a tiled vector sprite: the first tile's place, the tile size and the counts.
struct SSWFTiles {
    float x = 0, y = 0;
    float width = 0, height = 0;
    int columns = 0, rows = 0;
};
// The tile grid DrawSWFTiled walks; no tiles when a scale is 0.
SSWFTiles SWF_TileGrid(const CSprite& sprite, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                       float areaX, float areaY, float areaW, float areaH);

// Floating modulo into [0, b) in single precision; a unchanged when b <= 0.
float fwrap(float a, float b);

// Counts the mask sets unpacked from the data file (diagnostics).
extern int g_ColMasksDBG;

// The table.
extern int g_NumberOfSprites;

// Deletes every sprite and name; the table becomes empty (the name map keeps its size).
void Sprite_Init();
// The "SPRT" reader.
bool Sprite_Load(const uint8_t* body, int size, const uint8_t* base);
// Textures and local entries of every sprite (graphics start).
void Sprite_InitTextures();
// Releases every sprite's textures.
void Sprite_FreeTextures();
// Frees the entry arrays of the data file's sprites (after their sprites are gone).
void Sprite_FreeWADEntries();
// Deletes every sprite and the slot array; names are kept.
void Sprite_Free();
// The number of slots.
int Sprite_Number();
// True when the index is in range and its slot holds a sprite.
bool Sprite_Exists(int index);
// The sprite of that slot, null out of range or for an empty slot.
CSprite* Sprite_Data(int index);
// The sprite's name, "<undefined>" when it does not exist.
const char* Sprite_Name(int index);
// The index of the sprite of that name; -1 when none.
int Sprite_Find(const char* name);
// A new sprite from an image or vector file in the save area or the bundle, or from a URL (it
// fills when the download completes); its index, -1 when the file cannot be loaded.
int Sprite_Add(const char* name, int frames, bool precise, bool transparent, bool smooth, bool preload, int xorig,
               int yorig);
// A new sprite from an image file, keeping its alpha; -1 on failure.
int Sprite_Add_Alpha(const char* name, int frames, bool precise, bool preload, int xorig, int yorig);
// A new sprite from 32-bit pixels in memory; its index.
int Sprite_Add_BIN(const uint32_t* pixels, int width, int height, int frames, bool precise, bool smooth, int xorig,
                   int yorig);
// A new empty sprite named "__newsprite<index>"; its index.
int Sprite_AddEmpty();
// Reloads a slot from a file (or, later, a URL: then false); false for a bad index or file.
bool Sprite_Replace(int index, const char* name, int frames, bool precise, bool transparent, bool smooth,
                    bool preload, int xorig, int yorig);
// Reloads a slot from an image file, keeping its alpha.
bool Sprite_Replace_Alpha(int index, const char* name, int frames, bool precise, bool preload, int xorig,
                          int yorig);
// Empties a slot (the slot stays); false for a bad index or an empty slot.
bool Sprite_Delete(int index);
// A new sprite copied from another; -1 when the source does not exist.
int Sprite_Duplicate(int index);
// Copies the source sprite into the destination slot; false for a bad index or no source.
bool Sprite_Assign(int dest, int source);
// The completion of a URL add or replace: fills the async_load map; the event sub-type (60).
int ASYNCFunc_SpriteAdd(HTTP_REQ_CONTEXT* request, void* record, int* mapId);
// Deletes a URL request's record.
void ASYNCFunc_SpriteCleanup(HTTP_REQ_CONTEXT* request);
// Shutdown.
void FINALIZE_Sprite_Class();
void FINALIZE_Sprite_Main();
