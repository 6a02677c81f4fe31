// Loading skeleton sprites from records and files, the runtime's file and texture hooks, and
// the lists of a sprite's animations, skins and slots for scripts.
//
// A record's texts are unscrambled into copies (the loaded file stays as it was, so a second
// load of it reads the same bytes); its page image is handed to the page hook through the
// module state below while the atlas is made.

#include "particles/Skeleton.h"

#include "containers/DsHelpers.h"
#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "platform/LoadSave.h"
#include "render/ImageCodec.h"
#include "render/TextureTable.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The page image of the record being loaded (null for file loads) and its stated size.
const uint8_t* gs_pTextureData = nullptr;
int32_t gs_textureSize = 0;
int32_t gs_textureWidth = 0;
int32_t gs_textureHeight = 0;
// Set only while a skeleton sprite disposes its atlas: then its page textures are freed.
bool g_bFreeingSpineSprite = false;

constexpr intptr_t kNoTexture = -1;

// A file through the file layer (the save area, then the bundle), in a block of the memory
// manager; null when it cannot be read or the path leads outside both.
char* ReadGameFile(const char* path, int* length)
{
    *length = 0;
    if (!path || !*path)
        return nullptr;
    return LoadSave::SaveFileExists(path) ? LoadSave::ReadSaveFile(path, length)
                                          : LoadSave::ReadBundleFile(path, length);
}

// The runtime's whole-file reader: a malloc'd copy, since the runtime frees with free.
char* ReadFileHook(const char* path, int* length)
{
    int n = 0;
    char* file = ReadGameFile(path, &n);
    if (length)
        *length = 0;
    if (!file)
        return nullptr;
    char* copy = (char*)malloc((size_t)n + 1);
    if (copy) {
        memcpy(copy, file, (size_t)n);
        copy[n] = '\0';
        if (length)
            *length = n;
    }
    MemoryManager::Free(file);
    return copy;
}

// A texture of a PNG in memory; -1 when it does not decode. Its size through w and h.
int TextureFromPNG(const uint8_t* data, size_t length, int* w, int* h)
{
    // The held image is released first: the reader would hand it back instead of decoding.
    FreePNGFile();
    *w = *h = 0;
    const uint8_t* pixels = data && length > 0 ? ReadPNGFile(data, length, w, h, false) : nullptr;
    int id = -1;
    if (pixels && *w > 0 && *h > 0)
        id = GR_Texture_Create_And_Fill(*w, *h, pixels, (uint32_t)*w * (uint32_t)*h * 4);
    FreePNGFile();
    return id;
}

void CreateTextureHook(spAtlasPage* page, const char* path)
{
    int id = -1, w = 0, h = 0;
    if (gs_pTextureData) {
        // Every page of a record's atlas gets its own texture of the one image.
        id = TextureFromPNG(gs_pTextureData, (size_t)gs_textureSize, &w, &h);
        page->width = gs_textureWidth;
        page->height = gs_textureHeight;
    } else {
        int length = 0;
        char* file = ReadGameFile(path, &length);
        if (file) {
            id = TextureFromPNG((const uint8_t*)file, (size_t)length, &w, &h);
            MemoryManager::Free(file);
            if (id >= 0) {
                page->width = w;
                page->height = h;
            }
        }
    }
    page->rendererObject = (void*)(intptr_t)(id >= 0 ? id : kNoTexture);
}

void DisposeTextureHook(spAtlasPage* page)
{
    // Atlases of run-time attachments share the textures of ordinary sprites.
    if (!g_bFreeingSpineSprite)
        return;
    const intptr_t id = (intptr_t)page->rendererObject;
    if (id >= 0 && id <= INT32_MAX && page->rendererObject)
        GR_Texture_Free((int)id);
    page->rendererObject = (void*)kNoTexture;
}

void InstallHooks()
{
    _spUtil_readFile = ReadFileHook;
    _spAtlasPage_createTexture = CreateTextureHook;
    _spAtlasPage_disposeTexture = DisposeTextureHook;
}

// Appends a string to a list under the lock.
void AppendText(int list, const char* text)
{
    DS_AutoMutex lock;
    CDS_List* l = DS_GetList(list);
    if (!l)
        return;
    RValue v;
    RV_Clear(&v);
    KZCreateString(&v, text ? text : "");
    l->Add(&v);
    FREE_RValue(&v);
}

} // namespace

CInstance* CSkeletonSprite::ms_drawInstance = nullptr;

void SkeletonText_Unscramble(uint8_t* text, size_t length)
{
    size_t i = 0;
    uint8_t key = 0x2F;
    if (length & 1) {
        text[0] = (uint8_t)(text[0] - 0x2F);
        i = 1;
        key = 0x71;
    }
    for (; i < length; ++i) {
        text[i] = (uint8_t)(text[i] - key);
        key = (uint8_t)(5 * key + 3);
    }
}

