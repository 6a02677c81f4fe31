// The misc family in a running builder game: its registration, events on demand, external
// definitions and calls, debug output, alarms, the game speed and the stubs of this platform.
#include "GameplayGame.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "gameloop/Event.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/Run.h"
#include "gameplay/EventFunctions.h"
#include "render/Graphics.h"
#include "services/Steam.h"
#include "support/ErrorLines.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing::HasSubstr;

// The registered names from index first on.
std::vector<std::string> Names(int first = 0)
{
    std::vector<std::string> names;
    for (int i = first; i < the_numb; ++i)
        names.push_back(the_functions[i].name);
    return names;
}

TEST(MiscRegistration, NinetyFiveNamesOrSeventyFourWithoutTheExternalCalls)
{
    InitMiscFunctions();
    // The names are read from index 0, so the table must be empty at the start; for that reason
    // each registration here is followed by FINALIZE_Code_Function.
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 95u);
    const std::pair<int, const char*> at[] = {
        {0, "event_inherited"},       {3, "event_perform_object"},  {4, "external_define"},
        {24, "external_call8"},       {25, "window_handle"},        {27, "show_debug_message"},
        {30, "set_program_priority"}, {32, "alarm_set"},            {34, "variable_global_exists"},
        {40, "variable_instance_get_names"}, {41, "clipboard_has_text"}, {44, "date_current_datetime"},
        {92, "date_get_timezone"},    {93, "game_set_speed"},       {94, "game_get_speed"},
    };
    for (const auto& [index, name] : at)
        EXPECT_EQ(names[index], name) << index;
    EXPECT_EQ(the_functions[4].argumentCount, -1);
    EXPECT_TRUE(the_functions[4].flag);
    EXPECT_EQ(the_functions[94].argumentCount, 2);
    FINALIZE_Code_Function();

    // With this flag on, the external functions are left out. They fill 4 to 24, which is 21
    // names, so 95 becomes 74 and window_handle moves from 25 to 4.
    g_SteamWorkshop = true;
    InitMiscFunctions();
    g_SteamWorkshop = false;
    names = Names();
    EXPECT_EQ(names.size(), 74u);
    EXPECT_EQ(names[4], "window_handle");
    FINALIZE_Code_Function();
}

// obj_parent handles user events 0 and 1; obj_child (its child, one instance) handles user
// event 0 and the step.
const char* const kGame = R"({"header": {"projectName": "Misc"},
    "objects": [{"name": "obj_parent", "events": [{"type": "other", "sub": 10, "code": 0},
                                                  {"type": "other", "sub": 11, "code": 0}]},
                {"name": "obj_child", "parent": 0, "sprite": 0, "events": [{"type": "step", "code": 0},
                                                                           {"type": "other", "sub": 10, "code": 0}]}],
    "rooms": [{"name": "room0", "instances": [{"x": 4, "y": 8, "object": 1}]}]})";

class MiscFunctions : public GameplayGame {
protected:
    void SetUp() override
    {
        LoadGame(kGame);
        Begin();
        m_self = Instance_Find(100001);
        ASSERT_NE(m_self, nullptr);
        RoomsLog_Take();
    }
    // Runs a frame in whose step the instance runs body; the handlers the step ran, as
    // "object of the handler:event" in order.
    std::string InStep(const std::function<void(CInstance*)>& body)
    {
        std::string ran;
        // The step handler runs body and stays out of the result. The handlers that body sets off
        // run nested inside it, and each adds its entry before passing on, so a child's entry
        // comes before its parent's. ran and body are held by reference, hence the reset after the
        // frame.
        g_RoomsHook = [&](CInstance* self, int type, int sub) {
            if (type == EVENT_STEP && sub == EVENT_STEP_NORMAL) {
                body(self);
                return;
            }
            // Current_Object is the object that owns the running handler, not the object of the
            // instance, so an inherited handler is listed under the parent's name.
            ran += std::string(ran.empty() ? "" : " ") + Object_Name(Current_Object) + ":" + std::to_string(sub);
            // The child's user event 0 passes on to its parent's.
            if (type == EVENT_OTHER && sub == 10 && Current_Object == 1)
                GameCall(self, "event_inherited");
        };
        Frames(1);
        g_RoomsHook = nullptr;
        return ran;
    }
    CInstance* m_self = nullptr;
};

