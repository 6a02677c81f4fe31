// Pixels of the selected shape's editors drawn on the headless context: the rotation knob above
// the shape in its idle and dragging colours, the animate checkbox ticked and unticked, and the
// properties panel.
#include "EditorSelection.h"

namespace {

using EditorSelectionDrawn = EditorSelectionPixels;

TEST_F(EditorSelectionDrawn, TheRotationKnobIsLightWhenIdleAndAmberWhileDragged)
{
    constexpr int x = 512, y = 448;
    ASSERT_NE(PlaceSelected(x, y), nullptr);
    MoveTo(300, 700);
    Step(2);
    EXPECT_EQ(AppPixel(x, y - 60), (RGBA{232, 236, 243, 255}));
    Press(x, y - 60);
    Step();
    EXPECT_EQ(AppPixel(x, y - 60), (RGBA{242, 184, 75, 255}));
}

TEST_F(EditorSelectionDrawn, APressOnTheCheckboxTicksItAndASecondUnticksIt)
{
    ASSERT_NE(PlaceSelected(400, 400), nullptr);
    // Inside the box, clear of its border and of the tick; the pointer off the box (no hover
    // overlay) when read.
    const RGBA unticked{27, 30, 36, 255}, ticked{47, 127, 216, 255};
    MoveTo(300, 700);
    Step();
    EXPECT_EQ(AppPixel(852 - 5, 728 + 5), unticked);
    for (const RGBA& expected : {ticked, unticked}) {
        Click(852, 728);
        MoveTo(300, 700);
        Step();
        EXPECT_EQ(AppPixel(852 - 5, 728 + 5), expected);
    }
}

TEST_F(EditorSelectionDrawn, ThePropertiesPanelIsDrawnAtItsPlace)
{
    // Panel fill (#262A32) inside its top right corner, and the room (#1F2229) just outside it.
    EXPECT_EQ(AppPixel(836 + 170, 530 + 5), (RGBA{38, 42, 50, 255}));
    EXPECT_EQ(AppPixel(836 + 170, 530 - 3), (RGBA{31, 34, 41, 255}));
}

} // namespace
