// Layer elements drawn from a room's records: image indices that no int holds (from the ROOM
// record as the builder writes it) still draw the sprite, without undefined conversions.
#include "RoomDrawPixels.h"

#include "support/BuilderImages.h"

namespace {

const char* const kIndices[] = {"-3e9", "3e9", "-2147483649", "1e30", "-1e30"};

// A red 8 x 8 sprite drawn by an asset layer once per index, 10 pixels apart along the top, and
// untiled by a background layer at y 32 with the first index.
std::string IndexGame()
{
    std::string sprites;
    int x = 0;
    for (const char* index : kIndices) {
        sprites += std::string(sprites.empty() ? "" : ", ") + R"({"sprite": 0, "y": 0, "x": )" + std::to_string(x) +
                   R"(, "imageIndex": )" + index + "}";
        x += 10;
    }
    return R"({"header": {"projectName": "Indices"},
        "sprites": [{"name": "red", "frames": [)" +
           SolidImage(8, 8, "ff0000ff") + R"(]}],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "layers": [
            {"name": "assets", "kind": "assets", "depth": 0, "sprites": [)" +
           sprites + R"(]},
            {"name": "back", "kind": "background", "depth": 100, "y": 32,
             "background": {"sprite": 0, "htiled": false, "vtiled": false, "imageIndex": )" +
           kIndices[0] + R"(}}]}]})";
}

TEST_F(RoomDrawPixels, ImageIndicesBeyondTheIntRangeDrawTheSprite)
{
    LoadDrawn(IndexGame());
    Begin();
    DrawFrames(1);
    const RGBA red = {255, 0, 0, 255}, black = {0, 0, 0, 255};
    for (int i = 0; i < (int)std::size(kIndices); ++i) {
        EXPECT_EQ(AppPixel(10 * i + 4, 4), red) << kIndices[i];
        EXPECT_EQ(AppPixel(10 * i + 9, 4), black) << kIndices[i] << ": beside it";
    }
    EXPECT_EQ(AppPixel(4, 36), red) << "the background";
    EXPECT_EQ(AppPixel(12, 36), black) << "the background, untiled";
}

} // namespace
