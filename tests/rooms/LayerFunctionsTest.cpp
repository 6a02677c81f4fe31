// The layer script functions on a running room: the registration tables, naming layers by
// name and id, presets and messages of missing layers, the instances on layers, the target
// room, and the background and sprite element families.
#include "LayerCall.h"

#include "core/Functions.h"
#include "gameloop/Instance.h"
#include "rooms/functions/LayerFunctionFrame.h"

namespace {

using LayerFunctions = LayerScript;

TEST_F(LayerFunctions, BothTablesRegisterTheirNamesInOrderWithTheirCounts)
{
    // The fixture empties the function table and registers the 148 layer functions before the 47
    // camera ones, so the camera indices start at 148 and the last is 148 + 46 = 194.
    ASSERT_EQ(the_numb, 148 + 47);
    const struct {
        const char* name;
        int index, count;
    } cases[] = {
        {"layer_get_id", 0, 1},
        {"layer_create", 3, 2},
        {"layer_get_forced_depth", 37, 0},
        {"layer_background_get_id", 38, 1},
        {"layer_background_get_speed", 61, 1},
        {"layer_sprite_get_id", 62, 2},
        {"layer_sprite_create", 64, 4},
        {"layer_sprite_get_y", 85, 1},
        {"instance_activate_layer", 86, 1},
        {"instance_deactivate_layer", 87, 1},
        {"layer_tilemap_get_id", 88, 1},
        {"layer_tilemap_create", 90, 6},
        {"draw_tile", 110, 5},
        {"tilemap_get_global_mask", 112, 0},
        {"tile_get_rotate", 125, 1},
        {"layer_tile_exists", 126, 2},
        {"layer_tile_create", 127, 8},
        {"layer_tile_get_visible", 146, 1},
        {"layer_instance_get_instance", 147, 1},
        {"camera_create", 148, 0},
        {"camera_create_view", 149, 4},
        {"camera_set_view_target", 148 + 17, 2},
        {"camera_get_view_target", 148 + 32, 1},
        {"view_get_camera", 148 + 33, 1},
        {"view_set_camera", 148 + 40, 2},
        {"view_set_surface_id", 148 + 46, 2},
    };
    for (const auto& c : cases) {
        // The index is looked up by name and the argument count by index, so an entry added,
        // dropped or swapped in either table shows up as a shift in the samples after it.
        EXPECT_EQ(IndexOf(c.name), c.index) << c.name;
        EXPECT_EQ(Function_GetArguments(c.index), c.count) << c.name;
    }
    for (int i = 0; i < the_numb; ++i)
        EXPECT_TRUE(the_functions[i].flag) << the_functions[i].name;
}

TEST_F(LayerFunctions, LayersAreNamedIgnoringCaseFromTheShallowestAndListedByDepth)
{
    const double deep = N(Call("layer_create", {Num(100), Str("layer")}));
    const double shallow = N(Call("layer_create", {Num(50), Str("Layer")}));
    // Both layers match when case is ignored. The search starts at the lowest depth, so the layer
    // at 50 is found although the one at 100 was created first; that one can still be reached
    // through its id.
    EXPECT_EQ(N(Call("layer_get_id", {Str("LAYER")})), shallow);
    EXPECT_EQ(N(Call("layer_get_depth", {Str("layer")})), 50);
    EXPECT_EQ(N(Call("layer_get_depth", {Num(deep)})), 100);
    EXPECT_EQ(N(Call("layer_get_id", {Str("")})), -1);

    // A short call reaches layer_create: a nameless layer.
    const double nameless = N(Call("layer_create", {Num(50)}));
    EXPECT_EQ(TextResult(Call("layer_get_name", {Num(nameless)})), "");
    // Case is ignored only when searching; the name reads back as it was given.
    EXPECT_EQ(TextResult(Call("layer_get_name", {Str("LAYER")})), "Layer");

    CLayerManager::AddDynamicLayer(&m_room, 50);
    const std::vector<double> at50 = Row(Call("layer_get_id_at_depth", {Num(50)}));
    ASSERT_EQ(at50.size(), 3u) << "dynamic layers included";
    // Layers of equal depth keep the order in which they were added, so the nameless layer follows
    // the first one at 50.
    EXPECT_EQ(at50[0], shallow);
    EXPECT_EQ(at50[1], nameless);
    // A depth without layers gives an array holding the single value -1, not an empty array.
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {Num(7)})), (std::vector<double>{-1}));
    EXPECT_EQ(Row(Call("layer_get_all", {})), (std::vector<double>{shallow, nameless, deep})) << "not dynamic ones";
}

