// Workshop items over the stand-in client in a running game: installed items' folders join the
// read whitelist (read, never written), lists and maps are emptied before they are filled, item
// updates send only what the script gave, query pages arrive as ds lists of item maps, and
// downloads stay in the save area.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// The 27 keys of an item map. A query's maps must hold exactly these, and a details event holds
// them beside its own keys, so a key added to or dropped from the item maps has to change here
// too.
const std::vector<std::string> ITEM_KEYS = {
    "published_file_id", "result", "file_type", "creator_app_id", "consumer_app_id", "title", "description",
    "steam_id_owner", "time_created", "time_updated", "time_added_to_user_list", "visibility", "banned",
    "accepted_for_use", "tags_truncated", "tags", "handle_file", "handle_preview_file", "filename", "file_size",
    "preview_file_size", "url", "votes_up", "votes_down", "score", "num_children", "account_id_owner"};

// "key=kind value" per entry, in the map's iteration order (its hash order, not the order of
// adding); a marked list shows its size.
std::vector<std::string> Entries(int id)
{
    // Held for the whole walk, as the entries are read in place. The query test calls this
    // function while it holds the same lock, so one thread must be able to take it twice.
    DS_AutoMutex lock;
    std::vector<std::string> out;
    // An id that names no map gives an empty result, the same as an empty map; the tests that
    // expect no entries therefore use a map they have just created.
    CDS_Map* map = DS_GetMap(id);
    for (MapStore* e = map ? map->First() : nullptr; e; e = map->Next(e)) {
        std::string shown = TextOf(e->m_key) + "=";
        // A marked value carries the id of a list, not a number to show. Three items under
        // "results_list" read "results_list=list 3", and an id whose list is gone shows -1.
        if (e->m_value.kind == DS_MARK_LIST)
            shown += "list " + std::to_string(DS_GetList((int)e->m_value.val) ? DS_GetList((int)e->m_value.val)->Size() : -1);
        else
            shown += std::string(KindName(&e->m_value)) + " " + TextOf(e->m_value);
        out.push_back(shown);
    }
    return out;
}

// The list's values as "kind value".
std::vector<std::string> ListValues(int id)
{
    DS_AutoMutex lock;
    std::vector<std::string> out;
    CDS_List* list = DS_GetList(id);
    for (int i = 0; list && i < list->Size(); ++i)
        out.push_back(std::string(KindName(list->GetValue(i))) + " " + TextOf(*list->GetValue(i)));
    return out;
}

// Builds a script array by writing each element at its index. With no items nothing is written,
// and the value comes back as it was constructed.
KZRValue ArrayOf(std::vector<KZRValue> items)
{
    KZRValue a;
    for (size_t i = 0; i < items.size(); ++i)
        SET_RValue(&a, &items[i], (int32_t)i);
    return a;
}

std::string Shown(const KZRValue& v) { return std::string(KindName(&v)) + " " + TextOf(v); }

