// The workshop's asynchronous results turned into ev_steam events: created items, submitted
// updates, (un)subscriptions, item details, query pages (a ds list of item maps) and downloads.
// "result" is the client's result code, or 0 when it reported an I/O failure.

#include "services/steam/SteamUGC.h"

#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamEvent.h"
#include "services/steam/SteamLib.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Map entries with string keys: numbers, texts and int64 values.
void Put(CDS_Map* map, const char* key, const RValue& value)
{
    // The key is cleared first so that the string setter finds no leftover contents. It lives just
    // for the Add and is released here, while the value stays the caller's to release, as PutText
    // does with its own.
    RValue k;
    RV_Clear(&k);
    KZSetString(&k, key);
    map->Add(&k, &value);
    FREE_RValue(&k);
}

void PutNumber(CDS_Map* map, const char* key, double number)
{
    // A real owns no memory, so nothing is freed here. A double holds integers exactly up to 2^53,
    // which covers the 32-bit counts, times and codes that come this way.
    RValue v;
    RV_SetReal(&v, number);
    Put(map, key, v);
}

// Ids and file handles are 64 bits wide and would be rounded as doubles above 2^53:
// 9007199254740993 would become 9007199254740992. The cast keeps the bit pattern, so a handle with
// all bits set reads as -1.
void PutInt64(CDS_Map* map, const char* key, uint64_t number)
{
    RValue v;
    RV_SetInt64(&v, (int64_t)number);
    Put(map, key, v);
}

// A text field of fixed size, read up to its size even when the client left it unterminated.
void PutText(CDS_Map* map, const char* key, const char* field, size_t size)
{
    // The length equals size just when the field has no terminator. A 4-byte field with "abc" and
    // a terminator gives 3 and is passed on directly; one filled with "abcd" gives 4 and goes
    // through a std::string of exactly 4 bytes, because reading it directly would run on into the
    // next field.
    const size_t length = strnlen(field, size);
    RValue v;
    RV_Clear(&v);
    if (length < size)
        KZSetString(&v, field);
    else
        KZSetString(&v, std::string(field, length).c_str());
    Put(map, key, v);
    FREE_RValue(&v);
}

// The failure flag wins over whatever code the record holds. The 0 it gives cannot be taken for
// success, since k_EResultOK is 1.
int Result(int32_t code, bool ioFailure) { return ioFailure ? 0 : code; }

// An event of the kind with its request id and result.
CSteamEventMap Event(int id, const char* type, int result)
{
    // These three entries start every event raised here. The callers add their own entries to the
    // returned map and call Raise last, so that the event carries them.
    CSteamEventMap event;
    event.Number("id", id);
    event.Text("event_type", type);
    event.Number("result", result);
    return event;
}

// Keeps the script's request id across the asynchronous call, as the client's record does not
// carry it. On an I/O failure the agreement flag and the file id are given as 0 instead of being
// taken from the record, so a script has to look at "result" before it uses the id.
class CCreateItemResult final : public CSteamCallResult<CreateItemResult_t> {
public:
    explicit CCreateItemResult(int id) : m_id(id) {}

private:
    void OnResult(CreateItemResult_t* r, bool ioFailure) override
    {
        CSteamEventMap event = Event(m_id, "ugc_create_item", Result(r->m_eResult, ioFailure));
        event.Number("legal_agreement_required", !ioFailure && r->m_bUserNeedsToAcceptWorkshopLegalAgreement ? 1 : 0);
        event.Int64("published_file_id", ioFailure ? 0 : (int64_t)r->m_nPublishedFileId);
        event.Raise();
    }
    int m_id;
};

// The event has no published_file_id entry, so a script must match the finished update to its item
// by the request id.
class CSubmitUpdateResult final : public CSteamCallResult<SubmitItemUpdateResult_t> {
public:
    explicit CSubmitUpdateResult(int id) : m_id(id) {}

private:
    void OnResult(SubmitItemUpdateResult_t* r, bool ioFailure) override
    {
        CSteamEventMap event = Event(m_id, "ugc_update_item", Result(r->m_eResult, ioFailure));
        event.Number("legal_agreement_required", !ioFailure && r->m_bUserNeedsToAcceptWorkshopLegalAgreement ? 1 : 0);
        event.Raise();
    }
    int m_id;
};

// Subscribe and unsubscribe results share their layout.
template <class Payload>
class CSubscriptionResult final : public CSteamCallResult<Payload> {
public:
    // The type is kept as a pointer, not copied, so the text must outlive the call. The string
    // literals that Steam_Ugc_AwaitSubscribe passes do.
    CSubscriptionResult(int id, const char* type) : m_id(id), m_type(type) {}

private:
    void OnResult(Payload* r, bool ioFailure) override
    {
        CSteamEventMap event = Event(m_id, m_type, Result(r->m_eResult, ioFailure));
        event.Int64("published_file_id", ioFailure ? 0 : (int64_t)r->m_nPublishedFileId);
        event.Raise();
    }
    int m_id;
    const char* m_type;
};

