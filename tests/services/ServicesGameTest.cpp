// The platform-service module in a running game built with the data-file builder: the
// export's platform branch, the read-only platform variables, the one-step pause flag, and the
// script callback queue drained by the async pass.
#include "ServicesProject.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "core/Errors.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/GameLoader.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "rooms/Room.h"
#include "services/PlatformHooks.h"
#include "services/QSLCallbacks.h"
#include "services/ZumoFunctions.h"
#include "support/Values.h"
#include "support/WaitUntil.h"

#include <future>
#include <thread>

namespace {

// Loads a small game whose code is the compiled test project, runs frames by hand and checks what
// the project logged. SetUp loads, prepares and starts the run, so the create event has already
// logged when a test body begins; tests that look at later entries empty the log first. Callbacks
// go through one global queue: Post adds a script call, and ProcessQSLCallbacks, called directly
// or within a frame, takes it out again. The pause flags, the hook and the queue are globals
// shared between tests, so they are reset by hand.
constexpr int SCR_FAIL = 0;
// Script indices count positions in the scripts list of GAME, not code entries: scr_log is script
// 1 but code 3.
constexpr int SCR_LOG = 1;
constexpr int SCR_HOOK = 2;

// The code numbers index the project's binding table, so the two have to change together.
const char* const GAME = R"({
  "header": { "projectName": "Services" },
  "scripts": [ { "name": "scr_fail", "code": 2 }, { "name": "scr_log", "code": 3 }, { "name": "scr_hook", "code": 4 } ],
  "objects": [ { "name": "obj_export", "events": [ { "type": "create", "code": 0 }, { "type": "step", "code": 1 } ] } ],
  "rooms": [ { "name": "room0", "instances": [ { "x": 0, "y": 0, "object": 0 } ] } ]
})";

class ServicesGame : public testing::Test {
protected:
    void SetUp() override
    {
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(GAME), out, ServicesProject_InitLLVM)) << out;
        // Set only once the load succeeded, so TearDown does not unload a game that was never
        // there when the assertion above ends SetUp early.
        m_loaded = true;
        ASSERT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
        Run_Start();
    }
    void TearDown() override
    {
        g_OSPauseEventRaised = g_OSPauseEvent = false;
        if (!m_loaded)
            return;
        EndAndUnloadGame();
    }
    // Runs n frames with standard output captured; the output.
    static std::string Frames(int n)
    {
        testing::internal::CaptureStdout();
        // Fewer than n frames run when the game stops by itself.
        for (int i = 0; i < n && Run_Running; ++i)
            MainLoop_Process();
        return testing::internal::GetCapturedStdout();
    }
    // Forgets the callback queue, as before the first post of a run.
    static void ForgetQueue()
    {
        // A negative index means that no queue exists; the next post then creates one.
        if (g_QSLCallbackQueue >= 0)
            DS_DestroyQueue(g_QSLCallbackQueue);
        g_QSLCallbackQueue = -1;
    }
    static void Post(int script, std::vector<KZRValue> args)
    {
        QSLCallback(script, (int)args.size(), args.data());
    }

    bool m_loaded = false;
};

bool Contains(const std::string& s, const char* text) { return s.find(text) != std::string::npos; }

} // namespace

TEST_F(ServicesGame, ExportTakesTheNotWindowsBranchAndReadsTheConfiguration)
{
    // This text comes from the create event during Run_Start; no step has run yet, so there is no
    // "paused" entry.
    EXPECT_EQ(ServicesLog_Take(), "not windows; config Default");

    // The room holds a single instance, so the first active one is obj_export's.
    CInstance* inst = Run_Room->m_Active.m_pFirst;
    ASSERT_NE(inst, nullptr);
    auto* self = (KZObjectBase*)inst;
    const struct {
        const char* name;
        double value;
    } variables[] = {
        {"os_type", 1}, {"os_device", -1}, {"os_browser", -1}, {"os_version", GetVersionM()},
        {"browser_width", GetBrowserWidthM()}, {"browser_height", GetBrowserHeightM()},
    };
    for (const auto& v : variables) {
        int id = Variable_BuiltIn_Find(v.name);
        ASSERT_GE(id, 0) << v.name;
        KZRValue value;
        ASSERT_TRUE(Variable_GetValue_Direct(self, id, ARRAY_INDEX_NONE, &value)) << v.name;
        EXPECT_EQ(RV_Kind(&value), (uint32_t)KIND_NUMBER) << v.name;
        EXPECT_EQ(Real(value), v.value) << v.name;
        // Read-only: an assignment is refused and changes nothing.
        KZRValue zero = Num(0);
        EXPECT_FALSE(Variable_SetValue_Direct(self, id, ARRAY_INDEX_NONE, &zero)) << v.name;
        ASSERT_TRUE(Variable_GetValue_Direct(self, id, ARRAY_INDEX_NONE, &value));
        EXPECT_EQ(Real(value), v.value) << v.name;
    }
    EXPECT_GT(GetVersionM(), 0.0);
}

TEST_F(ServicesGame, PauseNoticeLastsExactlyOneStep)
{
    // Drops the create event's entries, leaving one step's entry for each take below.
    ServicesLog_Take();
    RaiseOSPauseEvent();
    std::string out = Frames(1);
    EXPECT_EQ(ServicesLog_Take(), "paused 1");
    EXPECT_TRUE(Contains(out, "Pause event has been registered for this frame\n")) << out;
    EXPECT_FALSE(Contains(out, "unregistered")) << out;

    out = Frames(1);
    EXPECT_EQ(ServicesLog_Take(), "paused 0");
    EXPECT_TRUE(Contains(out, "Pause event has been unregistered\n")) << out;

    out = Frames(1);
    EXPECT_EQ(ServicesLog_Take(), "paused 0");
    EXPECT_FALSE(Contains(out, "Pause event")) << out;
}

