// The shape and colour palettes of the built editor: what each of the room's creation codes
// gives its instance, and the buttons and swatches driven through the input path (arming and
// disarming the canvas, hover frames, recolouring the selected shape).
#include "EditorInput.h"
#include "EditorRoomCodes.h"

#include "ProjectAssets.h"
#include "QSLCode.h"

#include <algorithm>
#include <variant>

namespace {

double Number(CInstance* inst, int slot) { return QSL_Real(QSL_Self(inst, slot)); }

// The palettes driven through the input path: a press on a button or swatch is seen in the
// step after it.
class EditorPalette : public EditorInput {
protected:
    // Loads the editor and runs its first step.
    void Start()
    {
        Load();
        Step();
    }
    // A click (press, step, release, step) on the centre of the instance.
    void ClickOn(const CInstance* inst) { Click((int)inst->i_x, (int)inst->i_y); }
    // A project variable of the canvas controller.
    static double Canvas(int slot) { return QSL_Real(QSL_Get(Asset::con_Canvas, slot)); }
    // A circle placed by a click on the canvas (arming the circle button first when needed);
    // the new shape's id, or -1.
    int Place(int x, int y)
    {
        CInstance* circle = WithCreationCode(5);
        if (!circle)
            return -1;
        if (!QSL_True(QSL_Self(circle, slot_active)))
            ClickOn(circle);
        const std::vector<CInstance*> before = Instances("obj_Canvas_Object");
        Click(x, y);
        const std::vector<CInstance*> after = Instances("obj_Canvas_Object");
        if (after.size() != before.size() + 1)
            return -1;
        for (CInstance* inst : after)
            if (std::find(before.begin(), before.end(), inst) == before.end())
                return inst->i_id;
        return -1;
    }
    // A circle placed at (x, y) and selected by a click on its object-list entry.
    int PlaceAndSelect(int x, int y)
    {
        const int shape = Place(x, y);
        if (shape < 0)
            return -1;
        CInstance* entry = Instance_Find((int)QSL_Real(QSL_Get(shape, slot_list_id)));
        if (!entry)
            return -1;
        ClickOn(entry);
        return QSL_True(QSL_Get(shape, slot_selected)) ? shape : -1;
    }
};

// What each creation code sets, after the first frame.
struct SCreationCase {
    int code;
    const char* object;
    std::variant<int, std::pair<int, int>, const char*> setting; // colour, sprite pair or field type
};

const SCreationCase kCreationCodes[] = {
    {0, "obj_ColorSelector", 597997},
    {1, "obj_ColorSelector", 14757031},
    {2, "obj_ColorSelector", 2487551},
    {3, "obj_ColorSelector", 2621317},
    {4, "obj_ShapeSelector", std::pair{12, 13}},
    {5, "obj_ShapeSelector", std::pair{10, 11}},
    {6, "obj_ColorSelector", 12596200},
    {7, "obj_ColorSelector", 1533439},
    {8, "obj_ShapeSelector", std::pair{16, 17}},
    {9, "obj_ShapeSelector", std::pair{20, 21}},
    {10, "obj_ShapeSelector", std::pair{22, 23}},
    {11, "obj_ShapeSelector", std::pair{24, 25}},
    {12, "obj_ShapeSelector", std::pair{35, 36}},
    {13, "obj_ShapeSelector", std::pair{37, 38}},
    {14, "obj_ShapeSelector", std::pair{39, 40}},
    {15, "obj_textbox", "X Dif"},
    {16, "obj_textbox", "X Scale"},
    {17, "obj_textbox", "Y Dif"},
    {18, "obj_textbox", "Y Scale"},
    {19, "obj_textbox", "Rotation"},
    {20, "obj_textbox", "Alpha"},
};

TEST_F(EditorPalette, EveryCreationCodeSetsItsInstance)
{
    Start();
    for (const SCreationCase& c : kCreationCodes) {
        SCOPED_TRACE(c.code);
        CInstance* inst = WithCreationCode(c.code);
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(inst->i_objindex, Object_Find(c.object));
        if (const int* colour = std::get_if<int>(&c.setting)) {
            EXPECT_EQ(Number(inst, slot_color), *colour);
            // The swatch sprite is the instance's own, and nothing is chosen at start.
            EXPECT_EQ(Number(inst, slot_spriteIndex), Asset::spr_swatch);
            EXPECT_EQ(Number(inst, slot_active), 0);
        } else if (const auto* pair = std::get_if<std::pair<int, int>>(&c.setting)) {
            EXPECT_EQ(Number(inst, slot_spriteIndex), pair->first);
            EXPECT_EQ(Number(inst, slot_outlineIndex), pair->second);
            EXPECT_EQ(Number(inst, slot_active), 0);
        } else {
            const char* type = RV_Text(&QSL_Self(inst, slot_type));
            ASSERT_NE(type, nullptr);
            EXPECT_STREQ(type, std::get<const char*>(c.setting));
        }
    }
    EXPECT_EQ(Instances("obj_ColorSelector").size(), 6u);
    EXPECT_EQ(Instances("obj_ShapeSelector").size(), 9u);
}

// The active flags of the instances of an object, in the room's order.
std::vector<double> ActiveFlags(const std::vector<CInstance*>& instances)
{
    std::vector<double> out;
    for (CInstance* inst : instances)
        out.push_back(Number(inst, slot_active));
    return out;
}

TEST_F(EditorPalette, AShapeButtonArmsTheCanvasAndASecondPressDisarmsIt)
{
    Start();
    CInstance* drop = WithCreationCode(4);
    CInstance* circle = WithCreationCode(5);
    ASSERT_TRUE(drop && circle);
    const std::vector<CInstance*> buttons = Instances("obj_ShapeSelector");

    ClickOn(drop);
    EXPECT_EQ(Number(drop, slot_active), 1);
    EXPECT_EQ(Canvas(slot_sprite_to_draw), 12);
    EXPECT_EQ(Canvas(slot_outline_to_draw), 13);

    // Another button takes the choice in one press, and every other button is off.
    ClickOn(circle);
    for (CInstance* button : buttons)
        EXPECT_EQ(Number(button, slot_active), button == circle ? 1 : 0) << button->i_id;
    EXPECT_EQ(Canvas(slot_sprite_to_draw), 10);
    EXPECT_EQ(Canvas(slot_outline_to_draw), 11);

    // A button held down acts once: only the step it went down in counts.
    Press((int)circle->i_x, (int)circle->i_y);
    Step(3);
    EXPECT_EQ(Number(circle, slot_active), 0);
    EXPECT_EQ(Canvas(slot_sprite_to_draw), QSL_NOONE);
    EXPECT_EQ(Canvas(slot_outline_to_draw), QSL_NOONE);
    Release((int)circle->i_x, (int)circle->i_y);
    Step();
    EXPECT_EQ(ActiveFlags(buttons), std::vector<double>(buttons.size(), 0.0));
    EXPECT_EQ(Canvas(slot_sprite_to_draw), QSL_NOONE);
}

TEST_F(EditorPalette, AButtonIsPressedOnlyInsideItsFillAtLayoutScale)
{
    Start();
    CInstance* circle = WithCreationCode(5);
    ASSERT_NE(circle, nullptr);
    // The fill's 64-px box at the layout's half scale: 32 px around the centre.
    EXPECT_EQ(QSL_Real(QSL_GetBuiltIn(circle->i_id, g_VAR_mask_index)), Asset::spr_circle);
    Click((int)circle->i_x + 17, (int)circle->i_y);
    EXPECT_EQ(Number(circle, slot_active), 0);
    Click((int)circle->i_x + 15, (int)circle->i_y - 15);
    EXPECT_EQ(Number(circle, slot_active), 1);
}

TEST_F(EditorPalette, HoveringASwatchShowsItsSecondFrameWithoutChoosingIt)
{
    Start();
    CInstance* red = WithCreationCode(0);
    CInstance* orange = WithCreationCode(7);
    ASSERT_TRUE(red && orange);
    MoveTo((int)red->i_x, (int)red->i_y);
    Step();
    EXPECT_EQ(Number(red, slot_subImage), 1);
    EXPECT_EQ(Number(orange, slot_subImage), 0);
    EXPECT_EQ(Number(red, slot_active), 0);
    MoveTo(300, 600);
    Step();
    EXPECT_EQ(Number(red, slot_subImage), 0);
}

TEST_F(EditorPalette, ASwatchColoursTheSelectedShapeAndTheCanvas)
{
    Start();
    CInstance* red = WithCreationCode(0);
    CInstance* orange = WithCreationCode(7);
    ASSERT_TRUE(red && orange);
    // Arming a shape button releases the selection, so the shape that stays unselected
    // comes first.
    const int unselected = Place(600, 500);
    const int selected = PlaceAndSelect(400, 300);
    ASSERT_GT(unselected, 0);
    ASSERT_GT(selected, 0);
    auto colorOf = [](int inst) { return QSL_Real(QSL_Get(inst, slot_color)); };

    ClickOn(red);
    EXPECT_EQ(Number(red, slot_active), 1);
    EXPECT_EQ(colorOf(selected), 597997);
    EXPECT_EQ(Canvas(slot_color), 597997);
    EXPECT_EQ(colorOf(unselected), QSL_WHITE);

    // Another swatch takes the choice and turns the first off.
    ClickOn(orange);
    EXPECT_EQ(Number(orange, slot_active), 1);
    EXPECT_EQ(Number(red, slot_active), 0);
    EXPECT_EQ(colorOf(selected), 1533439);
    EXPECT_EQ(Canvas(slot_color), 1533439);

    // A second press on the active swatch makes the shape and the canvas white.
    ClickOn(orange);
    EXPECT_EQ(ActiveFlags(Instances("obj_ColorSelector")), std::vector<double>(6, 0.0));
    EXPECT_EQ(colorOf(selected), QSL_WHITE);
    EXPECT_EQ(Canvas(slot_color), QSL_WHITE);
    EXPECT_EQ(colorOf(unselected), QSL_WHITE);
}

TEST_F(EditorPalette, WithNoSwatchActiveTheCanvasIsWhiteAgainAtItsNextStep)
{
    Start();
    CInstance* red = WithCreationCode(0);
    ASSERT_NE(red, nullptr);
    // A colour set from elsewhere (as a list entry sets its shape's) lasts only while a
    // swatch is active.
    QSL_Set(Asset::con_Canvas, slot_color, KZRValue(1533439.0));
    Step();
    EXPECT_EQ(Canvas(slot_color), QSL_WHITE);
    ClickOn(red);
    EXPECT_EQ(Canvas(slot_color), 597997);
    QSL_Set(Asset::con_Canvas, slot_color, KZRValue(1533439.0));
    Step();
    EXPECT_EQ(Canvas(slot_color), 1533439);
}

TEST_F(EditorPalette, AShapeButtonReleasesTheSelectedShapeFromTheSwatches)
{
    Start();
    CInstance* drop = WithCreationCode(4);
    CInstance* red = WithCreationCode(0);
    ASSERT_TRUE(drop && red);
    const int shape = PlaceAndSelect(400, 300);
    ASSERT_GT(shape, 0);
    const KZRValue entry = QSL_Get(shape, slot_list_id);
    ClickOn(drop);
    EXPECT_EQ(QSL_Real(QSL_Get(entry, slot_active)), 0);
    EXPECT_EQ(QSL_Real(QSL_Get(shape, slot_selected)), 0);
    EXPECT_EQ(Number(drop, slot_active), 1);
    ClickOn(red);
    EXPECT_EQ(QSL_Real(QSL_Get(shape, slot_color)), QSL_WHITE);
    EXPECT_EQ(Canvas(slot_color), 597997);
}

} // namespace