TEST_F(LayerFunctions, MissingLayersGiveEachFunctionsPresetWithItsOwnMessageOrNone)
{
    // Each row names a layer or element that does not exist. The presets differ (0, -1 or -4), and
    // some functions print a line while others stay silent, so each pair has to be kept as it
    // stands.
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        double result;
        const char* console;
    } cases[] = {
        {"layer_get_visible",
         {Str("none")},
         0,
         "layer_get_visible() - could not find specified layer in current room\n"},
        {"layer_get_script_begin", {Str("none")}, -1, ""},
        {"layer_get_x", {Num(99)}, 0, ""},
        {"layer_exists", {Num(99)}, 0, ""},
        {"layer_get_depth", {Num(99)}, -1, "layer_get_depth() - layer not found in current room\n"},
        {"layer_depth", {Num(99), Num(1)}, -1, "layer_depth() - can't find specified layer\n"},
        {"layer_get_all_elements", {Num(99)}, -1, "layer_get_all_elements() - can't find specified layer\n"},
        {"layer_element_move", {Num(99), Num(1)}, -1, "layer_element_move() - can't find specified element\n"},
        {"instance_deactivate_layer", {Num(99)}, 0, ""},
        {"layer_instance_get_instance", {Num(99)}, -4, ""},
    };
    for (const auto& c : cases) {
        // A missing layer is reported at most on the console and never raised as an error, hence
        // the empty error text for each row.
        const SCallSeen seen = Seen(c.name, c.args);
        EXPECT_EQ(N(seen.result), c.result) << c.name;
        EXPECT_EQ(seen.console, c.console) << c.name;
        EXPECT_EQ(seen.error, "") << c.name;
    }
    // A wrong count: the function's message as an error, and its preset.
    const SCallSeen seen = Seen("layer_get_visible", {Num(1), Num(2)});
    EXPECT_EQ(seen.error, "layer_get_visible() - wrong number of arguments");
    EXPECT_EQ(N(seen.result), 0);
    // One argument is enough for layer_create, which then makes a nameless layer; only a call
    // without any is refused.
    EXPECT_EQ(Seen("layer_create", {}).error, "layer_create() - must have at least 1 argument");
}

TEST_F(LayerFunctions, HasInstanceTakesIdsAbove99999AndObjectsWithTheirDescendantsBelow)
{
    // The instance on the layer is of the child object, so asking for the parent tests the search
    // through descendants.
    const int parent = MakeObject(), child = MakeObject(parent), other = MakeObject();
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    // The next instance gets the id 100000, the lowest number taken as an instance id; 99999 is
    // still read as an object index.
    room_maxid = 99999;
    CInstance* first = m_room.AddInstance(0, 0, layer, child);
    ASSERT_EQ(first->i_id, 100000);
    // Given a depth in place of a layer, the room puts the instance on another layer, so it exists
    // but is not on "l".
    CInstance* elsewhere = m_room.AddInstance(0, 0, 5, other);
    // Deactivated on purpose: the rows that expect 1 below must count it all the same.
    first->SetDeactivated(true);
    // An instance that exists on another layer gives -1 silently, while an id that belongs to no
    // instance gives -1 with a message. An object without instances on the layer is silent too.
    const struct {
        double target, result;
        const char* console;
    } cases[] = {
        {100000, 1, ""},
        {(double)elsewhere->i_id, -1, ""},
        {100005, -1, "layer_has_instance() - could not find specified instance\n"},
        {99999, -1, ""}, // object 99999, of which there is none
        {(double)child, 1, ""},
        {(double)parent, 1, ""}, // deactivated instances and descendants count
        {(double)other, -1, ""},
    };
    for (const auto& c : cases) {
        const SCallSeen seen = Seen("layer_has_instance", {Str("l"), Num(c.target)});
        EXPECT_EQ(N(seen.result), c.result) << c.target;
        EXPECT_EQ(seen.console, c.console) << c.target;
    }
}

