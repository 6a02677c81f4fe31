// The constant list: the built-in table, name resolution order, hiding, project constants
// with their values and the invalid-name message.

#include "assets/Sprite.h"
#include "core/Constants.h"
#include "core/GameFlags.h"
#include "services/Steam.h"
#include "services/ZumoFunctions.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Constants : public testing::Test {
protected:
    void SetUp() override
    {
        m_tolvar = g_isTolvar;
        FINALIZE_Code_Constant();
    }
    void TearDown() override
    {
        FINALIZE_Code_Constant();
        Sprite_Init();
        g_isTolvar = m_tolvar;
        g_SteamWorkshop = false;
        option_const_name = nullptr;
        option_const_val = nullptr;
        option_const_numb = 0;
    }

    // The number the name resolves to; NAN when it does not resolve.
    static double Find(const char* name)
    {
        KZRValue v;
        return Code_Constant_Find(name, &v) ? Real(v) : NAN;
    }

    // How many entries the platform appends after the built-in ones in the current mode.
    static int PlatformCount()
    {
        FINALIZE_Code_Constant();
        InitZumoFunctionConstants();
        int n = const_numb;
        FINALIZE_Code_Constant();
        return n;
    }

    bool m_tolvar = false;
};

TEST_F(Constants, BuiltInCountsFollowTheModes)
{
    struct {
        bool tolvar, workshop;
        int builtIns;
    } cases[] = {
        {true, false, 440},
        {false, false, 440 - 14}, // ev_cleanup, ev_gesture and the twelve gesture sub-events
        {true, true, 438},        // without dll_cdecl and dll_stdcall
    };
    for (const auto& c : cases) {
        g_isTolvar = c.tolvar;
        g_SteamWorkshop = c.workshop;
        // The platform's count depends on the mode too.
        int platform = PlatformCount();
        INITIALIZE_Code_Constant();
        EXPECT_EQ(const_numb - platform, c.builtIns) << c.tolvar << c.workshop;
        EXPECT_STREQ(const_names[0], "self");
        EXPECT_STREQ(const_names[c.builtIns - 1], "timezone_utc");
        FINALIZE_Code_Constant();
    }
}

TEST_F(Constants, BuiltInValues)
{
    g_isTolvar = true;
    INITIALIZE_Code_Constant();
    EXPECT_EQ(Find("pi"), 3.1415927410125732);
    EXPECT_EQ(Find("pi"), (double)(float)M_PI);
    struct {
        const char* name;
        double value;
    } cases[] = {
        {"c_orange", 4235519}, {"c_red", 255},       {"c_blue", 16711680},     {"c_silver", 12632256},
        {"c_ltgray", 12632256}, {"vk_f11", 128},     {"vk_f12", 129},          {"vk_enter", 13},
        {"noone", -4},          {"local", -7},       {"gp_face1", 32769},      {"ev_clean_up", 12},
        {"ev_cleanup", 12},     {"ev_gesture", 13},  {"bm_inv_dest_colour", 10}, {"cr_size_all", -22},
        {"phy_joint_angle", 8}, {"ugc_match_ControllerBindings", 11}, {"ds_type_priority", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.name), c.value) << c.name;
    EXPECT_TRUE(std::isnan(Find("bm_inv_dest_color"))); // only the British spelling exists
    EXPECT_TRUE(std::isnan(Find("C_RED")));             // names are case-sensitive
    ASSERT_NE(Code_Constant_Find_IgnoreCase("VK_ENTER"), nullptr);
    EXPECT_EQ(Real(*Code_Constant_Find_IgnoreCase("VK_ENTER")), 13);
    EXPECT_EQ(Code_Constant_Find_IgnoreCase("no_such_constant"), nullptr);
}

TEST_F(Constants, GesturesAreAbsentInTheOldFormat)
{
    g_isTolvar = false;
    INITIALIZE_Code_Constant();
    for (const char* name : {"ev_gesture", "ev_gesture_tap", "ev_global_gesture_flick"}) {
        KZRValue v;
        EXPECT_FALSE(Code_Constant_Find(name, &v)) << name;
        EXPECT_EQ(Real(v), -1) << name;
    }
    EXPECT_EQ(Find("ev_other"), 7);
}

TEST_F(Constants, ResourcesResolveBeforeConstants)
{
    INITIALIZE_Code_Constant();
    AddRealConstant("__newsprite0", 77);
    EXPECT_EQ(Find("__newsprite0"), 77);
    ASSERT_EQ(Sprite_AddEmpty(), 0);
    EXPECT_EQ(Find("__newsprite0"), 0); // the sprite's index beats the constant
    // The case-insensitive lookup reads constants only.
    EXPECT_EQ(Real(*Code_Constant_Find_IgnoreCase("__NEWSPRITE0")), 77);
}

TEST_F(Constants, ProjectConstantsHoldTheirValuesAndHideBuiltIns)
{
    INITIALIZE_Code_Constant();
    char* names[] = {(char*)"  c_red\t", (char*)"hex_a", (char*)"hex_b", (char*)"greeting", (char*)"alias",
                     (char*)"neg", (char*)"unknown"};
    char* values[] = {(char*)" 42 ", (char*)"$1F", (char*)"0x10", (char*)"\"hello\"", (char*)"c_orange",
                      (char*)"-2.5", (char*)"c_red | c_blue"};
    option_const_name = names;
    option_const_val = values;
    option_const_numb = 7;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Code_Constant_Prepare());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Find("c_red"), 42); // the trimmed project constant hides the built-in
    EXPECT_EQ(Find("hex_a"), 31);
    EXPECT_EQ(Find("hex_b"), 16);
    EXPECT_EQ(Find("alias"), 4235519);
    EXPECT_EQ(Find("neg"), -2.5);
    KZRValue s;
    ASSERT_TRUE(Code_Constant_Find("greeting", &s));
    EXPECT_STREQ(RV_Text(&s), "hello");
    // A text that is no number, string or known name keeps 0 and is reported.
    EXPECT_EQ(Find("unknown"), 0);
    EXPECT_NE(out.find("Constant unknown: value \"c_red | c_blue\""), std::string::npos) << out;
}

TEST_F(Constants, InvalidNameStopsThePreparation)
{
    char* names[] = {(char*)"good", (char*)" 9lives", (char*)"never_added"};
    char* values[] = {(char*)"1", (char*)"2", (char*)"3"};
    option_const_name = names;
    option_const_val = values;
    option_const_numb = 3;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Code_Constant_Prepare());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Constant name 9lives  is not valid."), std::string::npos) << err;
    EXPECT_EQ(Find("good"), 1);
    EXPECT_TRUE(std::isnan(Find("never_added")));
    for (const char* bad : {"", "a-b", "a b", "\xc3\xa9t\xc3\xa9"})
        EXPECT_FALSE(CheckConstName(bad)) << bad;
    for (const char* good : {"_", "a1", "Z_9"})
        EXPECT_TRUE(CheckConstName(good)) << good;
}

TEST_F(Constants, StringConstantsAreCountedCopies)
{
    AddStringConstant("s", "text");
    KZRValue a, b;
    ASSERT_TRUE(Code_Constant_Find("s", &a));
    ASSERT_TRUE(Code_Constant_Find("s", &b));
    EXPECT_EQ(a.pRefString, b.pRefString);
    EXPECT_EQ(a.pRefString->m_refCount, 3); // the entry and the two copies
    // A later lookup into a value holding a string releases it first.
    ASSERT_TRUE(Code_Constant_Find("s", &a));
    EXPECT_EQ(b.pRefString->m_refCount, 3);
}

} // namespace
