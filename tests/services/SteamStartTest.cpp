// The game-service layer's start: where the application id comes from, the file the client
// library expects beside the executable, the order of the start's console lines, the failed
// start being final, and the fixed results of every script function without a started layer.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "platform/Shell.h"
#include "services/steam/SteamFunctions.h"
#include "support/ChildProcess.h"
#include "support/Values.h"

#include <gmock/gmock.h>

#include <unistd.h>

using testing::ElementsAreArray;

namespace {

// "steam_appid.txt" beside the test executable.
std::string AppIdFile()
{
    // The folder is the text before the last slash, so "/a/b/tests" gives "/a/b/steam_appid.txt".
    // A name without a slash would stay whole, because rfind then returns npos, so this relies on
    // GetExeName giving a path with its folder.
    const std::string exe = GetExeName();
    return exe.substr(0, exe.rfind('/')) + "/steam_appid.txt";
}

std::string Value(const std::string& out, const std::string& key)
{
    const std::vector<std::string> lines = LinesStartingWith(out, {"@@" + key + "="});
    return lines.empty() ? "<none>" : lines.back().substr(key.size() + 3);
}

// Prefixes that pick the start's lines out of the child's output. The "@@" result lines match none
// of them, so they stay out of the compared list; a new start message with another beginning has
// to be added here to be checked.
const std::vector<std::string> START_LINES = {
    "MacAppSteamInit", "Steam", "steamfile:", "Failed", "Error", "GameName", "g_bSteamInitialised", "LoadSteamLib",
    "SteamInit", "SteamAPI_InitSafe"};

} // namespace

