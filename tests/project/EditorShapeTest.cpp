// The placed shape on the built editor, driven by window input: its animation cycle, the
// rounding of its rotation, dragging it while selected (grabbed on its mask, moved only inside
// the canvas, ended by a release anywhere), its handles, and deleting it with either key.
#include "EditorCanvas.h"

#include "ShapeRecord.h"

#include "gameloop/Command.h"
#include "platform/WindowServices.h"

#include <cmath>

namespace {

class EditorShape : public EditorCanvas {
protected:
    // A circle placed at (x, y) with the canvas disarmed again, so later presses only drag.
    CInstance* PlaceCircle(int x, int y)
    {
        Start();
        Arm();
        CInstance* shape = Place(x, y);
        Disarm();
        return shape;
    }
};

TEST_F(EditorShape, StartsAsItsCreateEventSays)
{
    CInstance* shape = PlaceCircle(400, 300);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Var(shape, slot_selected), 0);
    EXPECT_EQ(Var(shape, slot_moveObject), 0);
    EXPECT_EQ(Var(shape, slot_rotator), QSL_NOONE);
    EXPECT_EQ(Var(shape, slot_resizer), QSL_NOONE);
    EXPECT_EQ(Var(shape, slot_subImage), 0);
    EXPECT_EQ(Var(shape, slot_animationSpeed), 0.33);
    EXPECT_EQ(Var(shape, slot_animate), 0);
    EXPECT_EQ(Var(shape, slot_rot), 0);
    EXPECT_EQ(Var(shape, slot_frame_inst_created), 1);
    EXPECT_EQ(Var(shape, slot_create), 1);
    EXPECT_EQ(shape->i_maskindex, Asset::spr_shape_mask);
}

TEST_F(EditorShape, AnimationCyclesThroughThreeSubImagesInTenSteps)
{
    CInstance* shape = PlaceCircle(400, 300);
    SetVar(shape, slot_animate, 1);
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < std::size(expected); ++i) {
        Step();
        EXPECT_EQ((int)Var(shape, slot_subImage), expected[i]) << "step " << i + 1;
    }
    // Switched off, it holds its frame.
    SetVar(shape, slot_animate, 0);
    const double held = Var(shape, slot_subImage);
    Step(3);
    EXPECT_EQ(Var(shape, slot_subImage), held);
}

TEST_F(EditorShape, RotationRoundsHalvesToEven)
{
    CInstance* shape = PlaceCircle(400, 300);
    const struct {
        double typed, kept;
    } cases[] = {{45.5, 46}, {44.5, 44}, {-12.4, -12}, {90, 90}};
    for (const auto& c : cases) {
        SetVar(shape, slot_rot, c.typed);
        Step();
        EXPECT_EQ(Var(shape, slot_rot), c.kept) << c.typed;
    }
}

TEST_F(EditorShape, ASelectedShapeDragsWithinTheCanvasUntilAnyRelease)
{
    CInstance* shape = PlaceCircle(400, 300);
    Select(shape);
    Step();
    // 28 px right of the origin is outside the drawn circle (half scale) but inside mask 42,
    // which keeps image scale 1: the press grabs, and the origin jumps to the pointer.
    Press(428, 300);
    Step();
    EXPECT_EQ(Var(shape, slot_moveObject), 1);
    EXPECT_EQ(shape->i_x, 428.0f);
    EXPECT_EQ(shape->i_y, 300.0f);
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_NONE);
    MoveTo(450, 350);
    Step();
    EXPECT_EQ(shape->i_x, 450.0f);
    EXPECT_EQ(shape->i_y, 350.0f);
    EXPECT_EQ(Var(shape, slot_xDif), 450 - 512);
    // Off the canvas it stays where it was; back inside, it follows again.
    MoveTo(100, 380);
    Step();
    EXPECT_EQ(shape->i_x, 450.0f);
    EXPECT_EQ(shape->i_y, 350.0f);
    MoveTo(500, 400);
    Step();
    EXPECT_EQ(shape->i_x, 500.0f);
    EXPECT_EQ(shape->i_y, 400.0f);
    // A release off the canvas ends the drag.
    Release(50, 50);
    Step();
    EXPECT_EQ(Var(shape, slot_moveObject), 0);
    MoveTo(600, 450);
    Step();
    EXPECT_EQ(shape->i_x, 500.0f);
    EXPECT_EQ(shape->i_y, 400.0f);
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_DEFAULT);
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 1u);
}

TEST_F(EditorShape, APressBesideTheMaskOrOnAnUnselectedShapeDoesNothing)
{
    CInstance* shape = PlaceCircle(400, 300);
    Select(shape);
    Step();
    // Mask 42 spans 368..431 around the origin at 400.
    Press(433, 300);
    Step();
    EXPECT_EQ(Var(shape, slot_moveObject), 0);
    Release(433, 300);
    Step();

    SetVar(shape, slot_selected, 0);
    QSL_Set(QSL_Self(shape, slot_list_id), slot_active, KZRValue(0.0));
    Step();
    Press(400, 300);
    Step();
    MoveTo(450, 350);
    Step();
    EXPECT_EQ(Var(shape, slot_moveObject), 0);
    EXPECT_EQ(shape->i_x, 400.0f);
    EXPECT_EQ(shape->i_y, 300.0f);
}

