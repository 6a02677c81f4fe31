// Workshop items: the client's item callbacks (for this application's items only), the
// whitelisting of installed items' folders so the file functions may read them (the read
// whitelist: never written through), and the synchronous item, subscription and query
// operations. The asynchronous ones take a request id and leave their result to the handlers
// of SteamUGCResults.cpp.

#include "services/steam/SteamUGC.h"

#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "core/Console.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/Whitelist.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamEvent.h"
#include "services/steam/SteamServices.h"

#include <cstring>
#include <string>

namespace {

// Connects the game to the client's workshop interface, which Ugc() fetches afresh from
// g_SteamContext for each use and which may be null. Steam_UGC_Init creates the one callback
// object and whitelists the items already installed; items installed later arrive through
// OnItemInstalled, and both paths meet in AddWorkshopItemToWhitelist and WhitelistFolder.
// Synchronous operations return the client's answer directly. Asynchronous workshop calls go
// through Request, which takes an id, starts the call and passes its handle to a Steam_Ugc_Await
// function. The ITEM_ constants are single bits of the state word from GetItemState.
constexpr uint32_t ITEM_LEGACY = 2, ITEM_INSTALLED = 4, ITEM_NEEDS_UPDATE = 8, ITEM_DOWNLOADING = 16,
                   ITEM_DOWNLOAD_PENDING = 32;

ISteamUGC* Ugc() { return g_SteamContext.m_pSteamUGC; }

bool ForThisApp(AppId_t app) { return app == Steam_Utils_GetAppId(); }

// Builds and raises the event that the three item callbacks share; only the type text differs. The
// id is stored as an int64 because a double holds whole numbers exactly only up to 2 to the power
// 53.
void RaiseItemEvent(const char* type, PublishedFileId_t id)
{
    CSteamEventMap event;
    event.Text("event_type", type);
    event.Int64("published_file_id", (int64_t)id);
    event.Raise();
}

// Holds the three client registrations, each bound to this object's address through the this
// pointer, so the object must stay at one place while it is registered. It lives on the heap
// behind s_callbacks from Steam_UGC_Init to Steam_UGC_Shutdown.
class CUGCCallbacks {
public:
    CUGCCallbacks()
        : m_subscribed(this, &CUGCCallbacks::OnItemSubscribed), m_unsubscribed(this, &CUGCCallbacks::OnItemUnsubscribed),
          m_installed(this, &CUGCCallbacks::OnItemInstalled)
    {
    }

