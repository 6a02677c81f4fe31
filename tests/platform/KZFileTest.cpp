// The file layer's in-memory files: opening modes, positions, byte and number reads, and the
// CR LF rule of fputs.
#include "FileLayer.h"

#include "containers/Buffer.h"
#include "platform/KZFile.h"

#include <cstring>

namespace {

using KZFileTest = FileLayer;

// An in-memory file of the bytes (not writable), closed when it goes.
struct File {
    // The block is handed to the _KZFILE, so File never frees it itself. The extra byte keeps the
    // request above zero for an empty text and is left out of the size passed on.
    explicit File(const std::string& bytes)
    {
        char* block = (char*)MemoryManager::Alloc(bytes.size() + 1, __FILE__, __LINE__, false);
        memcpy(block, bytes.data(), bytes.size());
        f = new _KZFILE(block, (int)bytes.size());
    }
    // A copy would hold the same pointer and close it a second time.
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { LoadSave::fclose(f); }
    _KZFILE* f;
};

// The length comes from Size(), not from a terminator, so zero bytes inside the content are kept.
std::string Contents(_KZFILE* f) { return std::string((const char*)f->m_pBuffer->m_pData, (size_t)f->Size()); }

} // namespace

TEST_F(KZFileTest, SeekFromTheEndIsLimitedToTheFile)
{
    File file(std::string(100, 'x'));
    // The rows share one file and run in order, since origin 1 counts from where the row before
    // stopped. Origin 2 subtracts the offset from the end: 100 - 10 = 90, while -5 is held at 100
    // and 500 at 0. Origin 0 may go past the end, to 250; from there -300 gives 0 and 20 gives 20.
    // The unknown origin 9 leaves the position at 20.
    const struct {
        int offset, origin, position;
    } cases[] = {
        {10, 2, 90}, {-5, 2, 100}, {500, 2, 0}, {-7, 0, 0}, {250, 0, 250}, {-300, 1, 0}, {20, 1, 20}, {5, 9, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadSave::fseek(file.f, c.offset, c.origin), c.position) << c.offset << " from " << c.origin;
    EXPECT_EQ(LoadSave::ftell(file.f), 20);
}

TEST_F(KZFileTest, ReadsAtTheEndGiveMinusOneAndStillAdvance)
{
    File file("a\xff");
    EXPECT_EQ(LoadSave::fgetc(file.f), 'a');
    // The byte gives the same -1 as the end of the file, so a caller cannot tell the two apart by
    // the value and has to ask kzfeof.
    EXPECT_EQ(LoadSave::fgetc(file.f), -1) << "0xFF reads as a signed character";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LoadSave::fgetc(file.f), -1);
    // Two bytes read plus three reads at the end make 5, in a file of 2 bytes.
    EXPECT_EQ(LoadSave::ftell(file.f), 5);
    EXPECT_TRUE(LoadSave::kzfeof(file.f));
    EXPECT_TRUE(LoadSave::kzfeoln(file.f));
    char byte;
    EXPECT_EQ(LoadSave::fread(&byte, 1, 1, file.f), 0);
}

