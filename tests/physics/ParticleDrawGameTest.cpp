// Physics particles drawn with a 4 x 4 white sprite in a builder game on the headless context:
// a red particle of category 3 at (10, 10) and a green one of category 5 at (40, 40), drawn by
// the maker's draw event; the application surface's pixels show what was drawn.
#include "drawing/TileSurfaceGame.h"

#include "gameloop/Event.h"
#include "physics/PhysicsWorld.h"

#include <functional>

namespace {

// Each case puts one red and one green particle in the world, draws a single frame with the case's
// function in the maker's draw event, and reads one pixel near each particle. The colours are the
// possible results, with black for the empty background.
const RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

std::string DrawGame()
{
    // The frame is plain white, so a pixel's colour comes from the tint, and zero gravity keeps
    // the particles in place.
    return R"({"header": {"projectName": "particles", "newFormat": false},
        "sprites": [{"name": "spr", "frames": [)" +
           SolidImage(4, 4, "ffffffff") + R"(]}],
        "objects": [)" +
           LoggingObject("maker", {{"create", 0}, {"draw", 0}}) + R"(],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
                   "physics": {"world": true, "gravityX": 0, "gravityY": 0, "pixelsToMetres": 0.1},
                   "instances": [{"x": 0, "y": 0, "object": 0}]}]})";
}

using ParticleDrawGame = TileSurfaceGame;

TEST_F(ParticleDrawGame, CategoriesAndAlphaChooseWhatIsDrawn)
{
    // The plain function tints with the particle's own colour. The _ext one uses the colour passed
    // in, so 0xFFFFFF turns both sprites white.
    const struct {
        const char* what;
        const char* name;
        SArgs args;
        RGBA atRed, atGreen;
    } cases[] = {
        {"category 0 draws all", "physics_particle_draw", {0, 0, 0, 0}, kRed, kGreen},
        {"category 3 only", "physics_particle_draw", {0, 3, 0, 0}, kRed, kBlack},
        {"a sprite that does not exist", "physics_particle_draw", {0, 0, 7, 0}, kBlack, kBlack},
        {"alpha 2 is opaque", "physics_particle_draw_ext", {0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 2}, kWhite, kWhite},
        {"alpha -1 is transparent", "physics_particle_draw_ext", {0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, -1}, kBlack, kBlack},
        {"turned half a circle", "physics_particle_draw_ext", {0, 5, 0, 1, 1, 1, 180, 0xFFFFFF, 1}, kBlack, kBlack},
    };
    Start(DrawGame());
    CInstance* maker = Run_Room->m_Active.m_pFirst;
    for (const auto& c : cases) {
        // The sizes are half extents, so this clears -32 to 96 on both axes and removes the last
        // case's particles.
        Invoke("physics_particle_delete_region_box", {32, 32, 64, 64}, maker);
        Invoke("physics_particle_create", {0, 10, 10, 0, 0, 0x0000FF, 1, 3}, maker);
        Invoke("physics_particle_create", {0, 40, 40, 0, 0, 0x00FF00, 1, 5}, maker);
        ASSERT_EQ(Number("physics_particle_count"), 2);
        g_RoomsHook = [&](CInstance* self, int type, int) {
            if (type == EVENT_DRAW)
                Invoke(c.name, c.args, self);
        };
        DrawFrames(1);
        // The hook refers to this round's case, so it must not outlive the round.
        g_RoomsHook = nullptr;
        EXPECT_EQ(AppPixel(11, 11), c.atRed) << c.what;
        EXPECT_EQ(AppPixel(41, 41), c.atGreen) << c.what;
        // Unturned, the sprite at 40 covers pixels 40 to 43. Turned by 180 degrees it covers 36 to
        // 39, so 41 stays black and 38 is white.
        if (std::string(c.what) == "turned half a circle") {
            EXPECT_EQ(AppPixel(38, 38), kWhite) << "the sprite turned about the particle";
        }
    }
}

} // namespace
