// The script and timeline resource functions: their registration, script_execute's argument
// passing and its reports, and the timeline edits through the function table.
#include "ResourceFunctionsGame.h"

#include "core/ValueArray.h"
#include "gameloop/TimeLine.h"

namespace {

using namespace resource_tests;

// Script 0 is the one whose calls end up in g_RecordedCalls, and script slot 1 is empty. The first
// timeline has moments at steps 5 and 9, the second has none; the sizes and maxima below depend on
// these numbers.
const char* const kGame = R"({"header": {"projectName": "Scripts"},
    "scripts": [{"name": "scr_record", "code": 0}, null],
    "timelines": [{"name": "tl_walk", "moments": [{"step": 5, "code": 1}, {"step": 9, "code": 1}]},
                  {"name": "tl_empty", "moments": []}],
    "rooms": [{"name": "room0"}]})";

using ScriptResources = ResourceGame;

TEST_F(ScriptResources, ScriptsThenTimelinesInTableOrder)
{
    Load(kGame);
    // The -1 of script_execute stands for a free number of arguments; the tests below call it with
    // none up to twenty.
    ExpectConsecutive({
        {"script_name", 1, false},
        {"script_exists", 1, false},
        {"script_get_name", 1, false},
        {"script_get_text", 1, false},
        {"script_execute", -1, false},
    });
    ExpectConsecutive({
        {"timeline_name", 1, false},
        {"timeline_exists", 1, false},
        {"timeline_get_name", 1, false},
        {"timeline_add", 0, true},
        {"timeline_delete", 1, true},
        {"timeline_moment_clear", 2, true},
        {"timeline_clear", 1, true},
        {"timeline_moment_add", 3, true},
        {"timeline_moment_add_script", 3, true},
        {"timeline_size", 1, true},
        {"timeline_max_moment", 1, true},
    });
    // Only the order of the two groups is fixed here. Other rows may stand between them, which is
    // why they are checked as two separate runs.
    EXPECT_GT(IndexOf("timeline_name"), IndexOf("script_execute"));
    EXPECT_TRUE(SameFunction("script_name", "script_get_name"));
    EXPECT_TRUE(SameFunction("timeline_name", "timeline_get_name"));
}

TEST_F(ScriptResources, ScriptQueries)
{
    Load(kGame);
    EXPECT_EQ(Number("script_exists", {Num(0)}), 1);
    EXPECT_EQ(Number("script_exists", {Num(1)}), 0) << "an empty slot";
    EXPECT_EQ(TextResult(Call("script_get_name", {Num(0)})), "scr_record");
    // A name that cannot be found is the text <undefined>, while the text of a missing script is
    // an empty string.
    EXPECT_EQ(TextResult(Call("script_name", {Num(7)})), "<undefined>");
    EXPECT_EQ(TextResult(Call("script_get_text", {Num(7)})), "");
}

TEST_F(ScriptResources, ExecuteWithTwentyArgumentsPassesFifteen)
{
    Load(kGame);
    // The first value picks the script, so the loop adds 19 arguments for it, 10 up to 190.
    std::vector<KZRValue> args{Num(0)};
    for (int i = 1; i < 20; ++i)
        args.push_back(Num(i * 10));
    KZRValue result = Call("script_execute", args);
    ASSERT_EQ(g_RecordedCalls.size(), 1u);
    const SRecordedCall& call = g_RecordedCalls[0];
    // Of the 19 only the first 15 arrive; 160 to 190 are dropped without failing the call. The
    // script index is not among them, so args[0] is 10 and args[14] is 15 * 10 = 150.
    EXPECT_EQ(call.argc, 15);
    EXPECT_EQ(call.argumentCount, 15);
    ASSERT_EQ(call.args.size(), 15u);
    EXPECT_EQ(call.args[0].val, 10);
    EXPECT_EQ(call.args[14].val, 150);
    EXPECT_EQ(result.val, 15) << "the script's result";
    EXPECT_EQ(g_ArgumentCount, 0) << "restored after the call";
}

TEST_F(ScriptResources, ExecutePassesStringsAndArraysByReference)
{
    Load(kGame);
    KZRValue array;
    array.pRefArray = ARRAY_RefAlloc(&array);
    array.kind = KIND_ARRAY;
    KZRValue text = Str("abc");
    KZRValue none = OfKind(KIND_UNDEFINED);
    Call("script_execute", {Num(0), array, text, none});
    ASSERT_EQ(g_RecordedCalls.size(), 1u);
    const SRecordedCall& call = g_RecordedCalls[0];
    ASSERT_EQ(call.args.size(), 3u);
    // The script must get the same array and string objects as the caller, so the pointers are
    // compared and not the contents.
    EXPECT_EQ(call.args[0].pRefArray, array.pRefArray) << "shared, not copied";
    EXPECT_EQ(call.args[1].pRefString, text.pRefString);
    EXPECT_EQ(call.args[2].kind & KIND_MASK, (uint32_t)KIND_UNDEFINED);
    // The recorded arguments hold references of their own. They have to go first, or the counts
    // below would include them and not show whether the call gave back what it took.
    g_RecordedCalls.clear();
    EXPECT_EQ(array.pRefArray->m_refCount, 1) << "every reference the call took is given back";
    EXPECT_EQ(text.pRefString->m_refCount, 1);
}