TEST_F(KZFileTest, FputsWritesLoneLineFeedsAsCrLf)
{
    _KZFILE* f = LoadSave::fopen((m_save + "lines.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    const char* text = "a\nb\r\nc\n";
    // The result counts the bytes written, not those passed in: the text has 7, and its two lone
    // line feeds each gain a CR, giving 9. The CR LF in the middle is left as it is.
    EXPECT_EQ(LoadSave::fputs(f, text), (int)strlen(text) + 2);
    EXPECT_EQ(LoadSave::fputs(f, "\n"), 2);
    EXPECT_EQ(LoadSave::fputs(f, ""), 0);
    EXPECT_EQ(Contents(f), "a\r\nb\r\nc\r\n\r\n");
    LoadSave::fclose(f);
    EXPECT_EQ(Get(m_save + "lines.txt"), "a\r\nb\r\nc\r\n\r\n");
}

TEST_F(KZFileTest, NumbersAreReadAfterWhiteSpace)
{
    File file("  12.5ab\n-3e2 x");
    double value = -1;
    EXPECT_EQ(LoadSave::freadreal(file.f, &value), 4) << "the skipped blanks are not counted";
    EXPECT_EQ(value, 12.5);
    // Two blanks and the four characters of "12.5" bring the position to 6, although the result
    // was 4.
    EXPECT_EQ(LoadSave::ftell(file.f), 6);
    EXPECT_EQ(LoadSave::freadreal(file.f, &value), 0) << "no number at the letters";
    // A failed read still overwrites the value with 0, and the position stays put, so trying again
    // meets the same letters.
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(LoadSave::ftell(file.f), 6);
    // Position 8 is the line feed, which is skipped as white space before "-3e2" is read.
    LoadSave::fseek(file.f, 8, 0);
    EXPECT_EQ(LoadSave::freadreal(file.f, &value), 4);
    EXPECT_EQ(value, -300.0);
    EXPECT_EQ(LoadSave::freadreal(file.f, &value), 0);
    LoadSave::fseek(file.f, 0, 2);
    EXPECT_EQ(LoadSave::freadreal(file.f, &value), 0);
}

TEST_F(KZFileTest, OpenModes)
{
    Put(m_save + "bom.txt", "\xEF\xBB\xBFhi");
    _KZFILE* f = LoadSave::fopen((m_save + "bom.txt").c_str(), "rt");
    ASSERT_NE(f, nullptr);
    // Text mode starts behind the three-byte mark; the binary open below starts at 0 and leaves
    // the mark in view.
    EXPECT_EQ(LoadSave::ftell(f), 3);
    EXPECT_FALSE(f->m_bWritable);
    LoadSave::fclose(f);
    f = LoadSave::fopen((m_save + "bom.txt").c_str(), "rb");
    EXPECT_EQ(LoadSave::ftell(f), 0);
    LoadSave::fclose(f);

    // "w" replaces the old content once closed.
    f = LoadSave::fopen((m_save + "bom.txt").c_str(), "w");
    EXPECT_EQ(f->Size(), 0);
    LoadSave::fclose(f);
    EXPECT_EQ(Get(m_save + "bom.txt"), "");

    // "a" of a missing file makes a new writable one; "r" gives nothing.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f = LoadSave::fopen((m_save + "new.txt").c_str(), "a");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->m_bWritable);
    EXPECT_EQ(LoadSave::fopen((m_save + "none.txt").c_str(), "r"), nullptr);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    LoadSave::fputs(f, "x");
    LoadSave::fclose(f);
    f = LoadSave::fopen((m_save + "new.txt").c_str(), "a");
    EXPECT_EQ(LoadSave::ftell(f), 1) << "append starts at the end";
    LoadSave::fclose(f);

    // A refused name opens nothing, not even for writing.
    EXPECT_EQ(LoadSave::fopen("", "w"), nullptr);
}

TEST_F(KZFileTest, WritingPastTheEndFillsWithZeros)
{
    _KZFILE* f = LoadSave::fopen((m_save + "gap.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The position moves to 3 in an empty file, so writing two bytes there makes the size 5, with
    // three zeros in front.
    LoadSave::fseek(f, 3, 0);
    EXPECT_EQ(LoadSave::fwrite("ab", 1, 2, f), 2);
    EXPECT_EQ(f->Size(), 5);
    LoadSave::fseek(f, 1000, 0);
    EXPECT_EQ(f->Size(), 5) << "a seek alone does not grow the file";
    // One byte written inside the file replaces what was there and keeps the size, giving 0, Z, 0,
    // a, b before the long text is appended.
    LoadSave::fseek(f, 1, 0);
    LoadSave::fwrite("Z", 1, 1, f);
    std::string many(5000, 'm');
    LoadSave::fseek(f, 0, 2);
    LoadSave::fwrite(many.data(), 1, (int)many.size(), f);
    LoadSave::fclose(f);
    // The explicit length 5 is needed because the literal begins with a zero byte, where a plain
    // conversion would stop.
    EXPECT_EQ(Get(m_save + "gap.bin"), std::string("\0Z\0ab", 5) + many);
}

TEST_F(KZFileTest, LineReadersStopAtLineEnds)
{
    // The literal is split so that the e is not taken as another hex digit of the escape.
    File file("ab\r\ncd\xff" "e");
    int length = 0;
    // The reader runs while the argument is evaluated, so length is already set when the body uses
    // it. The returned block belongs to the caller and is freed here.
    auto take = [&](char* text) {
        std::string s(text, (size_t)length);
        MemoryManager::Free(text);
        return s;
    };
    EXPECT_EQ(take(KZFILE_ReadString(file.f, &length)), "ab");
    EXPECT_EQ(take(KZFILE_ReadString(file.f, &length)), "") << "the line end stays unread";
    EXPECT_EQ(LoadSave::ftell(file.f), 2);
    // KZFILE_ReadLine takes the line end and includes it in its text, so from position 2 it
    // returns just the CR LF that KZFILE_ReadString refused to pass.
    EXPECT_EQ(take(KZFILE_ReadLine(file.f, &length)), "\r\n");
    EXPECT_EQ(take(KZFILE_ReadLine(file.f, &length)), "cde") << "0xFF is the end mark and is dropped";
    EXPECT_EQ(take(KZFILE_ReadLine(file.f, &length)), "");
    EXPECT_EQ(take(KZFILE_ReadString(file.f, &length)), "");
}
