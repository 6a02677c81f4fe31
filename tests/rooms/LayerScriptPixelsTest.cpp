// Layer script functions called from a builder game's events, frames drawn headless: a step
// event makes a layer with a sprite element and moves it, a draw event draws a hidden tilemap
// at a place of its own; the results, the console lines and the pixels are checked.
#include "LayerCall.h"
#include "RoomDrawPixels.h"

#include "gameloop/Event.h"

namespace {

const RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kCyan{0, 255, 255, 255};

TEST_F(RoomDrawPixels, EventsMakeAndMoveASpriteElementAndDrawATilemap)
{
    LoadDrawn(LayerScriptGame());
    double sprite = -1, moved = -1;
    std::string console;
    g_RoomsHook = [&](CInstance* self, int type, int sub) {
        ErrorLines lines(dbg_csol);
        if (type == EVENT_STEP && sub == 0 && sprite < 0) {
            Call("layer_create", {Num(-5), Str("fx")}, self);
            sprite = N(Call("layer_sprite_create", {Str("fx"), Num(0), Num(0), Num(0)}, self));
            Call("layer_sprite_x", {Num(sprite), Num(40)}, self);
            moved = N(Call("layer_sprite_get_x", {Num(sprite)}, self));
            Call("layer_get_visible", {Str("missing")}, self);
        }
        if (type == EVENT_DRAW && sub == 0)
            Call("draw_tilemap", {Call("layer_tilemap_get_id", {Str("map")}, self), Num(0), Num(32)}, self);
        console += lines.Text();
    };
    Begin();
    DrawFrames(2);
    g_RoomsHook = nullptr;
    EXPECT_GE(sprite, 0);
    EXPECT_EQ(moved, 40);
    EXPECT_EQ(console, "layer_get_visible() - could not find specified layer in current room\n");
    EXPECT_EQ(AppPixel(44, 4), kRed) << "the sprite element, moved";
    EXPECT_EQ(AppPixel(4, 4), kBlack);
    // Cells 1 1 / 0 1 of 8 x 8 tiles at (0, 32); the map's own place, (16, 8), stays empty.
    EXPECT_EQ(AppPixel(4, 36), kCyan);
    EXPECT_EQ(AppPixel(12, 36), kCyan);
    EXPECT_EQ(AppPixel(4, 44), kBlack);
    EXPECT_EQ(AppPixel(12, 44), kCyan);
    EXPECT_EQ(AppPixel(20, 12), kBlack);
}

} // namespace
