// The background table: slots of backgrounds with their names (and a name index for lookups),
// filled from the "BGND" chunk and by run-time adds. Ids are slot indices and are never handed
// out again: an add always appends, and a deleted slot stays empty until a replace or an assign
// fills it.
//
// The chunk is outside input: every record, entry and tile table is checked against the loaded
// file before it is used.

#include "assets/Background.h"

#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/NameIndex.h"
#include "platform/DataFile.h"
#include "platform/HttpRequest.h"
#include "platform/LoadSave.h"
#include "render/TextureTable.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int PATH_CAPACITY = 1024;
constexpr int ASYNC_IMAGE_LOADED = 60;
// A record up to its tile-set version word; the whole tile-set block.
constexpr uint32_t RECORD_HEAD = 24;
constexpr uint32_t RECORD_TILED = sizeof(KZBackground);

CBackground** s_items = nullptr;
char** s_names = nullptr; // one owned copy per slot, null for an empty slot
int s_count = 0;
CNameIndex s_nameIndex;   // the names of the slots that hold a background

// Files the slot under its name when it holds a background, else under none.
void IndexSlot(int index) { s_nameIndex.Set(index, s_items[index] ? s_names[index] : nullptr); }

// What a URL add or replace remembers until its download completes.
struct SBackgroundRequest {
    int index;
    uint8_t flags; // 1 transparent, 2 smooth, 4 preload
};

// The slot's background, made (and named after the slot when it has no name) when empty.
CBackground* EnsureBackground(int index)
{
    if (!s_names[index]) {
        char name[256];
        snprintf(name, sizeof name, "__newbackground%d", index);
        s_names[index] = KZStrDup(name);
    }
    if (!s_items[index])
        s_items[index] = new CBackground();
    IndexSlot(index);
    return s_items[index];
}

int AppendSlot()
{
    const int index = s_count;
    const size_t n = (size_t)index + 1;
    MemoryManager::SetLength((void**)&s_items, sizeof(CBackground*) * n, __FILE__, __LINE__);
    MemoryManager::SetLength((void**)&s_names, sizeof(char*) * n, __FILE__, __LINE__);
    s_items[index] = nullptr;
    s_names[index] = nullptr;
    s_count = index + 1;
    EnsureBackground(index);
    return index;
}

// Gives back the slot of a failed add, with its name.
void RemoveLastSlot()
{
    const int index = s_count - 1;
    CBackground::Free(s_items[index]);
    MemoryManager::Free(s_names[index]);
    s_items[index] = nullptr;
    s_names[index] = nullptr;
    IndexSlot(index);
    s_count = index;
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

void RequestURL(int index, const char* url, bool transparent, bool smooth, bool preload)
{
    auto* request = new SBackgroundRequest{index, (uint8_t)((transparent ? 1 : 0) | (smooth ? 2 : 0) | (preload ? 4 : 0))};
    g_fHttpOutput = true;
    LoadSave::HTTP_Get(url, 0, ASYNCFunc_BackgroundAdd, ASYNCFunc_BackgroundCleanup, request);
}

// Appends a slot loaded from a file; the slot is given back when the file does not decode.
int AddFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    char path[PATH_CAPACITY];
    if (!ResolveFile(name, path))
        return -1;
    const int index = AppendSlot();
    if (!s_items[index]->LoadFromFile(path, transparent, smooth, preload, keepAlpha)) {
        RemoveLastSlot();
        return -1;
    }
    return index;
}

// Loads a file into a slot; false for a missing file or one that does not decode.
bool ReplaceFromFile(int index, const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    char path[PATH_CAPACITY];
    if (!ResolveFile(name, path))
        return false;
    return EnsureBackground(index)->LoadFromFile(path, transparent, smooth, preload, keepAlpha);
}

bool LoadFail(int index, const char* what)
{
    rel_csol->Output("ERROR: BGND chunk: background %d: %s\n", index, what);
    return false;
}

// The record at a file offset when it, its entry and its tile table lie inside the file.
const KZBackground* CheckedRecord(int index, uint32_t at)
{
    const uint8_t* head = WAD_At(at, RECORD_HEAD);
    if (!head) {
        LoadFail(index, "the record lies outside the file");
        return nullptr;
    }
    const uint32_t entry = (uint32_t)WAD_Int(head + 16);
    if (entry != 0 && !WAD_At(entry, sizeof(KZTPageEntry))) {
        LoadFail(index, "the texture-page entry lies outside the file");
        return nullptr;
    }
    const auto* record = (const KZBackground*)head;
    if (!g_isTolvar || (uint32_t)WAD_Int(head + 20) < 2)
        return record;
    if (!WAD_At(at, RECORD_TILED)) {
        LoadFail(index, "the tile-set block runs past the end of the file");
        return nullptr;
    }
    const int32_t frames = WAD_Int(head + 44), tiles = WAD_Int(head + 48);
    if (frames < 0 || tiles < 0) {
        LoadFail(index, "a tile count is negative");
        return nullptr;
    }
    if (!WAD_Span(at + RECORD_TILED, (uint64_t)tiles * (uint64_t)frames * 4)) {
        LoadFail(index, "the tile table runs past the end of the file");
        return nullptr;
    }
    return record;
}

} // namespace

int Background_Number() { return s_count; }

bool Background_Exists(int index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int index) { return index >= 0 && index < s_count ? s_items[index] : nullptr; }