TEST_F(LayerFunctions, InstancesMoveBetweenLayersAndFollowALayersDepth)
{
    const int obj = MakeObject();
    CLayer* a = CLayerManager::AddLayer(&m_room, 0, "a");
    CLayerManager::AddLayer(&m_room, 10, "b");
    CInstance* one = m_room.AddInstance(0, 0, a, obj);
    CInstance* two = m_room.AddInstance(0, 0, a, obj);
    // A bare depth creates an unnamed dynamic layer for the instance, which Layers spells as
    // "d30".
    CInstance* loose = m_room.AddInstance(0, 0, 30, obj);
    ASSERT_EQ(Layers(&m_room), "a b d30");

    Call("layer_add_instance", {Str("b"), Num(one->i_id)});
    EXPECT_EQ(one->i_layerid, N(Call("layer_get_id", {Str("b")})));
    // Adding an instance through this function also gives it the depth of its new layer.
    EXPECT_EQ(one->i_depth, 10.0f);
    // Added again to its own dynamic layer (its only element): the layer stays.
    Call("layer_add_instance", {Num(loose->i_layerid), Num(loose->i_id)});
    // Taking the only element off a dynamic layer could remove that layer before the instance is
    // put back, leaving it on no layer at all.
    EXPECT_EQ(Layers(&m_room), "a b d30");
    EXPECT_TRUE(loose->i_onlayer);
    // Elements writes an instance id less 100000, so "3" is the third instance made in this test.
    EXPECT_EQ(Elements(CLayerManager::GetLayerFromID(&m_room, loose->i_layerid)), "3");
    EXPECT_EQ(Seen("layer_add_instance", {Str("a"), Num(-1)}).error,
              "layer_add_instance() - could not find specified instance");

    // The element moves, the instance's depth stays.
    const double element = Row(Call("layer_get_all_elements", {Str("a")}))[0];
    // The first instance has already left "a", so the first element there belongs to the second
    // one.
    Call("layer_element_move", {Num(element), Call("layer_get_id", {Str("b")})});
    EXPECT_EQ(two->i_layerid, N(Call("layer_get_id", {Str("b")})));
    // Unlike layer_add_instance, moving the element changes only the layer: the instance keeps
    // depth 0 from "a" although "b" lies at 10.
    EXPECT_EQ(two->i_depth, 0.0f);
    EXPECT_EQ(N(Call("layer_get_element_layer", {Num(element)})), N(Call("layer_get_id", {Str("b")})));
    EXPECT_EQ(N(Call("layer_instance_get_instance", {Num(element)})), two->i_id);

    // Cleared so that the counts below cover the layer_depth calls alone and not the earlier
    // moves.
    g_InstanceChangeDepth.Clear();
    Call("layer_depth", {Str("b"), Num(10)});
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0) << "the same depth changes nothing";
    // The layer moves ahead of "a" in depth order and passes -5 to both its instances, including
    // the one whose depth had stayed at 0. Each is queued once for the depth change, which makes
    // two entries.
    Call("layer_depth", {Str("b"), Num(-5)});
    EXPECT_EQ(Layers(&m_room), "b a d30");
    EXPECT_EQ(one->i_depth, -5.0f);
    EXPECT_EQ(two->i_depth, -5.0f);
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 2);

    Call("instance_deactivate_layer", {Str("b")});
    EXPECT_TRUE(one->i_deactivated && two->i_deactivated);
    Call("instance_activate_layer", {Str("b")});
    EXPECT_FALSE(one->i_deactivated || two->i_deactivated);
}

// Kept outside the test because the event handler is a plain function and cannot capture locals;
// the test clears it before use.
std::vector<int> s_destroyed;
void qsl_DestroyLayerWhenDestroyed(CInstance* self, CInstance*)
{
    // Recorded before the layer is destroyed, since that call can set off further destroy events;
    // recording afterwards could list a nested event ahead of the one that caused it.
    s_destroyed.push_back(self->i_id);
    Call("layer_destroy", {Str("l")});
}

TEST_F(LayerFunctions, DestroyingALayersInstancesSurvivesADestroyEventThatRemovesTheLayer)
{
    const int obj = MakeObject();
    AddHandler(obj, EVENT_DESTROY, 0, 0, qsl_DestroyLayerWhenDestroyed);
    s_destroyed.clear();
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    // New elements go to the front of the layer, so b, added last, is destroyed first.
    CInstance* a = m_room.AddInstance(0, 0, layer, obj);
    CInstance* b = m_room.AddInstance(0, 0, layer, obj);
    // An element that is not an instance lies in the same list, so the walk over the layer has to
    // pass over it.
    CLayerManager::AddNewElement(&m_room, layer, CLayerManager::GetNewSpriteElement(), false);

    ErrorLines console(dbg_csol);
    Call("layer_destroy_instances", {Str("l")});
    // b's destroy event removed the layer and with it a, whose destroy event found no layer.
    EXPECT_EQ(s_destroyed, (std::vector<int>{b->i_id, a->i_id}));
    // The message appears once: b's call found the layer and removed it, and only a's call came
    // too late.
    EXPECT_EQ(console.Text(), "layer_destroy() - layer not found in current room\n");
    EXPECT_EQ(Layers(&m_room), "");
    // The destroyed instances are still held by the room until this call, which is why their ids
    // could be read above; it must stay after those checks.
    m_room.RemoveMarked();
}

