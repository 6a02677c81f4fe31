// Asynchronous buffer saves and loads: the group being built, the request records and their
// file work. The work itself is synchronous; it runs in the async pass after the request was
// made, which then raises the save-and-load event from the record's result callback.

#include "platform/BufferAsync.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/Whitelist.h"

#include <cstring>
#include <string>

// Builds linked lists of file entries and turns each list into one request, either when the open
// group ends or at once when no group is open. The globals here hold the list under construction;
// KickAsyncBuffer detaches it and hands it to a request record, which owns it from then on.
// Process later walks that list to write or fill the entries, and AsyncSaveLoadCreateUpdateMap
// reports one status for them together. A load entry points at a live buffer, so
// BufferAsync_Forget has to run when such a buffer is freed by other means.
char* g_pAsyncGroup = nullptr;
SAsyncBuffer* g_pAsyncSaveBuffers = nullptr;
SAsyncBuffer* g_pAsyncLoadBuffers = nullptr;

char* g_SaveSubTitle = nullptr;
char* g_SaveSlotTitle = nullptr;
bool g_ShowSaveDialogs = false;
int32_t g_PadSaveIndex = 0;
int32_t g_SaveSlotSize = 0;

namespace {

constexpr int ASYNC_EVENT_SAVE_LOAD = 72;

SAsyncBuffer* NewEntry(const char* file)
{
    // Saves never set m_pBuffer and loads never set m_pData, yet FreeFiles reads both, so the
    // entry has to start out zeroed.
    auto* e = (SAsyncBuffer*)MemoryManager::Alloc(sizeof(SAsyncBuffer), __FILE__, __LINE__, true);
    if (e)
        e->m_pFilename = KZStrDup(file ? file : "");
    return e;
}

// Frees a file list; a load not yet processed gives its buffer back.
void FreeFiles(SAsyncBuffer* e)
{
    while (e) {
        SAsyncBuffer* next = e->m_pNext;
        // Non-null only while this entry still holds its count: LoadOne clears the pointer after
        // releasing it and BufferAsync_Forget clears it without releasing, so the count is never
        // dropped twice.
        if (e->m_pBuffer)
            --e->m_pBuffer->m_UseCount;
        MemoryManager::Free(e->m_pFilename);
        MemoryManager::Free(e->m_pData);
        MemoryManager::Free(e);
        e = next;
    }
}

// The whole file of name from the save area, else from the bundle; null when neither has it.
char* ReadFrom(const std::string& name, int* length)
{
    if (LoadSave::SaveFileExists(name.c_str()))
        return LoadSave::ReadSaveFile(name.c_str(), length);
    if (LoadSave::BundleFileExists(name.c_str()))
        return LoadSave::ReadBundleFile(name.c_str(), length);
    return nullptr;
}

bool SaveOne(const char* group, const SAsyncBuffer* e)
{
    std::string path = std::string(group) + "/" + e->m_pFilename;
    return LoadSave::WriteFile(path.c_str(), e->m_pData ? (const char*)e->m_pData : "", e->m_Size);
}

bool LoadOne(const char* group, SAsyncBuffer* e)
{
    IBuffer* target = e->m_pBuffer;
    if (!target)
        return false; // freed while queued: nothing is written
    int length = 0;
    // The group's folder is tried before the bare name. For group "slot1" and file "a.dat" the
    // order is slot1/a.dat in the save area, slot1/a.dat in the bundle, then a.dat in each.
    // Ungrouped saves go under "default", so an ungrouped load finds them first.
    char* block = ReadFrom(std::string(group) + "/" + e->m_pFilename, &length);
    if (!block)
        block = ReadFrom(e->m_pFilename, &length);
    if (block) {
        IBuffer::CopyMemoryToBuffer(target, (const uint8_t*)block, length, 0, e->m_Size < 0 ? -1 : e->m_Size,
                                    e->m_Offset, true, false, false);
        MemoryManager::Free(block);
    }
    // Released even when no file was found, since the request is finished with the buffer either
    // way.
    --target->m_UseCount;
    e->m_pBuffer = nullptr;
    return block != nullptr;
}

void ReplaceText(char** slot, const char* text)
{
    MemoryManager::Free(*slot);
    *slot = KZStrDup(text);
}

} // namespace

