// Leaderboards over the stand-in client in a running game: requests wait for their board's
// find and go out newest first with the ids the script was given, detail buffers become int32
// values, downloads of missing boards fail, the entries text is exact, and ranges around the
// user hold at the ends of the int range.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "containers/BufferTable.h"
#include "services/steam/SteamFunctions.h"
#include "services/steam/SteamLeaderboardRecord.h"
#include "support/Values.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The text in extra lands between two members of the JSON object, so it must be empty or end with
// a comma. User 88 is on the Daily board but has no persona, which gives an entry with an empty
// name.
std::string State(const char* extra = "")
{
    // 150 entries, from id 5001 with score 999 at rank 1 to id 5150 with score 850 at rank 150:
    // more than the 100 that one download hands over.
    std::string big;
    for (int i = 1; i <= 150; ++i)
        big += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(5000 + i) + R"(, "score": )"
            + std::to_string(1000 - i) + R"(, "rank": )" + std::to_string(i) + "}";
    return std::string(R"({"appId": 480, "user": {"id": 1000, "name": "Me", "loggedOn": true},
        "personas": {"77": "Q\"uote\\d"},)") + extra + R"(
        "boards": {"Daily": [{"id": 1000, "score": 50, "rank": 1, "details": [1, 2]},
                             {"id": 77, "score": 40, "rank": 2}, {"id": 88, "score": 30, "rank": 3}],
                   "Big": [)" + big + "]}}";
}

double Call(TRoutine f, std::vector<KZRValue> args)
{
    KZRValue result;
    f(result, nullptr, nullptr, (int)args.size(), args.data());
    return Real(result);
}

// A buffer holding bytes 1, 2, 3, ... written up to its position.
int BufferWith(int bytes)
{
    const int id = CreateBuffer(512, 0, 1);
    IBuffer* b = GetIBuffer(id);
    // The cast wraps at 256, so the byte at index 255 is 0 and the one at 256 is 1 again.
    for (int i = 0; i < bytes; ++i)
        b->m_pData[i] = (uint8_t)(i + 1);
    // The position, not the buffer's size of 512, is what decides how many bytes an upload takes.
    b->m_Position = bytes;
    return id;
}

// The event expected for an upload to Daily whose result comes in step 2. The post id goes through
// TextOf, so it is written just as the recorder writes it.
SteamEventRecord Upload(double postId, int score, const char* updated = "1")
{
    return {{"@step", "2"},           {"event_type", "string leaderboard_upload"},
            {"lb_name", "string Daily"}, {"post_id", "number " + TextOf(Num(postId))},
            {"score", "number " + std::to_string(score)}, {"success", "number 1"},
            {"updated", std::string("number ") + updated}};
}

} // namespace

