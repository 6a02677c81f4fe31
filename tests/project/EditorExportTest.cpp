// The export button: a click turns the frames of the controller's list into one switch over
// floor(frame), a case per list position and two draw_sprite_ext lines per shape record, kept in
// the button's output_string; with os_type 1 nothing is shown or printed.
#include "EditorFrameSupport.h"
#include "EditorFrames.h"

namespace {

constexpr int kExportX = 96, kExportY = 542;

std::string TextOf(const KZRValue& v) { return RV_Text(&v) ? RV_Text(&v) : "<not a string>"; }

class Export : public EditorFrameRow {
protected:
    void SetUp() override
    {
        EditorFrameRow::SetUp();
        Load();
        Step();
    }
    // The text of a click on the button; what was shown meanwhile goes to shown.
    std::string Run(std::string* shown = nullptr)
    {
        const std::string text = Shown([&] { Click(kExportX, kExportY); });
        if (shown)
            *shown = text;
        return TextOf(QSL_Get(Asset::obj_Export, slot_output_string));
    }
};

TEST_F(Export, NoFramesGiveAnEmptySwitch)
{
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::obj_Export, slot_subImage)), 0);
    std::string shown;
    EXPECT_EQ(Run(&shown), "switch floor(frame) { \n}\n");
    // os_type is 1 here: no message.
    EXPECT_EQ(shown, "");
}

// Animated shapes take subImage and their own blanks; numbers that are not whole get two
// decimals; cases follow list positions, whatever order the frames were made in; a frame
// without shapes still has its case.
TEST_F(Export, AnimatedShapesNumbersAndCaseOrder)
{
    const KZRValue star = Record({{"ID Number", 2}, {"Sprite Index", Asset::spr_star},
                                  {"Outline Index", Asset::spr_star_outline}, {"X Dif", 3.333}, {"Y Dif", -0.5},
                                  {"X Scale", 1.5}, {"Y Scale", 2}, {"Rotation", 90}, {"Animating", 1},
                                  {"Color", 597997}, {"Alpha", 0.25}});
    CInstance* second = Frame(243, 47, false, {star});
    CInstance* first = Frame(127, 47, true, {});
    // The frame made second stands first in the list.
    Call(g_FUNC_ds_list_delete, Frames(), 0.0);
    Call(g_FUNC_ds_list_add, Frames(), Id(second));
    ASSERT_EQ(ListInts(Frames()), (std::vector<int>{first->i_id, second->i_id}));
    const std::string expected =
        "switch floor(frame) { \n"
        "\tcase 0:\n"
        "\tbreak;\n"
        "\tcase 1:\n"
        "\t\t draw_sprite_ext(spr_star, subImage, x + (xScale * (3.33)), y +  (yScale * (-0.50)), xScale * 1.50, "
        "yScale * 2, rot + (90), c_white, alpha * 0.25);\n"
        "\t\t draw_sprite_ext(spr_star_outline, subImage, x + (xScale * (3.33)), y + ( yScale * (-0.50)), xScale * "
        "1.50, yScale * 2, rot + (90), 597997, alpha * 0.25);\n"
        "\n"
        "\tbreak;\n"
        "}\n";
    EXPECT_EQ(Run(), expected);
    // A second click builds the text anew.
    EXPECT_EQ(Run(), expected);
}

TEST_F(Export, HoverShowsTheSecondImage)
{
    MoveTo(kExportX, kExportY);
    Step();
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::obj_Export, slot_subImage)), 1);
    EXPECT_EQ(Run(), "switch floor(frame) { \n}\n");
    MoveTo(600, 20);
    Step();
    EXPECT_EQ(QSL_Real(QSL_Get(Asset::obj_Export, slot_subImage)), 0);
}

// Through the editor's own input: the circle placed on the canvas 12 pixels left of and 40
// below the cross-hair, a frame made of it by the slot, and a press on the export button.
class ExportClicks : public EditorFramesFixture {};

TEST_F(ExportClicks, AFrameOfOneStillCircle)
{
    Click(kExportX, kExportY);
    EXPECT_EQ(TextOf(QSL_Get(Asset::obj_Export, slot_output_string)), "switch floor(frame) { \n}\n");

    ChooseCircle();
    ASSERT_NE(PlaceShape(500, 488), nullptr);
    NewFrame();
    const std::string shown = Shown([&] { Click(kExportX, kExportY); });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(TextOf(QSL_Get(Asset::obj_Export, slot_output_string)),
              "switch floor(frame) { \n\tcase 0:\n\t\t draw_sprite_ext(spr_circle, 0, x + (xScale * (-12)), y + "
              "(yScale *(40)), xScale * 0.50, yScale * 0.50, rot + (0), c_white, alpha * 1);\n\t\t "
              "draw_sprite_ext(spr_circle_outline, 0, x + (xScale * (-12)), y + (yScale *(40)), xScale * 0.50, "
              "yScale * 0.50, rot + (0), 16777215, alpha * 1);\n\n\tbreak;\n}\n");
}

} // namespace
