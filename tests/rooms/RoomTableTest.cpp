// The room table and the room order: empty slots, lookups by name, rooms made at run time,
// the order's position per header version and the moves through it, and the depth order of a
// running room's instances through activation changes.
#include "gameloop/GameLoader.h"

#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "rooms/Room.h"

#include <cmath>
#include <vector>

namespace {

class RoomTable : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_loaded)
            UnloadGame();
    }
    void Load(const std::string& json)
    {
        std::string out;
        m_loaded = true;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(json), out)) << out;
    }

    bool m_loaded = false;
};

// The room order as the header holds it (format version 15: its count at byte 128).
std::vector<uint8_t> Header(int version, const std::vector<int32_t>& order)
{
    std::vector<uint8_t> h(512, 0);
    h[1] = (uint8_t)version;
    uint32_t at = (uint32_t)Room_OrderPosition(version);
    SetImageWord(h, at, (uint32_t)order.size());
    for (size_t i = 0; i < order.size(); ++i)
        SetImageWord(h, at + 4 + 4 * (uint32_t)i, (uint32_t)order[i]);
    return h;
}

TEST_F(RoomTable, EmptySlotsNamesAndRoomsMadeAtRunTime)
{
    Load(R"({"header": {"projectName": "Table"}, "objects": [{"name": "obj"}],
        "rooms": [{"name": "first", "instances": [{"x": 1, "y": 1, "object": 0}]}, null,
                  {"name": "Third", "instances": [{"x": 2, "y": 2, "object": 0}, {"x": 3, "y": 3, "object": 0}]}]})");
    ASSERT_EQ(Room_Number(), 3);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_EQ(Room_Data(1), nullptr);
    EXPECT_STREQ(Room_Name(1), "<undefined>");
    EXPECT_STREQ(Room_Name(7), "<undefined>");
    EXPECT_EQ(Room_Find("Third"), 2);
    EXPECT_EQ(Room_Find("third"), -1) << "names compare case-sensitively";

    EXPECT_EQ(Room_Add(), 3);
    EXPECT_STREQ(Room_Name(3), "__newroom3");
    EXPECT_EQ(Room_Duplicate(1), -1);
    EXPECT_EQ(Room_Duplicate(2), 4);
    EXPECT_STREQ(Room_Name(4), "__newroom4");
    EXPECT_FALSE(Room_Assign(1, 2));

    // room_assign: slot 0 keeps its name and gets room 2's records; entering it creates
    // room 2's instances, each once.
    EXPECT_TRUE(Room_Assign(0, 2));
    EXPECT_STREQ(Room_Name(0), "first");
    CRoom running;
    running.Assign(Room_Data(0), true);
    ASSERT_EQ(running.m_newInstanceCount, 2);
    EXPECT_EQ(running.m_Active.m_Count, 2);
    EXPECT_EQ(running.m_newInstanceIds[0], 100002);
    EXPECT_EQ(running.m_newInstanceIds[1], 100003);
    running.Clear();

    // A duplicate owns copies of the records: adding to it leaves the original alone.
    int added = Room_Data(4)->AddInstanceToStorage(9.5f, 1.0f, 0);
    EXPECT_EQ(added, room_maxid);
    EXPECT_EQ(Room_Data(4)->m_storageInstances.m_count, 3);
    EXPECT_EQ(Room_Data(2)->m_storageInstances.m_count, 2);
    EXPECT_EQ(Room_Data(4)->m_storageInstances.m_pItems[2].x, 9);
    EXPECT_EQ(Room_Data(4)->m_storageInstances.m_pItems[2].codeEntry, -1);

    // Positions from scripts may be anything: truncated as script numbers are (NaN 0, beyond
    // 32 bits the low 32 bits), never an undefined conversion.
    const struct {
        float x;
        int32_t stored;
    } positions[] = {{-7.9f, -7}, {NAN, 0}, {1e10f, 1410065408}};
    for (const auto& p : positions) {
        Room_Data(4)->AddInstanceToStorage(p.x, p.x, 0);
        const SRoomArray<SRoomStoredInstance>& stored = Room_Data(4)->m_storageInstances;
        EXPECT_EQ(stored.m_pItems[stored.m_count - 1].x, p.stored) << p.x;
        EXPECT_EQ(stored.m_pItems[stored.m_count - 1].y, p.stored) << p.x;
    }
}

