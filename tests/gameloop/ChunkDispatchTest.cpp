// The container and the chunk dispatch: unknown and empty chunks, and malformed files (every
// count, offset and size corrupted in turn, files cut short) that must fail cleanly.
#include "GameLoader.h"
#include "TestProject.h"

#include "core/Errors.h"
#include "gameloop/Language.h"

#include <set>

namespace {

// Every chunk whose reader exists, with names, counts and reference chains in each.
const char* kEveryReadChunk = R"({
  "header": { "projectName": "Corrupt", "roomOrder": [0] },
  "options": { "constants": [ { "name": "LIVES", "value": "3" }, { "name": "@@DrawColour", "value": "0xFF" } ] },
  "languages": { "ids": ["hello", "bye"],
                 "list": [ { "name": "English", "region": "US", "texts": ["Hello", "Bye"] },
                           { "name": "German", "texts": ["Hallo", "Tschuess"] } ] },
  "scripts": [ { "name": "scr_a", "code": 1 }, null, { "name": "scr_b", "code": 1 } ],
  "globalScripts": [2, 2],
  "timelines": [ { "name": "tl", "moments": [ { "step": 1, "code": 0 } ] } ],
  "objects": [ { "name": "obj", "events": [ { "type": "create", "code": 0 } ] } ],
  "rooms": [ { "name": "room", "instances": [ { "x": 1, "y": 2, "object": 0 } ] } ],
  "code": [
    { "name": "c0", "bytecode": ["0x40050000", "0xA0000000", "0x45000000", "0xFFFFFFFF", 0] },
    { "name": "c1", "locals": 2, "arguments": 1, "bytecode": ["0x59020000", "0x12345678", "0x55000000", "0xA0000000", 0] },
    { "name": "c2", "sharesWith": 1, "offset": 8 }
  ],
  "variables": { "globalCount": 1, "instanceCount": 2, "localCount": 1,
    "entries": [ { "name": "score", "scope": -5, "id": 0, "references": [ { "code": 0, "at": 0 }, { "code": 1, "at": 8 } ] },
                 { "name": "speed", "scope": -1, "id": 1, "references": [ { "code": 1, "at": 12 } ] } ] },
  "functions": {
    "entries": [ { "name": "string_length", "references": [ { "code": 1, "at": 0 }, { "code": 0, "at": 8 } ] } ],
    "locals": [ { "function": "c1", "names": ["i", "j"] } ] },
  "strings": ["hello world", "two"]
})";

// Chunks whose readers are built: a corrupted count, offset or size in them must fail the load.
const std::set<std::string> kCheckedChunks = {"FORM", "GEN8", "OPTN", "LANG", "SCPT", "GLOB", "CODE", "VARI",
                                              "FUNC", "STRG", "OBJT", "TMLN"};

// Layout field names begin with the four-character tag of their chunk, which is what
// kCheckedChunks is searched for.
std::string ChunkOf(const std::string& field) { return field.substr(0, 4); }

// The loaded game is global state, so it is unloaded after each test, including those whose load
// failed or that have already unloaded it themselves.
class ChunkDispatch : public testing::Test {
protected:
    void TearDown() override { UnloadGame(); }
};

// The baseline for the corruption test: the same description loads untouched, so a failure there
// comes from the changed word. It also shows that an ERROR line alone does not mean a failed load.
TEST_F(ChunkDispatch, TheFileAsBuiltLoads)
{
    std::vector<uint8_t> bytes = BuildGame(kEveryReadChunk);
    std::string out;
    EXPECT_TRUE(LoadGameQuietly(bytes, out, TestProject_InitLLVM));
    // Nothing but the test project's own unresolved function.
    EXPECT_EQ(out, "ERROR: the game calls function no_such_function, which this runner does not provide\n");
    EXPECT_EQ(CLangMan::m_NumLanguages, 2);
}

