// The frame order arrows and the frame delete button: a click on an arrow swaps the active
// frame with its neighbour in the controller's list, once per click; a click on a frame's delete
// button removes that frame from the list, hands the enabled state to the slot one number lower
// and lowers the frame count, leaving the canvas alone unless the frame was the one being edited.
#include "EditorFrameSupport.h"
#include "EditorFrames.h"

namespace {

// The arrows as the room places them.
constexpr int kLeftX = 22, kRightX = 56, kArrowY = 47;

class FrameOrder : public EditorFrameRow {
protected:
    void SetUp() override
    {
        EditorFrameRow::SetUp();
        Load();
        Step();
    }
    // n frames in the list, the one at index active (-1: none) active; their instances in order.
    std::vector<int> MakeFrames(int n, int active)
    {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            CInstance* frame = Frame(127.f + 116.f * (float)i, 47.f, i == active);
            QSL_Self(frame, slot_frame_num) = KZRValue(i + 1.0);
            ids.push_back(frame->i_id);
        }
        QSL_Set(Asset::con_Frames, slot_current_frame, KZRValue((double)n));
        return ids;
    }
    static std::vector<int> Order(const std::vector<int>& ids, std::initializer_list<int> positions)
    {
        std::vector<int> out;
        for (int p : positions)
            out.push_back(ids[(size_t)p]);
        return out;
    }
};

TEST_F(FrameOrder, ArrowsMoveTheActiveFrameOnePlacePerClick)
{
    const struct {
        const char* name;
        int arrowX, frames, active;
        std::initializer_list<int> expected;
    } cases[] = {
        {"right, middle active", kRightX, 3, 1, {0, 2, 1}},
        {"left, middle active", kLeftX, 3, 1, {1, 0, 2}},
        {"right, last active", kRightX, 3, 2, {0, 1, 2}},
        {"left, first active", kLeftX, 3, 0, {0, 1, 2}},
        {"right, first of four active", kRightX, 4, 0, {1, 0, 2, 3}},
        {"left, last of four active", kLeftX, 4, 3, {0, 1, 3, 2}},
        {"right, none active", kRightX, 3, -1, {0, 1, 2}},
        {"left, one frame", kLeftX, 1, 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> ids = MakeFrames(c.frames, c.active);
        Click(c.arrowX, kArrowY);
        EXPECT_EQ(ListInts(Frames()), Order(ids, c.expected));
        // Frame numbers are not touched.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(Var(Instance_Find(ids[i]), slot_frame_num), (double)i + 1);
        QSL_Set(Asset::con_Frames, slot_frames, List({}));
        for (int id : ids)
            Command_Destroy(Instance_Find(id));
        Step();
    }
}

TEST_F(FrameOrder, HoldingTheButtonMovesOnceAndTheArrowShowsItsState)
{
    const std::vector<int> ids = MakeFrames(3, 0);
    CInstance* right = First(Asset::obj_Frame_R);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Var(right, slot_rot), 270);
    EXPECT_EQ(Var(First(Asset::obj_Frame_L), slot_rot), 90);

    MoveTo(kRightX, kArrowY);
    Step();
    EXPECT_EQ(Var(right, slot_subImage), 1);
    Press(kRightX, kArrowY);
    Step();
    EXPECT_EQ(Var(right, slot_subImage), 2);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(Var(right, slot_subImage), 1);
    EXPECT_EQ(ListInts(Frames()), Order(ids, {1, 0, 2}));
    EXPECT_EQ(Var(right, slot_swap_inst), ids[1]);
    Release(kRightX, kArrowY);
    MoveTo(600, 20);
    Step();
    EXPECT_EQ(Var(right, slot_subImage), 0);
    EXPECT_EQ(Var(right, slot_mouseCollision), 0);
}

// A slot away from the frame row with the given number and enabled look.
CInstance* Slot(int number, bool active)
{
    CInstance* slot = Command_Create_Depth(Asset::obj_FramePreview, 2000.f + 200.f * (float)number, 600.f, 0);
    QSL_Self(slot, slot_frame_number) = KZRValue((double)number);
    QSL_Self(slot, slot_active) = QSL_Flag(active);
    return slot;
}

class FrameDelete : public FrameOrder {
protected:
    // The delete button the frame made for itself.
    CInstance* DeleteButton(CInstance* frame)
    {
        CInstance* button = Instance_Find((int)Var(frame, slot_delete_inst));
        EXPECT_NE(button, nullptr);
        return button;
    }
};

