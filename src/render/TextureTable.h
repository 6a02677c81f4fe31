// The engine texture table and texture-page entries. Scripts, sprites, backgrounds, fonts and
// surfaces name textures by an id into `tex_textures`, whose entries hold a back-end texture and
// the size of the image inside it. Game images live on texture pages as `KZTPageEntry` records:
// a rectangle of a page texture plus the trim needed to draw it at its untrimmed size.
//
// Script numbers that name a texture-page entry (sprite_get_texture and the like) are handles
// from the registry below, never addresses: a "texture id or page-entry handle" argument is
// resolved with GR_Texture_Resolve.
#pragma once

#include <cstdint>

class CBitmap32;
class IBitmap;
class Texture;
struct TDWordArray;

// A texture-page entry: eleven little-endian int16 (22 bytes in the data file, used in place).
#pragma pack(push, 1)
struct KZTPageEntry {
    int16_t x, y, w, h;               // the stored (trimmed) image's rectangle on the page
    int16_t xOffset, yOffset;         // where it starts inside the untrimmed image
    int16_t cropWidth, cropHeight;    // its size at scale 1 (0 is drawn as, and becomes, 1)
    int16_t untrimmedWidth, untrimmedHeight; // the untrimmed image (the tiling period)
    int16_t texture;                  // in the file: the page's index; loaded: its texture id
};
#pragma pack(pop)
static_assert(sizeof(KZTPageEntry) == 22);

// One texture of the table.
struct STextureEntry {
    Texture* texture = nullptr;
    int16_t width = 0;  // the image held (may be smaller than the texture)
    int16_t height = 0;
    float uScale = 0;   // 1 / texture width
    float vScale = 0;   // 1 / texture height
    bool used = false;
};

// w x h bytes (glyph images): one alpha byte per pixel.
struct DynamicArrayOfByte {
    int32_t length = 0;
    uint8_t* data = nullptr;
};

// The table (slots are never removed; a freed slot is reused) and its slot count.
extern STextureEntry** tex_textures;
extern int tex_numb;

// The first free slot, else a new one at the end; its id.
int AllocTexture();
// An empty texture of w x h (a render target when target; flag2 is kept as flags bit 3);
// type 1 asks for format 12, 2 for 13, else 6. Its id; -1 for a render target that cannot be
// made.
int GR_Texture_Create_Empty(int w, int h, bool target, bool flag2, int type);
// A texture over a blob of texture data (a page); scale: follows the global texture scale.
int GR_Texture_Create(const uint8_t* data, uint32_t length, bool flag, bool scale);
// The same, exempt from the texture scale.
int GR_Texture_Create_From_File(const uint8_t* data, uint32_t length);
// w x h pixels when length is w x h x 4, else a blob of texture data.
int GR_Texture_Create_And_Fill(int w, int h, const uint8_t* data, uint32_t length);
// A texture of a bitmap's pixels; -1 for null.
int GR_Texture_Create_Direct(CBitmap32* bitmap);
// A texture of a platform bitmap converted opaque with the two flags; -1 for null.
int GR_Texture_Create_Bitmap(IBitmap* bitmap, bool transparent, bool smooth);
// White pixels with the bytes as alpha (font glyphs); -1 when the bytes are too few or the copy
// fails.
int GR_Texture_Create_Bytes(int w, int h, DynamicArrayOfByte* bytes);
// Wraps an existing back-end texture holding w x h.
int GR_Texture_Add(Texture* texture, int w, int h);
// Copies the array's pixels into the texture at the entry's size; false when it cannot.
bool GR_Texture_Fill(int id, TDWordArray* pixels);
// Frees a texture; its slot is reused.
void GR_Texture_Free(int id);
// True for an id in use.
bool GR_Texture_Exists(int id);
// The back-end texture of an id; null when not in use.
Texture* GR_Texture_Get_Surface(int id);
// The share of the texture the image covers across and down; 1.0 for an id not in use.
float GR_Texture_Get_Width(int id);
float GR_Texture_Get_Height(int id);
// Binds the texture of an id (no texture when not in use) on the default stage.
void GR_Texture_Set(int id);
// Nothing on this back end (for an id in use).
void GR_Texture_Preload(int id);
void GR_Texture_Set_Priority(int id, int priority);
// Empties the table (the records, not their textures): the display starts.
void GR_Texture_Init();
// Frees every texture and empties the table: quit.
void GR_Texture_End();

// Page-entry handles: 0x40000000 + a registry slot. The first value that can be one.
constexpr int32_t kPageEntryHandleBase = 0x40000000;
// The handle of an entry, registering it at its first use; -1 for null.
int32_t TPageEntry_Handle(KZTPageEntry* entry);
// The entry a handle names; null for anything else (a released entry included).
KZTPageEntry* TPageEntry_Find(int32_t handle);
// Forgets an entry that is about to be freed: its handle names nothing from then on.
void TPageEntry_Release(KZTPageEntry* entry);
// Forgets every entry (the data file they live in is unloaded).
void TPageEntry_ReleaseAll();

// A script texture argument: a table id or a texture-page entry.
struct STextureArg {
    int id = -1;
    KZTPageEntry* entry = nullptr;
};
// Resolves a "texture id or page-entry handle" argument; false when it names neither.
bool GR_Texture_Resolve(int32_t value, STextureArg& out);
// The table entry of a page entry's page; null when the page is not in use.
STextureEntry* TPageEntry_Page(const KZTPageEntry* entry);
// The back-end texture a script texture argument names: a texture id in use, or the page of a
// page-entry handle; null for -1 and for anything that names no texture in use.
Texture* GR_Texture_Of(int32_t value);