    // Only reports the subscription. The folder is whitelisted when the install callback comes,
    // since a newly subscribed item may have no folder yet.
    void OnItemSubscribed(RemoteStoragePublishedFileSubscribed_t* r)
    {
        if (!ForThisApp(r->m_nAppID))
            return;
        dbg_csol->Output("Steam UGC - an item was subscribed (%ld)\n", (long)r->m_nPublishedFileId);
        RaiseItemEvent("ugc_item_subscribed", r->m_nPublishedFileId);
    }
    void OnItemUnsubscribed(RemoteStoragePublishedFileUnsubscribed_t* r)
    {
        if (!ForThisApp(r->m_nAppID))
            return;
        dbg_csol->Output("Steam UGC - an item was unsubscribed (%ld)\n", (long)r->m_nPublishedFileId);
        RaiseItemEvent("ugc_item_unsubscribed", r->m_nPublishedFileId);
    }
    void OnItemInstalled(ItemInstalled_t* r)
    {
        if (!ForThisApp(r->m_unAppID))
            return;
        dbg_csol->Output("SteamUGC - an item was installed (%x)\n", (unsigned)r->m_nPublishedFileId);
        // Whitelisting comes before the event, so a script that reacts to the event by opening the
        // item's files finds the folder already readable.
        AddWorkshopItemToWhitelist(r->m_nPublishedFileId);
        RaiseItemEvent("ugc_item_installed", r->m_nPublishedFileId);
    }

private:
    CSteamCallback<CUGCCallbacks, RemoteStoragePublishedFileSubscribed_t> m_subscribed;
    CSteamCallback<CUGCCallbacks, RemoteStoragePublishedFileUnsubscribed_t> m_unsubscribed;
    CSteamCallback<CUGCCallbacks, ItemInstalled_t> m_installed;
};

CUGCCallbacks* s_callbacks = nullptr;

// A legacy item's install path names its file: the folder is the part before the last '/'.
void WhitelistFolder(char* folder, bool legacy)
{
    // Cuts the caller's buffer in place: "/ws/12/map.bin" becomes "/ws/12". A path without a slash
    // is left whole. Callers that need the full path must use it before this call.
    if (legacy) {
        char* slash = strrchr(folder, '/');
        if (slash)
            *slash = 0;
    }
    // An empty path adds nothing. The second test keeps the list from growing when one item comes
    // through here again, as it does at start-up, on install and on each install info request.
    if (!folder[0] || IsDirectoryInWhitelist(g_pReadWhitelist, folder))
        return;
    dbg_csol->Output("Adding Workshop Item to whitelist: %s\n", folder);
    AddToWhiteList(&g_pReadWhitelist, folder, true);
}

// The save-area path of name when it exists there, else the bundle path when it exists there.
std::string LocalPath(const char* name, bool folder)
{
    char path[1024];
    const auto exists = [folder](const char* p) { return folder ? DirectoryExists(p) : LoadSave::_FileExists(p); };
    // The same buffer serves both tries, so the order decides: a name present in both places
    // resolves to the save area. If the name cannot be mapped there at all, the bundle is still
    // tried.
    if (LoadSave::_GetSaveFileName(path, sizeof path, name) && exists(path))
        return path;
    if (LoadSave::_GetBundleFileName(path, sizeof path, name) && exists(path))
        return path;
    return "";
}

// A request id for an asynchronous call that await hands to its handler; -1 without the client.
template <class F>
int Request(F call)
{
    // Testing the client first means that a failed request uses up no id. It also lets the lambdas
    // passed in use Ugc() without testing it again.
    if (!Ugc())
        return -1;
    const int id = Steam_NextRequestId();
    // call runs here, before Request returns, so lambdas may capture the caller's parameters by
    // reference.
    call(id);
    return id;
}

} // namespace

void Steam_UGC_Init()
{
    // A repeated Init replaces the callback object instead of leaking the old one; deleting null
    // on the first run does nothing.
    delete s_callbacks;
    s_callbacks = new CUGCCallbacks();
    if (Steam_User_IsLoggedOn())
        dbg_csol->Output("Logged in steam user id %ld\n", (long)Steam_User_GetSteamID());
    // The callbacks are already in place by now, so leaving early for lack of the interface or of
    // subscriptions skips only the whitelisting of existing items.
    ISteamUGC* ugc = Ugc();
    if (!ugc) {
        dbg_csol->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = ugc->GetNumSubscribedItems();
    dbg_csol->Output("Found %d subscribed items\n", (int)count);
    if (count == 0)
        return;
    std::vector<PublishedFileId_t> ids(count);
    const uint32_t got = ugc->GetSubscribedItems(ids.data(), count);
    // The loop stops at the smaller of the two counts, so it neither reads past ids nor uses
    // entries the client did not fill. Subscribed items that are not installed drop out in
    // AddWorkshopItemToWhitelist.
    for (uint32_t i = 0; i < got && i < count; ++i)
        AddWorkshopItemToWhitelist(ids[i]);
}

void Steam_UGC_Shutdown()
{
    delete s_callbacks;
    s_callbacks = nullptr;
}

void AddWorkshopItemToWhitelist(PublishedFileId_t id)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc)
        return;
    const uint32_t state = ugc->GetItemState(id);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = "";
    // A false answer means there is no install folder to add. The state was read beforehand
    // because its legacy bit decides whether the path names a file or a folder.
    if (!ugc->GetItemInstallInfo(id, &size, folder, sizeof folder, &stamp))
        return;
    folder[sizeof folder - 1] = 0;
    WhitelistFolder(folder, (state & ITEM_LEGACY) != 0);
}

