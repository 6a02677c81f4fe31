// Cloud files, the older workshop publish and screenshots over the stand-in client in a running
// game: texts are written cut to their own bytes, local files come from the save area or the
// bundle, shares and publishes only log their results, and screenshot requests are polled once.
#include "SteamGame.h"
#include "ServicesCall.h"

#include "support/Values.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Starts a game against a client described by a JSON state, calls the steam_ functions through the
// function table, and checks four things: the returned value, the console line, the files in the
// cloud folder and the client's call log. Shares and publishes finish later, so their tests run
// frames to let results arrive. Reading the call log also empties it, so the place of a CallLog or
// Calls line decides which calls a later check sees.
std::string State(const std::string& cloud, bool loggedOn, const char* failing = "")
{
    return R"({"appId": 480, "user": {"id": 1000, "name": "Me", "loggedOn": )" + std::string(loggedOn ? "true" : "false")
        + R"(}, "cloudDir": ")" + cloud + R"(", "ioFailure": [)" + failing + "]}";
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The marker keeps a missing file apart from an empty one, which gives "".
    if (!in)
        return "<none>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The kind and text of a result.
std::string Shown(const KZRValue& v) { return std::string(KindName(&v)) + " " + TextOf(v); }

// Adds a cloud folder and a call helper to the game fixture. Tests that use cloud files call
// StartWithCloud first, since m_cloud is empty until then.
class SteamCloud : public SteamGame {
protected:
    // Starts with a cloud folder beside the bundle; the save area is the test's own again.
    void StartWithCloud(bool loggedOn = true, const char* failing = "")
    {
        // The folder has to be known before the start because the state names it. m_cloud keeps
        // its last character, the separator, so that tests can append a file name; the state gets
        // the path without it.
        m_cloud = EmptyFolderBeside(m_save, ".cloud");
        StartReleased(State(m_cloud.substr(0, m_cloud.size() - 1), loggedOn, failing));
        m_save = UseTestSaveArea("steam_");
        // Throws away the calls made during the start.
        CallLog();
    }
    // Calls a steam_ function with its console output.
    std::pair<KZRValue, std::string> Steam(const char* name, std::vector<KZRValue> args = {})
    {
        KZRValue result;
        // Output returns just the captured text, so the result comes out through the captured
        // reference.
        const std::string out = Output([&] { result = CallBuiltin(name, args); });
        return {result, out};
    }

    std::string m_cloud;
};

} // namespace

TEST_F(SteamCloud, TextsAreCutToTheirBytesAndLocalFilesComeFromSaveAreaOrBundle)
{
    StartWithCloud();
    // The length is a limit on the text's own bytes: 3 cuts "hello" to "hel", 10 leaves "hi" at
    // two bytes, 0 writes an empty file, and -1 is refused with nothing written.
    const struct {
        const char* name;
        const char* text;
        double length;
        double result;
        const char* stored; // "<none>" when nothing was written
    } writes[] = {
        {"a", "hello", 3, 1, "hel"}, {"b", "hi", 10, 1, "hi"}, {"c", "hi", -1, 0, "<none>"}, {"d", "", 0, 1, ""},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(NumberOf(Steam("steam_file_write", {Str(w.name), Str(w.text), Num(w.length)}).first), w.result)
            << w.name;
        EXPECT_EQ(Contents(m_cloud + w.name), w.stored) << w.name;
    }
    // "FileWrite c" is asked for although it is not expected, which shows that the refused write
    // did not reach the client.
    EXPECT_THAT(Calls({"FileForget a", "FileWrite a", "SetSyncPlatforms a", "FileWrite c"}),
                ElementsAre("FileForget a", "FileWrite a 3", "SetSyncPlatforms a 4294967295"));

    // Local files: the save area's copy first, else the bundle's, bytes as they are.
    Put(m_bundle + "shipped.bin", std::string("x\0y", 3));
    // The two copies differ in content, so the stored bytes tell which one was taken.
    Put(m_bundle + "both.txt", "bundle");
    Put(m_save + "both.txt", "save");
    const struct {
        const char* local;
        double result;
        std::string stored;
        const char* line;
    } files[] = {
        {"shipped.bin", 1, std::string("x\0y", 3), ""},
        {"both.txt", 1, "save", ""},
        {"nowhere.bin", 0, "<none>", "Failed to find local file nowhere.bin\n"},
    };
    for (const auto& f : files) {
        const auto [result, out] = Steam("steam_file_write_file", {Str("w"), Str(f.local)});
        EXPECT_EQ(NumberOf(result), f.result) << f.local;
        EXPECT_EQ(Contents(m_cloud + "w"), f.stored) << f.local;
        EXPECT_EQ(out, f.line) << f.local;
        // Without this, the row for the missing file would find the copy stored by the row before
        // it.
        std::filesystem::remove(m_cloud + "w");
    }

    // Reads: the text, or "" for a missing (with its line) and for an empty file.
    const struct {
        const char* name;
        const char* text;
        const char* line;
    } reads[] = {
        {"a", "string hel", ""}, {"d", "string ", ""}, {"zz", "string ", "File read failed: file does not exist\n"}};
    for (const auto& r : reads) {
        const auto [result, out] = Steam("steam_file_read", {Str(r.name)});
        EXPECT_EQ(Shown(result), r.text) << r.name;
        EXPECT_EQ(out, r.line) << r.name;
    }

    // The rows run in order and depend on it: "a" is measured before it is deleted, and the second
    // delete finds nothing. The free quota is the total less 5 bytes, 3 for "a", 2 for "b" and 0
    // for "d".
    const struct {
        const char* function;
        std::vector<KZRValue> args;
        double result;
    } queries[] = {
        {"steam_is_cloud_enabled_for_app", {}, 1},
        {"steam_is_cloud_enabled_for_account", {}, 1},
        {"steam_file_exists", {Str("a")}, 1},
        {"steam_file_persisted", {Str("b")}, 1},
        {"steam_file_size", {Str("a")}, 3},
        {"steam_get_quota_total", {}, 1 << 20},
        {"steam_get_quota_free", {}, (1 << 20) - 5},
        {"steam_file_delete", {Str("a")}, 1},
        {"steam_file_exists", {Str("a")}, 0},
        {"steam_file_delete", {Str("a")}, 0},
    };
    for (const auto& q : queries)
        EXPECT_EQ(NumberOf(Steam(q.function, q.args).first), q.result) << q.function;
}

