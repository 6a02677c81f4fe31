// The file layer: where names are mapped, whole-file reads and writes, and the save area.
#include "FileLayer.h"

#include "platform/SupportFile.h"

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace {

using LoadSaveTest = FileLayer;

// Gives "<missing>" for a null result, so a missing file can be told from an empty one. The text
// is built from the length, which keeps zero bytes, and the block is the caller's to free.
std::string ReadSave(const char* name)
{
    int length = -1;
    char* data = LoadSave::ReadSaveFile(name, &length);
    if (!data)
        return "<missing>";
    std::string text(data, (size_t)length);
    MemoryManager::Free(data);
    return text;
}

std::string ReadBundle(const char* name)
{
    int length = -1;
    char* data = LoadSave::ReadBundleFile(name, &length);
    if (!data)
        return "<missing>";
    std::string text(data, (size_t)length);
    MemoryManager::Free(data);
    return text;
}

} // namespace

TEST_F(LoadSaveTest, SaveAreaFollowsXdgDataHome)
{
    EXPECT_EQ(m_save, std::string(getenv("XDG_DATA_HOME")) + "/file_SaveAreaFollowsXdgDataHome/");
    // The game name becomes a single folder name under the data home, so an empty name, one with a
    // slash and the two dot names are refused. The check after the loop shows that a refusal
    // leaves the earlier save area in place.
    for (const char* bad : {"", "a/b", ".", ".."})
        EXPECT_FALSE(LoadSave::SetGameName(bad)) << bad;
    EXPECT_FALSE(LoadSave::SetGameName(nullptr));
    EXPECT_EQ(m_save, GetSavePrePend());
}

TEST_F(LoadSaveTest, NamesMapIntoTheSaveAreaAndTheBundleOrNowhere)
{
    // The bundle root is given without a closing slash and the working directory with one. Both
    // name the same folder, so a full path below /game/ maps into either area.
    LoadSave::SetBundleRoot("/game");
    SetWorkingDirectoryText("/game/");
    const std::string s = m_save;
    // Save names keep their spelling; bundle names are lowered and their spaces become
    // underscores. Backslashes count as separators. A ".." is fine while the path stays inside:
    // a//b/../c.ini becomes a/c.ini, but a\..\..\escape climbs one level too far. /game2/x merely
    // shares its first letters with /game, and /game itself names no file below the root.
    const struct {
        std::string name, save, bundle; // "" maps nowhere
    } cases[] = {
        {"data.ini", s + "data.ini", "/game/data.ini"},
        {"My Level.TXT", s + "My Level.TXT", "/game/my_level.txt"},
        {s + "x", s + "x", ""},
        {"../../x", "", ""},
        {"/game/frame1_data.dat", s + "frame1_data.dat", "/game/frame1_data.dat"},
        {"/etc/passwd", "", ""},
        {"sub\\Dir\\a.ini", s + "sub/Dir/a.ini", "/game/sub/dir/a.ini"},
        {"./a//b/../c.ini", s + "a/c.ini", "/game/a/c.ini"},
        {"a\\..\\..\\escape", "", ""},
        {s + "../escape", "", ""},
        {"/game2/x", "", ""},
        {"/game", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavePath(c.name.c_str()), c.save) << c.name;
        EXPECT_EQ(BundlePath(c.name.c_str()), c.bundle) << c.name;
    }
    EXPECT_EQ(SavePath(nullptr), "");
    EXPECT_EQ(ReadSave("../../x"), "<missing>");
    EXPECT_EQ(ReadBundle("/etc/passwd"), "<missing>");
    EXPECT_FALSE(LoadSave::WriteFile("/tmp/escape.txt", "x", 1));

    // Only the part after the file prefix is respelled.
    LoadSave::SetBundleRoot("/Game Data");
    SetWorkingDirectoryText("/Game Data/");
    EXPECT_EQ(BundlePath("Sub Dir/My Level.TXT"), "/Game Data/sub_dir/my_level.txt");

    // A path that does not fit is refused, not cut short.
    char out[2048];
    // The size includes the terminating zero: the path has s.size() + 5 characters and so needs
    // one byte more. On refusal the buffer is left as an empty string.
    EXPECT_FALSE(LoadSave::_GetSaveFileName(out, (int)s.size() + 5, "abcde"));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(LoadSave::_GetSaveFileName(out, (int)s.size() + 6, "abcde"));
}

TEST_F(LoadSaveTest, TheDeeperOfTwoNestedFoldersDecides)
{
    // A save area below the working directory: its paths stay where they are.
    const std::string parent = m_save.substr(0, m_save.rfind('/', m_save.size() - 2) + 1);
    SetWorkingDirectoryText(parent.c_str());
    // This name lies below both folders. Were the working directory to decide, the part after it,
    // which still contains the game folder, would be placed below the save area again.
    EXPECT_EQ(SavePath((m_save + "x").c_str()), m_save + "x");
    EXPECT_EQ(SavePath("y"), m_save + "y");
    // A working directory below the save area (a game expanded there): its names move up.
    SetWorkingDirectoryText((m_save + "game/assets/").c_str());
    EXPECT_EQ(SavePath("y"), m_save + "y");
    EXPECT_EQ(SavePath((m_save + "x").c_str()), m_save + "x");
}

