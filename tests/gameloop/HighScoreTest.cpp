// The high-score table: insertion order, the "hiscore.dat" format written and read, files
// that are not read, and the score text coders.
#include "support/TestSaveArea.h"

#include "core/MemoryManager.h"
#include "gameloop/HighScore.h"
#include "platform/LoadSave.h"

#include <string>
#include <vector>

namespace {

// Fills the ten-place high-score table, saves it to "hiscore.dat" in a test save area and reads it
// back, comparing both the table and the raw bytes. The table is global: INITIALIZE_Score gives a
// fresh one, FINALIZE_Score ends it and leaves the file behind, and HighScore_InitLoad reads that
// file. Tests that reload therefore finalise, initialise and load in that order.
class HighScores : public testing::Test {
protected:
    void SetUp() override
    {
        UseTestSaveArea("hiscore-");
        INITIALIZE_Score();
        g_HighScore_Changed = false;
    }
    void TearDown() override
    {
        g_HighScore_Changed = false;
        FINALIZE_Score();
    }
    // Starts from null so that a place without a name gives "(none)", which differs from the
    // "<nobody>" of an unused entry.
    static std::string Name(int place)
    {
        const char* n = nullptr;
        HighScore_Name(&n, place);
        return n ? n : "(none)";
    }
    // Takes the length from the reader, since the data holds zero bytes and cannot be treated as a
    // C string. A file that cannot be read gives an empty string.
    static std::string File()
    {
        int length = 0;
        char* data = LoadSave::ReadSaveFile("hiscore.dat", &length);
        std::string s(data ? data : "", data ? (size_t)length : 0);
        MemoryManager::Free(data);
        return s;
    }
    static void Write(const std::string& bytes) { LoadSave::WriteFile("hiscore.dat", bytes.data(), (int)bytes.size()); }
    // Four bytes, lowest first: 1000 becomes E8 03 00 00. The brace list keeps the zero bytes,
    // which a C string would end at.
    static std::string Word(uint32_t v) { return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; }
};

TEST_F(HighScores, AnEqualScoreGoesBelowAndALowerOneChangesNothing)
{
    HighScore_Add("zero", 0);
    EXPECT_FALSE(g_HighScore_Changed) << "not above any of ten scores of 0";
    HighScore_Add("first", 10);
    HighScore_Add("second", 10);
    HighScore_Add("best", 20);
    EXPECT_TRUE(g_HighScore_Changed);
    EXPECT_EQ(Name(1), "best");
    EXPECT_EQ(Name(2), "first");
    EXPECT_EQ(Name(3), "second");
    EXPECT_EQ(Name(4), "<nobody>");
    EXPECT_EQ(HighScore_Value(2), 10);
    EXPECT_EQ(HighScore_Value(11), 0) << "outside the table";
    // Places count from 1, so 0 is outside the table as well.
    EXPECT_EQ(Name(0), "(none)");
}

TEST_F(HighScores, TheFileFormatAndItsRoundTrip)
{
    HighScore_Add("abcde", 50);
    SetAll(10, nullptr, 7);
    FINALIZE_Score();
    std::string file = File();
    // Entry 1: length 5, the name, three pad bytes 0xF0, the score.
    std::string first = Word(5) + "abcde" + "\xF0\xF0\xF0" + Word(50);
    ASSERT_GE(file.size(), 8 + first.size());
    EXPECT_EQ(file.substr(0, 4), "HISC");
    // The size field counts the whole file, its own 8-byte header included.
    EXPECT_EQ(file.substr(4, 4), Word((uint32_t)file.size()));
    EXPECT_EQ(file.substr(8, first.size()), first);
    // Eight "<nobody>" entries (no padding needed), then an empty name with score 7.
    EXPECT_EQ(file.substr(8 + first.size(), 16), Word(8) + "<nobody>" + Word(0));
    EXPECT_EQ(file.substr(file.size() - 8), Word(0) + Word(7));
    // That is 8 + 16 + 128 + 8 = 160 bytes: an unused entry takes 4 + 8 + 4 = 16, and the nameless
    // last one only its length and score.
    EXPECT_EQ(file.size(), 8 + first.size() + 8 * 16 + 8);

    // A fresh table, so the values checked below can only come from the file.
    INITIALIZE_Score();
    HighScore_InitLoad();
    EXPECT_FALSE(g_HighScore_Changed);
    EXPECT_EQ(Name(1), "abcde");
    EXPECT_EQ(HighScore_Value(1), 50);
    EXPECT_EQ(Name(10), "(none)") << "an empty name is stored as no name";
    EXPECT_EQ(HighScore_Value(10), 7);
}

TEST_F(HighScores, ANameTooLongToReadIsCutAndTheEntriesAfterItSurvive)
{
    // 255 ASCII bytes, then two-byte characters: byte 256 would split one.
    std::string utf8 = std::string(255, 'n');
    for (int i = 0; i < 20; ++i)
        utf8 += "\xC3\xA9";
    // The name has 255 + 20 * 2 = 295 bytes. A stored length above 256 ends the reading, as the
    // next test shows, so the name must be shortened before it is written for "next" to be found.
    HighScore_Add(utf8.c_str(), 90);
    HighScore_Add("next", 80);
    FINALIZE_Score();

    INITIALIZE_Score();
    HighScore_InitLoad();
    EXPECT_EQ(Name(1), std::string(255, 'n')) << "cut before the character that does not fit";
    EXPECT_EQ(HighScore_Value(1), 90);
    EXPECT_EQ(Name(2), "next");
    EXPECT_EQ(HighScore_Value(2), 80);
}

TEST_F(HighScores, FilesThatAreNotReadOrOnlyInPart)
{
    // Twelve bytes: the length, three letters with one pad byte, and the score.
    std::string one = Word(3) + "abc" + "\xF0" + Word(9);
    // Apart from the first case, the size fields match the real sizes, so only the labelled fault
    // is tested: 8 + 12 + 4 + 8 = 32 for the long name and 8 + 12 + 4 + 2 = 26 for the short
    // entry.
    struct Case {
        const char* label;
        std::string bytes;
        std::string first;
        std::string second;
    } cases[] = {
        {"length field beyond the file", "HISC" + Word(1000) + one, "<nobody>", "<nobody>"},
        {"wrong magic", "HISK" + Word(20) + one, "<nobody>", "<nobody>"},
        {"name over 256 bytes stops reading", "HISC" + Word(32) + one + Word(257) + "xxxxxxxx", "abc", "<nobody>"},
        {"entry cut short stops reading", "HISC" + Word(26) + one + Word(4) + "ab", "abc", "<nobody>"},
        {"an empty file", "", "<nobody>", "<nobody>"},
    };
    for (const Case& c : cases) {
        // Without a fresh table, "abc" from one case would still be there in the next.
        INITIALIZE_Score();
        Write(c.bytes);
        HighScore_InitLoad();
        EXPECT_EQ(Name(1), c.first) << c.label;
        EXPECT_EQ(Name(2), c.second) << c.label;
        EXPECT_FALSE(g_HighScore_Changed) << c.label;
    }
}

TEST_F(HighScores, ScoreTextsDecodeToWhatWasEncoded)
{
    char* text = nullptr;
    EncodeScore(&text, "player one", -12345);
    ASSERT_NE(text, nullptr);
    // The span covers the whole text only if every character is one of the letters A to P.
    EXPECT_EQ(strspn(text, "ABCDEFGHIJKLMNOP"), strlen(text));
    char* name = nullptr;
    int32_t score = 0;
    DecodeScore(text, &name, &score);
    EXPECT_STREQ(name, "player one");
    EXPECT_EQ(score, -12345);
    // The encoder and the decoder both hand over allocated strings, which the caller frees.
    MemoryManager::Free(text);
    MemoryManager::Free(name);
}

} // namespace
