// The interface of the platform's game-service client library ("libsteam_api.so"), as this
// engine uses it: the library's C entry points, the client that hands out interfaces by
// version string, the interfaces with the methods the engine calls, the callback base class
// and the result records with the fields the engine reads. The engine opens the library at run
// time (SteamLib.h) and never links it. The library's own record layouts are not reproduced:
// this header and the library built beside it (tools/steamstandin) agree with each other only.
#pragma once

#include <cstdint>

// Declares the types through which the engine talks to the game-service library: handles, abstract
// interfaces, result records, version strings and function-pointer types. Control starts at the C
// entry points, which start the library and yield the client; the client turns session handles and
// a version string into an interface. Methods that return a SteamAPICall_t only start work, and
// the outcome arrives later as a record handed to a CCallbackBase. Interface methods are called
// through virtual tables and records are passed as raw memory, so the library must be built with
// the same method order, signatures and field layout.
typedef int32_t HSteamUser;
typedef int32_t HSteamPipe;
// A value of 0 means that no call was started: CSteamCallResultBase::Wait refuses it, and a
// handler's own m_call is 0 while it waits for nothing.
typedef uint64_t SteamAPICall_t;
// From here to UGCUpdateHandle_t the handles are plain aliases of uint64_t, so the compiler
// accepts a board where downloaded entries or a query are expected. Only care at the call site
// prevents a swap.
typedef uint64_t SteamLeaderboard_t;
typedef uint64_t SteamLeaderboardEntries_t;
typedef uint64_t UGCHandle_t;
typedef uint64_t PublishedFileId_t;
typedef uint64_t UGCQueryHandle_t;
typedef uint64_t UGCUpdateHandle_t;
typedef uint32_t ScreenshotHandle;
typedef uint32_t AppId_t;
typedef uint32_t AccountID_t;

// A user's 64-bit id; the account id is its low 32 bits.
class CSteamID {
public:
    CSteamID() = default;
    // Explicit, because the 64-bit handles above are the same integer type and would otherwise
    // turn into a user id unnoticed.
    explicit CSteamID(uint64_t id) : m_id(id) {}
    uint64_t ConvertToUint64() const { return m_id; }
    // Masks off the upper half, so 0x0110000100000005 gives 5. CreateQueryUserUGCRequest takes
    // this short form, while the friends interface takes the full id.
    AccountID_t GetAccountID() const { return (AccountID_t)(m_id & 0xFFFFFFFFu); }

private:
    uint64_t m_id = 0;
};

// Result codes: 1 is success, 8 "some statistics failed to validate".
enum EResult : int32_t { k_EResultOK = 1, k_EResultFail = 2, k_EResultInvalidParam = 8 };

enum ELeaderboardDataRequest : int32_t {
    k_ELeaderboardDataRequestGlobal = 0,
    // With this kind, start and end of DownloadLeaderboardEntries count from the user's own entry:
    // -2 to 2 asks for up to five entries with the user in the middle. A global request takes
    // absolute ranks instead.
    k_ELeaderboardDataRequestGlobalAroundUser = 1,
    k_ELeaderboardDataRequestFriends = 2,
};
enum ELeaderboardUploadScoreMethod : int32_t {
    k_ELeaderboardUploadScoreMethodKeepBest = 1,
    k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

// The warning hook: severity and text.
typedef void (*SteamAPIWarningMessageHook_t)(int severity, const char* text);

// ---- Callbacks ----

// The base of every callback and call-result object. The library calls the first Run for a
// callback it raises, the second for the result of an asynchronous call (with the call's
// handle; ioFailure when the call's result could not be had).
class CCallbackBase {
public:
    virtual void Run(void* param) = 0;
    virtual void Run(void* param, bool ioFailure, SteamAPICall_t call) = 0;
    // The templates in SteamCallbacks.h answer with sizeof their payload, so adding a field to a
    // record changes this number as well.
    virtual int GetCallbackSizeBytes() = 0;

protected:
    // Protected and not virtual: outside code cannot delete an object through this type, and no
    // destructor slot enters this class's virtual table. CSteamCallResultBase declares its own
    // virtual destructor so that handlers can be deleted through that base.
    ~CCallbackBase() = default;
};

// ---- Interfaces ----

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual CSteamID GetSteamID() = 0;
};

class ISteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    virtual const char* GetFriendPersonaName(CSteamID id) = 0;
    // True when the client has to fetch the user first (a persona-state callback follows).
    virtual bool RequestUserInformation(CSteamID id, bool nameOnly) = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, CSteamID id) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToStore(AppId_t app, int flag) = 0;
};

class ISteamUtils {
public:
    virtual AppId_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;
};

// One downloaded leaderboard entry.
struct LeaderboardEntry_t {
    CSteamID m_steamIDUser;
    int32_t m_nGlobalRank;
    int32_t m_nScore;
    // Bound a loop over the details by the smaller of this and maxDetails: an entry with 10
    // details read into room for 4 fills only 4 values.
    int32_t m_cDetails; // the entry's detail count (may exceed what was copied)
    UGCHandle_t m_hUGC;
};

// Leaderboard work runs in steps, each needing the result of the one before: a find call yields
// the board handle, a download on that board yields an entries handle with a count, and
// GetDownloadedLeaderboardEntry then reads the entries one index at a time.
class ISteamUserStats {
public:
    virtual bool RequestCurrentStats() = 0;
    // The pointer type picks the overload, so the variable's type has to match the type the
    // statistic was defined with.
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    // A float argument needs its suffix: 1.5f selects the float overload and 1 the integer one,
    // while a plain 1.5 is a double and does not compile, as both conversions rank equally.
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float count, double length) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    // SetStat and SetAchievement change the client's copy; this call sends the changes on, and the
    // answer comes back as UserStatsStored_t.
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) = 0;
    virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard_t board) = 0;
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, ELeaderboardDataRequest kind,
                                                      int32_t start, int32_t end) = 0;
    // Entry index of a download into entry, and up to maxDetails detail values into details.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index,
                                               LeaderboardEntry_t* entry, int32_t* details, int32_t maxDetails) = 0;
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, ELeaderboardUploadScoreMethod method,
                                                  int32_t score, const int32_t* details, int32_t count) = 0;
};

class ISteamRemoteStorage {
public:
    // The length is a signed 32-bit count, so a size_t has to be checked against 2,147,483,647
    // before it is narrowed.
    virtual bool FileWrite(const char* name, const void* data, int32_t length) = 0;
    // Returns the number of bytes read, which can be less than length; GetFileSize tells how large
    // the buffer has to be.
    virtual int32_t FileRead(const char* name, void* data, int32_t length) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    // The result is a RemoteStorageFileShareResult_t, whose m_hFile is the kind of handle that
    // UGCDownloadToLocation takes.
    virtual SteamAPICall_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, uint32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(int32_t* total, int32_t* available) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t priority) = 0;
    virtual SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, AppId_t app, const char* title,
                                               const char* description, int32_t visibility, const char** tags,
                                               int32_t tagCount, int32_t fileType) = 0;
};

class ISteamScreenshots {
public:
    virtual ScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                                    int32_t height) = 0;
    // While hooked, the overlay's screenshot key raises ScreenshotRequested_t and the game
    // supplies the picture itself, for example through AddScreenshotToLibrary.
    virtual void HookScreenshots(bool hook) = 0;
};

// One workshop item as a query or a details request gives it.
struct SteamUGCDetails_t {
    PublishedFileId_t m_nPublishedFileId;
    int32_t m_eResult;
    int32_t m_eFileType;
    AppId_t m_nCreatorAppID;
    AppId_t m_nConsumerAppID;
    // Texts lie inside the record, not behind pointers. The five arrays alone take 129 + 8000 +
    // 1025 + 260 + 256 = 9670 bytes, so pass the record by pointer and mind the stack when holding
    // several.
    char m_rgchTitle[129];
    char m_rgchDescription[8000];
    uint64_t m_ulSteamIDOwner;
    uint32_t m_rtimeCreated;
    uint32_t m_rtimeUpdated;
    uint32_t m_rtimeAddedToUserList;
    int32_t m_eVisibility;
    bool m_bBanned;
    bool m_bAcceptedForUse;
    bool m_bTagsTruncated;
    char m_rgchTags[1025];
    UGCHandle_t m_hFile;
    UGCHandle_t m_hPreviewFile;
    char m_pchFileName[260];
    int32_t m_nFileSize;
    int32_t m_nPreviewFileSize;
    char m_rgchURL[256];
    uint32_t m_unVotesUp;
    uint32_t m_unVotesDown;
    float m_flScore;
    uint32_t m_unNumChildren;
};

