#include "gameloop/Instance.h"
#include "CollisionWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BoundingBoxes : public CollisionWorld {};

TEST_F(BoundingBoxes, BoxFollowsOriginScaleRotationAndRounding)
{
    struct {
        int ox, oy;
        float x, xscale, angle;
        bool truncate; // fast collision without compatibility
        const char* box;
    } cases[] = {
        {16, 16, 100.0f, 1.0f, 0.0f, false, "84,84,115,115"},
        {16, 16, 100.0f, -1.0f, 0.0f, false, "84,84,115,115"}, // mirrored about the centre
        {0, 0, 100.0f, 1.0f, 0.0f, false, "100,100,131,131"},
        {0, 0, 100.0f, -1.0f, 0.0f, false, "68,100,99,131"},
        {16, 16, 100.0f, 2.0f, 0.0f, false, "68,84,131,115"},
        {16, 16, 100.7f, 1.0f, 0.0f, false, "85,84,116,115"}, // lrint
        {16, 16, 100.7f, 1.0f, 0.0f, true, "84,84,115,115"},  // truncated
        {16, 16, 100.5f, 1.0f, 0.0f, false, "84,84,115,115"}, // ties to even: 84.5 -> 84
        {16, 16, 100.0f, 1.0f, 90.0f, false, "84,84,115,115"}, // cosine noise stays under a pixel
        {16, 16, 100.0f, 1.0f, 90.0f, true, "84,84,115,115"},
        {0, 0, 100.0f, 1.0f, 45.0f, false, "100,77,144,122"},
    };
    for (const auto& c : cases) {
        option_use_fast_collision = c.truncate;
        CInstance inst(c.x, 100.0f, 1, -1, false);
        inst.SetSpriteIndex(MakeSprite(c.ox, c.oy));
        inst.SetImageScaleX(c.xscale);
        inst.SetImageAngle(c.angle);
        EXPECT_EQ(Box(&inst), c.box) << "origin " << c.ox << " x " << c.x << " scale " << c.xscale << " angle "
                                     << c.angle << " truncate " << c.truncate;
        EXPECT_FALSE(inst.i_bboxdirty);
    }
    option_use_fast_collision = false;

    // Compatibility keeps the rounding of the default.
    option_use_fast_collision = option_fast_collision_compatibility = true;
    CInstance inst(100.7f, 100.0f, 1, -1, false);
    inst.SetSpriteIndex(MakeSprite(16, 16));
    EXPECT_EQ(Box(&inst), "85,84,116,115");
    option_use_fast_collision = option_fast_collision_compatibility = false;

    // No sprite: a point at the truncated position, never precise.
    CInstance bare(-3.7f, 8.9f, 2, -1, false);
    bare.i_precise = true;
    EXPECT_EQ(Box(&bare), "-3,8,-3,8");
    EXPECT_FALSE(bare.i_precise);

    // The mask sprite wins over the sprite; a precise mask makes the instance precise.
    CInstance masked(100.0f, 100.0f, 3, -1, false);
    masked.SetSpriteIndex(MakeSprite(0, 0));
    masked.Set_MaskIndex(MakeSprite(0, 0, 8, 4, 1, true));
    EXPECT_EQ(Box(&masked), "100,100,107,103");
    EXPECT_TRUE(masked.i_precise);
}

