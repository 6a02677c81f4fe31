// The palettes as drawn: the active shape button's red outline, one fifth larger than the
// button, and the panel showing through again once the button is off.
#include "EditorInput.h"

#include "EditorRoomCodes.h"
#include "QSLCode.h"

#include "support/RenderCore.h"

namespace {

// Red, green and blue of a pixel of the application surface.
std::array<int, 3> Rgb(const RGBA& p) { return {p[0], p[1], p[2]}; }

using EditorPalettePixels = EditorInputPixels;

TEST_F(EditorPalettePixels, TheActiveShapeButtonIsRingedInRed)
{
    const std::array<int, 3> red{255, 0, 0}, panel{38, 42, 50};
    Step();
    CInstance* circle = WithCreationCode(5);
    ASSERT_NE(circle, nullptr);
    const int x = (int)circle->i_x, y = (int)circle->i_y;
    // 16 px right of the centre lies outside the half-size button and on the 0.6-scale outline
    // (the circle's 4-px stroke at radius 24..28 becomes 14.4..16.8).
    EXPECT_EQ(Rgb(AppPixel(x + 16, y)), panel);
    Click(x, y);
    ASSERT_EQ(QSL_Real(QSL_Self(circle, slot_active)), 1);
    EXPECT_EQ(Rgb(AppPixel(x + 16, y)), red);
    EXPECT_EQ(Rgb(AppPixel(x - 16, y)), red);
    EXPECT_EQ(Rgb(AppPixel(x, y - 16)), red);
    Click(x, y);
    ASSERT_EQ(QSL_Real(QSL_Self(circle, slot_active)), 0);
    EXPECT_EQ(Rgb(AppPixel(x + 16, y)), panel);
}

} // namespace
