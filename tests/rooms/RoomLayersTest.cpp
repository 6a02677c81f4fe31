// The running room's layers per step: offsets scroll, sprite and background frames advance
// and wrap once into the sprite's frames, tilemaps follow their tile set's frame time, and
// nothing behind a deactivated instance's element moves.
#include "LayerFixtures.h"

#include "gameloop/Instance.h"

namespace {

class RoomLayers : public LayerWorld {
protected:
    void SetUp() override
    {
        LayerWorld::SetUp();
        g_GameTimer.SetFrameRate(30);
        m_layer = CLayerManager::AddLayer(&m_room, 0, "l");
    }
    void TearDown() override
    {
        g_GameTimer.SetFrameRate(0);
        LayerWorld::TearDown();
    }
    CLayerSpriteElement* AddSprite(int sprite, float frame, float speed, int speedType)
    {
        CLayerSpriteElement* e = CLayerManager::GetNewSpriteElement();
        e->m_spriteIndex = sprite;
        e->m_imageIndex = frame;
        e->m_imageSpeed = speed;
        e->m_speedType = speedType;
        CLayerManager::AddNewElement(&m_room, m_layer, e, true);
        return e;
    }

    CLayer* m_layer = nullptr;
};

TEST_F(RoomLayers, SpriteFramesAdvanceAndWrapOnce)
{
    const int ten = TestSprite_Box(16, 16, 0, 0, 10);
    const struct {
        int sprite;
        float frame, speed;
        int speedType;
        float expected;
    } cases[] = {
        {ten, 9.5f, 1.0f, 1, 0.5f},    // frames per step, past the end
        {ten, -0.5f, 0.0f, 1, 9.5f},   // below 0
        {ten, -1.5f, 1.0f, 1, 9.5f},
        {ten, 3.0f, 30.0f, 0, 4.0f},   // frames per second at 30 steps a second
        {ten, 25.0f, 0.0f, 1, 15.0f},  // one correction per step, not a modulo
        {-1, 5.0f, 1.0f, 1, 6.0f},     // no sprite: no frames to wrap into
    };
    std::vector<CLayerSpriteElement*> elements;
    for (const auto& c : cases)
        elements.push_back(AddSprite(c.sprite, c.frame, c.speed, c.speedType));
    m_room.UpdateLayers();
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_FLOAT_EQ(elements[i]->m_imageIndex, cases[i].expected) << "case " << i;
}

TEST_F(RoomLayers, LayersScrollAndBackgroundsAnimate)
{
    m_layer->m_hspeed = 2.0f;
    m_layer->m_vspeed = -0.5f;
    CLayerBackgroundElement* e = CLayerManager::GetNewBackgroundElement();
    e->m_pBackground = CBackWZ2::Create();
    e->m_pBackground->m_index = TestSprite_Box(16, 16, 0, 0, 4);
    e->m_pBackground->m_imageIndex = 3.5f;
    e->m_pBackground->m_imageSpeed = 1.0f;
    e->m_pBackground->m_speedType = 1;
    CLayerManager::AddNewElement(&m_room, m_layer, e, true);
    m_room.UpdateLayers();
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(m_layer->m_xoffset, 4.0f);
    EXPECT_FLOAT_EQ(m_layer->m_yoffset, -1.0f);
    EXPECT_FLOAT_EQ(e->m_pBackground->m_imageIndex, 1.5f);
}

TEST_F(RoomLayers, TilemapsFollowTheirTileSetsFrameTime)
{
    const int animated = Background_AddEmpty();
    Background_Data(animated)->m_framesPerTile = 4;
    Background_Data(animated)->m_frameTime = 100000; // a tenth of a second: a third per step
    const int still = Background_AddEmpty();
    Background_Data(still)->m_framesPerTile = 4;     // no frame time: not animated
    CLayerTilemapElement* moving = CLayerManager::GetNewTilemapElement();
    moving->m_tilesetIndex = animated;
    moving->m_frame = 3.5f;
    CLayerTilemapElement* fixed = CLayerManager::GetNewTilemapElement();
    fixed->m_tilesetIndex = still;
    fixed->m_frame = 2.0f;
    CLayerManager::AddNewElement(&m_room, m_layer, moving, true);
    CLayerManager::AddNewElement(&m_room, m_layer, fixed, true);
    m_room.UpdateLayers();
    m_room.UpdateLayers();
    EXPECT_NEAR(moving->m_frame, 3.5f + 2.0f / 3.0f - 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(fixed->m_frame, 2.0f);
}

TEST_F(RoomLayers, NothingBehindADeactivatedInstanceAnimates)
{
    const int ten = TestSprite_Box(16, 16, 0, 0, 10);
    CLayerSpriteElement* behind = AddSprite(ten, 1.0f, 1.0f, 1);
    CInstance* inst = m_room.AddInstance(0, 0, m_layer, MakeObject());
    CLayerSpriteElement* front = AddSprite(ten, 1.0f, 1.0f, 1);
    inst->SetDeactivated(true);
    EXPECT_EQ(Elements(m_layer), "k4 k4 1*");
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(front->m_imageIndex, 2.0f);
    EXPECT_FLOAT_EQ(behind->m_imageIndex, 2.0f);

    // An element linked behind it (as only the room start sorts out) stays still.
    m_layer->m_elements.Remove(behind);
    m_layer->m_elements.AddTail(behind);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(behind->m_imageIndex, 2.0f);
    EXPECT_FLOAT_EQ(front->m_imageIndex, 3.0f);
}

TEST_F(RoomLayers, ElementsJoiningOrLeavingALayerOfInstancesAreCounted)
{
    const int ten = TestSprite_Box(16, 16, 0, 0, 10);
    for (int i = 0; i < 3; ++i)
        m_room.AddInstance(0, 0, m_layer, MakeObject());
    CLayer* other = CLayerManager::AddLayer(&m_room, 10, "other");
    CLayerElementBase* sprite = CLayerManager::GetNewSpriteElement();
    CLayerManager::AddNewElement(&m_room, other, sprite, true);
    auto* s = static_cast<CLayerSpriteElement*>(sprite);
    s->m_spriteIndex = ten;
    s->m_imageSpeed = 1.0f;
    s->m_speedType = 1;
    EXPECT_EQ(m_layer->m_elements.m_animatedCount, 0);
    EXPECT_EQ(other->m_elements.m_animatedCount, 1);

    // Moved onto the instances' layer, the sprite still animates there.
    CLayerManager::MoveElement(&m_room, sprite, m_layer);
    EXPECT_EQ(other->m_elements.m_animatedCount, 0);
    EXPECT_EQ(m_layer->m_elements.m_animatedCount, 1);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(s->m_imageIndex, 1.0f);

    CLayerManager::RemoveElement(&m_room, sprite->m_id, false, false);
    EXPECT_EQ(m_layer->m_elements.m_animatedCount, 0);
    EXPECT_EQ(m_layer->m_elements.m_Count, 3);
}

} // namespace