// Fixture for a running game with workshop items. Each test calls StartWorkshop first, since it
// sets m_workshop and m_start and clears the call log; after that, requests made through Steam()
// have their events collected by NextEvents or by a hook of the test's own.
class SteamWorkshop : public SteamGame {
protected:
    // Starts with items 1 and 3 (legacy) subscribed and installed, 2 known but not installed,
    // 4 another application's, in a workshop folder outside the save area and the bundle.
    void StartWorkshop()
    {
        // The path ends in a slash, so folder names are appended to it directly. The files must
        // exist before the start, which is when the installed items are whitelisted.
        m_workshop = EmptyFolderBeside(m_save, ".workshop");
        for (const char* folder : {"one", "two", "three"}) {
            std::filesystem::create_directories(m_workshop + folder);
            std::ofstream(m_workshop + folder + "/item.bin") << folder;
        }
        const std::string w = m_workshop;
        // State 5 is the subscribed bit 1 plus the installed bit 4, and 8 is the needs-update bit
        // alone, so item 2 is neither subscribed nor installed. Item 3's "folder" is the path of a
        // file, as legacy items have it.
        m_start = StartReleased(R"({"appId": 480, "user": {"id": 1000, "name": "Me", "loggedOn": true},
            "items": [{"id": 1, "app": 480, "state": 5, "folder": ")" + w + R"(one", "total": 10, "downloaded": 10, "title": "First"},
                      {"id": 2, "app": 480, "state": 8, "folder": ")" + w + R"(two", "total": 20, "downloaded": 5, "title": "Second"},
                      {"id": 3, "app": 480, "state": 5, "legacy": true, "folder": ")" + w + R"(three/item.bin", "total": 30, "title": "Third"},
                      {"id": 4, "app": 999, "state": 1, "title": "Other"}],
            "updateProgress": [3, 50, 200]})");
        // Set again after the start, so the save paths the tests expect are built from this value.
        // Emptying the log then leaves the start's client calls out of what the tests compare.
        m_save = UseTestSaveArea("steam_");
        CallLog();
    }
    static double Steam(const char* name, std::vector<KZRValue> args = {}) { return NumberOf(CallBuiltin(name, args)); }
    // The events raised by the next frame, as their ordered entries.
    std::vector<std::vector<std::string>> NextEvents()
    {
        // The maps are turned into text inside the hook, while the event is being raised, so
        // nothing depends on them after the frame. The hook refers to the local list and is taken
        // away before that list goes out of scope.
        std::vector<std::vector<std::string>> events;
        g_SteamEventHook = [&](int map) { events.push_back(Entries(map)); };
        Frames(1);
        g_SteamEventHook = nullptr;
        return events;
    }

    std::string m_workshop, m_start;
};

} // namespace

