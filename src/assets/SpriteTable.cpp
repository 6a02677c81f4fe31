// The sprite table: every sprite in one slot array, named by index, with a parallel array of
// names (one owned copy per slot) and a name map for lookups. The "SPRT" chunk fills it at
// load; at run time slots are only appended (file, URL, memory and empty adds, duplicates),
// a deleted slot stays empty, and a failed add gives its slot and name back.
//
// Invariant of the name map: an entry name -> i always has the string of slot i as its key, so
// a key never outlives its string.

#include "assets/Sprite.h"

#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/HashMap.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/HttpRequest.h"
#include "platform/LoadSave.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

int g_NumberOfSprites = 0;

namespace {

constexpr int ASYNC_IMAGE_LOADED = 60;
constexpr int PATH_CAPACITY = 1024;

CSprite** g_SpriteItems = nullptr;
char** g_SpriteNames = nullptr; // one owned copy per slot, null for an empty slot
CHashMap<const char*, int, 7> g_spriteLookup;

// What a URL add or replace remembers until its download completes.
struct SSpriteRequest {
    int index;
    int frames;
    int xorig;
    int yorig;
    int flags; // 1 precise, 2 transparent, 4 smooth, 8 preload
};

void NameSet(int index)
{
    const char* name = g_SpriteNames[index];
    if (!name)
        return;
    // Replaces an entry of the same name whose key is another slot's string.
    g_spriteLookup.Delete(name);
    g_spriteLookup.Insert(name, index);
}

void NameRemove(int index)
{
    const char* name = g_SpriteNames[index];
    const int* found = name ? g_spriteLookup.Find(name) : nullptr;
    if (found && *found == index)
        g_spriteLookup.Delete(name);
}

// Gives the slot's sprite its index and name, and the name map the name; a slot without one
// (emptied by Sprite_Delete) is named after its index.
void NameSlot(int index)
{
    if (!g_SpriteNames[index]) {
        char name[256];
        snprintf(name, sizeof name, "__newsprite%d", index);
        g_SpriteNames[index] = KZStrDup(name);
    }
    NameSet(index);
    g_SpriteItems[index]->m_index = index;
    g_SpriteItems[index]->m_pName = g_SpriteNames[index];
}

// A new empty sprite in a new slot, named after its index; its index.
int AppendSlot()
{
    const int index = g_NumberOfSprites;
    const size_t n = (size_t)index + 1;
    MemoryManager::SetLength((void**)&g_SpriteItems, sizeof(CSprite*) * n, __FILE__, __LINE__);
    MemoryManager::SetLength((void**)&g_SpriteNames, sizeof(char*) * n, __FILE__, __LINE__);
    g_SpriteItems[index] = new CSprite();
    g_SpriteNames[index] = nullptr;
    g_NumberOfSprites = index + 1;
    NameSlot(index);
    return index;
}

// Gives back the slot of a failed add, with its name.
void RemoveLastSlot()
{
    const int index = g_NumberOfSprites - 1;
    CSprite::Free(g_SpriteItems[index]);
    NameRemove(index);
    MemoryManager::Free(g_SpriteNames[index]);
    g_SpriteItems[index] = nullptr;
    g_SpriteNames[index] = nullptr;
    g_NumberOfSprites = index;
}

// The slot's sprite, made when the slot is empty.
CSprite* EnsureSprite(int index)
{
    if (!g_SpriteItems[index])
        g_SpriteItems[index] = new CSprite();
    NameSlot(index);
    return g_SpriteItems[index];
}

bool IsURL(const char* name) { return strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0; }

// The full path of a file in the save area, else in the bundle; false when it is in neither.
bool ResolveFile(const char* name, char (&path)[PATH_CAPACITY])
{
    if (LoadSave::SaveFileExists(name))
        return LoadSave::_GetSaveFileName(path, PATH_CAPACITY, name);
    if (LoadSave::BundleFileExists(name))
        return LoadSave::_GetBundleFileName(path, PATH_CAPACITY, name);
    return false;
}

// Loads an image or ".kzs" vector file into a sprite.
bool LoadFile(CSprite* sprite, const char* path, int frames, bool precise, bool transparent, bool smooth, bool preload,
              int xorig, int yorig)
{
    const char* ext = strrchr(path, '.');
    if (ext && strcasecmp(ext, ".kzs") == 0)
        return sprite->LoadFromKZSFile(path, xorig, yorig);
    return sprite->LoadFromFile(path, frames, precise, transparent, smooth, preload, xorig, yorig, !transparent);
}

// Queues the download of a URL into a slot.
void RequestURL(int index, const char* url, int frames, bool precise, bool transparent, bool smooth, bool preload,
                int xorig, int yorig)
{
    auto* request = new SSpriteRequest{index, frames, xorig, yorig,
                                       (precise ? 1 : 0) | (transparent ? 2 : 0) | (smooth ? 4 : 0) | (preload ? 8 : 0)};
    g_fHttpOutput = true;
    LoadSave::HTTP_Get(url, 0, ASYNCFunc_SpriteAdd, ASYNCFunc_SpriteCleanup, request);
}

} // namespace

