// Leaderboards. A board is named by the script and looked up once: its record waits for the
// find's result, and requests for it wait in a queue (newest first) until the board is found
// (they are sent) or not (uploads are dropped, downloads fail). A download is a pending
// asynchronous request from the start, so its event comes through the async pass with the id
// the script was given; its result fills the request's buffer.

#include "services/steam/SteamLeaderboards.h"
#include "services/steam/SteamUserStats.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "platform/HttpRequest.h"
#include "services/steam/SteamCallbacks.h"
#include "services/steam/SteamEvent.h"
#include "services/steam/SteamLeaderboardRecord.h"
#include "services/steam/SteamServices.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

// Detail bytes a score may carry.
constexpr int LB_DETAIL_BYTES = 256;
// The board table's capacity grows by this many records at a time.
constexpr int LB_TABLE_STEP = 64;

// One board known by name, from the moment its find is issued. The handle means something only
// once found is set.
struct SLeaderboardInfo {
    SteamLeaderboard_t handle = 0;
    std::string name;
    bool found = false;
    // Set once a find that may create the board has been issued, so that repeated create calls do
    // not issue another.
    bool createRequested = false;
};

// One score upload or download, kept by value so that it can wait in the queue. Uploads use score,
// postId, method and details; downloads use kind, start, end and requestId.
struct SLBRequest {
    std::string name;
    bool isUpload = false;
    int32_t kind = 0; // downloads: 0 global, 1 around the user, 2 friends
    int32_t score = 0;
    int32_t start = 0, end = 0;
    int32_t requestId = -1; // downloads: the pending request's id
    int32_t postId = 0;
    int32_t method = k_ELeaderboardUploadScoreMethodKeepBest;
    std::vector<int32_t> details;
};

// Records lie directly in the vector, so a pointer from FindBoard lasts only until a board is
// added or removed.
std::vector<SLeaderboardInfo> m_aLeaderboardInfo;
int m_MaxLeaderboards = 0;
// New requests at the front.
std::list<SLBRequest> g_LBQueue;
// The next upload's post id. It moves on only for uploads that pass the log-on test, and neither
// init nor shutdown resets it.
int32_t s_postId = 1;

// Can be null. SendUpload, SendDownload and CFindHandler::Call use it untested, so the code that
// leads to them tests it first.
ISteamUserStats* Stats() { return g_SteamContext.m_pSteamUserStats; }

// Board names are held in 128-byte fields: longer names are cut so that lookups still match.
std::string BoardName(const char* name)
{
    // At most 127 bytes are kept, which leaves room for the terminator in the download record's
    // 128-byte name; a 200-byte name becomes its first 127 bytes.
    return std::string(name ? name : "", name ? strnlen(name, LB_NAME_SIZE - 1) : 0);
}

SLeaderboardInfo* FindBoard(const std::string& name)
{
    for (SLeaderboardInfo& info : m_aLeaderboardInfo)
        if (info.name == name)
            return &info;
    return nullptr;
}

SLeaderboardInfo& AppendBoard(const std::string& name, bool create)
{
    m_aLeaderboardInfo.push_back({0, name, false, create});
    // Growth happens as the table fills: the 64th record raises the limit from 64 to 128. The
    // reserve can move the records, so the reference to return is taken after it.
    if ((int)m_aLeaderboardInfo.size() >= m_MaxLeaderboards) {
        m_MaxLeaderboards += LB_TABLE_STEP;
        m_aLeaderboardInfo.reserve((size_t)m_MaxLeaderboards);
    }
    return m_aLeaderboardInfo.back();
}

// Passed to Steam_LeaderboardEntriesText, which writes an empty name when this gives null.
const char* PersonaName(uint64_t id)
{
    ISteamFriends* friends = g_SteamContext.m_pSteamFriends;
    return friends ? friends->GetFriendPersonaName(CSteamID(id)) : nullptr;
}

