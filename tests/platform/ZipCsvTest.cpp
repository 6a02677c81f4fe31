// zip_unzip and in-memory archives; load_csv.
#include "FileFamily.h"
#include "MakeZip.h"

#include "containers/Buffer.h"
#include "containers/DsGrid.h"
#include "containers/DsTables.h"
#include "platform/ZipBuffer.h"

#include <zip.h>

namespace {

using ZipCsv = FileFamily;

// The cells of a grid, row by row, as texts ("0" for a cell that is no string); the grid is
// destroyed.
std::vector<std::vector<std::string>> TakeGrid(int id)
{
    // An id without a grid gives no rows, the same result as a grid of height 0.
    std::vector<std::vector<std::string>> rows;
    CDS_Grid* grid = DS_GetGrid(id);
    if (!grid)
        return rows;
    for (int y = 0; y < grid->GetHeight(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < grid->GetWidth(); ++x) {
            const char* text = RV_Text(grid->Get(x, y));
            rows.back().push_back(text ? text : "0");
        }
    }
    // The cell texts are already copied into strings here, so destroying the grid leaves the
    // result intact.
    DS_DestroyGrid(id);
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

} // namespace

TEST_F(ZipCsv, ArchivesExpandIntoTheSaveArea)
{
    const std::string entries[] = {"one.txt", "dir/two.txt", "dir/sub/three.txt"};
    MakeZip(m_save + "pack.zip", {{entries[0], "1"}, {entries[1], "22"}, {entries[2], "333"}});
    // The result is the number of entries. The folders "out", "dir" and "sub" are not made
    // beforehand; extraction creates them.
    EXPECT_EQ(NumberOf(Call("zip_unzip", {Str("pack.zip"), Str("out")})), 3);
    EXPECT_EQ(Get(m_save + "out/one.txt"), "1");
    EXPECT_EQ(Get(m_save + "out/dir/two.txt"), "22");
    EXPECT_EQ(Get(m_save + "out/dir/sub/three.txt"), "333");

    // Shipped under a lower-case name, found under any spelling.
    MakeZip(m_bundle + "levels.zip", {{"l.txt", "L"}});
    EXPECT_EQ(NumberOf(Call("zip_unzip", {Str("Levels.ZIP"), Str("lv")})), 1);
    EXPECT_EQ(Get(m_save + "lv/l.txt"), "L");
}

TEST_F(ZipCsv, EntriesThatWouldLeaveTheFolderLandNowhere)
{
    // One entry climbs out with "..", one is absolute, one holds a backslash and one is plain. The
    // return value still is 4, so it counts the refused entries too and doesn't tell how many
    // files were written.
    MakeZip(m_save + "evil.zip", {{"../x", "up"}, {"/x", "root"}, {"a\\b", "back"}, {"ok.txt", "ok"}});
    const std::string out = Quietly([] { EXPECT_EQ(NumberOf(Call("zip_unzip", {Str("evil.zip"), Str("in/deep")})), 4); });
    EXPECT_EQ(Get(m_save + "in/deep/ok.txt"), "ok");
    EXPECT_FALSE(std::filesystem::exists(m_save + "in/x"));
    EXPECT_FALSE(std::filesystem::exists("/x"));
    // The backslash entry must appear neither as one file with that literal name nor as "b" in a
    // folder "a".
    EXPECT_FALSE(std::filesystem::exists(m_save + "in/deep/a\\b"));
    EXPECT_FALSE(std::filesystem::exists(m_save + "in/deep/a/b"));
    const std::string missing = Quietly([] { EXPECT_EQ(NumberOf(Call("zip_unzip", {Str("missing.zip"), Str("m")})), 0); });
    EXPECT_NE(missing.find("Unable to open " + m_save + "missing.zip for decompression\n"), std::string::npos) << missing;
}

TEST_F(ZipCsv, ArchivesOpenFromBuffers)
{
    // Starts at a value the later check does not expect, so a matching code must have been set by
    // the failing open.
    int error = -1;
    Buffer_Standard empty(0, eBuffer_Format_Grow, 1);
    // A buffer without bytes opens as an archive with no entries instead of failing.
    zip_t* za = zip_open_buff(&empty, 0, &error);
    ASSERT_NE(za, nullptr) << error;
    EXPECT_EQ(zip_get_num_entries(za, 0), 0);
    // Discarding closes the archive without writing changes back to the buffer.
    zip_discard(za);

    Buffer_Standard junk(0, eBuffer_Format_Grow, 1);
    junk.Write("notazip", 1, 7);
    EXPECT_EQ(zip_open_buff(&junk, 0, &error), nullptr);
    EXPECT_EQ(error, 19);

    MakeZip(m_save + "mem.zip", {{"a.txt", "hello"}});
    const std::string bytes = Get(m_save + "mem.zip");
    Buffer_Standard held(0, eBuffer_Format_Grow, 1);
    held.Write(bytes.data(), 1, (int)bytes.size());
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks, so the bytes from MakeZip must
    // pass these as well.
    za = zip_open_buff(&held, ZIP_CHECKCONS, &error);
    ASSERT_NE(za, nullptr) << error;
    ASSERT_EQ(zip_get_num_entries(za, 0), 1);
    zip_file_t* f = zip_fopen(za, "a.txt", 0);
    // Zeroed and longer than the entry: after the 5 bytes of "hello" a zero remains, which the
    // string comparison needs because zip_fread adds no terminator.
    char text[8] = {};
    EXPECT_EQ(zip_fread(f, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
    zip_fclose(f);
    zip_discard(za);
}

TEST_F(ZipCsv, CsvFilesBecomeGridsOfStrings)
{
    // The first line sets the width: after "a,b,c", the line "1,2,3,4,5" loses its last two
    // values, and "z" leaves two cells unset, which TakeGrid shows as "0". CR, LF and CRLF each
    // end a line; text after the last line end ("last") gives no row. Quotes around a cell are
    // dropped and doubled ones inside become one, while an unclosed quote ends with its line. An
    // empty line still makes a row.
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"\"x,y\"\n", {{"x,y"}}},
        {"\"\"\"hi\"\"\",2\n", {{"\"hi\"", "2"}}},
        {"a,b,c\r1,2,3,4,5\rz\r", {{"a", "b", "c"}, {"1", "2", "3"}, {"z", "0", "0"}}},
        {"a,\nb,c\nlast", {{"a", ""}, {"b", "c"}}},
        {"12,\"open\n", {{"12", "open"}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
    };
    for (const auto& c : cases) {
        Put(m_save + "t.csv", c.text);
        EXPECT_EQ(TakeGrid((int)NumberOf(Call("load_csv", {Str("t.csv")}))), c.rows) << c.text;
    }
}

TEST_F(ZipCsv, CsvFilesThatGiveNoGrid)
{
    // With the same name in both places, the save area's file wins over the bundle's.
    Put(m_bundle + "both.csv", "bundle\n");
    Put(m_save + "both.csv", "save\n");
    EXPECT_EQ(TakeGrid((int)NumberOf(Call("load_csv", {Str("both.csv")}))), (Rows{{"save"}}));
    // Rows come from line ends, so a text without one has no rows and gives -1 like an empty file.
    Put(m_save + "none.csv", "no line end");
    Put(m_save + "empty.csv", "");
    // The explicit length 3 keeps the leading zero byte; without it the string would end there and
    // repeat the empty case.
    Put(m_save + "zero.csv", std::string("\0a\n", 3));
    for (const char* name : {"none.csv", "empty.csv", "zero.csv", "missing.csv"})
        EXPECT_EQ(NumberOf(Call("load_csv", {Str(name)})), -1) << name;
    KZErrorCapture errors;
    // A number instead of a name gives the same -1, but also reports an error.
    EXPECT_EQ(NumberOf(Call("load_csv", {Num(3)})), -1);
    EXPECT_TRUE(Reported(errors, "load_csv - parameter should be a filename"));
}
