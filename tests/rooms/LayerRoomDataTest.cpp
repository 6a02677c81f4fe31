// Layers from the data file: a builder room's layer records become the template's layers, the
// running room gets copies at room start with every instance on a layer, and malformed layer
// records fail the load naming the room and the field. Also the copy of a template's tilemap
// and the slabs of a legacy tile element.
#include "LayerFixtures.h"

#include "gameloop/Instance.h"

namespace {

// The records are out of depth order (the map at 90 follows the background at 100), so loading has
// to sort them. Instance 1 is on no layer, and object 0 has depth 7 while its layer has 50, which
// shows whose depth wins. Sprite C starts at image 1.5 so that one frame of animation can be seen.
const char* const kGame = R"({"header": {"projectName": "Layers"},
    "objects": [{"name": "obj_a", "depth": 7}, {"name": "obj_b", "depth": -3}],
    "rooms": [{"name": "room0",
               "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 2, "y": 2, "object": 1}],
               "layers": [
                   {"name": "inst", "kind": "instances", "id": 12, "depth": 50, "instances": [0]},
                   {"name": "assets", "kind": "assets", "depth": 60, "hspeed": 2,
                    "sprites": [{"name": "A", "sprite": 0, "x": 1, "y": 1}, {"name": "B", "sprite": 0, "x": 2, "y": 2},
                                {"name": "C", "sprite": 0, "x": 3, "y": 3, "animationSpeed": 1, "speedType": 1,
                                 "imageIndex": 1.5}]},
                   {"name": "tiles", "kind": "assets", "depth": 70,
                    "tiles": [{"x": 4, "y": 5, "sprite": 0, "width": 8, "height": 6, "left": 1, "top": 2,
                               "colour": "0x80FF0000"}]},
                   {"name": "back", "kind": "background", "depth": 100,
                    "background": {"sprite": 1, "stretch": true, "colour": "0x40123456"}},
                   {"name": "map", "kind": "tilemap", "depth": 90, "tileset": 0, "width": 2, "height": 1,
                    "cells": [5, 6]},
                   {"name": "none", "kind": "empty", "depth": 95}]}]})";

// The two sprites the rooms use: 0 of four frames, 1 of 64 x 32 pixels.
void MakeSprites()
{
    TestSprite_Box(16, 16, 0, 0, 4);
    TestSprite_Box(64, 32);
}

using LayerRooms = LayerGame;

