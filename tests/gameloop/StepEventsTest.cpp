// The event passes of the step on a hand-made world: asynchronous events (handlers run
// without the data-structure lock, maps are destroyed, receiving records raise progress),
// outside room once per exit and the room-edge rule of intersect boundary, timelines, and
// the deferred depth changes.
#include "GameWorld.h"

#include "assets/Sprite.h"
#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameloop/MainLoop.h"
#include "gameloop/StepEvents.h"
#include "platform/HttpRequest.h"
#include "rooms/RoomView.h"
#include "support/Values.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Entries stand in call order, so comparing the log also checks the order of handlers. Tests that
// run several passes clear it before each pass.
std::vector<std::string> s_log;

void qsl_Log(CInstance* self, CInstance*)
{
    // The type and number come from the current-event globals, so an entry also shows what the
    // pass set there. "7.0:100001" is event type 7, number 0, run for instance 100001.
    s_log.push_back(std::to_string(Current_Event_Type) + "." + std::to_string(Current_Event_Number) + ":" +
                    std::to_string(self->i_id));
}

// The async handler: notes the map it was given and whether another thread can take the
// data-structure lock meanwhile (it cannot while this thread holds it).
std::vector<int> s_maps;
// One "status/sizeDownloaded" pair for each handler call. A "-" in either half means that the map
// or the key was not found.
std::vector<std::string> s_status;
int s_lockFree = 0;

// The lock is held only until this returns. That matters to the caller: a lock still held by the
// handler itself would make its own lock test fail.
std::string Entry(int map, const char* key)
{
    DS_AutoMutex lock;
    CDS_Map* m = GetDsMap(map);
    KZRValue k = Str(key);
    MapStore* e = m ? m->Find(&k) : nullptr;
    return e ? std::to_string((int)REAL_RValue(&e->m_value)) : "-";
}

void qsl_Async(CInstance*, CInstance*)
{
    s_maps.push_back(g_HTTP_AsyncLoad);
    // The values are copied to text here because the map is gone once the pass is over; afterwards
    // only its id can be checked.
    s_status.push_back(Entry(g_HTTP_AsyncLoad, "status") + "/" + Entry(g_HTTP_AsyncLoad, "sizeDownloaded"));
    // The flag outlives this handler: a thread that has to wait for the lock sets it later.
    auto taken = std::make_shared<std::atomic<bool>>(false);
    // Detached, not joined: if the pass held the lock, a join would wait for a thread that is
    // itself waiting for this one, and the test would hang instead of failing.
    std::thread([taken] {
        DS_AutoMutex lock;
        *taken = true;
    }).detach();
    // A handler counts only when the flag was seen set before the wait gave up.
    s_lockFree += WaitUntil([taken] { return taken->load(); }, [] { std::this_thread::yield(); }) ? 1 : 0;
}

int s_cleanups = 0;
void Cleanup(HTTP_REQ_CONTEXT*) { ++s_cleanups; }

// Makes a map but returns 40, for which no handler is expected to run. The map's id is noted here
// because no handler will note it, and the test still needs it to check that the map is destroyed.
int ResultBelow60(HTTP_REQ_CONTEXT*, void*, int* map)
{
    *map = CreateDsMap(1, "x", 1.0, (const char*)nullptr);
    s_maps.push_back(*map);
    return 40;
}

class StepEvents : public GameWorld {
protected:
    // The logs and counters are globals that outlive the fixture, so each test has to start by
    // emptying them.
    void SetUp() override
    {
        GameWorld::SetUp();
        s_log.clear();
        s_maps.clear();
        s_status.clear();
        s_lockFree = s_cleanups = 0;
    }
    void TearDown() override
    {
        // Tests may leave records in the global list. The head moves on before the delete, because
        // the next pointer is read from the record being freed.
        while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
            g_pHttpHead = r->m_pNext;
            delete r;
        }
        GameWorld::TearDown();
    }
};

