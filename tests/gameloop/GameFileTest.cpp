// Reading the game: the data file named by a path and the debug side file beside it.
#include "GameLoader.h"

#include "core/MemoryManager.h"
#include "gameloop/GameFile.h"

#include <fstream>
#include <unistd.h>

namespace {

// The length counts only the bytes behind it, low byte first: Chunk("DBGI", {0, 11}) is 16 bytes,
// made of the tag, the length 8 and two words.
std::string Chunk(const char* tag, const std::vector<uint32_t>& words)
{
    std::string out(tag, 4);
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += (char)(v >> (8 * i));
    };
    put((uint32_t)words.size() * 4);
    for (uint32_t w : words)
        put(w);
    return out;
}

// The length behind FORM covers the chunks alone, not the 8 bytes of FORM and the length itself.
std::string Container(const std::string& chunks)
{
    std::string out = "FORM";
    uint32_t n = (uint32_t)chunks.size();
    for (int i = 0; i < 4; ++i)
        out += (char)(n >> (8 * i));
    return out + chunks;
}

class GameFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in m_dir in place, so the paths built later use the final name.
        ASSERT_NE(mkdtemp(m_dir), nullptr);
        std::vector<uint8_t> game = BuildGame(R"({"header": {"projectName": "p"}})");
        Write("my game.ios", std::string(game.begin(), game.end()));
    }
    void TearDown() override
    {
        FINALIZE_Runner_Form();
        // A path is listed twice when a test rewrites the side file; the second unlink then just
        // fails. All files must be gone before rmdir, which removes only an empty directory.
        for (const std::string& f : m_files)
            unlink(f.c_str());
        rmdir(m_dir);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::string path = std::string(m_dir) + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        m_files.push_back(path);
    }
    bool Read()
    {
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup((std::string(m_dir) + "/my game.ios").c_str());
        testing::internal::CaptureStdout();
        bool ok = RunnerLoadGame();
        testing::internal::GetCapturedStdout();
        return ok;
    }
    char m_dir[32] = "/tmp/runner-file-XXXXXX";
    std::vector<std::string> m_files;
};

TEST_F(GameFile, TheDebugSideFileBesideTheDataFile)
{
    Write("my game.kzdebug", Container(Chunk("DBGI", {0, 11}) + Chunk("INST", {2, 7, 9}) + Chunk("SCPT", {0, 22}) +
                                       Chunk("XTRA", {1})));
    ASSERT_TRUE(Read());
    EXPECT_STREQ(g_pGameDBGName, (std::string(m_dir) + "/my game.kzdebug").c_str());
    EXPECT_STREQ(g_pGameININame, (std::string(m_dir) + "/options.ini").c_str());
    ASSERT_NE(g_pDebugFile, nullptr);
    // The pointers for DBGI and SCPT stand past the first word, at 11 and 22. For INST the first
    // word is the count, and 9 is the second of the two entries after it.
    EXPECT_EQ(WAD_Int(g_ppDebugInfo), 11);
    EXPECT_EQ(g_DebugInstNameCount, 2);
    EXPECT_EQ(WAD_Int(g_ppDebugInstNames + 4), 9);
    EXPECT_EQ(WAD_Int(g_ppDebugScript), 22);
}

TEST_F(GameFile, AMalformedSideFileIsNotUsed)
{
    // The length field one short, and an instance-name count beyond its chunk.
    std::string shortLength = Container(Chunk("DBGI", {0, 11}));
    // Byte 4 is the low byte of the FORM length: 16 becomes 15, while the file keeps all its
    // bytes.
    shortLength[4] -= 1;
    for (const std::string& side : {shortLength, Container(Chunk("INST", {100, 1}))}) {
        Write("my game.kzdebug", side);
        // The game itself must still load; only the side file is dropped.
        ASSERT_TRUE(Read());
        EXPECT_EQ(g_ppDebugInstNames, nullptr);
        EXPECT_EQ(g_DebugInstNameCount, 0);
        // Releases this pass's game so that the next side file is read from a clean start.
        FINALIZE_Runner_Form();
    }
}

} // namespace
