// Platform information: the platform constants, the version and locale rules, and the
// information functions.
#include "ServicesCall.h"

#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/Constants.h"
#include "core/GameFlags.h"
#include "core/Timing.h"
#include "services/PlatformHooks.h"
#include "services/ZumoFunctions.h"
#include "support/Values.h"

#include <cmath>
#include <cstring>

namespace {

// The constant table and the mode flag are globals, so the fixture empties the table before each
// registration and puts both back after each test. A test first calls Register for a mode and then
// looks names up in the table that call left behind.
class PlatformConstants : public testing::Test {
protected:
    void TearDown() override
    {
        FINALIZE_Code_Constant();
        g_isTolvar = false;
    }
    // Registers the platform constants alone in the given mode; how many there are.
    static int Register(bool newFormat)
    {
        // Emptying first makes const_numb count one mode alone; otherwise a second call would add
        // to the entries of the first.
        FINALIZE_Code_Constant();
        // The flag must be set before the registration, which reads it to decide whether os_psp
        // belongs in the table.
        g_isTolvar = newFormat;
        InitZumoFunctionConstants();
        return const_numb;
    }
    // A missing name gives NaN, because 0 and -1 are real constant values. NaN equals nothing, so
    // a missing name also fails every EXPECT_EQ on it.
    static double Find(const char* name)
    {
        KZRValue v;
        return Code_Constant_Find(name, &v) ? Real(v) : NAN;
    }
};

} // namespace

TEST_F(PlatformConstants, ValuesAndCountsFollowTheMode)
{
    // The two modes differ by one entry, os_psp. The values after it don't move up when it is left
    // out: os_ios stays 3.
    EXPECT_EQ(Register(true), 92);
    EXPECT_TRUE(std::isnan(Find("os_psp")));
    EXPECT_EQ(Find("os_ios"), 3);

    // This table stays in place for the lookups and the order checks below. With 93 entries the
    // last index is 92.
    EXPECT_EQ(Register(false), 93);
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"os_windows", 0}, {"os_win32", 0}, {"os_macosx", 1}, {"os_psp", 2}, {"os_unknown", -1}, {"os_amazon", 19},
        {"os_llvm_win32", 65536}, {"os_llvm_macosx", 65537}, {"os_llvm_winphone", 65543},
        {"device_ios_unknown", -1}, {"device_tablet", 2}, {"device_ios_ipad", 2}, {"device_emulator", 256},
        {"browser_not_a_browser", -1}, {"browser_ie_mobile", 10}, {"of_challenge_tie", 2},
        {"leaderboard_type_time_mins_secs", 1}, {"achievement_our_info", 1002},
        {"achievement_challenge_launched", 1011}, {"achievement_filter_friends_alt", 3},
        {"achievement_type_achievement_score", 1}, {"asset_unknown", -1}, {"asset_timeline", 8},
        {"ds_type_map", 1}, {"ds_type_priority", 6}, {"fb_login_default", 0}, {"fb_login_forcing_safari", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.name), c.value) << c.name;
    // Registration order: the first and the last entry.
    EXPECT_STREQ(const_names[0], "os_unknown");
    EXPECT_STREQ(const_names[92], "fb_login_forcing_safari");
}

TEST(PlatformVersion, PacksMajorMinorPatch)
{
    // 10 * 16777216 + 12 * 4096 + 6 = 167821318: major from bit 24 up, minor from bit 12, patch in
    // the lowest 12 bits.
    EXPECT_EQ(Zumo_PackVersion(10, 12, 6), 167821318);
    EXPECT_EQ(Zumo_PackVersion(6, 1, 0), (6 << 24) | (1 << 12));
    // Minor and patch keep 12 bits each; a major of 128 or more makes the number negative.
    EXPECT_EQ(Zumo_PackVersion(1, 0x1001, 0x1002), (1 << 24) | (1 << 12) | 2);
    // 200 is 0xC8, whose top bit lands on the sign bit, so the result is -939524096.
    EXPECT_EQ(Zumo_PackVersion(200, 0, 0), (int32_t)0xC8000000u);

    // Reading stops at the first part without a number, so "3.x.7" loses its 7 as well. A fourth
    // part or a suffix is ignored, and an oversized major is held at 0xFFFFFF while the parts
    // after it are still read.
    const struct {
        const char* release;
        int major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133}, {"4.19", 4, 19, 0},
        {"6", 6, 0, 0}, {"", 0, 0, 0}, {nullptr, 0, 0, 0}, {"rc1", 0, 0, 0}, {"3.x.7", 3, 0, 0},
        {"99999999999999999999.1.1", 0xFFFFFF, 1, 1},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows up a part the parser leaves unwritten, since missing parts must
        // come back as 0.
        int major = -1, minor = -1, patch = -1;
        Zumo_ParseVersion(c.release, &major, &minor, &patch);
        EXPECT_EQ(major, c.major) << (c.release ? c.release : "null");
        EXPECT_EQ(minor, c.minor) << (c.release ? c.release : "null");
        EXPECT_EQ(patch, c.patch) << (c.release ? c.release : "null");
    }
}

