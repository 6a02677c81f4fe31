// The whole-file and folder script functions (exists, delete, rename, copy, the directory
// functions), file searches and file attributes. Every name goes through the file layer's
// mapping: changes happen only in the save area; the bundle is read only.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/FileFind.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/functions/FileTables.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// Each handler reads its script arguments, maps the name to a real path into a local buffer, acts
// on that path and stores a number or string in the result. Mapping comes first because the system
// calls work only on the filled buffer. The three search functions share g_kzFindData and
// filesrused: file_find_first fills them, file_find_next steps through them, and file_find_close
// ends the search. The table at the end binds the handlers to their script names.
constexpr int PATH_SIZE = 2048;
constexpr size_t COPY_BLOCK = 4096;

void F_FileExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, FileExists(KZGetString(args, 0)) ? 1.0 : 0.0);
}

// The save-area path of what name itself names (a link, not what it leads to), when that
// exists; false otherwise.
bool ExistingEntry(const char* name, char* path, int size)
{
    struct stat st;
    // The mapping has to succeed before path may be read, hence the order. lstat looks at the
    // entry itself, so a link whose target is gone still counts as existing and can be deleted or
    // renamed.
    return LoadSave::_GetSaveEntryName(path, size, name) && lstat(path, &st) == 0;
}

void F_FileDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    char path[PATH_SIZE];
    // The result is written only when an entry exists; otherwise it keeps whatever the caller put
    // there. RemoveSaveFile is given the script's name, not the mapped path.
    if (ExistingEntry(name, path, sizeof path))
        Result_SetReal(result, LoadSave::RemoveSaveFile(name) ? 1.0 : 0.0);
}

// rename works on the names themselves: a link is moved or replaced, never followed.
void F_FileRename(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* from = KZGetString(args, 0);
    const char* to = KZGetString(args, 1);
    char oldPath[PATH_SIZE], newPath[PATH_SIZE];
    if (!ExistingEntry(from, oldPath, sizeof oldPath))
        return;
    // The && keeps rename from seeing newPath when the mapping failed. An existing file at the new
    // name is replaced. No folder is created here, unlike in file_copy, so a missing destination
    // folder makes rename fail and the result 0.
    const bool ok = LoadSave::_GetSaveEntryName(newPath, sizeof newPath, to) && rename(oldPath, newPath) == 0;
    Result_SetReal(result, ok ? 1.0 : 0.0);
}

// Copies the open source into the destination file in blocks; false when a write fell short.
bool CopyStream(FILE* from, FILE* to)
{
    char block[COPY_BLOCK];
    // A 10000-byte file goes through as blocks of 4096, 4096 and 1808 bytes; the next fread gives
    // 0 and ends the loop. Writing n bytes rather than the whole block keeps stale bytes out of
    // the last piece.
    for (size_t n; (n = fread(block, 1, sizeof block, from)) > 0;) {
        if (fwrite(block, 1, n, to) != n)
            return false;
    }
    return true;
}

void F_FileCopy(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Failure is preset, so every early return reports -1; 0 replaces it only after the data is
    // written and the file closed.
    Result_SetReal(result, -1.0);
    const char* source = KZGetString(args, 0);
    const char* destination = KZGetString(args, 1);
    char from[PATH_SIZE], to[PATH_SIZE];
    // A save-area file takes precedence over a bundled one of the same name. When neither exists,
    // from becomes "", which is what the from[0] test below relies on.
    File_ExistingPath(source, from, sizeof from, false);
    LoadSave::_GetSaveFileName(to, sizeof to, destination);
    // fopen creates the file but not its folders, so they have to be there before the destination
    // is opened.
    EnsureDirectoryIsCreated(to);
    FILE* in = from[0] ? fopen(from, "rb") : nullptr;
    int length = 0;
    // A source that could not be opened as an ordinary file is read whole from the bundle instead.
    // Past the next check exactly one of in and whole is set, and that decides how the copy is
    // made.
    char* whole = in ? nullptr : LoadSave::ReadBundleFile(source, &length);
    // This check comes before the destination is opened, because "wb" would already have emptied
    // an existing file there.
    if (!in && !whole) {
        dbg_csol->Output("Unable to open source file %s\n", source ? source : "");
        return;
    }
    FILE* out = to[0] ? fopen(to, "wb") : nullptr;
    if (!out) {
        dbg_csol->Output("Unable to open destination file %s\n", destination ? destination : "");
    } else {
        const bool ok = in ? CopyStream(in, out) : fwrite(whole, 1, (size_t)length, out) == (size_t)length;
        // fclose stands first so that out is closed even after a failed copy. Its result counts
        // too, since buffered bytes may only reach the disk, or fail to, at this point.
        if (fclose(out) == 0 && ok)
            Result_SetReal(result, 0.0);
    }
    if (in)
        fclose(in);
    MemoryManager::Free(whole);
}

