// The file, directory and text-file script functions, called through the function table.
#include "FileFamily.h"

#include "gameloop/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using FileFunctions = FileFamily;

} // namespace

// Walks the function table by index until an entry has no name, and compares names, argument
// counts and flags with fixed lists. A function added, removed or moved in the family has to be
// changed in both lists below.
TEST_F(FileFunctions, TheFamilyRegistersInItsOrder)
{
    const char* expected[] = {
        "file_bin_open", "file_bin_rewrite", "file_bin_close", "file_bin_position", "file_bin_size", "file_bin_seek",
        "file_bin_read_byte", "file_bin_write_byte", "file_text_open_from_string", "file_text_open_read",
        "file_text_open_write", "file_text_open_append", "file_text_close", "file_text_read_string",
        "file_text_read_real", "file_text_readln", "file_text_eof", "file_text_eoln", "file_text_write_string",
        "file_text_write_real", "file_text_writeln", "file_open_read", "file_open_write", "file_open_append",
        "file_close", "file_read_string", "file_read_real", "file_readln", "file_eof", "file_write_string",
        "file_write_real", "file_writeln", "file_exists", "file_delete", "file_rename", "file_copy",
        "directory_exists", "directory_create", "directory_destroy", "file_find_first", "file_find_next",
        "file_find_close", "file_attributes", "filename_name", "filename_path", "filename_dir", "filename_drive",
        "filename_ext", "filename_change_ext", "execute_program", "execute_shell", "parameter_count",
        "parameter_string", "environment_get_variable", "ini_open_from_string", "ini_open", "ini_close",
        "ini_read_string", "ini_read_real", "ini_write_string", "ini_write_real", "ini_key_exists",
        "ini_section_exists", "ini_key_delete", "ini_section_delete", "json_encode", "json_decode", "zip_unzip",
        "load_csv"};
    // Runs parallel to expected: counts[i] is the argument count of expected[i], so file_bin_open
    // takes 2 and the last entry, load_csv, takes 1.
    const int counts[] = {2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0,
                          1, 1, 0, 1, 1, 2, 2, 1, 1, 1, 2, 0, 0, 2, 1, 1, 1, 1, 1, 2, 3, 2, 0, 1, 1, 1, 1, 0, 3,
                          3, 3, 3, 2, 1, 2, 1, 1, 1, 2, 1};
    std::vector<std::string> names;
    for (int index = 0;; ++index) {
        const char* name = nullptr;
        TRoutine function = nullptr;
        int count = 0, flag = 0;
        Code_Function_GET_the_function(index, &name, &function, &count, &flag);
        if (!name)
            break;
        // The HTTP functions come between the ini and the JSON functions once they exist.
        if (strncmp(name, "http_", 5) == 0)
            continue;
        // The position comes from the names kept so far, not from index, so skipped entries do not
        // shift the comparison.
        const size_t i = names.size();
        names.push_back(name);
        // Stops the test before expected and counts are read past their ends.
        ASSERT_LT(i, std::size(expected)) << name;
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(count, counts[i]) << name;
        EXPECT_EQ(flag, strcmp(name, "load_csv") == 0 ? 1 : 0) << name;
    }
    // The loop alone would accept a table that ends early; this comparison catches missing entries
    // at the end.
    EXPECT_EQ(names.size(), std::size(expected));
}