TEST_F(SteamWorkshop, InstalledItemsJoinTheWhitelistAndInfoMapsAreEmptiedFirst)
{
    StartWorkshop();
    // Three items are subscribed (1, 3 and 4), but only 1 and 3 are installed and get a whitelist
    // line. For the legacy item 3 the line names the folder "three" that holds its file, not the
    // file itself.
    EXPECT_THAT(LinesStartingWith(m_start, {"Found", "Adding Workshop", "Logged in"}),
                ElementsAre("Logged in steam user id 1000", "Found 3 subscribed items",
                            "Adding Workshop Item to whitelist: " + m_workshop + "one",
                            "Adding Workshop Item to whitelist: " + m_workshop + "three"));
    const struct {
        const char* file;
        double exists;
    } files[] = {{"one/item.bin", 1}, {"three/item.bin", 1}, {"two/item.bin", 0}};
    // "two/item.bin" is on the disk like the others; it reads as 0 only because item 2's folder is
    // not whitelisted yet.
    for (const auto& f : files)
        EXPECT_EQ(Steam("file_exists", {Str((m_workshop + f.file).c_str())}), f.exists) << f.file;

    // Install info: the map is emptied first, also for an item that is not installed.
    const int map = dsMapCreate();
    const struct {
        int64_t item;
        double result;
        std::vector<std::string> entries;
    } installs[] = {
        {1, 1, {"size_on_disk=number 10", "legacy_item=number 0", "folder=string " + m_workshop + "one"}},
        {3, 1, {"size_on_disk=number 30", "legacy_item=number 1", "folder=string " + m_workshop + "three/item.bin"}},
        {2, 0, {}},
    };
    // Each round puts an "old" entry in first. Item 2 returns 0 and must still leave the map
    // empty, which shows that the emptying does not wait for the client's answer.
    for (const auto& i : installs) {
        dsMapAddString(map, "old", "value");
        EXPECT_EQ(Steam("steam_ugc_get_item_install_info", {Int64(i.item), Num(map)}), i.result) << i.item;
        EXPECT_THAT(Entries(map), UnorderedElementsAreArray(i.entries)) << i.item;
    }
    // Update info: the state bits and the download counts in their order.
    const struct {
        int64_t item;
        double result;
        std::vector<std::string> entries;
    } updates[] = {
        {2, 1, {"needs_update=number 1", "is_downloading=number 0", "bytes_downloaded=number 5", "bytes_total=number 20",
                "is_legacy=number 0", "is_download_pending=number 0", "is_installed=number 0"}},
        {99, 0, {}},
    };
    // For item 2, state 8 sets needs_update and no other flag, and the counts are the 5 of 20 from
    // the start's state. Item 99 is unknown to the client: the result is 0 and the map is emptied
    // all the same.
    for (const auto& u : updates) {
        dsMapAddString(map, "old", "value");
        EXPECT_EQ(Steam("steam_ugc_get_item_update_info", {Int64(u.item), Num(map)}), u.result) << u.item;
        EXPECT_THAT(Entries(map), UnorderedElementsAreArray(u.entries)) << u.item;
    }

    // Subscribed items: -1 touches nothing; a list is emptied, then gets the int64 ids.
    EXPECT_EQ(Steam("steam_ugc_num_subscribed_items"), 3);
    EXPECT_EQ(Steam("steam_ugc_get_subscribed_items", {Num(-1)}), 0);
    const int list = dsListCreate();
    dsListAddString(list, "old");
    // Item 4 is listed although it belongs to application 999, since a subscription is enough;
    // item 2 is not, as its state 8 lacks the subscribed bit. The "old" string is gone from the
    // list.
    EXPECT_EQ(Steam("steam_ugc_get_subscribed_items", {Num(list)}), 3);
    EXPECT_THAT(ListValues(list), ElementsAre("int64 1", "int64 3", "int64 4"));

    // The client's item events: only this application's raise one; an installed item's folder
    // is whitelisted before the script hears of it.
    Trigger("itemSubscribed", 999, 4);
    Trigger("itemInstalled", 999, 4);
    EXPECT_THAT(NextEvents(), IsEmpty());
    Trigger("itemSubscribed", 480, 1);
    Trigger("itemUnsubscribed", 480, 3);
    Trigger("itemInstalled", 480, 2);
    bool whitelisted = false;
    std::vector<std::vector<std::string>> events;
    // Looks the file up from inside the event, which is the moment a script could first use it.
    // Each event overwrites whitelisted, so the value left is that of the last one, the
    // installation of item 2, whose file read as 0 above.
    g_SteamEventHook = [&](int map) {
        events.push_back(Entries(map));
        whitelisted = Steam("file_exists", {Str((m_workshop + "two/item.bin").c_str())}) == 1;
    };
    // One frame delivers all three events, in the order they were triggered.
    Frames(1);
    EXPECT_THAT(events, ElementsAre(UnorderedElementsAre("event_type=string ugc_item_subscribed", "published_file_id=int64 1"),
                                    UnorderedElementsAre("event_type=string ugc_item_unsubscribed", "published_file_id=int64 3"),
                                    UnorderedElementsAre("event_type=string ugc_item_installed", "published_file_id=int64 2")));
    EXPECT_TRUE(whitelisted);
    DS_DestroyMap(map);
    DS_DestroyList(list);
}

TEST_F(SteamWorkshop, ItemFoldersAreReadButNeverWritten)
{
    StartWorkshop();
    const std::string item = m_workshop + "three/item.bin";
    // A name inside the whitelisted folder that does not exist yet, so creating a file is tested
    // as well as changing one.
    const std::string beside = m_workshop + "three/new.txt";
    // Reads: through the file functions and a buffer.
    const double file = Steam("file_text_open_read", {Str(item.c_str())});
    ASSERT_GE(file, 0);
    EXPECT_EQ(TextOf(CallBuiltin("file_text_read_string", {Num(file)})), "three");
    // Closed before the writes below, so that none of them can be refused merely because the file
    // is still open.
    Steam("file_text_close", {Num(file)});
    const double buffer = Steam("buffer_load", {Str(item.c_str())});
    EXPECT_GE(buffer, 0);
    Steam("buffer_delete", {Num(buffer)});

    // Writes: refused, the item's file as it was, nothing new beside it.
    EXPECT_EQ(Steam("file_text_open_write", {Str(item.c_str())}), -1);
    EXPECT_EQ(Steam("file_text_open_write", {Str(beside.c_str())}), -1);
    EXPECT_EQ(Steam("file_text_open_append", {Str(item.c_str())}), -1);
    // The download is refused before the client is asked, which the empty call list below
    // confirms. The frame that follows gives any pending work time to show before the folder is
    // looked at.
    EXPECT_EQ(Steam("steam_ugc_download", {Int64(77), Str(beside.c_str())}), -1);
    EXPECT_THAT(Calls({"UGCDownloadToLocation"}), IsEmpty());
    Frames(1);
    std::ifstream in(item);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "three");
    EXPECT_FALSE(std::filesystem::exists(beside));
}

