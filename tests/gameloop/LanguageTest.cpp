// The language table: written by the builder, read back whole, and the active language.
#include "GameLoader.h"

#include "core/MemoryManager.h"
#include "gameloop/Language.h"

namespace {

class Languages : public testing::Test {
protected:
    // The language table is static, so it is unloaded after each test and cannot reach the next
    // one.
    void TearDown() override { UnloadGame(); }
};

TEST_F(Languages, TheTableRoundTripsThroughTheBuilderAndTheReader)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"}, "languages": {
        "ids": ["greeting", "farewell"],
        "list": [ {"name": "E", "region": "U", "texts": ["Hello", "Bye"]},
                  {"name": "E", "texts": ["Hallo", "Ta-ra"]},
                  {"name": "D", "texts": ["Guten Tag", "Tsch\u00fcss"]} ]}})"),
                                out));
    // The counts are asserted because the checks below index the tables with them.
    ASSERT_EQ(CLangMan::m_NumLanguages, 3);
    ASSERT_EQ(CLangMan::m_NumStrings, 2);
    EXPECT_STREQ(CLangMan::m_StringIDs[0], "greeting");
    EXPECT_STREQ(CLangMan::m_StringIDs[1], "farewell");
    // Each row holds the name, the region, then the texts in the order of the ids.
    const char* expected[3][4] = {{"E", "U", "Hello", "Bye"}, {"E", "", "Hallo", "Ta-ra"},
                                  {"D", "", "Guten Tag", "Tsch\xC3\xBCss"}};
    for (int l = 0; l < 3; ++l) {
        EXPECT_STREQ(CLangMan::m_pLanguages[l].m_pName, expected[l][0]);
        EXPECT_STREQ(CLangMan::m_pLanguages[l].m_pRegion, expected[l][1]);
        EXPECT_STREQ(CLangMan::m_pLanguages[l].m_ppTexts[0], expected[l][2]);
        EXPECT_STREQ(CLangMan::m_pLanguages[l].m_ppTexts[1], expected[l][3]);
    }
    // Loading alone makes the first language active.
    EXPECT_EQ(CLangMan::m_nActiveLanguage, 0);

    // No exact match for E/G: the language E with an empty region.
    CLangMan::SetActiveLanguage("E", "G");
    EXPECT_EQ(CLangMan::m_nActiveLanguage, 1);
    CLangMan::SetActiveLanguage("D", "");
    EXPECT_EQ(CLangMan::m_nActiveLanguage, 2);
    CLangMan::SetActiveLanguage("F", "");
    EXPECT_EQ(CLangMan::m_nActiveLanguage, 0) << "an unknown language selects language 0";
    char *name = nullptr, *region = nullptr;
    CLangMan::SetActiveLanguage("E", "U");
    // The caller receives its own strings and must release them with MemoryManager::Free.
    CLangMan::GetActiveLanguage(&name, &region);
    EXPECT_STREQ(name, "E");
    EXPECT_STREQ(region, "U");
    MemoryManager::Free(name);
    MemoryManager::Free(region);
}

TEST_F(Languages, AnEmptyTableHasNoActiveLanguage)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"}, "languages": {"ids": [], "list": []}})"),
                                out));
    EXPECT_EQ(CLangMan::m_nActiveLanguage, -1);
    // The pointers start out non-null to show that the call itself writes null. These are literals
    // and must not be freed.
    char* name = (char*)"x";
    char* region = (char*)"y";
    CLangMan::GetActiveLanguage(&name, &region);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(region, nullptr);
}

} // namespace