// Every case runs in a process of its own (a failed start is final for the process); only this
// test writes beside the executable.
TEST_F(SteamGame, StartFollowsTheIdItsSourceAndTheLibrary)
{
    const std::string exeFolder = AppIdFile().substr(0, AppIdFile().rfind('/'));
    const std::string loadFromExe = "Error: Failed to load libsteam_api.so from  " + exeFolder;
    // The lines of a start that succeeds, from Steam_Init on. The load beside the executable fails
    // even then, and the library is found at the next place tried. "trueSteam_Init" is one entry
    // because the two messages share a console line.
    const std::vector<std::string> started = {
        "Steam_Init", loadFromExe, "Steam - SteamAPI_InitSafe", "Steam - SteamClient()->SetWarningMessageHook()",
        "Steam - Steam_UserStats_Init()", "Steam - Steam_RemoteStorage_Init()", "Steam - Steam_Screenshots_Init()",
        "Steam - Steam_Friends_Init()", "Steam - Steam_UGC_Init()", "g_bSteamInitialised being set to trueSteam_Init",
        "LoadSteamLib and _steamInit both ok"};
    // Takes the first list by value, so the shared lists such as started are copied and can be
    // used again by the next row.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        // Its KZMacSteamId decides the release start: 0 prints "MacAppSteamInit 0" and starts
        // nothing, 77 starts without writing the id file, and -5 starts as 5 with "5" in the file,
        // as a development id would.
        std::string ini;
        // The development id, given in the rows without ini text. 480 is written to the file
        // before the library is tried, so the file holds "480" even where the library cannot be
        // loaded; 0 starts nothing and prints nothing.
        int headerId;
        bool library;
        const char* state;
        // The rows take m_bundle as it is when the table is built, while the loop sets it again
        // later, so both must be the same path. The -5 and 77 rows show "Steam already
        // initialised" before "again" too, since their start reaches Steam_Init a second time.
        std::vector<std::string> lines; // the start's lines, then "again" for a later Steam_Init
        const char* file;                // "steam_appid.txt" afterwards
        // "0" can go with the line "Steam already initialised": that message also follows a failed
        // start, which is not tried again.
        const char* initialised;
        const char* appId; // steam_get_app_id
        const char* loaded; // the stand-in was opened
    } cases[] = {
        {"no id", "", 0, true, "{}", {"again"}, "missing", "0", "-1", "0"},
        {"development id, no library", "", 480, false, "{}",
         {"steamfile:" + AppIdFile(), "Steam_Init", loadFromExe, "Error: Failed to load libsteam_api.so: " + m_bundle
              + "libsteam_api.so: cannot open shared object file: No such file or directory",
          "Failed LoadSteamLib() call: Error loading libsteam_api.so", "SteamInit failed: Error loading libsteam_api.so",
          "again", "Steam already initialised"},
         "480", "0", "-1", "0"},
        // The stand-in reads its id from the file: it was there before the library was opened.
        {"development id", "", 480, true, "{}", join(join({"steamfile:" + AppIdFile()}, started), {"again", "Steam already initialised"}),
         "480", "1", "480", "1"},
        {"release id 0", "[Mac]\nKZMacSteamId=0\n", 0, true, "{}", {"MacAppSteamInit 0", "again"}, "missing", "0", "-1", "0"},
        {"negative release id", "[Mac]\nKZMacSteamId=-5\n", 0, true, "{}",
         join(join({"MacAppSteamInit -5", "steamfile:" + AppIdFile()}, started),
              {"Steam already initialised", "again", "Steam already initialised"}),
         "5", "1", "5", "1"},
        {"client not running", "[Mac]\nKZMacSteamId=77\n", 0, true, R"({"failInitSafe": true})",
         {"MacAppSteamInit 77", "Steam being initialised with appId 77", "Steam_Init", loadFromExe,
          "Steam - SteamAPI_InitSafe", "SteamAPI_InitSafe() failed", "Steam_Init",
          "SteamInit failed: Steam must be running to play this game (SteamAPI_InitSafe() failed)",
          "Steam already initialised", "again", "Steam already initialised"},
         "missing", "0", "-1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(AppIdFile().c_str());
        // Emptied for each row, so that the row without a library cannot find one left by an
        // earlier row.
        m_bundle = EmptyFolderBeside(m_save, ".bundle");
        // The child's memory is not seen here, so everything to be checked goes through its
        // standard output: the start's own lines first, then one "@@" line for each value.
        ChildResult r = RunInChild([&] {
            printf("%s", Start(c.state, c.ini, c.headerId, c.library, false).c_str());
            printf("again\n");
            Steam_Init();
            std::ifstream f(AppIdFile());
            std::string file;
            // An empty file also counts as "missing", since getline then fails.
            printf("@@file=%s\n", f && std::getline(f, file) ? file.c_str() : "missing");
            KZRValue v;
            F_Steam_Initialised(v, nullptr, nullptr, 0, nullptr);
            printf("@@initialised=%s\n", TextOf(v).c_str());
            F_Steam_GetAppId(v, nullptr, nullptr, 0, nullptr);
            printf("@@appid=%s\n", TextOf(v).c_str());
            printf("@@loaded=%d\n", StandIn() != nullptr);
        });
        // "again" separates the start from the later call.
        EXPECT_THAT(LinesStartingWith(r.out, join(START_LINES, {"again"})), ElementsAreArray(c.lines)) << r.out;
        EXPECT_EQ(Value(r.out, "file"), c.file) << r.out;
        EXPECT_EQ(Value(r.out, "initialised"), c.initialised) << r.out;
        EXPECT_EQ(Value(r.out, "appid"), c.appId) << r.out;
        EXPECT_EQ(Value(r.out, "loaded"), c.loaded) << r.out;
    }
    // The checks in the loop do not end the test when they fail, so the last row's file is still
    // removed for whatever runs next from this folder.
    unlink(AppIdFile().c_str());
}