TEST_F(MiscFunctions, EventsOnDemandRunTheHandlerOfSelfsObjectOrItsAncestor)
{
    // User event n is sub-event 10 + n. For 0 the child's handler runs and passes on to the
    // parent's; the hook's test for object 1 keeps the parent's from passing on again. For 1 the
    // child has no handler, so the parent's runs alone.
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_user", {Num(0)}); }), "obj_child:10 obj_parent:10");
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_user", {Num(1)}); }), "obj_parent:11");
    // Adding 10 to the largest int would overflow, so such a number has to end up running nothing.
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_user", {Num(2147483647)}); }), "");
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_perform", {Num(EVENT_OTHER), Num(10)}); }),
              "obj_child:10 obj_parent:10");
    // Naming object 0 runs its handler on the child's instance and bypasses the child's own.
    // Object 9 does not exist, so the call after this one runs nothing.
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_perform_object", {Num(0), Num(EVENT_OTHER), Num(10)}); }),
              "obj_parent:10");
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_perform_object", {Num(9), Num(EVENT_OTHER), Num(10)}); }),
              "");
    // In the step handler, which the parent does not have, event_inherited does nothing.
    EXPECT_EQ(InStep([](CInstance* self) { GameCall(self, "event_inherited"); }), "");
}

TEST_F(MiscFunctions, AlarmsOfSelf)
{
    InStep([](CInstance* self) {
        GameCall(self, "alarm_set", {Num(3), Num(7)});
        // 12 is past the last alarm: setting it has no effect, and reading it answers -1, as
        // reading index -1 does.
        GameCall(self, "alarm_set", {Num(12), Num(5)});
        EXPECT_EQ(GameNumber(self, "alarm_get", {Num(3)}), 7);
        EXPECT_EQ(GameNumber(self, "alarm_get", {Num(12)}), -1);
        EXPECT_EQ(GameNumber(self, "alarm_get", {Num(-1)}), -1);
    });
    // Still the full 7 after the frame: an alarm set in the step is not counted down in that same
    // frame.
    EXPECT_EQ(m_self->GetTimer(3), 7);
    EXPECT_EQ(GameNumber(nullptr, "alarm_get", {Num(0)}), -1) << "no self";
}

TEST_F(MiscFunctions, GameSpeed)
{
    const double saved = g_GameTimer.m_frameRate;
    // Type 0 is frames per second and type 1 microseconds per frame, so a speed of 30 reads back
    // as 1000000 / 30, about 33333.3.
    GameCall(nullptr, "game_set_speed", {Num(30), Num(0)});
    EXPECT_EQ(GameNumber(nullptr, "game_get_speed", {Num(0)}), 30);
    EXPECT_DOUBLE_EQ(GameNumber(nullptr, "game_get_speed", {Num(1)}), 1000000.0 / 30);
    {
        KZErrorCapture errors;
        GameCall(nullptr, "game_set_speed", {Num(-1), Num(0)});
        // NaN is not less than zero, so a plain test for negative speeds would let it through; it
        // has to be refused as well and leave the speed at 30.
        GameCall(nullptr, "game_set_speed", {Num(NAN), Num(1)});
        EXPECT_EQ(errors.Count(), 2);
        EXPECT_STREQ(errors.Text(), "game_set_speed() - game time can't run backwards");
    }
    EXPECT_TRUE(Run_Running) << "not fatal";
    EXPECT_EQ(GameNumber(nullptr, "game_get_speed", {Num(0)}), 30) << "kept";
    // 1000000 / 16666 is about 60.0024, hence the tolerance.
    GameCall(nullptr, "game_set_speed", {Num(16666), Num(1)});
    EXPECT_NEAR(GameNumber(nullptr, "game_get_speed", {Num(0)}), 60, 0.01);
    GameCall(nullptr, "game_set_speed", {Num(45), Num(2)});
    EXPECT_NEAR(GameNumber(nullptr, "game_get_speed", {Num(0)}), 60, 0.01) << "an unknown type changes nothing";
    // Zero works even with the unknown type 2, so the type plays no part in stopping the game.
    // Both units then read 0, although the microseconds would otherwise need a division by the
    // rate.
    GameCall(nullptr, "game_set_speed", {Num(0), Num(2)});
    EXPECT_EQ(GameNumber(nullptr, "game_get_speed", {Num(0)}), 0);
    EXPECT_EQ(GameNumber(nullptr, "game_get_speed", {Num(1)}), 0);
    g_GameTimer.SetFrameRate(saved);
}

