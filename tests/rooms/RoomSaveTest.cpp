// The saved room record: a running room's properties, background slots, views, legacy tiles,
// layers with their elements and both instance lists come back from it; records cut anywhere
// are refused. Through whole saved games of a builder game: the running room's record and the
// camera list come back, tile ids are kept, a kept persistent room's instances wait outside
// the id map until it is entered, and a save cut short fails naming what was wrong while the
// game stays as it was.
#include "LayerFixtures.h"
#include "SavedBytes.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "gameloop/Instance.h"
#include "gameloop/SaveGame.h"
#include "rooms/Camera.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

#include <cstring>
#include <memory>

namespace {

class RoomRecords : public LayerWorld {
protected:
    void TearDown() override
    {
        m_restored.ClearInstances();
        m_restored.ClearDeactiveInstances();
        LayerWorld::TearDown();
    }
    // The saved bytes (or the first `size` of them) in a buffer of their own, at position 0.
    std::unique_ptr<IBuffer> Saved(int size = -1) const { return SavedCopy(m_saved, size); }

    Buffer_Standard m_saved{16, eBuffer_Format_Grow, 1};
    CRoom m_restored;
};

TEST_F(RoomRecords, ARunningRoomComesBackWhole)
{
    CRoom& r = m_room;
    r.m_caption = KZStrDup("Saved");
    r.m_width = 800;
    r.m_height = 300;
    r.m_speed = 45;
    r.m_persistent = true;
    r.m_colour = 0x123456;
    r.m_showColour = false;
    r.m_creationCodeText = KZStrDup("cc");
    *r.m_backgrounds[3] = {true, true, 2, 1.5f, -2.0f, false, true, 0.25f, -0.5f, 2.0f, 3.0f, 0x00FF00, 0.5f};
    r.m_enableViews = true;
    *r.m_views[2] = {true, 10.75f, -20.5f, 300.9f, 200, 1, 2, 3, 4, 12.5f, 5, 6, 7, 8, 100005, 3, 9};
    room_maxtileid = 56;
    const RTile tile = {4, 5, 1, 2, 3, 16, 8, 10, 0, 2, 1, 0x0000FF, 0.25f, false};
    r.AddTile(&tile);
    r.AddTile(&tile);
    room_maxtileid = 60;
    CLayer* layer = CLayerManager::AddLayer(&r, 10, "l");
    CLayerSpriteElement* sprite = CLayerManager::GetNewSpriteElement();
    sprite->m_spriteIndex = 4;
    sprite->m_x = 12;
    CLayerManager::AddNewElement(&r, layer, sprite, true);
    const int object = MakeObject();
    r.AddInstance(1, 2, 5, object);
    r.AddInstance(3, 4, -5, object)->i_imagealpha = 0.5f;
    r.AddInstance(6, 7, 0, object)->i_deactivated = true;
    r.UpdateActive();
    r.Serialise(&m_saved);

    auto in = Saved();
    ASSERT_TRUE(m_restored.DeSerialise(in.get(), false));
    EXPECT_EQ(in->Remaining(), 0);
    const CRoom& b = m_restored;
    EXPECT_STREQ(b.m_caption, "Saved");
    EXPECT_EQ(b.m_width, 800);
    EXPECT_EQ(b.m_height, 300);
    EXPECT_EQ(b.m_speed, 45);
    EXPECT_TRUE(b.m_persistent);
    EXPECT_EQ(b.m_colour, 0x123456u);
    EXPECT_FALSE(b.m_showColour);
    EXPECT_STREQ(b.m_creationCodeText, "cc");
    const CBackWZ& slot = *b.m_backgrounds[3];
    EXPECT_TRUE(slot.m_visible && slot.m_foreground && !slot.m_htiled && slot.m_vtiled);
    EXPECT_EQ(slot.m_index, 2);
    EXPECT_EQ(slot.m_y, -2.0f);
    EXPECT_EQ(slot.m_vspeed, -0.5f);
    EXPECT_EQ(slot.m_yscale, 3.0f);
    EXPECT_EQ(slot.m_colour, 0x00FF00u);
    EXPECT_EQ(slot.m_alpha, 0.5f);
    EXPECT_TRUE(b.m_enableViews);
    const CViewWZ& v = *b.m_views[2];
    EXPECT_TRUE(v.m_visible);
    EXPECT_EQ(v.m_xview, 10.0f) << "view rectangles are saved as whole numbers";
    EXPECT_EQ(v.m_yview, -20.0f);
    EXPECT_EQ(v.m_wview, 300.0f);
    EXPECT_EQ(v.m_hport, 4);
    EXPECT_EQ(v.m_angle, 12.5f);
    EXPECT_EQ(v.m_vspeed, 8);
    EXPECT_EQ(v.m_objectIndex, 100005);
    EXPECT_EQ(v.m_surfaceId, 3);
    EXPECT_EQ(v.m_cameraId, 9);

    ASSERT_EQ(b.m_tiles.m_count, 2);
    EXPECT_EQ(b.m_tiles.m_pItems[0].id, 57);
    EXPECT_EQ(b.m_tiles.m_pItems[1].id, 58);
    EXPECT_EQ(memcmp(&b.m_tiles.m_pItems[1], &r.m_tiles.m_pItems[1], offsetof(RTile, visible) + 1), 0);
    EXPECT_EQ(room_maxtileid, 60) << "reading tiles leaves the tile counter alone";

    // Layers come back without their names, the instances' dynamic layers empty: instances are
    // placed again when their room is entered.
    EXPECT_EQ(Layers(&m_restored), "d-5 d0 d5 d10");
    const CLayer* l = m_restored.m_Layers.m_pLast;
    EXPECT_EQ(l->m_depth, 10);
    EXPECT_EQ(Elements(l), "k4");
    EXPECT_EQ(static_cast<CLayerSpriteElement*>(l->m_elements.m_pFirst)->m_x, 12.0f);

    ASSERT_EQ(b.m_Active.m_Count, 2);
    EXPECT_EQ(b.m_Active.m_pFirst->i_id, r.m_Active.m_pFirst->i_id) << "in depth order";
    EXPECT_EQ(b.m_Active.m_pFirst->i_imagealpha, 0.5f);
    EXPECT_EQ(b.m_Active.m_pLast->i_depth, 5.0f);
    ASSERT_EQ(b.m_Deactive.m_Count, 1);
    EXPECT_EQ(b.m_Deactive.m_pFirst->i_x, 6.0f);
}

TEST_F(RoomRecords, ARecordCutAnywhereIsRefused)
{
    const RTile tile = {4, 5, 1, 2, 3, 16, 8, 10, 0, 2, 1, 0x0000FF, 0.25f, true};
    m_room.AddTile(&tile);
    CLayerManager::AddLayer(&m_room, 10, "l");
    m_room.AddInstance(1, 2, MakeObject());
    m_room.Serialise(&m_saved);
    const int size = m_saved.m_UsedSize;
    for (int cut = 0; cut < size; cut += cut < 700 ? 13 : 1) {
        CRoom room;
        EXPECT_FALSE(room.DeSerialise(Saved(cut).get(), false)) << cut;
        room.ClearInstances();
        room.ClearDeactiveInstances();
    }
}

// A builder game in the new format: room_a persistent, 800 x 300 at speed 45, with a view
// following obj_a and a legacy tile of id 57; room_b plain.
const char* const kGame = R"({"header": {"projectName": "Saves", "lastTileId": 57},
    "objects": [{"name": "obj_a"}],
    "rooms": [{"name": "room_a", "width": 800, "height": 300, "speed": 45, "persistent": true,
               "enableViews": true,
               "views": [{"visible": true, "x": 10, "width": 400, "height": 300, "follow": 0}],
               "instances": [{"x": 700, "y": 100, "object": 0}, {"x": 20, "y": 30, "object": 0}],
               "tiles": [{"x": 1, "y": 2, "background": 0, "width": 16, "height": 8, "id": 57, "depth": 3}]},
              {"name": "room_b", "instances": [{"x": 5, "y": 5, "object": 0}]}]})";