// Tries names outside the save area and the bundle through each kind of opening. Each family has
// its own way to fail: a result of -1, a line of output, an empty text or an error report, so the
// checks differ from call to call.
TEST_F(FileFunctions, NamesOutsideTheTwoPlacesReadNothing)
{
    KZErrorCapture errors;
    EXPECT_EQ(NumberOf(Call("file_exists", {Str("/etc/passwd")})), 0);
    std::string out = Quietly([] { EXPECT_EQ(NumberOf(Call("file_copy", {Str("/etc/passwd"), Str("p.txt")})), -1); });
    EXPECT_NE(out.find("Unable to open source file /etc/passwd\n"), std::string::npos) << out;
    // A refused source must not leave an empty target behind in the save area.
    EXPECT_EQ(Get(m_save + "p.txt"), "<missing>");
    out = Quietly([] { EXPECT_EQ(NumberOf(Call("file_text_open_read", {Str("/etc/passwd")})), -1); });
    EXPECT_EQ(out, "ERROR!!! :: Failed to open file: /etc/passwd\n");
    Quietly([] { Call("ini_open", {Str("/etc/passwd")}); });
    // ini_close hands back the text of the open ini, so an empty result shows that nothing of the
    // outside file was taken in.
    EXPECT_EQ(TextResult(Call("ini_close", {})), "");
    EXPECT_EQ(NumberOf(Call("load_csv", {Str("/etc/passwd")})), -1);
    // The failure to open is seen only through the next call: file_eof reports that no file is
    // open for reading.
    Call("file_open_read", {Str("/etc/passwd")});
    Call("file_eof", {});
    EXPECT_TRUE(Reported(errors, "File is not opened for reading."));
    out = Quietly([] { EXPECT_EQ(NumberOf(Call("file_bin_open", {Str("../../x"), Num(0)})), -1); });
    EXPECT_NE(out.find("Error opening binary file ../../x\n"), std::string::npos) << out;
    // Mode 1 opens for writing and can create a file, as the binary test does with b.bin, so it is
    // tried apart from the reading mode 0.
    out = Quietly([] { EXPECT_EQ(NumberOf(Call("file_bin_open", {Str("/etc/x"), Num(1)})), -1); });
    EXPECT_EQ(out, "Error opening binary file /etc/x\n") << "not even a new file outside";
}

// Writes a file through one handle, checks its exact bytes, and reads it back step by step through
// another. Using a handle against its mode raises an error report.
TEST_F(FileFunctions, TextFilesReadAndWrite)
{
    KZErrorCapture errors;
    const double w = NumberOf(Call("file_text_open_write", {Str("sub/t.txt")}));
    // Handles count from 1, and the lowest is given out first.
    ASSERT_EQ(w, 1);
    Call("file_text_write_string", {Num(w), Str("ab")});
    Call("file_text_writeln", {Num(w)});
    Call("file_text_write_real", {Num(w), Num(1e20)});
    Call("file_text_write_real", {Num(w), Num(-2)});
    Call("file_text_eof", {Num(w)});
    EXPECT_TRUE(Reported(errors, "File is not opened for reading."));
    Call("file_text_close", {Num(w)});
    // file_text_writeln ends the line with CR LF, and file_text_write_real puts a blank after each
    // number, which keeps 1e+20 and -2 apart when they are read back.
    EXPECT_EQ(Get(m_save + "sub/t.txt"), "ab\r\n1e+20 -2 ");

    const double r = NumberOf(Call("file_text_open_read", {Str("sub/t.txt")}));
    ASSERT_EQ(r, 1) << "the closed slot is free again";
    EXPECT_EQ(NumberOf(Call("file_text_eoln", {Num(r)})), 0);
    // Reading a string stops in front of the line end and leaves it there, so eoln turns true and
    // the following readln returns just the CR LF.
    EXPECT_EQ(TextResult(Call("file_text_read_string", {Num(r)})), "ab");
    EXPECT_EQ(NumberOf(Call("file_text_eoln", {Num(r)})), 1);
    EXPECT_EQ(TextResult(Call("file_text_readln", {Num(r)})), "\r\n");
    EXPECT_EQ(NumberOf(Call("file_text_read_real", {Num(r)})), 1e20);
    EXPECT_EQ(NumberOf(Call("file_text_read_real", {Num(r)})), -2);
    EXPECT_EQ(NumberOf(Call("file_text_eof", {Num(r)})), 0) << "the blank after the number is left";
    // The number reader stops right behind -2; readln picks up the remaining blank, and only then
    // is the end of the file reached.
    EXPECT_EQ(TextResult(Call("file_text_readln", {Num(r)})), " ");
    EXPECT_EQ(NumberOf(Call("file_text_eof", {Num(r)})), 1);
    Call("file_text_write_string", {Num(r), Str("x")});
    EXPECT_TRUE(Reported(errors, "File not opened for writing."));
    Call("file_text_close", {Num(r)});

    // Handles start at 1, so 0 cannot belong to an open file.
    Call("file_text_close", {Num(0)});
    EXPECT_TRUE(Reported(errors, "Trying to close text file that has not been opened."));

    // A file made from a text.
    const double s = NumberOf(Call("file_text_open_from_string", {Str("7 x\n")}));
    // The number is read up to the blank; the x behind it does not spoil the result.
    EXPECT_EQ(NumberOf(Call("file_text_read_real", {Num(s)})), 7);
    Call("file_text_close", {Num(s)});
    // A number in place of the text is answered with -1 and a line of output, not by converting 3
    // to a text.
    EXPECT_EQ(Quietly([] { EXPECT_EQ(NumberOf(Call("file_text_open_from_string", {Num(3)})), -1); }),
              "ERROR!!! :: wrong type for filename\n");
}