TEST_F(SteamCloud, ShareNeedsALoggedOnUser)
{
    StartWithCloud(false);
    // The file is written first so that the missing login is the reason for the refusal.
    Steam("steam_file_write", {Str("f"), Str("data"), Num(4)});
    CallLog();
    const auto [result, out] = Steam("steam_file_share", {Str("f")});
    EXPECT_EQ(NumberOf(result), 0);
    EXPECT_EQ(out, "File share failed: must be logged on\n");
    EXPECT_THAT(Calls({"FileShare"}), IsEmpty());
    EXPECT_EQ(NumberOf(Steam("steam_publish_workshop_file", {Str("f"), Str(""), Str("T"), Str("D")}).first), 0);
}

TEST_F(SteamCloud, SharesAndPublishesOnlyLogTheirResults)
{
    StartWithCloud();
    Steam("steam_file_write", {Str("f"), Str("data"), Num(4)});
    Steam("steam_file_write", {Str("p"), Str("png"), Num(3)});

    auto [shared, out] = Steam("steam_file_share", {Str("missing")});
    EXPECT_EQ(NumberOf(shared), 0);
    EXPECT_EQ(out, "File share failed: \"missing\" does not exist, must write first\n");
    // std::tie assigns to the existing pair of variables, which a second structured binding could
    // not do.
    std::tie(shared, out) = Steam("steam_file_share", {Str("f")});
    EXPECT_EQ(NumberOf(shared), 1);
    EXPECT_EQ(out, "Uploading f to cloud...\n");
    EXPECT_THAT(LinesStartingWith(Frames(1), {"File share"}), ElementsAre("File share success"));

    // Files must be in the cloud first: the file, then a named preview.
    const struct {
        const char* file;
        const char* preview;
        const char* line;
    } refused[] = {{"nope", "", "Write file \"nope\" to remote storage first\n"},
                   {"f", "nope.png", "Write file \"nope.png\" to remote storage first\n"}};
    for (const auto& r : refused) {
        const auto [result, line] = Steam("steam_publish_workshop_file", {Str(r.file), Str(r.preview), Str("T"), Str("D")});
        EXPECT_EQ(NumberOf(result), 0) << r.file;
        EXPECT_EQ(line, r.line) << r.file;
    }

    // Clears the log of the earlier share of "f", which would otherwise count as part of this
    // publish.
    CallLog();
    auto [published, lines] = Steam("steam_publish_workshop_file", {Str("f"), Str("p"), Str("Title"), Str("About")});
    EXPECT_EQ(NumberOf(published), 1);
    EXPECT_EQ(lines, "workshop publish - uploading to cloud...\n");
    // A second publish leaves the running one alone.
    std::tie(published, lines) = Steam("steam_publish_workshop_file", {Str("p"), Str(""), Str("Other"), Str("")});
    EXPECT_EQ(NumberOf(published), 0);
    EXPECT_EQ(lines, "Workshop publish already in progress...\n");
    // Two shares and no publish yet: the refused second request added no share of its own.
    EXPECT_THAT(Calls({"FileShare", "PublishWorkshopFile"}), ElementsAre("FileShare f", "FileShare p"));

    // Both shares come back, then the publish goes out: the application id, visibility 0, no
    // tags, file type 0.
    out = Frames(1);
    EXPECT_THAT(LinesStartingWith(out, {"File share", "workshop", "Error"}), ElementsAre("File share success", "File share success"));
    EXPECT_THAT(Calls({"FileShare", "PublishWorkshopFile"}), ElementsAre("PublishWorkshopFile f p 480 Title About 0 0 0"));
    // The publish went out during the previous frame, and its result takes one more.
    out = Frames(1);
    EXPECT_THAT(LinesStartingWith(out, {"workshop", "Error"}), ElementsAre("workshop publish success"));
    // The results show on the console and raise no event for the game.
    EXPECT_THAT(g_SteamEvents, IsEmpty());
    // The next publish may start.
    EXPECT_EQ(NumberOf(Steam("steam_publish_workshop_file", {Str("f"), Str(""), Str("T"), Str("D")}).first), 1);
}