TEST_F(StepEvents, AsyncHandlersRunWithoutTheLockAndTheirMapsAreDestroyed)
{
    int obj = MakeObject();
    AddHandler(obj, EVENT_OTHER, 62, 0, qsl_Async);
    Create_Object_Lists();
    m_room.AddInstance(0, 0, obj);

    // Four records, one for each way through the pass: still receiving, complete with a handler,
    // complete with a result below 60, and complete but inactive. The test never links them
    // itself; the checks at the end rely on construction putting them in the list in this order.
    auto* receiving = new HTTP_REQ_CONTEXT("http://a", 0, HttpCreateUpdateMap, Cleanup, nullptr, true);
    receiving->m_State = HTTP_STATE_RECEIVING;
    receiving->m_BytesReceived = 7;
    auto* done = new HTTP_REQ_CONTEXT("http://b", 0, HttpCreateUpdateMap, Cleanup, nullptr, true);
    done->m_State = HTTP_STATE_COMPLETE;
    auto* quiet = new HTTP_REQ_CONTEXT("http://c", 0, ResultBelow60, Cleanup, nullptr, true);
    quiet->m_State = HTTP_STATE_COMPLETE;
    auto* inactive = new HTTP_REQ_CONTEXT("http://d", 0, HttpCreateUpdateMap, Cleanup, nullptr, true);
    inactive->m_State = HTTP_STATE_COMPLETE;
    inactive->m_Active = 0;

    HandleAsyncEvents();
    // The two runs belong to the receiving and the done record. The quiet one returns 40 and the
    // inactive one is passed over.
    EXPECT_EQ(s_lockFree, 2) << "both handlers ran while another thread could take the lock";
    EXPECT_EQ(s_status, (std::vector<std::string>{"1/7", "1/0"})) << "progress first, in list order";
    // Cleanup runs for the two records that leave the list, done and quiet.
    EXPECT_EQ(s_cleanups, 2);
    // Two maps were noted by the handler and one by ResultBelow60.
    EXPECT_EQ(s_maps.size(), 3u);
    for (int map : s_maps)
        EXPECT_EQ(GetDsMap(map), nullptr) << "map " << map;
    // The global names a map only while a handler runs; afterwards it is back to -1.
    EXPECT_EQ(g_HTTP_AsyncLoad, -1);
    ASSERT_EQ(g_pHttpHead, receiving) << "the receiving and inactive records stay";
    EXPECT_EQ(receiving->m_pNext, inactive);
    EXPECT_EQ(inactive->m_pNext, nullptr);
}

TEST_F(StepEvents, OutsideRoomRunsOncePerExitAndTheEdgeCountsAsInside)
{
    int obj = MakeObject();
    AddHandler(obj, EVENT_OTHER, 0, 0, qsl_Log);
    AddHandler(obj, EVENT_OTHER, 1, 1, qsl_Log);
    Create_Object_Lists();
    m_room.m_width = 100;
    m_room.m_height = 50;
    // The instance has no sprite, so its position alone decides whether it is outside.
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    // x per step, and what the two events say: outside once per exit, boundary while across.
    const struct {
        float x;
        const char* log;
    } steps[] = {{0, ""}, {100, ""}, {101, "7.0:100001 7.1:100001 "}, {150, "7.1:100001 "}, {50, ""},
                 {-1, "7.0:100001 7.1:100001 "}};
    // The rows share one instance and depend on their order, since whether it was already outside
    // carries over. At 101 it has just left, so both events run; at 150 it is still out, so only
    // the boundary event runs; 50 brings it back in, and so -1 counts as a new exit.
    for (const auto& s : steps) {
        inst->SetPosition(s.x, 10);
        s_log.clear();
        HandleOther();
        std::string log;
        for (const std::string& l : s_log)
            log += l + " ";
        EXPECT_EQ(log, s.log) << "x = " << s.x;
    }
}