TEST_F(LayerRooms, ATemplateHoldsTheRecordsAndTheRunningRoomPlacesEveryInstance)
{
    LoadWithSprites(kGame, MakeSprites);
    CRoom* tmpl = Room_Data(0);
    // Sorted by depth: 50, 60, 70, 90, 95, 100.
    EXPECT_EQ(Layers(tmpl), "inst assets tiles map none back");
    CLayer* assets = CLayerManager::GetLayerFromName(tmpl, "assets");
    EXPECT_EQ(Elements(assets), "C B A") << "each record went to the head";
    // The highest layer id in the data, here that of "inst". Layers made at run time are numbered
    // above it.
    EXPECT_EQ(CLayerManager::m_LayerIDWatermark, 12);
    const auto* back = static_cast<CLayerBackgroundElement*>(CLayerManager::GetLayerFromName(tmpl, "back")->m_elements.m_pFirst);
    EXPECT_STREQ(back->m_pName, "back");
    // Stretching turns into scales from the sprite's size: 64 x 10 = 640 wide and 32 x 15 = 480
    // high.
    EXPECT_FLOAT_EQ(back->m_pBackground->m_xscale, 10.0f);
    EXPECT_FLOAT_EQ(back->m_pBackground->m_yscale, 15.0f);
    // The record's 0x40123456 is split: the low 24 bits are the colour, and the top byte, 0x40 or
    // 64, becomes an alpha of 64 / 255, about 0.25.
    EXPECT_EQ(back->m_pBackground->m_colour, 0x123456u);
    EXPECT_FLOAT_EQ(back->m_pBackground->m_alpha, 64.0f / 255.0f);
    const auto* map = static_cast<CLayerTilemapElement*>(CLayerManager::GetLayerFromName(tmpl, "map")->m_elements.m_pFirst);
    // The template points straight at the loaded data, so these cells are not its own memory. The
    // running room's copy is checked for the opposite below.
    EXPECT_TRUE(MemoryInWad(map->m_pTiles)) << "a template's cells stay in the data file";
    const auto* tile = static_cast<CLayerTileElement*>(CLayerManager::GetLayerFromName(tmpl, "tiles")->m_elements.m_pFirst);
    EXPECT_EQ(tile->m_pName, nullptr);
    EXPECT_TRUE(tile->m_visible);
    EXPECT_EQ(tile->m_left, 1);
    EXPECT_EQ(tile->m_height, 6);
    EXPECT_FLOAT_EQ(tile->m_x, 4.0f);
    // The low 24 bits of the record's 0x80FF0000; the top byte is not kept in the colour.
    EXPECT_EQ(tile->m_colour, 0xFF0000u);

    Begin();
    CRoom* room = Run_Room;
    // Instances from the data file are numbered from 100001 in record order, so a is instance 0 on
    // "inst" and b is instance 1, on no layer.
    CInstance* a = Instance_Find(100001);
    CInstance* b = Instance_Find(100002);
    EXPECT_EQ(a->i_layerid, 12);
    // The layer's depth replaces the 7 of the object.
    EXPECT_FLOAT_EQ(a->i_depth, 50.0f);
    CLayer* dynamic = CLayerManager::GetLayerFromID(room, b->i_layerid);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->m_dynamic);
    // With no layer listing it, the instance gets a dynamic one at its object's depth, -3.
    EXPECT_EQ(dynamic->m_depth, -3);
    EXPECT_EQ(dynamic->m_id, 13) << "run-time ids start above the data file's";
    EXPECT_EQ(Layers(room), "d-3 inst assets tiles map none back");
    CLayer* running = CLayerManager::GetLayerFromName(room, "assets");
    // The copy walks the template from the head and adds at the head, so "C B A" turns into "A B
    // C", the order of the data file.
    EXPECT_EQ(Elements(running), "A B C") << "the copy reversed them again";
    // Because of that reversal, the template's last element and the copy's first are both A and
    // must share an id.
    EXPECT_EQ(running->m_elements.m_pFirst->m_id, assets->m_elements.m_pLast->m_id) << "copies keep element ids";
    const auto* runningMap = static_cast<CLayerTilemapElement*>(CLayerManager::GetLayerFromName(room, "map")->m_elements.m_pFirst);
    // With cells of its own, the running room can change its map without writing into the data the
    // template still uses.
    EXPECT_FALSE(MemoryInWad(runningMap->m_pTiles)) << "the running room owns its cells";
    EXPECT_EQ(runningMap->m_pTiles[1], 6u);

    Frames(1);
    // One frame adds the layer's hspeed of 2 to an offset that started at 0.
    EXPECT_FLOAT_EQ(running->m_xoffset, 2.0f);
    const auto* c = static_cast<CLayerSpriteElement*>(running->m_elements.m_pLast);
    // The animation speed of 1 moves sprite C by one image in the frame, from 1.5 to 2.5. Sprite 0
    // has four images, so nothing wraps.
    EXPECT_FLOAT_EQ(c->m_imageIndex, 2.5f);
    // The dynamic layer took 13, so the next is 14.
    EXPECT_EQ(CLayerManager::AddLayer(room, 0, "late")->m_id, 14);
}