TEST_F(ChunkDispatch, AnUnknownChunkIsReportedTheRestIsReadAndNothingStarts)
{
    // The unknown chunk goes in straight after the header, with four bytes of content, so a reader
    // that stopped there would miss the language.
    std::vector<uint8_t> bytes = BuildGame(R"({"header": {"projectName": "p"},
        "languages": {"ids": ["a"], "list": [{"name": "English", "texts": ["A"]}]},
        "extraChunks": [{"tag": "ZZZZ", "after": "GEN8", "hex": "01020304"}]})");
    // The capture spans both LoadGame and DoTheWork, so the expected text is the output of the two
    // calls together, in order.
    testing::internal::CaptureStdout();
    bool loaded = LoadGame(bytes);
    bool started = DoTheWork();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(started);
    EXPECT_FALSE(Run_Running);
    // The tag as text and as a signed 32-bit number ('Z' is 0x5A).
    EXPECT_EQ(out, "unknown Chunk ZZZZ:1515870810\nunknown Chunk ZZZZ:1515870810\nFailed to load the game\n");
    // An unknown chunk fails the load in the end but does not cut the pass short.
    EXPECT_EQ(CLangMan::m_NumLanguages, 1) << "the chunks after the unknown one are read";
}

TEST_F(ChunkDispatch, AnEmptyChunkIsAnnouncedButNotRead)
{
    // An empty "LANG" would fail its reader; an empty unknown tag is not even looked at.
    std::vector<uint8_t> bytes = BuildGame(R"({"header": {"projectName": "p"},
        "extraChunks": [{"tag": "LANG", "after": "GEN8"}, {"tag": "QQQQ", "after": "OPTN"}]})");
    // The "Process Chunk" lines are part of the init output, so it has to be on before the load.
    Console_SetInitOutput(true);
    std::string out;
    EXPECT_TRUE(LoadGameQuietly(bytes, out));
    EXPECT_NE(out.find("Process Chunk: LANG   0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Process Chunk: QQQQ   0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("unknown Chunk"), std::string::npos) << out;
    // No language became active, which fits a LANG reader that was never called.
    EXPECT_EQ(CLangMan::m_nActiveLanguage, -1);
}

TEST_F(ChunkDispatch, EveryCorruptedCountOffsetAndSizeFailsCleanly)
{
    // The builder records the name, kind and position of the fields it writes. The test walks that
    // list, so fields added to the layout are covered without a change here.
    SDataBuilderLayout layout;
    const std::vector<uint8_t> good = BuildGame(kEveryReadChunk, &layout);
    const uint32_t size = (uint32_t)good.size();
    int checked = 0;
    for (const SDataBuilderField& f : layout.fields) {
        std::vector<uint32_t> values;
        // Chunks outside kCheckedChunks are corrupted and loaded as well, but only a crash would
        // show there: their result is not judged.
        bool mustFail = kCheckedChunks.count(ChunkOf(f.name)) > 0;
        switch (f.kind) {
        case EDataField::Count:
            // The largest signed number, -1 when read as signed, and a plausible count that is
            // larger than the tables built here.
            values = {0x7FFFFFFFu, 0xFFFFFFFFu, 1000};
            break;
        case EDataField::Offset:
            // The first position past the end, one further out, one that wraps round to 0 when 16
            // is added, and one that is negative when read as signed.
            values = {size, size + 100, 0xFFFFFFF0u, 0x80000000u};
            break;
        case EDataField::RelativeOffset:
            // 0x7FFFFFF0 is positive by itself but passes the largest signed number once 16 or
            // more is added, so it tests the sum of base and offset.
            values = {size, 0x7FFFFFF0u, 0x80000000u};
            break;
        case EDataField::Size:
            // One byte too many, four too few, and a huge size. The first two are near misses that
            // a check against the file's end alone could let through.
            values = {ImageWord(good, f.offset) + 1, ImageWord(good, f.offset) - 4, 0x7FFFFFFFu};
            break;
        case EDataField::Index:
            // The largest signed number and -2. An index must fail the load only in GLOB; in other
            // chunks the load just has to get through.
            values = {0x7FFFFFFFu, 0xFFFFFFFEu};
            mustFail = ChunkOf(f.name) == "GLOB";
            break;
        }
        for (uint32_t v : values) {
            SCOPED_TRACE(f.name + " = " + std::to_string(v));
            // Each value goes into a fresh copy, so exactly one word is wrong at a time.
            std::vector<uint8_t> bad = good;
            SetImageWord(bad, f.offset, v);
            std::string out;
            KZErrorCapture errors;
            bool loaded = LoadGameQuietly(bad, out, TestProject_InitLLVM);
            // Negative counts of an optional table (no languages) and small counts that still fit
            // may load; anything reaching outside may not.
            bool tolerated = f.kind == EDataField::Count && v != 0x7FFFFFFFu;
            // For counts, only 0x7FFFFFFF has to fail. The values 1000 and 0xFFFFFFFF are still
            // loaded, but their result is left open.
            if (mustFail && !tolerated) {
                EXPECT_FALSE(loaded);
                EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
                ++checked;
            }
            // Runs after failed loads too, so that nothing of a half-read file reaches the next
            // round.
            UnloadGame();
        }
    }
    // Guards against an empty pass: if the layout lost its fields or their names no longer began
    // with the tags, the loop would check nothing and still succeed.
    EXPECT_GT(checked, 80);
}

TEST_F(ChunkDispatch, AFileCutShortOrWithoutFormFails)
{
    SDataBuilderLayout layout;
    const std::vector<uint8_t> good = BuildGame(kEveryReadChunk, &layout);
    std::vector<std::vector<uint8_t>> bad;
    // The short cuts sit around the 8-byte start of the file, a tag and a length: 12 bytes reach
    // just past it, 8 hold nothing else, 3 do not complete the tag and 0 is an empty file.
    for (size_t cut : {good.size() - 1, good.size() - 4, good.size() / 2, (size_t)12, (size_t)8, (size_t)3, (size_t)0})
        bad.emplace_back(good.begin(), good.begin() + (long)cut);
    // Cut, with the length field made to agree: the last chunk then runs past the end.
    std::vector<uint8_t> agreed(good.begin(), good.end() - 4);
    // The length at offset 4 does not count the 8 bytes before the content: a file cut to 996
    // bytes must state 988. With the outer length right, only the check of the chunks inside can
    // find the cut.
    SetImageWord(agreed, 4, (uint32_t)agreed.size() - 8);
    bad.push_back(agreed);
    std::vector<uint8_t> noForm = good;
    memcpy(noForm.data(), "FROM", 4);
    bad.push_back(noForm);
    // One byte more than the length states is refused as well, so the length must match the file
    // exactly, not just fit into it.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    bad.push_back(longer);
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        std::string out;
        EXPECT_FALSE(LoadGameQuietly(bad[i], out));
        // Position 0 means that the output starts with the message, so nothing was printed before
        // the file was refused.
        EXPECT_EQ(out.find("ERROR: data file: "), 0u) << out;
        UnloadGame();
    }
}