TEST_F(SteamGame, UploadsWaitForTheirBoardAndGoOutNewestFirstWithTheirPostIds)
{
    StartReleased(State());
    CallLog();
    const double first = Call(F_Steam_UploadScore, {Str("Daily"), Num(10)});
    const double second = Call(F_Steam_UploadScoreExt, {Str("Daily"), Num(20), Num(1)});
    EXPECT_EQ(second, first + 1);
    // Two requests for the same unknown board share one find, and no score leaves before it is
    // answered.
    EXPECT_THAT(Calls({"FindLeaderboard", "Upload"}), ElementsAre("FindLeaderboard Daily"));

    // This frame delivers the find's answer, which empties the queue from the newest request back:
    // 20 goes out before 10.
    std::string out = Frames(1);
    EXPECT_THAT(LinesStartingWith(out, {"found", "Sending"}),
                ElementsAre("found leaderboard: Daily", "Sending queued LB post: Daily, 20 ",
                            "Sending queued LB post: Daily, 10 "));
    // The number after the name is the upload method: 2 forces the update, as the last argument of
    // the ext call asked, and 1 keeps the best score. The final 0 is the count of detail values.
    EXPECT_THAT(Calls({"Upload"}), ElementsAre("UploadLeaderboardScore Daily 2 20 0", "UploadLeaderboardScore Daily 1 10 0"));
    Frames(1);
    // The results come one frame after the uploads were sent. The forced 20 replaces the stored
    // score; the 10 that follows it does not, hence updated 0.
    EXPECT_THAT(g_SteamEvents, ElementsAre(Upload(second, 20), Upload(first, 10, "0")));

    // The board is known now: uploads go out at once, with their detail values.
    const int missing = 99;
    // An empty call in a row stands for the long truncated line built below. Five bytes become two
    // values: 1, 2, 3, 4 read little-endian give 0x04030201 = 67305985, and the lone 5 is filled
    // up with zeros to 5.
    const struct {
        const char* name;
        int buffer; // -1: none
        const char* call;
        const char* line; // logged by the call ("" for nothing)
    } uploads[] = {
        {"300 bytes", BufferWith(300), "", "steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes"},
        {"5 bytes", BufferWith(5), "UploadLeaderboardScore Daily 1 7 2 67305985 5", ""},
        {"empty", BufferWith(0), "UploadLeaderboardScore Daily 1 7 0", ""},
        {"missing", missing, "UploadLeaderboardScore Daily 1 7 0", "buffer index 99 does not exist - no data will be uploaded"},
    };
    // The 256 bytes that are kept make 64 values. For i = 0 the bytes 1 to 4 give 67305985; for i
    // = 63 they are 253, 254, 255 and 256, where 256 << 24 drops out of the 32 bits just as the
    // buffer's byte wrapped to 0, giving 16776957. From i = 31 on, a top byte of 128 or more makes
    // the value negative.
    std::string values;
    for (int i = 0; i < 64; ++i)
        values += " " + std::to_string((int32_t)((uint32_t)(4 * i + 1) | (uint32_t)(4 * i + 2) << 8
                                                 | (uint32_t)(4 * i + 3) << 16 | (uint32_t)(4 * i + 4) << 24));
    const std::string truncated = "UploadLeaderboardScore Daily 1 7 64" + values;
    for (const auto& u : uploads) {
        double id = 0;
        out = Output([&] { id = Call(F_Steam_UploadScoreBuffer, {Str("Daily"), Num(7), Num(u.buffer)}); });
        EXPECT_GT(id, second) << u.name;
        // No frame runs between the call and this check, so the upload must leave inside the call
        // itself. An empty or a missing buffer still sends the score, with no detail values.
        EXPECT_THAT(Calls({"Upload"}), ElementsAre(*u.call ? std::string(u.call) : truncated)) << u.name;
        EXPECT_EQ(out, *u.line ? std::string(u.line) + "\n" : "") << u.name;
    }
}

