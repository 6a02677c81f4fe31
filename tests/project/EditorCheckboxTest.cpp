// The animate checkbox: it shows the selected shape's animate flag and a press on it flips the
// flag of every selected shape; with no shape selected it is unticked and ignores presses.
#include "EditorSelection.h"

namespace {

// The box's place in the room.
constexpr int kBoxX = 852, kBoxY = 728;

class EditorCheckbox : public EditorSelection {
protected:
    void SetUp() override
    {
        EditorSelection::SetUp();
        m_box = One("obj_AnimateCheckbox");
        ASSERT_NE(m_box, nullptr);
    }
    // A click on the box: a press step and a release step.
    void ClickBox()
    {
        Press(kBoxX, kBoxY);
        Step();
        Release(kBoxX, kBoxY);
        Step();
    }

    CInstance* m_box = nullptr;
};

TEST_F(EditorCheckbox, APressFlipsTheSelectedShapesAnimateFlag)
{
    CInstance* shape = PlaceSelected(400, 400);
    ASSERT_NE(shape, nullptr);
    MoveTo(300, 300);
    Step();
    EXPECT_EQ(Num(m_box, slot_active), 0);
    EXPECT_EQ(Num(m_box, slot_subImage), 0);
    Press(kBoxX, kBoxY);
    Step();
    EXPECT_EQ(Num(shape, slot_animate), 1);
    EXPECT_EQ(Num(m_box, slot_active), 1);
    EXPECT_EQ(Num(m_box, slot_subImage), 1);
    EXPECT_EQ(Num(m_box, slot_mouseCollision), 1);
    Release(kBoxX, kBoxY);
    Step();
    EXPECT_EQ(Num(shape, slot_animate), 1) << "a release changes nothing";
    Press(kBoxX, kBoxY);
    Step();
    EXPECT_EQ(Num(shape, slot_animate), 0);
    EXPECT_EQ(Num(m_box, slot_active), 0);
    EXPECT_EQ(Num(m_box, slot_subImage), 0);
}

TEST_F(EditorCheckbox, WithNoShapeSelectedTheBoxIsUntickedAndIgnoresPresses)
{
    CInstance* shape = PlaceSelected(400, 400);
    ASSERT_NE(shape, nullptr);
    // A flag changed elsewhere shows at the box's next step.
    QSL_Self(shape, slot_animate) = KZRValue(1.0);
    Step();
    EXPECT_EQ(Num(m_box, slot_has_active_object), 1);
    EXPECT_EQ(Num(m_box, slot_active), 1);
    EXPECT_EQ(Num(m_box, slot_subImage), 1);
    ClickEntryOf(shape); // deselects
    MoveTo(300, 300);
    Step();
    EXPECT_EQ(Num(m_box, slot_has_active_object), 0);
    EXPECT_EQ(Num(m_box, slot_active), 0);
    ClickBox();
    EXPECT_EQ(Num(m_box, slot_active), 0);
    EXPECT_EQ(Num(m_box, slot_subImage), 0);
    EXPECT_EQ(Num(shape, slot_animate), 1);
    EXPECT_EQ(Num(m_box, slot_mouseCollision), 0) << "not looked at without a selection";
}

TEST_F(EditorCheckbox, TheHoverOverlayKeepsItsLastStateAfterADeselection)
{
    CInstance* shape = PlaceSelected(400, 400);
    ASSERT_NE(shape, nullptr);
    MoveTo(kBoxX, kBoxY);
    Step();
    ASSERT_EQ(Num(m_box, slot_mouseCollision), 1);
    // Deselected while the pointer is on the box: the box last looked in that step.
    QSL_Self(Instance_Find((int)Num(shape, slot_list_id)), slot_active) = KZRValue(0.0);
    Step();
    MoveTo(300, 300);
    Step(2);
    ASSERT_EQ(Num(shape, slot_selected), 0);
    EXPECT_EQ(Num(m_box, slot_mouseCollision), 1);
    ClickEntryOf(shape); // selected again
    EXPECT_EQ(Num(m_box, slot_mouseCollision), 0);
}

TEST_F(EditorCheckbox, APressWritesTheFlippedFlagToEverySelectedShape)
{
    // Two shapes selected at once (their entries' flags written), the last one in list order
    // setting what the box shows.
    CInstance* first = PlaceSelected(300, 300);
    CInstance* second = PlaceSelected(500, 500);
    CInstance* unselected = PlaceSelected(650, 650);
    ASSERT_TRUE(first && second && unselected);
    for (CInstance* shape : {first, second, unselected})
        QSL_Self(Instance_Find((int)Num(shape, slot_list_id)), slot_active) = QSL_Flag(shape != unselected);
    QSL_Self(first, slot_animate) = KZRValue(1.0);
    MoveTo(100, 700);
    Step();
    EXPECT_EQ(Num(m_box, slot_active), 0);
    Press(kBoxX, kBoxY);
    Step();
    EXPECT_EQ(Num(first, slot_animate), 1);
    EXPECT_EQ(Num(second, slot_animate), 1);
    EXPECT_EQ(Num(unselected, slot_animate), 0);
}

} // namespace