// A list of texts (tags).
struct SteamParamStringArray_t {
    // Borrowed pointers: the record neither copies nor frees the texts, so the array and its
    // strings must outlive the SetItemTags call that reads them.
    const char** m_ppStrings;
    int32_t m_nNumStrings;
};

class ISteamUGC {
public:
    // A query is created, given its filters, sent, and read by index once SteamUGCQueryCompleted_t
    // arrives. Filters set after sending come too late, and the handle must be given to
    // ReleaseQueryUGCRequest when the results have been read, also after a failure.
    virtual UGCQueryHandle_t CreateQueryUserUGCRequest(AccountID_t account, int32_t listType, int32_t matchType,
                                                       int32_t sortOrder, AppId_t creator, AppId_t consumer,
                                                       uint32_t page) = 0;
    virtual UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchType, AppId_t creator,
                                                      AppId_t consumer, uint32_t page) = 0;
    virtual SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool GetQueryUGCResult(UGCQueryHandle_t query, uint32_t index, SteamUGCDetails_t* details) = 0;
    virtual bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool AddRequiredTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetReturnTotalOnly(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetAllowCachedResponse(UGCQueryHandle_t query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(UGCQueryHandle_t query, const char* name) = 0;
    virtual bool SetMatchAnyTag(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetSearchText(UGCQueryHandle_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(UGCQueryHandle_t query, uint32_t days) = 0;
    virtual SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t maxAgeSeconds) = 0;
    // Creates an empty item only. Its id comes back in CreateItemResult_t and then goes to
    // StartItemUpdate, which opens the update that fills in title, content and the rest.
    virtual SteamAPICall_t CreateItem(AppId_t consumer, int32_t fileType) = 0;
    virtual UGCUpdateHandle_t StartItemUpdate(AppId_t consumer, PublishedFileId_t item) = 0;
    virtual bool SetItemTitle(UGCUpdateHandle_t update, const char* title) = 0;
    virtual bool SetItemDescription(UGCUpdateHandle_t update, const char* description) = 0;
    virtual bool SetItemVisibility(UGCUpdateHandle_t update, int32_t visibility) = 0;
    virtual bool SetItemTags(UGCUpdateHandle_t update, const SteamParamStringArray_t* tags) = 0;
    virtual bool SetItemContent(UGCUpdateHandle_t update, const char* folder) = 0;
    virtual bool SetItemPreview(UGCUpdateHandle_t update, const char* file) = 0;
    // The SetItem calls only collect changes under the update handle; this one sends them. The
    // same handle then serves GetItemUpdateProgress until SubmitItemUpdateResult_t arrives.
    virtual SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t update, const char* note) = 0;
    virtual int32_t GetItemUpdateProgress(UGCUpdateHandle_t update, uint64_t* processed, uint64_t* total) = 0;
    virtual SteamAPICall_t SubscribeItem(PublishedFileId_t item) = 0;
    virtual SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    // The caller owns the array and max is its length in items, not bytes. GetNumSubscribedItems
    // gives the size to allocate, and the return value says how many entries were filled.
    virtual uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t max) = 0;
    virtual uint32_t GetItemState(PublishedFileId_t item) = 0;
    virtual bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                    uint32_t* timeStamp) = 0;
    virtual bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) = 0;
};

