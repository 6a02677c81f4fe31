// Fixtures: reusable descriptions of one collision shape with its material, made by scripts or
// by the engine for an instance, bound to instances' bodies, and kept in a global table by an
// id that is never reused. Sizes are metres. The library shape is built from a description
// each time it is bound (physics/box2d/), so a description never holds library objects.
#pragma once

#include <cstdint>

class CInstance;

// A two-dimensional point in metres.
struct SPhysicsPoint {
    float x, y;
};

// The shape kinds of a fixture.
enum class EPhysicsShape : uint8_t { NONE, CIRCLE, BOX, EDGE, POLYGON, CHAIN };

// What the library fixture is made from: shape, material and collision filter.
struct SPhysicsFixtureDef {
    EPhysicsShape shape = EPhysicsShape::NONE;
    float radius = 0.0f;                   // circle
    float halfWidth = 0.0f, halfHeight = 0.0f; // box
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool sensor = false;
    uint32_t category = 1; // replaced by the collision slot's bits at every binding
    uint32_t mask = 0xFFFF;
    int16_t group = 0;
};

class CPhysicsFixture {
public:
    CPhysicsFixture() = default;
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    // A circle of the radius around the body origin; drops the stored points.
    void SetCircleShape(float radius);
    // A rectangle of +- the half extents around the body origin; drops the stored points.
    void SetBoxShape(float halfWidth, float halfHeight);
    // One edge between two points (both kept as the fixture's points).
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    // An empty polygon that takes up to 8 points, convex and clockwise on screen.
    void SetPolygonShape();
    // An empty chain of any number of points; loop closes it.
    void SetChainShape(bool loop);
    // Adds a point to a polygon or chain; false when refused (no room, not convex and
    // clockwise, or a shape that takes no points). A broken outline is a fatal error.
    bool AddShapePoint(float x, float y);
    // The convexity test of AddShapePoint over the stored points; true with 2 points or fewer.
    bool CheckPolygonIntegrity() const;
    // Checks the shape before it is bound to inst: a polygon of fewer than 3 points is a fatal
    // error. False when the shape cannot be bound.
    bool Finalise(CInstance* inst);

    int PointCount() const { return m_pointCount; }
    int PointCapacity() const { return m_pointCapacity; }
    const SPhysicsPoint* Points() const { return m_pPoints; }

    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_awake = true;
    uint8_t m_bodyKind = 0; // kind of a new body of density 0 or less: 0 static, 1 kinematic
    bool m_chainLoop = false;
    int32_t m_id = 0;
    SPhysicsFixtureDef m_def;

private:
    // Drops the shape and the stored points.
    void DeleteShape();
    // Resizes the point buffer to n points.
    void AllocVertices(int n);
    // True when every one of the first count points lies on the inner side of every edge of
    // their outline (within a small tolerance); reports the fixture when not.
    bool OutlineConvex(int count) const;

    int32_t m_pointCount = 0;
    int32_t m_pointCapacity = 0;
    SPhysicsPoint* m_pPoints = nullptr;
};

// The global fixture table.
class CPhysicsFixtureFactory {
public:
    // A new fixture with the next id (1, 2, ...) and the defaults, entered in the table.
    static CPhysicsFixture* CreateFixture();
    // The fixture of that id, or null.
    static CPhysicsFixture* FindFixture(int id);
    // Removes and deletes the fixture; 1 when it existed, else 0.
    static int DestroyFixture(int id);
    // Deletes every fixture (program exit); ids keep counting.
    static void Clear();

    static int32_t ms_LastFixtureID;
};

// Deletes every fixture and joint wrapper at program exit.
void FINALIZE_Physics_Main();

// Binds fixture id to every live instance that target names (-1 self, -2 other, -3 all, an
// object or an instance id; self stands for other too) with the offset in pixels; the fixture
// index of the last binding, -1 when nothing was bound.
int Command_PhysicsBindFixture(CInstance* self, int fixtureId, int target, float xOffset, float yOffset);
