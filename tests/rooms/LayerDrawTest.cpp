// Sprites drawn from a room's records and instances: image indices that no int holds (from the
// ROOM record as the builder writes it, or an instance's image_index as a script or a saved game
// sets it) still draw the sprite, without undefined conversions.
#include "RoomDrawPixels.h"

#include "support/BuilderImages.h"

#include <string>

namespace {

const char* const kIndices[] = {"-3e9", "3e9", "-2147483649", "1e30", "-1e30"};

// A red 8 x 8 sprite drawn once per index, 10 pixels apart: by an asset layer along the top, by
// an instance of an object at y 16 (the plain draw) and by one at y 48 halved in height (the
// transformed draw); and untiled by a background layer at y 32 with the first index.
std::string IndexGame()
{
    std::string sprites, instances, listed;
    for (int i = 0; i < (int)std::size(kIndices); ++i) {
        const std::string x = std::to_string(10 * i), sep = i ? ", " : "";
        sprites += sep + R"({"sprite": 0, "y": 0, "x": )" + x + R"(, "imageIndex": )" + kIndices[i] + "}";
        instances += sep + R"({"object": 0, "y": 16, "x": )" + x + R"(}, {"object": 0, "y": 48, "scaleY": 0.5, "x": )" +
                     x + "}";
        listed += sep + std::to_string(2 * i) + ", " + std::to_string(2 * i + 1);
    }
    return R"({"header": {"projectName": "Indices"},
        "sprites": [{"name": "red", "frames": [)" +
           SolidImage(8, 8, "ff0000ff") + R"(]}],
        "objects": [{"name": "o", "sprite": 0}],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "instances": [)" +
           instances + R"(], "layers": [
            {"name": "assets", "kind": "assets", "depth": 0, "sprites": [)" +
           sprites + R"(]},
            {"name": "objects", "kind": "instances", "depth": 10, "instances": [)" +
           listed + R"(]},
            {"name": "back", "kind": "background", "depth": 100, "y": 32,
             "background": {"sprite": 0, "htiled": false, "vtiled": false, "imageIndex": )" +
           kIndices[0] + R"(}}]}]})";
}

TEST_F(RoomDrawPixels, ImageIndicesBeyondTheIntRangeDrawTheSprite)
{
    LoadDrawn(IndexGame());
    Begin();
    for (int i = 0; i < 2 * (int)std::size(kIndices); ++i) {
        CInstance* inst = CInstance::ms_ID2Instance.Find(100001 + i);
        ASSERT_NE(inst, nullptr) << i;
        inst->i_imageindex = std::stof(kIndices[i / 2]);
    }
    DrawFrames(1);
    const RGBA red = {255, 0, 0, 255}, black = {0, 0, 0, 255};
    for (int i = 0; i < (int)std::size(kIndices); ++i) {
        for (int y : {4, 20, 49}) {
            EXPECT_EQ(AppPixel(10 * i + 4, y), red) << kIndices[i] << " at y " << y;
            EXPECT_EQ(AppPixel(10 * i + 9, y), black) << kIndices[i] << " at y " << y << ": beside it";
        }
    }
    EXPECT_EQ(AppPixel(4, 53), black) << "the halved instance";
    EXPECT_EQ(AppPixel(4, 36), red) << "the background";
    EXPECT_EQ(AppPixel(12, 36), black) << "the background, untiled";
}

} // namespace
