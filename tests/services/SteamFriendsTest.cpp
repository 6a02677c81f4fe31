// The user, friends, overlay and language functions over the stand-in client, in a running
// game: persona names known to the client arrive as events in the async pass of the step that
// asked, the overlay opens its named pages, and the client's overlay events only move a flag.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "services/steam/SteamFunctions.h"
#include "support/Values.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The low 32 bits are the account id: 76561197960287930 - 76561197960265728 (0x0110000100000000) =
// 22202, the number steam_get_user_account_id has to give below.
constexpr int64_t USER = 76561197960287930;

const std::string STATE = R"({"appId": 480, "user": {"id": 76561197960287930, "name": "Alice", "loggedOn": true},
    "personas": {"77": "Bob \"the\" \\ builder"},
    "languages": {"current": "german", "available": "english,german"}})";

// The arguments are taken by value, so the routine gets a writable array of its own that lives
// until the call returns.
KZRValue Call(TRoutine f, std::vector<KZRValue> args = {})
{
    KZRValue result;
    f(result, nullptr, nullptr, (int)args.size(), args.data());
    return result;
}

} // namespace

TEST_F(SteamGame, KnownPersonaNamesArriveInTheSameStepUnknownOnesRaiseNothing)
{
    StartReleased(STATE);
    std::vector<double> ids;
    // Set only after the start, because the project's InitLLVM clears the hook. It captures ids by
    // reference, so both must stay in this test; TearDown drops the hook.
    g_SteamStepHook = [&] {
        // The step event counts before it runs the hook, so this lets the requests out in the
        // second step and in no other.
        if (g_SteamSteps != 2)
            return;
        for (int64_t id : {77, 88, 77})
            ids.push_back(Real(Call(F_Steam_GetUserPersonaName, {Int64(id)})));
    };
    // Step 2 asks; the third frame gives a late or repeated event the chance to show up, which
    // would then carry "@step" 3.
    Frames(3);
    ASSERT_EQ(ids.size(), 3u);
    // Each request has an id of its own, even the second one for the same user 77.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
    auto event = [](double id) {
        return SteamEventRecord{{"@step", "2"},
                                {"event_type", "string user_persona_name"},
                                {"id", "number " + TextOf(Num(id))},
                                {"persona_name", "string Bob \"the\" \\ builder"},
                                {"steamid", "int64 77"}};
    };
    // The request for 88 got an id and reached the client, yet ids[1] has no event. The repeated
    // request for 77 is answered again under its own id.
    EXPECT_THAT(g_SteamEvents, ElementsAre(event(ids[0]), event(ids[2])));
    EXPECT_THAT(Calls({"RequestUserInformation"}),
                ElementsAre("RequestUserInformation 77 1", "RequestUserInformation 88 1", "RequestUserInformation 77 1"));
}

TEST_F(SteamGame, UserApplicationAndLanguagesComeFromTheClient)
{
    StartReleased(STATE);
    const struct {
        const char* name;
        TRoutine function;
        std::vector<KZRValue> args;
        const char* result; // kind and text
        const char* call;   // the client call it makes ("" for none)
    } cases[] = {
        {"steam_initialised", F_Steam_Initialised, {}, "number 1", ""},
        {"steam_is_user_logged_on", F_Steam_IsLoggedOn, {}, "number 1", "BLoggedOn"},
        {"steam_get_user_steam_id", F_Steam_GetSteamID, {}, "int64 76561197960287930", "GetSteamID"},
        {"steam_get_user_account_id", F_Steam_GetUserAccountId, {}, "number 22202", "GetSteamID"},
        {"steam_get_app_id", F_Steam_GetAppId, {}, "number 480", "GetAppID"},
        {"steam_get_persona_name", F_Steam_GetPersonalName, {}, "string Alice", "GetPersonaName"},
        {"steam_current_game_language", F_SteamCurrentGameLanguage, {Num(0)}, "string german", "GetCurrentGameLanguage"},
        {"steam_available_languages", F_SteamAvailableGameLanguages, {Num(0)}, "string english,german",
         "GetAvailableGameLanguages"},
        {"steam_is_overlay_enabled", F_Steam_OverlayEnabled, {}, "number 1", "IsOverlayEnabled"},
        {"steam_activate_overlay_browser", F_Steam_ActivateOverlayBrowser, {Str("https://example.org/")}, "number 1",
         "ActivateGameOverlayToWebPage https://example.org/"},
        {"steam_activate_overlay_user", F_Steam_ActivateOverlayUser, {Str("steamid"), Int64(USER)}, "number 1",
         "ActivateGameOverlayToUser steamid 76561197960287930"},
        {"steam_activate_overlay_store", F_Steam_ActivateOverlayStore, {Num(480)}, "number 1",
         "ActivateGameOverlayToStore 480 0"},
    };
    // Reading the log empties it, so this drops the calls made during the start; the first row's
    // exact comparison would fail on them.
    CallLog();
    for (const auto& c : cases) {
        KZRValue result = Call(c.function, c.args);
        EXPECT_EQ(std::string(KindName(&result)) + " " + TextOf(result), c.result) << c.name;
        // Read once into a variable, since a second read would come back without these calls.
        const std::string log = CallLog();
        // The whole log is compared, so an extra client call fails the row too. steam_initialised
        // has to answer without asking the client at all.
        EXPECT_EQ(log, *c.call ? std::string(c.call) + "\n" : "") << c.name;
    }
}

TEST_F(SteamGame, OverlayOpensItsPagesAndFollowsTheClientWithoutEvents)
{
    StartReleased(STATE);
    CallLog();
    // Pages run from 0 to 5: -1 and 6 lie just outside, give 0 and must not reach the client.
    const struct {
        double page;
        double result;
        const char* opened; // "" for nothing
    } pages[] = {{-1, 0, ""}, {6, 0, ""}, {0, 1, "Friends"}, {3, 1, "Settings"}, {4, 1, "OfficialGameGroup"},
                 {5, 1, "Achievements"}};
    for (const auto& p : pages) {
        EXPECT_EQ(Real(Call(F_Steam_ActivateOverlay, {Num(p.page)})), p.result) << p.page;
        EXPECT_EQ(CallLog(), *p.opened ? "ActivateGameOverlay " + std::string(p.opened) + "\n" : "") << p.page;
    }

    EXPECT_EQ(Real(Call(F_Steam_OverlayActive)), 0);
    // This only queues the client event; the flag moves when the next frame pumps it.
    Trigger("overlay", 1);
    EXPECT_EQ(Real(Call(F_Steam_OverlayActive)), 0); // not before the client's events are pumped
    std::string out = Frames(1);
    EXPECT_EQ(Real(Call(F_Steam_OverlayActive)), 1);
    EXPECT_NE(out.find("Steam overlay now active\n"), std::string::npos) << out;
    Trigger("overlay", 0);
    out = Frames(1);
    EXPECT_EQ(Real(Call(F_Steam_OverlayActive)), 0);
    EXPECT_NE(out.find("Steam overlay now inactive\n"), std::string::npos) << out;
    // Both changes reached the flag and the console, but neither raised the Steam async event.
    EXPECT_THAT(g_SteamEvents, IsEmpty());
}
