/*
 * Checks how Command_Unzip extracts archives, which names it refuses and what it reports back.
 * Each test writes its archives into a test save area, unpacks them by names relative to it, and
 * compares the return value, the name slots and the files on disk. The return value counts the
 * archive's entries, folders and refused names included, not the files written. Ordinary archives
 * are made with libzip, very large ones byte by byte.
 */
#include "gameloop/Command.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace {

namespace fs = std::filesystem;

// The data is a std::string so that it can hold zero bytes. The defaults let a plain file be
// written as just a name and its data.
struct SEntry {
    std::string name;
    std::string data;      // ignored for folders
    bool folder = false;
    uint32_t mode = 0;     // Unix permission bits stored in the archive, 0 none
};

// Writes a zip archive of the entries at path.
void MakeZip(const std::string& path, const std::vector<SEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT only leaves this helper; the calling test goes on.
    ASSERT_NE(za, nullptr) << error;
    for (const SEntry& e : entries) {
        zip_int64_t index;
        if (e.folder) {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 keeps ownership here: libzip neither copies nor frees the bytes.
            // It reads them in zip_close, so the entries must stay alive until then.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            ASSERT_NE(src, nullptr);
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << e.name;
        // For Unix entries the mode sits in the upper 16 bits of the external attributes.
        if (e.mode)
            zip_file_set_external_attributes(za, (zip_uint64_t)index, 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// A stored archive of count empty files, written directly: libzip takes minutes to write one
// this large under the address sanitiser. The count needs the 64-bit end records.
void MakeEmptyEntriesZip(const std::string& path, uint32_t count)
{
    // The directory grows beside the local records and is appended after the last one, since it
    // has to hold the offset of each.
    std::string out, directory;
    // Writes the low bytes of v, lowest first. Past eight bytes it writes zeros, because a shift
    // by 64 or more is undefined; that lets one call fill a run of fields, such as the 20 zero
    // bytes below.
    auto put = [](std::string& s, uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += i < 8 ? (char)(v >> (8 * i)) : '\0';
    };
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Taken before the header is written, as the directory must point at the header's start.
        // Zero is right for the checksum and sizes of an empty file.
        const uint64_t offset = out.size();
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4); // flags, method, time, date, crc, sizes
        put(out, name.size(), 2);
        put(out, 0, 2);
        out += name;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4);
        put(directory, name.size(), 2);
        put(directory, 0, 2 + 2 + 2 + 2 + 4); // extra, comment, disk, internal, external
        put(directory, offset, 4);
        directory += name;
    }
    const uint64_t dirOffset = out.size(), dirSize = directory.size();
    out += directory;
    const uint64_t end64 = out.size();
    put(out, 0x06064b50, 4);
    // The size of the rest of this record, not counting the signature and this field: 2 + 2 + 4 +
    // 4 and four times 8 make 44.
    put(out, 44, 8);
    put(out, 45, 2);
    put(out, 45, 2);
    put(out, 0, 4 + 4);
    put(out, count, 8);
    put(out, count, 8);
    put(out, dirSize, 8);
    put(out, dirOffset, 8);
    // The locator tells a reader where the 64-bit end record starts.
    put(out, 0x07064b50, 4);
    put(out, 0, 4);
    put(out, end64, 8);
    put(out, 1, 4);
    put(out, 0x06054b50, 4);
    put(out, 0, 2 + 2);
    // 0xFFFF in the old count fields sends the reader to the 64-bit record for the real number.
    put(out, 0xFFFF, 2);
    put(out, 0xFFFF, 2);
    put(out, dirSize, 4);
    put(out, dirOffset, 4);
    put(out, 0, 2);
    // The temporary stream closes at the end of this statement, so the archive is complete on
    // return.
    std::ofstream(path, std::ios::binary) << out;
}

// A missing file reads as an empty string, so a comparison with expected contents also proves that
// the file exists.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Unzip, ExtractsFilesSkipsFoldersAndFillsTheNameSlots)
{
    const std::string root = UseTestSaveArea("unzip");
    MakeZip(root + "in.zip", {{"dir", "", true}, {"dir/a.txt", "alpha"}, {"b.txt", std::string("be\0ta", 5)}});
    char names[4][32];
    // The filler shows which slots were written and which were left alone.
    memset(names, 'x', sizeof names);
    // Three entries, the folder among them. It gets a name slot ending in a slash, though there
    // are no contents to write.
    EXPECT_EQ(Command_Unzip("in.zip", "out", 4, 32, &names[0][0]), 3);
    EXPECT_STREQ(names[0], "out/dir/");
    EXPECT_STREQ(names[1], "out/dir/a.txt");
    EXPECT_STREQ(names[2], "out/b.txt");
    EXPECT_EQ(names[3][0], 'x'); // beyond the entries: untouched
    EXPECT_EQ(Read(root + "out/dir/a.txt"), "alpha");
    EXPECT_EQ(Read(root + "out/b.txt"), std::string("be\0ta", 5));

    // Fewer slots, and slots too short for a name: cut, always terminated.
    char short_names[2][8];
    // Eight characters hold seven and the terminator, so "again/dir/" and "again/dir/a.txt" are
    // both cut to "again/d". The third entry has no slot but is still counted and extracted.
    EXPECT_EQ(Command_Unzip("in.zip", "again", 2, 8, &short_names[0][0]), 3);
    EXPECT_STREQ(short_names[0], "again/d");
    EXPECT_STREQ(short_names[1], "again/d");
    EXPECT_TRUE(fs::exists(root + "again/b.txt"));
}

TEST(Unzip, RefusesNamesLeavingTheFolderAndIgnoresStoredPermissions)
{
    const std::string root = UseTestSaveArea("unzip");
    MakeZip(root + "in.zip", {
                                 {"../evil.txt", "x"},
                                 {"/abs.txt", "x"},
                                 {"sub\\win.txt", "x"},
                                 {"a/../../up.txt", "x"},
                                 {"ok.txt", "fine", false, 04777},
                                 {"a/..b/c..d.txt", "dots are fine"},
                             });
    char names[6][64];
    // A refused entry still counts and keeps its slot, which is left empty, so slot i always
    // belongs to entry i. Two dots are refused only as a whole path part: "..b" and "c..d.txt" are
    // ordinary names.
    EXPECT_EQ(Command_Unzip("in.zip", "out", 6, 64, &names[0][0]), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], "") << i;
    EXPECT_STREQ(names[4], "out/ok.txt");
    EXPECT_EQ(Read(root + "out/a/..b/c..d.txt"), "dots are fine");

    // Only the two safe files exist anywhere in the save area (besides the archive).
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"in.zip", "out/a/..b/c..d.txt", "out/ok.txt"}));
    // The root ends in a slash, so the first parent_path only strips that and the second goes up
    // one folder.
    EXPECT_FALSE(fs::exists(fs::path(root).parent_path().parent_path() / "evil.txt"));

    struct stat st;
    ASSERT_EQ(stat((root + "out/ok.txt").c_str(), &st), 0);
    // The archive stores mode 04777. None of the set-id, sticky or execute bits may reach the
    // file.
    EXPECT_EQ(st.st_mode & 07111, 0u) << std::oct << st.st_mode;
}

