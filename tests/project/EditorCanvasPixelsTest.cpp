// The canvas and its shapes as drawn on the headless context: the shape counter in font 0 at
// the room's lower right corner, the chosen shape under the pointer, a placed shape's fill and
// tinted outline, and the selection marker over its origin.
#include "EditorCanvas.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "platform/WindowServices.h"

namespace {

constexpr RGBA kCanvas{43, 47, 56, 255};

class EditorCanvasDrawn : public EditorCanvasPixels {
protected:
    // The counter's corner of the application surface against the text drawn there in font 0,
    // white, over the room's background art.
    void ExpectCounter(const char* text) { ExpectText(994, 753, text, QSL_WHITE, 990, 745, 34, 23); }
};

TEST_F(EditorCanvasDrawn, TheCounterStartsAtZeroAndEndsAtThirtyThree)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(ExpectCounter("0/33"));
    Arm();
    for (int n = 0; n < 33; ++n)
        Place(208 + 16 * n, 300);
    Click(400, 600);
    ASSERT_EQ(Instances("obj_Canvas_Object").size(), 33u);
    ASSERT_NO_FATAL_FAILURE(ExpectCounter("33/33"));
}

TEST_F(EditorCanvasDrawn, TheArmedCanvasShowsTheShapeUnderThePointer)
{
    Start();
    MoveTo(400, 300);
    Step();
    EXPECT_EQ(AppPixel(400, 300), kCanvas);
    Arm();
    Step();
    EXPECT_EQ(GR_Window_Get_Cursor(), QSL_CURSOR_NONE);
    // The white fill at half scale, its outline in the canvas colour (white) 13 px out.
    const SArtPicture fill = ReadArt("spr_circle_0.png");
    EXPECT_TRUE(Near(AppPixel(400, 300), fill.At(32, 32), 3));
    EXPECT_TRUE(Near(AppPixel(413, 300), RGBA{255, 255, 255, 255}, 2));
    // Off the canvas there is no preview.
    MoveTo(96, 696);
    Step();
    EXPECT_EQ(AppPixel(400, 300), kCanvas);
}

TEST_F(EditorCanvasDrawn, APlacedShapeShowsItsFillItsOutlineAndWhenSelectedItsMarker)
{
    Start();
    Arm();
    CInstance* shape = Place(400, 300);
    ASSERT_NE(shape, nullptr);
    SetVar(shape, slot_color, 597997);
    MoveTo(96, 696);
    Step();
    const RGBA origin = AppPixel(400, 300), ring = AppPixel(413, 300);
    EXPECT_TRUE(Near(ring, RGBA{237, 31, 9, 255}, 2)) << (int)ring[0] << " " << (int)ring[1] << " " << (int)ring[2];
    const SArtPicture fill = ReadArt("spr_circle_0.png");
    EXPECT_TRUE(Near(origin, fill.At(32, 32), 3)) << (int)origin[0] << " " << (int)origin[1] << " " << (int)origin[2];

    // Selected: marker 9's amber dot sits on the origin.
    Select(shape);
    Step();
    const RGBA marked = AppPixel(400, 300);
    EXPECT_TRUE(Near(marked, RGBA{242, 184, 75, 255}, 2)) << (int)marked[0] << " " << (int)marked[1] << " " << (int)marked[2];
}

} // namespace
