// Cloud files over the client's remote storage, and the older workshop publish: the cloud file
// (and its preview) are shared first; when the last share has come back the publish call goes
// out. Only one publish runs at a time; a failed share ends it. No script event follows a share
// or a publish: their results are only logged.

#include "services/steam/SteamCloud.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamServices.h"

#include <cstring>
#include <string>

namespace {

// Puts the engine's cloud-file calls onto the client's storage interface, answering false, 0 or
// null when that interface is missing. Reads, writes and queries give their answer on return,
// whereas shares and publishes finish later in result handlers. The publish handlers work together
// through the single record s_publish, which Steam_RemoteStorage_PublishWorkshopFile fills and
// CPublishShareResult counts down. Each path that ends a publish has to clear inProgress, or later
// publishes are refused until the service is started or shut down again.
constexpr uint32_t ALL_PLATFORMS = 0xFFFFFFFFu;

// Read from the context on each call and not kept, so a cleared or refilled context is noticed at
// once.
ISteamRemoteStorage* Storage() { return g_SteamContext.m_pSteamRemoteStorage; }

// The publish under way.
struct SWorkshopPublish {
    bool inProgress = false;
    // Stays set once any share fails, so a later successful share cannot let the publish through.
    bool failed = false;
    int32_t sharesOutstanding = 0;
    // Copies, because the publish call goes out from a later callback, when the caller's pointers
    // may be gone.
    std::string file, preview, title, description;
};
SWorkshopPublish s_publish;

// Forgets, writes and syncs a cloud file.
bool WriteCloudFile(ISteamRemoteStorage* storage, const char* name, const void* data, int32_t length)
{
    storage->FileForget(name);
    if (!storage->FileWrite(name, data, length))
        return false;
    // Reached only after a good write. Its own result is not examined, so true means written, not
    // yet synced.
    storage->SetSyncPlatforms(name, ALL_PLATFORMS);
    return true;
}

class CPublishResult final : public CSteamCallResult<RemoteStoragePublishFileResult_t> {
    void OnResult(RemoteStoragePublishFileResult_t* result, bool ioFailure) override
    {
        // The I/O flag is tested first, so result is not read when the call itself failed; that
        // case is logged as code 0.
        if (ioFailure || result->m_eResult != k_EResultOK)
            dbg_csol->Output("Error publishing to workshop - error code %d\n", ioFailure ? 0 : result->m_eResult);
        else
            dbg_csol->Output("workshop publish success\n");
        s_publish.inProgress = false;
    }
};

// One share of a publish: the last one to come back sends the publish.
class CPublishShareResult final : public CSteamCallResult<RemoteStorageFileShareResult_t> {
    void OnResult(RemoteStorageFileShareResult_t* result, bool ioFailure) override
    {
        if (ioFailure) {
            dbg_csol->Output("File share failed: IO Failure\n");
            s_publish.failed = true;
        } else if (result->m_eResult != k_EResultOK) {
            dbg_csol->Output("File share failed with error: %d\n", result->m_eResult);
            s_publish.failed = true;
        } else {
            dbg_csol->Output("File share success\n");
        }
        // Counts failures as well as successes. With a preview the count starts at 2: the first
        // result makes it 1 and returns, the second makes it 0 and goes on.
        if (--s_publish.sharesOutstanding > 0)
            return;
        if (s_publish.failed) {
            s_publish.inProgress = false;
            return;
        }
        // The interface may have been cleared while the shares were under way.
        if (!Storage()) {
            s_publish.inProgress = false;
            return;
        }
        const SteamAPICall_t call = Storage()->PublishWorkshopFile(
            s_publish.file.c_str(), s_publish.preview.c_str(), Steam_Utils_GetAppId(), s_publish.title.c_str(),
            s_publish.description.c_str(), 0, nullptr, 0, 0);
        // A zero handle means the call was not made and no result will arrive to clear the flag.
        if (!call)
            s_publish.inProgress = false;
        CSteamCallResultBase::Await(new CPublishResult(), call);
    }
};

// A plain share: the result is only logged.
class CFileShareResult final : public CSteamCallResult<RemoteStorageFileShareResult_t> {
    // Leaves s_publish alone, so a plain share may run beside a publish without upsetting its
    // count.
    void OnResult(RemoteStorageFileShareResult_t* result, bool ioFailure) override
    {
        if (ioFailure)
            dbg_csol->Output("File share failed : IO Failure\n");
        else if (result->m_eResult == k_EResultOK)
            dbg_csol->Output("File share success\n");
        else
            dbg_csol->Output("File share failed with error: %d\n", result->m_eResult);
    }
};

} // namespace

void Steam_RemoteStorage_Init() { s_publish = SWorkshopPublish(); }

void Steam_RemoteStorage_Shutdown()
{
    // Handlers still waiting go with the layer's other call results.
    s_publish = SWorkshopPublish();
}

bool Steam_RemoteStorage_IsCloudEnabledForApp() { return Storage() && Storage()->IsCloudEnabledForApp(); }

bool Steam_RemoteStorage_IsCloudEnabledForAccount() { return Storage() && Storage()->IsCloudEnabledForAccount(); }

int32_t Steam_RemoteStorage_GetQuotaTotal()
{
    // Both start at zero, so a missing interface reads as no quota.
    int32_t total = 0, available = 0;
    if (Storage())
        Storage()->GetQuota(&total, &available);
    return total;
}