TEST_F(LayerRooms, InstancesFollowTheirLayersAcrossAPersistentRoomsVisits)
{
    // Both the room and obj_p are persistent: the room keeps its two ordinary instances while the
    // third travels to room1 and back.
    Load(R"({"header": {"projectName": "Layers"},
        "objects": [{"name": "obj_a"}, {"name": "obj_p", "persistent": true, "depth": 4}],
        "rooms": [{"name": "room0", "persistent": true,
                   "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 1, "y": 1, "object": 0},
                                 {"x": 1, "y": 1, "object": 1}],
                   "layers": [{"name": "inst", "kind": "instances", "depth": 5, "instances": [0, 1, 2]}]},
                  {"name": "room1"}]})");
    Begin();
    CLayer* inst = CLayerManager::GetLayerFromName(Run_Room, "inst");
    // The listing shortens the ids, so 100001 to 100003 appear as 1 to 3. The copy is in the data
    // file's order.
    EXPECT_EQ(Elements(inst), "1 2 3");
    // As instance_deactivate_object does.
    Instance_Find(100001)->SetDeactivated(true);
    g_InstanceActivateDeactive.Add(Instance_Find(100001));
    EXPECT_EQ(Elements(inst), "2 3 1*");
    // A room change takes effect in the frame after New_Room is set, hence one frame for the way
    // out and one for the way back.
    New_Room = 1;
    Frames(1);
    New_Room = 0;
    Frames(1);
    // Asserted because the checks below read the layers of whichever room is running.
    ASSERT_EQ(Current_Room, 0);
    EXPECT_EQ(Elements(CLayerManager::GetLayerFromName(Run_Room, "inst")), "2 3 1*");
    // A new element for the returning instance would have needed a dynamic layer, which would be
    // listed here.
    EXPECT_EQ(Layers(Run_Room), "inst") << "the carried instance took its element back";
    for (int id : {100002, 100003}) {
        EXPECT_TRUE(Instance_Find(id)->i_onlayer) << id;
        // The layer pointer taken before the visits is still read here, which relies on the
        // persistent room keeping its layers.
        EXPECT_EQ(Instance_Find(id)->i_layerid, inst->m_id) << id;
    }
}

TEST_F(LayerRooms, MalformedLayerRecordsFailTheLoadNamingTheRoomAndField)
{
    SDataBuilderLayout layout;
    // One well-formed file serves the whole table; the layout tells where a named field lies in
    // the bytes, so that a case can overwrite just that field.
    std::vector<uint8_t> bytes = BuildGame(kGame, &layout);
    // Offsets are set against the file's size: at or past the end there is nothing to read, and a
    // few bytes before it a record begins inside the file but cannot fit.
    const uint32_t end = (uint32_t)bytes.size();
    // Layer numbers follow the records, not the depths, so the map is layer 4. The large counts
    // also catch size sums that wrap: at four bytes an entry, 0x80000000 entries come to 0 in 32
    // bits. The smaller 0x10000000 does not wrap but still needs far more than the file holds, as
    // does a map of 2 x 0x00100000 cells.
    const struct {
        const char* field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"ROOM[0].layers", end + 16, "room 0: bad layer list\n"},
        {"ROOM[0].layers.count", 0x80000000, "room 0: bad layer list\n"},
        {"ROOM[0].layers[2]", end - 8, "room 0: bad layer 2 record offset\n"},
        {"ROOM[0].layers[1].name", end, "room 0: bad layer 1 name offset\n"},
        {"ROOM[0].layers[0].instances.count", 0xFFFFFFFF, "room 0: bad layer 0 instance id list\n"},
        {"ROOM[0].layers[0].instances.count", 0x10000000, "room 0: bad layer 0 instance id list\n"},
        {"ROOM[0].layers[1].sprites", end + 4, "room 0: bad layer 1 sprite list\n"},
        {"ROOM[0].layers[2].tiles[0]", end - 4, "room 0: bad layer 2 tile record offset\n"},
        {"ROOM[0].layers[1].sprites[2].name", 0xFFFFFFF0, "room 0: bad layer 1 sprite name offset\n"},
        {"ROOM[0].layers[4].width", 0xFFFFFFFF, "room 0: bad layer 4 tilemap size\n"},
        {"ROOM[0].layers[4].height", 0x00100000, "room 0: bad layer 4 tilemap cells\n"},
    };
    for (const auto& c : cases) {
        ExpectPatchedLoadFails(bytes, layout, c.field, c.value, std::string("ERROR: ROOM chunk: ") + c.message);
        // A refused load leaves no rooms behind, not even those read before the bad field.
        EXPECT_EQ(Room_Number(), 0) << c.field;
        // Lets the next case load from a clean state.
        UnloadGame();
    }
}

