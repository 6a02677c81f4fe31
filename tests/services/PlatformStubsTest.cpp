// The stubs of services this platform does not have: their fixed results, their messages and
// their argument checks.
#include "ServicesCall.h"

#include "services/PushFunctions.h"
#include "support/Values.h"

namespace {

// Searches for a part of the collected text, for messages that carry more than the words a test
// cares about.
bool Shows(const KZErrorCapture& errors, const char* text)
{
    return std::string(errors.Text()).find(text) != std::string::npos;
}

} // namespace

TEST_F(ServicesFamily, AdSlotsOutsideZeroToFourAreRefused)
{
    // The cases sit on both sides of the limits: -1 and 5 are refused, 0 and 4 pass. For ads_move
    // the slot is the third argument, so the 10 and 20 before it are not held to the range.
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        bool refused;
    } cases[] = {
        {"ads_disable", {Num(5)}, true},
        {"ads_disable", {Num(-1)}, true},
        {"ads_disable", {Num(4)}, false},
        {"ads_disable", {Num(0)}, false},
        {"Zumo_DisableAds", {}, false}, // no argument: slot 0
        {"Zumo_DisableAds", {Num(9)}, true},
        {"ads_move", {Num(10), Num(20), Num(5)}, true},
        {"ads_move", {Num(10), Num(20), Num(4)}, false},
        {"ads_get_display_width", {Num(-3)}, true},
        {"ads_get_display_height", {Num(2)}, false},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        CallBuiltin(c.name, c.args);
        // A refusal is exactly one message. The slot is the last argument in each row, which is
        // why the failure text prints that one, or 0 for the call without arguments.
        EXPECT_EQ(errors.Count(), c.refused ? 1 : 0) << c.name << " " << Real(c.args.empty() ? Num(0) : c.args.back());
        if (c.refused) {
            EXPECT_TRUE(Shows(errors, "Illegal advertising slot number")) << errors.Text();
        }
    }
    KZErrorCapture errors;
    // A refused slot still gives a number, 0, so a script can go on calculating with it.
    // ads_disable gives undefined even for a valid slot.
    EXPECT_EQ(NumberOf(CallBuiltin("ads_get_display_width", {Num(7)})), 0.0);
    EXPECT_TRUE(IsUndefined(CallBuiltin("ads_disable", {Num(1)})));
}

