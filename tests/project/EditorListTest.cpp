// The object list in the running editor: entries stacked under the controller with the newest
// on top and the shapes' depths following the list; a press on an entry selecting its shape
// alone (palettes and canvas following), a second press deselecting it; an entry's destruction
// taking it out of the list with every handle and the preview.
#include "EditorList.h"

namespace {

// The controller's anchor in the room and the rows' gap; an entry's mask spans 96 x 12 px
// from 16 px left of it.
constexpr int LIST_X = 868, LIST_Y = 110, GAP = 12;

// The y of the entry at position i of a list of n.
constexpr int RowY(int i, int n) { return LIST_Y + (n - i) * GAP; }

} // namespace

class EditorListTest : public EditorList {
protected:
    // Starts the editor and places shapes A, B (in the red swatch's colour) and C.
    void PlaceThree()
    {
        Start();
        m_red = At("obj_ColorSelector", 48, 314);
        m_a = PlaceByClicks(300, 300);
        m_b = PlaceByClicks(400, 300, m_red);
        m_c = PlaceByClicks(500, 300);
    }
    // A press and release on the entry's row.
    void ClickEntry(int shape)
    {
        Click(LIST_X + 30, (int)BuiltIn(EntryOf(shape), g_VAR_y));
    }
    int m_a = 0, m_b = 0, m_c = 0, m_red = 0;
};

TEST_F(EditorListTest, EntriesStackUnderTheControllerNewestOnTopAndShapesTakeTheirDepths)
{
    PlaceThree();
    const std::vector<int> entries = {EntryOf(m_a), EntryOf(m_b), EntryOf(m_c)};
    EXPECT_EQ(ObjectList(), entries);
    const int shapes[] = {m_a, m_b, m_c};
    const int wantY[] = {146, 134, 122};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BuiltIn(entries[(size_t)i], g_VAR_x), LIST_X) << i;
        EXPECT_EQ(BuiltIn(entries[(size_t)i], g_VAR_y), wantY[i]) << i;
        EXPECT_EQ(RowY(i, 3), wantY[i]);
        EXPECT_EQ(BuiltIn(shapes[i], g_VAR_depth), -i) << i;
        // The entry's colour follows its shape's, and nothing is selected yet.
        EXPECT_EQ(Var(entries[(size_t)i], slot_color), Var(shapes[i], slot_color)) << i;
        EXPECT_EQ(Var(entries[(size_t)i], slot_active), 0) << i;
        EXPECT_EQ(Var(shapes[i], slot_selected), 0) << i;
    }

    // A fourth shape goes on top; the others move down a row and keep their depths.
    const int d = PlaceByClicks(600, 300);
    EXPECT_EQ(BuiltIn(EntryOf(d), g_VAR_y), LIST_Y + GAP);
    EXPECT_EQ(BuiltIn(entries[0], g_VAR_y), 158);
    EXPECT_EQ(BuiltIn(d, g_VAR_depth), -3);
    EXPECT_EQ(BuiltIn(m_a, g_VAR_depth), 0);
}

