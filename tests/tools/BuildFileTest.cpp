// The file-based build: the same bytes as the in-memory build, a failed build leaves
// an existing output untouched, and the example project builds.
#include "DataFileView.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
// Each test gets its own directory under /tmp, with the project and all outputs inside it, so
// tests never see each other's files.
class BuildFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/databuilder_test_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so a file that a new test leaves behind must be
        // added to this list. A name that was never created just makes remove fail, and that
        // result is ignored.
        for (const char* name : {"/project.json", "/game.ios", "/game.ios.tmp", "/game.kzdebug"})
            std::remove((m_dir + name).c_str());
        rmdir(m_dir.c_str());
    }
    void Write(const std::string& path, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk before a build opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<uint8_t> Read(const std::string& path)
    {
        // A missing file gives an empty vector, exactly like an empty file, because a stream that
        // failed to open is at its end at once.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_dir;
};

TEST_F(BuildFile, WritesTheSameBytesAsTheInMemoryBuild)
{
    const std::string json = R"({"header": {"projectName": "file"}, "objects": [{"name": "o"}]})";
    Write(m_dir + "/project.json", json);
    std::string error;
    ASSERT_TRUE(DataBuilder_BuildFile((m_dir + "/project.json").c_str(), (m_dir + "/game.ios").c_str(), error)) << error;
    EXPECT_EQ(Read(m_dir + "/game.ios"), BuildOrFail(json));
}

TEST_F(BuildFile, FailedBuildKeepsTheOldOutputAndNamesTheFile)
{
    // The output must exist before the build runs, otherwise there would be nothing for the failed
    // build to preserve.
    Write(m_dir + "/game.ios", "old");
    Write(m_dir + "/project.json", R"({"header": {"projectName": 5}})");
    std::string error;
    EXPECT_FALSE(DataBuilder_BuildFile((m_dir + "/project.json").c_str(), (m_dir + "/game.ios").c_str(), error));
    EXPECT_EQ(error, m_dir + "/project.json: header.projectName: expected a text, got an integer");
    std::vector<uint8_t> old = Read(m_dir + "/game.ios");
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");

    // The same error string is passed again without being cleared, so the exact comparison below
    // also shows that the earlier message is replaced, not extended.
    EXPECT_FALSE(DataBuilder_BuildFile((m_dir + "/missing.json").c_str(), (m_dir + "/game.ios").c_str(), error));
    EXPECT_EQ(error, "cannot open " + m_dir + "/missing.json");
}

// Source texts, line tables and instance names go to "game.kzdebug" beside "game.ios":
// DBGI, SCPT and INST, each a count and offsets from the side file's start (0 for none).
TEST_F(BuildFile, WritesTheDebugSideFileBesideTheDataFile)
{
    // This code entry has no source and no lines, and there are no instances, so none of the three
    // tables has content.
    const std::string plain = R"({"header": {"projectName": "file"}, "code": [{"name": "c0", "bytecode": ["0x1D000000"]}]})";
    Write(m_dir + "/project.json", plain);
    std::string error;
    ASSERT_TRUE(DataBuilder_BuildFile((m_dir + "/project.json").c_str(), (m_dir + "/game.ios").c_str(), error)) << error;
    EXPECT_TRUE(Read(m_dir + "/game.kzdebug").empty()) << "nothing to write";

    // c0 lacks source and lines while c1 has both, and only inst_a has creation code, so each
    // table meets a present and an absent case. In the raw literal \r\n stays an escape for the
    // JSON reader to turn into two characters.
    Write(m_dir + "/project.json", R"({"header": {"projectName": "file"}, "objects": [{"name": "o"}],
        "code": [{"name": "c0", "bytecode": ["0x1D000000"]},
                 {"name": "c1", "bytecode": ["0x1D000000"], "source": "x = 1;\r\nexit", "lines": [[0, 0], [4, 8]]}],
        "rooms": [{"name": "r", "instances": [{"x": 0, "y": 0, "object": 0, "creationCode": 0, "name": "inst_a"},
                                              {"x": 0, "y": 0, "object": 0, "name": "no_code"}]}]})");
    ASSERT_TRUE(DataBuilder_BuildFile((m_dir + "/project.json").c_str(), (m_dir + "/game.ios").c_str(), error)) << error;
    std::vector<uint8_t> side = Read(m_dir + "/game.kzdebug");
    // Reads a little-endian word. A position too near the end gives 0xDEAD, so a bad offset fails
    // a comparison instead of reading outside the vector.
    auto word = [&](size_t at) { return at + 4 <= side.size() ? (uint32_t)side[at] | side[at + 1] << 8 | side[at + 2] << 16 | (uint32_t)side[at + 3] << 24 : 0xDEADu; };
    // The offset leads to a length word, and the characters start 4 bytes after it.
    auto text = [&](uint32_t at) { return std::string((const char*)side.data() + at + 4, word(at)); };
    ASSERT_GE(side.size(), 8u);
    EXPECT_EQ(std::string(side.begin(), side.begin() + 4), "FORM");
    // The size word leaves out the 8 bytes of tag and size before the contents.
    EXPECT_EQ(word(4), side.size() - 8);
    size_t at = 8;
    for (const char* tag : {"DBGI", "SCPT", "INST"}) {
        ASSERT_EQ(std::string(side.begin() + (long)at, side.begin() + (long)at + 4), tag);
        size_t body = at + 8;
        if (std::string(tag) == "DBGI") {
            EXPECT_EQ(word(body), 2u);
            EXPECT_EQ(word(body + 4), 0u) << "c0 has no line table";
            // Offsets count from the file's start, so the table is read without adding body. Its
            // first word counts numbers, not pairs: [0, 0] and [4, 8] make 4, and the second pair
            // sits at bytes 12 and 16.
            uint32_t table = word(body + 8);
            EXPECT_EQ(word(table), 4u);
            EXPECT_EQ(word(table + 12), 4u);
            EXPECT_EQ(word(table + 16), 8u);
        } else if (std::string(tag) == "SCPT") {
            EXPECT_EQ(word(body), 2u);
            EXPECT_EQ(word(body + 4), 0u);
            EXPECT_EQ(text(word(body + 8)), "x = 1;\r\nexit");
        } else {
            EXPECT_EQ(word(body), 1u) << "the instance with creation code only";
            EXPECT_EQ(text(word(body + 4)), "inst_a");
        }
        // The next tag follows the body directly; word(at + 4) is the chunk's size, read before at
        // changes.
        at = body + word(at + 4);
    }
    // Ending exactly here shows that the three chunks fill the file with nothing after them.
    EXPECT_EQ(at, side.size());
}

// The examples build: the minimal one and the demonstration game.
TEST(ExampleProject, Builds)
{
    const struct
    {
        const char* file;
        const char* firstRoom;
        uint32_t stepCode; // the first object's step event's code index
    } examples[] = {{"minimal.json", "room0", 2}, {"demo.json", "room_first", 1}};
    for (const auto& e : examples)
    {
        SDataBuilderLayout layout;
        std::ifstream in(std::string(DATABUILDER_EXAMPLES_DIR) + "/" + e.file);
        ASSERT_TRUE(in.good()) << e.file;
        // The extra parentheses around the first argument stop this line from being parsed as a
        // function declaration.
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> bytes = BuildOrFail(json, &layout);
        CDataFileView file(bytes);
        EXPECT_EQ(file.Text(file.Field(layout, "ROOM[0].name")), e.firstRoom) << e.file;
        EXPECT_EQ(file.Field(layout, "OBJT[0].events[3][0].actions[0].code"), e.stepCode) << e.file;
    }
}
} // namespace
