// The editor's frames through real input: the frame slot (its place, number and image, the
// frame a press makes, the hidden slot at eight frames), the controller's layout limit, and
// the frame being edited (its maps follow drags, new and deleted shapes, so deleted shapes stay
// gone; a press on another frame rebuilds the canvas from that frame's maps, and the next new
// shape's ID Number stays clear of the rebuilt ones), and the frame's thumbnail with the slot's
// "+" once eight frames are one fewer.
#include "EditorFrames.h"

namespace {

using EditorFrames = EditorFramesFixture;

TEST_F(EditorFrames, AFreshStartHasOneEnabledSlotAndNoFrame)
{
    CInstance* slot = Slot();
    EXPECT_EQ(slot->i_x, 127);
    EXPECT_EQ(slot->i_y, 47);
    EXPECT_EQ(Var(slot, slot_frame_number), 1);
    EXPECT_EQ(Var(slot, slot_subImage), 2);
    EXPECT_TRUE(slot->i_visible);
    EXPECT_TRUE(Instances("obj_Frame").empty());
    EXPECT_TRUE(FrameList().empty());
    EXPECT_EQ(Var(Controller(), slot_current_frame), 0);
}

TEST_F(EditorFrames, APressMakesFrameOneAndMovesTheSlotOn)
{
    MoveTo(127, 47);
    Step();
    EXPECT_EQ(Var(Slot(), slot_subImage), 3) << "the pointer over the enabled slot";

    Press(127, 47);
    Step();
    ASSERT_EQ(Instances("obj_Frame").size(), 1u);
    CInstance* frame = Instances("obj_Frame")[0];
    EXPECT_EQ(frame->i_x, 127);
    EXPECT_EQ(frame->i_y, 47);
    EXPECT_EQ(Var(frame, slot_active), 1);
    EXPECT_EQ(Var(frame, slot_frame_num), 1);
    EXPECT_EQ(Var(frame, slot_preview_id), Slot()->i_id);
    EXPECT_EQ(Var(Controller(), slot_current_frame), 1);
    EXPECT_EQ(FrameList(), std::vector<CInstance*>{frame});

    // Holding the button down makes no second frame.
    Step();
    Release(127, 47);
    Step();
    EXPECT_EQ(Instances("obj_Frame").size(), 1u);
    CInstance* slot = Slot();
    EXPECT_EQ(slot->i_x, 243);
    EXPECT_EQ(slot->i_y, 47);
    EXPECT_EQ(Var(slot, slot_frame_number), 2);
    EXPECT_EQ(Var(slot, slot_subImage), 1);
    EXPECT_EQ(Var(frame, slot_subImage), 2) << "the active frame's box";

    const std::vector<CInstance*> buttons = Instances("obj_Frame_Delete");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->i_x, 172);
    EXPECT_EQ(buttons[0]->i_y, 2);
    EXPECT_EQ(Var(frame, slot_delete_inst), buttons[0]->i_id);
}

TEST_F(EditorFrames, EightFramesHideTheSlotWhichMakesNoNinth)
{
    for (int k = 0; k < 8; ++k)
        NewFrame();
    const std::vector<CInstance*> frames = FrameList();
    ASSERT_EQ(frames.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frames[(size_t)i]->i_x, 127 + 116 * i) << i;
        EXPECT_EQ(frames[(size_t)i]->i_y, 47) << i;
        EXPECT_EQ(Var(frames[(size_t)i], slot_frame_num), i + 1) << i;
        EXPECT_EQ(Var(frames[(size_t)i], slot_active), i == 7) << i;
    }
    CInstance* slot = Slot();
    EXPECT_EQ(slot->i_x, 1055);
    EXPECT_EQ(slot->i_y, 47);
    EXPECT_EQ(Var(slot, slot_frame_number), 9);
    EXPECT_FALSE(slot->i_visible);
    EXPECT_EQ(Var(Controller(), slot_current_frame), 8);

    Click(1055, 47);
    EXPECT_EQ(Instances("obj_Frame").size(), 8u);
}

TEST_F(EditorFrames, TheControllerDropsFramesPastTheEighthAndKeepsCurrentFrameAtZeroOrMore)
{
    for (int k = 0; k < 8; ++k)
        NewFrame();
    // A ninth frame appended behind the controller's back is destroyed at its next step;
    // current_frame keeps its value.
    const int extra = MakeFrameDirectly()->i_id;
    Step();
    EXPECT_EQ(FrameList().size(), 8u);
    EXPECT_EQ(Instance_Find(extra), nullptr);
    EXPECT_EQ(Instances("obj_Frame").size(), 8u);
    EXPECT_EQ(Var(Controller(), slot_current_frame), 8);

    QSL_Self(Controller(), slot_current_frame) = KZRValue(-3.0);
    Step();
    EXPECT_EQ(Var(Controller(), slot_current_frame), 0);
}