TEST_F(ServicesGame, ResumeNoticeClearsThePauseAndLetsTheRunStep)
{
    RaiseOSPauseEvent_Metro(true);
    EXPECT_TRUE(g_OSPauseEventRaised);
    // Set by hand so that the resume notice has something to clear.
    Run_Paused = true;
    RaiseOSPauseEvent_Metro(false);
    EXPECT_FALSE(g_OSPauseEventRaised);
    EXPECT_FALSE(g_OSPauseEvent);
    EXPECT_FALSE(Run_Paused);
}

TEST_F(ServicesGame, CallbacksRunInPostingOrderAndAScriptErrorIsNotFatal)
{
    ForgetQueue();
    // Draining without a queue must not create one, so both the index and the number of queues
    // stay as they were.
    const int queues = Function_Data_Structures::queuenumb;
    ProcessQSLCallbacks();
    EXPECT_EQ(g_QSLCallbackQueue, -1);
    EXPECT_EQ(Function_Data_Structures::queuenumb, queues);

    ServicesLog_Take();
    Post(SCR_FAIL, {});
    // 1099511627776 is 2 to the power of 40, too large for 32 bits, so a narrowed value would show
    // in the log. The integer and boolean kinds are expected to arrive as plain numbers.
    Post(SCR_LOG, {Str("a"), Int32(7), Int64(1099511627776), Bool(1), Num(2.5)});
    Post(SCR_LOG, {});
    EXPECT_GE(g_QSLCallbackQueue, 0);

    const bool noWindow = g_fNoErrorWindow;
    g_fNoErrorWindow = true;
    std::string out = Frames(1);
    g_fNoErrorWindow = noWindow;
    // The error mark is global; it is read and cleared before the checks so that it does not leak
    // into later tests.
    const bool shown = Display_Error_Occurred;
    Display_Error_Occurred = false;

    // The async pass comes after the step event; the callbacks run with no self.
    EXPECT_EQ(ServicesLog_Take(),
              "paused 0; fail; log string:a number:7 number:1099511627776 number:1 number:2.50; log");
    EXPECT_TRUE(Contains(out, "ERROR!!! :: ")) << out;
    EXPECT_TRUE(Contains(out, "callback went wrong")) << out;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(aborterror);
    EXPECT_TRUE(Run_Running);
    // No room change is pending, so the script error has not asked the game to end.
    EXPECT_EQ(New_Room, -1);
    EXPECT_EQ(DsQueueSize(g_QSLCallbackQueue), 0);
}

TEST_F(ServicesGame, APostDuringTheDrainRunsInTheSameDrainAndNeverWaits)
{
    ServicesLog_Take();
    // The hook runs in the middle of the drain and waits for another thread's post. If the drain
    // held a lock while running scripts, that post could not finish and the log would say
    // "blocked" after the time limit.
    g_ServicesScriptHook = [] {
        std::promise<void> done;
        std::future<void> posted = done.get_future();
        std::thread poster([&done] {
            KZRValue text = Str("from thread");
            QSLCallback(SCR_LOG, 1, &text);
            done.set_value();
        });
        g_ServicesLog.push_back(posted.wait_for(kWaitBound) == std::future_status::ready ? "posted" : "blocked");
        KZRValue text = Str("from script");
        QSLCallback(SCR_LOG, 1, &text);
        // Joined after the drain when the poster was blocked, so a failure cannot hang the test.
        poster.detach();
    };
    // The one queued call leads to both later log entries within a single drain, in the order they
    // were posted.
    Post(SCR_HOOK, {});
    ProcessQSLCallbacks();
    g_ServicesScriptHook = nullptr;
    EXPECT_EQ(ServicesLog_Take(), "hook; posted; log string:from thread; log string:from script");
}

TEST_F(ServicesGame, ABrokenQueueEndsTheDrainWithoutReadingPastIt)
{
    ServicesLog_Take();
    // Values that are no script index are skipped; a count promising more values than the
    // queue holds drops the rest.
    ForgetQueue();
    Post(SCR_LOG, {});
    // Two stray values where a script index is expected: a text, and the number -1.
    DsQueueEnqueue(g_QSLCallbackQueue, 2, 0.0, "junk", -1.0, (const char*)nullptr);
    Post(SCR_LOG, {Str("ok")});
    // Three values: script 1, a count of 3, and a single argument. Two promised arguments are
    // missing, so this call must not appear in the log.
    DsQueueEnqueue(g_QSLCallbackQueue, 3, (double)SCR_LOG, (const char*)nullptr, 3.0, (const char*)nullptr, 0.0, "x");
    ProcessQSLCallbacks();
    EXPECT_EQ(ServicesLog_Take(), "log; log string:ok");
    EXPECT_EQ(DsQueueSize(g_QSLCallbackQueue), 0);

    // A script that destroys the queue ends the drain; the next post makes a new one.
    g_ServicesScriptHook = [] { DS_DestroyQueue(g_QSLCallbackQueue); };
    Post(SCR_HOOK, {});
    // Queued behind the call that destroys the queue, so it is lost with it.
    Post(SCR_LOG, {Str("never")});
    ProcessQSLCallbacks();
    g_ServicesScriptHook = nullptr;
    EXPECT_EQ(ServicesLog_Take(), "hook");
    // The test does not reset the queue index here; the post itself has to notice that the old
    // queue is gone.
    Post(SCR_LOG, {Str("again")});
    ProcessQSLCallbacks();
    EXPECT_EQ(ServicesLog_Take(), "log string:again");
}