TEST_F(SteamWorkshop, ItemUpdatesSendWhatTheScriptGaveAndRaiseTheirResults)
{
    StartWorkshop();
    const double created = Steam("steam_ugc_create_item", {Num(480), Num(0)});
    // The call returns a request number at once and the outcome comes with a later frame. The
    // event's "id" is that same number, which is how a script matches the two.
    EXPECT_THAT(NextEvents(), ElementsAre(UnorderedElementsAre("id=number " + TextOf(Num(created)), "event_type=string ugc_create_item",
                                                      "result=number 1", "legal_agreement_required=number 0",
                                                      "published_file_id=int64 5")));
    // Kept as a script value so that it is passed on as an int64. The expected client calls below
    // begin with this handle, 1, so another value ends the test here.
    const KZRValue update = CallBuiltin("steam_ugc_start_item_update", {Num(480), Int64(5)});
    ASSERT_EQ(Shown(update), "int64 1");
    CallLog();

    // Tags: only the strings of an array, in order; no string, or no array, sets nothing.
    const struct {
        const char* what;
        KZRValue tags;
        double result;
        const char* call; // "" for none
    } tags[] = {
        {"numbers only", ArrayOf({Num(1), Num(2)}), 0, ""},
        {"mixed", ArrayOf({Str("Maps"), Num(2), Str("Hard")}), 1, "SetItemTags 1 2 Maps Hard"},
        {"empty", ArrayOf({}), 0, ""},
        {"not an array", Str("Maps"), 0, ""},
    };
    // In "SetItemTags 1 2 Maps Hard" the 1 is the update handle and the 2 is the count of tags;
    // the number 2 in the array is skipped. Without a single string the client is not called at
    // all.
    for (const auto& t : tags) {
        EXPECT_EQ(Steam("steam_ugc_set_item_tags", {update, t.tags}), t.result) << t.what;
        EXPECT_EQ(CallLog(), *t.call ? std::string(t.call) + "\n" : "") << t.what;
    }

    // Content and preview: the save area's, else the bundle's; neither is refused with a line.
    std::filesystem::create_directories(m_save + "content");
    // The preview exists only in the bundle and the content folder only in the save area, so the
    // two rows that succeed cover both places.
    std::ofstream(m_bundle + "preview.png") << "png";
    const struct {
        const char* function;
        KZRValue arg;
        double result;
        std::string call;
        std::string line; // the first console line
    } setters[] = {
        {"steam_ugc_set_item_title", Str("Title"), 1, "SetItemTitle 1 Title", ""},
        {"steam_ugc_set_item_description", Str("About"), 1, "SetItemDescription 1 About", ""},
        {"steam_ugc_set_item_visibility", Num(2), 1, "SetItemVisibility 1 2", ""},
        {"steam_ugc_set_item_content", Str("content"), 1, "SetItemContent 1 " + m_save + "content",
         "Found content directory: " + m_save + "content"},
        {"steam_ugc_set_item_content", Str("nope"), 0, "", "ERROR:failed to find content directory nope"},
        {"steam_ugc_set_item_preview", Str("preview.png"), 1, "SetItemPreview 1 " + m_bundle + "preview.png",
         "found preview file: " + m_bundle + "preview.png"},
        {"steam_ugc_set_item_preview", Str("nope.png"), 0, "", "ERROR:failed to find preview file nope.png"},
    };
    for (const auto& s : setters) {
        double result = 0;
        const std::string out = Output([&] { result = Steam(s.function, {update, s.arg}); });
        EXPECT_EQ(result, s.result) << s.function << " " << s.call;
        // CallLog returns the calls since it was last read and empties the log, so each row sees
        // its own call only.
        EXPECT_EQ(CallLog(), s.call.empty() ? "" : s.call + "\n") << s.function;
        EXPECT_EQ(out.substr(0, out.find('\n')), s.line) << s.function;
    }

    const int progress = dsMapCreate();
    // The figures come from updateProgress in the start's state, [3, 50, 200]: status 3 is given
    // with its name, then 50 of 200 bytes.
    EXPECT_EQ(Steam("steam_ugc_get_item_update_progress", {update, Num(progress)}), 1);
    EXPECT_THAT(Entries(progress), UnorderedElementsAre("status_code=number 3", "status_string=string UploadingContent",
                                               "bytes_processed=number 50", "bytes_total=number 200"));
    DS_DestroyMap(progress);

    const double submitted = Steam("steam_ugc_submit_item_update", {update, Str("First version")});
    const double subscribed = Steam("steam_ugc_subscribe_item", {Int64(2)});
    const double details = Steam("steam_ugc_request_item_details", {Int64(1), Num(0)});
    const double missing = Steam("steam_ugc_request_item_details", {Int64(99), Num(60)});
    // One frame answers all four requests, in the order they were made, so the events are checked
    // by position; the size check before that keeps the indexes in range.
    const auto events = NextEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_THAT(events[0], UnorderedElementsAre("id=number " + TextOf(Num(submitted)), "event_type=string ugc_update_item",
                                       "result=number 1", "legal_agreement_required=number 0"));
    EXPECT_THAT(events[1], UnorderedElementsAre("id=number " + TextOf(Num(subscribed)), "event_type=string ugc_subscribe_item",
                                       "result=number 1", "published_file_id=int64 2"));
    // Details: the item keys join when the result is 1 ("result" itself is not repeated).
    EXPECT_EQ(events[2].size(), 4u + ITEM_KEYS.size() - 1);
    EXPECT_THAT(events[2], IsSupersetOf(std::vector<std::string>{
                                         "id=number " + TextOf(Num(details)), "event_type=string ugc_item_details",
                                         "result=number 1", "cached_data=number 0", "published_file_id=int64 1",
                                         "title=string First"}));
    // A failed request brings the event's own four keys and no item keys, not even the id that was
    // asked for.
    EXPECT_THAT(events[3], UnorderedElementsAre("id=number " + TextOf(Num(missing)), "event_type=string ugc_item_details",
                                       "result=number 2", "cached_data=number 1"));
}

