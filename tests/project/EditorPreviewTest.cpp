// The property preview: the previewed shape's values drawn as texts around the preview's place,
// read back by recording the text drawing calls of a frame.
#include "EditorSelection.h"

#include "core/ArgReaders.h"
#include "core/Functions.h"

#include <string>

namespace {

// One text drawn: where, what, and for the coloured kind its corner colours and alpha.
struct SDrawnText {
    double x, y;
    std::string text;
    bool coloured;
    int colour[4];
    double alpha;
};
std::vector<SDrawnText> s_drawn;

void RecordText(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    s_drawn.push_back({KZGetReal(args, 0), KZGetReal(args, 1), KZGetString(args, 2), false, {}, 1});
}
void RecordColouredText(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SDrawnText t{KZGetReal(args, 0), KZGetReal(args, 1), KZGetString(args, 2), true, {}, KZGetReal(args, 7)};
    for (int i = 0; i < 4; ++i)
        t.colour[i] = (int)KZGetReal(args, 3 + i);
    s_drawn.push_back(t);
}

// The preview's place in the room, and the red swatch.
constexpr double kX = 846, kY = 538;
constexpr int kRedSwatchX = 48, kRedSwatchY = 314;

class EditorPreview : public EditorSelection {
protected:
    void SetUp() override
    {
        EditorSelection::SetUp();
        m_preview = One("con_ObjectPreview");
        ASSERT_NE(m_preview, nullptr);
        Function_Replace("draw_text", RecordText);
        Function_Replace("draw_text_color", RecordColouredText);
    }
    // The texts drawn in one step in the preview's area (below the object list, above the
    // fields).
    std::vector<SDrawnText> DrawnInAStep()
    {
        s_drawn.clear();
        Step();
        std::vector<SDrawnText> out;
        for (const SDrawnText& t : s_drawn)
            if (t.x >= kX && t.y >= kY && t.y <= kY + 60)
                out.push_back(t);
        return out;
    }
    // The preview's texts by label ("X: 512" and so on); a failure when a text is missing.
    static std::string TextAt(const std::vector<SDrawnText>& drawn, double x, double y)
    {
        for (const SDrawnText& t : drawn)
            if (t.x == x && t.y == y)
                return t.text;
        return "(none at " + std::to_string(x) + "," + std::to_string(y) + ")";
    }

    CInstance* m_preview = nullptr;
};

TEST_F(EditorPreview, NothingIsDrawnWithoutAPreviewedShape)
{
    EXPECT_EQ(Num(m_preview, slot_preview_id), QSL_NOONE);
    EXPECT_TRUE(DrawnInAStep().empty());
}

TEST_F(EditorPreview, TheSelectedShapesValuesAreShownAroundThePreview)
{
    Click(kRedSwatchX, kRedSwatchY);
    CInstance* shape = PlaceSelected(512, 448);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Num(m_preview, slot_preview_id), shape->i_id);
    const std::vector<SDrawnText> drawn = DrawnInAStep();
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(TextAt(drawn, kX, kY), "X: 512");
    EXPECT_EQ(TextAt(drawn, kX, kY + 20), "Y: 448");
    EXPECT_EQ(TextAt(drawn, kX + 80, kY), "X Scale: 0.50");
    EXPECT_EQ(TextAt(drawn, kX + 80, kY + 20), "Y Scale: 0.50");
    EXPECT_EQ(TextAt(drawn, kX + 72, kY + 40), "Rotation: 0");
    EXPECT_EQ(TextAt(drawn, kX, kY + 40), "Alpha: 1");
    const SDrawnText& word = drawn[5];
    EXPECT_EQ(word.text, "Color");
    EXPECT_EQ(word.x, kX + 45);
    EXPECT_EQ(word.y, kY + 60);
    ASSERT_TRUE(word.coloured);
    for (int c : word.colour)
        EXPECT_EQ(c, 597997);
    EXPECT_EQ(word.alpha, 1);
    // Drawn in this order, the coloured word after the rotation.
    EXPECT_EQ(drawn[4].text, "Rotation: 0");
    EXPECT_EQ(drawn[6].text, "Alpha: 1");
}

TEST_F(EditorPreview, FractionsShowTwoDecimalsAndWholeNumbersNone)
{
    CInstance* shape = PlaceSelected(300, 200);
    ASSERT_NE(shape, nullptr);
    shape->SetPosition(300.5f, 200);
    QSL_Self(shape, slot_xScale) = KZRValue(-0.333);
    QSL_Self(shape, slot_yScale) = KZRValue(5.0);
    QSL_Self(shape, slot_rot) = KZRValue(-90.0);
    QSL_Self(shape, slot_alpha) = KZRValue(0.75);
    const std::vector<SDrawnText> drawn = DrawnInAStep();
    EXPECT_EQ(TextAt(drawn, kX, kY), "X: 300.50");
    EXPECT_EQ(TextAt(drawn, kX + 80, kY), "X Scale: -0.33");
    EXPECT_EQ(TextAt(drawn, kX + 80, kY + 20), "Y Scale: 5");
    EXPECT_EQ(TextAt(drawn, kX + 72, kY + 40), "Rotation: -90");
    EXPECT_EQ(TextAt(drawn, kX, kY + 40), "Alpha: 0.75");
}

TEST_F(EditorPreview, DeletingThePreviewedShapeRemovesTheTextsInTheSameFrame)
{
    ASSERT_NE(PlaceSelected(512, 448), nullptr);
    ASSERT_EQ(DrawnInAStep().size(), 7u);
    KeyPress(SDL_SCANCODE_DELETE);
    EXPECT_TRUE(DrawnInAStep().empty());
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_EQ(Num(m_preview, slot_preview_id), QSL_NOONE);
}

TEST_F(EditorPreview, ClickingTheSelectedEntryClearsThePreview)
{
    CInstance* shape = PlaceSelected(512, 448);
    ASSERT_NE(shape, nullptr);
    ClickEntryOf(shape);
    EXPECT_EQ(Num(shape, slot_selected), 0);
    EXPECT_TRUE(DrawnInAStep().empty());
}

TEST_F(EditorPreview, AShapeDeselectedByAShapeButtonStaysPreviewed)
{
    CInstance* shape = PlaceSelected(512, 448);
    ASSERT_NE(shape, nullptr);
    Click(kCircleButtonX, kCircleButtonY);
    EXPECT_EQ(Num(shape, slot_selected), 0);
    EXPECT_EQ(TextAt(DrawnInAStep(), kX, kY), "X: 512");
}

} // namespace
