// A builder game, in the new and the older format, whose first instance makes an emitter that
// streams an additive red disk type by chance: after 30 frames the particle count equals the
// replay of the generator and the pixels over the region are red, those far from it black.
#include "drawing/TileSurfaceGame.h"

#include "core/Random.h"
#include "gameloop/Event.h"
#include "particles/ParticleSystems.h"
#include "particles/Particles.h"
#include "support/Values.h"

#include <algorithm>

namespace {

const RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

std::string EmitterGame(bool newFormat)
{
    return R"({"header": {"projectName": "Emitter", "newFormat": )" + std::string(newFormat ? "true" : "false") +
           R"(}, "objects": [)" + LoggingObject("maker", {{"create", 0}}) +
           R"(], "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
               "instances": [{"x": 0, "y": 0, "object": 0}]}]})";
}

class ParticleGame : public TileSurfaceGame, public testing::WithParamInterface<bool> {};

// The count after n steps of a stream of -2 into the region, lives 10..40, from the seed.
int ReplayCount(uint32_t seed, int steps)
{
    InitRandom(seed);
    std::vector<std::pair<int, int>> alive; // age, life
    for (int step = 0; step < steps; ++step) {
        for (auto& p : alive)
            ++p.first;
        alive.erase(std::remove_if(alive.begin(), alive.end(), [](auto& p) { return p.first >= p.second; }),
                    alive.end());
        if (KZRandom(-2) != 0)
            continue;
        fKZRandom(1.0); // the point
        fKZRandom(1.0);
        const int life = (int)(10 + 30 * fKZRandom(1.0));
        KZRandom(100000); // the wiggle phase
        alive.emplace_back(0, life);
    }
    return (int)alive.size();
}

TEST_P(ParticleGame, AnEmitterStreamsRedDisksIntoItsRegion)
{
    constexpr uint32_t kSeed = 77;
    LoadDrawn(EmitterGame(GetParam()));
    Part_CreateTextures(); // as the second start-up pass makes them
    int system = -1;
    g_RoomsHook = [&](CInstance* self, int type, int) {
        if (type != EVENT_CREATE)
            return;
        InitRandom(kSeed);
        const double t = Number("part_type_create", {}, self);
        Invoke("part_type_shape", {t, 1}, self);
        Invoke("part_type_size", {t, 0.5, 0.5, 0, 0}, self);
        Invoke("part_type_blend", {t, 1}, self);
        Invoke("part_type_colour1", {t, 0x0000FF}, self);
        Invoke("part_type_life", {t, 10, 40}, self);
        system = (int)Number("part_system_create", {}, self);
        const double e = Number("part_emitter_create", {system}, self);
        Invoke("part_emitter_region", {system, e, 24, 40, 24, 40, 0, 0}, self);
        Invoke("part_emitter_stream", {system, e, t, -2}, self);
    };
    Begin();
    DrawFrames(30);
    g_RoomsHook = nullptr;
    ASSERT_GE(system, 0);
    EXPECT_EQ(g_ParticleImages[1], nullptr) << "no shape images in this data file";
    const int count = ParticleSystem_Particles_Count(system);
    EXPECT_EQ(count, ReplayCount(kSeed, 30));
    ASSERT_GT(count, 0);
    EXPECT_EQ(AppPixel(32, 32), kRed);
    EXPECT_EQ(AppPixel(2, 2), kBlack);
    EXPECT_EQ(AppPixel(61, 61), kBlack);
}

using ShapeImageGame = TileSurfaceGame;

TEST_F(ShapeImageGame, AShapeImageOfTheDataFileTakesThePlaceOfTheBuiltInShape)
{
    // An embedded image holds the image's fields beside its name.
    const std::string image = SolidImage(64, 64, "00ff00ff");
    LoadDrawn(R"({"header": {"projectName": "ShapeImage"},
        "embeddedImages": [{"name": "pt_shape_disk", )" + image.substr(1) + R"(],
        "objects": [)" + LoggingObject("maker", {{"create", 0}}) + R"(],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
            "instances": [{"x": 0, "y": 0, "object": 0}]}]})");
    Part_CreateTextures();
    ASSERT_NE(g_ParticleImages[1], nullptr);
    EXPECT_EQ(g_ParticleImages[0], nullptr);
    g_RoomsHook = [&](CInstance* self, int type, int) {
        if (type != EVENT_CREATE)
            return;
        const double t = Number("part_type_create", {}, self);
        Invoke("part_type_shape", {t, 1}, self);
        Invoke("part_type_size", {t, 0.25, 0.25, 0, 0}, self);
        Invoke("part_particles_create", {Number("part_system_create", {}, self), 32, 32, t, 1}, self);
    };
    Begin();
    DrawFrames(2);
    g_RoomsHook = nullptr;
    EXPECT_EQ(AppPixel(32, 32), (RGBA{0, 255, 0, 255})) << "the whole square image, not a disk";
    EXPECT_EQ(AppPixel(25, 25), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(AppPixel(10, 10), kBlack);
    // The images belong to the data file: they go with it.
    End();
    EXPECT_EQ(g_ParticleImages[1], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, ParticleGame, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "New" : "Older"; });

} // namespace
