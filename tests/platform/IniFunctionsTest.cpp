// The ini script functions and their direct entries.
#include "FileFamily.h"

#include "platform/functions/IniFunctions.h"

namespace {

using IniFunctions = FileFamily;

} // namespace

// Each value is kept as text, and the assertions below run in order on one open document: three
// kinds of default first, then letter case, then deletion, then the text that closing gives back.
TEST_F(IniFunctions, ValuesAreWrittenAndReadAsTheirTexts)
{
    EXPECT_EQ(Quietly([] { Call("ini_open", {Str("s.ini")}); }), "") << "a new document reports nothing";
    Call("ini_write_real", {Str("a"), Str("k"), Num(2)});
    Call("ini_write_string", {Str("a"), Str("t"), Str("abc")});
    Call("ini_write_string", {Str("Main"), Str("x"), Str("1")});
    Call("ini_write_string", {Str("main"), Str("x"), Str("2")});
    // ini_write_real stores six decimals, so 2 comes back as "2.000000". A number passed as the
    // default of ini_read_string is turned into text by another rule: 1.5 gives "1.50" and the
    // whole number 3 gives "3".
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("a"), Str("k"), Str("")})), "2.000000");
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("a"), Str("none"), Num(1.5)})), "1.50");
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("a"), Str("none"), Num(3)})), "3");
    // The default 9 stands in for a missing key, not for a bad value: t exists and holds "abc", so
    // the result is 0.
    EXPECT_EQ(NumberOf(Call("ini_read_real", {Str("a"), Str("t"), Num(9)})), 0) << "a text that is no number";
    EXPECT_EQ(NumberOf(Call("ini_read_real", {Str("a"), Str("none"), Num(9)})), 9);
    // Section names are matched with their letter case, so Main and main keep separate values and
    // MAIN finds neither.
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("Main"), Str("x"), Str("")})), "1");
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("main"), Str("x"), Str("")})), "2");
    EXPECT_EQ(NumberOf(Call("ini_section_exists", {Str("MAIN")})), 0);
    EXPECT_EQ(NumberOf(Call("ini_key_exists", {Str("a"), Str("t")})), 1);
    Call("ini_key_delete", {Str("a"), Str("t")});
    EXPECT_EQ(NumberOf(Call("ini_key_exists", {Str("a"), Str("t")})), 0);
    Call("ini_section_delete", {Str("Main")});
    EXPECT_EQ(NumberOf(Call("ini_section_exists", {Str("Main")})), 0);
    const std::string text = TextResult(Call("ini_close", {}));
    EXPECT_EQ(text, Get(m_save + "s.ini"));
    EXPECT_NE(text.find("[a]\r\nk=\"2.000000\"\r\n"), std::string::npos) << text;
    // This search respects case too, so the surviving [main] section does not match it.
    EXPECT_EQ(text.find("Main"), std::string::npos) << text;
}

TEST_F(IniFunctions, DocumentsAreWrittenToTheSaveAreaOnlyWhenChanged)
{
    // The shipped file is spelled in lower case while the script asks for Settings.ini. A bundle
    // lookup lowers the name; the copy in the save area keeps the spelling of the script.
    Put(m_bundle + "settings.ini", "\xEF\xBB\xBF[s]\r\nk=\"bundle\"\r\n");
    Call("ini_open", {Str("Settings.ini")});
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("s"), Str("k"), Str("")})), "bundle") << "the mark is skipped";
    EXPECT_EQ(TextResult(Call("ini_close", {})), "[s]\r\nk=\"bundle\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_save + "Settings.ini")) << "nothing changed, nothing written";

    Call("ini_open", {Str("Settings.ini")});
    Call("ini_write_string", {Str("s"), Str("k"), Str("save")});
    // Opening another document writes the changed one first.
    Call("ini_open", {Str("other.ini")});
    EXPECT_EQ(Get(m_save + "Settings.ini"), "[s]\r\nk=\"save\"\r\n");
    EXPECT_EQ(Get(m_bundle + "settings.ini"), "\xEF\xBB\xBF[s]\r\nk=\"bundle\"\r\n");
    // Both areas now hold this document, and the save copy wins: the value is "save", although the
    // bundle file still says "bundle".
    Call("ini_open", {Str("Settings.ini")});
    EXPECT_EQ(TextResult(Call("ini_read_string", {Str("s"), Str("k"), Str("")})), "save");
    Call("ini_close", {});

    // A document made from a text is never written.
    Call("ini_open_from_string", {Str("[t]\nv=5\n")});
    EXPECT_EQ(NumberOf(Call("ini_read_real", {Str("t"), Str("v"), Num(0)})), 5);
    Call("ini_write_real", {Str("t"), Str("v"), Num(6)});
    // The input had bare line feeds and an unquoted 5. Closing gives CR LF line ends and the
    // changed value in quotes with six decimals.
    EXPECT_EQ(TextResult(Call("ini_close", {})), "[t]\r\nv=\"6.000000\"\r\n");
}

TEST_F(IniFunctions, WithoutADocument)
{
    KZErrorCapture errors;
    EXPECT_EQ(TextResult(Call("ini_close", {})), "");
    EXPECT_EQ(errors.Count(), 0);
    // The readers differ without a document: ini_read_string gives undefined and drops its
    // default, while ini_read_real below still returns its default, 4.
    EXPECT_TRUE(IsUndefined(Call("ini_read_string", {Str("a"), Str("b"), Str("c")})));
    EXPECT_TRUE(Reported(errors, "Trying to read from undefined INI file"));
    EXPECT_EQ(NumberOf(Call("ini_read_real", {Str("a"), Str("b"), Num(4)})), 4);
    EXPECT_TRUE(IsUndefined(Call("ini_key_exists", {Str("a"), Str("b")})));
    Call("ini_write_string", {Str("a"), Str("b"), Str("c")});
    EXPECT_TRUE(Reported(errors, "Trying to read from undefined INI file"));
    // Clearing first means the message checked next can come from nothing but the delete.
    errors.Clear();
    Call("ini_section_delete", {Str("a")});
    EXPECT_TRUE(Reported(errors, "Trying to change undefined INI file"));
    // The direct entry returns a null pointer where the script function gives an empty text.
    EXPECT_EQ(KZQSL_ini_close(), nullptr);
}