const char* Background_Name(int index) { return Background_Exists(index) ? s_names[index] : "<undefined>"; }

int Background_Find(const char* name) { return s_nameIndex.Find(name); }

int Background_Add(const char* name, bool transparent, bool smooth, bool preload)
{
    if (!name)
        return -1;
    if (IsURL(name)) {
        const int index = AppendSlot();
        RequestURL(index, name, transparent, smooth, preload);
        return index;
    }
    return AddFromFile(name, transparent, smooth, preload, !transparent);
}

int Background_Replace(int index, const char* name, bool transparent, bool smooth, bool preload)
{
    if (index < 0 || index >= s_count || !name)
        return 0;
    if (IsURL(name)) {
        EnsureBackground(index);
        RequestURL(index, name, transparent, smooth, preload);
        return 0;
    }
    return ReplaceFromFile(index, name, transparent, smooth, preload, !transparent) ? 1 : 0;
}

int Background_Add_Alpha(const char* name, bool preload)
{
    return name ? AddFromFile(name, true, false, preload, true) : -1;
}

int Background_Replace_Alpha(int index, const char* name, bool preload)
{
    if (index < 0 || index >= s_count || !name)
        return 0;
    return ReplaceFromFile(index, name, true, false, preload, true) ? 1 : 0;
}

int Background_AddEmpty() { return AppendSlot(); }

int Background_Duplicate(int index)
{
    if (!Background_Exists(index))
        return -1;
    const int copy = AppendSlot();
    s_items[copy]->Assign(s_items[index]);
    s_items[copy]->GenerateBitmapData();
    return copy;
}

bool Background_Assign(int dest, int source)
{
    if (dest < 0 || dest >= s_count || !Background_Exists(source))
        return false;
    EnsureBackground(dest)->Assign(s_items[source]);
    return true;
}

bool Background_Delete(int index)
{
    if (!Background_Exists(index))
        return false;
    CBackground::Free(s_items[index]);
    MemoryManager::Free(s_names[index]);
    s_items[index] = nullptr;
    s_names[index] = nullptr;
    IndexSlot(index);
    return true;
}

void Background_Free()
{
    for (int i = 0; i < s_count; ++i) {
        CBackground::Free(s_items[i]);
        MemoryManager::Free(s_names[i]);
    }
    MemoryManager::Free(s_items);
    MemoryManager::Free(s_names);
    s_items = nullptr;
    s_names = nullptr;
    s_count = 0;
    s_nameIndex.Clear();
}

void Background_Init() { Background_Free(); }

bool Background_Load(const uint8_t* body, int size, const uint8_t* base)
{
    Background_Init();
    int32_t count;
    if (!WAD_SlotTable("BGND", "background", body, size, base, count))
        return false;
    s_items = (CBackground**)MemoryManager::Alloc(sizeof(CBackground*) * (size_t)(count + 1), __FILE__, __LINE__, true);
    s_names = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)(count + 1), __FILE__, __LINE__, true);
    s_count = count;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t at = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (at == 0)
            continue;
        const KZBackground* record = CheckedRecord(i, at);
        const char* name = record ? WAD_Text((uint32_t)WAD_Int((const uint8_t*)record)) : nullptr;
        if (!name) {
            if (record)
                LoadFail(i, "bad name offset");
            Background_Init();
            return false;
        }
        s_names[i] = KZStrDup(name);
        s_items[i] = new CBackground();
        s_items[i]->LoadFromChunk(record, base);
        IndexSlot(i);
    }
    return true;
}

void Background_InitTextures()
{
    for (int i = 0; i < s_count; ++i)
        if (CBackground* b = s_items[i]; b && b->m_pBitmap) {
            b->InitTexture();
            b->InitLocalTPE();
        }
}

void Background_FreeTextures()
{
    for (int i = 0; i < s_count; ++i)
        if (s_items[i])
            s_items[i]->FreeTexture();
}

int ASYNCFunc_BackgroundAdd(HTTP_REQ_CONTEXT* request, void* record, int* mapId)
{
    const SBackgroundRequest* r = (const SBackgroundRequest*)record;
    const bool received = request->m_BytesReceived > 0 && request->m_pBuffer && !request->m_TransportFailed;
    const char* url = request->m_pURL ? request->m_pURL : "";
    CBackground* background = Background_Data(r->index);
    bool decoded = false;
    if (request->m_HttpStatus == 200 && received && background) {
        const bool transparent = r->flags & 1;
        decoded = background->LoadFromFileData(url, request->m_pBuffer, request->m_BytesReceived, transparent,
                                               r->flags & 2, r->flags & 4, !transparent);
    }
    // NOTE: a body that does not decode reports status -1, as a failed download does.
    const bool ok = received && (decoded || request->m_HttpStatus != 200 || !background);
    *mapId = CreateDsMap(4, "filename", 0.0, url, "id", (double)r->index, (const char*)nullptr, "http_status",
                         (double)request->m_HttpStatus, (const char*)nullptr, "status", ok ? 0.0 : -1.0,
                         (const char*)nullptr);
    return ASYNC_IMAGE_LOADED;
}

void ASYNCFunc_BackgroundCleanup(HTTP_REQ_CONTEXT* request) { delete (SBackgroundRequest*)request->m_pUserData; }

void FINALIZE_Background()
{
    Background_FreeTextures();
    Background_Free();
}