CSkeletonSprite::CSkeletonSprite(const char* data, uint32_t jsonLength, uint32_t atlasLength, uint32_t textureBytes,
                                 int32_t textureWidth, int32_t textureHeight)
{
    InstallHooks();
    if (!data)
        return;
    std::vector<uint8_t> json((const uint8_t*)data, (const uint8_t*)data + jsonLength);
    std::vector<uint8_t> atlas((const uint8_t*)data + jsonLength, (const uint8_t*)data + jsonLength + atlasLength);
    SkeletonText_Unscramble(json.data(), json.size());
    SkeletonText_Unscramble(atlas.data(), atlas.size());
    if (json.empty() || json.back() != 0) {
        dbg_csol->Output("Skeleton sprite: the skeleton text does not end with a zero byte\n");
        return;
    }
    gs_pTextureData = (const uint8_t*)data + jsonLength + atlasLength;
    gs_textureSize = textureBytes > INT32_MAX ? INT32_MAX : (int32_t)textureBytes;
    gs_textureWidth = textureWidth;
    gs_textureHeight = textureHeight;
    // The atlas text ends at its zero byte.
    const size_t atlasText = strnlen((const char*)atlas.data(), atlas.size());
    m_pAtlas = spAtlas_create((const char*)atlas.data(), (int)atlasText, "", nullptr);
    // The image lives only as long as the loaded file: no later page may read it.
    gs_pTextureData = nullptr;
    if (!m_pAtlas)
        return;
    m_pJson = spSkeletonJson_create(m_pAtlas);
    m_pData = m_pJson ? spSkeletonJson_readSkeletonData(m_pJson, (const char*)json.data()) : nullptr;
}

CSkeletonSprite::CSkeletonSprite(const char* path)
{
    InstallHooks();
    const std::string p = path ? path : "";
    // The directory keeps its separator; the extension after the name's last '.' is dropped.
    const size_t slash = p.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string directory = p.substr(0, start);
    std::string name = p.substr(start);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    gs_pTextureData = nullptr;
    LoadFromFile(name.c_str(), directory.c_str());
}

CSkeletonSprite::~CSkeletonSprite()
{
    spSkeletonData_dispose(m_pData);
    spSkeletonJson_dispose(m_pJson);
    g_bFreeingSpineSprite = true;
    spAtlas_dispose(m_pAtlas);
    g_bFreeingSpineSprite = false;
}

bool CSkeletonSprite::LoadFromFile(const char* name, const char* directory)
{
    const std::string base = std::string(directory ? directory : "") + (name ? name : "");
    m_pAtlas = spAtlas_createFromFile((base + ".atlas").c_str(), nullptr);
    if (!m_pAtlas)
        return false;
    if (m_pAtlas->regionsCount > 0) {
        const spAtlasRegion* r = m_pAtlas->regions[0];
        dbg_csol->Output("First region name: %s, x: %d, y: %d\n", r->name, r->x, r->y);
    }
    if (m_pAtlas->pagesCount > 0) {
        const spAtlasPage* page = m_pAtlas->pages[0];
        dbg_csol->Output("First page name: %s, size: %d, %d\n", page->name, page->width, page->height);
    }
    m_pJson = spSkeletonJson_create(m_pAtlas);
    m_pData = spSkeletonJson_readSkeletonDataFile(m_pJson, (base + ".json").c_str());
    if (!m_pData) {
        dbg_csol->Output("Error: %s\n", m_pJson->error ? m_pJson->error : "");
        return false;
    }
    if (m_pData->defaultSkin)
        dbg_csol->Output("Default skin name: %s\n", m_pData->defaultSkin->name);
    return true;
}

bool CSkeletonSprite::HasData() const { return m_pJson && m_pData && m_pAtlas; }

void CSkeletonSprite::GetAnimationList(int list)
{
    for (int i = 0; m_pData && i < m_pData->animationsCount; ++i)
        AppendText(list, m_pData->animations[i]->name);
}

void CSkeletonSprite::GetSkinList(int list)
{
    for (int i = 0; m_pData && i < m_pData->skinsCount; ++i)
        AppendText(list, m_pData->skins[i]->name);
}

void CSkeletonSprite::GetSlotData(int list)
{
    DS_AutoMutex lock;
    CDS_List* l = DS_GetList(list);
    for (int i = 0; l && m_pData && i < m_pData->slotsCount; ++i) {
        const spSlotData* slot = m_pData->slots[i];
        const int map = CreateDsMap(3, "name", 0.0, slot->name, "bone", 0.0, slot->boneData->name, "attachment", 0.0,
                                    slot->attachmentName ? slot->attachmentName : "(none)");
        RValue v;
        RV_SetReal(&v, (double)map);
        l->Add(&v);
    }
}
