/*
 * Takes ini documents from text to sections and keys and back again, in memory and through files.
 * The fixture gives every test its own save area, and PutFile and FileText reach it through
 * LoadSave, so they see the same files as an IniFile built with a name. SetText builds a document
 * with no file behind it. WriteIniFile returns text the caller must free with MemoryManager::Free,
 * which Written does for the tests that only compare it.
 */
#include "core/MemoryManager.h"
#include "platform/IniFile.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test works in its own save area, named after the test.
class IniFileTest : public testing::Test {
protected:
    void SetUp() override { m_root = UseTestSaveArea("ini_"); }

    // Writes raw bytes as a save-area file.
    void PutFile(const std::string& name, const std::string& bytes)
    {
        // The explicit length lets zero bytes through. A failing ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_TRUE(LoadSave::WriteFile(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
    }

    std::string FileText(const std::string& name)
    {
        // The text is built from the length because the file's block has no terminator.
        // "<missing>" keeps an absent file apart from an empty one.
        int length = 0;
        char* data = LoadSave::ReadSaveFile(name.c_str(), &length);
        if (data == nullptr) {
            return "<missing>";
        }
        std::string text(data, static_cast<size_t>(length));
        MemoryManager::Free(data);
        return text;
    }

    static std::string Written(IniFile& ini)
    {
        char* text = ini.WriteIniFile();
        // The text is copied before the block is freed, and a null result shows as "<null>"
        // instead of crashing the comparison.
        std::string out = text != nullptr ? text : "<null>";
        MemoryManager::Free(text);
        return out;
    }

    std::string m_root;
};

} // namespace

TEST_F(IniFileTest, KeysAreWrittenNewestFirstWithQuotedValuesAndCrLf)
{
    IniFile set;
    set.SetKey("a", "x", "1");
    set.SetKey("a", "y", "2");
    EXPECT_EQ(Written(set), "[a]\r\ny=\"2\"\r\nx=\"1\"\r\n");
    // Five bytes for the section line and seven for each of the two key lines, line ends included:
    // 5 + 7 + 7 = 19.
    EXPECT_EQ(set.CalcFileSize(), 19);

    IniFile parsed;
    parsed.SetText("[a]\nx=1\ny=2\n[b]\nz=3\n");
    // Sections are reversed just as keys are: b was read last and is written first.
    EXPECT_EQ(Written(parsed), "[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"1\"\r\n");
}

TEST_F(IniFileTest, ReadsLeniently)
{
    // An unquoted value ends at a semicolon and loses its trailing blanks; a quoted one keeps the
    // semicolon, but its trailing blanks still go. A key with nothing before the line break or
    // comment is absent, while "x=" at the very end of the text gives an empty value. A line
    // without an equals sign runs into the next, so "foo" and "x=1" make the one key "foo\nx".
    // When a section is repeated, its later value is the one read.
    const struct {
        const char* text;
        const char* section;
        const char* key;
        const char* value; // null: absent
    } cases[] = {
        {"[a]\nx = hello world ; note\n", "a", "x", "hello world"},
        {"[a]\nx = \"v;1\" ignored\n", "a", "x", "v;1"},
        {"[a]\nx = 'v'   \n", "a", "x", "v"},
        {"[a]\nx = 'v  '\n", "a", "x", "v"},
        {"[a]\nx = \"unterminated\nz=1\n", "a", "x", "unterminated"},
        {"[a]\nx=\ny=2\n", "a", "x", nullptr},
        {"[a]\nx=\ny=2\n", "a", "y", "2"},
        {"[a]\nx = ; note\ny=2\n", "a", "x", nullptr},
        {"[a]\nx = ; note\ny=2\n", "a", "y", "2"},
        {"[a]\n;comment\nx=1\n", "a", "x", "1"},
        {"[a]\r\n# one\r\n; two\r\nx=1\r\n", "a", "x", "1"},
        {"\xEF\xBB\xBF[a]\nx=1\n", "a", "x", "1"},
        {"junk\nmore=3\n[a]\nx=1\n", "a", "x", "1"},
        {"junk\nmore=3\n[a]\nx=1\n", "a", "more", nullptr},
        {"[a]\nx=1\n[a]\nx=2\n", "a", "x", "2"},
        {"[a]\nx=1\n[b\ny=2\n", "a", "x", "1"},
        {"[a]\nx=1\n[b\ny=2\n", "a", "y", nullptr},
        {"[a]\nfoo\nx=1\n", "a", "foo\nx", "1"},
        {"[a]\nfoo\nx=1\n", "a", "x", nullptr},
        {"[ a ]\nx=1\n", " a ", "x", "1"},
        {"[a] x=1\n", "a", "x", "1"},
        {"[a]\n=5\n", "a", "", "5"},
        {"[a]\nx\n", "a", "x", nullptr},
        {"[a]\nx=", "a", "x", ""},
        {"[a]\nk\t=\tv\t\n", "a", "k", "v"},
        {"[a]\nname=caf\xC3\xA9\n", "a", "name", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.SetText(c.text);
        // The null default tells an absent key from one with an empty value.
        const char* got = ini.ReadString(c.section, c.key, nullptr);
        SCOPED_TRACE(testing::Message() << "text: " << testing::PrintToString(std::string(c.text)) << " key "
                                        << testing::PrintToString(std::string(c.key)));
        if (c.value == nullptr) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.value);
        }
    }
    // Keys before the first section header belong to no section and are dropped, which leaves an
    // empty document.
    IniFile none;
    none.SetText("x=1\ny=2\n");
    EXPECT_EQ(Written(none), "");
}

