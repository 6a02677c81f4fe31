#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LoadSaveTest : public testing::Test {
protected:
    void SetUp() override { m_root = UseTestSaveArea("ls_"); }

    std::string Read(const char* name)
    {
        int length = -1;
        char* data = LoadSave::ReadSaveFile(name, &length);
        if (data == nullptr) {
            return "<missing>";
        }
        std::string text(data, static_cast<size_t>(length));
        MemoryManager::Free(data);
        return text;
    }

    std::string m_root;
};

} // namespace

TEST_F(LoadSaveTest, SaveAreaFollowsXdgDataHome)
{
    EXPECT_EQ(m_root, std::string(getenv("XDG_DATA_HOME")) + "/ls_SaveAreaFollowsXdgDataHome/");
    for (const char* bad : {"", "a/b", ".", ".."}) {
        EXPECT_FALSE(LoadSave::SetGameName(bad)) << bad;
    }
    EXPECT_FALSE(LoadSave::SetGameName(nullptr));
    EXPECT_EQ(m_root, GetSavePrePend());
}

TEST_F(LoadSaveTest, NamesStayInsideTheSaveArea)
{
    const struct {
        const char* name;
        const char* mapped; // relative to the save root; null: refused
    } cases[] = {
        {"a.ini", "a.ini"},
        {"dir/a.ini", "dir/a.ini"},
        {"dir\\sub\\a.ini", "dir/sub/a.ini"},
        {"..a/b..", "..a/b.."},
        {"./a.ini", "./a.ini"},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"../escape", nullptr},
        {"a/../../escape", nullptr},
        {"a\\..\\..\\escape", nullptr},
        {"a/..", nullptr},
        {"..", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        char out[1024] = "junk";
        const bool ok = LoadSave::_GetSaveFileName(out, sizeof(out), c.name);
        if (c.mapped == nullptr) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_STREQ(out, "") << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_EQ(std::string(out), m_root + c.mapped);
        }
    }
    char out[1024];
    // A name already under the save area is kept, unless it climbs out again.
    EXPECT_TRUE(LoadSave::_GetSaveFileName(out, sizeof(out), (m_root + "x.ini").c_str()));
    EXPECT_EQ(std::string(out), m_root + "x.ini");
    EXPECT_FALSE(LoadSave::_GetSaveFileName(out, sizeof(out), (m_root + "../x.ini").c_str()));
    EXPECT_FALSE(LoadSave::_GetSaveFileName(out, sizeof(out), nullptr));
    // A path that does not fit is refused, not cut short.
    EXPECT_FALSE(LoadSave::_GetSaveFileName(out, static_cast<int>(m_root.size()) + 5, "abcde"));
    EXPECT_TRUE(LoadSave::_GetSaveFileName(out, static_cast<int>(m_root.size()) + 6, "abcde"));

    EXPECT_FALSE(LoadSave::WriteFile("../escape.txt", "x", 1));
    EXPECT_FALSE(LoadSave::WriteFile("/tmp/escape.txt", "x", 1));
    EXPECT_EQ(LoadSave::ReadSaveFile("/etc/passwd", nullptr), nullptr);
}

TEST_F(LoadSaveTest, WholeFilesRoundTrip)
{
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(LoadSave::WriteFile("deep/er/file.bin", binary.data(), static_cast<int>(binary.size())));
    EXPECT_TRUE(LoadSave::SaveFileExists("deep/er/file.bin"));
    EXPECT_FALSE(LoadSave::SaveFileExists("deep/er")); // a folder is not a file
    EXPECT_EQ(Read("deep/er/file.bin"), binary);

    // Overwriting replaces the whole file and leaves no temporary file behind.
    ASSERT_TRUE(LoadSave::WriteFile("deep/er/file.bin", "xy", 2));
    EXPECT_EQ(Read("deep/er/file.bin"), "xy");
    DIR* dir = opendir((m_root + "deep/er").c_str());
    ASSERT_NE(dir, nullptr);
    int entries = 0;
    while (dirent* e = readdir(dir)) {
        entries += e->d_name[0] != '.';
    }
    closedir(dir);
    EXPECT_EQ(entries, 1);

    // An empty file still gives a block, of length 0.
    ASSERT_TRUE(LoadSave::WriteFile("empty", nullptr, 0));
    int length = -1;
    char* data = LoadSave::ReadSaveFile("empty", &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
    MemoryManager::Free(data);

    EXPECT_EQ(Read("missing"), "<missing>");
    EXPECT_FALSE(LoadSave::WriteFile("bad", "x", -1));
    EXPECT_FALSE(LoadSave::WriteFile("bad", nullptr, 3));
}

TEST_F(LoadSaveTest, WriteFailsWhereAFolderCannotBeMade)
{
    ASSERT_TRUE(LoadSave::WriteFile("blocker", "x", 1));
    EXPECT_FALSE(EnsureDirectoryIsCreated((m_root + "blocker/sub").c_str()));
    EXPECT_FALSE(LoadSave::WriteFile("blocker/sub/file", "y", 1));
    EXPECT_EQ(Read("blocker"), "x");
    EXPECT_FALSE(LoadSave::WriteFile("", "y", 1));
}

TEST_F(LoadSaveTest, BundleFilesAreReadFromTheBundleFolder)
{
    const std::string bundle = m_root + "bundle";
    LoadSave::SetBundleRoot(bundle.c_str()); // the trailing '/' is added
    ASSERT_TRUE(LoadSave::WriteFile("bundle/game.ini", "[a]", 3));
    EXPECT_TRUE(LoadSave::BundleFileExists("game.ini"));
    EXPECT_FALSE(LoadSave::BundleFileExists("../bundle/game.ini"));
    int length = 0;
    char* data = LoadSave::ReadBundleFile("game.ini", &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, static_cast<size_t>(length)), "[a]");
    MemoryManager::Free(data);
    EXPECT_EQ(LoadSave::ReadBundleFile("missing.ini", &length), nullptr);
}
