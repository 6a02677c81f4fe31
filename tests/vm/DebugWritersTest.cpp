// The state writers' byte layouts: container pages of every kind with their page rules, the
// pokes at their bounds, and the value encoding's edge forms.
#include "DebugClient.h"

#include "containers/Buffer.h"
#include "containers/DsGrid.h"
#include "containers/DsMap.h"
#include "containers/DsPriority.h"
#include "containers/DsQueue.h"
#include "containers/DsStack.h"
#include "containers/DsTables.h"

namespace {

// The length comes from the write position, so zero bytes inside the output survive and unwritten
// capacity is left out.
std::string Bytes(const Buffer_Standard& b) { return std::string((const char*)b.m_pData, (size_t)b.m_Position); }

// The numbers of a page: the words before it, then each value's number.
std::vector<double> Page(void (*writer)(IBuffer*, int, int), int id, int first, int words)
{
    Buffer_Standard out(64, eBuffer_Format_Grow, 1);
    writer(&out, id, first);
    ReplyReader r(Bytes(out));
    std::vector<double> got;
    // The caller's count of leading words must match the writer's header, since everything after
    // it is parsed as encoded values.
    for (int i = 0; i < words; ++i)
        got.push_back(r.U32());
    while (!r.AtEnd())
        got.push_back(r.ReadValue().number);
    return got;
}

TEST(DebugWriters, ContainerPagesFollowThePageRules)
{
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    auto* grid = new CDS_Grid(30, 20);
    for (int i = 1; i <= 3; ++i) {
        KZRValue v((double)i);
        stack->Push(&v);
        queue->Enqueue(&v);
    }
    // Each cell's number encodes its place, 100 * x + y, so column 3 must read 300 to 319 and a
    // swap of x and y would show.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) {
            KZRValue v((double)(100 * x + y));
            grid->Set(x, y, &v);
        }
    int s = DS_AddStack(stack), q = DS_AddQueue(queue), g = DS_AddGrid(grid);

    // The header is the total and then the number sent: of 3, 2, 1 from the top, starting at 1
    // leaves the two values 2 and 1.
    EXPECT_EQ(Page(VM::GetDSStack, s, 1, 2), (std::vector<double>{3, 2, 2, 1})) << "from the top, skipping one";
    // A start of -1 asks for the whole container, here in queue order from the head.
    EXPECT_EQ(Page(VM::GetDSQueue, q, -1, 2), (std::vector<double>{3, 3, 1, 2, 3}));
    EXPECT_EQ(Page(VM::GetDSGrid, g, -1, 3), (std::vector<double>{30, 20, 0})) << "600 cells are too many";
    std::vector<double> column = Page(VM::GetDSGrid, g, 3, 3);
    ASSERT_EQ(column.size(), 3u + 20u);
    EXPECT_EQ(column[2], 1);
    EXPECT_EQ(column[3], 300);
    EXPECT_EQ(column[22], 319);
    // Columns run from 0 to 29, so 30 is one past the end and gives the size with no cells.
    EXPECT_EQ(Page(VM::GetDSGrid, g, 30, 3), (std::vector<double>{30, 20, 0}));
    EXPECT_EQ(Page(VM::GetDSList, 9999, 0, 1), (std::vector<double>{0xFFFFFFFF})) << "no such list";

    KZRValue poked(42.0);
    // The calls run in order while the array is initialised, so all the pokes are done before the
    // loop checks their results. Queue position 2 is the tail and stack position 0 the top; the
    // accepted pokes are read back below.
    struct Poke {
        int result;
        int expected;
    } pokes[] = {
        {VM::PokeDSQueue(q, 3, &poked), 0}, {VM::PokeDSQueue(q, 2, &poked), 1}, {VM::PokeDSStack(s, 0, &poked), 1},
        {VM::PokeDSStack(s, -1, &poked), 0}, {VM::PokeDSGrid(g, 29, 19, &poked), 1}, {VM::PokeDSGrid(g, 30, 0, &poked), 0},
        {VM::PokeDSMap(9999, 0, &poked), 0},
    };
    for (const Poke& p : pokes)
        EXPECT_EQ(p.result, p.expected) << &p - pokes;
    EXPECT_EQ(queue->Tail()->val, 42.0);
    EXPECT_EQ(stack->Top()->val, 42.0);
    EXPECT_EQ(grid->Get(29, 19)->val, 42.0);
    DS_DestroyStack(s);
    DS_DestroyQueue(q);
    DS_DestroyGrid(g);
}

TEST(DebugWriters, AMapPageGivesKeysAndValuesAndAPriorityPageItsPriorities)
{
    auto* map = new CDS_Map();
    auto* prio = new CDS_Priority();
    KZRValue key, value(5.0), priority(2.5);
    key = "k";
    map->Add(&key, &value);
    prio->Add(&value, &priority);
    int m = DS_AddMap(map), p = DS_AddPriority(prio);

    // Both writers append to one buffer, so the reads below must follow the same order, map first.
    Buffer_Standard out(64, eBuffer_Format_Grow, 1);
    VM::GetDSMap(&out, m, 0);
    VM::GetDSPriority(&out, p, -1);
    ReplyReader r(Bytes(out));
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.ReadValue().text, "k");
    EXPECT_EQ(r.ReadValue().number, 5.0);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.ReadValue().number, 5.0);
    // The priority is read as a bare double, unlike the value before it, which goes through
    // ReadValue.
    EXPECT_EQ(r.F64(), 2.5);
    EXPECT_TRUE(r.AtEnd());
    DS_DestroyMap(m);
    DS_DestroyPriority(p);
}

TEST(DebugWriters, ValueEdgeFormsAndTheCallStackWithoutItsFlag)
{
    Buffer_Standard out(64, eBuffer_Format_Grow, 1);
    RValue noText;
    noText.pRefString = nullptr;
    noText.flags = 0;
    noText.kind = KIND_STRING;
    VM::WriteRValueToBuffer(&out, &noText);
    RValue unset;
    unset.v64 = 0;
    unset.flags = 0;
    unset.kind = KIND_UNSET;
    VM::WriteRValueToBuffer(&out, &unset);
    VM::WriteCallStack(&out, nullptr, false);
    // The null string becomes its kind word 1, the length 7 and the six characters of "<null>"
    // with their terminator, which the explicit 7 keeps. The unset value and the call stack add
    // one word each.
    EXPECT_EQ(Bytes(out), Words({1, 7}) + std::string("<null>", 7) + Words({0xFFFFFF, 0xFFFFFFFF}));
}

} // namespace