TEST_F(LayerFunctions, TheTargetRoomFallsBackToTheRunningRoomAndTheForcedDepthIsKept)
{
    CLayerManager::AddLayer(&m_room, 0, "here");
    Call("layer_set_target_room", {Num(42)});
    // The target room is stored without checking that it exists. The number reads back as 42, and
    // lookups use the running room as long as no such room is found.
    EXPECT_EQ(N(Call("layer_get_target_room", {})), 42);
    EXPECT_EQ(N(Call("layer_exists", {Str("here")})), 1) << "room 42 does not exist";
    Call("layer_reset_target_room", {});
    // The value -1 stands for no target room, so the functions work on the running room again.
    EXPECT_EQ(CLayerManager::m_nTargetRoom, -1);

    Call("layer_force_draw_depth", {Num(1), Num(-20)});
    EXPECT_EQ(N(Call("layer_is_draw_depth_forced", {})), 1);
    EXPECT_EQ(N(Call("layer_get_forced_depth", {})), -20);

    // Without any room, layer_create reports that it made nothing.
    Run_Room = nullptr;
    const SCallSeen seen = Seen("layer_create", {Num(0)});
    // The room is put back before the checks, so the rest of the test and the teardown run with it
    // again. With neither a target nor a running room, layer_create gives -1 and raises an error.
    Run_Room = &m_room;
    EXPECT_EQ(N(seen.result), -1);
    EXPECT_EQ(seen.error, "layer_create() - can't create layer");
}

TEST_F(LayerFunctions, LayerFieldsAreSetAndReadByNameOrId)
{
    const double id = N(Call("layer_create", {Num(0), Str("l")}));
    // All the values differ, so a getter that reads a neighbouring field gives a wrong number.
    const struct {
        const char *set, *get;
        double value;
    } cases[] = {
        {"layer_x", "layer_get_x", 2.5},
        {"layer_y", "layer_get_y", -3},
        {"layer_hspeed", "layer_get_hspeed", 1},
        {"layer_vspeed", "layer_get_vspeed", 0.25},
        {"layer_script_begin", "layer_get_script_begin", 4},
        {"layer_script_end", "layer_get_script_end", 5},
        {"layer_shader", "layer_get_shader", 6},
        {"layer_set_visible", "layer_get_visible", 0},
    };
    for (const auto& c : cases) {
        // The setter finds the layer by name in another case and the getter by id, so each row
        // also shows that both ways lead to the same layer.
        Call(c.set, {Str("L"), Num(c.value)});
        EXPECT_EQ(N(Call(c.get, {Num(id)})), c.value) << c.get;
    }
}

// ---- Background and sprite elements ----

