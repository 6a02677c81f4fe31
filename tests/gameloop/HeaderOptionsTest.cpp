// The header by format version, the options chunk in both layouts with the project's
// constants, and options.ini beside the data file.
#include "GameLoader.h"

#include "core/Constants.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "gameloop/GameFile.h"
#include "gameloop/Header.h"
#include "gameloop/Options.h"
#include "gameloop/PrepareGame.h"
#include "physics/PhysicsWorld.h"
#include "platform/Shell.h"
#include "render/Graphics.h"
#include "rooms/Room.h"
#include "services/Steam.h"
#include "vm/DebuggerLink.h"
#include "vm/VM.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// Builds small game images from JSON, loads them through the real loader and checks the globals
// that the header and options chunks fill. The results live in globals, so the fixture sets the
// ones that matter to known values before a test and unloads the game after it. Most tests go
// through Load; the one that patches the image and the one that reads from disk call the builder
// and a loader themselves.
class HeaderOptions : public testing::Test {
protected:
    // The version test also calls this directly before each of its loads, so it has to work more
    // than once in a test.
    void SetUp() override
    {
        // What a fresh start has before any header is read.
        g_SteamAppId = 0;
        // The header's id would start the game service: a failed start keeps it from starting.
        g_bSteamInitFailed = true;
        // These two values are what the version test expects when the header has no such fields: a
        // version 13 header must leave the port at 6502 and the speed at 0.
        g_DebuggerServerPort = 6502;
        g_WadGameSpeed = 0;
        Header_Free();
    }
    void TearDown() override
    {
        // Some tests have already unloaded their game by now, so this can be a second unload in a
        // row.
        UnloadGame();
        // An empty command line takes back "-inawindow", which would otherwise carry over to the
        // next test.
        ProcessCommandLine("");
        g_bSteamInitFailed = false;
    }
    // Returns the loader's result and also checks what it printed, so any extra output fails the
    // test even when the load succeeds. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    bool Load(const std::string& json, SDataBuilderLayout* layout = nullptr)
    {
        std::string out;
        bool ok = LoadGameQuietly(BuildGame(json, layout), out);
        EXPECT_EQ(out, "Steam already initialised\n");
        return ok;
    }
};

TEST_F(HeaderOptions, TheToolVersionAboveOneSelectsTheNewFormat)
{
    // True comes first, so the second load has to end with false after the first has set the flag.
    for (bool newFormat : {true, false}) {
        ASSERT_TRUE(Load(std::string(R"({"header": {"projectName": "p", "newFormat": )") +
                         (newFormat ? "true" : "false") + "}}"));
        EXPECT_EQ(g_isTolvar, newFormat);
        UnloadGame();
    }
}

TEST_F(HeaderOptions, VersionDependentFieldsAreReadOnlyFromTheirVersion)
{
    // The range runs from one below the first threshold (10) up to the last one (15), so each
    // field is seen both absent and present.
    for (int version = 9; version <= 15; ++version) {
        SCOPED_TRACE(version);
        // Puts the start values back for every version. After version 14 the port is 6510, and
        // without the reset version 15 would pass even if it read nothing.
        SetUp();
        std::string json = R"({"header": {"projectName": "Proj", "configName": "Cfg", "gameId": 77,
            "guid": "00112233445566778899aabbccddeeff", "windowWidth": 320, "windowHeight": 200, "flags": "0x20",
            "formatVersion": )" + std::to_string(version);
        // A field is described only from the version that holds it. Version 12, for example, gets
        // a display name but no Steam id, port or speed, so those three must keep their start
        // values.
        if (version >= 10)
            json += R"(, "displayName": "Display")";
        if (version >= 13)
            json += R"(, "steamAppId": 5)";
        if (version >= 14)
            json += R"(, "debuggerPort": 6510, "gameSpeed": 30)";
        json += R"(, "roomOrder": [1, 0]}, "rooms": [{"name": "a"}, {"name": "b"}]})";
        ASSERT_TRUE(Load(json));
        EXPECT_EQ(g_wadVersion, version);
        EXPECT_STREQ(g_pGameProjectName, "Proj");
        EXPECT_STREQ(g_pZumoConfig, "Cfg");
        EXPECT_EQ(Game_Id, 77);
        EXPECT_EQ(Game_GUID[15], 0xFF);
        EXPECT_EQ(g_InitialScreenSizeX, 320);
        EXPECT_EQ(g_InitialScreenSizeY, 200);
        EXPECT_EQ(g_InitialScreenFlags, 0x20u);
        // The order [1, 0] reverses the order in which the rooms are defined, so the first room is
        // index 1 and the last is index 0.
        EXPECT_EQ(Room_First(), 1);
        EXPECT_EQ(Room_Last(), 0);
        EXPECT_STREQ(g_pGameDisplayName, version >= 10 ? "Display" : nullptr);
        EXPECT_EQ(g_SteamAppId, version >= 13 ? 5 : 0);
        EXPECT_EQ(g_DebuggerServerPort, version >= 14 ? 6510 : 6502);
        EXPECT_EQ(g_WadGameSpeed, version >= 14 ? 30.0f : 0.0f);
        // No field of the description sets this option; it follows from the version number alone.
        EXPECT_EQ(g_subFunctionsOption, version >= 15);
        UnloadGame();
    }
}

