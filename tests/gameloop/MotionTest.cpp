/*
 * Checks how an instance keeps its speed and direction in step with its horizontal and vertical
 * components, and how friction and gravity change them in a step. Setting either pair recomputes
 * the other, with y growing downwards, so direction 90 is up and 270 is down. The last test covers
 * setters that mark the bounding box dirty or limit a path position.
 */
#include "gameloop/Instance.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class Motion : public testing::Test {
protected:
    // One instance with no object, made anew for each test because gtest builds a new fixture
    // every time.
    CInstance m_inst{0, 0, 100001, -1, false};
};

TEST_F(Motion, DirectionIsBroughtIntoOneTurn)
{
    // The result is at least 0 and below 360: -90 + 360 = 270, and 360 itself becomes 0. At 1e30
    // neighbouring floats lie much further apart than 360, so subtracting turns one by one would
    // change nothing; the remainder, 120, has to be computed.
    struct {
        float in, out;
    } cases[] = {{-90, 270}, {720, 0}, {360, 0}, {45, 45}, {-720, 0}, {359.5f, 359.5f}, {1e30f, 120}};
    for (const auto& c : cases) {
        m_inst.SetDirection(c.in);
        EXPECT_FLOAT_EQ(m_inst.i_direction, c.out) << c.in;
    }
    m_inst.SetDirection(INFINITY); // a value that never comes into range ends, as NaN
    EXPECT_TRUE(std::isnan(m_inst.i_direction));
}

TEST_F(Motion, ComponentsFollowSpeedAndDirectionSnappedToIntegers)
{
    m_inst.SetSpeed(4);
    m_inst.SetDirection(90);
    // The cosine of 90 degrees comes out as a tiny non-zero number in floating point, so a
    // component very near an integer is snapped to it, and to plain 0, not -0. The 2.828427 at 45
    // degrees is not near one and stays.
    EXPECT_EQ(m_inst.i_hspeed, 0.0f);
    EXPECT_FALSE(std::signbit(m_inst.i_hspeed));
    EXPECT_EQ(m_inst.i_vspeed, -4.0f);
    m_inst.SetDirection(45);
    EXPECT_NEAR(m_inst.i_hspeed, 2.828427f, 1e-6);
    EXPECT_NE(m_inst.i_hspeed, std::round(m_inst.i_hspeed));
    EXPECT_NEAR(m_inst.i_vspeed, -2.828427f, 1e-6);
    m_inst.SetDirection(180);
    m_inst.SetSpeed(-2); // a negative speed reverses the components
    EXPECT_EQ(m_inst.i_hspeed, 2.0f);
    EXPECT_EQ(m_inst.i_vspeed, 0.0f);
    EXPECT_EQ(m_inst.i_speed, -2.0f);

    struct {
        float h, v, direction, speed;
    } fromComponents[] = {{0, 3, 270, 3}, {-3, 0, 180, 3}, {3, 0, 0, 3}, {0, -2, 90, 2}, {0, 0, 0, 0}, {3, -4, 53.130104f, 5}};
    for (const auto& c : fromComponents) {
        m_inst.i_hspeed = c.h + 1; // make the setters see a change
        m_inst.i_vspeed = c.v + 1;
        // Each setter recomputes direction and speed from both components, so the pair is right
        // only after the second call. For (3, -4) that gives speed 5 and about 53.13 degrees.
        m_inst.SetHspeed(c.h);
        m_inst.SetVspeed(c.v);
        EXPECT_FLOAT_EQ(m_inst.i_direction, c.direction) << c.h << "," << c.v;
        EXPECT_FLOAT_EQ(m_inst.i_speed, c.speed) << c.h << "," << c.v;
    }
    // Only the components are cleared; i_speed still holds 5 from the last row. The result 2 shows
    // that AddTo_Speed works from the components.
    m_inst.i_hspeed = m_inst.i_vspeed = 0;
    m_inst.AddTo_Speed(270, 2);
    EXPECT_EQ(m_inst.i_speed, 2.0f);
    EXPECT_EQ(m_inst.i_direction, 270.0f);
}

TEST_F(Motion, FrictionStopsOrSlowsButNeverStarts)
{
    m_inst.i_friction = 0.5f;
    m_inst.SetDirection(0);
    // 0.3 is less than the friction of 0.5, so the speed ends at 0 and does not turn into -0.2.
    m_inst.SetSpeed(0.3f);
    m_inst.Adapt_Speed();
    EXPECT_EQ(m_inst.i_speed, 0.0f);
    EXPECT_EQ(m_inst.i_hspeed, 0.0f);
    EXPECT_EQ(m_inst.i_vspeed, 0.0f);
    m_inst.Adapt_Speed(); // speed 0: nothing happens
    EXPECT_EQ(m_inst.i_speed, 0.0f);
    // Friction works towards zero from either side: -2 becomes -1.5.
    m_inst.SetSpeed(-2);
    m_inst.Adapt_Speed();
    EXPECT_EQ(m_inst.i_speed, -1.5f);
    EXPECT_EQ(m_inst.i_hspeed, -1.5f);
    m_inst.i_friction = -1; // negative friction accelerates what moves
    m_inst.SetSpeed(1);
    m_inst.Adapt_Speed();
    EXPECT_EQ(m_inst.i_speed, 2.0f);
}

TEST_F(Motion, GravityAddsAlongItsDirectionEachStep)
{
    m_inst.i_gravity = 1;
    m_inst.i_gravitydir = 270;
    // Each call adds 1 downwards, so two calls give a vertical speed of 2, and the direction turns
    // from 0 to 270.
    m_inst.Adapt_Speed();
    m_inst.Adapt_Speed();
    EXPECT_FLOAT_EQ(m_inst.i_vspeed, 2.0f);
    EXPECT_NEAR(m_inst.i_hspeed, 0.0f, 1e-6);
    EXPECT_EQ(m_inst.i_direction, 270.0f);
    EXPECT_EQ(m_inst.i_speed, 2.0f);
}

TEST_F(Motion, SettersMarkTheBoxDirtyOnlyOnAChange)
{
    m_inst.i_bboxdirty = false;
    // These are the values the instance already has, so the box must stay clean.
    m_inst.SetPosition(0, 0);
    m_inst.SetImageScaleX(1);
    m_inst.SetImageAngle(0);
    EXPECT_FALSE(m_inst.i_bboxdirty);
    m_inst.SetPosition(0, 1);
    EXPECT_TRUE(m_inst.i_bboxdirty);
    EXPECT_EQ(m_inst.i_y, 1.0f);
    // Path positions are limited to 0 to 1: 1.5 becomes 1 and -2 becomes 0.
    m_inst.SetPathPosition(1.5f);
    EXPECT_EQ(m_inst.i_pathposition, 1.0f);
    m_inst.SetPathPositionPrevious(-2);
    EXPECT_EQ(m_inst.i_pathpositionprevious, 0.0f);
    // No path 0 is loaded: assigning it leaves the instance without a path.
    m_inst.Assign_Path(0, 2, 1, 0, true, 0);
    EXPECT_EQ(m_inst.i_pathindex, -1);
    // Returns false when there is no path to follow.
    EXPECT_FALSE(m_inst.Adapt_Path());
}

} // namespace