TEST_F(SteamCloud, AFailedShareEndsItsPublishAndTheNextMayStart)
{
    // Makes the client report an input/output failure for a share.
    StartWithCloud(true, R"("FileShare")");
    Steam("steam_file_write", {Str("f"), Str("data"), Num(4)});
    // The call still answers 1, because the failure arrives in a later frame.
    EXPECT_EQ(NumberOf(Steam("steam_publish_workshop_file", {Str("f"), Str(""), Str("T"), Str("D")}).first), 1);
    // The second frame gives a wrongly continued publish time to show itself.
    EXPECT_THAT(LinesStartingWith(Frames(2), {"File share", "workshop", "Error"}),
                ElementsAre("File share failed: IO Failure"));
    EXPECT_THAT(Calls({"PublishWorkshopFile"}), IsEmpty());
    EXPECT_EQ(NumberOf(Steam("steam_publish_workshop_file", {Str("f"), Str(""), Str("T"), Str("D")}).first), 1);
    Frames(1);
    // This time the share succeeds and the publish goes out in the same frame. The two spaces
    // after "f" surround the empty preview name.
    EXPECT_THAT(Calls({"PublishWorkshopFile"}), ElementsAre("PublishWorkshopFile f  480 T D 0 0 0"));
}

TEST_F(SteamCloud, ScreenshotRequestsArePolledOnceAndImagesComeFromSaveAreaOrBundle)
{
    // Started directly and not through StartWithCloud, which would clear the log before the
    // HookScreenshots call could be checked.
    StartReleased(State("", true));
    EXPECT_THAT(Calls({"HookScreenshots"}), ElementsAre("HookScreenshots 1"));
    m_save = UseTestSaveArea("steam_");

    EXPECT_EQ(NumberOf(Steam("steam_is_screenshot_requested").first), 0);
    // The request is only triggered here; the test runs a frame before it expects to see it.
    Trigger("screenshot", 0);
    Frames(1);
    EXPECT_EQ(NumberOf(Steam("steam_is_screenshot_requested").first), 1);
    // The first poll used up the request, so asking again gives 0.
    EXPECT_EQ(NumberOf(Steam("steam_is_screenshot_requested").first), 0);

    Put(m_bundle + "shot.png", "bundle");
    Put(m_bundle + "both.png", "bundle");
    Put(m_save + "both.png", "save");
    CallLog();
    // Successful sends return 1 and then 2, while a missing file returns -1 and makes no client
    // call.
    const struct {
        const char* file;
        double result;
        std::string call; // "" for none
        std::string line;
    } shots[] = {
        {"shot.png", 1, "AddScreenshotToLibrary " + m_bundle + "shot.png - 640 480", ""},
        {"both.png", 2, "AddScreenshotToLibrary " + m_save + "both.png - 640 480", ""},
        {"missing.png", -1, "", "steam_send_screenshot: failed to find file missing.png\n"},
    };
    for (const auto& s : shots) {
        const auto [result, out] = Steam("steam_send_screenshot", {Str(s.file), Num(640), Num(480)});
        EXPECT_EQ(NumberOf(result), s.result) << s.file;
        EXPECT_EQ(out, s.line) << s.file;
        // Compares the whole call log, so an extra client call fails the row as well.
        EXPECT_EQ(CallLog(), s.call.empty() ? "" : s.call + "\n") << s.file;
    }
}