// The async pass's completion of a download: the event kind, its map in mapId.
int LeaderboardDownloadAsync(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    // This event is not raised: the map's id goes back through mapId and the async pass that
    // called in delivers it.
    CSteamEventMap event;
    event.Text("event_type", "leaderboard_download");
    event.Number("id", ctx->m_ID);
    // The status and size tests come before the cast, so the buffer is read as a record only when
    // it holds all 28940 bytes. A failed download still produces an event, with status -1 and the
    // number 0 in place of both texts.
    if (ctx->m_HttpStatus < 0 || !ctx->m_pBuffer || ctx->m_BufferSize < (int)sizeof(SLeaderboardDownloadRecord)) {
        event.Number("status", -1);
        event.Number("lb_name", 0);
        event.Number("num_entries", 0);
        event.Number("entries", 0);
    } else {
        SLeaderboardDownloadRecord* record = (SLeaderboardDownloadRecord*)ctx->m_pBuffer;
        // Ends the name inside its field before it is read as a C string.
        record->name[LB_NAME_SIZE - 1] = 0;
        event.Number("status", 0);
        event.Text("lb_name", record->name);
        event.Number("num_entries", std::clamp(record->count, 0, LB_MAX_ENTRIES));
        event.Text("entries", Steam_LeaderboardEntriesText(*record, PersonaName).c_str());
    }
    *mapId = event.Id();
    return EVENT_STEAM;
}

// The pending download request with an id (null when gone). Hold the data-structure lock.
HTTP_REQ_CONTEXT* PendingRequest(int32_t id)
{
    // The list also holds other requests, so the callback is compared as well as the id; a match
    // then has the buffer a download record needs.
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext)
        if (r->m_ID == id && r->m_pResultCallback == LeaderboardDownloadAsync)
            return r;
    return nullptr;
}

// Completes a pending download as failed.
void FailDownload(int32_t id)
{
    DS_AutoMutex lock;
    if (HTTP_REQ_CONTEXT* ctx = PendingRequest(id)) {
        // The negative status selects the failure branch in LeaderboardDownloadAsync, so the
        // script still gets its event. An id that is no longer pending changes nothing.
        ctx->m_HttpStatus = -1;
        ctx->m_State = HTTP_STATE_COMPLETE;
    }
}

// Turns the client's answer to one upload into a leaderboard_upload event, with the post id the
// script was given.
class CUploadHandler final : public CSteamCallResult<LeaderboardScoreUploaded_t> {
public:
    explicit CUploadHandler(int32_t postId) : m_postId(postId) {}

private:
    void OnResult(LeaderboardScoreUploaded_t* result, bool ioFailure) override
    {
        ISteamUserStats* stats = Stats();
        const char* name = stats ? stats->GetLeaderboardName(result->m_hSteamLeaderboard) : nullptr;
        name = name ? name : "";
        bool success = false, updated = false;
        if (ioFailure) {
            dbg_csol->Output("IO Error uploading score %d to \"%s\"\n", result->m_nScore, name);
        } else if (result->m_bSuccess) {
            success = true;
            // Success and change are separate: with the keep-best method a lower score can be
            // accepted and still leave the board as it was, giving success 1 and updated 0.
            updated = result->m_bScoreChanged != 0;
            dbg_csol->Output(updated ? "uploaded score %d to lb %s - score was updated\n"
                                     : "uploaded score %d to lb %s - score was not updated\n",
                             result->m_nScore, name);
        } else {
            dbg_csol->Output("Failed to upload score %d to \"%s\"\n", result->m_nScore, name);
        }
        // All three outcomes reach this point, so an upload that was sent and answered raises an
        // event even when it failed.
        CSteamEventMap event;
        event.Text("event_type", "leaderboard_upload");
        event.Text("lb_name", name);
        event.Number("success", success ? 1 : 0);
        event.Number("updated", updated ? 1 : 0);
        event.Number("post_id", m_postId);
        event.Number("score", result->m_nScore);
        event.Raise();
    }

    int32_t m_postId;
};