TEST_F(ServicesFamily, AnalyticsPairsMustBeTextAndNumber)
{
    // The first argument is the event name and the pairs start after it. In the row with "left
    // over" one full pair, "k" and 1, is followed by a lone argument, which is not counted as
    // malformed.
    const struct {
        std::vector<KZRValue> args;
        bool malformed;
    } cases[] = {
        {{Str("e"), Num(3), Num(1)}, true},
        {{Str("e"), Str("k"), Str("v")}, true},
        {{Str("e"), Str("k"), Int32(1)}, true}, // only plain numbers count
        {{Str("e"), Str("k"), Num(1)}, false},
        {{Str("e"), Str("k"), Num(1), Str("left over")}, false},
        {{Str("e")}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        // The result is undefined whether or not the pairs are well formed; the message is the one
        // difference.
        EXPECT_TRUE(IsUndefined(CallBuiltin("analytics_event_ext", c.args)));
        EXPECT_EQ(errors.Count(), c.malformed ? 1 : 0) << c.args.size();
        if (c.malformed) {
            // Compares the whole text, so nothing may be added around the message.
            EXPECT_STREQ(errors.Text(), "malformed analytics parameter must be string, number pair");
        }
    }
}

TEST_F(ServicesFamily, StubsGiveTheirFixedResults)
{
    EXPECT_EQ(TextResult(CallBuiltin("facebook_status", {})), "IDLE");
    EXPECT_EQ(TextResult(CallBuiltin("facebook_user_id", {})), "");
    EXPECT_EQ(TextResult(CallBuiltin("extension_stubfunc_string", {})), "");
    EXPECT_EQ(NumberOf(CallBuiltin("extension_stubfunc_real", {})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("facebook_graph_request", {Str("a"), Str("b"), Num(1), Num(2)})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("os_check_permission", {Str("camera")})), 0.0);
    EXPECT_TRUE(IsUndefined(CallBuiltin("clickable_add", {Num(0), Num(0), Num(0), Str("u"), Num(0), Num(0)})));
    // The online save service answers a string without text.
    KZRValue saved = CallBuiltin("tombforgeLoad", {Str("slot")});
    // The kind is checked apart from the text, to tell a string without text from an undefined
    // result.
    EXPECT_EQ(RV_Kind(&saved), (uint32_t)KIND_STRING);
    EXPECT_EQ(TextOf(saved), "");
}

TEST_F(ServicesFamily, StubsReadTheirArgumentsWithTheReaders)
{
    KZErrorCapture errors;
    // A number stands where a text is wanted. The reader names the function and counts arguments
    // from 1 in its message.
    CallBuiltin("ads_event", {Num(5)});
    EXPECT_TRUE(Shows(errors, "ads_event argument 1 incorrect type (number) expecting a String")) << errors.Text();
    // Drops the message just checked, so the count below belongs to the next call alone.
    errors.Clear();
    // An argument the call does not pass is not read.
    CallBuiltin("facebook_send_invite", {Str("a"), Str("b")});
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

TEST_F(ServicesFamily, PhoneTilesWantOneTextOrWriteTheirUsage)
{
    // A well-formed call gets this line, a badly formed one gets the usage line of its own
    // function instead.
    const char* notSupported = "Windows Phone functionality not supported on this platform\n";
    EXPECT_EQ(Output([] { CallBuiltin("winphone_tile_title", {Str("t")}); }), notSupported);
    EXPECT_EQ(Output([] { CallBuiltin("winphone_tile_title", {Num(1)}); }),
              "incorrect arguments to winphone_tile_title( title )\n");
    EXPECT_EQ(Output([] { CallBuiltin("winphone_tile_front_image_wide", {Str("a"), Str("b")}); }),
              "incorrect arguments to winphone_tile_front_image_wide( filename )\n");
    // Unlike the title, the count doesn't check its argument: a text in place of a number still
    // gets the ordinary answer.
    EXPECT_EQ(Output([] { CallBuiltin("winphone_tile_count", {Str("not a number")}); }), notSupported);
    // Declared outside the lambdas, which capture it by reference, so one call yields both its
    // output and its result. Two stubs that write the same line can differ in the result:
    // undefined for the background colour, 0 for the wide content.
    KZRValue result;
    EXPECT_EQ(Output([&] { result = CallBuiltin("winphone_tile_background_colour", {Num(0)}); }), notSupported);
    EXPECT_TRUE(IsUndefined(result));
    EXPECT_EQ(Output([&] { result = CallBuiltin("winphone_tile_wide_content", {Num(0), Num(0)}); }), notSupported);
    EXPECT_EQ(NumberOf(result), 0.0);

    // Nine file names are the most the call takes, so these two lists stand on either side of the
    // limit.
    std::vector<KZRValue> nine(9, Str("f.png")), ten(10, Str("f.png"));
    EXPECT_EQ(Output([&] { CallBuiltin("winphone_tile_cycle_images", nine); }), notSupported);
    // Created after the accepted call, so the argument count error can come from the ten names
    // alone.
    KZErrorCapture errors;
    EXPECT_EQ(Output([&] { CallBuiltin("winphone_tile_cycle_images", ten); }),
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    EXPECT_TRUE(Shows(errors, "Illegal argument count"));
}

TEST_F(ServicesFamily, PushAndWindows8NamesAnswerWithoutAService)
{
    KZRValue result;
    // This call writes a message and gives 0, while the three below write nothing and give -1.
    EXPECT_EQ(Output([&] { result = CallBuiltin("push_local_notification", {Num(0), Num(10), Str("t"), Str("m")}); }),
              "Push notification functionality not supported on this platform\n");
    EXPECT_EQ(NumberOf(result), 0.0);
    for (const char* name :
         {"push_get_first_local_notification", "push_get_next_local_notification", "push_cancel_local_notification"})
        EXPECT_EQ(Output([&] { EXPECT_EQ(NumberOf(CallBuiltin(name, {Num(0)})), -1.0) << name; }), "");

    // Relies on the win8_ functions filling the table from index 373 to its end. Functions
    // registered after them, or a shift in the order before them, require a new start index.
    for (int i = 373; i < the_numb; ++i) {
        const char* name = the_functions[i].name;
        // rfind from position 0 can match at the very start alone, which makes it a prefix test.
        // The assertion stops the loop before a function of another family is called with made-up
        // arguments.
        ASSERT_EQ(std::string(name).rfind("win8_", 0), 0u) << name;
        // Each name is called without arguments and with a mixed pair; the same answer to both
        // shows that neither their number nor their kind matters.
        for (const std::vector<KZRValue>& args : {std::vector<KZRValue>{}, std::vector<KZRValue>{Str("x"), Num(1)}}) {
            EXPECT_EQ(Output([&] { result = CallBuiltin(name, args); }), "Windows8 functionality not supported\n");
            EXPECT_EQ(NumberOf(result), 0.0) << name;
        }
    }
}

TEST(PushQueue, EventsLieNewestFirstAndStayUndelivered)
{
    // The queue may already hold events, so the end of the chain is compared with this saved head
    // and not with null.
    SPushNotificationEvent* before = g_pPushHead;
    EXPECT_EQ(Output([] {
                  Push_SendEvent(true, (ePushEventType)3, "first");
                  Push_SendEvent(false, (ePushEventType)4, "second");
              }),
              "Queue PushEvent: type=3\nQueue PushEvent: type=4\n");
    // Called between queueing and checking to show that dispatching leaves the list as it was:
    // both events must still be linked below.
    Push_DispatchEvents();
    ASSERT_NE(g_pPushHead, nullptr);
    // Each event is put in front of the old head, giving the chain second, first, then whatever
    // was there before.
    EXPECT_STREQ(g_pPushHead->m_pText, "second");
    EXPECT_EQ(g_pPushHead->m_flag, 0);
    ASSERT_NE(g_pPushHead->m_pNext, nullptr);
    EXPECT_STREQ(g_pPushHead->m_pNext->m_pText, "first");
    EXPECT_EQ(g_pPushHead->m_pNext->m_type, (ePushEventType)3);
    EXPECT_EQ(g_pPushHead->m_pNext->m_pNext, before);
}