TEST_F(LayerFunctions, CreatedElementsReadBackTheirDefaultsAndMissingOnesTheGettersDefaults)
{
    CLayerManager::AddLayer(&m_room, 0, "l");
    // The number after the layer is the sprite here; for the sprite element the position comes
    // first and the sprite last.
    const double bg = N(Call("layer_background_create", {Str("l"), Num(3)}));
    const double sp = N(Call("layer_sprite_create", {Str("l"), Num(10), Num(20), Num(4)}));
    // Both blends start with all 32 bits set, but the background getter reads them as signed,
    // giving -1, and the sprite getter as unsigned, giving 4294967295. Defaults for missing
    // elements belong to each getter: visible gives 1 but alpha gives 0.
    const struct {
        const char* name;
        double element, result;
    } cases[] = {
        {"layer_background_get_blend", bg, -1},
        {"layer_sprite_get_blend", sp, 4294967295.0},
        {"layer_background_get_sprite", bg, 3},
        {"layer_background_get_visible", bg, 1},
        {"layer_background_get_xscale", bg, 1},
        {"layer_background_get_speed", bg, 1},
        {"layer_sprite_get_sprite", sp, 4},
        {"layer_sprite_get_x", sp, 10},
        {"layer_sprite_get_y", sp, 20},
        {"layer_sprite_get_speed", sp, 1},
        // Missing, or of the other kind.
        {"layer_background_get_visible", 999, 1},
        {"layer_background_get_sprite", 999, -1},
        {"layer_background_get_htiled", sp, 0},
        {"layer_background_get_index", 999, -1},
        {"layer_sprite_get_xscale", bg, 1},
        {"layer_sprite_get_alpha", 999, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(N(Call(c.name, {Num(c.element)})), c.result) << c.name << " of " << c.element;
    EXPECT_EQ(N(Call("layer_instance_get_instance", {Num(sp)})), -4) << "not an instance element";
    EXPECT_EQ(N(Call("layer_get_element_type", {Num(bg)})), 1);
    EXPECT_EQ(N(Call("layer_get_element_type", {Num(sp)})), 4);
    // The newest element comes first, so the sprite is listed ahead of the background created
    // before it.
    EXPECT_EQ(Row(Call("layer_get_all_elements", {Str("l")})), (std::vector<double>{sp, bg}));

    // A setter of one family ignores an element of the other.
    Call("layer_background_visible", {Num(sp), Num(0)});
    Call("layer_sprite_x", {Num(bg), Num(7)});
    Call("layer_sprite_blend", {Num(sp), Num(255)});
    // Still 10, because the 7 was aimed at the background's id. The blend of 255 was given to the
    // right kind of element and is kept.
    EXPECT_EQ(N(Call("layer_sprite_get_x", {Num(sp)})), 10);
    EXPECT_EQ(N(Call("layer_sprite_get_blend", {Num(sp)})), 255);
    // Destroying through either family removes any kind.
    Call("layer_background_destroy", {Num(sp)});
    EXPECT_EQ(N(Call("layer_sprite_exists", {Str("l"), Num(sp)})), 0);
    // Only the element named by the id is removed; the other one on the layer stays.
    EXPECT_EQ(N(Call("layer_background_exists", {Str("l"), Num(bg)})), 1);
}

TEST_F(LayerFunctions, ElementsAreFoundByNameOnlyWhenTheFirstMatchIsOfTheKind)
{
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "Sky");
    CLayer* other = CLayerManager::AddLayer(&m_room, 1, "other");
    CLayerSpriteElement* sprite = CLayerManager::GetNewSpriteElement();
    CLayerBackgroundElement* background = CLayerManager::GetNewBackgroundElement();
    // The element names differ from each other and from the layer's name only in case, so both
    // elements match the same search.
    sprite->m_pName = "sky";
    background->m_pName = "SKY";
    const int spriteID = CLayerManager::AddNewElement(&m_room, layer, sprite, true);
    const int backgroundID = CLayerManager::AddNewElement(&m_room, layer, background, true);
    // The search stops at the first element with a matching name. That is the background, added
    // last and so at the front, and being of the wrong kind it gives -1 although a matching sprite
    // lies behind it.
    EXPECT_EQ(N(Call("layer_sprite_get_id", {Str("Sky"), Str("sky")})), -1) << "the background comes first";
    EXPECT_EQ(N(Call("layer_background_get_id", {Str("sky")})), backgroundID);
    // With the background on another layer, the sprite becomes the first match on "Sky" and can be
    // found, while the background search there now fails.
    CLayerManager::MoveElement(&m_room, background, other);
    EXPECT_EQ(N(Call("layer_sprite_get_id", {Str("Sky"), Str("SKY")})), spriteID);
    EXPECT_EQ(N(Call("layer_background_get_id", {Str("Sky")})), -1);
    // The id is valid, but the check is limited to the layer it is given.
    EXPECT_EQ(N(Call("layer_sprite_exists", {Str("other"), Num(spriteID)})), 0) << "on another layer";

    const SCallSeen seen = Seen("layer_sprite_create", {Str("nowhere"), Num(0), Num(0), Num(0)});
    EXPECT_EQ(N(seen.result), -1);
    EXPECT_EQ(seen.console, "layer_sprite_create() - could not find specified layer in current room\n");
    // This message ends without a line break, unlike the one for sprites, and the comparison is
    // exact.
    EXPECT_EQ(Seen("layer_background_create", {Str("nowhere"), Num(0)}).console,
              "layer_background_create() - could not find specified layer in current room");
}

} // namespace