TEST_F(FileFunctions, TheSaveCopyIsReadFirstAndAppendsContinueTheBundleFile)
{
    Put(m_bundle + "both.txt", "bundle");
    Put(m_save + "both.txt", "save");
    const double r = NumberOf(Call("file_text_open_read", {Str("both.txt")}));
    // Both places hold both.txt, and the text tells which of them was opened.
    EXPECT_EQ(TextResult(Call("file_text_readln", {Num(r)})), "save");
    Call("file_text_close", {Num(r)});

    Put(m_bundle + "log.txt", "old\n");
    // The bundle's log.txt is found although the script asks for Log.txt. Appending first carries
    // its text over to the save area under the name asked for, then adds to that copy, so the
    // shipped file stays unchanged.
    const double a = NumberOf(Call("file_text_open_append", {Str("Log.txt")}));
    ASSERT_GE(a, 1);
    Call("file_text_write_string", {Num(a), Str("new")});
    Call("file_text_close", {Num(a)});
    EXPECT_EQ(Get(m_save + "Log.txt"), "old\nnew");
    EXPECT_EQ(Get(m_bundle + "log.txt"), "old\n");
}

TEST_F(FileFunctions, OnlyThirtyOneTextFilesAtOnce)
{
    KZErrorCapture errors;
    // None of the files is closed, so the handles run from 1 to 31 and the next request finds no
    // free one.
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(NumberOf(Call("file_text_open_from_string", {Str("x")})), i);
    EXPECT_EQ(NumberOf(Call("file_text_open_from_string", {Str("x")})), -1);
    EXPECT_TRUE(Reported(errors, "Cannot open another file (maximum exceeded)."));
}