// The base gets no cleanup callback because the destructor frees what the record owns.
ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(SAsyncBuffer* files, const char* group, bool save, bool named)
    : HTTP_REQ_CONTEXT(group, 0, AsyncSaveLoadCreateUpdateMap, nullptr, nullptr, true), m_pFiles(files),
      m_pGroupName(KZStrDup(group)), m_bSave(save), m_Status(1), m_Error(0), m_bNamedGroup(named)
{
    m_pUserData = this;
    m_pProcessCallback = Process;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT()
{
    FreeFiles(m_pFiles);
    MemoryManager::Free(m_pGroupName);
}

void ASYNC_SAVE_LOAD_REQ_CONTEXT::Process(HTTP_REQ_CONTEXT* ctx)
{
    auto* self = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(ctx);
    // A second run would write the saves again and, with the load targets already cleared, turn a
    // successful load's status to 0.
    if (self->m_State == HTTP_STATE_COMPLETE)
        return;
    const char* group = self->m_pGroupName ? self->m_pGroupName : "default";
    // A failure does not stop the loop: with the second of three files missing, the first and
    // third are still loaded and the request reports status 0. A load whose buffer was forgotten
    // counts as a failure too.
    for (SAsyncBuffer* e = self->m_pFiles; e; e = e->m_pNext) {
        bool ok = self->m_bSave ? SaveOne(group, e) : LoadOne(group, e);
        if (!ok)
            self->m_Status = 0;
    }
    self->m_State = HTTP_STATE_COMPLETE;
}

int AsyncSaveLoadCreateUpdateMap(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    auto* self = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(ctx);
    *mapId = CreateDsMap(3, "id", (double)self->m_ID, (const char*)nullptr, "status", (double)self->m_Status,
                         (const char*)nullptr, "error", (double)self->m_Error, (const char*)nullptr);
    return ASYNC_EVENT_SAVE_LOAD;
}

int KickAsyncBuffer(bool save, SAsyncBuffer* files, const char* group, bool named)
{
    // Emptied before anything can fail, so the globals never point at a list that is freed below
    // or owned by a request.
    g_pAsyncSaveBuffers = nullptr;
    g_pAsyncLoadBuffers = nullptr;
    if (!save) {
        int numFiles = 0, numBundleFiles = 0;
        for (SAsyncBuffer* e = files; e; e = e->m_pNext) {
            dbg_csol->Output("LOAD: checking file %s\n", e->m_pFilename);
            ++numFiles;
            // Looks up the bare name, without the group folder. A file present in both places
            // counts as a bundle file, one present in neither does not.
            if (LoadSave::BundleFileExists(e->m_pFilename))
                ++numBundleFiles;
        }
        dbg_csol->Output("LOAD: numFiles %d, numBundleFiles %d\n", numFiles, numBundleFiles);
        // With three files, one or two in the bundle is refused; none or all three goes ahead.
        if (numBundleFiles > 0 && numBundleFiles < numFiles) {
            // Freed before the error is raised, so the holds on the target buffers are dropped
            // whether or not KZError returns.
            FreeFiles(files);
            KZError("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(files, group, save, named);
    return request->m_ID;
}

void BufferAsync_GroupBegin(const char* name)
{
    if (g_pAsyncGroup) {
        KZError("only one buffer group at a time");
        return;
    }
    // The name becomes a folder in the file path, so a slash would change where the files land.
    if (!name || strpbrk(name, " \t\r\n\\/")) {
        KZError("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_pAsyncGroup = KZStrDup(name);
}

int BufferAsync_GroupEnd()
{
    if (!g_pAsyncGroup) {
        KZError("no matching buffer_group_begin");
        return -1;
    }
    int id = -1;
    // At most one queue is filled, because BufferAsync_Save and BufferAsync_Load each refuse while
    // the other's queue has entries.
    if (g_pAsyncLoadBuffers)
        id = KickAsyncBuffer(false, g_pAsyncLoadBuffers, g_pAsyncGroup, true);
    else if (g_pAsyncSaveBuffers)
        id = KickAsyncBuffer(true, g_pAsyncSaveBuffers, g_pAsyncGroup, true);
    else
        KZError("no content in group to save");
    // The request made its own copy of the name. The group closes even when nothing was started,
    // so the next begin is accepted.
    MemoryManager::Free(g_pAsyncGroup);
    g_pAsyncGroup = nullptr;
    return id;
}

int BufferAsync_Save(IBuffer* buffer, const char* file, int offset, int size)
{
    if (g_pAsyncLoadBuffers) {
        KZError("mixing async save and loads in the same group");
        return -1;
    }
    SAsyncBuffer* e = NewEntry(file);
    if (!e)
        return -1;
    uint8_t* data;
    int length;
    // The bytes are taken now, so later changes to the buffer do not reach the file.
    buffer->SaveToFileInMemory(&data, &length, offset, size, false);
    e->m_pData = data;
    e->m_Size = length;
    // Entries go in front, so files queued as a, b, c are processed as c, b, a.
    e->m_pNext = g_pAsyncSaveBuffers;
    g_pAsyncSaveBuffers = e;
    // Inside a group -1 is the normal answer; the id comes from BufferAsync_GroupEnd.
    return g_pAsyncGroup ? -1 : KickAsyncBuffer(true, g_pAsyncSaveBuffers, "default", false);
}

int BufferAsync_Load(IBuffer* buffer, const char* file, int offset, int size)
{
    if (g_pAsyncSaveBuffers) {
        KZError("mixing async save and loads in the same group");
        return -1;
    }
    SAsyncBuffer* e = NewEntry(file);
    if (!e)
        return -1;
    e->m_pBuffer = buffer;
    // Balanced by one release, in LoadOne or, if the entry is dropped unprocessed, in FreeFiles.
    ++buffer->m_UseCount;
    e->m_Size = size < 0 ? -1 : size;
    e->m_Offset = offset;
    e->m_pNext = g_pAsyncLoadBuffers;
    g_pAsyncLoadBuffers = e;
    return g_pAsyncGroup ? -1 : KickAsyncBuffer(false, g_pAsyncLoadBuffers, "default", false);
}

int BufferAsync_GroupOption(const char* option, const RValue* value)
{
    if (!option)
        option = "";
    if (strcmp(option, "subtitle") == 0) {
        ReplaceText(&g_SaveSubTitle, KZGetString(value, 0));
        return 1;
    }
    if (strcmp(option, "slottitle") == 0) {
        ReplaceText(&g_SaveSlotTitle, KZGetString(value, 0));
        return 1;
    }
    if (strcmp(option, "showdialog") == 0) {
        g_ShowSaveDialogs = KZGetBool(value, 0);
        return 1;
    }
    if (strcmp(option, "temprloc") == 0) {
        // NOTE: only a name that maps inside the save area is let through; the whitelist must
        // never open another place on disk to scripts.
        const char* name = KZGetString(value, 0);
        char path[1024];
        if (name && LoadSave::_GetSaveFileName(path, sizeof path, name))
            AddToWhiteList(&g_pSaveWhitelist, name, true);
        return 0;
    }
    if (strcmp(option, "savepadindex") == 0) {
        g_PadSaveIndex = KZGetInt32(value, 0);
        return 0;
    }
    if (strcmp(option, "saveslotsize") == 0) {
        g_SaveSlotSize = KZGetInt32(value, 0);
        return 0;
    }
    dbg_csol->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    return 0;
}

void BufferAsync_Forget(IBuffer* buffer)
{
    // The entry stays queued with no target, so its request will report status 0. The scan does
    // not stop at a match because one buffer may be queued for several files.
    for (SAsyncBuffer* e = g_pAsyncLoadBuffers; e; e = e->m_pNext)
        if (e->m_pBuffer == buffer)
            e->m_pBuffer = nullptr;
    DS_AutoMutex lock;
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext) {
        // The list also carries other kinds of request, which have no file list to search.
        auto* request = dynamic_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(r);
        if (!request)
            continue;
        for (SAsyncBuffer* e = request->m_pFiles; e; e = e->m_pNext)
            if (e->m_pBuffer == buffer)
                e->m_pBuffer = nullptr;
    }
}