TEST(Unzip, UnreadableOrOversizedArchivesGiveZero)
{
    const std::string root = UseTestSaveArea("unzip");
    char names[1][16] = {{'x'}};
    EXPECT_EQ(Command_Unzip("missing.zip", "out", 1, 16, &names[0][0]), 0);
    EXPECT_EQ(Command_Unzip(nullptr, "out", 1, 16, &names[0][0]), 0);
    // Starts with the signature of a local file record but has no end record, so it cannot be
    // opened as a zip.
    std::ofstream(root + "junk.zip") << "PK\x03\x04 not really a zip archive";
    EXPECT_EQ(Command_Unzip("junk.zip", "out", 1, 16, &names[0][0]), 0);
    // None of the three failures wrote to the name slots.
    EXPECT_EQ(names[0][0], 'x');

    // More entries than a zip without 64-bit extensions can hold: nothing is extracted.
    MakeEmptyEntriesZip(root + "fits.zip", 65535);
    // The largest count accepted. One slot is enough for the call, as the other names are simply
    // not reported.
    EXPECT_EQ(Command_Unzip("fits.zip", "out", 1, 16, &names[0][0]), 65535);
    EXPECT_STREQ(names[0], "out/f0");
    MakeEmptyEntriesZip(root + "many.zip", 65536);
    EXPECT_EQ(Command_Unzip("many.zip", "out", 1, 16, &names[0][0]), 0);
}

} // namespace