class SavedRooms : public LayerGame {
protected:
    // Saves the game into a new buffer; its id.
    static int Save()
    {
        const int id = CreateBuffer(1024, eBuffer_Format_Grow, 1);
        EXPECT_TRUE(Command_SaveGame(id));
        return id;
    }
    // Loads a buffer's first `size` bytes (all: -1) as the next step would; the console's
    // output through out.
    static bool LoadSaved(int id, int size, std::string& out)
    {
        IBuffer* whole = GetIBuffer(id);
        const int n = size < 0 ? whole->m_Position : size;
        const int cut = CreateBuffer(n > 0 ? n : 1, eBuffer_Format_Fixed, 1);
        memcpy(GetIBuffer(cut)->m_pData, whole->m_pData, (size_t)n);
        GetIBuffer(cut)->m_Size = n;
        testing::internal::CaptureStdout();
        const bool ok = Command_LoadGame(cut) && Check_LoadGameState();
        out = testing::internal::GetCapturedStdout();
        FreeIBuffer(cut);
        return ok;
    }
    // What a load must not change: the running room, its instances, tiles and views, the
    // kept rooms and the cameras.
    static std::string World()
    {
        std::string s = "room " + std::to_string(Current_Room) + " speed " + std::to_string(Run_Room->m_speed) +
                        " size " + std::to_string(Run_Room->m_width) + "x" + std::to_string(Run_Room->m_height) +
                        " tiles " + std::to_string(Run_Room->m_tiles.m_count) + " maxtile " +
                        std::to_string(room_maxtileid) + " maxid " + std::to_string(room_maxid) + " view " +
                        std::to_string(Run_Room->m_views[0]->m_xview) + " camera " +
                        std::to_string(Run_Room->m_views[0]->m_cameraId) + " instances";
        for (CInstance* i = Run_Room->m_Active.m_pFirst; i; i = i->i_next)
            s += " " + std::to_string(i->i_id) + "@" + std::to_string((int)i->i_x);
        s += " kept";
        for (int i = 0; i < Run_Room_List.m_length; ++i)
            s += Run_Room_List.m_items[i] ? " " + std::to_string(Run_Room_List.m_items[i]->m_Active.m_Count) : " -";
        s += " cameras";
        for (int i = 0; i < g_CM.GetCameraCount(); ++i)
            s += " " + std::to_string(g_CM.GetCameraAt(i)->GetID());
        return s;
    }
};

