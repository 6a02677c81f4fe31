// The canvas controller and the centre marker on the built editor, driven by window input: the
// start state, placing a shape and its list entry with a click inside the canvas only, the
// depths and ID Numbers handed out, the limit of 33 shapes and placing again after a delete.
#include "EditorCanvas.h"

#include "platform/WindowServices.h"

namespace {

TEST_F(EditorCanvas, StartsUnarmedWithTheMarkerBehindTheShapes)
{
    Start();
    const std::vector<CInstance*> markers = Instances("obj_MiddleCrossHair");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->i_depth, 100.0f);
    CInstance* canvas = Canvas();
    EXPECT_EQ(canvas->i_depth, -1000.0f);
    EXPECT_EQ(Var(canvas, slot_active), 1);
    EXPECT_EQ(Var(canvas, slot_sprite_to_draw), QSL_NOONE);
    EXPECT_EQ(Var(canvas, slot_outline_to_draw), QSL_NOONE);
    EXPECT_EQ(Var(canvas, slot_color), QSL_WHITE);
    EXPECT_EQ(Var(canvas, slot_inst_depth), 0);
    EXPECT_EQ(Var(canvas, slot_max_objects), 33);
    // Unarmed, a press inside the canvas places nothing and the pointer stays visible.
    Press(400, 300);
    Step();
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_DEFAULT);
}

TEST_F(EditorCanvas, TheArmedCanvasHidesThePointerOnlyInsideIt)
{
    Start();
    Arm();
    MoveTo(400, 300);
    Step();
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_NONE);
    MoveTo(100, 300);
    Step();
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_DEFAULT);
}

TEST_F(EditorCanvas, APressPlacesAShapeAndItsEntryLinkedBothWays)
{
    Start();
    Arm();
    Press(192, 400);
    Step();
    const std::vector<CInstance*> shapes = Instances("obj_Canvas_Object");
    const std::vector<CInstance*> entries = Instances("obj_List_Object");
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(entries.size(), 1u);
    CInstance* shape = shapes[0];
    CInstance* entry = entries[0];
    EXPECT_EQ(shape->i_x, 192.0f);
    EXPECT_EQ(shape->i_y, 400.0f);
    EXPECT_EQ(Var(shape, slot_list_id), entry->i_id);
    EXPECT_EQ(Var(entry, slot_object), shape->i_id);
    EXPECT_EQ(Var(shape, slot_spriteIndex), 10);
    EXPECT_EQ(Var(shape, slot_outlineIndex), 11);
    EXPECT_EQ(Var(shape, slot_color), 16777215);
    EXPECT_EQ(Var(shape, slot_id_number), 1);
    EXPECT_EQ(Var(shape, slot_xScale), 0.5);
    EXPECT_EQ(Var(shape, slot_yScale), 0.5);
    EXPECT_EQ(Var(shape, slot_alpha), 1);
    // The entry starts at the room's origin with the shape's look.
    EXPECT_EQ(Var(entry, slot_spriteIndex), 10);
    EXPECT_EQ(Var(entry, slot_outlineIndex), 11);
    EXPECT_EQ(Var(entry, slot_color), 16777215);
    // Held down over the new shape, the button places nothing more.
    Step();
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 1u);
    // The offsets from the centre marker at (512, 448).
    EXPECT_EQ(Var(shape, slot_xDif), -320);
    EXPECT_EQ(Var(shape, slot_yDif), -48);
}

TEST_F(EditorCanvas, APressOnOrOutsideTheCanvasBoundsPlacesNothing)
{
    Start();
    Arm();
    const struct {
        int x, y;
    } outside[] = {{191, 400}, {832, 400}, {400, 128}, {100, 300}};
    for (const auto& p : outside) {
        Click(p.x, p.y);
        EXPECT_TRUE(Instances("obj_Canvas_Object").empty()) << p.x << "," << p.y;
        EXPECT_TRUE(Instances("obj_List_Object").empty()) << p.x << "," << p.y;
    }
    // The first pixel inside on each side takes one.
    const struct {
        int x, y;
    } inside[] = {{192, 400}, {831, 400}, {400, 129}, {400, 767}};
    size_t placed = 0;
    for (const auto& p : inside) {
        Click(p.x, p.y);
        EXPECT_EQ(Instances("obj_Canvas_Object").size(), ++placed) << p.x << "," << p.y;
    }
}

TEST_F(EditorCanvas, OneStepPlacesOneShapeHoweverManyClicksItHolds)
{
    Start();
    Arm();
    Press(300, 300);
    Release(300, 300);
    Press(500, 500);
    Step();
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 1u);
}

TEST_F(EditorCanvas, ShapesTakeFallingDepthsAndRisingIdNumbers)
{
    Start();
    Arm();
    for (int n = 1; n <= 3; ++n) {
        CInstance* shape = Place(300 + 40 * n, 400);
        ASSERT_EQ(Instances("obj_Canvas_Object").size(), (size_t)n);
        EXPECT_EQ(shape->i_depth, (float)(1 - n)) << n;
        EXPECT_EQ(Var(shape, slot_id_number), n);
    }
    EXPECT_EQ(Var(Canvas(), slot_inst_depth), -3);
}

TEST_F(EditorCanvas, ThirtyThreeShapesCloseTheCanvasUntilOneIsDeleted)
{
    Start();
    Arm();
    for (int n = 0; n < 33; ++n)
        Place(220 + 18 * n, 300 + (n % 5) * 20);
    ASSERT_EQ(Instances("obj_Canvas_Object").size(), 33u);
    EXPECT_EQ(Var(Canvas(), slot_active), 0);
    Click(400, 600);
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 33u);
    EXPECT_EQ(Instances("obj_List_Object").size(), 33u);

    // Delete on the selected shape takes it and its entry away.
    CInstance* shape = Newest("obj_Canvas_Object");
    const int entry = (int)Var(shape, slot_list_id);
    Select(shape);
    Step();
    KeyPress(SDL_SCANCODE_DELETE);
    Step();
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 32u);
    EXPECT_EQ(Instances("obj_List_Object").size(), 32u);
    EXPECT_EQ(CInstance::ms_ID2Instance.Find(entry), nullptr);
    // The next step reopens the canvas, and a press places the 33rd shape again.
    Step();
    EXPECT_EQ(Var(Canvas(), slot_active), 1);
    Click(400, 600);
    EXPECT_EQ(Instances("obj_Canvas_Object").size(), 33u);
    EXPECT_EQ(Var(Canvas(), slot_active), 0);
}

TEST_F(EditorCanvas, WithoutAnActiveSwatchTheColourIsWhiteAgainAtTheNextStep)
{
    Start();
    SetVar(Canvas(), slot_color, 597997);
    Step();
    EXPECT_EQ(Var(Canvas(), slot_color), QSL_WHITE);
    // An active swatch keeps the colour it gave.
    SetVar(Instances("obj_ColorSelector").at(0), slot_active, 1);
    SetVar(Canvas(), slot_color, 597997);
    Step();
    EXPECT_EQ(Var(Canvas(), slot_color), 597997);
}

} // namespace
