// Statistics and achievements over the stand-in client in a running game: nothing is read or
// changed until the client has sent this game's statistics; afterwards each change marks a
// store, which the next step makes once and retries while the client refuses it.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "services/steam/SteamFunctions.h"
#include "support/Values.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const std::string STATE = R"({"appId": 480, "user": {"id": 1000, "name": "Me"},
    "stats": {"kills": 3, "accuracy": 0.5}, "achievements": {"ACH_WIN": false, "ACH_LOSE": true},
    "ioFailure": ["StoreStats"]})";

std::string Call(TRoutine f, std::vector<KZRValue> args = {})
{
    KZRValue result;
    f(result, nullptr, nullptr, (int)args.size(), args.data());
    return std::string(KindName(&result)) + " " + TextOf(result);
}

} // namespace

TEST_F(SteamGame, StatisticsWaitForTheClientAndChangesAreStoredOnceAStep)
{
    StartReleased(STATE);
    EXPECT_THAT(Calls({"RequestCurrentStats"}), ElementsAre("RequestCurrentStats"));

    // Before the statistics arrive (and when another game's arrive) nothing is read or changed.
    const struct {
        const char* name;
        TRoutine function;
        std::vector<KZRValue> args;
        const char* before;
        const char* after;
    } cases[] = {
        {"steam_stats_ready", F_Steam_StatsReady, {}, "number 0", "number 1"},
        {"steam_get_achievement ACH_LOSE", F_Steam_GetAchievement, {Str("ACH_LOSE")}, "number 0", "number 1"},
        {"steam_set_achievement ACH_WIN", F_Steam_SetAchievement, {Str("ACH_WIN")}, "number 0", "number 1"},
        {"steam_get_achievement ACH_WIN", F_Steam_GetAchievement, {Str("ACH_WIN")}, "number 0", "number 1"},
        {"steam_clear_achievement ACH_LOSE", F_Steam_ClearAchievement, {Str("ACH_LOSE")}, "number 0", "number 1"},
        {"steam_set_achievement missing", F_Steam_SetAchievement, {Str("ACH_NONE")}, "number 0", "number 0"},
        {"steam_set_stat_int", F_Steam_SetStatInt, {Str("kills"), Num(7)}, "number 0", "number 1"},
        {"steam_get_stat_int", F_Steam_GetStatInt, {Str("kills")}, "number 0", "number 7"},
        {"steam_set_stat_float", F_Steam_SetStatFloat, {Str("accuracy"), Num(0.25)}, "number 0", "number 1"},
        {"steam_get_stat_float", F_Steam_GetStatFloat, {Str("accuracy")}, "number 0", "number 0.25"},
        {"steam_set_stat_avg_rate", F_Steam_SetStatAvgRate, {Str("accuracy"), Num(3), Num(4)}, "number 0", "number 1"},
        {"steam_get_stat_avg_rate", F_Steam_GetStatAvgRate, {Str("accuracy")}, "number 0", "number 0.75"},
        {"steam_get_stat_int missing", F_Steam_GetStatInt, {Str("deaths")}, "number 0", "number 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.function, c.args), c.before) << c.name;
    Trigger("statsReceived", 481, 1);
    std::string out = Frames(2);
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.function, c.args), c.before) << c.name;
    EXPECT_THAT(Calls({"Set", "GetStat", "GetAchievement", "Clear", "StoreStats"}), IsEmpty());
    EXPECT_EQ(out.find("Received stats"), std::string::npos) << out;

    Trigger("statsReceived", 480, 1);
    out = Frames(1);
    EXPECT_NE(out.find("Received stats and achievements from Steam\n"), std::string::npos) << out;
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.function, c.args), c.after) << c.name;

    // One store a step while the changes wait; the first is refused and tried again.
    CallLog();
    out = Frames(3);
    EXPECT_THAT(Calls({"StoreStats"}), ElementsAre("StoreStats", "StoreStats"));
    EXPECT_THAT(LinesStartingWith(out, {"StoreStats"}), ElementsAre("StoreStats called", "StoreStats called"));

    // The client's store reports, for this game only.
    const struct {
        int64_t game, result;
        const char* line;
    } stored[] = {{480, 1, "StoreStats - success"}, {480, 8, "StoreStats - some failed to validate"},
                  {480, 2, "Error storing stats"}, {7, 1, nullptr}};
    for (const auto& s : stored) {
        Trigger("statsStored", s.game, s.result);
        out = Frames(1);
        const std::vector<std::string> expected = s.line ? std::vector<std::string>{s.line} : std::vector<std::string>{};
        EXPECT_EQ(LinesStartingWith(out, {"StoreStats", "Error storing"}), expected) << out;
    }

    // A reset sets no result and is stored at the next step.
    KZRValue result = OfKind(KIND_UNDEFINED);
    F_Steam_ResetAllStatsAchievements(result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(Call(F_Steam_GetStatInt, {Str("kills")}), "number 0");
    EXPECT_EQ(Call(F_Steam_GetAchievement, {Str("ACH_WIN")}), "number 0");
    Frames(1);
    EXPECT_THAT(Calls({"ResetAllStats", "StoreStats"}), ElementsAre("ResetAllStats 1", "StoreStats"));
    EXPECT_THAT(g_SteamEvents, IsEmpty());
}
