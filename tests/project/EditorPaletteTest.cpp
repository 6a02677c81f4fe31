// The shape and colour palettes of the built editor: what each of the room's creation codes
// gives its instance, and the buttons and swatches driven through the input path (arming and
// disarming the canvas, hover frames, recolouring the selected shape).
#include "EditorInput.h"
#include "EditorRoomCodes.h"

#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameplay/GameFunctionsInstance.h"

#include <variant>

namespace {

double Number(CInstance* inst, int slot) { return QSL_Real(QSL_Self(inst, slot)); }

// The palettes driven through the input path: a press on a button or swatch is seen in the
// step after it.
class EditorPalette : public EditorInput {
protected:
    // A click (press, step, release, step) on the centre of the instance.
    void ClickOn(const CInstance* inst) { Click((int)inst->i_x, (int)inst->i_y); }
    // A project variable of the canvas controller.
    static double Canvas(int slot) { return QSL_Real(QSL_Get(Asset::con_Canvas, slot)); }
    // A white placed shape made through the engine, as the canvas controller makes one.
    static int MakeShape(float x, float y, bool selected)
    {
        const int id = KZQSL_instance_create(x, y, Asset::obj_Canvas_Object);
        QSL_Set(id, slot_color, KZRValue(QSL_WHITE));
        QSL_Set(id, slot_selected, QSL_Flag(selected));
        return id;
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
    Load();
    Step();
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
    Load();
    Step();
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
    Load();
    Step();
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
    Load();
    Step();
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
    Load();
    Step();
    CInstance* red = WithCreationCode(0);
    CInstance* orange = WithCreationCode(7);
    ASSERT_TRUE(red && orange);
    const int shape = MakeShape(400, 300, true);
    const int unselected = MakeShape(600, 500, false);
    Step();
    auto colorOf = [](int inst) { return QSL_Real(QSL_Get(inst, slot_color)); };

    ClickOn(red);
    EXPECT_EQ(Number(red, slot_active), 1);
    EXPECT_EQ(colorOf(shape), 597997);
    EXPECT_EQ(Canvas(slot_color), 597997);
    EXPECT_EQ(colorOf(unselected), QSL_WHITE);

    // Another swatch takes the choice and turns the first off.
    ClickOn(orange);
    EXPECT_EQ(Number(orange, slot_active), 1);
    EXPECT_EQ(Number(red, slot_active), 0);
    EXPECT_EQ(colorOf(shape), 1533439);

    // A second press on the active swatch makes the shape and the canvas white.
    ClickOn(orange);
    EXPECT_EQ(ActiveFlags(Instances("obj_ColorSelector")), std::vector<double>(6, 0.0));
    EXPECT_EQ(colorOf(shape), QSL_WHITE);
    EXPECT_EQ(Canvas(slot_color), QSL_WHITE);
    EXPECT_EQ(colorOf(unselected), QSL_WHITE);
}

} // namespace