TEST_F(SteamGame, DownloadsFailForMissingBoardsAndCarryTheEntriesText)
{
    StartReleased(State());
    // Makes the next frame step 1, whatever ran during the start.
    g_SteamSteps = 0;
    const double missing = Call(F_Steam_DownloadScores, {Str("Nope"), Num(1), Num(10)});
    Call(F_Steam_UploadScore, {Str("Nope"), Num(1)});
    const double daily = Call(F_Steam_DownloadScores, {Str("Daily"), Num(1), Num(3)});
    const double big = Call(F_Steam_DownloadScores, {Str("Big"), Num(1), Num(200)});
    const double friends = Call(F_Steam_DownloadFriendsScores, {Str("Daily")});
    const double around = Call(F_Steam_DownloadScoresUserRange, {Str("Daily"), Num(-1), Num(1)});
    // The upload to "Nope" was made between the first two downloads, yet their ids are neighbours:
    // a score upload takes no id from the downloads' sequence.
    EXPECT_THAT((std::vector<double>{daily - missing, big - daily, friends - big, around - friends}),
                ElementsAre(1, 1, 1, 1));

    // The finds come back: the missing board fails its download in the same step, and its
    // queued upload is dropped without an event.
    std::string out = Frames(1);
    EXPECT_NE(out.find("Failed to find leaderboard \"Nope\"\n"), std::string::npos) << out;
    // A failed download carries the number 0 in place of the board's name and of the entries text,
    // so a script can tell which request failed only by the id. That this is the one event also
    // shows the upload was dropped silently.
    EXPECT_THAT(g_SteamEvents, ElementsAre(SteamEventRecord{
                                   {"@step", "1"}, {"entries", "number 0"}, {"event_type", "string leaderboard_download"},
                                   {"id", "number " + TextOf(Num(missing))}, {"lb_name", "number 0"},
                                   {"num_entries", "number 0"}, {"status", "number -1"}}));
    // The fields are board, request type, start and end; type 0 is global, 1 around the user and 2
    // friends. Daily's three requests go out newest first, then Big's single one.
    EXPECT_THAT(Calls({"DownloadLeaderboardEntries"}),
                ElementsAre("DownloadLeaderboardEntries 1 1 -1 1", "DownloadLeaderboardEntries 1 2 0 0",
                            "DownloadLeaderboardEntries 1 0 1 3", "DownloadLeaderboardEntries 2 0 1 200"));
    // Leaves only the events of the next frame, so that the count of four below is exact.
    g_SteamEvents.clear();

    Frames(1);
    ASSERT_EQ(g_SteamEvents.size(), 4u);
    std::map<double, SteamEventRecord> byId;
    // The recorded id reads "number 5", say, and substr(7) skips "number " to leave the digits.
    // Keyed this way, the checks don't depend on the order in which the results arrive.
    for (const SteamEventRecord& e : g_SteamEvents)
        byId[std::stod(e.at("id").substr(7))] = e;
    // The details 1 and 2 are written as eight little-endian bytes, 01 00 00 00 02 00 00 00, whose
    // base64 is AQAAAAIAAAA=. Entries without details have no "data" member.
    const std::string entries = "string {\n\"entries\": [\n"
                                "{ \"name\":\"Me\" , \"score\":50 , \"rank\":1, \"data\":\"AQAAAAIAAAA=\" },\n"
                                "{ \"name\":\"Q\\\"uote\\\\d\" , \"score\":40 , \"rank\":2 },\n"
                                "{ \"name\":\"\" , \"score\":30 , \"rank\":3 }\n"
                                "]}";
    EXPECT_EQ(byId[daily], (SteamEventRecord{{"@step", "2"},
                                            {"entries", entries},
                                            {"event_type", "string leaderboard_download"},
                                            {"id", "number " + TextOf(Num(daily))},
                                            {"lb_name", "string Daily"},
                                            {"num_entries", "number 3"},
                                            {"status", "number 0"}}));
    EXPECT_EQ(byId[friends]["entries"], entries);
    // The user is at rank 1, so -1 to 1 covers ranks 0 to 2, of which only 1 and 2 exist.
    EXPECT_EQ(byId[around]["num_entries"], "number 2");
    // 200 entries were asked for and the board has 150, but a download stops at 100.
    EXPECT_EQ(byId[big]["num_entries"], "number 100");
    // Two opening lines and one line for each of the 100 entries end in a newline; the closing
    // "]}" does not.
    EXPECT_EQ(std::count(byId[big]["entries"].begin(), byId[big]["entries"].end(), '\n'), 102);
}

TEST_F(SteamGame, RangesAroundTheUserReachTheEndsOfTheIntRange)
{
    StartReleased(State());
    const double lowest = -2147483648.0, highest = 2147483647.0;
    // Offsets count from the user's rank of 1. With 2147483647 the sum is 2147483648, one more
    // than an int holds; if it wrapped to a negative rank, the first row would lose its three
    // entries. The last row covers rank 2 and up, so two entries.
    const struct {
        double start, end;
        const char* entries; // the user ranks 1 of 3
    } cases[] = {{lowest, highest, "number 3"}, {highest, highest, "number 0"}, {lowest, lowest, "number 0"},
                 {lowest, 0, "number 1"},      {1, highest, "number 2"}};
    std::vector<double> ids;
    for (const auto& c : cases)
        ids.push_back(Call(F_Steam_DownloadScoresUserRange, {Str("Daily"), Num(c.start), Num(c.end)}));
    // One frame for the find's answer, which sends the downloads, and one for their results.
    Frames(2);
    ASSERT_EQ(g_SteamEvents.size(), std::size(cases));
    std::map<double, SteamEventRecord> byId;
    for (const SteamEventRecord& e : g_SteamEvents)
        byId[std::stod(e.at("id").substr(7))] = e;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(byId[ids[i]]["num_entries"], cases[i].entries) << cases[i].start << " " << cases[i].end;
}

