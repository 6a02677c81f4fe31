// Playback through the play button: which frame each step marks for three frames and for
// one, the second press that stops it with the last frame shown left active, the button's "on"
// look on the application surface while it plays, and every played step drawn and listed as its
// frame looks while being edited.
#include "EditorFrames.h"
#include "ShapeRecord.h"
#include "rooms/GraphicsWindow.h"

#include <cstring>
#include <map>


namespace {

constexpr int PLAY_X = 142, PLAY_Y = 432;

class EditorPlayback : public EditorFramesFixture {
protected:
    // The list index of the frame marked for showing, -1 for none.
    int Marked()
    {
        int marked = -1;
        const std::vector<CInstance*> frames = FrameList();
        for (size_t i = 0; i < frames.size(); ++i)
            if (Var(frames[i], slot_animate) == 1) {
                EXPECT_EQ(marked, -1) << "two frames marked";
                marked = (int)i;
            }
        return marked;
    }
    // The marks of n steps from a press on the play button on (the press step first).
    std::vector<int> PlayAndMark(int n)
    {
        std::vector<int> marks;
        Press(PLAY_X, PLAY_Y);
        Step();
        marks.push_back(Marked());
        Release(PLAY_X, PLAY_Y);
        for (int i = 1; i < n; ++i) {
            Step();
            marks.push_back(Marked());
        }
        return marks;
    }
    // The marks from the first marked one on, count of them.
    static std::vector<int> FromFirstMark(const std::vector<int>& marks, size_t count)
    {
        auto first = std::find_if(marks.begin(), marks.end(), [](int m) { return m != -1; });
        EXPECT_LE((size_t)(first - marks.begin()) + count, marks.size());
        return std::vector<int>(first, first + (long)std::min(count, (size_t)(marks.end() - first)));
    }
};

TEST_F(EditorPlayback, ThreeFramesShowTwoThreeAndThreeStepsThenOneWithout)
{
    for (int k = 0; k < 3; ++k)
        NewFrame();
    const std::vector<int> cycle = {0, 0, 1, 1, 1, 2, 2, 2, -1};
    std::vector<int> expected;
    for (int c = 0; c < 3; ++c)
        expected.insert(expected.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(FromFirstMark(PlayAndMark(30), expected.size()), expected);
    EXPECT_EQ(Var(Controller(), slot_animating), 1);
    EXPECT_EQ(Var(Instances("obj_Play_Frames").at(0), slot_subImage), 2);
}

TEST_F(EditorPlayback, OneFrameIsMarkedForTwoStepsThenOneNot)
{
    NewFrame();
    const std::vector<int> expected = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    EXPECT_EQ(FromFirstMark(PlayAndMark(12), expected.size()), expected);
}

TEST_F(EditorPlayback, ASecondPressStopsAndLeavesTheLastFrameShownActive)
{
    // Frames of 1, 2 and 3 shapes (a shape placed goes into the active frame), so the canvas
    // tells which one was shown.
    ChooseCircle();
    PlaceShape(300, 300);
    NewFrame();
    NewFrame();
    PlaceShape(500, 500);
    NewFrame();
    PlaceShape(700, 600);
    ASSERT_EQ(MapValues(FrameList().at(2), "ID Number").size(), 3u);

    std::vector<int> marks = PlayAndMark(5);
    ASSERT_EQ(marks.back(), 1) << "the second frame is being shown";
    Press(PLAY_X, PLAY_Y);
    Step();
    marks.push_back(Marked());
    Release(PLAY_X, PLAY_Y);
    Step();

    const int last = *std::find_if(marks.rbegin(), marks.rend(), [](int m) { return m != -1; });
    EXPECT_EQ(Var(Controller(), slot_animating), 0);
    EXPECT_EQ(Var(Controller(), slot_animation_frame), 0);
    const std::vector<CInstance*> frames = FrameList();
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(Var(frames[i], slot_animate), 0) << i;
        EXPECT_EQ(Var(frames[i], slot_active), (int)i == last) << i;
    }
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), (size_t)last + 1);
    EXPECT_EQ(ListedEntries().size(), (size_t)last + 1);
    EXPECT_EQ(Var(Instances("obj_Play_Frames").at(0), slot_subImage), 1) << "off, the pointer over it";
}