// Without a started layer every function gives its fixed value and reads no argument (the
// overlay page aside): the arguments here are of kinds the readers would refuse.
TEST(SteamFunctions, FixedValuesWithoutTheLayer)
{
    // The table holds only while no layer is started in this process, so the test stops here
    // otherwise.
    ASSERT_FALSE(Steam_IsInitialised());
    const KZRValue wrong = OfKind(KIND_UNDEFINED);
    const struct {
        const char* name;
        TRoutine function;
        const char* kind; // of the result
        const char* text;
    } cases[] = {
        {"steam_initialised", F_Steam_Initialised, "number", "0"},
        {"steam_is_user_logged_on", F_Steam_IsLoggedOn, "number", "-1"},
        {"steam_get_user_steam_id", F_Steam_GetSteamID, "int64", "-1"},
        {"steam_get_user_account_id", F_Steam_GetUserAccountId, "number", "-1"},
        {"steam_get_app_id", F_Steam_GetAppId, "number", "-1"},
        {"steam_get_persona_name", F_Steam_GetPersonalName, "string", ""},
        {"steam_get_user_persona_name", F_Steam_GetUserPersonaName, "number", "0"},
        {"steam_current_game_language", F_SteamCurrentGameLanguage, "string", ""},
        {"steam_available_languages", F_SteamAvailableGameLanguages, "string", ""},
        {"steam_is_overlay_enabled", F_Steam_OverlayEnabled, "number", "-1"},
        {"steam_is_overlay_activated", F_Steam_OverlayActive, "number", "-1"},
        {"steam_activate_overlay_browser", F_Steam_ActivateOverlayBrowser, "number", "0"},
        {"steam_activate_overlay_user", F_Steam_ActivateOverlayUser, "number", "0"},
        {"steam_activate_overlay_store", F_Steam_ActivateOverlayStore, "number", "0"},
        {"steam_stats_ready", F_Steam_StatsReady, "number", "-1"},
        {"steam_set_achievement", F_Steam_SetAchievement, "number", "-1"},
        {"steam_get_achievement", F_Steam_GetAchievement, "number", "-1"},
        {"steam_clear_achievement", F_Steam_ClearAchievement, "number", "-1"},
        {"steam_set_stat_int", F_Steam_SetStatInt, "number", "-1"},
        {"steam_set_stat_float", F_Steam_SetStatFloat, "number", "-1"},
        {"steam_set_stat_avg_rate", F_Steam_SetStatAvgRate, "number", "-1"},
        {"steam_get_stat_int", F_Steam_GetStatInt, "number", "-1"},
        {"steam_get_stat_float", F_Steam_GetStatFloat, "number", "-1"},
        {"steam_get_stat_avg_rate", F_Steam_GetStatAvgRate, "number", "-1"},
        {"steam_reset_all_stats", F_Steam_ResetAllStats, "undefined", "undefined"},
        {"steam_reset_all_stats_achievements", F_Steam_ResetAllStatsAchievements, "undefined", "undefined"},
        {"steam_create_leaderboard", F_Steam_CreateLeaderboard, "number", "-1"},
        {"steam_upload_score", F_Steam_UploadScore, "number", "-1"},
        {"steam_upload_score_ext", F_Steam_UploadScoreExt, "number", "-1"},
        {"steam_upload_score_buffer", F_Steam_UploadScoreBuffer, "number", "-1"},
        {"steam_upload_score_buffer_ext", F_Steam_UploadScoreBufferExt, "number", "-1"},
        {"steam_download_scores", F_Steam_DownloadScores, "number", "-1"},
        {"steam_download_scores_around_user", F_Steam_DownloadScoresUserRange, "number", "-1"},
        {"steam_download_friends_scores", F_Steam_DownloadFriendsScores, "number", "-1"},
    };
    for (const auto& c : cases) {
        KZRValue args[4] = {wrong, wrong, wrong, wrong};
        // Starts as undefined, so a function that leaves its result alone shows as "undefined",
        // which is what the two reset rows expect; the other rows need a value to be written.
        KZRValue result = OfKind(KIND_UNDEFINED);
        // Captures the console as well: a refused argument would be reported there, and the output
        // has to stay empty.
        const std::string out = Output([&] { c.function(result, nullptr, nullptr, 4, args); });
        EXPECT_STREQ(KindName(&result), c.kind) << c.name;
        EXPECT_EQ(TextOf(result), c.text) << c.name;
        EXPECT_EQ(out, "") << c.name;
    }
    // The page is read first; without the layer nothing opens.
    KZRValue page[1] = {Num(5)}, result;
    // Gets a number, unlike the functions above, because it reads its argument before it looks for
    // the layer.
    F_Steam_ActivateOverlay(result, nullptr, nullptr, 1, page);
    EXPECT_EQ(Real(result), -1);
}
