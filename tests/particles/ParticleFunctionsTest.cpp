// The particle script functions in builder games: the registered names and counts in both
// formats, the layer functions' lookups, a non-persistent system across a room change, and the
// message of a creation on a missing system.
#include "drawing/TileSurfaceGame.h"

#include "gameloop/Event.h"
#include "particles/ParticleSystems.h"
#include "support/Values.h"

namespace {

// Two rooms with a layer named "fx" each; an object whose step events are logged sits in both.
std::string TwoRoomGame(bool newFormat)
{
    // The "fx" depth of 20 is what the later test expects a system created on that layer to take
    // over. The older format gets no "layers" key at all rather than an empty list.
    const std::string layers = newFormat ? R"(, "layers": [{"name": "fx", "kind": "empty", "depth": 20},
        {"name": "actors", "kind": "instances", "instances": [0]}])"
                                         : "";
    // The layers text brings its own leading comma, so an empty string still leaves valid JSON
    // before the closing brace.
    const std::string room = R"({"name": "R", "width": 64, "height": 64, "instances": [{"x": 0, "y": 0, "object": 0}])" +
                             layers + "}";
    // The second room is a copy of the first under another name, so a layer name found in one is
    // found in the other too. The search includes the quotes and hits the first match, which is
    // the room's name.
    std::string second = room;
    second.replace(second.find("\"R\""), 3, "\"S\"");
    return R"({"header": {"projectName": "Particles", "newFormat": )" + std::string(newFormat ? "true" : "false") +
           R"(}, "objects": [)" + LoggingObject("actor", {{"step", 0}}) +
           R"(], "rooms": [)" + room + ", " + second + "]}";
}

// Each row starts with the script name and its argument count. The older format's list is derived
// from this table by dropping names that contain "layer", so a row with that word in its name must
// be one that only the new format registers.
const std::vector<SRegistered> kRows = {
    {"part_type_create", 0, true},
    {"part_type_destroy", 1, true},
    {"part_type_exists", 1, true},
    {"part_type_clear", 1, true},
    {"part_type_shape", 2, true},
    {"part_type_sprite", 5, true},
    {"part_type_size", 5, true},
    {"part_type_scale", 3, true},
    {"part_type_life", 3, true},
    {"part_type_step", 3, true},
    {"part_type_death", 3, true},
    {"part_type_speed", 5, true},
    {"part_type_direction", 5, true},
    {"part_type_orientation", 6, true},
    {"part_type_gravity", 3, true},
    {"part_type_color_mix", 3, true},
    {"part_type_colour_mix", 3, true},
    {"part_type_color_rgb", 7, true},
    {"part_type_colour_rgb", 7, true},
    {"part_type_color_hsv", 7, true},
    {"part_type_colour_hsv", 7, true},
    {"part_type_color1", 2, true},
    {"part_type_colour1", 2, true},
    {"part_type_color2", 3, true},
    {"part_type_colour2", 3, true},
    {"part_type_color3", 4, true},
    {"part_type_colour3", 4, true},
    {"part_type_color", 4, true},
    {"part_type_colour", 4, true},
    {"part_type_alpha1", 2, true},
    {"part_type_alpha2", 3, true},
    {"part_type_alpha3", 4, true},
    {"part_type_alpha", 4, true},
    {"part_type_blend", 2, true},
    {"part_system_create", 0, true},
    {"part_system_destroy", 1, true},
    {"part_system_exists", 1, true},
    {"part_system_clear", 1, true},
    {"part_system_draw_order", 2, true},
    {"part_system_depth", 2, true},
    {"part_system_position", 3, true},
    {"part_system_automatic_update", 2, true},
    {"part_system_automatic_draw", 2, true},
    {"part_system_update", 1, true},
    {"part_system_drawit", 1, true},
    {"part_system_create_layer", 2, true},
    {"part_system_get_layer", 1, true},
    {"part_system_layer", 2, true},
    {"part_particles_create", 5, true},
    {"part_particles_create_color", 6, true},
    {"part_particles_create_colour", 6, true},
    {"part_particles_clear", 1, true},
    {"part_particles_count", 1, true},
    {"part_emitter_create", 1, true},
    {"part_emitter_destroy", 2, true},
    {"part_emitter_destroy_all", 1, true},
    {"part_emitter_exists", 2, true},
    {"part_emitter_clear", 2, true},
    {"part_emitter_region", 8, true},
    {"part_emitter_burst", 4, true},
    {"part_emitter_stream", 4, true},
    {"effect_create_below", 5, true},
    {"effect_create_above", 5, true},
    {"effect_clear", 0, true},
};

class ParticleFunctions : public TileSurfaceGame {};

TEST_F(ParticleFunctions, SixtyOneNamesInTheOlderFormatSixtyFourInTheNew)
{
    // Pins the table itself, so that a row lost or added by accident fails here and not as a
    // puzzling mismatch further down.
    ASSERT_EQ(kRows.size(), 64u);
    Start(TwoRoomGame(true));
    ExpectRegistered(kRows);
    End();

    // Three rows contain "layer" (create_layer, get_layer and part_system_layer), which leaves 64
    // - 3 = 61.
    Start(TwoRoomGame(false));
    std::vector<SRegistered> older;
    for (const SRegistered& row : kRows)
        if (std::string(row.name).find("layer") == std::string::npos)
            older.push_back(row);
    ASSERT_EQ(older.size(), 61u);
    ExpectRegistered(older);
    int index = -1;
    // ExpectRegistered is given only the names that should be there, so the absence of a layer
    // function needs its own lookup.
    EXPECT_FALSE(Code_Function_Find("part_system_layer", &index));
}