TEST_F(FrameDelete, RemovesItsFrameAndHandsTheEnabledLookBack)
{
    const std::vector<int> ids = MakeFrames(3, 2);
    CInstance* slots[] = {Slot(1, true), Slot(2, true), Slot(3, true), Slot(4, false)};
    CInstance* shape = Command_Create_Depth(Asset::obj_Canvas_Object, 400, 400, 0);
    CInstance* middle = Instance_Find(ids[1]);
    CInstance* button = DeleteButton(middle);
    const int buttonId = button->i_id;
    Step();
    EXPECT_EQ(Var(button, slot_active), 1);
    EXPECT_EQ(Var(button, slot_subImage), 1);

    const std::string shown = Shown([&] { Click((int)button->i_x, (int)button->i_y); });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(ListInts(Frames()), (std::vector<int>{ids[0], ids[2]}));
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::con_Frames, slot_current_frame)), 2);
    EXPECT_EQ(Var(slots[0], slot_active), 1);
    EXPECT_EQ(Var(slots[1], slot_active), 1);
    EXPECT_EQ(Var(slots[2], slot_active), 0);
    EXPECT_EQ(Var(slots[3], slot_active), 0);
    EXPECT_EQ(Instance_Find(ids[1]), nullptr);
    EXPECT_EQ(Instance_Find(buttonId), nullptr);
    // The canvas and the other frames stay as they were.
    EXPECT_EQ(Instance_Find(shape->i_id), shape);
    EXPECT_EQ(Var(Instance_Find(ids[0]), slot_frame_num), 1);
    EXPECT_EQ(Var(Instance_Find(ids[2]), slot_frame_num), 3);
}

TEST_F(FrameDelete, TheOnlyFrameLeavesAnEmptyList)
{
    const std::vector<int> ids = MakeFrames(1, 0);
    CInstance* slot = Slot(1, true);
    CInstance* button = DeleteButton(Instance_Find(ids[0]));
    Click((int)button->i_x, (int)button->i_y);
    EXPECT_EQ(ListInts(Frames()), std::vector<int>{});
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::con_Frames, slot_current_frame)), 0);
    EXPECT_EQ(Var(slot, slot_active), 0);
}

// A button whose frame is not in the list says so and still lowers the count and destroys the
// frame and itself.
TEST_F(FrameDelete, AFrameMissingFromTheListIsReportedAndStillDeleted)
{
    const std::vector<int> ids = MakeFrames(2, 0);
    CInstance* stray = Command_Create_Depth(Asset::obj_Frame, 591, 47, 0);
    const int strayId = stray->i_id;
    CInstance* button = DeleteButton(stray);
    const int buttonId = button->i_id;
    const std::string shown = Shown([&] { Click((int)button->i_x, (int)button->i_y); });
    EXPECT_NE(shown.find("Could not find frame in controller frame list..."), std::string::npos) << shown;
    EXPECT_EQ(ListInts(Frames()), ids);
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::con_Frames, slot_current_frame)), 1);
    EXPECT_EQ(Instance_Find(strayId), nullptr);
    EXPECT_EQ(Instance_Find(buttonId), nullptr);
}

// The same through the editor's own input: frames made by the slot, chosen by a press on their
// boxes, moved and deleted by the buttons where the room and the frames put them.
class FrameRowClicks : public EditorFramesFixture {};

TEST_F(FrameRowClicks, ArrowsMoveTheActiveFrameAndTheControllerPlacesIt)
{
    for (int k = 0; k < 3; ++k)
        NewFrame();
    const std::vector<CInstance*> made = FrameList();
    ASSERT_EQ(made.size(), 3u);
    CInstance* f1 = made[0];
    CInstance* f2 = made[1];
    CInstance* f3 = made[2];
    Click(243, 47);
    ASSERT_EQ(Var(f2, slot_active), 1);

    Press(kRightX, kArrowY);
    Step();
    EXPECT_EQ(FrameList(), (std::vector<CInstance*>{f1, f3, f2}));
    Release(kRightX, kArrowY);
    Step();
    EXPECT_EQ(f2->i_x, 359);
    EXPECT_EQ(f2->i_y, 47);
    EXPECT_EQ(f3->i_x, 243);

    // Back with the left arrow, then once more: the active frame reaches the front.
    Click(kLeftX, kArrowY);
    EXPECT_EQ(FrameList(), (std::vector<CInstance*>{f1, f2, f3}));
    Click(kLeftX, kArrowY);
    EXPECT_EQ(FrameList(), (std::vector<CInstance*>{f2, f1, f3}));
    EXPECT_EQ(f2->i_x, 127);
    EXPECT_EQ(Var(f2, slot_frame_num), 2);
}