// Copies one download's result into the pending request's buffer. It keeps the request's id, not a
// pointer, because the request may be gone when the answer arrives.
class CDownloadHandler final : public CSteamCallResult<LeaderboardScoresDownloaded_t> {
public:
    explicit CDownloadHandler(int32_t requestId) : m_requestId(requestId) {}

private:
    void OnResult(LeaderboardScoresDownloaded_t* result, bool ioFailure) override
    {
        DS_AutoMutex lock;
        HTTP_REQ_CONTEXT* ctx = PendingRequest(m_requestId);
        if (!ctx) {
            dbg_csol->Output("ERROR: failed to identify context for leaderboard download result\n");
            return;
        }
        // The request is marked complete before its buffer is filled, so the lock taken above has
        // to stay held to the end; code that reads under the same lock then sees the state and the
        // record together.
        ctx->m_State = HTTP_STATE_COMPLETE;
        ISteamUserStats* stats = Stats();
        if (ioFailure || !stats) {
            ctx->m_HttpStatus = -1;
            dbg_csol->Output("Download leaderboard scores: IO Failure\n");
            return;
        }
        ctx->m_HttpStatus = 1;
        auto* record = (SLeaderboardDownloadRecord*)ctx->m_pBuffer;
        record->board = result->m_hSteamLeaderboard;
        const char* name = stats->GetLeaderboardName(result->m_hSteamLeaderboard);
        snprintf(record->name, sizeof record->name, "%s", name ? name : "");
        // Entries beyond 100 are dropped, since the record has room for no more.
        record->count = std::clamp(result->m_cEntryCount, 0, LB_MAX_ENTRIES);
        dbg_csol->Output("got scores for lb:%s %d entries\n", record->name, record->count);
        for (int i = 0; i < record->count; ++i) {
            LeaderboardEntry_t entry{};
            int32_t details[LB_MAX_DETAILS] = {};
            SLeaderboardDetailsRecord& block = record->details[i];
            SLeaderboardEntryRecord& out = record->entries[i];
            // An entry that cannot be fetched is stored as zeros instead of being skipped, so
            // entries and details keep the same index.
            if (!stats->GetDownloadedLeaderboardEntry(result->m_hSteamLeaderboardEntries, i, &entry, details,
                                                      LB_MAX_DETAILS))
                entry = LeaderboardEntry_t{};
            out.steamId = entry.m_steamIDUser.ConvertToUint64();
            out.globalRank = entry.m_nGlobalRank;
            out.score = entry.m_nScore;
            out.detailCount = entry.m_cDetails;
            out.ugcHandle = entry.m_hUGC;
            // The entry keeps the count as reported, while this one is limited to the values
            // really held: a reported 70 stays 70 there and becomes 64 here.
            block.count = std::clamp(entry.m_cDetails, 0, LB_MAX_DETAILS);
            memcpy(block.values, details, sizeof block.values);
        }
    }

    int32_t m_requestId;
};

// Sends one upload to a board that has been found. The handler takes only the post id, so it does
// not depend on the request afterwards.
void SendUpload(SteamLeaderboard_t board, const SLBRequest& r)
{
    const SteamAPICall_t call = Stats()->UploadLeaderboardScore(
        board, (ELeaderboardUploadScoreMethod)r.method, r.score, r.details.empty() ? nullptr : r.details.data(),
        (int32_t)r.details.size());
    CSteamCallResultBase::Await(new CUploadHandler(r.postId), call);
}

// The handler takes only the request id, which leads it back to the pending request when the
// scores arrive.
void SendDownload(SteamLeaderboard_t board, const SLBRequest& r)
{
    const SteamAPICall_t call =
        Stats()->DownloadLeaderboardEntries(board, (ELeaderboardDataRequest)r.kind, r.start, r.end);
    CSteamCallResultBase::Await(new CDownloadHandler(r.requestId), call);
}

// Sends and removes every queued request whose board has been found, newest first.
void SendLBRequests()
{
    // Walks the whole queue, not just one board's requests. Requests whose board is still being
    // looked up are stepped over and keep their place; erase gives the next position, so a sent
    // request needs no step.
    for (auto it = g_LBQueue.begin(); it != g_LBQueue.end();) {
        const SLeaderboardInfo* info = FindBoard(it->name);
        if (!info || !info->found || !Stats()) {
            ++it;
            continue;
        }
        if (it->isUpload) {
            const char* name = Stats()->GetLeaderboardName(info->handle);
            dbg_csol->Output("Sending queued LB post: %s, %d \n", name ? name : "", it->score);
            SendUpload(info->handle, *it);
        } else {
            dbg_csol->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", it->name.c_str(), it->requestId,
                             it->kind, it->start, it->end);
            SendDownload(info->handle, *it);
        }
        it = g_LBQueue.erase(it);
    }
}

// Drops the board's queued requests (downloads fail) and its record.
void ForgetBoard(const std::string& name)
{
    for (auto it = g_LBQueue.begin(); it != g_LBQueue.end();) {
        if (it->name != name) {
            ++it;
            continue;
        }
        // A download has a pending request that must be completed to reach the script; a dropped
        // upload has none and ends without an event.
        if (!it->isUpload)
            FailDownload(it->requestId);
        it = g_LBQueue.erase(it);
    }
    for (size_t i = 0; i < m_aLeaderboardInfo.size(); ++i) {
        if (m_aLeaderboardInfo[i].name == name) {
            // The last record fills the gap, which is cheap and harmless because boards are looked
            // up by name and not by position. The test avoids moving a record onto itself.
            if (i + 1 < m_aLeaderboardInfo.size())
                m_aLeaderboardInfo[i] = std::move(m_aLeaderboardInfo.back());
            m_aLeaderboardInfo.pop_back();
            return;
        }
    }
}