const char* Steam_Ugc_StatusName(int32_t status)
{
    static const char* const NAMES[] = {"Invalid", "PreparingConfig", "PreparingContent", "UploadingContent",
                                        "UploadingPreviewFile", "CommittingChanges"};
    // The table size is cast to a signed type so that the comparison stays signed. Status 5 gives
    // "CommittingChanges"; 6 and -1 both give "unknown".
    return status >= 0 && status < (int32_t)(sizeof NAMES / sizeof NAMES[0]) ? NAMES[status] : "unknown";
}

int Steam_Ugc_CreateItem(uint32_t consumer, int32_t fileType)
{
    return Request([&](int id) { Steam_Ugc_AwaitCreateItem(id, Ugc()->CreateItem(consumer, fileType)); });
}

uint64_t Steam_Ugc_StartItemUpdate(uint32_t consumer, uint64_t item)
{
    return Ugc() ? Ugc()->StartItemUpdate(consumer, item) : 0;
}

// This and the other one-line setters below turn a bool into 1 or 0, so 0 means either that there
// is no workshop interface or that the client refused the value.
int Steam_Ugc_SetItemTitle(uint64_t update, const char* title) { return Ugc() && Ugc()->SetItemTitle(update, title); }

int Steam_Ugc_SetItemDesc(uint64_t update, const char* description)
{
    return Ugc() && Ugc()->SetItemDescription(update, description);
}

int Steam_Ugc_SetItemVis(uint64_t update, int32_t visibility)
{
    return Ugc() && Ugc()->SetItemVisibility(update, visibility);
}

int Steam_Ugc_SetItemTags(uint64_t update, const std::vector<const char*>& tags)
{
    if (tags.empty() || !Ugc())
        return 0;
    // The cast only satisfies the struct's pointer type. array points into the vector's own
    // storage, so tags must not change until SetItemTags returns.
    SteamParamStringArray_t array{const_cast<const char**>(tags.data()), (int32_t)tags.size()};
    return Ugc()->SetItemTags(update, &array) ? 1 : 0;
}

int Steam_Ugc_SetItemContent(uint64_t update, const char* folder)
{
    // The path is resolved before the client is looked at, so a missing folder is logged and gives
    // 0 in either case. The client gets the resolved path, not the script's name.
    const std::string path = LocalPath(folder, true);
    if (path.empty()) {
        dbg_csol->Output("ERROR:failed to find content directory %s\n", folder);
        return 0;
    }
    dbg_csol->Output("Found content directory: %s\n", path.c_str());
    const int result = Ugc() && Ugc()->SetItemContent(update, path.c_str());
    dbg_csol->Output("SetItemContent result=%d\n", result);
    return result;
}

int Steam_Ugc_SetItemPreview(uint64_t update, const char* file)
{
    const std::string path = LocalPath(file, false);
    if (path.empty()) {
        dbg_csol->Output("ERROR:failed to find preview file %s\n", file);
        return 0;
    }
    dbg_csol->Output("found preview file: %s\n", path.c_str());
    const int result = Ugc() && Ugc()->SetItemPreview(update, path.c_str());
    dbg_csol->Output("SetItemPreview result=%d\n", result);
    return result;
}

int Steam_Ugc_SubmitItemUpdate(uint64_t update, const char* note)
{
    return Request([&](int id) { Steam_Ugc_AwaitSubmitUpdate(id, Ugc()->SubmitItemUpdate(update, note)); });
}

int Steam_Ugc_GetItemUpdateProgress(uint64_t update, int32_t map)
{
    uint64_t processed = 0, total = 0;
    // Without the interface the status is 0 and both byte counts stay 0, so the map reads
    // "Invalid" with 0 of 0 bytes, and the function still returns 1.
    const int32_t status = Ugc() ? Ugc()->GetItemUpdateProgress(update, &processed, &total) : 0;
    if (map >= 0) {
        dsMapClear(map);
        dsMapAddDouble(map, "status_code", status);
        dsMapAddString(map, "status_string", Steam_Ugc_StatusName(status));
        dsMapAddDouble(map, "bytes_processed", (double)processed);
        dsMapAddDouble(map, "bytes_total", (double)total);
    }
    return 1;
}

