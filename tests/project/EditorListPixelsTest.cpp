// The object list drawn on the headless context: the active entry's amber marker left of its
// row and its shape's selection marker, each entry's label (its own instance id in its
// shape's colour), and the shape counter once the list is emptied, drawn with the alignment
// the entries leave set.
#include "EditorList.h"

#include "drawing/functions/SpriteTextFunctions.h"

#include <string>

namespace {

constexpr RGBA AMBER{242, 184, 75, 255};
constexpr int LIST_X = 868;

class EditorListPixels : public EditorListPixelsBase {
protected:
    // The entry's label: its id 20 px right of it, compared over its own 12-px row; the entry
    // centres it vertically, left-aligned as the other widgets leave the text.
    void ExpectLabel(int entry, int color)
    {
        KZQSL_draw_set_halign(0);
        KZQSL_draw_set_valign(1);
        const int x = (int)BuiltIn(entry, g_VAR_x) + 20, y = (int)BuiltIn(entry, g_VAR_y);
        ExpectText(x, y, std::to_string(entry), color, x - 2, y - 6, 80, 12);
    }
};

TEST_F(EditorListPixels, TheActiveEntryShowsTheAmberMarkerAndLabelsAreIdsInTheShapesColours)
{
    Start();
    const int red = At("obj_ColorSelector", 48, 314);
    const int a = PlaceByClicks(300, 300), b = PlaceByClicks(400, 300, red), c = PlaceByClicks(500, 300);
    // B's row at 134 between A's (146) and C's (122).
    Click(LIST_X + 30, (int)BuiltIn(EntryOf(b), g_VAR_y));
    MoveTo(300, 700); // off the entries: no hover overlay over the labels
    Step();
    EXPECT_EQ(AppPixel(844, 134), AMBER);
    EXPECT_NE(AppPixel(844, 146), AMBER);
    EXPECT_NE(AppPixel(844, 122), AMBER);
    // Marker 9 over B's origin.
    EXPECT_EQ(AppPixel(400, 300), AMBER);
    ExpectLabel(EntryOf(a), QSL_WHITE);
    ExpectLabel(EntryOf(b), (int)Var(red, slot_color));
    ExpectLabel(EntryOf(c), QSL_WHITE);
}

TEST_F(EditorListPixels, WithTheListEmptiedTheCounterReadsZero)
{
    Start();
    PlaceByClicks(300, 300);
    PlaceByClicks(400, 300);
    Click(996, 290); // delete-all
    Step();
    ASSERT_TRUE(ObjectList().empty());
    // The counter's text is drawn after the entries left the vertical alignment centred.
    ExpectText(994, 753, "0/33", QSL_WHITE, 990, 744, 34, 24);
}

} // namespace