// Waits for one board lookup. It holds its own copies of the name and settings, so that the same
// find can be issued again after an IO failure.
class CFindHandler final : public CSteamCallResult<LeaderboardFindResult_t> {
public:
    CFindHandler(const std::string& name, bool create, int32_t sort, int32_t display)
        : m_name(name), m_create(create), m_sort(sort), m_display(display)
    {
    }
    // Issues the find (again, for a retry).
    SteamAPICall_t Call() const
    {
        return m_create ? Stats()->FindOrCreateLeaderboard(m_name.c_str(), m_sort, m_display)
                        : Stats()->FindLeaderboard(m_name.c_str());
    }

private:
    void OnResult(LeaderboardFindResult_t* result, bool ioFailure) override
    {
        // The record is looked up again by name, because the table may have moved or been cleared
        // since the find was issued.
        SLeaderboardInfo* info = FindBoard(m_name);
        if (!info) {
            dbg_csol->Output("ERROR: failed to find entry for leaderboard: %s\n", m_name.c_str());
            return;
        }
        if (ioFailure) {
            dbg_csol->Output("IO Error finding leaderboard \"%s\" - retrying\n", m_name.c_str());
            if (Stats())
                Wait(Call());
            return;
        }
        if (result->m_bLeaderboardFound) {
            info->handle = result->m_hSteamLeaderboard;
            // Must be set before SendLBRequests, which sends only requests whose board is marked
            // as found.
            info->found = true;
            dbg_csol->Output("found leaderboard: %s\n", m_name.c_str());
            SendLBRequests();
            return;
        }
        dbg_csol->Output("Failed to find leaderboard \"%s\"\n", m_name.c_str());
        // The handler's own copy of the name is passed on purpose: a reference to the record's
        // name would change while the record is being removed. With the record gone, a later
        // request for this name starts a new find.
        ForgetBoard(m_name);
    }

    std::string m_name;
    bool m_create;
    int32_t m_sort, m_display;
};

void Find(const std::string& name, bool create, int32_t sort, int32_t display)
{
    auto* handler = new CFindHandler(name, create, sort, display);
    CSteamCallResultBase::Await(handler, handler->Call());
}

// The board's handle when it has been found; else its find is (now) under way.
bool GetLeaderboardHandle(const std::string& name, SteamLeaderboard_t& handle)
{
    // A known board that is not found yet gives false without a second find; the caller must then
    // queue its request and not use the handle.
    if (const SLeaderboardInfo* info = FindBoard(name)) {
        handle = info->handle;
        return info->found;
    }
    // The record goes in before the find, since CFindHandler drops a result that has no record.
    AppendBoard(name, false);
    Find(name, false, 0, 0);
    return false;
}

bool GetLeaderboardHandleCreate(const std::string& name, int32_t sort, int32_t display, SteamLeaderboard_t& handle)
{
    if (SLeaderboardInfo* info = FindBoard(name)) {
        handle = info->handle;
        if (info->found)
            return true;
        // A board first met through an upload or download has a record without this mark, so the
        // first create call still issues its own find and later ones do not.
        if (info->createRequested)
            return false;
        info->createRequested = true;
    } else {
        AppendBoard(name, true);
    }
    Find(name, true, sort, display);
    return false;
}

// The detail values of a score: the buffer's bytes up to its position, at most 256, as int32
// values (the last padded with zero bytes).
std::vector<int32_t> DetailsOf(int32_t bufferId)
{
    std::vector<int32_t> values;
    // A negative id means that no details were asked for, so it gives an empty list without a
    // console line.
    if (bufferId < 0)
        return values;
    IBuffer* buffer = GetIBuffer(bufferId);
    if (!buffer || !buffer->m_pData) {
        dbg_csol->Output("buffer index %d does not exist - no data will be uploaded\n", bufferId);
        return values;
    }
    // The position counts as the amount written, and is kept within the buffer's size so the copy
    // below stays inside it.
    int bytes = std::clamp(buffer->m_Position, 0, buffer->m_Size);
    if (bytes > LB_DETAIL_BYTES) {
        dbg_csol->Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n", bytes);
        bytes = LB_DETAIL_BYTES;
    }
    // Zero-filled so that a last value with fewer than four bytes is padded. With 10 bytes, (10 +
    // 3) / 4 gives 3 values and the third has two zero bytes at its top; the full 256 bytes give
    // 64.
    uint8_t area[LB_DETAIL_BYTES] = {};
    memcpy(area, buffer->m_pData, (size_t)bytes);
    values.resize((size_t)(bytes + 3) / 4);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (int32_t)((uint32_t)area[4 * i] | (uint32_t)area[4 * i + 1] << 8 | (uint32_t)area[4 * i + 2] << 16
                              | (uint32_t)area[4 * i + 3] << 24);
    return values;
}