TEST(LayerRoomData, ALegacyTileElementOf33TilesHoldsTwoSlabs)
{
    // One more tile than a slab of 32 can take, so the second slab holds a single tile.
    std::vector<SRoomStoredTile> records(33);
    std::vector<const SRoomStoredTile*> pointers;
    for (int i = 0; i < 33; ++i) {
        // Position and id vary with i so that the last tile can be recognised: i = 32 gives y = 64
        // and id 232.
        records[i] = {i, 2 * i, 3, 0, 0, 16, 16, 10, 200 + i, 1.0f, 1.0f, 0xFF00FF00u};
        pointers.push_back(&records[i]);
    }
    g_isTolvar = true;
    CRoom tmpl;
    CLayer* layer = CLayerManager::AddLayer(&tmpl, 0, "tiles");
    CLayerOldTilemapElement* e = CLayerManager::GetNewOldTilemapElement();
    e->m_pTileRecords = SStoredTileList::Create(pointers.data(), 33);
    // The false leaves the template's element unbuilt: it has stored records but no slabs.
    CLayerManager::AddNewElement(&tmpl, layer, e, false);

    CRoom running;
    // Copying an unbuilt element duplicates its stored list and builds nothing; the slabs come
    // with BuildRoomLayerRuntimeData.
    running.Assign(&tmpl, false);
    const auto* copy = static_cast<CLayerOldTilemapElement*>(running.m_Layers.m_pFirst->m_elements.m_pFirst);
    EXPECT_NE(copy->m_pTileRecords, e->m_pTileRecords) << "the copy owns its stored list";
    EXPECT_FALSE(copy->m_runtimeBuilt);
    CLayerManager::BuildRoomLayerRuntimeData(&running);
    EXPECT_EQ(copy->m_numTiles, 33);
    ASSERT_EQ(copy->m_slabs.m_Count, 2);
    EXPECT_EQ(copy->m_slabs.m_pFirst->m_used, 32);
    EXPECT_EQ(copy->m_slabs.m_pLast->m_used, 1);
    const RTile& last = copy->m_slabs.m_pLast->m_tiles[0];
    EXPECT_FLOAT_EQ(last.y, 64.0f);
    EXPECT_EQ(last.id, 232);
    // The stored 0xFF00FF00 is split into the colour 0x00FF00 and an alpha of 0xFF / 255 = 1.
    EXPECT_EQ(last.blend, 0x00FF00u);
    EXPECT_FLOAT_EQ(last.alpha, 1.0f);

    // A copy of a built element takes its slabs, built.
    CRoom again;
    // The source has been built by now, unlike the template, so this copy arrives with its slabs
    // filled and needs no build.
    again.Assign(&running, false);
    const auto* second = static_cast<CLayerOldTilemapElement*>(again.m_Layers.m_pFirst->m_elements.m_pFirst);
    EXPECT_TRUE(second->m_runtimeBuilt);
    EXPECT_EQ(second->m_slabs.m_Count, 2);
    EXPECT_EQ(second->m_slabs.m_pLast->m_tiles[0].id, 232);
    CLayerManager::CleanRoomLayerRuntimeData(&running);
    EXPECT_EQ(copy->m_slabs.m_Count, 0);
    // The test sets this global without a fixture, so it puts it back for the tests that follow.
    g_isTolvar = false;
}

} // namespace