// Covers writing, seeking, reading and emptying a binary file, then the error reports for handles
// that are not open.
TEST_F(FileFunctions, BinaryFiles)
{
    KZErrorCapture errors;
    const double f = NumberOf(Call("file_bin_open", {Str("b.bin"), Num(1)}));
    ASSERT_EQ(f, 1);
    for (int byte : {1, 2, 3})
        Call("file_bin_write_byte", {Num(f), Num(byte)});
    // After three writes the position is 3; moving it to 1 lets the check below notice if asking
    // for the size moved it.
    Call("file_bin_seek", {Num(f), Num(1)});
    EXPECT_EQ(NumberOf(Call("file_bin_size", {Num(f)})), 3);
    EXPECT_EQ(NumberOf(Call("file_bin_position", {Num(f)})), 1) << "the size leaves the position";
    // A failed read gives 0, which a real byte may also be; only the error report tells the two
    // apart.
    EXPECT_EQ(NumberOf(Call("file_bin_read_byte", {Num(f)})), 0);
    EXPECT_TRUE(Reported(errors, "Error reading byte.")) << "a file opened for writing";
    Call("file_bin_close", {Num(f)});
    EXPECT_EQ(Get(m_save + "b.bin"), "\x01\x02\x03");

    const double g = NumberOf(Call("file_bin_open", {Str("b.bin"), Num(0)}));
    Call("file_bin_write_byte", {Num(g), Num(9)});
    // Offset 2 is the last of the three bytes, so the first read gives 3 and the second one meets
    // the end of the file.
    Call("file_bin_seek", {Num(g), Num(2)});
    EXPECT_EQ(NumberOf(Call("file_bin_read_byte", {Num(g)})), 3);
    // The earlier failed read left a report with the same text, which would satisfy the check
    // below if it were not cleared.
    errors.Clear();
    EXPECT_EQ(NumberOf(Call("file_bin_read_byte", {Num(g)})), 0);
    EXPECT_TRUE(Reported(errors, "Error reading byte.")) << "at the end";
    // Rewriting empties the file and also makes it writable, though it was opened for reading: the
    // z written next becomes its whole content.
    Call("file_bin_rewrite", {Num(g)});
    EXPECT_EQ(NumberOf(Call("file_bin_size", {Num(g)})), 0);
    Call("file_bin_write_byte", {Num(g), Num('z')});
    Call("file_bin_close", {Num(g)});
    EXPECT_EQ(Get(m_save + "b.bin"), "z");

    // The handle was closed just above, so its number no longer stands for an open file.
    Call("file_bin_position", {Num(g)});
    EXPECT_TRUE(Reported(errors, "File is not opened."));
    // 99 lies above the range of handles and -1, used below, lies under it; both must end in a
    // report and not in an access outside the table.
    Call("file_bin_close", {Num(99)});
    EXPECT_TRUE(Reported(errors, "Trying to close unopened file."));
    Call("file_bin_rewrite", {Num(-1)});
    EXPECT_TRUE(Reported(errors, "Trying to rewrite unopened file."));
}

// The functions without a handle share one current file, so each open decides which file the calls
// after it work on. The test writes, reads and appends to the same file in turn.
TEST_F(FileFunctions, TheLegacySingleFile)
{
    KZErrorCapture errors;
    Call("file_open_write", {Str("legacy.txt")});
    Call("file_write_real", {Num(1.5)});
    Call("file_writeln", {});
    Call("file_write_string", {Str("abc\r\nlast")});
    Call("file_close", {});
    // Here a number is padded to ten characters with four decimals, and file_writeln adds a bare
    // LF, unlike the CR LF of the file_text functions.
    EXPECT_EQ(Get(m_save + "legacy.txt"), "    1.5000\nabc\r\nlast");

    Call("file_open_read", {Str("legacy.txt")});
    // The four leading blanks are skipped, and reading stops at the LF, which the next readln
    // returns.
    EXPECT_EQ(NumberOf(Call("file_read_real", {})), 1.5);
    EXPECT_EQ(TextResult(Call("file_readln", {})), "\n");
    // This string reader consumes the CR that ends the text, so the next call starts at the LF and
    // gives an empty text, and the readln after that gets the last line.
    EXPECT_EQ(TextResult(Call("file_read_string", {})), "abc");
    EXPECT_EQ(TextResult(Call("file_read_string", {})), "") << "the LF after the CR";
    EXPECT_EQ(NumberOf(Call("file_eof", {})), 0);
    EXPECT_EQ(TextResult(Call("file_readln", {})), "last");
    EXPECT_EQ(NumberOf(Call("file_eof", {})), 1);
    Call("file_write_string", {Str("x")});
    EXPECT_TRUE(Reported(errors, "File not opened for writing."));

    // The file is still open for reading here; opening it for appending takes over without a close
    // in between.
    Call("file_open_append", {Str("legacy.txt")});
    Call("file_write_string", {Str("+")});
    Call("file_close", {});
    EXPECT_EQ(Get(m_save + "legacy.txt"), "    1.5000\nabc\r\nlast+");
    Call("file_read_string", {});
    EXPECT_TRUE(Reported(errors, "File not opened for reading."));
    // A number is not accepted as a file name.
    Call("file_open_write", {Num(1)});
    EXPECT_TRUE(Reported(errors, "Error opening file for writing."));
}