int Steam_Ugc_SubscribeItem(uint64_t item)
{
    // The last argument tells the handler shared with Steam_Ugc_UnsubscribeItem which of the two
    // operations this result belongs to.
    return Request([&](int id) { Steam_Ugc_AwaitSubscribe(id, Ugc()->SubscribeItem(item), true); });
}

int Steam_Ugc_UnsubscribeItem(uint64_t item)
{
    return Request([&](int id) { Steam_Ugc_AwaitSubscribe(id, Ugc()->UnsubscribeItem(item), false); });
}

int Steam_Ugc_NumSubscribedItems() { return Ugc() ? (int)Ugc()->GetNumSubscribedItems() : 0; }

int Steam_Ugc_GetSubscribedItems(int32_t list)
{
    if (list < 0)
        return 0;
    // The list is emptied before the client is asked, so with no interface or no subscriptions the
    // script gets an empty list rather than old ids.
    dsListClear(list);
    const uint32_t count = Ugc() ? Ugc()->GetNumSubscribedItems() : 0;
    if (count == 0)
        return 0;
    std::vector<PublishedFileId_t> ids(count);
    // Limits the number to the size of ids: with room for 5, an answer of 7 is taken as 5 and an
    // answer of 3 stays 3.
    const uint32_t got = std::min(Ugc()->GetSubscribedItems(ids.data(), count), count);
    for (uint32_t i = 0; i < got; ++i)
        dsListAddInt64(list, (int64_t)ids[i]);
    return (int)got;
}

int Steam_Ugc_GetItemInstallInfo(uint64_t item, int32_t map)
{
    ISteamUGC* ugc = Ugc();
    const uint32_t state = ugc ? ugc->GetItemState(item) : 0;
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = "";
    // Clearing before the query leaves the map empty when the item is not installed, so old values
    // cannot be taken for this item's.
    if (map >= 0)
        dsMapClear(map);
    if (!ugc || !ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp))
        return 0;
    folder[sizeof folder - 1] = 0;
    if (map >= 0) {
        dsMapAddDouble(map, "size_on_disk", (double)size);
        dsMapAddDouble(map, "legacy_item", (state & ITEM_LEGACY) ? 1 : 0);
        // Must come before WhitelistFolder, which shortens this same buffer for a legacy item;
        // here folder still holds the path as the client gave it.
        dsMapAddString(map, "folder", folder);
    }
    WhitelistFolder(folder, (state & ITEM_LEGACY) != 0);
    return 1;
}

int Steam_Ugc_GetItemUpdateInfo(uint64_t item, int32_t map)
{
    ISteamUGC* ugc = Ugc();
    uint64_t downloaded = 0, total = 0;
    const bool ok = ugc && ugc->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = ugc ? ugc->GetItemState(item) : 0;
    if (map >= 0) {
        dsMapClear(map);
        // Without download information the map stays empty, although the state may have been read.
        // Otherwise each flag is one bit of state: 12 is 4 + 8, so is_installed and needs_update
        // are 1 and the other flags 0.
        if (ok) {
            dsMapAddDouble(map, "needs_update", (state & ITEM_NEEDS_UPDATE) ? 1 : 0);
            dsMapAddDouble(map, "is_downloading", (state & ITEM_DOWNLOADING) ? 1 : 0);
            dsMapAddDouble(map, "bytes_downloaded", (double)downloaded);
            dsMapAddDouble(map, "bytes_total", (double)total);
            dsMapAddDouble(map, "is_legacy", (state & ITEM_LEGACY) ? 1 : 0);
            dsMapAddDouble(map, "is_download_pending", (state & ITEM_DOWNLOAD_PENDING) ? 1 : 0);
            dsMapAddDouble(map, "is_installed", (state & ITEM_INSTALLED) ? 1 : 0);
        }
    }
    return ok ? 1 : 0;
}

int Steam_Ugc_RequestItemDetails(uint64_t item, uint32_t maxAgeSeconds)
{
    return Request([&](int id) { Steam_Ugc_AwaitDetails(id, Ugc()->RequestUGCDetails(item, maxAgeSeconds)); });
}

