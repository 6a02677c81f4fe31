// The stand-in's cloud files and screenshots. Cloud files are plain files in the state's
// "cloudDir" (none: the cloud is off and every file operation fails); a name holding '/' names
// no cloud file. Shares and publishes succeed for files that exist; a UGC download writes a
// small text naming the content handle at the location it is given.

#include "StandIn.h"

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace standin {

namespace {

constexpr int32_t QUOTA_TOTAL = 1 << 20;

// The file of a cloud name, or "" when there is no cloud or the name is not a plain name.
std::string CloudPath(const char* name)
{
    const std::string n = name ? name : "";
    if (g_state.cloudDir.empty() || n.empty() || n.find('/') != std::string::npos || n == "." || n == "..")
        return "";
    return g_state.cloudDir + "/" + n;
}

bool Exists(const char* name)
{
    const std::string path = CloudPath(name);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

int32_t Size(const char* name)
{
    std::error_code ec;
    return Exists(name) ? (int32_t)std::filesystem::file_size(CloudPath(name), ec) : 0;
}

class CRemoteStorage final : public ISteamRemoteStorage {
public:
    bool FileWrite(const char* name, const void* data, int32_t length) override
    {
        Log("FileWrite %s %d", name, length);
        const std::string path = CloudPath(name);
        if (path.empty() || length < 0)
            return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write((const char*)data, length);
        return (bool)out;
    }
    int32_t FileRead(const char* name, void* data, int32_t length) override
    {
        Log("FileRead %s %d", name, length);
        if (!Exists(name) || length <= 0)
            return 0;
        std::ifstream in(CloudPath(name), std::ios::binary);
        in.read((char*)data, length);
        return (int32_t)in.gcount();
    }
    bool FileForget(const char* name) override
    {
        Log("FileForget %s", name);
        return Exists(name);
    }
    bool FileDelete(const char* name) override
    {
        Log("FileDelete %s", name);
        std::error_code ec;
        return Exists(name) && std::filesystem::remove(CloudPath(name), ec);
    }
    SteamAPICall_t FileShare(const char* name) override
    {
        Log("FileShare %s", name);
        const bool ok = Exists(name);
        return Result("FileShare", RemoteStorageFileShareResult_t{ok ? k_EResultOK : k_EResultFail, ok ? ++m_shares : 0});
    }
    bool SetSyncPlatforms(const char* name, uint32_t platforms) override
    {
        Log("SetSyncPlatforms %s %u", name, platforms);
        return Exists(name);
    }
    bool FileExists(const char* name) override
    {
        Log("FileExists %s", name);
        return Exists(name);
    }
    bool FilePersisted(const char* name) override
    {
        Log("FilePersisted %s", name);
        return Exists(name);
    }
    int32_t GetFileSize(const char* name) override
    {
        Log("GetFileSize %s", name);
        return Size(name);
    }
    bool GetQuota(int32_t* total, int32_t* available) override
    {
        Log("GetQuota");
        int64_t used = 0;
        std::error_code ec;
        if (!g_state.cloudDir.empty())
            for (const auto& e : std::filesystem::directory_iterator(g_state.cloudDir, ec))
                if (e.is_regular_file(ec))
                    used += (int64_t)e.file_size(ec);
        *total = QUOTA_TOTAL;
        *available = (int32_t)std::max<int64_t>(0, QUOTA_TOTAL - used);
        return true;
    }
    bool IsCloudEnabledForAccount() override
    {
        Log("IsCloudEnabledForAccount");
        return !g_state.cloudDir.empty();
    }
    bool IsCloudEnabledForApp() override
    {
        Log("IsCloudEnabledForApp");
        return !g_state.cloudDir.empty();
    }
    SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t priority) override
    {
        Log("UGCDownloadToLocation %" PRIu64 " %s %u", content, location, priority);
        const std::string text = "content " + std::to_string(content);
        std::ofstream out(location, std::ios::binary | std::ios::trunc);
        out << text;
        RemoteStorageDownloadUGCResult_t r{out ? k_EResultOK : k_EResultFail, content, g_state.appId,
                                           (int32_t)text.size(), "", g_state.userId};
        snprintf(r.m_pchFileName, sizeof r.m_pchFileName, "content_%" PRIu64 ".txt", content);
        return Result("UGCDownloadToLocation", r);
    }
    SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, AppId_t app, const char* title,
                                       const char* description, int32_t visibility, const char**, int32_t tagCount,
                                       int32_t fileType) override
    {
        Log("PublishWorkshopFile %s %s %u %s %s %d %d %d", file, preview, app, title, description, visibility, tagCount,
            fileType);
        const bool ok = Exists(file);
        return Result("PublishWorkshopFile",
                      RemoteStoragePublishFileResult_t{ok ? k_EResultOK : k_EResultFail, ok ? 7000 + ++m_published : 0,
                                                       false});
    }

private:
    UGCHandle_t m_shares = 0;
    PublishedFileId_t m_published = 0;
};

class CScreenshots final : public ISteamScreenshots {
public:
    ScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                            int32_t height) override
    {
        Log("AddScreenshotToLibrary %s %s %d %d", file, thumbnail ? thumbnail : "-", width, height);
        return ++m_added;
    }
    void HookScreenshots(bool hook) override { Log("HookScreenshots %d", hook ? 1 : 0); }

private:
    ScreenshotHandle m_added = 0;
};

} // namespace

ISteamRemoteStorage* RemoteStorage()
{
    static CRemoteStorage storage;
    return &storage;
}

ISteamScreenshots* Screenshots()
{
    static CScreenshots screenshots;
    return &screenshots;
}

} // namespace standin