TEST_F(LoadSaveTest, TheWhitelistAdmitsWhatTheUserPicked)
{
    // With true the entry admits the folder itself and what lies below it, but not /w/save2, which
    // merely begins alike. With false it admits one file, compared without regard to case, and the
    // path comes back as the caller spelled it.
    AddToWhiteList(&g_pSaveWhitelist, "/w/save", true);
    AddToWhiteList(&g_pSaveWhitelist, "/picked/Level.TXT", false);
    EXPECT_EQ(SavePath("/w/save/a/b"), "/w/save/a/b");
    EXPECT_EQ(SavePath("/w/save"), "/w/save");
    EXPECT_EQ(SavePath("/w/save2/a"), "");
    EXPECT_EQ(SavePath("/picked/level.txt"), "/picked/level.txt");
    EXPECT_EQ(SavePath("/picked/other.txt"), "");
    EXPECT_TRUE(IsDirectoryInWhitelist(g_pSaveWhitelist, "/w/save/x"));
    // An entry for a single file does not count as a folder, not even under its own exact name.
    EXPECT_FALSE(IsDirectoryInWhitelist(g_pSaveWhitelist, "/picked/Level.TXT"));
}

TEST_F(LoadSaveTest, FullPathNamesAreStandardisedAndCut)
{
    SetWorkingDirectoryText("/games/x/");
    char out[64];
    EXPECT_STREQ(GetFullPathName("data/../save.txt", out, sizeof out), "/games/x/save.txt");
    // Eight bytes hold seven characters and the terminator, hence "/games/". Here a long path is
    // cut, where _GetSaveFileName refuses it.
    char small[8];
    GetFullPathName("data/../save.txt", small, sizeof small);
    EXPECT_STREQ(small, "/games/");
    // A ".." at the root stays at the root, and single dots, doubled slashes and closing slashes
    // drop out.
    EXPECT_STREQ(GetFullPathName("/../a/./b//", out, sizeof out), "/a/b");
}

TEST_F(LoadSaveTest, ReadsLookInTheSaveAreaOrTheBundleButNowhereElse)
{
    Put(m_bundle + "shipped.txt", "bundle");
    Put(m_save + "saved.txt", "save");
    EXPECT_EQ(ReadBundle("shipped.txt"), "bundle");
    EXPECT_EQ(ReadBundle("Shipped.TXT"), "bundle");
    EXPECT_EQ(ReadBundle((m_bundle + "shipped.txt").c_str()), "bundle");
    EXPECT_EQ(ReadBundle((m_save + "saved.txt").c_str()), "save") << "a mapped save path is read as given";
    EXPECT_TRUE(LoadSave::BundleFileExists("shipped.txt"));
    EXPECT_TRUE(LoadSave::SaveFileExists("saved.txt"));
    EXPECT_EQ(LoadSave::GetBundleFileSize("shipped.txt"), 6);
    // A missing file has size -1, which keeps 0 free for an empty one.
    EXPECT_EQ(LoadSave::GetSaveFileSize("missing.txt"), -1);

    // A private file elsewhere is never read, by any name.
    char outside[] = "/tmp/runner-private-XXXXXX";
    const int fd = mkstemp(outside);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "secret", 6), 6);
    close(fd);
    EXPECT_EQ(ReadBundle(outside), "<missing>");
    EXPECT_EQ(ReadSave(outside), "<missing>");
    EXPECT_FALSE(LoadSave::SaveFileExists(outside));
    unlink(outside);
}

TEST_F(LoadSaveTest, WholeFilesRoundTrip)
{
    // The explicit length carries the bytes past the zero. The CR LF and 0xFF must come back
    // unchanged, since whole-file reads and writes do no text translation.
    const std::string binary("a\0b\r\n\xff", 6);
    // Neither folder exists yet; WriteFile makes the missing ones on the way.
    ASSERT_TRUE(LoadSave::WriteFile("deep/er/file.bin", binary.data(), (int)binary.size()));
    EXPECT_TRUE(LoadSave::SaveFileExists("deep/er/file.bin"));
    EXPECT_TRUE(LoadSave::SaveFileExists("deep/er")) << "a folder exists too";
    EXPECT_EQ(ReadSave("deep/er/file.bin"), binary);

    // Overwriting replaces the whole file and leaves no temporary file behind.
    ASSERT_TRUE(LoadSave::WriteFile("deep/er/file.bin", "xy", 2));
    EXPECT_EQ(ReadSave("deep/er/file.bin"), "xy");
    DIR* dir = opendir((m_save + "deep/er").c_str());
    ASSERT_NE(dir, nullptr);
    int entries = 0;
    while (dirent* e = readdir(dir))
        entries += e->d_name[0] != '.';
    closedir(dir);
    EXPECT_EQ(entries, 1);

    // An empty file still gives a block, of length 0.
    ASSERT_TRUE(LoadSave::WriteFile("empty", nullptr, 0));
    int length = -1;
    char* data = LoadSave::ReadSaveFile("empty", &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
    MemoryManager::Free(data);

    EXPECT_TRUE(LoadSave::RemoveSaveFile("empty"));
    EXPECT_FALSE(LoadSave::RemoveSaveFile("empty"));
    // The two streams are compared exactly: the mapped name goes to stdout and the reason to
    // stderr, so rewording either message breaks this test.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSave("missing"), "<missing>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "filename is " + m_save + "missing\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "_ReadFile : " + m_save + "missing No such file or directory\n");
    EXPECT_FALSE(LoadSave::WriteFile("bad", "x", -1));
    EXPECT_FALSE(LoadSave::WriteFile("bad", nullptr, 3));
}

TEST_F(LoadSaveTest, WriteFailsWhereAFolderCannotBeMade)
{
    // A plain file now stands where the path below needs a folder.
    ASSERT_TRUE(LoadSave::WriteFile("blocker", "x", 1));
    EXPECT_FALSE(EnsureDirectoryIsCreated((m_save + "blocker/sub/file").c_str()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadSave::WriteFile("blocker/sub/file", "y", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("_WriteFile"), std::string::npos);
    // The failed write must not have replaced the file that was in its way.
    EXPECT_EQ(ReadSave("blocker"), "x");
    EXPECT_FALSE(LoadSave::WriteFile("", "y", 1));
}