void Sprite_Free()
{
    for (int i = 0; i < g_NumberOfSprites; ++i) {
        CSprite::Free(g_SpriteItems[i]);
        // NOTE: names go with their slots: kept, they would outlive the slot array that says
        // how many there are, and the name map would name slots that no longer exist.
        MemoryManager::Free(g_SpriteNames[i]);
    }
    MemoryManager::Free(g_SpriteItems);
    MemoryManager::Free(g_SpriteNames);
    g_SpriteItems = nullptr;
    g_SpriteNames = nullptr;
    g_NumberOfSprites = 0;
    g_spriteLookup.Clear();
}

void Sprite_Init()
{
    Sprite_Free();
    Sprite_FreeWADEntries();
}

bool Sprite_Load(const uint8_t* body, int size, const uint8_t* base)
{
    Sprite_Init();
    int32_t count;
    if (!WAD_SlotTable("SPRT", "sprite", body, size, base, count))
        return false;
    g_SpriteItems = (CSprite**)MemoryManager::Alloc(sizeof(CSprite*) * (size_t)(count + 1), __FILE__, __LINE__, true);
    g_SpriteNames = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)(count + 1), __FILE__, __LINE__, true);
    g_NumberOfSprites = count;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t at = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (at == 0)
            continue;
        const uint8_t* record = WAD_At(at, 4);
        const char* name = record ? WAD_Text((uint32_t)WAD_Int(record)) : nullptr;
        if (!name) {
            rel_csol->Output("ERROR: SPRT chunk: sprite %d: bad %s\n", i, record ? "name offset" : "record offset");
            Sprite_Init();
            return false;
        }
        g_SpriteNames[i] = KZStrDup(name);
        g_SpriteItems[i] = new CSprite();
        NameSlot(i);
        if (!g_SpriteItems[i]->LoadFromChunk((const KZSprite*)record, base)) {
            Sprite_Init();
            return false;
        }
    }
    return true;
}

void Sprite_InitTextures()
{
    for (int i = 0; i < g_NumberOfSprites; ++i) {
        if (CSprite* s = g_SpriteItems[i]) {
            s->InitTexture();
            s->InitLocalTPE();
        }
    }
}

void Sprite_FreeTextures()
{
    for (int i = 0; i < g_NumberOfSprites; ++i)
        if (CSprite* s = g_SpriteItems[i])
            s->FreeTexture();
}

int Sprite_Number() { return g_NumberOfSprites; }

bool Sprite_Exists(int index) { return Sprite_Data(index) != nullptr; }

CSprite* Sprite_Data(int index) { return index >= 0 && index < g_NumberOfSprites ? g_SpriteItems[index] : nullptr; }

const char* Sprite_Name(int index) { return Sprite_Exists(index) ? g_SpriteNames[index] : "<undefined>"; }

int Sprite_Find(const char* name)
{
    const int* index = name ? g_spriteLookup.Find(name) : nullptr;
    return index ? *index : -1;
}

int Sprite_Add(const char* name, int frames, bool precise, bool transparent, bool smooth, bool preload, int xorig,
               int yorig)
{
    if (!name)
        return -1;
    if (IsURL(name)) {
        const int index = AppendSlot();
        RequestURL(index, name, frames, precise, transparent, smooth, preload, xorig, yorig);
        return index;
    }
    char path[PATH_CAPACITY];
    if (!ResolveFile(name, path))
        return -1;
    const int index = AppendSlot();
    if (!LoadFile(g_SpriteItems[index], path, frames, precise, transparent, smooth, preload, xorig, yorig)) {
        RemoveLastSlot();
        return -1;
    }
    return index;
}

int Sprite_Add_Alpha(const char* name, int frames, bool precise, bool preload, int xorig, int yorig)
{
    char path[PATH_CAPACITY];
    if (!name || !ResolveFile(name, path))
        return -1;
    const int index = AppendSlot();
    if (!g_SpriteItems[index]->LoadFromFile(path, frames, precise, true, false, preload, xorig, yorig, true)) {
        RemoveLastSlot();
        return -1;
    }
    return index;
}

int Sprite_Add_BIN(const uint32_t* pixels, int width, int height, int frames, bool precise, bool smooth, int xorig,
                   int yorig)
{
    const int index = AppendSlot();
    g_SpriteItems[index]->LoadFromData(pixels, width, height, frames, precise, false, smooth, xorig, yorig, true);
    return index;
}

