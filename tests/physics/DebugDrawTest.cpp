// The physics debug views through recording primitives: which flags draw what, the draw colour
// left behind by the world view, the colour translation, and one body's view of its shapes and
// joints around its own position.
#include "PhysicsRoom.h"

#include "physics/PhysicsDebugDraw.h"
#include "physics/box2d/PhysicsDebugRender.h"
#include "render/DrawColour.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded primitive: its kind (l line, t triangle, e ellipse, r rectangle), the draw
// colour when it was drawn, and its first two coordinates.
struct SDrawn {
    char kind;
    uint32_t colour;
    float x1, y1, x2, y2;
    bool outline;
};
std::vector<SDrawn> s_drawn;

void RecordLine(float x1, float y1, float x2, float y2) { s_drawn.push_back({'l', GR_Draw_Get_Color(), x1, y1, x2, y2, true}); }
void RecordTriangle(float x1, float y1, float x2, float y2, float, float, bool outline)
{
    s_drawn.push_back({'t', GR_Draw_Get_Color(), x1, y1, x2, y2, outline});
}
void RecordEllipse(float x1, float y1, float x2, float y2, bool outline)
{
    s_drawn.push_back({'e', GR_Draw_Get_Color(), x1, y1, x2, y2, outline});
}
void RecordRectangle(float x1, float y1, float x2, float y2, bool outline)
{
    s_drawn.push_back({'r', GR_Draw_Get_Color(), x1, y1, x2, y2, outline});
}

class DebugDraw : public PhysicsRoom {
protected:
    void SetUp() override
    {
        PhysicsRoom::SetUp();
        m_saved = g_PhysicsDebugPrimitives;
        g_PhysicsDebugPrimitives = {RecordLine, RecordTriangle, RecordEllipse, RecordRectangle};
        s_drawn.clear();
    }
    void TearDown() override
    {
        g_PhysicsDebugPrimitives = m_saved;
        PhysicsRoom::TearDown();
    }
    // The kinds drawn by the world view with flags, in order.
    std::string Kinds(uint32_t flags)
    {
        s_drawn.clear();
        World()->DebugRender(flags);
        std::string kinds;
        for (const SDrawn& d : s_drawn)
            kinds += d.kind;
        return kinds;
    }
    SPhysicsDebugPrimitives m_saved{};
};

TEST_F(DebugDraw, FlagsChooseShapesJointsOrOneSegmentPerContact)
{
    World()->SetGravity(0, 10);
    const int floor = BoxObject(100, 10, 0), box = BoxObject(5, 5, 1);
    Collide(box, floor);
    Create_Object_Lists();
    CInstance* f = m_room.AddInstance(100, 200, floor);
    CInstance* a = m_room.AddInstance(80, 185, box);
    CInstance* b = m_room.AddInstance(120, 185, box);
    World()->CreateDistanceJoint(a->i_physicsobject, b->i_physicsobject, {80, 185, 120, 185}, false);
    Steps(30); // both boxes rest on the floor
    ASSERT_NE(f->i_physicsobject, nullptr);
    int contacts = 0;
    for (b2Contact* c = World()->LibraryWorld()->GetContactList(); c; c = c->GetNext())
        ++contacts;
    ASSERT_EQ(contacts, 2);

    const std::string shapes = Kinds(1), joints = Kinds(2);
    EXPECT_EQ(shapes, std::string(6, 't')) << "three boxes, two filled triangles each";
    EXPECT_NE(joints.find('l'), std::string::npos);
    EXPECT_EQ(joints.find('t'), std::string::npos);
    EXPECT_EQ(Kinds(3), shapes + joints);
    EXPECT_EQ(Kinds(64), "ll") << "one segment per contact";
    EXPECT_EQ(Kinds(16), "");
    EXPECT_EQ(Kinds(32), "");
    EXPECT_EQ(Kinds(48), "");

    // The draw colour is left at the last primitive's.
    KZQSL_draw_set_colour(0x123456);
    Kinds(3);
    ASSERT_FALSE(s_drawn.empty());
    EXPECT_EQ(GR_Draw_Get_Color(), s_drawn.back().colour);
    EXPECT_NE(GR_Draw_Get_Color() & 0xFFFFFF, 0x123456u);
}

TEST_F(DebugDraw, ColoursAreScaledBy256AndKeptToTheirLowByte)
{
    EXPECT_EQ(CPhysicsDebugRender::TranslateColour(b2Color(1.0f, 0.5f, 0.25f)), 0 | 128 << 8 | 64 << 16);
    EXPECT_EQ(CPhysicsDebugRender::TranslateColour(b2Color(0.9f, 0.7f, 0.5f)), 230 | 179 << 8 | 128 << 16);
    EXPECT_EQ(PhysicsDebug_LibraryFlags(1 | 2 | 4 | 8 | 16 | 32 | 64), 1u | 2 | 16 | 4 | 8);
}

TEST_F(DebugDraw, OneBodyDrawsItsShapesAroundItsPositionAndItsJoints)
{
    const int box = BoxObject(5, 5, 1);
    Create_Object_Lists();
    CInstance* a = m_room.AddInstance(100, 100, box);
    CInstance* b = m_room.AddInstance(200, 100, box);
    CPhysicsObject* body = a->i_physicsobject;
    // A circle whose centre lies 2 metres to the right of the body origin.
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    circle.m_p.Set(2.0f, 0.0f);
    body->Body()->CreateFixture(&circle, 1.0f);
    World()->CreateRevoluteJoint(body, b->i_physicsobject, {150, 100, 0, 0, false, 0, 0, false, false});

    KZQSL_draw_set_colour(0x00FF00);
    body->DebugRender(10.0f);
    std::string kinds;
    for (const SDrawn& d : s_drawn) {
        kinds += d.kind;
        EXPECT_EQ(d.colour & 0xFFFFFF, 0x00FF00u) << "the current draw colour";
    }
    EXPECT_EQ(kinds, "ellllll") << "the circle, the box's four edges, the revolute cross";
    ASSERT_EQ(s_drawn.size(), 7u);
    EXPECT_FLOAT_EQ(s_drawn[0].x1, 90);
    EXPECT_FLOAT_EQ(s_drawn[0].x2, 110) << "around the body's position, not the circle's centre";
    EXPECT_TRUE(s_drawn[0].outline);
    EXPECT_FLOAT_EQ(s_drawn[5].x1, 148);
    EXPECT_FLOAT_EQ(s_drawn[5].x2, 152);
}

} // namespace