TEST_F(EditorFrames, TheActiveFramesMapFollowsADragByTheNextStep)
{
    ChooseCircle();
    CInstance* shape = PlaceShape(400, 300);
    NewFrame();
    CInstance* frame = FrameList().at(0);
    EXPECT_EQ(MapValues(frame, "X Dif"), std::vector<double>{400 - 512});

    SelectEntry(0, 1);
    Press(400, 300);
    Step();
    MoveTo(450, 350);
    Step();
    Release(450, 350);
    Step();
    EXPECT_EQ(shape->i_x, 450);
    EXPECT_EQ(MapValues(frame, "X Dif"), std::vector<double>{450 - 512});
    EXPECT_EQ(MapValues(frame, "Y Dif"), std::vector<double>{350 - 448});
}

TEST_F(EditorFrames, ANewShapeAppendsItsMapAndADeletedShapesMapLeaves)
{
    ChooseCircle();
    PlaceShape(400, 300);
    NewFrame();
    CInstance* frame = FrameList().at(0);
    PlaceShape(600, 500);
    EXPECT_EQ(MapValues(frame, "ID Number"), (std::vector<double>{1, 2}));
    EXPECT_EQ(MapValues(frame, "X Dif"), (std::vector<double>{400 - 512, 600 - 512}));

    // The backmost shape (ID Number 1) goes, and its map with it.
    SelectEntry(0, 2);
    KeyPress(SDL_SCANCODE_DELETE);
    Step();
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 1u);
    EXPECT_EQ(MapValues(frame, "ID Number"), (std::vector<double>{2}));
    EXPECT_EQ(MapValues(frame, "X Dif"), (std::vector<double>{600 - 512}));
}

TEST_F(EditorFrames, APressOnAnInactiveFrameRebuildsItsShapesInMapOrder)
{
    ChooseCircle();
    PlaceShape(300, 300);
    PlaceShape(500, 400);
    PlaceShape(700, 600);
    NewFrame();
    CInstance* first = FrameList().at(0);
    // A different canvas for frame 2: the middle shape is deleted there.
    NewFrame();
    CInstance* second = FrameList().at(1);
    SelectEntry(1, 3);
    KeyPress(SDL_SCANCODE_DELETE);
    Step();
    ASSERT_EQ(Instances("obj_Canvas_Object").size(), 2u);

    std::vector<int> oldIds;
    for (CInstance* s : Instances("obj_Canvas_Object"))
        oldIds.push_back(s->i_id);
    for (CInstance* e : Instances("obj_List_Object"))
        oldIds.push_back(e->i_id);

    Click(127, 47);
    EXPECT_EQ(Var(first, slot_active), 1);
    EXPECT_EQ(Var(second, slot_active), 0);
    const std::vector<CInstance*> entries = ListedEntries();
    ASSERT_EQ(entries.size(), 3u);
    const double xs[] = {300, 500, 700}, ys[] = {300, 400, 600};
    for (size_t i = 0; i < 3; ++i) {
        CInstance* shape = Instance_Find((int)Var(entries[i], slot_object));
        ASSERT_NE(shape, nullptr) << i;
        EXPECT_EQ(Var(shape, slot_id_number), (double)i + 1) << i;
        EXPECT_EQ(shape->i_x, xs[i]) << i;
        EXPECT_EQ(shape->i_y, ys[i]) << i;
        EXPECT_EQ(Var(shape, slot_list_id), entries[i]->i_id) << i;
        EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), shape->i_id), 0) << i;
        EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), entries[i]->i_id), 0) << i;
    }
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 3u);
    EXPECT_EQ(MapValues(first, "ID Number"), (std::vector<double>{1, 2, 3}));
    // Frame 2 lost the deleted shape's map with it.
    EXPECT_EQ(MapValues(second, "ID Number"), (std::vector<double>{1, 3}));
}

// Shapes deleted from the frame being edited, one by a key or all by delete-all, stay gone
// when the frame is shown again, also after the canvas is filled up to its limit; the other
// frame keeps its shapes. The counter (the number of shapes), the list and the frame's
// records agree at every point, the list within its panel.
struct SDeletion {
    const char* what;
    bool all;     // delete-all, else the Delete key on the middle shape
    int refill;   // shapes placed afterwards
    size_t shown; // shapes of the edited frame when it is shown again
};

class EditorFramesDeletion : public EditorFramesFixture, public testing::WithParamInterface<SDeletion> {};