// Common path of the three download kinds. The log-on test comes first, so a refused call leaves
// no pending request behind.
int Download(const char* name, int32_t kind, int32_t start, int32_t end)
{
    if (!Steam_User_IsLoggedOn() || !Stats()) {
        dbg_csol->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // The request takes the next id of the shared counter and waits in the list for its result.
    auto* ctx = new HTTP_REQ_CONTEXT(nullptr, (int)sizeof(SLeaderboardDownloadRecord), LeaderboardDownloadAsync,
                                     nullptr, nullptr, true);
    SLBRequest r;
    r.name = BoardName(name);
    r.kind = kind;
    r.start = start;
    r.end = end;
    // Ties the queued or sent request to the pending one, so that its result or failure can find
    // it again.
    r.requestId = ctx->m_ID;
    SteamLeaderboard_t board;
    if (GetLeaderboardHandle(r.name, board))
        SendDownload(board, r);
    else
        g_LBQueue.push_front(std::move(r));
    return ctx->m_ID;
}

} // namespace

void Steam_Leaderboards_Init()
{
    m_aLeaderboardInfo.clear();
    m_MaxLeaderboards = LB_TABLE_STEP;
    m_aLeaderboardInfo.reserve((size_t)m_MaxLeaderboards);
    // Requests and boards are cleared together, since a queued request relies on its board's find
    // to be sent or dropped.
    g_LBQueue.clear();
}

void Steam_Leaderboards_Shutdown()
{
    m_aLeaderboardInfo.clear();
    // clear alone keeps the capacity; this asks the vector to give the memory back as well.
    m_aLeaderboardInfo.shrink_to_fit();
    m_MaxLeaderboards = 0;
    g_LBQueue.clear();
}

int Steam_UserStats_CreateLeaderboard(const char* name, int32_t sort, int32_t display)
{
    if (!Steam_User_IsLoggedOn() || !Stats()) {
        dbg_csol->Output("Create leaderboard failed: must be logged on\n");
        return 0;
    }
    SteamLeaderboard_t board;
    // Only the start of the lookup matters here, so the handle and the found answer are ignored; a
    // board that is already found gives 1 too.
    GetLeaderboardHandleCreate(BoardName(name), sort, display, board);
    return 1;
}

int Steam_UserStats_UploadScore(const char* name, int32_t score, int32_t bufferId, bool force)
{
    if (!Steam_User_IsLoggedOn() || !Stats()) {
        dbg_csol->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    SLBRequest r;
    r.name = BoardName(name);
    r.isUpload = true;
    r.score = score;
    // The number is only read here and moves on at the return, so the request and the script get
    // the same one.
    r.postId = s_postId;
    r.method = force ? k_ELeaderboardUploadScoreMethodForceUpdate : k_ELeaderboardUploadScoreMethodKeepBest;
    // The buffer's bytes are copied now, so the script may change or delete the buffer while the
    // score waits in the queue.
    r.details = DetailsOf(bufferId);
    SteamLeaderboard_t board;
    if (GetLeaderboardHandle(r.name, board))
        SendUpload(board, r);
    else
        g_LBQueue.push_front(std::move(r));
    return s_postId++;
}

int Steam_UserStats_DownloadScores(const char* name, int32_t start, int32_t end)
{
    return Download(name, k_ELeaderboardDataRequestGlobal, start, end);
}

// Here the range counts from the user's own place, so -4 to 5 asks for four entries above, the
// user and five below.
int Steam_UserStats_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end)
{
    return Download(name, k_ELeaderboardDataRequestGlobalAroundUser, start, end);
}

// The client ignores the range for friends' scores, so zeros are passed.
int Steam_UserStats_DownloadFriendsScores(const char* name)
{
    return Download(name, k_ELeaderboardDataRequestFriends, 0, 0);
}