// RunnerLoadWad depends on the file that an earlier load left in memory. After UnloadGame it must
// find 0 bytes, not the old buffer.
TEST_F(ChunkDispatch, NoSecondPassAfterShutdown)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(kEveryReadChunk), out));
    UnloadGame();
    // The file was freed: a second pass without the first reads nothing of it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RunnerLoadWad());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: data file: 0 bytes is too short for a data file\n");
}

TEST_F(ChunkDispatch, ALegacyHeaderTagIsReadLikeTheHeader)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(R"({"header": {"projectName": "Legacy"}})", &layout);
    // The new tag replaces four bytes in place, so sizes and offsets stay valid and the tag is the
    // only difference.
    memcpy(bytes.data() + DataBuilder_FindChunk(layout, "GEN8")->offset, "GEN7", 4);
    std::string out;
    EXPECT_TRUE(LoadGameQuietly(bytes, out)) << out;
    EXPECT_EQ(g_fileVersion, 700);
}

TEST_F(ChunkDispatch, ASecondHeaderOrNoneIsMalformed)
{
    // The second GEN8 comes later in the file, after OPTN. The exact message shows that it is
    // refused for being a second header, not for its four zero bytes.
    std::vector<uint8_t> twice = BuildGame(R"({"header": {"projectName": "p"},
        "extraChunks": [{"tag": "GEN8", "after": "OPTN", "hex": "00000000"}]})");
    std::string out;
    EXPECT_FALSE(LoadGameQuietly(twice, out));
    EXPECT_EQ(out, "ERROR: data file: a second header chunk\n");
    // The next load has to start without anything left from the refused one.
    UnloadGame();
    SDataBuilderLayout layout;
    std::vector<uint8_t> none = BuildGame(R"({"header": {"projectName": "p"}})", &layout);
    // The header's content is still there, but under another tag it does not count as a header.
    // The exact comparison below also shows that no "unknown Chunk" line is printed for it.
    memcpy(none.data() + DataBuilder_FindChunk(layout, "GEN8")->offset, "HELP", 4);
    EXPECT_FALSE(LoadGameQuietly(none, out));
    EXPECT_EQ(out, "ERROR: data file: no header chunk\n");
}

} // namespace
