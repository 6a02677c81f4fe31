// The platform's file helpers: path texts, folder creation and removal, the temporary folder.
#include "FileLayer.h"

#include "platform/SupportFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SupportFileTest = FileLayer;

// Takes over a text returned by a path helper: copies it, then frees it through MemoryManager, so
// it may be given only blocks from that allocator. Null turns into "<null>", which keeps a missing
// result from passing as an empty text.
std::string Take(char* text)
{
    std::string s = text ? text : "<null>";
    MemoryManager::Free(text);
    return s;
}

} // namespace

TEST_F(SupportFileTest, PathTexts)
{
    // Both slash and backslash split a path, and the folder comes without its final delimiter. The
    // extension runs from the last dot to the end of the whole path, even across a delimiter:
    // "a\b.c\d" has the name "d" but the extension ".c\d".
    const struct {
        const char *path, *folder, *name, *ext;
    } cases[] = {
        {"/x/y/z.txt", "/x/y", "z.txt", ".txt"},
        {"a\\b.c\\d", "a\\b.c", "d", ".c\\d"},
        {"/z.txt", "", "z.txt", ".txt"},
        {"plain", "", "plain", ""},
        {"dir/", "dir", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Take(ExtractFilePath(c.path)), c.folder) << c.path;
        EXPECT_EQ(Take(ExtractFileName(c.path)), c.name) << c.path;
        EXPECT_EQ(Take(ExtractFileExt(c.path)), c.ext) << c.path;
    }
    // Indexes count from 0, yet a delimiter at index 0 is not reported; index 3 of "ab/" is the
    // terminator.
    EXPECT_TRUE(IsPathDelimiter("a/b", 1));
    EXPECT_FALSE(IsPathDelimiter("/ab", 0));
    EXPECT_FALSE(IsPathDelimiter("ab/", 3));
    // Writable arrays, as the function takes a non-const pointer. A lone "/" is kept rather than
    // becoming empty.
    char twice[] = "a//";
    EXPECT_STREQ(ExcludeTrailingPathDelimiter(ExcludeTrailingPathDelimiter(twice)), "a");
    char single[] = "/";
    EXPECT_STREQ(ExcludeTrailingPathDelimiter(single), "/");
    // A comma works as the decimal separator, and a 64-digit text gives 0.
    EXPECT_EQ(MyStrToFloat("3,25"), 3.25);
    EXPECT_EQ(MyStrToFloat(std::string(64, '1').c_str()), 0.0);
}

TEST_F(SupportFileTest, FoldersAreCreatedAndRemovedWithoutFollowingLinks)
{
    const std::string root = m_save + "a";
    EXPECT_TRUE(ForceDirectories((root + "/b/c/").c_str()));
    EXPECT_TRUE(DirectoryExists((root + "/b/c").c_str()));
    EXPECT_TRUE(ForceDirectories((root + "/b").c_str())) << "an existing folder";
    EXPECT_FALSE(ForceDirectories(""));
    // Only the folder part is created: the last part counts as a file name, so no folder
    // "file.txt" appears.
    EXPECT_TRUE(EnsureDirectoryIsCreated((root + "/d/file.txt").c_str()));
    EXPECT_TRUE(DirectoryExists((root + "/d").c_str()));
    EXPECT_FALSE(DirectoryExists((root + "/d/file.txt").c_str()));

    // A link inside the removed folder goes; what it points to stays.
    Put(m_bundle + "kept/file.txt", "kept");
    ASSERT_EQ(symlink((m_bundle + "kept").c_str(), (root + "/b/link").c_str()), 0);
    EXPECT_TRUE(iDeleteDirectory(root.c_str()));
    EXPECT_FALSE(DirectoryExists(root.c_str()));
    EXPECT_EQ(Get(m_bundle + "kept/file.txt"), "kept");
    EXPECT_FALSE(iDeleteDirectory(root.c_str()));
    EXPECT_FALSE(iDeleteDirectory(""));
}

TEST_F(SupportFileTest, TemporaryFilesLieInTheSaveArea)
{
    EXPECT_EQ(Take(File_TempDir()), m_save + "tmp/");
    const std::string name = Take(File_TempFile(".tmp"));
    EXPECT_EQ(name.rfind(m_save + "tmp/\\a", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    ASSERT_TRUE(LoadSave::WriteFile(name.c_str(), "t", 1));
    // The offset skips "tmp/" (4 characters) and the backslash (1), so the file is read back under
    // a name starting with "a".
    EXPECT_EQ(Get(m_save + "tmp/" + name.substr(m_save.size() + 5)), "t");
}
