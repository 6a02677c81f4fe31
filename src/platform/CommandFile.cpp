// File commands: the screenshot and the extraction of zip archives. Both touch files only
// through the file layer, so everything they read or write stays inside the save area and the
// game's bundle folder.
//
// Archives come from outside the game (downloads, user files), so their entries are not
// trusted: an entry name that would leave the target folder (absolute, "..", backslashes) is
// refused, stored permission bits are ignored, and the number of entries and the bytes
// extracted are capped.

#include "platform/CommandFile.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "render/Graphics.h"
#include "render/ImageCodec.h"
#include "render/ViewState.h"

#include <cstdio>
#include <cstring>
#include <zip.h>

namespace {

// NOTE: bounds on what one archive may unpack: the entry count of a zip without 64-bit
// extensions, and 1 GiB in all (each entry is held whole in memory while it is written).
constexpr zip_int64_t UNZIP_MAX_ENTRIES = 65535;
constexpr zip_uint64_t UNZIP_MAX_BYTES = 1ull << 30;
// Longest path handed to the file layer.
constexpr size_t UNZIP_PATH_MAX = 1024;

// A relative name whose components never climb: no leading '/', no '\\', no "..".
bool SafeEntryName(const char* name)
{
    if (!name || !*name || name[0] == '/' || strchr(name, '\\'))
        return false;
    for (const char* p = name; *p;) {
        const char* end = strchr(p, '/');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        if (len == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!end)
            break;
        p = end + 1;
    }
    return true;
}

// The whole archive from the save area, else from the bundle folder; null when neither has it.
char* ReadArchive(const char* path, int* length)
{
    if (!path || !*path)
        return nullptr;
    if (LoadSave::SaveFileExists(path))
        return LoadSave::ReadSaveFile(path, length);
    return LoadSave::BundleFileExists(path) ? LoadSave::ReadBundleFile(path, length) : nullptr;
}

// Reads the whole entry into data (size bytes); false when the archive gives less.
bool ReadEntry(zip_file_t* file, char* data, zip_uint64_t size)
{
    zip_uint64_t done = 0;
    while (done < size) {
        zip_int64_t got = zip_fread(file, data + done, size - done);
        if (got <= 0)
            return false;
        if ((zip_uint64_t)got < size - done)
            dbg_csol->Output("read underflow detected\n");
        done += (zip_uint64_t)got;
    }
    return true;
}

// Extracts entry index of za into folder; false when it was not written.
bool ExtractEntry(zip_t* za, zip_int64_t index, const char* name, const char* folder, zip_uint64_t* budget)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, (zip_uint64_t)index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size == 0)
        return true; // folders (and empty files) write nothing
    if (st.size > *budget || st.size > (zip_uint64_t)INT32_MAX) {
        dbg_csol->Output("UNZIP: %s is over the size limit\n", name);
        return false;
    }
    char path[UNZIP_PATH_MAX];
    if ((size_t)snprintf(path, sizeof path, "%s/%s", folder, name) >= sizeof path)
        return false;
    zip_file_t* file = zip_fopen_index(za, (zip_uint64_t)index, 0);
    if (!file)
        return false;
    char* data = (char*)MemoryManager::Alloc((size_t)st.size, __FILE__, __LINE__, false);
    bool whole = data && ReadEntry(file, data, st.size);
    zip_fclose(file);
    // NOTE: a short entry is not written: its tail would be whatever the block held.
    bool written = whole && LoadSave::WriteFile(path, data, (int)st.size);
    MemoryManager::Free(data);
    if (written)
        *budget -= st.size;
    return written;
}

} // namespace

void Command_ScreenShot(const char* name)
{
    if (!name || !*name) {
        Error_Show_Action("Trying to save screen to empty image file name.", false);
        return;
    }
    int32_t w = GR_Window_Get_Region_Width(), h = GR_Window_Get_Region_Height();
    uint8_t* pixels = Graphics::GrabScreenRect(w, h, 0, 0, &w, &h);
    if (!pixels)
        return;
    WritePNG32(name, pixels, w, h);
    MemoryManager::Free(pixels);
}

int Command_Unzip(const char* archive, const char* folder, int slots, int slotSize, char* names)
{
    int length = 0;
    char* bytes = ReadArchive(archive, &length);
    return Command_UnzipBlock(bytes, length, archive, folder, slots, slotSize, names);
}

int Command_UnzipBlock(char* bytes, int length, const char* archive, const char* folder, int slots, int slotSize,
                       char* names)
{
    zip_source_t* source = bytes ? zip_source_buffer_create(bytes, (zip_uint64_t)length, 0, nullptr) : nullptr;
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
    if (!za) {
        if (source)
            zip_source_free(source);
        MemoryManager::Free(bytes);
        dbg_csol->Output("Unable to open %s for decompression\n", archive ? archive : "");
        return 0;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0 || n > UNZIP_MAX_ENTRIES) {
        dbg_csol->Output("UNZIP: %s holds too many entries\n", archive);
        zip_discard(za);
        MemoryManager::Free(bytes);
        return 0;
    }
    if (!folder)
        folder = "";
    zip_uint64_t budget = UNZIP_MAX_BYTES;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za, (zip_uint64_t)i, 0);
        const bool safe = SafeEntryName(name);
        if (i < slots && names && slotSize > 0) {
            // A refused entry leaves its slot empty, so no caller follows its path.
            char* slot = names + (size_t)i * (size_t)slotSize;
            if (safe)
                snprintf(slot, (size_t)slotSize, "%s/%s", folder, name);
            else
                slot[0] = '\0';
        }
        if (!safe) {
            dbg_csol->Output("UNZIP: refused entry name %s\n", name ? name : "");
            continue;
        }
        if (!ExtractEntry(za, i, name, folder, &budget))
            dbg_csol->Output("UNZIP: Failed to write compressed file entry :o\n");
    }
    zip_discard(za);
    MemoryManager::Free(bytes);
    return (int)n;
}
