// Symbolic links in the save area and the bundle: no file function reads, writes, lists,
// renames or deletes anything outside through them, whether the kernel resolves the paths or
// the realpath check does; deleting a link removes the link, never what it leads to; links that
// stay inside keep working.
#include "FileFamily.h"
#include "MakeZip.h"

#include "platform/PathBeneath.h"

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

class FileLinks : public FileFamily {
protected:
    void SetUp() override
    {
        FileFamily::SetUp();
        m_outside = EmptyFolderBeside(m_save, ".outside");
    }
    void TearDown() override
    {
        Path_UseRealpathOnly(false);
        std::error_code ignored;
        fs::remove_all(m_outside, ignored);
        FileFamily::TearDown();
    }

    // The outside folder with its files, and a save area and bundle holding links to it and
    // to places inside.
    void MakeLayout()
    {
        std::error_code ignored;
        fs::remove_all(m_outside, ignored);
        Put(m_outside + "secret.txt", "secret");
        Put(m_outside + "victim.txt", "victim");
        Put(m_outside + "sub/deep.txt", "deep");
        for (const fs::directory_entry& e : fs::directory_iterator(m_save))
            fs::remove_all(e.path());
        const std::string outside = m_outside.substr(0, m_outside.size() - 1);
        fs::create_directory_symlink(outside, m_save + "lnk");
        fs::create_directory_symlink("../" + fs::path(outside).filename().string(), m_save + "rel");
        fs::create_symlink(m_outside + "secret.txt", m_save + "lnkfile");
        fs::create_symlink(m_outside + "new.txt", m_save + "dangling");
        fs::create_directory_symlink("/", m_save + "lnkroot");
        Put(m_save + "a.txt", "a");
        Put(m_save + "inside/ok.txt", "ok");
        fs::create_directory_symlink("inside", m_save + "inner");
        fs::create_directory_symlink(m_save + "inside", m_save + "absinner");
        MakeZip(m_save + "pack.zip", {{"z.txt", "zipped"}});
        fs::remove(m_bundle + "blnk", ignored);
        fs::create_directory_symlink(outside, m_bundle + "blnk");
    }

    // Every entry below the outside folder (links not followed): its kind and bytes.
    std::map<std::string, std::string> Outside() const
    {
        std::map<std::string, std::string> seen;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_outside)) {
            const std::string name = e.path().string().substr(m_outside.size());
            seen[name] = e.is_symlink() ? "link" : e.is_directory() ? "folder" : "file " + Get(e.path().string());
        }
        return seen;
    }

    std::string m_outside;
};

// A result as text: numbers as they print, strings quoted, anything else by its kind.
std::string Shown(const KZRValue& v)
{
    if (IsUndefined(v))
        return "undefined";
    if ((v.kind & KIND_MASK) == KIND_STRING)
        return "\"" + TextResult(v) + "\"";
    char text[32];
    snprintf(text, sizeof text, "%g", NumberOf(v));
    return text;
}

// Opens a text file for writing, writes to it and closes it; the open's result.
KZRValue WriteText(const char* open, const char* name)
{
    const KZRValue slot = Call(open, {Str(name)});
    Call("file_text_write_string", {slot, Str("written")});
    Call("file_text_close", {slot});
    return slot;
}

struct SLinkCase {
    const char* what;
    std::function<KZRValue()> call;
    const char* expected;
    const char* linkRemoved = nullptr; // a save-area link the call removes itself, or null
};