class CDetailsResult final : public CSteamCallResult<SteamUGCRequestUGCDetailsResult_t> {
public:
    explicit CDetailsResult(int id) : m_id(id) {}

private:
    void OnResult(SteamUGCRequestUGCDetailsResult_t* r, bool ioFailure) override
    {
        const int result = Result(r->m_details.m_eResult, ioFailure);
        CSteamEventMap event = Event(m_id, "ugc_item_details", result);
        event.Number("cached_data", !ioFailure && r->m_bCachedData ? 1 : 0);
        // An item that was not found or not readable leaves the event with its basic entries
        // alone. On success AddUGCDetailsToMap puts "result" once more, from the same field, so
        // the two agree.
        if (result == k_EResultOK) {
            // Held from the lookup until the map is filled, and given up at the end of this block,
            // before Raise.
            DS_AutoMutex lock;
            if (CDS_Map* map = DS_GetMap(event.Id()))
                AddUGCDetailsToMap(map, r->m_details);
        }
        event.Raise();
    }
    int m_id;
};

// Keeps the query it was sent for: the query is released even when the result never came.
class CQueryResult final : public CSteamCallResult<SteamUGCQueryCompleted_t> {
public:
    CQueryResult(int id, UGCQueryHandle_t query) : m_id(id), m_query(query) {}

private:
    void OnUgcQueryResult(SteamUGCQueryCompleted_t* r, bool ioFailure)
    {
        const int result = Result(r->m_eResult, ioFailure);
        // Taken as 0 on an I/O failure, which also keeps the list below from being built.
        const uint32_t count = ioFailure ? 0 : r->m_unNumResultsReturned;
        CSteamEventMap event = Event(m_id, "ugc_query", result);
        event.Number("num_results", count);
        event.Number("total_matching", ioFailure ? 0 : r->m_unTotalMatchingResults);
        event.Int64("ugc_query_handle", (int64_t)m_query);
        event.Number("cached_data", !ioFailure && r->m_bCachedData ? 1 : 0);
        ISteamUGC* ugc = g_SteamContext.m_pSteamUGC;
        // A failed or empty query has no "results_list" entry at all, so a script must check
        // before reading it. When the list is there it can be shorter than "num_results", because
        // items that cannot be fetched are skipped.
        if (result == k_EResultOK && count > 0 && ugc) {
            const UGCQueryHandle_t query = m_query;
            const int32_t list = Steam_Ugc_MakeResultsList(count, [ugc, query](uint32_t i, SteamUGCDetails_t* details) {
                return ugc->GetQueryUGCResult(query, i, details);
            });
            if (list >= 0)
                event.List("results_list", list);
        }
        // The items are read through the query handle, so the release has to come after the list
        // is built. When the script receives the event the query is already released, and the
        // handle in it serves to recognise the query.
        if (ugc)
            ugc->ReleaseQueryUGCRequest(m_query);
        event.Raise();
    }
    void OnResult(SteamUGCQueryCompleted_t* r, bool ioFailure) override { OnUgcQueryResult(r, ioFailure); }
    int m_id;
    UGCQueryHandle_t m_query;
};

class CDownloadResult final : public CSteamCallResult<RemoteStorageDownloadUGCResult_t> {
public:
    // Copied because the result arrives later, when the caller's string may be gone. A name longer
    // than 1023 characters is cut to leave room for the terminator.
    CDownloadResult(int id, const char* name) : m_id(id) { snprintf(m_name, sizeof m_name, "%s", name); }

private:
    void OnResult(RemoteStorageDownloadUGCResult_t* r, bool ioFailure) override
    {
        CSteamEventMap event = Event(m_id, "ugc_download", Result(r->m_eResult, ioFailure));
        // One byte longer than the field, so that a name filling the whole field still gets its
        // terminator. The precision from strnlen keeps snprintf from reading beyond the field, and
        // an I/O failure leaves the text empty.
        char original[sizeof r->m_pchFileName + 1] = "";
        if (!ioFailure)
            snprintf(original, sizeof original, "%.*s", (int)strnlen(r->m_pchFileName, sizeof r->m_pchFileName),
                     r->m_pchFileName);
        event.Text("original_filename", original);
        event.Text("dest_filename", m_name);
        event.Int64("ugc_handle", ioFailure ? 0 : (int64_t)r->m_hFile);
        event.Raise();
    }
    int m_id;
    char m_name[1024];
};

} // namespace