TEST_F(ParticleFunctions, LayerLookupsAndANonPersistentSystemAcrossARoomChange)
{
    Start(TwoRoomGame(true));
    // Captures the console from here on. The text must still be empty after the room change, so
    // the failed layer lookups have to be silent.
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("part_system_create_layer", {"missing", 1}), -1);
    EXPECT_EQ(pscount, 0) << "no system was made";

    const double kept = Number("part_system_create_layer", {"fx", 1});
    // The upper-case name must find the layer "fx": layer names are matched without regard to
    // case.
    const double gone = Call("part_system_create_layer", {Str("FX")}).val; // one argument: not persistent
    ASSERT_GE(kept, 0);
    ASSERT_GE(gone, 0);
    const int fx = CLayerManager::GetLayerFromName(Run_Room, "fx")->m_id;
    EXPECT_EQ(Number("part_system_get_layer", {kept}), fx);
    // One element for each of the two systems, which also shows that "FX" led to this same layer.
    EXPECT_EQ(Elements(CLayerManager::GetLayerFromName(Run_Room, "fx")), "k6 k6");
    EXPECT_FLOAT_EQ(ParticleSystem_Get((int)kept)->depth, 20);

    // part_system_layer answers -1 whether or not it moves the system.
    EXPECT_EQ(Number("part_system_layer", {kept, "actors"}), -1);
    // As the return value says nothing, the move shows only in the layer reported afterwards.
    EXPECT_EQ(Number("part_system_get_layer", {kept}), CLayerManager::GetLayerFromName(Run_Room, "actors")->m_id);
    EXPECT_EQ(Number("part_system_layer", {kept, "nowhere"}), -1);
    // A depth beyond the layers' range places the element at the deepest layer depth.
    Invoke("part_system_depth", {kept, 1e30});
    CLayer* deep = nullptr;
    // Finds the element through the system's own id and yields the layer holding it; the assertion
    // stops the test before deep is used if there is none.
    ASSERT_NE(CLayerManager::GetElementFromID(Run_Room, ParticleSystem_Get((int)kept)->m_elementID, &deep), nullptr);
    // 1e30 does not fit an int, so the depth ends at the largest one, 2^31 - 1.
    EXPECT_EQ(deep->m_depth, 2147483647);
    // The element does sit in a layer here, yet the script function reports -1 for it.
    EXPECT_EQ(Number("part_system_get_layer", {kept}), -1);

    Call("room_goto_next", {});
    // The frames let the requested room change take place before the systems are looked at.
    Frames(2);
    EXPECT_EQ(Number("part_system_exists", {gone}), 0);
    EXPECT_EQ(Number("part_system_exists", {kept}), 1);
    // The kept system found its layer again in the new room by id, or went to its depth.
    EXPECT_NE(ParticleSystem_Get((int)kept)->m_elementID, -1);
    EXPECT_EQ(lines.Text(), "");

    // Returns -1 without a console line: the text compared below holds the message of
    // part_particles_create alone.
    EXPECT_EQ(Number("part_emitter_create", {gone}), -1);
    Invoke("part_particles_create", {gone, 0, 0, 0, 1});
    EXPECT_EQ(lines.Text(), "part_particles_create :: particle system does not exist!\n");
}

TEST_F(ParticleFunctions, TypesAndSystemsThroughTheirFunctions)
{
    Start(TwoRoomGame(false));
    const double t = Number("part_type_create");
    Invoke("part_type_life", {t, 3, 3});
    // Red, green and blue as a fade over the life. No update runs in this test, so the colour
    // given at creation is still in place when it is read; a step would replace it with the
    // fade's.
    Invoke("part_type_colour3", {t, 255, 65280, 16711680});
    const double s = Number("part_system_create");
    Invoke("part_particles_create_colour", {s, 5, 6, t, 0x123456, 4});
    EXPECT_EQ(Number("part_particles_count", {s}), 4);
    EXPECT_EQ(ParticleSystem_Get((int)s)->particles.color[0], 0x123456u);
    EXPECT_EQ(Number("part_type_exists", {t}), 1);
    Invoke("part_type_destroy", {t});
    EXPECT_EQ(Number("part_type_exists", {t}), 0);
    // An index far beyond the single type made here must answer 0 as well.
    EXPECT_EQ(Number("part_type_exists", {1000}), 0);
    EXPECT_EQ(Number("part_system_exists", {s}), 1);
    Invoke("part_system_destroy", {s});
    EXPECT_EQ(Number("part_system_exists", {s}), 0);
    // The system is already destroyed at this point, so this also covers a setter called on a
    // missing system.
    EXPECT_TRUE(std::isnan(Number("part_system_depth", {s, 4}))) << "the setters give no number";
}

} // namespace