TEST_F(FileLinks, NoFileFunctionReachesOutsideThroughALink)
{
    const std::vector<SLinkCase> cases = {
        // Reads.
        {"text read through a folder link", [] { return Call("file_text_open_read", {Str("lnk/secret.txt")}); }, "-1"},
        {"text read through a relative link", [] { return Call("file_text_open_read", {Str("rel/secret.txt")}); }, "-1"},
        {"text read of a file link", [] { return Call("file_text_open_read", {Str("lnkfile")}); }, "-1"},
        {"text read through a bundle link", [] { return Call("file_text_open_read", {Str("blnk/secret.txt")}); }, "-1"},
        {"binary read", [] { return Call("file_bin_open", {Str("lnk/secret.txt"), Num(0)}); }, "-1"},
        {"exists", [] { return Call("file_exists", {Str("lnk/secret.txt")}); }, "0"},
        {"folder exists", [] { return Call("directory_exists", {Str("lnk/sub")}); }, "0"},
        {"copy out of a link", [] { return Call("file_copy", {Str("lnk/secret.txt"), Str("got.txt")}); }, "-1"},
        {"csv", [] { return Call("load_csv", {Str("lnk/secret.txt")}); }, "-1"},
        // Writes.
        {"text write through a folder link", [] { return WriteText("file_text_open_write", "lnk/w.txt"); }, "-1"},
        {"text write of a file link", [] { return WriteText("file_text_open_write", "lnkfile"); }, "-1"},
        {"text write of a dangling link", [] { return WriteText("file_text_open_write", "dangling"); }, "-1"},
        {"text append", [] { return WriteText("file_text_open_append", "rel/victim.txt"); }, "-1"},
        {"binary write", [] { return Call("file_bin_open", {Str("lnk/w.bin"), Num(1)}); }, "-1"},
        {"copy into a link", [] { return Call("file_copy", {Str("a.txt"), Str("lnk/c.txt")}); }, "-1"},
        {"folder create", [] { return Call("directory_create", {Str("lnk/made")}); }, "0"},
        {"ini write",
         [] {
             Call("ini_open", {Str("lnk/w.ini")});
             Call("ini_write_string", {Str("s"), Str("k"), Str("v")});
             return Call("ini_close", {});
         },
         "\"[s]\r\nk=\"v\"\r\n\""},
        {"zip expanded into a link", [] { return Call("zip_unzip", {Str("pack.zip"), Str("lnk")}); }, "1"},
        // Listings.
        {"search in a folder link", [] { return Call("file_find_first", {Str("lnk/*"), Num(0)}); }, "\"\""},
        {"search through the root", [] { return Call("file_find_first", {Str("lnkroot/etc/*"), Num(0)}); }, "\"\""},
        {"wildcard over a link", [] { return Call("file_find_first", {Str("*/secret.txt"), Num(0)}); }, "\"\""},
        // Renames.
        {"rename out of a link", [] { return Call("file_rename", {Str("lnk/victim.txt"), Str("got.txt")}); },
         "undefined"},
        {"rename into a link", [] { return Call("file_rename", {Str("a.txt"), Str("lnk/a.txt")}); }, "0"},
        // Deletes.
        {"delete through a folder link", [] { return Call("file_delete", {Str("lnk/victim.txt")}); }, "undefined"},
        {"delete through a relative link", [] { return Call("file_delete", {Str("rel/victim.txt")}); }, "undefined"},
        {"destroy through a folder link", [] { return Call("directory_destroy", {Str("lnk/sub")}); }, "undefined"},
        {"delete a file link", [] { return Call("file_delete", {Str("lnkfile")}); }, "1", "lnkfile"},
        {"delete a folder link", [] { return Call("file_delete", {Str("lnk")}); }, "1", "lnk"},
        {"destroy a folder link", [] { return Call("directory_destroy", {Str("rel")}); }, "undefined", "rel"},
    };
    for (bool realpathOnly : {false, true}) {
        Path_UseRealpathOnly(realpathOnly);
        for (const SLinkCase& c : cases) {
            MakeLayout();
            const std::map<std::string, std::string> before = Outside();
            std::string shown;
            Quietly([&] {
                KZErrorCapture errors;
                shown = Shown(c.call());
            });
            const std::string mode = realpathOnly ? " (realpath)" : " (kernel)";
            EXPECT_EQ(shown, c.expected) << c.what << mode;
            EXPECT_EQ(Outside(), before) << c.what << mode;
            EXPECT_EQ(Get(m_save + "a.txt"), "a") << c.what << mode;
            EXPECT_EQ(Get(m_save + "got.txt"), "<missing>") << c.what << mode;
            if (c.linkRemoved) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(m_save + c.linkRemoved))) << c.what << mode;
            }
            Call("file_find_close", {});
        }
    }
}

// An answer kept for a path never outlives a change on its way: a folder, a file or a folder not
// made yet, each read (or written) once while real, then replaced by a link to the outside.
TEST_F(FileLinks, APathReadBeforeALinkTookItsPlaceIsRefusedAfter)
{
    struct SSwap {
        const char* what;
        const char* name;      // read once before the swap, then again
        const char* replaced;  // the save-area entry that becomes a link to the outside
        const char* target;    // what the link leads to (in the outside folder)
    };
    const SSwap swaps[] = {
        {"a folder", "swap/secret.txt", "swap", ""},
        {"a file", "swapfile", "swapfile", "secret.txt"},
        {"a folder not made yet", "later/secret.txt", "later", ""},
        {"a folder two down", "deep/er/secret.txt", "deep/er", ""},
    };
    MakeLayout();
    for (const SSwap& c : swaps) {
        Put(m_save + "swap/secret.txt", "mine");
        Put(m_save + "swapfile", "mine");
        Put(m_save + "deep/er/secret.txt", "mine");
        const KZRValue before = Call("file_exists", {Str(c.name)});
        EXPECT_EQ(NumberOf(before), std::string(c.what) == "a folder not made yet" ? 0 : 1) << c.what;
        std::error_code ignored;
        fs::remove_all(m_save + c.replaced, ignored);
        fs::create_symlink(m_outside + c.target, m_save + c.replaced);
        EXPECT_EQ(NumberOf(Call("file_exists", {Str(c.name)})), 0) << c.what;
        EXPECT_EQ(NumberOf(Call("file_text_open_read", {Str(c.name)})), -1) << c.what;
        fs::remove(m_save + c.replaced, ignored);
    }
}

TEST_F(FileLinks, LinksThatStayInsideKeepWorking)
{
    for (bool realpathOnly : {false, true}) {
        Path_UseRealpathOnly(realpathOnly);
        MakeLayout();
        for (const char* name : {"inner/ok.txt", "absinner/ok.txt"}) {
            const KZRValue slot = Call("file_text_open_read", {Str(name)});
            EXPECT_EQ(TextResult(Call("file_text_read_string", {slot})), "ok") << name;
            Call("file_text_close", {slot});
        }
        EXPECT_EQ(NumberOf(WriteText("file_text_open_write", "inner/w.txt")), 1);
        EXPECT_EQ(Get(m_save + "inside/w.txt"), "written");
        EXPECT_EQ(TextResult(Call("file_find_first", {Str("inner/o*"), Num(0)})), "ok.txt");
        Call("file_find_close", {});
        EXPECT_EQ(NumberOf(Call("file_delete", {Str("absinner/w.txt")})), 1);
        EXPECT_EQ(Get(m_save + "inside/w.txt"), "<missing>");
        // A folder removed and made anew under the same name is looked at afresh.
        fs::remove_all(m_save);
        Put(m_save + "new.txt", "new");
        EXPECT_EQ(NumberOf(Call("file_exists", {Str("new.txt")})), 1);
    }
}

} // namespace
