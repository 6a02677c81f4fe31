// The stand-in's workshop items over the state's "items": creating items, updates (every setter
// logged with its arguments, the progress taken from "updateProgress"), subscriptions, install
// and download info, item details and queries. A query page holds 50 items: the page-th fifty of
// the running application's items (of the subscribed ones for a user query of the subscribed
// list); sending a handle that no query holds completes with result 2.

#include "StandIn.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace standin {

namespace {

constexpr uint32_t PAGE_SIZE = 50;
constexpr int32_t LIST_SUBSCRIBED = 6;
constexpr uint32_t STATE_SUBSCRIBED = 1, STATE_INSTALLED = 4;

SItem* Item(PublishedFileId_t id)
{
    for (SItem& item : g_state.items)
        if (item.id == id)
            return &item;
    return nullptr;
}

void Copy(char* out, size_t size, const std::string& text) { snprintf(out, size, "%s", text.c_str()); }

void FillDetails(const SItem& item, SteamUGCDetails_t* d)
{
    *d = SteamUGCDetails_t{};
    d->m_nPublishedFileId = item.id;
    d->m_eResult = k_EResultOK;
    d->m_nCreatorAppID = d->m_nConsumerAppID = item.app;
    Copy(d->m_rgchTitle, sizeof d->m_rgchTitle, item.title);
    Copy(d->m_rgchDescription, sizeof d->m_rgchDescription, "About " + item.title);
    d->m_ulSteamIDOwner = g_state.userId;
    d->m_rtimeCreated = 1000;
    d->m_rtimeUpdated = 2000;
    d->m_bAcceptedForUse = true;
    Copy(d->m_rgchTags, sizeof d->m_rgchTags, "Levels,Maps");
    d->m_hFile = item.id * 10;
    d->m_hPreviewFile = item.id * 10 + 1;
    Copy(d->m_pchFileName, sizeof d->m_pchFileName, item.title + ".dat");
    d->m_nFileSize = (int32_t)item.total;
    Copy(d->m_rgchURL, sizeof d->m_rgchURL, "https://example.org/item/" + std::to_string(item.id));
    d->m_unVotesUp = 3;
    d->m_unVotesDown = 1;
    d->m_flScore = 0.75f;
}

class CUGC final : public ISteamUGC {
public:
    UGCQueryHandle_t CreateQueryUserUGCRequest(AccountID_t account, int32_t listType, int32_t matchType,
                                               int32_t sortOrder, AppId_t creator, AppId_t consumer,
                                               uint32_t page) override
    {
        Log("CreateQueryUserUGCRequest %u %d %d %d %u %u %u", account, listType, matchType, sortOrder, creator,
            consumer, page);
        return NewQuery(consumer, page, listType == LIST_SUBSCRIBED);
    }
    UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchType, AppId_t creator, AppId_t consumer,
                                              uint32_t page) override
    {
        Log("CreateQueryAllUGCRequest %d %d %u %u %u", queryType, matchType, creator, consumer, page);
        return NewQuery(consumer, page, false);
    }
    SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) override
    {
        Log("SendQueryUGCRequest %" PRIu64, query);
        auto it = m_queries.find(query);
        if (it == m_queries.end())
            return Result("SendQueryUGCRequest", SteamUGCQueryCompleted_t{query, k_EResultFail, 0, 0, false});
        const uint32_t n = (uint32_t)it->second.page.size();
        return Result("SendQueryUGCRequest", SteamUGCQueryCompleted_t{query, k_EResultOK, n, it->second.matching, false});
    }
    bool GetQueryUGCResult(UGCQueryHandle_t query, uint32_t index, SteamUGCDetails_t* details) override
    {
        auto it = m_queries.find(query);
        if (it == m_queries.end() || index >= it->second.page.size())
            return false;
        const SItem* item = Item(it->second.page[index]);
        if (!item)
            return false;
        FillDetails(*item, details);
        return true;
    }
    bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) override
    {
        Log("ReleaseQueryUGCRequest %" PRIu64, query);
        return m_queries.erase(query) != 0;
    }
    bool AddRequiredTag(UGCQueryHandle_t query, const char* tag) override
    {
        Log("AddRequiredTag %" PRIu64 " %s", query, tag);
        return m_queries.count(query) != 0;
    }
    bool AddExcludedTag(UGCQueryHandle_t query, const char* tag) override
    {
        Log("AddExcludedTag %" PRIu64 " %s", query, tag);
        return m_queries.count(query) != 0;
    }
    bool SetReturnLongDescription(UGCQueryHandle_t query, bool on) override
    {
        Log("SetReturnLongDescription %" PRIu64 " %d", query, on ? 1 : 0);
        return m_queries.count(query) != 0;
    }
    bool SetReturnTotalOnly(UGCQueryHandle_t query, bool on) override
    {
        Log("SetReturnTotalOnly %" PRIu64 " %d", query, on ? 1 : 0);
        return m_queries.count(query) != 0;
    }
    bool SetAllowCachedResponse(UGCQueryHandle_t query, uint32_t maxAgeSeconds) override
    {
        Log("SetAllowCachedResponse %" PRIu64 " %u", query, maxAgeSeconds);
        return m_queries.count(query) != 0;
    }
    bool SetCloudFileNameFilter(UGCQueryHandle_t query, const char* name) override
    {
        Log("SetCloudFileNameFilter %" PRIu64 " %s", query, name);
        return m_queries.count(query) != 0;
    }
    bool SetMatchAnyTag(UGCQueryHandle_t query, bool on) override
    {
        Log("SetMatchAnyTag %" PRIu64 " %d", query, on ? 1 : 0);
        return m_queries.count(query) != 0;
    }
    bool SetSearchText(UGCQueryHandle_t query, const char* text) override
    {
        Log("SetSearchText %" PRIu64 " %s", query, text);
        return m_queries.count(query) != 0;
    }
    bool SetRankedByTrendDays(UGCQueryHandle_t query, uint32_t days) override
    {
        Log("SetRankedByTrendDays %" PRIu64 " %u", query, days);
        return m_queries.count(query) != 0;
    }
    SteamAPICall_t RequestUGCDetails(PublishedFileId_t id, uint32_t maxAgeSeconds) override
    {
        Log("RequestUGCDetails %" PRIu64 " %u", id, maxAgeSeconds);
        SteamUGCRequestUGCDetailsResult_t r{};
        if (const SItem* item = Item(id))
            FillDetails(*item, &r.m_details);
        else
            r.m_details.m_eResult = k_EResultFail;
        r.m_details.m_nPublishedFileId = id;
        r.m_bCachedData = maxAgeSeconds > 0;
        return Result("RequestUGCDetails", r);
    }
    SteamAPICall_t CreateItem(AppId_t consumer, int32_t fileType) override
    {
        Log("CreateItem %u %d", consumer, fileType);
        PublishedFileId_t id = 1;
        for (const SItem& item : g_state.items)
            id = std::max(id, item.id + 1);
        SItem item;
        item.id = id;
        item.app = consumer;
        g_state.items.push_back(item);
        return Result("CreateItem", CreateItemResult_t{k_EResultOK, id, false});
    }
    UGCUpdateHandle_t StartItemUpdate(AppId_t consumer, PublishedFileId_t id) override
    {
        Log("StartItemUpdate %u %" PRIu64, consumer, id);
        if (!Item(id))
            return 0;
        m_updates[++m_lastHandle] = id;
        return m_lastHandle;
    }
    bool SetItemTitle(UGCUpdateHandle_t update, const char* title) override
    {
        Log("SetItemTitle %" PRIu64 " %s", update, title);
        SItem* item = Updated(update);
        if (item)
            item->title = title;
        return item != nullptr;
    }
    bool SetItemDescription(UGCUpdateHandle_t update, const char* description) override
    {
        Log("SetItemDescription %" PRIu64 " %s", update, description);
        return Updated(update) != nullptr;
    }
    bool SetItemVisibility(UGCUpdateHandle_t update, int32_t visibility) override
    {
        Log("SetItemVisibility %" PRIu64 " %d", update, visibility);
        return Updated(update) != nullptr;
    }
    bool SetItemTags(UGCUpdateHandle_t update, const SteamParamStringArray_t* tags) override
    {
        std::string list;
        for (int32_t i = 0; i < tags->m_nNumStrings; ++i)
            list += std::string(" ") + tags->m_ppStrings[i];
        Log("SetItemTags %" PRIu64 " %d%s", update, tags->m_nNumStrings, list.c_str());
        return Updated(update) != nullptr;
    }
    bool SetItemContent(UGCUpdateHandle_t update, const char* folder) override
    {
        Log("SetItemContent %" PRIu64 " %s", update, folder);
        return Updated(update) != nullptr;
    }
    bool SetItemPreview(UGCUpdateHandle_t update, const char* file) override
    {
        Log("SetItemPreview %" PRIu64 " %s", update, file);
        return Updated(update) != nullptr;
    }
    SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t update, const char* note) override
    {
        Log("SubmitItemUpdate %" PRIu64 " %s", update, note ? note : "-");
        const bool ok = Updated(update) != nullptr;
        return Result("SubmitItemUpdate", SubmitItemUpdateResult_t{ok ? k_EResultOK : k_EResultFail, false});
    }
    int32_t GetItemUpdateProgress(UGCUpdateHandle_t update, uint64_t* processed, uint64_t* total) override
    {
        Log("GetItemUpdateProgress %" PRIu64, update);
        *processed = g_state.updateProcessed;
        *total = g_state.updateTotal;
        return g_state.updateStatus;
    }
    SteamAPICall_t SubscribeItem(PublishedFileId_t id) override
    {
        Log("SubscribeItem %" PRIu64, id);
        SItem* item = Item(id);
        if (item)
            item->state |= STATE_SUBSCRIBED;
        return Result("SubscribeItem", RemoteStorageSubscribePublishedFileResult_t{item ? k_EResultOK : k_EResultFail, id});
    }
    SteamAPICall_t UnsubscribeItem(PublishedFileId_t id) override
    {
        Log("UnsubscribeItem %" PRIu64, id);
        SItem* item = Item(id);
        if (item)
            item->state &= ~STATE_SUBSCRIBED;
        return Result("UnsubscribeItem",
                      RemoteStorageUnsubscribePublishedFileResult_t{item ? k_EResultOK : k_EResultFail, id});
    }
    uint32_t GetNumSubscribedItems() override
    {
        Log("GetNumSubscribedItems");
        return (uint32_t)std::count_if(g_state.items.begin(), g_state.items.end(),
                                       [](const SItem& i) { return (i.state & STATE_SUBSCRIBED) != 0; });
    }
    uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t max) override
    {
        Log("GetSubscribedItems %u", max);
        uint32_t n = 0;
        for (const SItem& item : g_state.items)
            if ((item.state & STATE_SUBSCRIBED) && n < max)
                items[n++] = item.id;
        return n;
    }
    uint32_t GetItemState(PublishedFileId_t id) override
    {
        Log("GetItemState %" PRIu64, id);
        const SItem* item = Item(id);
        return item ? item->state : 0;
    }
    bool GetItemInstallInfo(PublishedFileId_t id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                            uint32_t* timeStamp) override
    {
        Log("GetItemInstallInfo %" PRIu64 " %u", id, folderSize);
        const SItem* item = Item(id);
        if (!item || !(item->state & STATE_INSTALLED) || folderSize == 0)
            return false;
        *sizeOnDisk = item->total;
        snprintf(folder, folderSize, "%s", item->folder.c_str());
        *timeStamp = 3000;
        return true;
    }
    bool GetItemDownloadInfo(PublishedFileId_t id, uint64_t* downloaded, uint64_t* total) override
    {
        Log("GetItemDownloadInfo %" PRIu64, id);
        const SItem* item = Item(id);
        if (!item)
            return false;
        *downloaded = item->downloaded;
        *total = item->total;
        return true;
    }