TEST(PlatformLocale, LanguageAndRegionFromTheLocaleName)
{
    // The language is cut to two letters, so "fil" becomes "fi". The region runs from the
    // underscore to a dot or an at sign and may be digits. C, POSIX, an empty name and null all
    // fall back to "en" without a region.
    const struct {
        const char* name;
        const char* language;
        const char* region;
    } cases[] = {
        {"en_GB.UTF-8", "en", "GB"}, {"de_AT@euro", "de", "AT"}, {"pt_BR", "pt", "BR"}, {"fil_PH.UTF-8", "fi", "PH"},
        {"fr", "fr", ""}, {"ja.UTF-8", "ja", ""}, {"C", "en", ""}, {"C.UTF-8", "en", ""}, {"POSIX", "en", ""},
        {"", "en", ""}, {nullptr, "en", ""}, {"sr_RS@latin", "sr", "RS"}, {"es_419.UTF-8", "es", "419"},
    };
    for (const auto& c : cases) {
        char language[3], region[16];
        Zumo_ParseLocale(c.name, language, sizeof language, region, sizeof region);
        EXPECT_STREQ(language, c.language) << (c.name ? c.name : "null");
        EXPECT_STREQ(region, c.region) << (c.name ? c.name : "null");
    }
    // A region longer than the buffer is cut.
    char language[3], region[4];
    // Four bytes hold three characters and the terminator, so ABCDEFG is cut to ABC.
    Zumo_ParseLocale("xx_ABCDEFG", language, sizeof language, region, sizeof region);
    EXPECT_STREQ(region, "ABC");
}

TEST_F(ServicesFamily, LanguageAndRegionAreReadOnceAndKept)
{
    // These first calls fix the answers that must survive the change of environment below.
    std::string language = TextResult(CallBuiltin("os_get_language", {}));
    std::string region = TextResult(CallBuiltin("os_get_region", {}));
    EXPECT_EQ(language, GetLanguageString());
    EXPECT_LE(language.size(), 2u);
    // A changed environment does not change the kept answer.
    const char* saved = getenv("LC_ALL");
    // Copied because setenv may invalidate the text that getenv returned. Afterwards the pointer
    // serves just to tell a set variable from an unset one.
    std::string keep = saved ? saved : "";
    // LC_ALL overrides the other locale variables, and the value is picked to differ from the
    // current language, so a fresh read would be noticed.
    setenv("LC_ALL", language == "zz" ? "yy_YY" : "zz_ZZ", 1);
    EXPECT_EQ(TextResult(CallBuiltin("os_get_language", {})), language);
    EXPECT_EQ(TextResult(CallBuiltin("os_get_region", {})), region);
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(ServicesFamily, OsGetInfoMakesANewMapWithTheThreeGraphicsStrings)
{
    int first = (int)NumberOf(CallBuiltin("os_get_info", {}));
    int second = (int)NumberOf(CallBuiltin("os_get_info", {}));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Every call builds its own map, which the caller has to destroy, as the end of this test does
    // for both.
    EXPECT_NE(first, second);
    {
        // Held for as long as the map pointer and its entries are in use; the block ends it before
        // the maps are destroyed.
        DS_AutoMutex lock;
        CDS_Map* map = DS_GetMap(first);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Size(), 3);
        for (const char* key : {"gl_vendor_string", "gl_renderer_string", "gl_version_string"}) {
            KZRValue k = Str(key);
            MapStore* entry = map->Find(&k);
            ASSERT_NE(entry, nullptr) << key;
            // No OpenGL context in this test: the strings are empty.
            EXPECT_EQ(TextOf(entry->m_value), "") << key;
        }
    }
    DS_DestroyMap(first);
    DS_DestroyMap(second);
}

TEST_F(ServicesFamily, GetTimerFollowsTheEngineClock)
{
    double before = (double)Timing_Time();
    // Two direct readings of the engine clock enclose the call, so the check needs no tolerance.
    double t0 = NumberOf(CallBuiltin("get_timer", {}));
    double after = (double)Timing_Time();
    EXPECT_GE(t0, before);
    EXPECT_LE(t0, after);
    // On a clock of the test's own: 200 ms later is 200,000 microseconds later.
    static int64_t s_now;
    // Assigned here and not as an initializer, which would run once and leave a repeated test with
    // the advanced time. Being static, the variable can be read by a lambda without captures.
    s_now = 5000000;
    Timing_SetClock([] { return s_now; });
    t0 = NumberOf(CallBuiltin("get_timer", {}));
    s_now += 200000;
    double t1 = NumberOf(CallBuiltin("Zumo_GetTimer", {}));
    // The test clock must not stay installed: s_now stands still from here on, and so would time
    // for later tests.
    Timing_SetClock(nullptr);
    EXPECT_EQ(t0, 5000000.0);
    EXPECT_EQ(t1 - t0, 200000.0);
}

TEST_F(ServicesFamily, InformationFunctionsGiveThisPlatformsAnswers)
{
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"Zumo_GetPlatform", 1},  {"Zumo_GetDevice", -1},        {"Zumo_GetCPUDetails", 0},
        {"code_is_compiled", 1},  {"window_has_focus", 1},       {"device_get_tilt_x", 0},
        {"Zumo_GetTiltZ", 0},     {"device_is_keypad_open", 0},  {"os_is_paused", 0},
        // No window in this test.
        {"display_get_dpi_x", 0}, {"display_get_dpi_y", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberOf(CallBuiltin(c.name, {})), c.value) << c.name;
    // The answer depends on the machine, so the test accepts either value but wants it to agree
    // with the engine's own query.
    double connected = NumberOf(CallBuiltin("os_is_network_connected", {}));
    EXPECT_TRUE(connected == 0.0 || connected == 1.0);
    EXPECT_EQ(connected, GetIsNetworkConnected() ? 1.0 : 0.0);
}