TEST_F(FrameRowClicks, DeletingTheMiddleFrameKeepsTheOthersInOrder)
{
    for (int k = 0; k < 3; ++k)
        NewFrame();
    const std::vector<CInstance*> made = FrameList();
    ASSERT_EQ(made.size(), 3u);
    const int middle = made[1]->i_id;
    ASSERT_EQ(Var(Controller(), slot_current_frame), 3);

    // The middle frame's button stands at (243 + 45, 47 - 45).
    Click(288, 2);
    EXPECT_EQ(FrameList(), (std::vector<CInstance*>{made[0], made[2]}));
    EXPECT_EQ(Var(Controller(), slot_current_frame), 2);
    EXPECT_EQ(Instance_Find(middle), nullptr);
    EXPECT_EQ(Instances("obj_Frame_Delete").size(), 2u);
    EXPECT_EQ(made[2]->i_x, 243);
    EXPECT_EQ(Slot()->i_x, 359);
    EXPECT_EQ(Var(Slot(), slot_frame_number), 3);
}

// Deleting the frame being edited shows the frame that takes its place in the list (the one
// before it when it stood last), and edits land in that frame from then on; deleting the last
// frame left empties the canvas. Frame k holds k + 1 shapes, so the canvas tells which is shown.
struct SActiveDeletion {
    int active; // the list index of the frame deleted while being edited
    int shown;  // the index, before the deletion, of the frame shown afterwards
};

class ActiveFrameDelete : public EditorFramesFixture, public testing::WithParamInterface<SActiveDeletion> {};

TEST_P(ActiveFrameDelete, ShowsANeighbourWhereEditsLandAndTheLastLeavesAnEmptyCanvas)
{
    // A shape placed goes into the frame being edited, the newest.
    ChooseCircle();
    PlaceShape(300, 400);
    NewFrame();
    for (int k = 1; k < 3; ++k) {
        NewFrame();
        PlaceShape(300 + 100 * k, 400);
    }
    const std::vector<CInstance*> made = FrameList();
    ASSERT_EQ(made.size(), 3u);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(MapValues(made[(size_t)k], "ID Number").size(), (size_t)k + 1);

    const SActiveDeletion& c = GetParam();
    Click(127 + 116 * c.active, 47);
    ASSERT_EQ(Var(made[(size_t)c.active], slot_active), 1);
    Click(127 + 116 * c.active + 45, 2);
    ASSERT_EQ(FrameList().size(), 2u);
    CInstance* shown = made[(size_t)c.shown];
    EXPECT_EQ(Var(shown, slot_active), 1);
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), (size_t)c.shown + 1);
    EXPECT_EQ(ListedEntries().size(), (size_t)c.shown + 1);

    // An edit goes into the frame now shown, and nowhere else.
    CInstance* added = PlaceShape(700, 650);
    ASSERT_NE(added, nullptr);
    const std::vector<double> ids = MapValues(shown, "ID Number");
    EXPECT_EQ(ids.size(), (size_t)c.shown + 2);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Var(added, slot_id_number)), 1);
    for (CInstance* f : FrameList())
        if (f != shown) {
            EXPECT_EQ(MapValues(f, "ID Number").size(), (size_t)(std::find(made.begin(), made.end(), f) - made.begin()) + 1);
        }

    // The frames go one by one from the front; the last one takes the canvas with it.
    while (!FrameList().empty()) {
        Click(172, 2);
        EXPECT_EQ(Instances("obj_Canvas_Object").size(), ListedEntries().size());
    }
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_TRUE(Instances("obj_List_Object").empty());
    EXPECT_TRUE(ListedEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(Positions, ActiveFrameDelete,
                         testing::Values(SActiveDeletion{0, 1}, SActiveDeletion{1, 2}, SActiveDeletion{2, 1}),
                         [](const testing::TestParamInfo<SActiveDeletion>& info) {
                             return "Index" + std::to_string(info.param.active) + "Shows" + std::to_string(info.param.shown);
                         });

} // namespace
