// The engine texture table, the ways textures are added to it, and the registry of page-entry
// handles. Slots are never removed: a freed slot keeps its place and is taken by the next
// creation. Handles are never reused while the data file is loaded, so a stale handle names
// nothing rather than another entry.
#include "render/TextureTable.h"

#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/Graphics.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/VertexBatcher.h"

#include <new>
#include <unordered_map>
#include <vector>

// Gives textures integer ids by keeping one heap record per slot, and gives page entries integer
// handles through a separate registry. Most creation calls end in Store, which takes a slot from
// AllocTexture and marks it used; lookups go through Valid, which turns an out-of-range or freed
// id into null. A script value is resolved against the table first and the handle registry second,
// and a page entry leads back to the table through its own texture id. The table and registry are
// shared global state with no locking here.
STextureEntry** tex_textures = nullptr;
int tex_numb = 0;

namespace {

// The range test must come first, as it guards the array read. Each slot below tex_numb holds a
// record, because AllocTexture stores one before raising the count.
STextureEntry* Valid(int id) { return id >= 0 && id < tex_numb && tex_textures[id]->used ? tex_textures[id] : nullptr; }

float Inverse(int n) { return n > 0 ? 1.0f / (float)n : 1.0f; }

// Takes a slot for a back-end texture holding w x h; scales from the texture's size.
int Store(Texture* texture, int w, int h)
{
    // Store owns the texture from the call on: with no slot to be had it frees it, so callers have
    // nothing to clean up.
    const int id = AllocTexture();
    if (id < 0) {
        Graphics::FreeTexture(texture);
        return -1;
    }
    STextureEntry* e = tex_textures[id];
    e->texture = texture;
    e->width = (int16_t)w;
    e->height = (int16_t)h;
    // The scale uses the texture's size, not the image's: a 100-wide image in a 128-wide texture
    // gets 1/128, so its right edge lies at 100/128 = 0.78125. A null texture gets scale 1 and
    // still takes a slot.
    e->uScale = texture ? Inverse(texture->m_Width) : 1.0f;
    e->vScale = texture ? Inverse(texture->m_Height) : 1.0f;
    e->used = true;
    return id;
}

struct SHandles {
    std::vector<KZTPageEntry*> entries; // by slot; null once released
    std::unordered_map<KZTPageEntry*, int32_t> slots;
};

SHandles& Handles()
{
    // Built on the first call, so the registry is ready whenever it is first needed.
    static SHandles handles;
    return handles;
}

} // namespace

// Finds a slot by linear scan, lowest index first. The slot comes back still marked unused, so the
// caller must set used before the next call or the same id is given out again.
int AllocTexture()
{
    for (int i = 0; i < tex_numb; ++i)
        if (!tex_textures[i]->used)
            return i;
    auto* e = (STextureEntry*)KZ_ALLOC(sizeof(STextureEntry), true);
    auto** grown = (STextureEntry**)KZ_REALLOC(tex_textures, sizeof(STextureEntry*) * (size_t)(tex_numb + 1));
    if (!e || !grown) {
        KZ_FREE(e);
        // The grown array is kept even when the record failed, since the old pointer may no longer
        // be valid. tex_numb stays as it was, so the extra place is not read.
        if (grown)
            tex_textures = grown;
        return -1;
    }
    tex_textures = grown;
    tex_textures[tex_numb] = new (e) STextureEntry();
    return tex_numb++;
}

int GR_Texture_Create_Empty(int w, int h, bool target, bool flag2, int type)
{
    const eTextureFormat format = type == 1   ? eTextureFormat_Float16
                                  : type == 2 ? eTextureFormat_Float32
                                              : eTextureFormat_A8R8G8B8;
    // flag2 counts only for a target; a plain texture is created with flags 0.
    Texture* t = Graphics::CreateTexture(w, h, 1, target ? (flag2 ? 8u : 0u) + eTextureFlag_NoScale : 0u, format);
    if (target && !t)
        return -1;
    return Store(t, w, h);
}