// Broken input read from a file, whose block is exactly the file's length with no terminator,
// so a read past the text is caught by the address sanitizer.
TEST_F(IniFileTest, NastyInputNeverCrashesOrReadsPastTheText)
{
    // The string with zero bytes needs its explicit length of 9; built from the bare literal it
    // would stop at the leading zero and be empty.
    const std::string nasty[] = {
        "", "[", "]", "[[[", "[a", "[a]", "[a]=", "[a]\n=", "[a]\n'", "[a]\nx='", "[a]\nx=\"", "[a]\n;", "[a]\n#",
        "[a]\nx=1;", "[a]\r", "[a]\nx=  ", "[a]\nx=\t\t", "=", "==", "[]\n=\n", "\xEF\xBB", "\xEF\xBB\xBF",
        "\xEF\xBB\xBF[", std::string("\0[a]\0x=1\0", 9), "[a]\nx", "[a]\n;c\r", "[a]\nx=;", "[a]\nx=\"a\"b",
    };
    for (const std::string& text : nasty) {
        SCOPED_TRACE(testing::PrintToString(text));
        PutFile("nasty.ini", text);
        IniFile ini("nasty.ini", true);
        char* out = ini.WriteIniFile();
        // Even an empty or broken file must yield a text, never null.
        ASSERT_NE(out, nullptr);
        MemoryManager::Free(out);
    }

    // Random text over the characters the parser cares about.
    std::mt19937 rng(7);
    const char alphabet[] = "[]=;#'\" \t\r\nax\xEF\xBB\xBF";
    // The generator's fixed seed produces the same 300 texts on every run, so a failure can be
    // repeated. Lengths run from 0 to 39.
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const size_t length = rng() % 40;
        for (size_t i = 0; i < length; ++i) {
            // The size of the array includes the literal's closing zero, and subtracting one keeps
            // it from being picked.
            text += alphabet[rng() % (sizeof(alphabet) - 1)];
        }
        PutFile("fuzz.ini", text);
        IniFile ini("fuzz.ini", true);
        MemoryManager::Free(ini.WriteIniFile());
    }
}