void F_DirectoryExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    char path[PATH_SIZE];
    bool found = LoadSave::_GetSaveFileName(path, sizeof path, name) && DirectoryExists(path);
    // path is reused for the bundle, which is looked at only when the save area has no such
    // folder.
    found = found || (LoadSave::_GetBundleFileName(path, sizeof path, name) && DirectoryExists(path));
    Result_SetReal(result, found ? 1.0 : 0.0);
}

void F_DirectoryCreate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    char path[PATH_SIZE];
    const bool ok = LoadSave::_GetSaveFileName(path, sizeof path, KZGetString(args, 0)) && ForceDirectories(path);
    Result_SetReal(result, ok ? 1.0 : 0.0);
}

void F_DirectoryDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // A link named here is removed itself; DestroyDir never follows links inside either.
    char path[PATH_SIZE];
    if (LoadSave::_GetSaveEntryName(path, sizeof path, KZGetString(args, 0)))
        DestroyDir(path);
}

void F_FileFindFirst(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, "");
    // Only one search is held at a time, so the previous one is ended before its pointer is
    // replaced, even if the new one finds nothing.
    File_FindClose();
    const char* mask = KZGetString(args, 0);
    char savePattern[PATH_SIZE], bundlePattern[PATH_SIZE];
    LoadSave::_GetSaveFileName(savePattern, sizeof savePattern, mask);
    LoadSave::_GetBundleFileName(bundlePattern, sizeof bundlePattern, mask);
    kzFindData* data = CreateFindData(savePattern, bundlePattern);
    // No match leaves the result at "" and no new search recorded.
    if (!data || data->count == 0) {
        FreeFindData(data);
        return;
    }
    g_kzFindData = data;
    filesrused = true;
    KZCreateString(&result, data->items[0]);
}

void F_FileFindNext(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZCreateString(&result, "");
    if (!filesrused || !g_kzFindData)
        return;
    kzFindData* data = g_kzFindData;
    // The index moves before it is read because file_find_first has already given items[0].
    // Starting from index 0 with three items, the calls give items[1], items[2] and then "" from
    // there on; reaching the end does not close the search.
    if (++data->index < data->count)
        KZCreateString(&result, data->items[data->index]);
}

void F_FileFindClose(RValue&, CInstance*, CInstance*, int, RValue*) { File_FindClose(); }

void F_FileAttributes(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, KZGetFileAttributes(KZGetString(args, 0), KZGetInt32(args, 1)));
}

// Script name, handler and argument count. file_find_first is registered with two arguments,
// though its handler reads only the first.
const SFunctionEntry s_functions[] = {
    {"file_exists", F_FileExists, 1},
    {"file_delete", F_FileDelete, 1},
    {"file_rename", F_FileRename, 2},
    {"file_copy", F_FileCopy, 2},
    {"directory_exists", F_DirectoryExists, 1},
    {"directory_create", F_DirectoryCreate, 1},
    {"directory_destroy", F_DirectoryDestroy, 1},
    {"file_find_first", F_FileFindFirst, 2},
    {"file_find_next", F_FileFindNext, 0},
    {"file_find_close", F_FileFindClose, 0},
    {"file_attributes", F_FileAttributes, 2},
};

} // namespace

void InitFileSystemFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