int GR_Texture_Create(const uint8_t* data, uint32_t length, bool, bool scale)
{
    ImageInfo info;
    Texture* t = Graphics::CreateTextureFromFile(data, length, &info, eTextureFormat_A8R8G8B8, scale);
    return Store(t, info.width, info.height);
}

int GR_Texture_Create_From_File(const uint8_t* data, uint32_t length) { return GR_Texture_Create(data, length, false, false); }

int GR_Texture_Create_And_Fill(int w, int h, const uint8_t* data, uint32_t length)
{
    ImageInfo info;
    // The product is taken in 64 bits so large sizes cannot wrap into a match. For example, 64 x
    // 64 pixels match a length of 16384; other lengths are handed over as a blob. Either way the
    // slot records the caller's w and h.
    Texture* t = (int64_t)w * h * 4 == (int64_t)length && w > 0 && h > 0
                     ? Graphics::CreateTextureFromData(data, w, h, &info, eTextureFormat_A8R8G8B8)
                     : Graphics::CreateTextureFromFile(data, length, &info, eTextureFormat_A8R8G8B8, false);
    return Store(t, w, h);
}

int GR_Texture_Create_Direct(CBitmap32* bitmap)
{
    if (!bitmap)
        return -1;
    TDWordArray* data = bitmap->GetData();
    return GR_Texture_Create_And_Fill(bitmap->GetWidth(), bitmap->GetHeight(), (const uint8_t*)data->data,
                                      (uint32_t)data->length);
}

int GR_Texture_Create_Bitmap(IBitmap* bitmap, bool transparent, bool smooth)
{
    if (!bitmap)
        return -1;
    CBitmap32 converted(bitmap, transparent, smooth);
    return GR_Texture_Create_Direct(&converted);
}

int GR_Texture_Create_Bytes(int w, int h, DynamicArrayOfByte* bytes)
{
    // The 64-bit comparison runs before the plain w * h, which by then is no larger than an int32
    // length and cannot overflow.
    if (!bytes || w < 0 || h < 0 || (int64_t)w * h > bytes->length || (w * h > 0 && !bytes->data))
        return -1;
    std::vector<uint32_t> pixels((size_t)w * h);
    // The byte goes to the top eight bits: 0x80 becomes 0x80FFFFFF.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint32_t)bytes->data[i] << 24 | 0xFFFFFF;
    const int id = GR_Texture_Create_Empty(w, h, false, false, 4);
    if (id < 0)
        return -1;
    if (!Graphics::CopySurface(tex_textures[id]->texture, 0, w, h, pixels.data())) {
        // Gives the slot back, so a failed copy leaves no id in use.
        GR_Texture_Free(id);
        return -1;
    }
    return id;
}

// Unlike Store, this leaves the texture with the caller when no slot can be had, and takes the
// scales from w and h, so the image counts as filling the whole texture.
int GR_Texture_Add(Texture* texture, int w, int h)
{
    const int id = AllocTexture();
    if (id < 0)
        return -1;
    STextureEntry* e = tex_textures[id];
    e->texture = texture;
    e->width = (int16_t)w;
    e->height = (int16_t)h;
    e->uScale = Inverse(w);
    e->vScale = Inverse(h);
    e->used = true;
    return id;
}

bool GR_Texture_Fill(int id, TDWordArray* pixels)
{
    STextureEntry* e = Valid(id);
    // The array's length is compared in bytes, four per pixel, against the size recorded in the
    // entry.
    if (!e || !pixels || (int64_t)e->width * e->height * 4 > pixels->length)
        return false;
    return Graphics::CopySurface(e->texture, 0, e->width, e->height, pixels->data);
}

void GR_Texture_Free(int id)
{
    // A second free of the same id does nothing until the slot is taken again; after that the id
    // names the new texture.
    STextureEntry* e = Valid(id);
    if (!e)
        return;
    Graphics::FreeTexture(e->texture);
    e->texture = nullptr;
    e->used = false;
}

bool GR_Texture_Exists(int id) { return Valid(id) != nullptr; }

Texture* GR_Texture_Get_Surface(int id)
{
    STextureEntry* e = Valid(id);
    return e ? e->texture : nullptr;
}

