// Workshop items behind the steam_ugc_ script functions: creating and updating items,
// subscriptions, install and download state, item details, queries and downloads. Each expects
// a started layer (the script functions test it first); asynchronous ones return a request id
// and raise their ev_steam event when the client's result comes, or -1 when the client has no
// workshop interface. Installed items' folders join the read whitelist: the file functions
// read them and never write there.
#pragma once

#include "services/steam/SteamApi.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDS_Map;

// The name of an update status code ("Invalid" ... "CommittingChanges"; "unknown" otherwise).
const char* Steam_Ugc_StatusName(int32_t status);
// Adds the 27 item keys of details to map, in their order (hold a DS_AutoMutex).
void AddUGCDetailsToMap(CDS_Map* map, const SteamUGCDetails_t& details);
// A new ds list of count new item maps, one per index whose fetch succeeds, each marked as a
// map the list owns; the list's id (-1 when no list can be made).
int32_t Steam_Ugc_MakeResultsList(uint32_t count, const std::function<bool(uint32_t, SteamUGCDetails_t*)>& fetch);
// Adds an item's install folder (a legacy item's file's folder) to the read whitelist unless a
// folder entry covers it already; nothing when the item is not installed.
void AddWorkshopItemToWhitelist(PublishedFileId_t id);

int Steam_Ugc_CreateItem(uint32_t consumer, int32_t fileType);
uint64_t Steam_Ugc_StartItemUpdate(uint32_t consumer, uint64_t item);
int Steam_Ugc_SetItemTitle(uint64_t update, const char* title);
int Steam_Ugc_SetItemDesc(uint64_t update, const char* description);
int Steam_Ugc_SetItemVis(uint64_t update, int32_t visibility);
// Sends the texts as the item's tags: 0, setting nothing, when there are none.
int Steam_Ugc_SetItemTags(uint64_t update, const std::vector<const char*>& tags);
// The content folder and preview image: save area first, then the bundle; 0 when in neither.
int Steam_Ugc_SetItemContent(uint64_t update, const char* folder);
int Steam_Ugc_SetItemPreview(uint64_t update, const char* file);
int Steam_Ugc_SubmitItemUpdate(uint64_t update, const char* note);
// Fills map (when its id is 0 or more) with the update's status and byte counts: 1.
int Steam_Ugc_GetItemUpdateProgress(uint64_t update, int32_t map);
int Steam_Ugc_SubscribeItem(uint64_t item);
int Steam_Ugc_UnsubscribeItem(uint64_t item);
int Steam_Ugc_NumSubscribedItems();
// Empties the list and adds the subscribed ids as int64 values: their number (0 for a list id
// below 0, which is left alone).
int Steam_Ugc_GetSubscribedItems(int32_t list);
// Empties the map (id 0 or more) and fills it with the install info: 1, or 0 when not installed.
int Steam_Ugc_GetItemInstallInfo(uint64_t item, int32_t map);
// Empties the map (id 0 or more) and fills it with the download state: 1, or 0 when unknown.
int Steam_Ugc_GetItemUpdateInfo(uint64_t item, int32_t map);
int Steam_Ugc_RequestItemDetails(uint64_t item, uint32_t maxAgeSeconds);
// Query handles (0 when the client makes none).
uint64_t Steam_Ugc_CreateQueryUser(int32_t listType, int32_t matchType, int32_t sortOrder, uint32_t page);
uint64_t Steam_Ugc_CreateQueryUserEx(int32_t listType, int32_t matchType, int32_t sortOrder, uint32_t page,
                                     uint32_t account, uint32_t creator, uint32_t consumer);
uint64_t Steam_Ugc_CreateQueryAll(int32_t queryType, int32_t matchType, uint32_t page);
uint64_t Steam_Ugc_CreateQueryAllEx(int32_t queryType, int32_t matchType, uint32_t page, uint32_t creator,
                                    uint32_t consumer);
int Steam_Ugc_QuerySetCloudFileFilter(uint64_t query, const char* name);
int Steam_Ugc_QuerySetMatchAnyTag(uint64_t query, bool on);
int Steam_Ugc_QuerySetSearchText(uint64_t query, const char* text);
int Steam_Ugc_QuerySetRankedByTrendDays(uint64_t query, uint32_t days);
int Steam_Ugc_QueryAddRequiredTag(uint64_t query, const char* tag);
int Steam_Ugc_QueryAddExcludedTag(uint64_t query, const char* tag);
int Steam_Ugc_QuerySetReturnLongDesc(uint64_t query, bool on);
int Steam_Ugc_QuerySetReturnTotalOnly(uint64_t query, bool on);
int Steam_Ugc_QuerySetAllowCachedResponse(uint64_t query, uint32_t maxAgeSeconds);
int Steam_Ugc_SendQuery(uint64_t query);
// Downloads shared content to the save-area file name: a request id, or -1 when the name maps
// outside the save area (nothing is called then).
int Steam_Ugc_Download(uint64_t content, const char* name);

// The call-result handlers of the asynchronous operations, each given the request id it
// returned; they raise the operation's event.
void Steam_Ugc_AwaitCreateItem(int id, SteamAPICall_t call);
void Steam_Ugc_AwaitSubmitUpdate(int id, SteamAPICall_t call);
void Steam_Ugc_AwaitSubscribe(int id, SteamAPICall_t call, bool subscribe);
void Steam_Ugc_AwaitDetails(int id, SteamAPICall_t call);
void Steam_Ugc_AwaitQuery(int id, SteamAPICall_t call, UGCQueryHandle_t query);
void Steam_Ugc_AwaitDownload(int id, SteamAPICall_t call, const char* name);
