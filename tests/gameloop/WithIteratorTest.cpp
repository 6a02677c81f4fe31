#include "gameloop/Instance.h"
#include "gameloop/WithIterator.h"
#include "gameloop/WithObjIterator.h"
#include "GameWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class With : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        m_a = MakeObject();
        m_b = MakeObject(m_a);
        m_caller = m_room.AddInstance(0, 0, m_a); // 1
        m_other = m_room.AddInstance(0, 0, m_b);  // 2
    }

    // Runs a with-statement over target from self m_caller and other m_other; the visits as
    // "<self>/<other> " with ids minus 100000. body runs inside; stopAfter ends early.
    std::string Run(int target, int stopAfter = -1, void (*body)(With*) = nullptr)
    {
        CInstance* self = m_caller;
        CInstance* other = m_other;
        SWithIterator it;
        std::string visits;
        int n = KZQSL_NewWithIterator(&it, &self, &other, target);
        m_result = n;
        if (n > 0) {
            int runs = 0;
            do {
                visits += std::to_string(self->i_id - 100000) + "/" + std::to_string(other->i_id - 100000) + " ";
                if (body)
                    body(this);
                if (++runs == stopAfter)
                    break;
            } while (KZQSL_WithIteratorNext(&it, &self, &other));
        }
        KZQSL_DeleteWithIterator(&it, &self, &other);
        EXPECT_EQ(self, m_caller);
        EXPECT_EQ(other, m_other);
        return visits;
    }

public:
    int m_a = 0, m_b = 0;
    CInstance* m_caller = nullptr;
    CInstance* m_other = nullptr;
    int m_result = 0;
};

TEST_F(With, AllVisitsTheRoomFromItsEndAndSkipsTheDead)
{
    CInstance* c = m_room.AddInstance(0, 0, m_a);  // 3
    m_room.AddInstance(0, 0, m_a)->i_marked = true; // 4
    m_room.AddInstance(0, 0, m_a)->i_deactivated = true;
    EXPECT_EQ(Run(-3), "3/1 2/1 1/1 ");
    EXPECT_EQ(m_result, 3);
    // Stopping early still restores self and other.
    EXPECT_EQ(Run(-3, 1), "3/1 ");
    // An instance created by the body is not visited; one destroyed before its turn is.
    EXPECT_EQ(Run(-3, -1, [](With* w) { w->m_room.AddInstance(0, 0, w->m_a); }), "3/1 2/1 1/1 ");
    EXPECT_EQ(Run(-3, -1, [](With*) { Instance_Find(100001)->i_marked = true; }), "8/1 7/1 6/1 3/1 2/1 1/1 ");
    (void)c;
}

TEST_F(With, SelfOtherNoOneAndIds)
{
    EXPECT_EQ(Run(-1), "1/1 ");
    EXPECT_EQ(Run(-6), "1/1 ");
    EXPECT_EQ(Run(-2), "2/1 ");
    for (int target : {-4, -5, -7}) {
        EXPECT_EQ(Run(target), "");
        EXPECT_EQ(m_result, -1);
    }
    EXPECT_EQ(Run(-8), "");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(Run(100002), "2/1 ");
    EXPECT_EQ(Run(100099), "");
    m_other->i_deactivated = true;
    EXPECT_EQ(Run(100002), "");
    EXPECT_EQ(m_result, 0);
}

TEST_F(With, ObjectTargetTakesDescendantsAndPendingChangesOnce)
{
    int c = MakeObject();
    CInstance* changing = m_room.AddInstance(0, 0, c); // 3, becomes an a
    changing->ChangeObjectIndex(m_a);
    CInstance* waking = m_room.AddInstance(0, 0, m_a); // 4, also pending activation
    g_InstanceActivateDeactive.Add(waking);
    // Gathered: 1, 2, 4 from the list, 3 from the changes, 4 again (moved to the end).
    EXPECT_EQ(Run(m_a), "4/1 3/1 2/1 1/1 ");
    EXPECT_EQ(Run(m_b), "2/1 ");
    EXPECT_EQ(Run(c), "3/1 "); // still in its old object's lists until the frame relinks it
    EXPECT_EQ(Run(99), "");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(CountInstances(), 0);
}

TEST_F(With, TargetIteratorForScriptFunctions)
{
    int c = MakeObject();
    CInstance* changing = m_room.AddInstance(0, 0, c); // 3
    changing->ChangeObjectIndex(m_b);
    CInstance* sleeping = m_room.AddInstance(0, 0, m_b); // 4, moved to the deactivated list
    m_room.m_Active.Remove(sleeping);
    m_room.m_Deactive.Append(sleeping);
    sleeping->i_deactivated = true;
    g_InstanceActivateDeactive.Add(sleeping);
    auto visit = [&](int target, bool includeDeactivated) {
        std::string s;
        for (WithObjIterator it(target, m_caller, m_other, includeDeactivated); *it; it.Next())
            s += std::to_string((*it)->i_id - 100000) + " ";
        return s;
    };
    EXPECT_EQ(visit(-3, false), "1 2 3 ");
    EXPECT_EQ(visit(-1, false), "1 ");
    EXPECT_EQ(visit(-2, false), "2 ");
    EXPECT_EQ(visit(100003, false), "3 ");
    EXPECT_EQ(visit(100009, false), "");
    // Object b: its list (2, 4), the pending change (3) and activation (4; children are not
    // matched there), and with deactivated ones the deactivated list (4).
    EXPECT_EQ(visit(m_b, false), "2 4 3 4 ");
    EXPECT_EQ(visit(m_b, true), "2 4 3 4 4 ");
    EXPECT_EQ(visit(m_a, false), "1 2 4 ");
    EXPECT_EQ(visit(m_a, true), "1 2 4 4 ");
    EXPECT_EQ(visit(77, true), "");
}

} // namespace
