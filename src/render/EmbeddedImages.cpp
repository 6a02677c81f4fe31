// Embedded images: every offset is checked against the loaded file before it becomes a pointer.
#include "render/EmbeddedImages.h"

#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/TextureTable.h"

#include <cstring>

// Builds a table of name and entry pointers into the loaded data file and searches it linearly by
// name. A load drops the previous table first and publishes the new one only once every image has
// passed its checks, so a failed load leaves the table empty. Pointers returned by a search last
// until the next load or free.
SEmbeddedImage* g_EmbeddedImages = nullptr;
int g_NumEmbeddedImages = 0;

bool EmbeddedImages_Load(const uint8_t* body, int size, const uint8_t*)
{
    EmbeddedImages_Free();
    CChunkReader r("EMBI", body, size);
    int32_t version, count;
    if (!r.Word(0, version, "version"))
        return false;
    if (version != 1)
        return r.Fail("version %d (expected 1)", version);
    if (!r.List(4, 8, count, "image count", "image offsets"))
        return false;
    // A count of 0 keeps the pointer null without being taken for a failed allocation.
    auto* images = count ? (SEmbeddedImage*)KZ_ALLOC(sizeof(SEmbeddedImage) * (size_t)count, true) : nullptr;
    if (count && !images)
        return r.Fail("no memory for %d images", count);
    for (int32_t i = 0; i < count; ++i) {
        // Each image takes 8 bytes after the version and count: image 2 has its name offset at
        // byte 24 and its entry offset at 28.
        const uint32_t nameOff = (uint32_t)WAD_Int(body + 8 + 8 * i);
        const uint32_t entryOff = (uint32_t)WAD_Int(body + 12 + 8 * i);
        const uint8_t* entry = nullptr;
        if (!r.Text(nameOff, images[i].name, "image %d name", i) ||
            (entryOff && !r.Record(entryOff, sizeof(KZTPageEntry), entry, "image %d entry", i))) {
            KZ_FREE(images);
            return false;
        }
        images[i].entry = entry ? (KZTPageEntry*)WAD_Writable(entry) : nullptr;
    }
    g_EmbeddedImages = images;
    g_NumEmbeddedImages = count;
    return true;
}

void EmbeddedImages_Free()
{
    KZ_FREE(g_EmbeddedImages);
    g_EmbeddedImages = nullptr;
    g_NumEmbeddedImages = 0;
}

SEmbeddedImage* EmbeddedImage_Find(const char* name, bool substring)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < g_NumEmbeddedImages; ++i) {
        const char* n = g_EmbeddedImages[i].name;
        // Images without a name are skipped; with substring set, an empty search name matches the
        // first named image.
        if (n && (substring ? strstr(n, name) != nullptr : strcmp(n, name) == 0))
            return &g_EmbeddedImages[i];
    }
    return nullptr;
}