float GR_Texture_Get_Width(int id)
{
    STextureEntry* e = Valid(id);
    return e ? e->width * e->uScale : 1.0f;
}

float GR_Texture_Get_Height(int id)
{
    STextureEntry* e = Valid(id);
    return e ? e->height * e->vScale : 1.0f;
}

void GR_Texture_Set(int id) { Graphics::SetTexture(g_DefaultTextureStage, GR_Texture_Get_Surface(id)); }

void GR_Texture_Preload(int id)
{
    if (STextureEntry* e = Valid(id))
        Graphics::PreLoadTexture(e->texture);
}

void GR_Texture_Set_Priority(int id, int priority)
{
    if (STextureEntry* e = Valid(id))
        Graphics::SetTexturePriority(e->texture, priority);
}

void GR_Texture_Init()
{
    for (int i = 0; i < tex_numb; ++i)
        KZ_FREE(tex_textures[i]);
    KZ_FREE(tex_textures);
    // Null and zero put the table back in its starting state, from which AllocTexture can grow it
    // again.
    tex_textures = nullptr;
    tex_numb = 0;
}

void GR_Texture_End()
{
    // The surfaces go first: one still bound as a target is reset while its texture exists.
    GR_Surface_FreeAll();
    for (int i = 0; i < tex_numb; ++i)
        if (tex_textures[i]->used)
            Graphics::FreeTexture(tex_textures[i]->texture);
    // Runs last, because the loop above still reads the records it frees.
    GR_Texture_Init();
}

void FINALIZE_Graphics_Texture() { GR_Texture_End(); }

int32_t TPageEntry_Handle(KZTPageEntry* entry)
{
    if (!entry)
        return -1;
    SHandles& h = Handles();
    const auto found = h.slots.find(entry);
    if (found != h.slots.end())
        return kPageEntryHandleBase + found->second;
    // The new slot is the list's length, and released slots stay in the list as null, so numbers
    // only go up: the fourth entry registered gets 0x40000003.
    const int32_t slot = (int32_t)h.entries.size();
    h.entries.push_back(entry);
    h.slots.emplace(entry, slot);
    return kPageEntryHandleBase + slot;
}

KZTPageEntry* TPageEntry_Find(int32_t handle)
{
    const SHandles& h = Handles();
    // Widened to 64 bits because subtracting the base from a very negative handle would overflow
    // 32.
    const int64_t slot = (int64_t)handle - kPageEntryHandleBase;
    return slot >= 0 && slot < (int64_t)h.entries.size() ? h.entries[(size_t)slot] : nullptr;
}

void TPageEntry_Release(KZTPageEntry* entry)
{
    SHandles& h = Handles();
    const auto found = h.slots.find(entry);
    if (found == h.slots.end())
        return;
    h.entries[(size_t)found->second] = nullptr;
    // Dropping the map key matters as well: a later entry at the same address then gets a fresh
    // handle.
    h.slots.erase(found);
}

void TPageEntry_ReleaseAll()
{
    // Clearing the list restarts slot numbers at 0, so handles are unique only between two calls
    // of this.
    Handles().entries.clear();
    Handles().slots.clear();
}

bool GR_Texture_Resolve(int32_t value, STextureArg& out)
{
    // The reset means that on success just one of id and entry is set, which GR_Texture_Of relies
    // on to choose its path.
    out = STextureArg();
    if (GR_Texture_Exists(value)) {
        out.id = value;
        return true;
    }
    out.entry = TPageEntry_Find(value);
    return out.entry != nullptr;
}

STextureEntry* TPageEntry_Page(const KZTPageEntry* entry) { return entry ? Valid(entry->texture) : nullptr; }

Texture* GR_Texture_Of(int32_t value)
{
    STextureArg arg;
    if (value == -1 || !GR_Texture_Resolve(value, arg))
        return nullptr;
    if (arg.entry) {
        const STextureEntry* page = TPageEntry_Page(arg.entry);
        return page ? page->texture : nullptr;
    }
    return GR_Texture_Get_Surface(arg.id);
}
