// The id tables, the id check shared by the script functions, ds_exists, ds_set_precision and
// the data-structure lock.
#include "ContainerTestSupport.h"
#include "containers/DsHelpers.h"
#include "containers/functions/DsFunctions.h"
#include "core/Functions.h"
#include "core/Errors.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// The id tables are shared by the whole process, so they are emptied before each test, which lets
// the tests expect ids from 0, and again afterwards so nothing is left for the next one.
class DsTables : public testing::Test {
protected:
    void SetUp() override { DestroyAllContainers(); }
    void TearDown() override { DestroyAllContainers(); }
};

} // namespace

TEST_F(DsTables, TheLowestFreedIdIsReusedFirst)
{
    EXPECT_EQ(DS_AddList(new CDS_List()), 0);
    EXPECT_EQ(DS_AddList(new CDS_List()), 1);
    EXPECT_EQ(DS_AddList(new CDS_List()), 2);
    EXPECT_TRUE(DS_DestroyList(1));
    // Destroying a free id reports false and must not free it twice. The hole at 1 is then filled
    // before the table goes on to 3.
    EXPECT_FALSE(DS_DestroyList(1));
    EXPECT_EQ(DS_GetList(1), nullptr);
    EXPECT_EQ(DS_AddList(new CDS_List()), 1);
    EXPECT_EQ(DS_AddList(new CDS_List()), 3);

    // Each kind has its own ids.
    EXPECT_EQ(DS_AddMap(new CDS_Map()), 0);
    EXPECT_NE((void*)DS_GetMap(0), (void*)DS_GetList(0));
    EXPECT_EQ(DS_AddGrid(new CDS_Grid(1, 1)), 0);
    EXPECT_EQ(DS_AddStack(new CDS_Stack()), 0);
    EXPECT_EQ(DS_AddQueue(new CDS_Queue()), 0);
    EXPECT_EQ(DS_AddPriority(new CDS_Priority()), 0);
}

TEST_F(DsTables, TablesGrowBy16AndIdsStayStable)
{
    std::vector<CDS_Stack*> stacks;
    // 17 is one more than the first block of 16 slots, so the last add forces the growth to 32.
    // The pointers must keep their positions across it.
    for (int i = 0; i < 17; ++i) {
        stacks.push_back(new CDS_Stack());
        EXPECT_EQ(DS_AddStack(stacks.back()), i);
    }
    EXPECT_EQ(Function_Data_Structures::thestacks.m_capacity, 32);
    int32_t count = 0;
    CDS_Stack** slots = GetTheStacks(count);
    EXPECT_EQ(count, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(slots[i], stacks[i]);
}

TEST_F(DsTables, FreedIdsComeBackLowestFirstWhateverTheOrderTheyWereFreed)
{
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(DS_AddQueue(new CDS_Queue()), i);
    // Id 5 is freed twice on purpose. The second call must not record another free slot, or two
    // queues would later share id 5.
    for (int id : {31, 5, 17, 0, 39, 6, 22, 5})
        DS_DestroyQueue(id);
    // Freed and taken again in between: a freed id is handed out once.
    EXPECT_EQ(DS_AddQueue(new CDS_Queue()), 0);
    DS_DestroyQueue(3);
    // The seven holes come first in ascending order, with 3 ahead although it was freed last. Only
    // then do the new ids 40 and 41 follow.
    for (int expected : {3, 5, 6, 17, 22, 31, 39, 40, 41})
        EXPECT_EQ(DS_AddQueue(new CDS_Queue()), expected);
    EXPECT_EQ(Function_Data_Structures::queuenumb, 42);

    // Every id of a large table freed: they are reused from 0 up, the table not grown.
    const int32_t capacity = Function_Data_Structures::thequeues.m_capacity;
    DestroyAllContainers();
    for (int i = 0; i < 42; ++i)
        ASSERT_EQ(DS_AddQueue(new CDS_Queue()), i);
    EXPECT_EQ(Function_Data_Structures::thequeues.m_capacity, capacity);
}

TEST_F(DsTables, ExistsAndTheScriptFunctions)
{
    const int list = DS_AddList(new CDS_List());
    const int grid = DS_AddGrid(new CDS_Grid(1, 1));
    DS_AddGrid(new CDS_Grid(1, 1));
    DS_AddGrid(new CDS_Grid(1, 1));
    EXPECT_TRUE(DS_Exists(list, DS_TYPE_LIST));
    EXPECT_FALSE(DS_Exists(list, DS_TYPE_MAP));
    EXPECT_FALSE(DS_Exists(list, 7));
    EXPECT_FALSE(DS_Exists(-1, DS_TYPE_LIST));
    // This destroys grid 0, while list 0 has the same number and is a separate container.
    DS_DestroyGrid(grid);
    EXPECT_FALSE(DS_Exists(grid, DS_TYPE_GRID));

    KZRValue result;
    // Grids 1 and 2 are still alive and 3 was never made, so rounding 2.9 up would give 0 here.
    RValue args[2] = {Num(2.9), Num(DS_TYPE_GRID)};
    F_DsExists(result, nullptr, nullptr, 2, args);
    EXPECT_EQ(Real(result), 1.0) << "an id of 2.9 reads as 2";
    args[0] = Num(grid);
    F_DsExists(result, nullptr, nullptr, 2, args);
    EXPECT_EQ(Real(result), 0.0);

    PrecisionGuard guard;
    RValue prec = Num(-0.5);
    F_DsSetPrecision(result, nullptr, nullptr, 1, &prec);
    EXPECT_EQ(theprec, 0.5);

    KZErrorCapture errors;
    DS_ReportInvalidId();
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("Data structure with index does not exist."), std::string::npos);
}

