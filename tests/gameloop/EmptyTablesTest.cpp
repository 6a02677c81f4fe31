// Data files in which one table is empty (a count of 0): each loads without an error line, the
// game starts and runs frames. A game without timelines, scripts or languages is common.
#include "RunningGame.h"

#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"

#include <map>

namespace {

// The sections of a small game; a case replaces or adds some of them.
const std::map<std::string, std::string> kBase = {
    {"header", R"({"projectName": "Empty"})"},
    {"objects", R"([{"name": "obj", "events": [{"type": "create", "code": 0}]}])"},
    {"rooms", R"([{"name": "room0", "instances": [{"x": 1, "y": 2, "object": 0}]}])"},
};

std::string Describe(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> sections = kBase;
    for (const auto& [key, value] : changes)
        sections[key] = value;
    std::string json;
    for (const auto& [key, value] : sections)
        json += (json.empty() ? "{" : ", ") + ("\"" + key + "\": ") + value;
    return json + "}";
}

// An extra chunk holding only a count of 0, placed where the writer of data files puts it.
std::string EmptyChunk(const char* tag, const char* after)
{
    return std::string(R"([{"tag": ")") + tag + R"(", "after": ")" + after + R"(", "hex": "00000000"}])";
}

using EmptyTables = RunningGame;

TEST_F(EmptyTables, EveryChunkWithAnEmptyTableLoadsAndTheGameStarts)
{
    const char* noCode = R"([{"name": "obj", "events": []}])";
    const char* bare = R"([{"name": "room0"}])";
    struct Case {
        const char* label;
        std::map<std::string, std::string> changes;
    } cases[] = {
        {"TMLN", {{"timelines", "[]"}}},
        {"TMLN moments", {{"timelines", R"([{"name": "tl", "moments": []}])"}}},
        {"OPTN constants", {{"options", R"({"constants": []})"}}},
        {"LANG", {{"languages", R"({"ids": [], "list": []})"}}},
        {"LANG texts", {{"languages", R"({"ids": [], "list": [{"name": "English", "texts": []}]})"}}},
        {"SCPT", {{"scripts", "[]"}}},
        {"GLOB", {{"globalScripts", "[]"}}},
        {"OBJT", {{"objects", "[]"}, {"rooms", bare}}},
        {"OBJT events", {{"objects", noCode}}},
        {"ROOM instances", {{"rooms", bare}}},
        {"ROOM layers", {{"rooms", R"([{"name": "room0", "layers": []}])"}}},
        {"CODE", {{"code", "[]"}, {"objects", noCode}}},
        {"VARI", {{"variables", R"({"entries": []})"}}},
        {"FUNC", {{"functions", R"({"entries": []})"}}},
        {"SPRT", {{"extraChunks", EmptyChunk("SPRT", "OPTN")}}},
        {"BGND", {{"extraChunks", EmptyChunk("BGND", "OPTN")}}},
        {"PATH", {{"extraChunks", EmptyChunk("PATH", "OPTN")}}},
        {"FONT", {{"fonts", "[]"}}},
        {"SHDR", {{"extraChunks", EmptyChunk("SHDR", "OPTN")}}},
        {"EXTN", {{"extraChunks", EmptyChunk("EXTN", "OPTN")}}},
        {"SOND", {{"extraChunks", EmptyChunk("SOND", "OPTN")}}},
        {"AGRP", {{"extraChunks", EmptyChunk("AGRP", "OPTN")}}},
        {"TPAG", {{"extraChunks", EmptyChunk("TPAG", "ROOM")}}},
        {"TPAG and TXTR", {{"extraChunks", R"([{"tag": "TPAG", "after": "ROOM", "hex": "00000000"},
                                               {"tag": "TXTR", "after": "TPAG", "hex": "00000000"}])"}}},
        {"AUDO", {{"extraChunks", EmptyChunk("AUDO", "ROOM")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> bytes = BuildGame(Describe(c.changes));
        ASSERT_FALSE(bytes.empty());
        std::string out;
        EXPECT_TRUE(LoadGameQuietly(bytes, out, RoomsProject_InitLLVM));
        // The older sound layer announces its two readers.
        const std::string label = c.label;
        EXPECT_EQ(out, label == "SOND" ? "Sound_Init()\n" : label == "AUDO" ? "Wave_Init()\n" : "");
        m_loaded = true;
        EXPECT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
        Begin();
        EXPECT_EQ(Frames(3), 3);
        EXPECT_TRUE(Run_Running);
        EXPECT_EQ(Current_Room, 0);
        End();
        RoomsLog_Take();
    }
}

} // namespace