TEST_F(HeaderOptions, InAWindowIgnoresFullScreen)
{
    // The switch has to be processed before the load, because it changes what the load stores.
    ProcessCommandLine("-inawindow");
    ASSERT_TRUE(Load(R"({"header": {"projectName": "p", "flags": "0x21"}, "options": {"fullScreen": true}})"));
    // Of the flags 0x21 only bit 0x1 is dropped; 0x20 stays.
    EXPECT_EQ(g_InitialScreenFlags, 0x20u);
    EXPECT_FALSE(option_fullscreen);
    UnloadGame();
    ProcessCommandLine("");
    // The same description without the switch keeps both bits, which shows that the switch made
    // the difference above.
    ASSERT_TRUE(Load(R"({"header": {"projectName": "p", "flags": "0x21"}, "options": {"fullScreen": true}})"));
    EXPECT_EQ(g_InitialScreenFlags, 0x21u);
    EXPECT_TRUE(option_fullscreen);
}

TEST_F(HeaderOptions, TheNewerLayoutWithItsSettingsAndConstants)
{
    ASSERT_TRUE(Load(R"({"header": {"projectName": "p"}, "options": {"interpolate": true, "showCursor": false,
        "newAudio": true, "fastCollision": true, "scale": 50, "windowColour": 7, "priority": 2, "loadImageAlpha": false,
        "constants": [{"name": "LIVES", "value": "3"}, {"name": "@@DrawColour", "value": "0xFF00FF"},
                      {"name": "@@SleepMargin", "value": "10"}, {"name": "NAME", "value": "\"Bob\""}]}})"));
    EXPECT_TRUE(option_interpolate);
    EXPECT_FALSE(option_showcursor);
    EXPECT_TRUE(option_use_fast_collision);
    EXPECT_EQ(option_scale, 50);
    EXPECT_EQ(option_windowcolor, 7);
    EXPECT_EQ(option_priority, 2);
    EXPECT_EQ(option_loadalpha, 0);
    EXPECT_TRUE(option_screenkey) << "a default of the runner";
    // The two settings are read as numbers (the colour in hexadecimal) and are not constants.
    EXPECT_EQ(g_InitialDrawColor, 0xFF00FFu);
    EXPECT_EQ(Draw_Color, 0xFFFF00FFu) << "opaque: the draw alpha is 255";
    EXPECT_EQ(g_SleepMargin, 10);
    // Four constants are described, but the two "@@" settings are taken out, so NAME moves from
    // index 3 to index 1.
    ASSERT_EQ(option_const_numb, 2);
    EXPECT_STREQ(option_const_name[0], "LIVES");
    EXPECT_STREQ(option_const_val[0], "3");
    EXPECT_STREQ(option_const_name[1], "NAME");
    // The value is kept as the text that was written, with its quotes.
    EXPECT_STREQ(option_const_val[1], "\"Bob\"");
}

TEST_F(HeaderOptions, ProjectConstantsHoldTheirValues)
{
    ASSERT_TRUE(Load(R"({"header": {"projectName": "p"}, "options": {"constants": [
        {"name": "LIVES", "value": "3"}, {"name": "@@DrawColour", "value": "0xFF"}]}})"));
    testing::internal::CaptureStdout();
    // The result is held in a variable so that the capture ends before an ASSERT can leave the
    // test; leaving earlier would keep stdout captured.
    bool prepared = PrepareGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(prepared);
    RValue v;
    RV_Clear(&v);
    ASSERT_TRUE(Code_Constant_Find("LIVES", &v));
    // The options hold the text "3"; once the game is prepared the constant is the number 3.
    EXPECT_EQ(REAL_RValue(&v), 3.0);
    EXPECT_FALSE(Code_Constant_Find("@@DrawColour", &v));
    FREE_RValue(&v);
}