TEST_P(EditorFramesDeletion, DeletedShapesStayGoneAfterAFrameSwitch)
{
    const SDeletion& c = GetParam();
    ChooseCircle();
    for (int x : {300, 500, 700})
        PlaceShape(x, 400);
    NewFrame();
    NewFrame();
    const std::vector<CInstance*> frames = FrameList();
    ASSERT_EQ(frames.size(), 2u);
    auto expectAgreement = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Instances("obj_Canvas_Object").size(), c.shown);
        EXPECT_EQ(ListedEntries().size(), c.shown);
        EXPECT_EQ(MapValues(frames[1], "ID Number").size(), c.shown);
        for (CInstance* e : ListedEntries())
            EXPECT_LE(e->i_y, 110 + 33 * 12) << "an entry below the list's panel";
    };

    if (c.all) {
        Click(996, 290);
    } else {
        SelectEntry(1, 3);
        KeyPress(SDL_SCANCODE_DELETE);
        Step();
    }
    if (c.refill > 0)
        Click(144, 146); // the square
    for (int k = 0; k < c.refill; ++k)
        PlaceShape(220 + 55 * (k % 11), 160 + 60 * (k / 11));
    expectAgreement("after the deletion");

    Click(127, 47);
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 3u) << "the other frame keeps its shapes";
    Click(243, 47);
    expectAgreement("shown again");
    Step();
    expectAgreement("a step later");
}

INSTANTIATE_TEST_SUITE_P(Deletions, EditorFramesDeletion,
                         testing::Values(SDeletion{"Delete", false, 0, 2},
                                         SDeletion{"DeleteAllThenTheCanvasFilled", true, 33, 33}),
                         [](const testing::TestParamInfo<SDeletion>& info) { return std::string(info.param.what); });

// The frame drawn on the headless context.
class EditorFramesPixels : public EditorFramesOn<EditorInputPixels> {
protected:
    // Appends to the frame a map of a white circle at (xDif, yDif) from the centre marker.
    static void AddCircleMap(CInstance* frame, double xDif, double yDif)
    {
        const KZRValue map = Call(g_FUNC_ds_map_create);
        const std::pair<const char*, double> pairs[] = {
            {"ID Number", 50 + xDif}, {"Color", QSL_WHITE}, {"Sprite Index", Asset::spr_circle},
            {"Outline Index", Asset::spr_circle_outline}, {"X Dif", xDif}, {"Y Dif", yDif}, {"X Scale", 0.5},
            {"Y Scale", 0.5}, {"Rotation", 0}, {"Animating", 0}, {"Alpha", 1}};
        for (const auto& [key, value] : pairs)
            Call(g_FUNC_ds_map_add, map, key, value);
        Call(g_FUNC_ds_list_add, QSL_Self(frame, slot_object_list), map);
    }
};

TEST_F(EditorFramesPixels, TheThumbnailDrawsShapesWithinItsBoundsAtThreeTenths)
{
    Click(128, 48); // on the slot
    ASSERT_EQ(FrameList().size(), 1u);
    CInstance* frame = FrameList()[0];
    AddCircleMap(frame, -115, 20); // at (127 - 34.5, 47 + 6): drawn
    AddCircleMap(frame, 116, 20);  // at (127 + 34.8, 53): past the bound, left out
    Step();
    const RGBA drawn = AppPixel(92, 53);
    EXPECT_GT(drawn[0], 200);
    EXPECT_GT(drawn[2], 200);
    EXPECT_EQ(AppPixel(162, 53), (RGBA{43, 47, 56, 255})) << "the well behind the frame";
    EXPECT_EQ(AppPixel(100, 53), (RGBA{43, 47, 56, 255})) << "the circle is scaled to 0.15";
}

// Eight frames, one deleted: the slot comes back at the eighth place with its "+", where a
// press makes a frame, and no other place shows one; the press makes the eighth frame again
// and the "+" goes with the slot.
TEST_F(EditorFramesPixels, WithOneOfEightFramesDeletedThePlusShowsWhereAPressMakesAFrame)
{
    for (int k = 0; k < 8; ++k)
        NewFrame();
    ASSERT_EQ(FrameList().size(), 8u);
    Click(404, 2); // the third frame's delete button
    MoveTo(1, 58);
    Step();
    ASSERT_EQ(FrameList().size(), 7u);
    // The "+" of the slot's images 1 to 3 crosses the slot's middle.
    auto plus = [](const RGBA& c) {
        return c == RGBA{136, 146, 166, 255} || c == RGBA{232, 236, 243, 255} || c == RGBA{255, 255, 255, 255};
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plus(AppPixel(127 + 116 * i, 47)), i == 7) << "place " << i;

    Click(939, 47);
    ASSERT_EQ(FrameList().size(), 8u);
    MoveTo(1, 58);
    Step();
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(plus(AppPixel(127 + 116 * i, 47))) << "place " << i;
}

} // namespace
