// The texture-page and texture chunks. The texture reader writes each entry's texture id into
// the loaded file, which is why "TPAG" must come before "TXTR" and list every entry once.

#include "gameloop/TextureChunk.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "particles/ParticleDraw.h"
#include "render/EmbeddedImages.h"
#include "render/TextureTable.h"

const uint8_t* g_pTexturePageChunk = nullptr;
int g_TexturePageChunkSize = 0;
int* g_KZTextures = nullptr;
int g_KZTextureCount = 0;

bool TexturePage_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("TPAG", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "entry count", "entry offsets"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry;
        if (!r.Record((uint32_t)WAD_Int(body + 4 + 4 * i), TPAGE_ENTRY_SIZE, entry, "entry %d", i))
            return false;
    }
    g_pTexturePageChunk = body;
    g_TexturePageChunkSize = size;
    return true;
}

bool Texture_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("TXTR", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "texture count", "texture offsets"))
        return false;
    struct SPage {
        uint32_t flags;
        const uint8_t* image;
        int length;
    };
    SPage* pages = count ? (SPage*)MemoryManager::Alloc(sizeof(SPage) * (size_t)count, __FILE__, __LINE__, true) : nullptr;
    if (count && !pages)
        return r.Fail("no memory for %d textures", count);
    const uint8_t* chunkEnd = body + r.Size();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* rec;
        if (!r.Record((uint32_t)WAD_Int(body + 4 + 4 * i), 8, rec, "texture %d", i)) {
            MemoryManager::Free(pages);
            return false;
        }
        pages[i].flags = (uint32_t)WAD_Int(rec);
        uint32_t imageOff = (uint32_t)WAD_Int(rec + 4);
        if (imageOff && !r.Record(imageOff, 1, pages[i].image, "texture %d image", i)) {
            MemoryManager::Free(pages);
            return false;
        }
        // NOTE: every page is given the chunk size as its length; it is cut so that no image
        // reader can go past the end of the file.
        if (pages[i].image) {
            const uint8_t* end = pages[i].image < chunkEnd ? chunkEnd : g_pWADEndAddress;
            uint64_t room = (uint64_t)(end - pages[i].image);
            pages[i].length = room < r.Size() ? (int)room : (int)r.Size();
        }
    }
    MemoryManager::Free(g_KZTextures);
    g_KZTextures = count ? (int*)MemoryManager::Alloc(sizeof(int) * (size_t)count, __FILE__, __LINE__, true) : nullptr;
    g_KZTextureCount = count;
    for (int32_t i = 0; i < count; ++i)
        g_KZTextures[i] = GR_Texture_Create(pages[i].image, pages[i].length, 0, (pages[i].flags & 1) != 0);
    MemoryManager::Free(pages);
    // NOTE: the "TPAG" reader checked the entries, but the chunks read since may have written
    // into the file (reference chains, opcode rewriting): they are checked again here.
    int32_t entries = g_pTexturePageChunk ? WAD_Int(g_pTexturePageChunk) : 0;
    if (entries < 0 || (int64_t)entries > ((int64_t)g_TexturePageChunkSize - 4) / 4)
        return r.Fail("texture-page entry count %d does not fit the \"TPAG\" chunk (%d bytes)", entries,
                      g_TexturePageChunkSize);
    for (int32_t i = 0; i < entries; ++i) {
        const uint8_t* entry = WAD_At((uint32_t)WAD_Int(g_pTexturePageChunk + 4 + 4 * i), TPAGE_ENTRY_SIZE);
        uint8_t* field = entry ? WAD_Writable(entry + 20) : nullptr;
        if (!field)
            return r.Fail("texture-page entry %d lies outside the file", i);
        int16_t page = (int16_t)(field[0] | field[1] << 8);
        // NOTE: an entry naming no page gets texture id -1, which names no texture: it draws
        // nothing (kept as it was, its page index would name some other texture).
        uint16_t id = 0xFFFF;
        if (page < 0 || page >= count)
            dbg_csol->Output("what!!!!\n");
        else
            id = (uint16_t)g_KZTextures[page];
        field[0] = (uint8_t)id;
        field[1] = (uint8_t)(id >> 8);
    }
    return true;
}

void Texture_Free()
{
    // The pages' textures, the embedded images and the page-entry handles all point into the
    // file that is going.
    for (int i = 0; i < g_KZTextureCount; ++i)
        GR_Texture_Free(g_KZTextures[i]);
    EmbeddedImages_Free();
    Part_ForgetEmbeddedImages();
    TPageEntry_ReleaseAll();
    MemoryManager::Free(g_KZTextures);
    g_KZTextures = nullptr;
    g_KZTextureCount = 0;
    g_pTexturePageChunk = nullptr;
    g_TexturePageChunkSize = 0;
}