TEST_F(StepEvents, ViewEventsTestTheViewsAreaAndItsRotation)
{
    // Numbers 40 and 50 are the outside and boundary events of view 0, the view set up below.
    int obj = MakeObject();
    AddHandler(obj, EVENT_OTHER, 40, 0, qsl_Log);
    AddHandler(obj, EVENT_OTHER, 50, 1, qsl_Log);
    Create_Object_Lists();
    int sprite = Sprite_AddEmpty();
    m_room.m_enableViews = true;
    CViewWZ* view = m_room.m_views[0];
    view->m_visible = true;
    view->m_wview = view->m_hview = 100.0f;
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    // The box of an instance with a sprite is its position here; without one its point counts.
    const struct {
        float angle, x, y;
        bool shape;
        const char* log;
    } cases[] = {
        {0, 150, 50, false, "7.40 "}, {0, 50, 50, false, ""}, {0, 100, 50, true, "7.50 "}, {0, 50, 50, true, ""},
        {45, 5, 5, false, "7.40 "},   {45, 50, 50, false, ""}, {45, 5, 5, true, "7.40 "},  {45, 50, 50, true, ""},
    };
    // The view is 100 by 100 with its centre at (50, 50). The point (5, 5) lies about 64 from the
    // centre along the diagonal. Unrotated it is inside, but at 45 degrees that diagonal meets a
    // side after 50, so the point is outside. The centre itself stays inside at either angle.
    for (const auto& c : cases) {
        view->m_angle = c.angle;
        inst->SetSpriteIndex(c.shape ? sprite : -1);
        inst->SetPosition(c.x, c.y);
        s_log.clear();
        HandleOther();
        std::string log;
        // Cuts off the instance id: "7.40:100001" becomes "7.40".
        for (const std::string& l : s_log)
            log += l.substr(0, l.find(':')) + " ";
        EXPECT_EQ(log, c.log) << c.angle << " " << c.x << "," << c.y << " shape " << c.shape;
    }
    Sprite_Init();
}

TEST_F(StepEvents, ATimelineRunsTheMomentsItPassesAndLoops)
{
    int obj = MakeObject();
    Create_Object_Lists();
    int tl = TimeLine_Add();
    // Code entry 0 is the logger, and both moments below are given code index 0.
    m_code[0].function = qsl_Log;
    for (int step : {0, 2}) {
        TimeLine_Data(tl)->AddMoment(step);
        CEvent* ev = TimeLine_Data(tl)->GetEvent(TimeLine_Data(tl)->Find(step)).m_pEvent;
        // The moment's event gets its code by hand here and is marked as defined, in place of what
        // a loaded game would supply.
        ev->m_pCode = new CCode(0, false);
        ev->m_defined = true;
    }
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    inst->i_timelineindex = tl;
    inst->i_timelinerunning = true;
    inst->i_timelineloop = true;
    std::string steps;
    for (int i = 0; i < 5; ++i) {
        s_log.clear();
        HandleTimeLine();
        steps += (s_log.empty() ? std::string("-") : s_log[0]) + " ";
    }
    // Moments at 0 and 2 at speed 1: positions 0, 1, 2, then 3 is past the last moment and
    // loops to 0.
    EXPECT_EQ(steps, "100000.0:100001 - 100000.2:100001 100000.0:100001 - ");
    // Pass 1 runs moment 0 and leaves position 1, pass 2 runs nothing, pass 3 runs moment 2, pass
    // 4 has looped and runs moment 0 again, and pass 5 runs nothing and ends at 2.
    EXPECT_FLOAT_EQ(inst->i_timelineposition, 2.0f);
}

TEST_F(StepEvents, DepthChangesMoveEachInstanceOnceBehindItsEquals)
{
    int obj = MakeObject();
    CInstance* a = m_room.AddInstance(0, 0, 5, obj);
    CInstance* b = m_room.AddInstance(0, 0, 5, obj);
    CInstance* c = m_room.AddInstance(0, 0, 9, obj);
    c->i_depth = 5.0f;
    // Queued twice on purpose: the instance must still appear once in the list, and the count must
    // stay 3.
    g_InstanceChangeDepth.Add(c);
    g_InstanceChangeDepth.Add(c);
    // The depth does not change, yet being queued is enough to move the instance behind the others
    // of depth 5. First c goes behind a and b, then a goes behind c, which gives b, c, a.
    a->i_depth = 5.0f;
    g_InstanceChangeDepth.Add(a);
    UpdateActiveLists();
    std::vector<CInstance*> order;
    for (CInstance* i = m_room.m_Active.m_pFirst; i; i = i->i_next)
        order.push_back(i);
    EXPECT_EQ(order, (std::vector<CInstance*>{b, c, a}));
    EXPECT_EQ(m_room.m_Active.m_Count, 3);
    // The pass empties the queue, so the next step does not repeat the moves.
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0);
}

} // namespace