// Shared by the single-item event and the query list, so both offer a script the same keys. The
// two callers in this code hold the DS lock while it fills the map.
void AddUGCDetailsToMap(CDS_Map* map, const SteamUGCDetails_t& d)
{
    PutInt64(map, "published_file_id", d.m_nPublishedFileId);
    PutNumber(map, "result", d.m_eResult);
    PutNumber(map, "file_type", d.m_eFileType);
    PutNumber(map, "creator_app_id", d.m_nCreatorAppID);
    PutNumber(map, "consumer_app_id", d.m_nConsumerAppID);
    PutText(map, "title", d.m_rgchTitle, sizeof d.m_rgchTitle);
    PutText(map, "description", d.m_rgchDescription, sizeof d.m_rgchDescription);
    PutInt64(map, "steam_id_owner", d.m_ulSteamIDOwner);
    PutNumber(map, "time_created", d.m_rtimeCreated);
    PutNumber(map, "time_updated", d.m_rtimeUpdated);
    PutNumber(map, "time_added_to_user_list", d.m_rtimeAddedToUserList);
    PutNumber(map, "visibility", d.m_eVisibility);
    PutNumber(map, "banned", d.m_bBanned ? 1 : 0);
    PutNumber(map, "accepted_for_use", d.m_bAcceptedForUse ? 1 : 0);
    PutNumber(map, "tags_truncated", d.m_bTagsTruncated ? 1 : 0);
    PutText(map, "tags", d.m_rgchTags, sizeof d.m_rgchTags);
    PutInt64(map, "handle_file", d.m_hFile);
    PutInt64(map, "handle_preview_file", d.m_hPreviewFile);
    PutText(map, "filename", d.m_pchFileName, sizeof d.m_pchFileName);
    PutNumber(map, "file_size", d.m_nFileSize);
    PutNumber(map, "preview_file_size", d.m_nPreviewFileSize);
    PutText(map, "url", d.m_rgchURL, sizeof d.m_rgchURL);
    PutNumber(map, "votes_up", d.m_unVotesUp);
    PutNumber(map, "votes_down", d.m_unVotesDown);
    PutNumber(map, "score", d.m_flScore);
    PutNumber(map, "num_children", d.m_unNumChildren);
    // The low 32 bits of a Steam id are the account number: 0x0110000100000005 gives 5.
    PutNumber(map, "account_id_owner", (uint32_t)(d.m_ulSteamIDOwner & 0xFFFFFFFFu));
}

int32_t Steam_Ugc_MakeResultsList(uint32_t count, const std::function<bool(uint32_t, SteamUGCDetails_t*)>& fetch)
{
    // The lock spans the whole build, fetch calls included, so fetch must not wait for another
    // thread that needs it.
    DS_AutoMutex lock;
    const int32_t listId = DS_AddList(new CDS_List());
    CDS_List* list = DS_GetList(listId);
    if (!list)
        return -1;
    SteamUGCDetails_t details;
    for (uint32_t i = 0; i < count; ++i) {
        // A failed fetch leaves no gap: with count 3 and a failure at index 1 the list holds two
        // maps, so a list position need not equal the query index.
        if (!fetch(i, &details))
            continue;
        const int32_t mapId = DS_AddMap(new CDS_Map());
        CDS_Map* map = DS_GetMap(mapId);
        if (!map)
            continue;
        AddUGCDetailsToMap(map, details);
        // The kind DS_MARK_MAP sets this entry apart from a plain number that happens to equal a
        // map id.
        RValue marked;
        marked.val = mapId;
        marked.flags = 0;
        marked.kind = DS_MARK_MAP;
        list->Add(&marked);
    }
    return listId;
}

// No pointer to the new object is kept here or in the functions below, so from this call on its
// lifetime rests with CSteamCallResultBase.
void Steam_Ugc_AwaitCreateItem(int id, SteamAPICall_t call) { CSteamCallResultBase::Await(new CCreateItemResult(id), call); }

void Steam_Ugc_AwaitSubmitUpdate(int id, SteamAPICall_t call)
{
    CSteamCallResultBase::Await(new CSubmitUpdateResult(id), call);
}

void Steam_Ugc_AwaitSubscribe(int id, SteamAPICall_t call, bool subscribe)
{
    // The two payloads are distinct types to the client, so each needs its own instantiation
    // although the handler's code is the same.
    if (subscribe)
        CSteamCallResultBase::Await(
            new CSubscriptionResult<RemoteStorageSubscribePublishedFileResult_t>(id, "ugc_subscribe_item"), call);
    else
        CSteamCallResultBase::Await(
            new CSubscriptionResult<RemoteStorageUnsubscribePublishedFileResult_t>(id, "ugc_unsubscribe_item"), call);
}

void Steam_Ugc_AwaitDetails(int id, SteamAPICall_t call) { CSteamCallResultBase::Await(new CDetailsResult(id), call); }

void Steam_Ugc_AwaitQuery(int id, SteamAPICall_t call, UGCQueryHandle_t query)
{
    CSteamCallResultBase::Await(new CQueryResult(id, query), call);
}

void Steam_Ugc_AwaitDownload(int id, SteamAPICall_t call, const char* name)
{
    CSteamCallResultBase::Await(new CDownloadResult(id, name), call);
}