// Checks the functions that work on files and folders by name. Changes land in the save area,
// while the bundle can be searched and copied from but not altered. Success is not reported alike:
// rename and delete give 1, but a copy gives 0.
TEST_F(FileFunctions, WholeFilesAndFolders)
{
    Put(m_save + "old.txt", "o");
    Put(m_bundle + "shipped.txt", "s");
    // The file is shipped as shipped.txt, so the bundle is searched without regard to case.
    EXPECT_EQ(NumberOf(Call("file_exists", {Str("Shipped.txt")})), 1);
    EXPECT_EQ(NumberOf(Call("file_rename", {Str("old.txt"), Str("new.txt")})), 1);
    EXPECT_EQ(Get(m_save + "new.txt"), "o");
    // A refused rename or delete returns undefined, not 0, so a test for 0 would miss it.
    EXPECT_TRUE(IsUndefined(Call("file_rename", {Str("shipped.txt"), Str("x.txt")}))) << "bundle files stay";
    EXPECT_TRUE(IsUndefined(Call("file_delete", {Str("shipped.txt")})));
    EXPECT_EQ(NumberOf(Call("file_delete", {Str("new.txt")})), 1);
    EXPECT_EQ(NumberOf(Call("file_exists", {Str("new.txt")})), 0);

    // The folder copies does not exist yet; copying creates it.
    EXPECT_EQ(NumberOf(Call("file_copy", {Str("shipped.txt"), Str("copies/a.txt")})), 0);
    EXPECT_EQ(Get(m_save + "copies/a.txt"), "s");
    EXPECT_EQ(Get(m_bundle + "shipped.txt"), "s");

    // Both levels are created in one call.
    EXPECT_EQ(NumberOf(Call("directory_create", {Str("d1/d2")})), 1);
    EXPECT_EQ(NumberOf(Call("directory_exists", {Str("d1/d2")})), 1);
    std::filesystem::create_directories(m_bundle + "levels");
    EXPECT_EQ(NumberOf(Call("directory_exists", {Str("Levels")})), 1);
    // The folder goes together with d2 inside it.
    Call("directory_destroy", {Str("d1")});
    EXPECT_EQ(NumberOf(Call("directory_exists", {Str("d1")})), 0);
    // These names would lead to the parent of the save area and to the save area itself; the file
    // copied above serves as the witness that neither was removed.
    Call("directory_destroy", {Str("..")});
    Call("directory_destroy", {Str("")});
    EXPECT_TRUE(std::filesystem::exists(m_save + "copies/a.txt")) << "no name reaches the save area itself";
    EXPECT_EQ(NumberOf(Call("directory_create", {Str("/etc/x")})), 0);
    // A copy that could not be written whole is no success (a picked file on a full disk).
    AddToWhiteList(&g_pSaveWhitelist, "/dev/full", false);
    // The device /dev/full can be opened but refuses data with a disk full error, so a copy that
    // checked only the opening would report success.
    EXPECT_EQ(NumberOf(Call("file_copy", {Str("shipped.txt"), Str("/dev/full")})), -1);
    EXPECT_EQ(NumberOf(Call("file_attributes", {Str("copies/a.txt"), Num(1)})), 0);
}