TEST_F(SteamGame, AnInputOutputFailureOfAFindRetriesIt)
{
    // The trailing comma is needed, as the text is placed in front of "boards".
    StartReleased(State(R"("ioFailure": ["FindLeaderboard"],)"));
    CallLog();
    const double id = Call(F_Steam_DownloadScores, {Str("Daily"), Num(1), Num(1)});
    std::string out = Frames(1);
    // The failed find is asked again in this same frame, and the waiting download is kept instead
    // of being reported as failed.
    EXPECT_NE(out.find("IO Error finding leaderboard \"Daily\" - retrying\n"), std::string::npos) << out;
    EXPECT_THAT(g_SteamEvents, IsEmpty());
    // The first of these frames brings the second find's answer and sends the download; the next
    // brings its entries.
    Frames(2);
    EXPECT_THAT(Calls({"FindLeaderboard", "Download"}),
                ElementsAre("FindLeaderboard Daily", "FindLeaderboard Daily", "DownloadLeaderboardEntries 1 0 1 1"));
    ASSERT_EQ(g_SteamEvents.size(), 1u);
    // The retry keeps the id the script was given at the start.
    EXPECT_EQ(g_SteamEvents[0]["id"], "number " + TextOf(Num(id)));
    EXPECT_EQ(g_SteamEvents[0]["num_entries"], "number 1");
}

TEST_F(SteamGame, BoardsNeedALoggedOnUser)
{
    StartReleased(R"({"appId": 480, "user": {"id": 1000, "loggedOn": false}})");
    // Creating a board reports failure with 0, while uploads and downloads give -1, so that no id
    // is taken for a valid one.
    const struct {
        TRoutine function;
        std::vector<KZRValue> args;
        double result;
        const char* line;
    } cases[] = {
        {F_Steam_CreateLeaderboard, {Str("Daily"), Num(2), Num(1)}, 0, "Create leaderboard failed: must be logged on\n"},
        {F_Steam_UploadScore, {Str("Daily"), Num(1)}, -1, "Upload score failed: must be logged on\n"},
        {F_Steam_DownloadScores, {Str("Daily"), Num(1), Num(2)}, -1, "Download scores failed: must be logged on\n"},
    };
    for (const auto& c : cases) {
        double result = 0;
        EXPECT_EQ(Output([&] { result = Call(c.function, c.args); }), c.line);
        EXPECT_EQ(result, c.result) << c.line;
    }
    // The refusal comes before the client is asked; "Find" would match the call for creating a
    // board as well as the plain find.
    EXPECT_THAT(Calls({"Find", "Upload", "Download"}), IsEmpty());
}

// Names are cut to 128 bytes before escaping, never inside a UTF-8 sequence; an entry without
// detail values has no "data".
TEST(SteamLeaderboardText, NamesAreCutBeforeEscaping)
{
    // Static, so that the lambda below can use it without a capture and the pointer it returns
    // stays valid while the text is built.
    static std::string name;
    // 127 letters and a quote fill the 128 bytes; the b is cut and the quote then grows to two
    // characters. 200 backslashes are cut to 128 and doubled to 256. A two-byte character starting
    // at byte 127 would be split, so it goes whole; starting at byte 126 it just fits.
    const struct {
        std::string name;
        std::string written;
    } cases[] = {
        {std::string(127, 'a') + "\"b", std::string(127, 'a') + "\\\""},
        {std::string(200, '\\'), std::string(256, '\\')},
        {std::string(127, 'a') + "\xC3\xA9", std::string(127, 'a')},
        {std::string(126, 'a') + "\xC3\xA9", std::string(126, 'a') + "\xC3\xA9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        static SLeaderboardDownloadRecord record;
        // The record is shared by all cases, so it is cleared before each.
        memset(&record, 0, sizeof record);
        record.count = 1;
        // Rank 3 comes before score -7 here, while the text writes the score first.
        record.entries[0] = {1, 3, -7, 0, 0};
        name = c.name;
        EXPECT_EQ(Steam_LeaderboardEntriesText(record, [](uint64_t) { return name.c_str(); }),
                  "{\n\"entries\": [\n{ \"name\":\"" + c.written + "\" , \"score\":-7 , \"rank\":3 }\n]}")
            << c.name;
    }
}
