// Following a path from a data file: an instance whose create event calls path_start walks the
// path in the movement pass, stops at its end and raises the path-ended event once; path_end
// leaves it where it stands.
#include "GameplayGame.h"

#include "gameloop/Event.h"
#include "gameplay/Path.h"

namespace {

class PathFollow : public GameplayGame {
protected:
    void SetUp() override
    {
        LoadGame(R"({"header": {"projectName": "Follow"},
            "paths": [{"name": "path_line", "closed": false, "points": [[0, 0], [100, 0]]}],
            "objects": [)" + LoggingObject("obj_walker", {{"create", 0}, {"other", 8}}, "\"sprite\": 0") + R"(],
            "rooms": [{"name": "room0", "instances": [{"x": 50, "y": 70, "object": 0}]}]})");
        // The create event starts path 0 at speed 4, stopping at its end, absolute.
        g_RoomsHook = [](CInstance* self, int type, int) {
            if (type == EVENT_CREATE)
                GameCall(self, "path_start", {Num(0), Num(4), Num(0), Num(1)});
        };
        Begin();
        RoomsLog_Take();
        m_walker = Instance_Find(100001);
        ASSERT_NE(m_walker, nullptr);
    }
    int PathEndedEvents()
    {
        int n = 0;
        for (const std::string& line : g_RoomsLog)
            n += line.find("other8") != std::string::npos;
        return n;
    }
    CInstance* m_walker = nullptr;
};

TEST_F(PathFollow, WalksToTheEndAndRaisesTheEventOnce)
{
    ASSERT_EQ(Path_Find("path_line"), 0);
    EXPECT_EQ(m_walker->i_pathindex, 0);
    EXPECT_EQ(m_walker->i_x, 0.0f) << "absolute: moved onto the path's start";
    EXPECT_EQ(m_walker->i_y, 0.0f);

    Frames(5);
    EXPECT_FLOAT_EQ(m_walker->i_x, 20.0f) << "4 pixels a step";
    EXPECT_FLOAT_EQ(m_walker->i_y, 0.0f);
    EXPECT_EQ(m_walker->i_pathindex, 0);
    Frames(19);
    EXPECT_EQ(PathEndedEvents(), 0) << "step 24 is short of the end";
    Frames(1);
    EXPECT_FLOAT_EQ(m_walker->i_x, 100.0f);
    EXPECT_FLOAT_EQ(m_walker->i_y, 0.0f);
    EXPECT_EQ(m_walker->i_pathindex, -1);
    EXPECT_EQ(PathEndedEvents(), 1);
    Frames(3);
    EXPECT_EQ(PathEndedEvents(), 1) << "raised once";
    EXPECT_FLOAT_EQ(m_walker->i_x, 100.0f) << "stays at the end";
}

TEST_F(PathFollow, PathEndLeavesTheInstanceWhereItStands)
{
    Frames(3);
    GameCall(m_walker, "path_end");
    EXPECT_EQ(m_walker->i_pathindex, -1);
    Frames(3);
    EXPECT_FLOAT_EQ(m_walker->i_x, 12.0f);
    EXPECT_EQ(PathEndedEvents(), 0);

    GameCall(m_walker, "path_start", {Num(5), Num(4), Num(0), Num(1)});
    EXPECT_EQ(m_walker->i_pathindex, -1) << "no such path";
}

} // namespace