int32_t Steam_RemoteStorage_GetQuotaFree()
{
    int32_t total = 0, available = 0;
    if (Storage())
        Storage()->GetQuota(&total, &available);
    return available;
}

bool Steam_RemoteStorage_FilePersisted(const char* name) { return Storage() && Storage()->FilePersisted(name); }

bool Steam_RemoteStorage_FileWrite(const char* name, const char* text, int32_t length)
{
    // NOTE: a length beyond the text would read past it; only the text's own bytes are written.
    if (!Storage() || length < 0)
        return false;
    const size_t own = strlen(text);
    // For the text "abc", a length of 10 writes 3 bytes and a length of 2 writes 2.
    return WriteCloudFile(Storage(), name, text, (size_t)length > own ? (int32_t)own : length);
}

bool Steam_RemoteStorage_FileWriteFile(const char* name, const char* localName)
{
    if (!Storage())
        return false;
    const std::string path = FindLocalFile(localName);
    if (path.empty()) {
        dbg_csol->Output("Failed to find local file %s\n", localName);
        return false;
    }
    int length = 0;
    char* data = LoadSave::_ReadFile(path.c_str(), &length);
    if (!data) {
        dbg_csol->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return false;
    }
    // The result is kept so that the file buffer is freed whether or not the write worked.
    const bool written = WriteCloudFile(Storage(), name, data, length);
    MemoryManager::Free(data);
    return written;
}

// The caller owns the returned text, which comes from MemoryManager. Null stands for a missing
// interface, a missing file, an empty file and a failed read alike.
char* Steam_RemoteStorage_FileRead(const char* name)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage)
        return nullptr;
    if (!storage->FileExists(name)) {
        dbg_csol->Output("File read failed: file does not exist\n");
        return nullptr;
    }
    const int32_t size = storage->GetFileSize(name);
    if (size <= 0)
        return nullptr;
    // One byte more than the file holds, for the terminator: a 5-byte file takes 6 bytes and
    // text[5] is set to zero.
    auto* text = (char*)MemoryManager::Alloc((size_t)size + 1, __FILE__, __LINE__, true);
    if (storage->FileRead(name, text, size) < size) {
        MemoryManager::Free(text);
        return nullptr;
    }
    text[size] = 0;
    return text;
}

bool Steam_RemoteStorage_FileDelete(const char* name) { return Storage() && Storage()->FileDelete(name); }

bool Steam_RemoteStorage_FileExists(const char* name) { return Storage() && Storage()->FileExists(name); }

// Zero also stands for a missing interface, so it does not prove that an empty file exists.
int32_t Steam_RemoteStorage_FileSize(const char* name) { return Storage() ? Storage()->GetFileSize(name) : 0; }

int Steam_RemoteStorage_FileShare(const char* name)
{
    if (!Steam_User_IsLoggedOn()) {
        dbg_csol->Output("File share failed: must be logged on\n");
        return 0;
    }
    if (!Storage() || !Storage()->FileExists(name)) {
        dbg_csol->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return 0;
    }
    dbg_csol->Output("Uploading %s to cloud...\n", name);
    CSteamCallResultBase::Await(new CFileShareResult(), Storage()->FileShare(name));
    // Means the share was asked for; its outcome appears only in the console.
    return 1;
}

int Steam_RemoteStorage_PublishWorkshopFile(const char* file, const char* preview, const char* title,
                                            const char* description)
{
    ISteamRemoteStorage* storage = Storage();
    if (s_publish.inProgress) {
        dbg_csol->Output("Workshop publish already in progress...\n");
        return 0;
    }
    if (!storage)
        return 0;
    // An empty string means no preview. The pointer itself must not be null, since its first
    // character is read.
    const bool withPreview = preview[0] != 0;
    const char* const names[] = {file, preview};
    const int shares = withPreview ? 2 : 1;
    // All files are checked before s_publish is touched, so a refusal leaves no half-started
    // publish behind.
    for (int i = 0; i < shares; ++i) {
        if (!storage->FileExists(names[i])) {
            dbg_csol->Output("Write file \"%s\" to remote storage first\n", names[i]);
            return 0;
        }
    }
    if (!Steam_User_IsLoggedOn()) {
        dbg_csol->Output("Workshop publish error - user must be logged on\n");
        return 0;
    }
    dbg_csol->Output("workshop publish - uploading to cloud...\n");
    s_publish.inProgress = true;
    s_publish.failed = false;
    s_publish.file = file;
    s_publish.preview = preview;
    s_publish.title = title;
    s_publish.description = description;
    // Set to the full number before the first share is asked for. If the first of two cannot be
    // made, the count drops to 1 and the publish stays in progress until the second comes back.
    s_publish.sharesOutstanding = shares;
    // A share that cannot be made counts as failed and as come back.
    for (int i = 0; i < shares; ++i) {
        CPublishShareResult* handler = new CPublishShareResult();
        if (!handler->Wait(storage->FileShare(names[i]))) {
            // No result will reach a handler whose wait was refused, so it is deleted here.
            delete handler;
            s_publish.failed = true;
            if (--s_publish.sharesOutstanding == 0)
                s_publish.inProgress = false;
        }
    }
    // Returned even when no share could be made; the caller learns only that the checks passed.
    return 1;
}