TEST_F(EditorShape, HandlesExistExactlyWhileSelected)
{
    CInstance* shape = PlaceCircle(400, 300);
    EXPECT_TRUE(Instances("obj_ObjectRotator").empty());
    SetVar(shape, slot_rot, 30);
    Select(shape);
    Step();
    Step();
    ASSERT_EQ(Instances("obj_ObjectRotator").size(), 1u);
    ASSERT_EQ(Instances("obj_ObjectResizer").size(), 1u);
    CInstance* rotator = Instances("obj_ObjectRotator")[0];
    CInstance* resizer = Instances("obj_ObjectResizer")[0];
    EXPECT_EQ(Var(shape, slot_rotator), rotator->i_id);
    EXPECT_EQ(Var(shape, slot_resizer), resizer->i_id);
    EXPECT_EQ(Var(rotator, slot_obj_id), shape->i_id);
    EXPECT_EQ(Var(rotator, slot_rot), 30);
    EXPECT_EQ(Var(resizer, slot_obj_id), shape->i_id);
    EXPECT_EQ(rotator->i_depth, -1000.0f);
    // The mask turns with the shape while it is selected.
    EXPECT_EQ(shape->i_imageangle, 30.0f);

    SetVar(shape, slot_selected, 0);
    QSL_Set(QSL_Self(shape, slot_list_id), slot_active, KZRValue(0.0));
    Step();
    EXPECT_TRUE(Instances("obj_ObjectRotator").empty());
    EXPECT_TRUE(Instances("obj_ObjectResizer").empty());
    EXPECT_EQ(Var(shape, slot_rotator), QSL_NOONE);
    EXPECT_EQ(Var(shape, slot_resizer), QSL_NOONE);
}

TEST_F(EditorShape, ItsFirstStepAddsItsRecordToTheFrameBeingEditedOnly)
{
    Start();
    // Two frames made directly: one being edited, one not, each with an empty record list.
    CInstance* editing = Command_Create_Depth(Asset::obj_Frame, 0, 0, 0);
    CInstance* idle = Command_Create_Depth(Asset::obj_Frame, 0, 0, 0);
    const KZRValue editingList = QSL_Call(nullptr, nullptr, g_FUNC_ds_list_create);
    const KZRValue idleList = QSL_Call(nullptr, nullptr, g_FUNC_ds_list_create);
    SetVar(editing, slot_active, 1);
    QSL_Self(editing, slot_object_list) = editingList;
    SetVar(idle, slot_active, 0);
    QSL_Self(idle, slot_object_list) = idleList;
    auto size = [](const KZRValue& list) { return QSL_Real(QSL_Call(nullptr, nullptr, g_FUNC_ds_list_size, list)); };
    auto value = [](const KZRValue& map, const char* key) {
        return QSL_Real(QSL_Call(nullptr, nullptr, g_FUNC_ds_map_find_value, map, key));
    };

    Arm();
    CInstance* first = Place(400, 300);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(size(editingList), 1);
    EXPECT_EQ(size(idleList), 0);
    const KZRValue record = ShapeRecord_Find(nullptr, nullptr, editingList, KZRValue(1.0));
    ASSERT_FALSE(record == -1);
    EXPECT_EQ(value(record, "Sprite Index"), 10);
    EXPECT_EQ(value(record, "Outline Index"), 11);
    EXPECT_EQ(value(record, "X Dif"), 400 - 512);
    EXPECT_EQ(value(record, "Y Dif"), 300 - 448);
    EXPECT_EQ(value(record, "X Scale"), 0.5);
    EXPECT_EQ(Var(first, slot_create), 1);

    // A frame that already holds a record with the next ID Number gets no second one.
    const KZRValue kept = QSL_Call(nullptr, nullptr, g_FUNC_ds_map_create);
    QSL_Call(nullptr, nullptr, g_FUNC_ds_map_add, kept, "ID Number", 2.0);
    QSL_Call(nullptr, nullptr, g_FUNC_ds_list_add, editingList, kept);
    CInstance* second = Place(440, 300);
    ASSERT_NE(second, first);
    EXPECT_EQ(Var(second, slot_id_number), 2);
    EXPECT_EQ(size(editingList), 2);
    EXPECT_EQ(Var(second, slot_create), 0);
    // Later steps add nothing.
    Step(2);
    EXPECT_EQ(size(editingList), 2);
    EXPECT_EQ(size(idleList), 0);
}

// Delete or Backspace takes the shape and its entry away, only while it is selected.
class EditorShapeDelete : public EditorShape, public testing::WithParamInterface<SDL_Scancode> {};

TEST_P(EditorShapeDelete, RemovesOnlyASelectedShape)
{
    CInstance* shape = PlaceCircle(400, 300);
    KeyPress(GetParam());
    Step();
    ASSERT_EQ(Instances("obj_Canvas_Object").size(), 1u);
    Select(shape);
    Step();
    KeyPress(GetParam());
    Step();
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_TRUE(Instances("obj_List_Object").empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorShapeDelete, testing::Values(SDL_SCANCODE_DELETE, SDL_SCANCODE_BACKSPACE));

} // namespace
