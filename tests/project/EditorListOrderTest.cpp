// The object list's order buttons and delete-all in the running editor: each move on the
// selected entry, the lists where nothing moves, the click's one-step sub-image, and delete-all
// leaving no shape, no entry and an empty list.
#include "EditorList.h"

namespace {

// The buttons' centres in the room.
struct SButton {
    const char* object;
    int x, y;
};
constexpr SButton TOP{"obj_List_Top", 996, 140}, UP{"obj_List_Up", 996, 172}, DOWN{"obj_List_Down", 996, 204},
    BOTTOM{"obj_List_Bottom", 996, 236}, DELETE_ALL{"obj_DeleteAll", 996, 290};

struct SMove {
    SButton button;
    int count;            // entries A, B, C, ... placed in this order
    int selected;         // position of the selected entry, -1 for none
    std::vector<int> want; // the positions' old indexes after the click
};

} // namespace

class EditorListOrderTest : public EditorList {
protected:
    // Starts the editor and places count shapes; their entries in list order.
    std::vector<int> PlaceShapes(int count)
    {
        Start();
        std::vector<int> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(EntryOf(PlaceByClicks(250 + 50 * i, 400)));
        return entries;
    }
    // Selects the entry by a press on its row.
    void Select(int entry) { Click(868 + 30, (int)BuiltIn(entry, g_VAR_y)); }
    void ClickButton(const SButton& b)
    {
        Press(b.x, b.y);
        Step();
        Release(b.x, b.y);
    }
    double SubImage(const SButton& b) { return Var(Ids(b.object).front(), slot_subImage); }
};

TEST_F(EditorListOrderTest, EachButtonMovesTheSelectedEntryAndNothingElse)
{
    const SMove moves[] = {
        {UP, 3, 1, {0, 2, 1}},
        {DOWN, 3, 1, {1, 0, 2}},
        {TOP, 3, 1, {0, 2, 1}},
        {BOTTOM, 3, 1, {1, 0, 2}},
        {TOP, 4, 0, {1, 2, 3, 0}},
        {BOTTOM, 4, 3, {3, 0, 1, 2}},
        {UP, 4, 0, {1, 0, 2, 3}},
        // Already at the end it moves towards, alone, or nothing selected: no change.
        {UP, 3, 2, {0, 1, 2}},
        {TOP, 3, 2, {0, 1, 2}},
        {DOWN, 3, 0, {0, 1, 2}},
        {BOTTOM, 3, 0, {0, 1, 2}},
        {UP, 1, 0, {0}},
        {BOTTOM, 1, 0, {0}},
        {DOWN, 3, -1, {0, 1, 2}},
    };
    for (const SMove& m : moves) {
        SCOPED_TRACE(std::string(m.button.object) + " on " + std::to_string(m.count) + ", selected " +
                     std::to_string(m.selected));
        const std::vector<int> entries = PlaceShapes(m.count);
        if (m.selected >= 0)
            Select(entries[(size_t)m.selected]);
        ClickButton(m.button);
        std::vector<int> want;
        for (int old : m.want)
            want.push_back(entries[(size_t)old]);
        EXPECT_EQ(ObjectList(), want);
        // Places and depths follow at the controller's next step.
        Step();
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(BuiltIn(want[i], g_VAR_y), 110 + 12 * (double)(want.size() - i)) << i;
            EXPECT_EQ(BuiltIn((int)Var(want[i], slot_object), g_VAR_depth), -(double)i) << i;
        }
        End();
    }
}

TEST_F(EditorListOrderTest, AClickShowsSubImageTwoForOneStepEvenWhenNothingMoves)
{
    PlaceShapes(0);
    for (const SButton& b : {TOP, UP, DOWN, BOTTOM}) {
        SCOPED_TRACE(b.object);
        MoveTo(b.x, b.y);
        Step();
        EXPECT_EQ(SubImage(b), 1);
        Press(b.x, b.y);
        Step();
        EXPECT_EQ(SubImage(b), 2);
        Step();
        EXPECT_EQ(SubImage(b), 1);
        Release(b.x, b.y);
        MoveTo(900, 400);
        Step();
        EXPECT_EQ(SubImage(b), 0);
    }
    // The arrows pointing down are drawn turned.
    EXPECT_EQ(Var(Ids("obj_List_Down").front(), slot_rot), 180);
    EXPECT_EQ(Var(Ids("obj_List_Bottom").front(), slot_rot), 180);
    EXPECT_EQ(Var(Ids("obj_List_Up").front(), slot_rot), 0);
    EXPECT_EQ(Var(Ids("obj_List_Top").front(), slot_rot), 0);
}

TEST_F(EditorListOrderTest, DeleteAllLeavesNoShapeNoEntryAndAnEmptyList)
{
    const std::vector<int> entries = PlaceShapes(5);
    Select(entries[2]);
    ASSERT_EQ(Ids("obj_ObjectRotator").size(), 1u);
    MoveTo(DELETE_ALL.x, DELETE_ALL.y);
    Step();
    EXPECT_EQ(SubImage(DELETE_ALL), 1);
    ClickButton(DELETE_ALL);
    EXPECT_TRUE(Ids("obj_Canvas_Object").empty());
    EXPECT_TRUE(Ids("obj_List_Object").empty());
    EXPECT_TRUE(Ids("obj_ObjectRotator").empty());
    EXPECT_TRUE(Ids("obj_ObjectResizer").empty());
    EXPECT_TRUE(ObjectList().empty());
    EXPECT_EQ(Var(Asset::con_ObjectPreview, slot_preview_id), QSL_NOONE);

    // A second click with nothing left destroys nothing; the pointer leaving clears the hover.
    Step();
    ClickButton(DELETE_ALL);
    Step();
    EXPECT_TRUE(ObjectList().empty());
    MoveTo(900, 400);
    Step();
    EXPECT_EQ(SubImage(DELETE_ALL), 0);
}