TEST_F(RoomTable, TheOrderSitsWhereTheHeaderVersionSaysAndIsWalkedByItsEntries)
{
    const struct {
        int version, at;
    } positions[] = {{0, 36}, {7, 36}, {8, 100}, {9, 100}, {10, 104}, {11, 112}, {12, 120}, {13, 124}, {14, 128}, {15, 128}};
    for (const auto& p : positions)
        EXPECT_EQ(Room_OrderPosition(p.version), p.at) << p.version;

    std::vector<uint8_t> header = Header(15, {3, 1, 2});
    ASSERT_TRUE(Room_LoadOrder(header.data()));
    EXPECT_EQ(Room_First(), 3);
    EXPECT_EQ(Room_Last(), 2);
    const struct {
        int room, previous, next;
    } moves[] = {{3, -1, 1}, {1, 3, 2}, {2, 1, -1}, {0, -1, -1}};
    for (const auto& m : moves) {
        EXPECT_EQ(Room_Previous(m.room), m.previous) << m.room;
        EXPECT_EQ(Room_Next(m.room), m.next) << m.room;
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Room_Prepare()) << "rooms 1 to 3 do not exist";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: the room order names room 3, which does not exist\n");

    header = Header(10, {4});
    ASSERT_TRUE(Room_LoadOrder(header.data()));
    EXPECT_EQ(Room_First(), 4);
    EXPECT_EQ(Room_Previous(4), -1) << "an order of one room has no neighbours";
    EXPECT_EQ(Room_Next(4), -1);
    header = Header(15, {});
    ASSERT_TRUE(Room_LoadOrder(header.data()));
    EXPECT_EQ(Room_First(), -1);
    EXPECT_TRUE(Room_Prepare());
    Room_Free();
}

TEST_F(RoomTable, EqualDepthsKeepTheirOrderAndAReactivatedInstanceGoesBehindItsEquals)
{
    Load(R"({"header": {"projectName": "Table"}, "objects": [{"name": "obj"}], "rooms": [{"name": "r"}]})");
    CRoom room;
    CInstance* a = room.AddInstance(0, 0, 5, 0);
    CInstance* b = room.AddInstance(0, 0, 5, 0);
    CInstance* front = room.AddInstance(0, 0, -1, 0);
    CInstance* c = room.AddInstance(0, 0, 5, 0);
    auto order = [&] {
        std::vector<CInstance*> v;
        for (CInstance* i = room.m_Active.m_pFirst; i; i = i->i_next)
            v.push_back(i);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<CInstance*>{front, a, b, c}));

    a->SetDeactivated(true);
    room.UpdateActive();
    EXPECT_EQ(order(), (std::vector<CInstance*>{front, b, c}));
    EXPECT_EQ(room.m_Deactive.m_pFirst, a);
    EXPECT_EQ(Object_Data(0)->m_Instances.m_count, 3) << "a deactivated instance leaves its object's list";
    a->SetDeactivated(false);
    room.UpdateActive();
    EXPECT_EQ(order(), (std::vector<CInstance*>{front, b, c, a}));
    EXPECT_EQ(room.m_Deactive.m_Count, 0);
    EXPECT_EQ(Object_Data(0)->m_Instances.m_count, 4);

    // A deactivated instance whose list was not updated yet is still deleted from its list.
    b->SetDeactivated(true);
    b->i_marked = true;
    room.RemoveMarked();
    EXPECT_EQ(order(), (std::vector<CInstance*>{front, c, a}));
    room.DeleteInstance(c);
    EXPECT_EQ(order(), (std::vector<CInstance*>{front, a}));
    EXPECT_EQ(room.m_Active.m_Count, 2);
}

} // namespace
