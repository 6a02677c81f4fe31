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
class BuildFile : public testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/databuilder_test_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override
    {
        for (const char* name : {"/project.json", "/game.ios", "/game.ios.tmp"})
            std::remove((m_dir + name).c_str());
        rmdir(m_dir.c_str());
    }
    void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<uint8_t> Read(const std::string& path)
    {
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
    Write(m_dir + "/game.ios", "old");
    Write(m_dir + "/project.json", R"({"header": {"projectName": 5}})");
    std::string error;
    EXPECT_FALSE(DataBuilder_BuildFile((m_dir + "/project.json").c_str(), (m_dir + "/game.ios").c_str(), error));
    EXPECT_EQ(error, m_dir + "/project.json: header.projectName: expected a text, got an integer");
    std::vector<uint8_t> old = Read(m_dir + "/game.ios");
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");

    EXPECT_FALSE(DataBuilder_BuildFile((m_dir + "/missing.json").c_str(), (m_dir + "/game.ios").c_str(), error));
    EXPECT_EQ(error, "cannot open " + m_dir + "/missing.json");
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
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> bytes = BuildOrFail(json, &layout);
        CDataFileView file(bytes);
        EXPECT_EQ(file.Text(file.Field(layout, "ROOM[0].name")), e.firstRoom) << e.file;
        EXPECT_EQ(file.Field(layout, "OBJT[0].events[3][0].actions[0].code"), e.stepCode) << e.file;
    }
}
} // namespace