TEST_F(HeaderOptions, TheOlderLayout)
{
    // Full screen is ignored for a game kept in a window, so this is cleared for the option below
    // to take effect.
    g_fInAWindow = false;
    ASSERT_TRUE(Load(R"({"header": {"projectName": "p"}, "options": {"layout": "older", "fullScreen": true,
        "showCursor": false, "scale": 50, "windowColour": 7, "priority": 2, "closeOnEscape": false,
        "abortOnErrors": true, "loadImageAlpha": true, "constants": [{"name": "LIVES", "value": "3"}]}})"));
    EXPECT_TRUE(option_fullscreen);
    EXPECT_FALSE(option_showcursor);
    EXPECT_EQ(option_scale, 50);
    EXPECT_EQ(option_windowcolor, 7);
    EXPECT_EQ(option_priority, 2);
    EXPECT_FALSE(option_closeesc);
    EXPECT_TRUE(option_aborterrors);
    // This option is a number, not a flag: true is stored as 1 here, and the newer layout's test
    // expects 0 for false.
    EXPECT_EQ(option_loadalpha, 1);
    ASSERT_EQ(option_const_numb, 1);
    EXPECT_STREQ(option_const_name[0], "LIVES");
    // TearDown does not set this back itself, and later tests should not run with it on.
    option_aborterrors = false;
}

TEST_F(HeaderOptions, ANewerLayoutOfAnotherVersionIsIgnored)
{
    // The builder fills this in with where each chunk lies, which is how the patch below finds its
    // place.
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(
        R"({"header": {"projectName": "p"}, "options": {"scale": 50, "constants": [{"name": "A", "value": "1"}]}})",
        &layout);
    // Overwrites the word 12 bytes past the chunk's offset in the finished image, so everything
    // else in the chunk stays valid.
    SetImageWord(bytes, DataBuilder_FindChunk(layout, "OPTN")->offset + 8 + 4, 3);
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    // The load succeeds, but the described scale of 50 and the constant A are dropped: the scale
    // is the default 100 and there are no constants.
    EXPECT_EQ(option_scale, 100);
    EXPECT_EQ(option_const_numb, 0);
}

TEST_F(HeaderOptions, OptionsIniBesideTheDataFile)
{
    // The cases show that "True" works with quotes, that a number other than 0 also counts as on
    // (Debug=2), that a missing key keeps the value set before the load (major version 1), and
    // that keys of another section are ignored.
    struct Case {
        const char* ini;
        bool debug;
        bool trace;
        int major;
    } cases[] = {
        {"[Mac]\nDebug=\"True\"\nTrace=1\nMajorVersion=3\n", true, true, 3},
        {"[Mac]\nDebug=False\n", false, false, 1},
        {"[Mac]\nDebug=2\n", true, false, 1},
        {"[Other]\nDebug=True\n", false, false, 1},
    };
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/runner-ini-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::vector<uint8_t> game = BuildGame(R"({"header": {"projectName": "p"}})");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader opens it.
    std::ofstream(std::string(dir) + "/game.ios", std::ios::binary).write((const char*)game.data(), (long)game.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Opening the file again empties it, so no key of the case before is left.
        std::ofstream(std::string(dir) + "/options.ini") << c.ini;
        // Undoes the case before: the first one leaves the major version at 3, while the second
        // expects 1.
        DebugMode = g_fVMTrace = false;
        g_MajorVersion = 1;
        GraphicsPerf::ms_DisplayFlags = 0;
        // The global owns an allocated string, so the old one is released before the copy replaces
        // it.
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup((std::string(dir) + "/game.ios").c_str());
        ASSERT_TRUE(RunnerLoadGame());
        EXPECT_EQ(g_GameFileLength, (int)game.size());
        EXPECT_NE(g_pGameINI, nullptr);
        EXPECT_EQ(DebugMode, c.debug);
        // Debug mode shows up as display flag 2, which was cleared above.
        EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, c.debug ? 2 : 0);
        EXPECT_EQ(g_fVMTrace, c.trace);
        EXPECT_EQ(g_MajorVersion, c.major);
        FINALIZE_Runner_Form();
    }
    DebugMode = g_fVMTrace = false;
    unlink((std::string(dir) + "/options.ini").c_str());
    unlink((std::string(dir) + "/game.ios").c_str());
    // rmdir removes only an empty directory, so both files have to go first.
    rmdir(dir);
}

} // namespace