int Sprite_AddEmpty() { return AppendSlot(); }

bool Sprite_Replace(int index, const char* name, int frames, bool precise, bool transparent, bool smooth,
                    bool preload, int xorig, int yorig)
{
    if (index < 0 || index >= g_NumberOfSprites || !name)
        return false;
    if (IsURL(name)) {
        EnsureSprite(index);
        RequestURL(index, name, frames, precise, transparent, smooth, preload, xorig, yorig);
        return false;
    }
    char path[PATH_CAPACITY];
    if (!ResolveFile(name, path))
        return false;
    return LoadFile(EnsureSprite(index), path, frames, precise, transparent, smooth, preload, xorig, yorig);
}

bool Sprite_Replace_Alpha(int index, const char* name, int frames, bool precise, bool preload, int xorig, int yorig)
{
    char path[PATH_CAPACITY];
    if (index < 0 || index >= g_NumberOfSprites || !name || !ResolveFile(name, path))
        return false;
    return EnsureSprite(index)->LoadFromFile(path, frames, precise, true, false, preload, xorig, yorig, true);
}

bool Sprite_Delete(int index)
{
    if (!Sprite_Exists(index))
        return false;
    CSprite::Free(g_SpriteItems[index]);
    g_SpriteItems[index] = nullptr;
    NameRemove(index);
    MemoryManager::Free(g_SpriteNames[index]);
    g_SpriteNames[index] = nullptr;
    return true;
}

int Sprite_Duplicate(int index)
{
    const CSprite* source = Sprite_Data(index);
    if (!source)
        return -1;
    const int copyIndex = AppendSlot();
    CSprite* copy = g_SpriteItems[copyIndex];
    copy->Assign(source);
    // A copy of texture-page frames gets bitmaps of its own when they can be grabbed back;
    // otherwise it keeps drawing from the source's entries.
    if (copy->m_numBitmaps == 0 && copy->GenerateBitmapData())
        copy->InitGrabbedFrames();
    return copyIndex;
}

bool Sprite_Assign(int dest, int source)
{
    if (dest < 0 || dest >= g_NumberOfSprites || !Sprite_Exists(source))
        return false;
    EnsureSprite(dest)->Assign(g_SpriteItems[source]);
    return true;
}

int ASYNCFunc_SpriteAdd(HTTP_REQ_CONTEXT* request, void* record, int* mapId)
{
    const SSpriteRequest* r = (const SSpriteRequest*)record;
    const bool received = request->m_BytesReceived > 0 && request->m_pBuffer && !request->m_TransportFailed;
    bool decoded = false;
    CSprite* sprite = Sprite_Data(r->index);
    if (request->m_HttpStatus == 200 && received && sprite) {
        const uint8_t* d = request->m_pBuffer;
        const int n = request->m_BytesReceived;
        const bool precise = r->flags & 1, transparent = r->flags & 2, smooth = r->flags & 4;
        if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
            decoded = sprite->LoadFromJPEGData(d, n, r->frames, precise, transparent, smooth, r->xorig, r->yorig,
                                               !transparent);
        else if (n >= 4 && memcmp(d, "GIF8", 4) == 0)
            decoded = sprite->LoadFromGIFData(d, n, r->frames, precise, transparent, smooth, r->xorig, r->yorig,
                                              !transparent);
        else if (n >= 4 && memcmp(d, "\x89PNG", 4) == 0)
            decoded = sprite->LoadFromPNGData(d, n, r->frames, precise, transparent, smooth, r->xorig, r->yorig,
                                              !transparent);
        if (!decoded)
            dbg_csol->Output("Failed to decode data in Sprite_Add %s\n", request->m_pURL ? request->m_pURL : "");
    }
    // NOTE: a body that does not decode reports status -1, as a failed download does.
    const bool ok = received && (decoded || request->m_HttpStatus != 200 || !sprite);
    *mapId = CreateDsMap(4, "filename", 0.0, request->m_pURL ? request->m_pURL : "", "id", (double)r->index,
                         (const char*)nullptr, "http_status", (double)request->m_HttpStatus, (const char*)nullptr,
                         "status", ok ? 0.0 : -1.0, (const char*)nullptr);
    return ASYNC_IMAGE_LOADED;
}

void ASYNCFunc_SpriteCleanup(HTTP_REQ_CONTEXT* request) { delete (SSpriteRequest*)request->m_pUserData; }

void FINALIZE_Sprite_Class() {}

void FINALIZE_Sprite_Main()
{
    Sprite_FreeTextures();
    Sprite_Init();
}