uint64_t Steam_Ugc_CreateQueryUser(int32_t listType, int32_t matchType, int32_t sortOrder, uint32_t page)
{
    // Fills in the user's own account, 0 as the creator application and the running application as
    // the consumer.
    return Steam_Ugc_CreateQueryUserEx(listType, matchType, sortOrder, page, Steam_User_GetAccountID(), 0,
                                       Steam_Utils_GetAppId());
}

uint64_t Steam_Ugc_CreateQueryUserEx(int32_t listType, int32_t matchType, int32_t sortOrder, uint32_t page,
                                     uint32_t account, uint32_t creator, uint32_t consumer)
{
    // The client takes the arguments in another order: account moves to the front and page to the
    // end. They are all plain integers, so the compiler would not catch a swap.
    return Ugc() ? Ugc()->CreateQueryUserUGCRequest(account, listType, matchType, sortOrder, creator, consumer, page)
                 : 0;
}

uint64_t Steam_Ugc_CreateQueryAll(int32_t queryType, int32_t matchType, uint32_t page)
{
    return Steam_Ugc_CreateQueryAllEx(queryType, matchType, page, 0, Steam_Utils_GetAppId());
}

uint64_t Steam_Ugc_CreateQueryAllEx(int32_t queryType, int32_t matchType, uint32_t page, uint32_t creator,
                                    uint32_t consumer)
{
    return Ugc() ? Ugc()->CreateQueryAllUGCRequest(queryType, matchType, creator, consumer, page) : 0;
}

int Steam_Ugc_QuerySetCloudFileFilter(uint64_t query, const char* name)
{
    return Ugc() && Ugc()->SetCloudFileNameFilter(query, name);
}

int Steam_Ugc_QuerySetMatchAnyTag(uint64_t query, bool on) { return Ugc() && Ugc()->SetMatchAnyTag(query, on); }

int Steam_Ugc_QuerySetSearchText(uint64_t query, const char* text) { return Ugc() && Ugc()->SetSearchText(query, text); }

int Steam_Ugc_QuerySetRankedByTrendDays(uint64_t query, uint32_t days)
{
    return Ugc() && Ugc()->SetRankedByTrendDays(query, days);
}

int Steam_Ugc_QueryAddRequiredTag(uint64_t query, const char* tag) { return Ugc() && Ugc()->AddRequiredTag(query, tag); }

int Steam_Ugc_QueryAddExcludedTag(uint64_t query, const char* tag) { return Ugc() && Ugc()->AddExcludedTag(query, tag); }

int Steam_Ugc_QuerySetReturnLongDesc(uint64_t query, bool on)
{
    return Ugc() && Ugc()->SetReturnLongDescription(query, on);
}

int Steam_Ugc_QuerySetReturnTotalOnly(uint64_t query, bool on) { return Ugc() && Ugc()->SetReturnTotalOnly(query, on); }

int Steam_Ugc_QuerySetAllowCachedResponse(uint64_t query, uint32_t maxAgeSeconds)
{
    return Ugc() && Ugc()->SetAllowCachedResponse(query, maxAgeSeconds);
}

int Steam_Ugc_SendQuery(uint64_t query)
{
    // The query handle goes to the handler as well as to the client, so it is still at hand when
    // the result arrives.
    return Request([&](int id) { Steam_Ugc_AwaitQuery(id, Ugc()->SendQueryUGCRequest(query), query); });
}

int Steam_Ugc_Download(uint64_t content, const char* name)
{
    // NOTE: the name goes through the save-area mapping, so "../x" or a path outside the save
    // area cannot lead the client to write elsewhere.
    char destination[2048];
    ISteamRemoteStorage* storage = g_SteamContext.m_pSteamRemoteStorage;
    // This operation needs the remote storage interface rather than the workshop one, so it cannot
    // use Request. Both tests come before the id is taken, and -1 covers a missing interface as
    // well as a name that cannot be mapped.
    if (!storage || !LoadSave::_GetSaveFileName(destination, sizeof destination, name))
        return -1;
    const int id = Steam_NextRequestId();
    // The client is given the mapped destination, while the handler is given the name as the
    // script wrote it.
    Steam_Ugc_AwaitDownload(id, storage->UGCDownloadToLocation(content, destination, 0), name);
    return id;
}