// An owned pointer stays the caller's: the call's release of its argument copies must not
// delete it (ASan reports a double delete otherwise).
TEST_F(ScriptResources, ExecuteLeavesAnOwnedPointerWithTheCaller)
{
    struct COwned : COwnedObject {};
    Load(kGame);
    KZRValue script(0.0), owned;
    RV_SetPtr(&owned, new COwned());
    // The flag makes this value responsible for deleting the object. The script's copy must carry
    // the same pointer without the flag, otherwise two values would each delete it.
    owned.flags |= ERV_Owned;
    // Passed by address: a counted copy of an owned pointer would own it too.
    CallWith("script_execute", {&script, &owned});
    ASSERT_EQ(g_RecordedCalls.size(), 1u);
    EXPECT_EQ(g_RecordedCalls[0].args[0].ptr, owned.ptr);
    EXPECT_EQ(g_RecordedCalls[0].args[0].flags & ERV_Owned, 0);
    g_RecordedCalls.clear();
}

TEST_F(ScriptResources, ExecuteWithoutAScriptReportsAndLeavesTheResultUnset)
{
    Load(kGame);
    // Three ways to have no script: no argument at all, the empty slot 1, and a negative index
    // with a further argument behind it.
    for (const std::vector<KZRValue>& args : {std::vector<KZRValue>{}, {Num(1)}, {Num(-1), Num(4)}}) {
        // Made anew for each case, so the count of 1 holds for a single call and not for the sum
        // of the three.
        ShownErrors errors;
        KZRValue result = Call("script_execute", args);
        EXPECT_EQ(result.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED);
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_NE(errors.Text().find("Trying to execute non-existing script."), std::string::npos);
    }
    EXPECT_TRUE(g_RecordedCalls.empty());
}

TEST_F(ScriptResources, TimelineMoments)
{
    Load(kGame);
    EXPECT_EQ(Number("timeline_exists", {Num(0)}), 1);
    EXPECT_EQ(TextResult(Call("timeline_get_name", {Num(1)})), "tl_empty");
    EXPECT_EQ(Number("timeline_size", {Num(0)}), 2);
    EXPECT_EQ(Number("timeline_max_moment", {Num(0)}), 9);
    // An existing timeline without moments answers 0, a missing one -1, so a caller can tell them
    // apart.
    EXPECT_EQ(Number("timeline_max_moment", {Num(1)}), 0) << "no moments";
    EXPECT_EQ(Number("timeline_max_moment", {Num(5)}), -1) << "no timeline";
    EXPECT_EQ(Number("timeline_size", {Num(5)}), -1);

    // A step that has a moment changes it; another step adds one in order.
    Call("timeline_moment_add_script", {Num(0), Num(5), Num(0)});
    EXPECT_EQ(Number("timeline_size", {Num(0)}), 2);
    // Entry 0 is the moment at step 5. It came from the file with code and is now a script entry,
    // while the size stayed 2.
    EXPECT_EQ(TimeLine_Data(0)->GetEvent(0).m_kind, STimeLineEntry::SCRIPT);
    Call("timeline_moment_add_script", {Num(0), Num(7), Num(0)});
    EXPECT_EQ(Number("timeline_size", {Num(0)}), 3);
    // Step 7 goes between 5 and 9, so it is found at index 1 and the old last moment moves to
    // index 2.
    EXPECT_EQ(TimeLine_Data(0)->GetStep(1), 7);

    // Steps 5 and 7 remain, so the largest step falls from 9 to 7.
    Call("timeline_moment_clear", {Num(0), Num(9)});
    EXPECT_EQ(Number("timeline_max_moment", {Num(0)}), 7);
    Call("timeline_clear", {Num(0)});
    EXPECT_EQ(Number("timeline_size", {Num(0)}), 0);
    Call("timeline_moment_add_script", {Num(9), Num(1), Num(0)}); // no timeline: nothing
}

TEST_F(ScriptResources, TimelineAddDeleteAndTheDeprecatedAdd)
{
    Load(kGame);
    const double added = Number("timeline_add");
    EXPECT_EQ(added, 2);
    EXPECT_EQ(TextResult(Call("timeline_get_name", {Num(added)})), "__newtimeline2");
    // Deleting answers 1 the first time. The same index then answers 0 with an error, so the slot
    // no longer counts as a timeline.
    EXPECT_EQ(Number("timeline_delete", {Num(added)}), 1);
    {
        ShownErrors errors;
        EXPECT_EQ(Number("timeline_delete", {Num(added)}), 0);
        EXPECT_NE(errors.Text().find("Trying to delete non-existing timeline."), std::string::npos);
    }
    ErrorLines debug(dbg_csol);
    // The function stays registered but only writes its notice to the debug console: no moment
    // appears at step 3 and the size remains 2.
    KZRValue result = Call("timeline_moment_add", {Num(0), Num(3), Str("x = 1")});
    EXPECT_EQ(debug.Text(), "timeline_moment_add :: deprecated function\n");
    EXPECT_EQ(result.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(Number("timeline_size", {Num(0)}), 2);
}

} // namespace