TEST_F(SavedRooms, TheRunningRoomAndTheCamerasComeBackAndTileIdsAreKept)
{
    Load(kGame);
    Begin();
    Frames(1);
    CCamera* camera = g_CM.GetCamera(Run_Room->m_views[0]->m_cameraId);
    ASSERT_NE(camera, nullptr);
    camera->CameraUpdate();
    Run_Room->m_views[0]->m_xview = 10.75f;
    const std::string saved = World();
    const int cameras = g_CM.GetCameraCount();
    const float followedX = camera->GetViewX();
    const int id = Save();

    // Everything changes: another room's speed and size, a tile gone, the camera moved, an
    // instance destroyed, a camera added.
    Run_Room->m_speed = 30;
    Run_Room->m_width = 640;
    Run_Room->m_persistent = false;
    Run_Room->DeleteTile(0);
    room_maxtileid = 90;
    camera->SetViewX(0);
    Run_Room->DeleteInstance(Run_Room->m_Active.m_pFirst);
    g_CM.CreateCamera();

    std::string out;
    ASSERT_TRUE(LoadSaved(id, -1, out)) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(World(), saved.substr(0, saved.find(" view ")) + " view 10.000000" +
                           saved.substr(saved.find(" camera ")));
    EXPECT_TRUE(Run_Room->m_persistent);
    EXPECT_EQ(Run_Room->m_tiles.m_pItems[0].id, 57);
    EXPECT_EQ(g_CM.GetCameraCount(), cameras);
    CCamera* restored = g_CM.GetCamera(Run_Room->m_views[0]->m_cameraId);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetViewX(), followedX);
    EXPECT_GT(g_CM.CreateCamera()->GetID(), g_CM.GetCameraAt(cameras - 1)->GetID());

    const RTile tile = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, true};
    EXPECT_EQ(Run_Room->m_tiles.m_pItems[Run_Room->AddTile(&tile)].id, 58) << "the restored counter goes on";
    Frames(1);
    FreeIBuffer(id);
}

TEST_F(SavedRooms, AKeptRoomsInstancesWaitOutsideTheIdMapUntilItIsEntered)
{
    Load(kGame);
    Begin();
    Frames(1);
    New_Room = 1;
    Frames(1);
    ASSERT_EQ(Current_Room, 1);
    const int id = Save();
    std::string out;
    ASSERT_TRUE(LoadSaved(id, -1, out)) << out;

    CRoom* kept = Run_Room_List.m_items[0];
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->m_Active.m_Count, 2);
    for (CInstance* i = kept->m_Active.m_pFirst; i; i = i->i_next)
        EXPECT_EQ(Instance_Find(i->i_id), nullptr) << i->i_id;
    EXPECT_NE(Instance_Find(Run_Room->m_Active.m_pFirst->i_id), nullptr);

    New_Room = 0;
    Frames(1);
    ASSERT_EQ(Run_Room, kept);
    for (CInstance* i = kept->m_Active.m_pFirst; i; i = i->i_next)
        EXPECT_EQ(Instance_Find(i->i_id), i) << i->i_id;
    FreeIBuffer(id);
}

TEST_F(SavedRooms, ASaveCutShortFailsNamingWhatWasWrongAndChangesNothing)
{
    Load(kGame);
    Begin();
    Frames(1);
    const int id = Save();
    const int size = GetIBuffer(id)->m_Position;
    Run_Room->m_speed = 12;
    Run_Room->DeleteTile(0);
    g_CM.CreateCamera();
    const std::string before = World();
    for (int cut : {size / 10, size / 2, size - 600, size - 100, size - 1}) {
        std::string out;
        EXPECT_FALSE(LoadSaved(id, cut, out)) << cut;
        EXPECT_EQ(out.rfind("Game load failed: its ", 0), 0u) << cut << ": " << out;
        EXPECT_NE(out.find("cut short or corrupt; nothing was changed\n"), std::string::npos) << out;
        EXPECT_EQ(World(), before) << cut;
    }
    FreeIBuffer(id);
}

} // namespace