// The same editor drawn on the headless context.
using EditorPlaybackPixels = EditorFramesOn<EditorInputPixels>;

TEST_F(EditorPlaybackPixels, ThePlayButtonShowsItsOnFillWhilePlaying)
{
    EXPECT_EQ(AppPixel(PLAY_X, PLAY_Y), (RGBA{58, 65, 80, 255})) << "the normal fill";
    Press(PLAY_X, PLAY_Y);
    Step();
    ASSERT_EQ(GR_Window_Views_Mouse_Get_X(0), PLAY_X);
    ASSERT_EQ(GR_Window_Views_Mouse_Get_Y(0), PLAY_Y);
    Release(PLAY_X, PLAY_Y);
    Step();
    MoveTo(1, 58);
    Step();
    EXPECT_EQ(Var(Controller(), slot_animating), 1);
    EXPECT_EQ(AppPixel(PLAY_X, PLAY_Y), (RGBA{47, 127, 216, 255}));
}

// What the canvas and the list's icons show: the canvas rectangle and the column of the icons
// (the entries' labels are their instance ids, new at every rebuild), read back.
struct SLook {
    std::vector<uint8_t> canvas, icons;
};

// The pixels that differ between two reads of the same rectangle.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

class EditorPlaybackLook : public EditorPlaybackPixels {
protected:
    SLook Look()
    {
        return {ReadSurfaceRect(g_ApplicationSurface, 192, 129, 640, 639),
                ReadSurfaceRect(g_ApplicationSurface, 858, 114, 21, 42)};
    }
    // Every key of every record of the frame, in record order.
    static std::vector<double> Records(CInstance* frame)
    {
        std::vector<double> out;
        for (const SShapeRecordKey& k : g_ShapeRecordKeys)
            for (double v : MapValues(frame, k.key))
                out.push_back(v);
        return out;
    }
};

// Two frames whose shapes overlap (a body, an eye over it, and in the second frame a square over
// both): each played step draws the frame it shows as that frame looks while being edited, in
// the same stacking order and with its list entries in their places; the records stay as they
// were.
TEST_F(EditorPlaybackLook, EachPlayedStepLooksAsItsFrameDoesWhileEditing)
{
    ChooseCircle();
    PlaceShape(400, 400);
    Click(96, 194); // the eye
    PlaceShape(406, 396);
    NewFrame();
    NewFrame();
    Click(144, 146); // the square
    PlaceShape(416, 408);
    const std::vector<CInstance*> frames = FrameList();
    ASSERT_EQ(frames.size(), 2u);

    std::map<CInstance*, SLook> editing;
    std::map<CInstance*, std::vector<double>> records;
    for (CInstance* f : frames) {
        Click((int)f->i_x, (int)f->i_y);
        MoveTo(1, 58);
        Step(2);
        editing[f] = Look();
        records[f] = Records(f);
    }
    ASSERT_GT(Differing(editing[frames[0]].canvas, editing[frames[1]].canvas), 0) << "two different frames";

    Press(PLAY_X, PLAY_Y);
    std::map<CInstance*, int> shown;
    for (int i = 0; i < 12; ++i) {
        Step();
        if (i == 0)
            Release(PLAY_X, PLAY_Y);
        CInstance* active = nullptr;
        for (CInstance* f : frames)
            if (Var(f, slot_active) == 1)
                active = f;
        ASSERT_NE(active, nullptr) << "step " << i;
        ++shown[active];
        const SLook look = Look();
        EXPECT_EQ(Differing(look.canvas, editing[active].canvas), 0) << "the canvas at step " << i;
        EXPECT_EQ(Differing(look.icons, editing[active].icons), 0) << "the list at step " << i;
    }
    EXPECT_EQ(Var(Controller(), slot_animating), 1);
    EXPECT_GT(shown[frames[0]], 0);
    EXPECT_GT(shown[frames[1]], 0);
    for (CInstance* f : frames)
        EXPECT_EQ(Records(f), records[f]);
}

} // namespace