TEST_F(IniFileTest, FileRoundTripAndFlushCommand)
{
    {
        IniFile ini("options.ini", true);
        // A file that does not exist yet opens as an empty document, so the default comes back.
        EXPECT_EQ(ini.ReadString("Mac", "x", "none"), std::string("none"));
        ini.SetKey("Mac", "x", "1");
        ini.SetKey("Mac", "quote", "say \"hi\"");
        // This section, key and value form a command: the document is written to its file at once
        // and nothing is stored, as the missing section on the next line shows. The return value
        // tells whether the write succeeded.
        EXPECT_TRUE(ini.SetKey("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
        EXPECT_EQ(ini.GetSection("SYSTEM_COMMAND"), nullptr);
    }
    // A quote inside a value is written unescaped; reading back cuts the value there.
    EXPECT_EQ(FileText("options.ini"), "[Mac]\r\nquote=\"say \"hi\"\"\r\nx=\"1\"\r\n");
    IniFile back("options.ini", false);
    EXPECT_STREQ(back.ReadString("Mac", "x", nullptr), "1");
    // The value is cut at the inner quote, leaving "say " with a blank, and the blank is trimmed
    // as well.
    EXPECT_STREQ(back.ReadString("Mac", "quote", nullptr), "say");
}

TEST_F(IniFileTest, FailedWriteIsReportedAndKeepsTheChanges)
{
    // A plain file holds the name the folder would need, so the folder cannot be made and the
    // write must fail.
    PutFile("blocker", "a file where a folder is needed");
    IniFile ini("blocker/game.ini", true);
    ini.SetKey("a", "x", "1");

    bool written = true;
    char* text = ini.WriteIniFile(&written);
    EXPECT_FALSE(written);
    // The text is returned even though the write failed, and it still has to be freed.
    EXPECT_STREQ(text, "[a]\r\nx=\"1\"\r\n");
    MemoryManager::Free(text);
    EXPECT_FALSE(ini.SetKey("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));

    // The document stayed dirty, so once the folder can be made the next write succeeds.
    ASSERT_EQ(unlink((m_root + "blocker").c_str()), 0);
    text = ini.WriteIniFile(&written);
    EXPECT_TRUE(written);
    MemoryManager::Free(text);
    EXPECT_EQ(FileText("blocker/game.ini"), "[a]\r\nx=\"1\"\r\n");

    // A document from a string has no file: nothing to write, nothing failed.
    IniFile fromString;
    fromString.SetText("[a]\nx=1\n");
    fromString.SetKey("a", "y", "2");
    MemoryManager::Free(fromString.WriteIniFile(&written));
    EXPECT_TRUE(written);
}

TEST_F(IniFileTest, SaveAreaIsReadBeforeTheBundle)
{
    const std::string bundle = m_root + "bundle/";
    ASSERT_TRUE(EnsureDirectoryIsCreated(bundle.c_str()));
    // The bundle file is written with fopen because LoadSave::WriteFile would put it into the save
    // area, the very place the first read must not find it.
    LoadSave::SetBundleRoot(bundle.c_str());
    FILE* f = fopen((bundle + "both.ini").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("[s]\nfrom=bundle\n", f);
    fclose(f);
    // The temporary document lives until the comparison is done, so the pointer from ReadString is
    // still valid there. Each read opens the file anew and therefore sees the copy saved in
    // between.
    EXPECT_STREQ(IniFile("both.ini", true).ReadString("s", "from", nullptr), "bundle");
    PutFile("both.ini", "[s]\nfrom=save\n");
    EXPECT_STREQ(IniFile("both.ini", true).ReadString("s", "from", nullptr), "save");
    EXPECT_EQ(IniFile("missing.ini", true).CalcFileSize(), 0);
}

TEST_F(IniFileTest, NumbersEditsAndDeletes)
{
    IniFile ini;
    ini.SetText("[n]\ni=12abc\nf=2.5\nbig=1e300\nneg=-7\n[gone]\nk=v\n");
    // Reading a number stops at the first character that does not belong to it, so "12abc" gives
    // 12.
    EXPECT_EQ(ini.ReadInt("n", "i", -1), 12);
    EXPECT_EQ(ini.ReadInt("n", "neg", 0), -7);
    EXPECT_EQ(ini.ReadInt("n", "missing", 99), 99);
    EXPECT_EQ(ini.ReadInt("missing", "i", 98), 98);
    EXPECT_FLOAT_EQ(ini.ReadFloat("n", "f", 0), 2.5f);
    // 1e300 is far beyond the largest float, about 3.4e38, and becomes infinity rather than the
    // default.
    EXPECT_TRUE(std::isinf(ini.ReadFloat("n", "big", 0)));
    EXPECT_FLOAT_EQ(ini.ReadFloat("n", "missing", 1.5f), 1.5f);

    // A null value empties the key but does not delete it, so the next read gives "" and not the
    // default.
    EXPECT_TRUE(ini.SetKey("n", "i", nullptr));
    EXPECT_STREQ(ini.ReadString("n", "i", "default"), "");
    EXPECT_FALSE(ini.SetKey(nullptr, "k", "v"));
    EXPECT_FALSE(ini.SetKey("n", nullptr, "v"));

    EXPECT_TRUE(ini.DeleteKey("n", "f"));
    // Deleting reports whether something was there, so a second attempt, or one in an unknown
    // section, returns false.
    EXPECT_FALSE(ini.DeleteKey("n", "f"));
    EXPECT_FALSE(ini.DeleteKey("nope", "f"));
    EXPECT_TRUE(ini.DeleteSection("gone"));
    EXPECT_FALSE(ini.DeleteSection("gone"));
    // Setting i again kept its old place, so it is still written last, after neg and big; f and
    // the section gone have left no trace.
    EXPECT_EQ(Written(ini), "[n]\r\nneg=\"-7\"\r\nbig=\"1e300\"\r\ni=\"\"\r\n");
}