TEST_F(SteamWorkshop, QueryPagesArriveAsListsOfItemMapsAndDownloadsStayInTheSaveArea)
{
    StartWorkshop();
    const KZRValue query = CallBuiltin("steam_ugc_create_query_all", {Num(0), Num(0), Num(1)});
    ASSERT_STREQ(KindName(&query), "int64");
    const KZRValue user = CallBuiltin("steam_ugc_create_query_user", {Num(6), Num(0), Num(0), Num(1)});
    // The script gave 0, 0, 1 and 6, 0, 0, 1. The layer puts a 0 and the application id 480 before
    // the page number, and starts the user query with the account 1000.
    EXPECT_THAT(Calls({"Create"}), ElementsAre("CreateQueryAllUGCRequest 0 0 0 480 1",
                                               "CreateQueryUserUGCRequest 1000 6 0 0 0 480 1"));
    EXPECT_EQ(Steam("steam_ugc_query_set_search_text", {query, Str("maps")}), 1);
    EXPECT_EQ(Steam("steam_ugc_query_set_return_long_description", {query, Num(1)}), 1);
    EXPECT_THAT(Calls({"Set"}), ElementsAre("SetSearchText 1 maps", "SetReturnLongDescription 1 1"));

    // The list's maps hold the item keys; the query is released after.
    const double sent = Steam("steam_ugc_send_query", {query});
    // No query has the handle 777. Sending it must still raise an event, with result 2, so that a
    // script waiting for this request gets an answer.
    const double failed = Steam("steam_ugc_send_query", {Int64(777)});
    std::vector<std::vector<std::string>> events, items;
    g_SteamEventHook = [&](int map) {
        events.push_back(Entries(map));
        DS_AutoMutex lock;
        const KZRValue key = Str("results_list");
        const MapStore* e = DS_GetMap(map)->Find(&key);
        // The failed query's event has no "results_list", so e is null there and the loop adds
        // nothing.
        CDS_List* list = e ? DS_GetList((int)e->m_value.val) : nullptr;
        for (int i = 0; list && i < list->Size(); ++i) {
            // A failed ASSERT in here leaves only the lambda, not the test; the size checks after
            // the frame catch the items that are then missing.
            ASSERT_EQ(list->GetValue(i)->kind, DS_MARK_MAP);
            items.push_back(Entries((int)list->GetValue(i)->val));
        }
    };
    Frames(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_THAT(events[0], UnorderedElementsAre("id=number " + TextOf(Num(sent)), "event_type=string ugc_query", "result=number 1",
                                       "num_results=number 3", "total_matching=number 3", "ugc_query_handle=int64 1",
                                       "cached_data=number 0", "results_list=list 3"));
    EXPECT_THAT(events[1], UnorderedElementsAre("id=number " + TextOf(Num(failed)), "event_type=string ugc_query",
                                       "result=number 2", "num_results=number 0", "total_matching=number 0",
                                       "ugc_query_handle=int64 777", "cached_data=number 0"));
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        std::vector<std::string> keys;
        for (const std::string& entry : item)
            keys.push_back(entry.substr(0, entry.find('=')));
        // Compares the whole set, so a missing key and an extra one both fail. Each entry is cut
        // at its first equals sign, because a value may hold one too.
        EXPECT_THAT(keys, UnorderedElementsAreArray(ITEM_KEYS));
    }
    EXPECT_THAT(items[2], testing::Contains("title=string Third"));
    EXPECT_THAT(items[0], testing::Contains("account_id_owner=number 1000"));
    EXPECT_THAT(items[0], testing::Contains("handle_file=int64 10"));
    // Both handles that were sent are released, the failed one included. The user query was
    // created but not sent, so it does not appear.
    EXPECT_THAT(Calls({"Release"}), ElementsAre("ReleaseQueryUGCRequest 1", "ReleaseQueryUGCRequest 777"));
    (void)user;

    // Downloads: the name maps into the save area; a name that leaves it calls nothing.
    const double download = Steam("steam_ugc_download", {Int64(77), Str("x")});
    // With a save area "/t/save/" this is "/t/save.elsewhere". It begins with the same text as the
    // save folder without being in it, so a comparison that left out the slash would let it
    // through.
    const std::string outside = m_save.substr(0, m_save.size() - 1) + ".elsewhere";
    for (const std::string& name : {std::string("../x"), outside})
        EXPECT_EQ(Steam("steam_ugc_download", {Int64(78), Str(name.c_str())}), -1) << name;
    EXPECT_THAT(Calls({"UGCDownloadToLocation"}), ElementsAre("UGCDownloadToLocation 77 " + m_save + "x 0"));
    // "dest_filename" is the name the script gave, "x", while the client was called with the full
    // path in the save area.
    EXPECT_THAT(NextEvents(), ElementsAre(UnorderedElementsAre("id=number " + TextOf(Num(download)), "event_type=string ugc_download",
                                                      "result=number 1", "original_filename=string content_77.txt",
                                                      "dest_filename=string x", "ugc_handle=int64 77")));
    std::ifstream in(m_save + "x");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "content 77");
}