// The client: interfaces by version string for a user and a pipe. Interfaces the engine does
// not call are handed out untyped.
class ISteamClient {
public:
    // User and pipe are both int32_t, so swapping them compiles without a warning; the order is
    // user first throughout this class.
    virtual ISteamUser* GetISteamUser(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamFriends* GetISteamFriends(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    // The one typed getter here that takes no user, only the pipe.
    virtual ISteamUtils* GetISteamUtils(HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUserStats* GetISteamUserStats(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamApps* GetISteamApps(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamScreenshots* GetISteamScreenshots(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUGC* GetISteamUGC(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    // Returns void*, so nothing checks that a cast fits the version string that was asked for.
    virtual void* GetISteamGenericInterface(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) = 0;
};

// ---- Result records (callback number in k_iCallback) ----

struct GameOverlayActivated_t {
    // An enum constant takes no space in the record, so sizeof still covers the data alone.
    // CSteamCallback reads k_iCallback from its payload at registration, so a record used with it
    // has to define the constant.
    enum { k_iCallback = 331 };
    uint8_t m_bActive;
};
struct UserStatsReceived_t {
    enum { k_iCallback = 1101 };
    uint64_t m_nGameID;
    int32_t m_eResult;
    CSteamID m_steamIDUser;
};
struct UserStatsStored_t {
    enum { k_iCallback = 1102 };
    uint64_t m_nGameID;
    int32_t m_eResult;
};
struct UserAchievementStored_t {
    enum { k_iCallback = 1103 };
    uint64_t m_nGameID;
    bool m_bGroupAchievement;
    char m_rgchAchievementName[128];
    uint32_t m_nCurProgress;
    uint32_t m_nMaxProgress;
};
struct LeaderboardFindResult_t {
    enum { k_iCallback = 1104 };
    SteamLeaderboard_t m_hSteamLeaderboard;
    uint8_t m_bLeaderboardFound;
};
struct LeaderboardScoresDownloaded_t {
    enum { k_iCallback = 1105 };
    SteamLeaderboard_t m_hSteamLeaderboard;
    // Valid indexes for GetDownloadedLeaderboardEntry run from 0 to m_cEntryCount - 1; with a
    // count of 0 there is nothing to read.
    SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
    int32_t m_cEntryCount;
};
struct LeaderboardScoreUploaded_t {
    enum { k_iCallback = 1106 };
    uint8_t m_bSuccess;
    SteamLeaderboard_t m_hSteamLeaderboard;
    int32_t m_nScore;
    // Separate from m_bSuccess: on a highest-first board with the keep-best method, uploading 80
    // over a stored 100 succeeds but leaves the score unchanged.
    uint8_t m_bScoreChanged;
    int32_t m_nGlobalRankNew;
    int32_t m_nGlobalRankPrevious;
};
struct RemoteStorageFileShareResult_t {
    enum { k_iCallback = 1307 };
    int32_t m_eResult;
    UGCHandle_t m_hFile;
};
struct RemoteStoragePublishFileResult_t {
    enum { k_iCallback = 1309 };
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
    // Independent of m_eResult: publishing can succeed while the user still has to accept the
    // agreement, so check both.
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    enum { k_iCallback = 1313 };
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    enum { k_iCallback = 1315 };
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
};
struct RemoteStorageDownloadUGCResult_t {
    enum { k_iCallback = 1317 };
    int32_t m_eResult;
    UGCHandle_t m_hFile;
    AppId_t m_nAppID;
    int32_t m_nSizeInBytes;
    char m_pchFileName[260];
    uint64_t m_ulSteamIDOwner;
};
// Raised as a callback when a subscription happens, so it has no result code;
// RemoteStorageSubscribePublishedFileResult_t above answers one particular SubscribeItem call.
struct RemoteStoragePublishedFileSubscribed_t {
    enum { k_iCallback = 1321 };
    PublishedFileId_t m_nPublishedFileId;
    AppId_t m_nAppID;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    enum { k_iCallback = 1322 };
    PublishedFileId_t m_nPublishedFileId;
    AppId_t m_nAppID;
};
struct ScreenshotRequested_t {
    // Carries no data; the event itself is the message. An empty struct still has size 1 in C++,
    // so GetCallbackSizeBytes reports 1 for it.
    enum { k_iCallback = 2302 };
};
struct SteamUGCQueryCompleted_t {
    enum { k_iCallback = 3401 };
    UGCQueryHandle_t m_handle;
    int32_t m_eResult;
    // Counts this page only and bounds the index for GetQueryUGCResult; m_unTotalMatchingResults
    // counts matches across pages and must not be used as that bound.
    uint32_t m_unNumResultsReturned;
    uint32_t m_unTotalMatchingResults;
    bool m_bCachedData;
};
struct SteamUGCRequestUGCDetailsResult_t {
    enum { k_iCallback = 3402 };
    // Held by value, so this record is larger than the 9670 bytes of text inside the details; copy
    // out what is needed before the handler returns.
    SteamUGCDetails_t m_details;
    bool m_bCachedData;
};
struct CreateItemResult_t {
    enum { k_iCallback = 3403 };
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct SubmitItemUpdateResult_t {
    enum { k_iCallback = 3404 };
    int32_t m_eResult;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct ItemInstalled_t {
    enum { k_iCallback = 3405 };
    // Compare with the engine's own app id before acting, since the record names the app that the
    // item belongs to.
    AppId_t m_unAppID;
    PublishedFileId_t m_nPublishedFileId;
};

// ---- Interface versions the engine asks for ----

#define STEAMUSER_INTERFACE_VERSION "SteamUser018"
#define STEAMFRIENDS_INTERFACE_VERSION "SteamFriends015"
#define STEAMUTILS_INTERFACE_VERSION "SteamUtils007"
// This header declares no class for this interface, so it can only be fetched through
// GetISteamGenericInterface.
#define STEAMMATCHMAKING_INTERFACE_VERSION "SteamMatchMaking009"
#define STEAMMATCHMAKINGSERVERS_INTERFACE_VERSION "SteamMatchMakingServers002"
// The strings follow no single pattern: here the macro's own name is part of the text. They are
// matched literally, so copy them exactly and never build them from the macro name.
#define STEAMUSERSTATS_INTERFACE_VERSION "STEAMUSERSTATS_INTERFACE_VERSION011"
#define STEAMAPPS_INTERFACE_VERSION "STEAMAPPS_INTERFACE_VERSION007"
#define STEAMNETWORKING_INTERFACE_VERSION "SteamNetworking005"
#define STEAMREMOTESTORAGE_INTERFACE_VERSION "STEAMREMOTESTORAGE_INTERFACE_VERSION013"
#define STEAMSCREENSHOTS_INTERFACE_VERSION "STEAMSCREENSHOTS_INTERFACE_VERSION002"
#define STEAMHTTP_INTERFACE_VERSION "STEAMHTTP_INTERFACE_VERSION002"
#define STEAMUNIFIEDMESSAGES_INTERFACE_VERSION "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001"
#define STEAMCONTROLLER_INTERFACE_VERSION "SteamController003"
#define STEAMUGC_INTERFACE_VERSION "STEAMUGC_INTERFACE_VERSION007"
#define STEAMAPPLIST_INTERFACE_VERSION "STEAMAPPLIST_INTERFACE_VERSION001"
#define STEAMMUSIC_INTERFACE_VERSION "STEAMMUSIC_INTERFACE_VERSION001"
#define STEAMMUSICREMOTE_INTERFACE_VERSION "STEAMMUSICREMOTE_INTERFACE_VERSION001"
// Note the extra underscore before the number, which the neighbouring strings lack.
#define STEAMHTMLSURFACE_INTERFACE_VERSION "STEAMHTMLSURFACE_INTERFACE_VERSION_003"
#define STEAMINVENTORY_INTERFACE_VERSION "STEAMINVENTORY_INTERFACE_V001"
#define STEAMVIDEO_INTERFACE_VERSION "STEAMVIDEO_INTERFACE_V001"

// ---- The library's C entry points (taken by name when it is opened) ----

extern "C" {
// A lookup by name yields an untyped address, so neither compiler nor linker notices when one of
// these signatures differs from the library's function.
typedef bool (*PFN_SteamAPI_Init)();
typedef bool (*PFN_SteamAPI_InitSafe)();
typedef ISteamClient* (*PFN_SteamClient)();
// Must be called regularly, as callbacks and call results are delivered from inside it, on the
// calling thread.
typedef void (*PFN_SteamAPI_RunCallbacks)();
typedef void (*PFN_SteamAPI_Shutdown)();
typedef HSteamUser (*PFN_SteamAPI_GetHSteamUser)();
typedef HSteamPipe (*PFN_SteamAPI_GetHSteamPipe)();
// The number selects the record type to deliver and comes from the payload's k_iCallback.
// Unregistering names only the object.
typedef void (*PFN_SteamAPI_RegisterCallback)(CCallbackBase* callback, int number);
typedef void (*PFN_SteamAPI_UnregisterCallback)(CCallbackBase* callback);
// A call result is tied to the pair of object and call handle, so unregistering needs the same
// handle that was registered.
typedef void (*PFN_SteamAPI_RegisterCallResult)(CCallbackBase* callback, SteamAPICall_t call);
typedef void (*PFN_SteamAPI_UnregisterCallResult)(CCallbackBase* callback, SteamAPICall_t call);
}