// The lock exists once the families are registered at start-up, before any other thread runs.
TEST(DsStartUp, RegisteringTheFamiliesCreatesTheLock)
{
    // The step from no lock to a lock happens once per process, so it can't be observed after
    // another test has called DS_InitMutex.
    if (g_DsMutex)
        GTEST_SKIP() << "an earlier test in this process made the lock";
    InitDataStructuresFunctions();
    EXPECT_NE(g_DsMutex, nullptr);
    FINALIZE_Code_Function();
}

TEST_F(DsTables, TheLockIsRecursiveAndGuardsIdsAcrossThreads)
{
    DS_InitMutex();
    Mutex* created = g_DsMutex;
    DS_InitMutex();
    EXPECT_EQ(g_DsMutex, created) << "a second init keeps the lock";
    {
        DS_AutoMutex outer;
        // Taken while the same thread already holds the lock. A mutex that is not recursive would
        // block here.
        DS_AutoMutex inner;
        // This map takes id 0, which is why the lowest id from the threads below is 1.
        EXPECT_EQ(DS_AddMap(new CDS_Map()), 0);
    }

    // Maps built on several threads at once all get their own id.
    std::vector<std::thread> threads;
    std::vector<std::vector<int>> ids(4);
    for (int t = 0; t < 4; ++t) {
        // Each thread appends only to its own inner vector, and the outer one is sized beforehand
        // and never moves, so the test needs no lock of its own. t is captured by value because
        // the loop changes it.
        threads.emplace_back([t, &ids] {
            for (int i = 0; i < 200; ++i)
                ids[t].push_back(CreateDsMap(1, "thread", (double)t, (const char*)nullptr));
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::set<int> distinct;
    for (auto& list : ids)
        distinct.insert(list.begin(), list.end());
    // 4 threads times 200 maps. A repeated id would collapse in the set and give fewer than 800.
    EXPECT_EQ(distinct.size(), 800u);
    EXPECT_EQ(*distinct.begin(), 1);
}

TEST_F(DsTables, MarkingVisitsEveryStoredValue)
{
    auto* map = new CDS_Map();
    KZRValue k = Str("k"), v = Num(1);
    map->Add(&k, &v);
    DS_AddMap(map);
    auto* list = new CDS_List();
    list->Add(&v)->Add(&v);
    DS_AddList(list);
    auto* grid = new CDS_Grid(2, 1);
    DS_AddGrid(grid);

    // A static can be used in the lambda without a capture, and only a lambda without captures
    // converts to a plain function pointer. It is zeroed separately since its initialization runs
    // just once.
    static int visited;
    visited = 0;
    auto* saved = g_pDsMarkValue;
    g_pDsMarkValue = [](RValue*, unsigned char*, int) { ++visited; };
    DS_Mark4GC(nullptr, 0);
    g_pDsMarkValue = saved;
    // The map's key and value, the two list elements and the two cells of the 2 by 1 grid, which
    // are visited though never set.
    EXPECT_EQ(visited, 2 + 2 + 2);
}