TEST_F(EditorListTest, APressOnAnEntrySelectsItsShapeAloneAndASecondPressDeselectsIt)
{
    PlaceThree();
    const double red = Var(m_red, slot_color);
    ASSERT_NE(red, QSL_WHITE);
    // A selected first, then the canvas armed again with the circle button.
    ClickEntry(m_a);
    ASSERT_EQ(Var(m_a, slot_selected), 1);
    Click(CIRCLE_X, CIRCLE_Y);
    ASSERT_NE(Var(Asset::con_Canvas, slot_sprite_to_draw), QSL_NOONE);
    ASSERT_EQ(Var(At("obj_ShapeSelector", CIRCLE_X, CIRCLE_Y), slot_active), 1);

    ClickEntry(m_b);
    EXPECT_EQ(Var(EntryOf(m_b), slot_active), 1);
    EXPECT_EQ(Var(EntryOf(m_a), slot_active), 0);
    EXPECT_EQ(Var(EntryOf(m_c), slot_active), 0);
    EXPECT_EQ(Var(m_b, slot_selected), 1);
    EXPECT_EQ(Var(m_a, slot_selected), 0);
    // One rotator and one resizer, B's, over everything.
    const std::vector<int> rotators = Ids("obj_ObjectRotator"), resizers = Ids("obj_ObjectResizer");
    ASSERT_EQ(rotators.size(), 1u);
    ASSERT_EQ(resizers.size(), 1u);
    EXPECT_EQ(BuiltIn(rotators[0], g_VAR_depth), -1000);
    EXPECT_EQ(BuiltIn(resizers[0], g_VAR_depth), -1000);
    EXPECT_EQ(Var(m_b, slot_rotator), rotators[0]);
    // The canvas disarmed, every shape button off, exactly the swatches of B's colour on.
    EXPECT_EQ(Var(Asset::con_Canvas, slot_sprite_to_draw), QSL_NOONE);
    EXPECT_EQ(Var(Asset::con_Canvas, slot_outline_to_draw), QSL_NOONE);
    for (int button : Ids("obj_ShapeSelector"))
        EXPECT_EQ(Var(button, slot_active), 0) << button;
    for (int swatch : Ids("obj_ColorSelector"))
        EXPECT_EQ(Var(swatch, slot_active), swatch == m_red ? 1 : 0) << swatch;
    EXPECT_EQ(Var(Asset::con_Canvas, slot_color), red);

    // A second press: the preview empties and the checkbox goes off in that step; B's handles
    // go at B's next step.
    ASSERT_EQ(Var(Asset::con_ObjectPreview, slot_preview_id), m_b);
    SetVar(Asset::obj_AnimateCheckbox, slot_active, 1);
    const int y = (int)BuiltIn(EntryOf(m_b), g_VAR_y);
    Press(LIST_X + 30, y);
    Step();
    EXPECT_EQ(Var(EntryOf(m_b), slot_active), 0);
    EXPECT_EQ(Var(Asset::con_ObjectPreview, slot_preview_id), QSL_NOONE);
    EXPECT_EQ(Var(Asset::obj_AnimateCheckbox, slot_active), 0);
    Release(LIST_X + 30, y);
    Step();
    EXPECT_EQ(Var(m_b, slot_selected), 0);
    EXPECT_TRUE(Ids("obj_ObjectRotator").empty());
    EXPECT_TRUE(Ids("obj_ObjectResizer").empty());
}

TEST_F(EditorListTest, PressesOffTheEntriesSelectNothing)
{
    PlaceThree();
    // Left of the mask, below the last row, and between the list and the buttons.
    const int points[][2] = {{LIST_X - 17, 134}, {LIST_X + 30, 153}, {LIST_X + 80, 134}};
    for (const auto& p : points) {
        Click(p[0], p[1]);
        for (int entry : ObjectList())
            EXPECT_EQ(Var(entry, slot_active), 0) << p[0] << "," << p[1];
    }
}

TEST_F(EditorListTest, DestroyingAnEntryTakesItOutOfTheListWithEveryHandleAndThePreview)
{
    PlaceThree();
    ClickEntry(m_b);
    ASSERT_EQ(Ids("obj_ObjectRotator").size(), 1u);
    ASSERT_EQ(Var(Asset::con_ObjectPreview, slot_preview_id), m_b);

    KZRValue target((double)EntryOf(m_b));
    KZRValue* argv[] = {&target};
    KZQSL_instance_destroy(nullptr, nullptr, 1, argv);
    EXPECT_EQ(ObjectList(), (std::vector<int>{EntryOf(m_a), EntryOf(m_c)}));
    EXPECT_TRUE(Ids("obj_ObjectRotator").empty());
    EXPECT_TRUE(Ids("obj_ObjectResizer").empty());
    // The number 0, not noone, so that the dying shape's step makes no new handles.
    EXPECT_EQ(Var(m_b, slot_rotator), 0);
    EXPECT_EQ(Var(m_b, slot_resizer), 0);
    EXPECT_EQ(Var(Asset::con_ObjectPreview, slot_preview_id), QSL_NOONE);

    // The entries behind it move up a row at the controller's next step; B, still selected
    // with no entry to clear it, makes no new handles.
    Step();
    EXPECT_TRUE(Ids("obj_ObjectRotator").empty());
    EXPECT_EQ(BuiltIn(EntryOf(m_a), g_VAR_y), RowY(0, 2));
    EXPECT_EQ(BuiltIn(EntryOf(m_c), g_VAR_y), RowY(1, 2));
    EXPECT_EQ(BuiltIn(m_c, g_VAR_depth), -1);
}