TEST_F(BoundingBoxes, PointTestIsHalfOpenOnTheFarEdges)
{
    int obj = MakeSpriteObject(MakeSprite(0, 0));
    CInstance* inst = m_room.AddInstance(100, 100, obj);
    ASSERT_EQ(Box(inst), "100,100,131,131");
    struct {
        float x, y;
        bool hit;
    } cases[] = {
        {100.0f, 100.0f, true}, {131.999f, 100.0f, true}, {132.0f, 100.0f, false},
        {99.999f, 100.0f, false}, {100.0f, 131.999f, true}, {100.0f, 132.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inst->Collision_Point(c.x, c.y, false), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(inst->Collision_Point(c.x, c.y, true), c.hit) << c.x << "," << c.y;
    }
    // A marked instance collides with nothing.
    inst->i_marked = true;
    EXPECT_FALSE(inst->Collision_Point(110, 110, false));
    EXPECT_FALSE(inst->Collision_Rectangle(0, 0, 500, 500, false));
    EXPECT_FALSE(inst->Collision_Line(0, 0, 500, 500, false));
    EXPECT_FALSE(inst->Collision_Ellipse(0, 0, 500, 500, false));
    inst->i_marked = false;
}

TEST_F(BoundingBoxes, ShapeTestsRejectOnTheBoxAndItsExactEdges)
{
    int obj = MakeSpriteObject(MakeSprite(0, 0));
    CInstance* inst = m_room.AddInstance(100, 100, obj); // box 100..131
    struct {
        const char* shape;
        float x1, y1, x2, y2;
        bool hit;
    } cases[] = {
        {"rect", 132, 90, 140, 140, false},  // right of the box
        {"rect", 140, 140, 131.5f, 131.5f, true}, // corners in any order
        {"rect", 50, 50, 99.9f, 200, false},
        {"line", 80, 110, 110, 80, false},   // passes above the corner: extents overlap, y never does
        {"line", 80, 120, 140, 120, true},
        {"line", 140, 131.5f, 80, 131.5f, true},
        {"line", 80, 132, 140, 132, false},  // below the last row
        {"ellipse", 0, 0, 130, 130, true},   // the box corner (100,100) lies inside the ellipse
        {"ellipse", 0, 0, 110, 110, false},  // the rectangles overlap, the ellipse misses the corner
        {"ellipse", 60, 60, 140, 105, true}, // the centre's column crosses the box
        {"ellipse", 90, 110, 99, 120, false}, // left of the box
        {"ellipse", 90, 110, 100, 120, true}, // the centre's row crosses the box
        {"ellipse", 100.2f, 50, 100.4f, 120, true}, // zero width after rounding: the rectangle test
    };
    for (const auto& c : cases) {
        std::string shape = c.shape;
        bool hit = shape == "rect"   ? inst->Collision_Rectangle(c.x1, c.y1, c.x2, c.y2, true)
                   : shape == "line" ? inst->Collision_Line(c.x1, c.y1, c.x2, c.y2, true)
                                     : inst->Collision_Ellipse(c.x1, c.y1, c.x2, c.y2, true);
        EXPECT_EQ(hit, c.hit) << shape << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }

    // Without a sprite: point and instance tests never hit, the shapes answer from the box.
    CInstance* bare = m_room.AddInstance(10.5f, 10.5f, MakeSpriteObject(-1));
    EXPECT_FALSE(bare->Collision_Point(10.5f, 10.5f, false));
    EXPECT_TRUE(bare->Collision_Rectangle(9, 9, 11, 11, true));
    EXPECT_TRUE(bare->Collision_Line(0, 10, 20, 10, true));
    EXPECT_TRUE(bare->Collision_Ellipse(5, 5, 15, 15, true));
    CInstance* other = m_room.AddInstance(0, 0, obj);
    EXPECT_FALSE(bare->Collision_Instance(other, false));
}

TEST_F(BoundingBoxes, InstancesCollideByInclusiveBoxesNeverWithThemselves)
{
    int obj = MakeSpriteObject(MakeSprite(0, 0));
    CInstance* a = m_room.AddInstance(100, 100, obj); // 100..131
    CInstance* b = m_room.AddInstance(131, 131, obj); // shares one pixel
    EXPECT_TRUE(a->Collision_Instance(b, true));
    EXPECT_TRUE(b->Collision_Instance(a, false));
    EXPECT_FALSE(a->Collision_Instance(a, true));
    b->SetPosition(132, 100);
    EXPECT_TRUE(b->i_bboxdirty);
    EXPECT_FALSE(a->Collision_Instance(b, true)); // the moved box is recomputed first
    EXPECT_FALSE(b->i_bboxdirty);
    b->SetPosition(120, 100);
    b->i_marked = true;
    EXPECT_FALSE(a->Collision_Instance(b, true));
}

TEST_F(BoundingBoxes, InEllUsesTruncatingHalves)
{
    tagKZRECT r{0, 0, 10, 4}; // centre (5, 2), half extents 5 and 2
    EXPECT_TRUE(InEll(&r, 5, 2));
    EXPECT_TRUE(InEll(&r, 10, 2));
    EXPECT_TRUE(InEll(&r, 5, 0));
    EXPECT_FALSE(InEll(&r, 10, 0));
    EXPECT_FALSE(InEll(&r, 11, 2));
    tagKZRECT thin{0, 0, 1, 10}; // half width 0: no point is inside
    EXPECT_FALSE(InEll(&thin, 0, 5));
}

} // namespace