private:
    struct SQuery {
        std::vector<PublishedFileId_t> page;
        uint32_t matching = 0;
    };

    UGCQueryHandle_t NewQuery(AppId_t consumer, uint32_t page, bool subscribedOnly)
    {
        SQuery query;
        std::vector<PublishedFileId_t> all;
        for (const SItem& item : g_state.items)
            if (item.app == consumer && (!subscribedOnly || (item.state & STATE_SUBSCRIBED)))
                all.push_back(item.id);
        query.matching = (uint32_t)all.size();
        const size_t first = page >= 1 ? (size_t)(page - 1) * PAGE_SIZE : all.size();
        for (size_t i = first; i < all.size() && i < first + PAGE_SIZE; ++i)
            query.page.push_back(all[i]);
        m_queries[++m_lastHandle] = query;
        return m_lastHandle;
    }
    SItem* Updated(UGCUpdateHandle_t update)
    {
        auto it = m_updates.find(update);
        return it == m_updates.end() ? nullptr : Item(it->second);
    }

    std::map<UGCQueryHandle_t, SQuery> m_queries;
    std::map<UGCUpdateHandle_t, PublishedFileId_t> m_updates;
    uint64_t m_lastHandle = 0;
};

} // namespace

ISteamUGC* UGC()
{
    static CUGC ugc;
    return &ugc;
}

} // namespace standin