TEST_F(MiscFunctions, ExternalDefinitionsAreCheckedThenRefusedByTheCallLayer)
{
    auto define = [](std::vector<KZRValue> args) {
        KZErrorCapture errors;
        const double id = GameNumber(nullptr, "external_define", args);
        return std::make_pair(id, std::string(errors.Text()));
    };
    const std::vector<KZRValue> head = {Str("lib.dylib"), Str("fn"), Num(0), Num(0)};
    auto with = [&](std::vector<KZRValue> tail) {
        std::vector<KZRValue> args = head;
        args.insert(args.end(), tail.begin(), tail.end());
        return args;
    };
    // What follows the head is the argument count and then one type per argument. Here 17 is
    // followed by 17 types, so the count matches and it is the limit of 16 that refuses the
    // definition.
    std::vector<KZRValue> seventeen = {Num(17)};
    seventeen.resize(18, Num(0));
    // In order: a count without its types, no count at all, a negative count, too many arguments,
    // a string (type 1) among five arguments, and last a well-formed definition, which passes
    // these checks and is refused only afterwards.
    const struct {
        std::vector<KZRValue> args;
        const char* message;
    } cases[] = {
        {with({Num(2)}), "Wrong number of arguments to external_define()"},
        {{Str("lib"), Str("fn")}, "Wrong number of arguments to external_define()"},
        {with({Num(-1)}), "Wrong number of arguments to external_define()"},
        {with(seventeen), "DLL functions can have at most 16 arguments"},
        {with({Num(5), Num(0), Num(0), Num(1), Num(0), Num(0)}), "DLL functions with more than 4 arguments cannot have string arguments"},
        {with({Num(2), Num(1), Num(0)}), "Error defining an external function."},
    };
    for (const auto& c : cases) {
        const auto [id, text] = define(c.args);
        EXPECT_EQ(id, -1) << c.message;
        EXPECT_THAT(text, HasSubstr(c.message));
    }
    for (const auto& [name, args] : std::vector<std::pair<const char*, std::vector<KZRValue>>>{
             {"external_define0", {Str("lib"), Str("fn"), Num(0)}},
             {"external_define4", {Str("lib"), Str("fn"), Num(1), Num(0), Num(1), Num(0), Num(1)}},
             {"external_define8", {Str("lib"), Str("fn"), Num(0)}}}) {
        KZErrorCapture errors;
        EXPECT_EQ(GameNumber(nullptr, name, args), -1) << name;
        EXPECT_THAT(errors.Text(), HasSubstr("Error defining an external function.")) << name;
    }
    EXPECT_TRUE(Run_Running) << "none is fatal";

    // A negative id, such as a failed definition answers, gives -1. Id 0 gives 0 with or without
    // further arguments, and so does a call without an id.
    EXPECT_EQ(GameNumber(nullptr, "external_call", {Num(-1), Num(2)}), -1);
    EXPECT_EQ(GameNumber(nullptr, "external_call", {Num(0), Num(1), Num(2), Num(3)}), 0);
    EXPECT_EQ(GameNumber(nullptr, "external_call", {}), 0);
    EXPECT_EQ(GameNumber(nullptr, "external_call2", {Num(-3)}), -1);
    EXPECT_EQ(GameNumber(nullptr, "external_call8", {Num(0)}), 0);
    EXPECT_EQ(GameCall(nullptr, "external_free", {Str("lib")}).kind, (uint32_t)KIND_UNDEFINED);
}

TEST_F(MiscFunctions, DebugOutput)
{
    {
        ErrorLines out(rel_csol);
        // The text is printed as it stands: # makes no line break and %s is not read as a format.
        // The whole number prints without decimals, 1.5 with two.
        GameCall(nullptr, "show_debug_message", {Str("a#b %s")});
        GameCall(nullptr, "show_debug_message", {Num(12)});
        GameCall(nullptr, "show_debug_message", {Num(1.5)});
        EXPECT_EQ(out.Text(), "a#b %s\n12\n1.50\n");
        KZQSL_show_debug_message(Str("direct"));
        EXPECT_EQ(out.Text(), "a#b %s\n12\n1.50\ndirect\n");
    }
    {
        ErrorLines out(dbg_csol);
        GameCall(nullptr, "debug_event", {Str("DumpMemoryNow")});
        // Dump is only part of the event's name and prints nothing. The search below starts at
        // position 1 to pass over the first Total, so it would find a second one.
        GameCall(nullptr, "debug_event", {Str("Dump")});
        EXPECT_THAT(out.Text(), testing::StartsWith("Total memory used = "));
        EXPECT_EQ(out.Text().find("Total", 1), std::string::npos) << "only once";
    }
    // The overlay switches just the bit with value 2. The state after switching off is compared
    // with flags & ~2, because the bit may have been set before the test.
    const int flags = GraphicsPerf::ms_DisplayFlags;
    GameCall(nullptr, "show_debug_overlay", {Num(1)});
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags & 2, 2);
    GameCall(nullptr, "show_debug_overlay", {Num(0)});
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, flags & ~2);
    GraphicsPerf::ms_DisplayFlags = flags;
}

TEST_F(MiscFunctions, StubsAndWindowHandles)
{
    // A text is set first, so the undefined answers below show that the clipboard functions do
    // nothing, not merely that the clipboard is empty.
    GameCall(nullptr, "clipboard_set_text", {Str("export")});
    for (const char* name : {"clipboard_get_text", "clipboard_has_text"})
        EXPECT_EQ(GameCall(nullptr, name).kind, (uint32_t)KIND_UNDEFINED) << name;
    EXPECT_EQ(GameCall(nullptr, "set_program_priority", {Num(1)}).kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(GameCall(nullptr, "set_application_title", {Str("t")}).kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(GameCall(nullptr, "window_handle").kind, (uint32_t)KIND_PTR);
    EXPECT_EQ(GameCall(nullptr, "window_device").kind, (uint32_t)KIND_PTR);
}

} // namespace