// A search gives one name per call, and an empty text means that there are no more.
TEST_F(FileFunctions, SearchesListTheSaveAreaThenTheBundle)
{
    Put(m_save + "b.txt", "");
    Put(m_save + "a.txt", "");
    Put(m_bundle + "b.txt", "");
    Put(m_bundle + "c.txt", "");
    Put(m_bundle + "d.dat", "");
    std::vector<std::string> found = {TextResult(Call("file_find_first", {Str("*.txt"), Num(0)}))};
    for (std::string next; !(next = TextResult(Call("file_find_next", {}))).empty();)
        found.push_back(next);
    // b.txt exists in both places but is listed once, d.dat does not match the pattern, and a.txt
    // comes before b.txt although it was written later.
    EXPECT_EQ(found, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(TextResult(Call("file_find_next", {})), "");
    Call("file_find_close", {});
    // Asking for more stays harmless after the end, after closing and after a search that found
    // nothing.
    EXPECT_EQ(TextResult(Call("file_find_next", {})), "");
    EXPECT_EQ(TextResult(Call("file_find_first", {Str("*.none"), Num(0)})), "");
    EXPECT_EQ(TextResult(Call("file_find_next", {})), "");
}

TEST_F(FileFunctions, FileNameTexts)
{
    // An old extension is cut off from the last dot on and the new text is added as given, so a.b
    // with png becomes apng. A name without an extension gets the dot supplied when the new text
    // has none, and an empty text adds nothing.
    const struct {
        const char *name, *ext, *changed;
    } cases[] = {
        {"my.file.txt", ".png", "my.file.png"},
        {"readme", "png", "readme.png"},
        {"readme", ".png", "readme.png"},
        {"readme", "", "readme"},
        {"a.b", "png", "apng"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextResult(Call("filename_change_ext", {Str(c.name), Str(c.ext)})), c.changed) << c.name;
    EXPECT_EQ(TextResult(Call("filename_path", {Str("/x/y/z.txt")})), "/x/y/");
    EXPECT_EQ(TextResult(Call("filename_dir", {Str("/x/y/z.txt")})), "/x/y");
    // Repeated slashes before the file name are dropped together.
    EXPECT_EQ(TextResult(Call("filename_dir", {Str("/x//z.txt")})), "/x");
    EXPECT_EQ(TextResult(Call("filename_name", {Str("/x/y/z.txt")})), "z.txt");
    // The extension starts at the last dot of the whole text, even when that dot is in a folder's
    // name.
    EXPECT_EQ(TextResult(Call("filename_ext", {Str("/x.d/z")})), ".d/z");
    EXPECT_EQ(TextResult(Call("filename_drive", {Str("/x/z")})), "/x/z");
    Put(m_save + "here.txt", "");
    // A bare name that exists is first resolved to its full path, here in the save area; one that
    // is not found, as below, has no folder to give.
    EXPECT_EQ(TextResult(Call("filename_path", {Str("here.txt")})), m_save);
    // m_save ends with a slash, and filename_dir returns the folder without it.
    EXPECT_EQ(TextResult(Call("filename_dir", {Str("here.txt")})), m_save.substr(0, m_save.size() - 1));
    EXPECT_EQ(TextResult(Call("filename_path", {Str("nowhere.txt")})), "");
    KZErrorCapture errors;
    Call("filename_path", {Num(1)});
    EXPECT_TRUE(Reported(errors, "null string passed to filename_path"));
}

TEST_F(FileFunctions, TheProcess)
{
    // Starting programs is refused with -1 and a line naming the program, whatever arguments come
    // with it.
    EXPECT_EQ(Quietly([] { EXPECT_EQ(NumberOf(Call("execute_program", {Str("ls"), Str("-l"), Num(1)})), -1); }),
              "Cannot execute ls\n");
    EXPECT_EQ(Quietly([] { EXPECT_EQ(NumberOf(Call("execute_shell", {Str("sh"), Str("")})), -1); }),
              "Cannot execute sh\n");
    // The test sets the variable itself, so the result does not depend on the machine it runs on.
    setenv("RUNNER_FILE_TEST", "value", 1);
    EXPECT_EQ(TextResult(Call("environment_get_variable", {Str("RUNNER_FILE_TEST")})), "value");
    EXPECT_EQ(TextResult(Call("environment_get_variable", {Str("RUNNER_NOT_SET_ANYWHERE")})), "");
    EXPECT_EQ(NumberOf(Call("parameter_count", {})), g_nArgC);
    // The count is one past the last valid index and -1 is before the first; both give an empty
    // text.
    EXPECT_EQ(TextResult(Call("parameter_string", {Num(g_nArgC)})), "");
    EXPECT_EQ(TextResult(Call("parameter_string", {Num(-1)})), "");
}
