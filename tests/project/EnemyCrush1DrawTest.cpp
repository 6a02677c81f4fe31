// obj_Crush_1's draw event: its 46 records and pose table against what the exported drawing
// states, its calls against the golden lists and the drawing's own examples, and its failures.
#include "EnemyGallery.h"
#include "enemies/Crush1Shapes.h"

#include <map>

// Every pose: 27 shapes, a white fill and an outline each, 8 violet, 7 red, 6 magenta and 6
// orange outlines, 12 fills of sprite 10, 9 of 16, 4 of 39 and one each of 35 and 20, 6
// animating; every record drawn in exactly the poses its column names; poses 3 and 7 repeat 1
// and 5.
TEST(EnemyTables, Crush1HasTheCountsOfItsPoses)
{
    ASSERT_EQ(std::size(kCrush1Shapes), 46u);
    for (int k = 0; k < 8; ++k) {
        std::map<int, int> colours, fills;
        int animating = 0;
        for (int i = 0; i < 27; ++i) {
            const SEnemyShape& s = EnemyDraw_Shape(kCrush1Draw, k, i);
            ++colours[s.colour];
            ++fills[s.fill];
            animating += s.animating;
        }
        EXPECT_EQ(colours, (std::map<int, int>{{14757031, 8}, {597997, 7}, {12596200, 6}, {1533439, 6}})) << k;
        EXPECT_EQ(fills, (std::map<int, int>{{10, 12}, {16, 9}, {39, 4}, {35, 1}, {20, 1}})) << k;
        EXPECT_EQ(animating, 6) << k;
    }
    // The poses each record is drawn in, record by record.
    const char* drawnIn[46] = {
        "01234567", "04",       "04",   "04",   "04",      "04",      "04",      "01234567", "01234567", "01234567",
        "013457",   "01234567", "01234567", "01234567", "01234567", "012346", "0", "0123567", "0134567", "04",
        "01234567", "0134567",  "01234567", "01234567", "01234567", "01234567", "01234567", "1357", "1357", "1357",
        "1357",     "123567",   "123567", "1234567", "13",  "26",      "26",      "26",      "26",       "26",
        "2",        "26",       "2",    "4",    "57",      "57"};
    for (int r = 0; r < 46; ++r) {
        std::string poses;
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < 27; ++i)
                if (kCrush1Poses[k * 27 + i] == r && poses.find(char('0' + k)) == std::string::npos)
                    poses += char('0' + k);
        EXPECT_EQ(poses, drawnIn[r]) << "record " << r;
        for (int q = 0; q < r; ++q)
            EXPECT_FALSE(SameShape(kCrush1Shapes[q], kCrush1Shapes[r])) << q << " " << r;
    }
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(kCrush1Poses[3 * 27 + i], kCrush1Poses[1 * 27 + i]) << i;
        EXPECT_EQ(kCrush1Poses[7 * 27 + i], kCrush1Poses[5 * 27 + i]) << i;
    }
}

TEST_F(EnemyGallery, Crush1DrawsItsGoldenLists)
{
    ExpectGoldenLists("crush_1", "obj_Crush_1", qsl_Object_obj_Crush_1_Draw_0, kCrush1Draw, gs_ret101);
}

// The drawing's own examples at x 100, y 50: the first pair of pose 0, the mirrored figure, the
// repeated poses with their lines 166 higher, and the lines of poses 0 and 7.
TEST_F(EnemyGallery, Crush1MakesTheExamplesOfItsDrawing)
{
    CInstance* crush1 = Enemy("obj_Crush_1");
    auto draw = [&](double frame, double xScale) {
        return DrawCalls(qsl_Object_obj_Crush_1_Draw_0, crush1, {"", frame, 0, 100, 50, xScale, 1, 0, 1, {}, 0});
    };
    const std::vector<SEnemyCall> pose0 = draw(0, 1);
    ASSERT_EQ(pose0.size(), 54u);
    EXPECT_TRUE(SameCall(pose0[0], {39, 0, 260, 92, 1, 0.13f, 192, 16777215, 1, kCrush1Draw.name, 2})) << pose0[0];
    EXPECT_TRUE(SameCall(pose0[1], {40, 0, 260, 92, 1, 0.13f, 192, 14757031, 1, kCrush1Draw.name, 3})) << pose0[1];
    const std::vector<SEnemyCall> mirrored = draw(0, -1);
    EXPECT_EQ(mirrored[0].x, -60);
    EXPECT_EQ(mirrored[0].xscale, -1);
    EXPECT_EQ(mirrored[20].x, 269);
    EXPECT_EQ(mirrored[20].xscale, 0.48f);
    for (auto [repeat, first] : {std::pair{3, 1}, {7, 5}}) {
        std::vector<SEnemyCall> seen = draw(repeat, 1);
        const std::vector<SEnemyCall> want = draw(first, 1);
        ASSERT_EQ(seen.size(), want.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            seen[i].line -= 166;
            EXPECT_TRUE(SameCall(seen[i], want[i])) << repeat << ": " << seen[i];
        }
    }
    std::vector<int> lines0, lines7;
    for (const SEnemyCall& c : pose0)
        lines0.push_back(c.line);
    for (const SEnemyCall& c : draw(7, 1))
        lines7.push_back(c.line);
    EXPECT_EQ(lines0.front(), 2);
    EXPECT_EQ(lines0[2], 5);
    EXPECT_EQ(lines0.back(), 81);
    EXPECT_EQ(lines7.front(), 583);
    EXPECT_EQ(lines7.back(), 662);
    SetVar(crush1, slot_frame, 0);
    EXPECT_EQ(EnemyDraw_Run(kCrush1Draw, gs_ret101, crush1, crush1), 83);
    SetVar(crush1, slot_frame, 7);
    EXPECT_EQ(EnemyDraw_Run(kCrush1Draw, gs_ret101, crush1, crush1), 664);
}

// An unset subImage stops pose 0 at its first animating statement, line 5; an unset frame fails
// in the floor call on line 0.
TEST_F(EnemyGallery, Crush1StopsOnAnUnsetVariableWithItsLine)
{
    CInstance* crush1 = Enemy("obj_Crush_1");
    SetVar(crush1, slot_frame, 0);
    ExpectStopsAt(qsl_Object_obj_Crush_1_Draw_0, kCrush1Draw, crush1, slot_subImage, "REAL argument is unset", 5);
    ExpectStopsAt(qsl_Object_obj_Crush_1_Draw_0, kCrush1Draw, crush1, slot_frame,
                  "floor argument 1 incorrect type (unknown) expecting a Number (KZGR)", 0);
}
