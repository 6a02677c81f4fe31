// Extensions in a running game built with the data-file builder: the test library is bound at
// preparation, its init functions run at game start and its final functions at game end,
// compiled code calls its functions by name, and a map the library builds on its own thread
// arrives as an asynchronous event.
#include "ExtensionLibrary.h"
#include "ExtensionProject.h"

#include "core/Errors.h"
#include "gameloop/GameLoader.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "support/Values.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Ids of the package's functions.
constexpr int ID_TAKE_LOG = 4;
constexpr int ID_COUNT = 8;

// The game: a package of an absent service (dropped), and the test library's package whose
// first include file has the init function given and whose second one runs ext_init.
std::string Game(const std::string& firstInit)
{
    return R"({
  "header": { "projectName": "Extensions" },
  "extensions": [
    {"folder": "ZumoGames", "name": "Zumo", "files": [
      {"name": "libzumo.so", "init": "zumo_init", "functions": [{"name": "zumo_fn", "id": 9, "externalName": "zumo_fn"}]}]},
    {"folder": "tests", "name": "TestExt", "files": [
      {"name": "libtestext.so", "kind": 1, "init": ")" + firstInit + R"(", "final": "ext_final", "functions": [
        {"name": "ext_init", "id": 0, "externalName": "ext_init"},
        {"name": "ext_final", "id": 1, "externalName": "ext_final"},
        {"name": "ext_add", "id": 2, "externalName": "ext_add", "args": [2, 2]},
        {"name": "ext_join", "id": 3, "returnType": 1, "externalName": "ext_join", "args": [2, 1]},
        {"name": "ext_take_log", "id": 4, "returnType": 1, "externalName": "ext_take_log"},
        {"name": "ext_RegisterCallbacks", "id": 5, "externalName": "ext_RegisterCallbacks", "args": [2]},
        {"name": "ext_post_map", "id": 6, "externalName": "ext_post_map", "args": [2, 2]},
        {"name": "scr_init", "id": 7, "externalName": "ext_count"},
        {"name": "ext_count", "id": 8, "externalName": "ext_count"}]},
      {"name": "libtestext.so", "kind": 1, "init": "ext_init"}]}],
  "scripts": [ { "name": "scr_init", "code": 2 } ],
  "objects": [ { "name": "obj_ext", "events": [ { "type": "create", "code": 0 }, { "type": "other", "sub": 70, "code": 1 } ] } ],
  "rooms": [ { "name": "room0", "instances": [ { "x": 0, "y": 0, "object": 0 } ] } ]
})";
}

class ExtensionGame : public ExtensionLibrary {
protected:
    void TearDown() override
    {
        if (m_loaded)
            EndAndUnloadGame();
        aborterror = false;
        ExtensionLibrary::TearDown();
    }
    // Loads, prepares and starts the game; the start's console output.
    std::string Start(const std::string& firstInit)
    {
        std::string out;
        EXPECT_TRUE(LoadGameQuietly(BuildGame(Game(firstInit)), out, ExtensionProject_InitLLVM)) << out;
        m_loaded = true;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
        Run_Start();
        return testing::internal::GetCapturedStdout();
    }
    static void Frames(int n)
    {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n && Run_Running; ++i)
            MainLoop_Process();
        testing::internal::GetCapturedStdout();
    }
    // Calls extension function id without arguments.
    static KZRValue CallId(int id)
    {
        KZRValue r;
        EXPECT_TRUE(Extension_Call_DLL_Function(id, 0, nullptr, &r));
        return r;
    }
    static std::string LibraryLog() { return TextOf(CallId(ID_TAKE_LOG)); }

    bool m_loaded = false;
};

TEST_F(ExtensionGame, InitFinalCallsByNameAndTheLibrarysAsyncEvent)
{
    Start("scr_init");
    EXPECT_EQ(maxfunction, 8) << "the dropped package's ids do not count";
    EXPECT_EQ(Extension_Function_GetId("zumo_fn"), -1);
    EXPECT_EQ(Extension_Function_GetId("ext_join"), 3);
    EXPECT_EQ(ExtensionLog_Take(), "script init; add 5; join 4|ab; post 1")
        << "a script of the init's name runs instead of the library function";
    EXPECT_EQ(LibraryLog(), "register; init") << "registered once at preparation, then the second file's init";

    Frames(1);
    EXPECT_EQ(ExtensionLog_Take(), "async source=library value=42 note=thread");

    New_Room = -200;
    Frames(1);
    EXPECT_EQ(LibraryLog(), "final; init") << "a restart ends the game, then starts it";
    EXPECT_EQ(ExtensionLog_Take(), "script init; add 5; join 4|ab; post 1");

    Run_EndGame();
    EXPECT_EQ(LibraryLog(), "final");
    Run_Running = false;
}

TEST_F(ExtensionGame, MissingInitEndsThePass)
{
    KZErrorCapture errors;
    Start("no_such_init");
    EXPECT_STREQ(errors.Text(), "Could not locate initialization function no_such_init");
    EXPECT_EQ(LibraryLog(), "register") << "the later file's init does not run";
}

TEST_F(ExtensionGame, InitOfOtherArgumentCountIsNotCalled)
{
    KZErrorCapture errors;
    Start("ext_add");
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(ExtensionLog_Take(), "add 5; join 4|ab; post 1");
    EXPECT_EQ(CallId(ID_COUNT).val, 2) << "only the create event's ext_add ran before";
}

} // namespace

namespace {

TEST_F(ExtensionGame, AGameLoadedNextHasNoneOfThePreviousExtensions)
{
    Start("ext_init");
    EndAndUnloadGame();
    m_loaded = false;

    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "Plain"},
      "rooms": [{"name": "room0"}]})"), out)) << out;
    m_loaded = true;
    KZErrorCapture errors;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PrepareGame());
    Run_Start();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    EXPECT_EQ(maxfunction, 0);
    EXPECT_EQ(Extension_Function_GetId("ext_add"), -1);
    KZRValue r;
    EXPECT_FALSE(Extension_Call_DLL_Function(2, 0, nullptr, &r));
}

} // namespace
