// Fixture descriptions and their table: the five shapes with their point limits and the
// convexity test of polygons, and the bind command that turns a description into library
// fixtures on the bodies of the instances a target names.

#include "physics/PhysicsFixture.h"

#include "core/Errors.h"
#include "core/HashMap.h"
#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/WithObjIterator.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"

#include <cstdio>

namespace {

constexpr int POLYGON_MAX_POINTS = 8;
// Points may lie this far outside an edge and still count as on it.
constexpr float CONVEX_TOLERANCE = -0.00001f;

// The table, keyed by id (1024 slots to start with).
CHashMap<int, CPhysicsFixture*, 10>& Fixtures()
{
    // Built on first call, so the table exists whenever another static initialiser needs it.
    static CHashMap<int, CPhysicsFixture*, 10> table;
    return table;
}

} // namespace

int32_t CPhysicsFixtureFactory::ms_LastFixtureID = 0;

// ---- CPhysicsFixture ----

CPhysicsFixture::~CPhysicsFixture() { DeleteShape(); }

void CPhysicsFixture::DeleteShape()
{
    // Every Set...Shape method starts here. Count and capacity are zeroed together with the
    // pointer, so the next AllocVertices begins from an empty buffer.
    m_def.shape = EPhysicsShape::NONE;
    MemoryManager::Free(m_pPoints);
    m_pPoints = nullptr;
    m_pointCount = m_pointCapacity = 0;
}

void CPhysicsFixture::AllocVertices(int n)
{
    // The result goes into a separate pointer so that a failed reallocation does not lose the old
    // buffer; callers notice failure by looking at m_pointCapacity.
    auto* grown = (SPhysicsPoint*)MemoryManager::ReAlloc(m_pPoints, sizeof(SPhysicsPoint) * (size_t)n, __FILE__,
                                                         __LINE__, false);
    if (!grown)
        return; // the buffer stays as it was
    m_pPoints = grown;
    m_pointCapacity = n;
    // Shrinking cuts off the points that no longer fit.
    if (m_pointCount > m_pointCapacity)
        m_pointCount = m_pointCapacity;
}

void CPhysicsFixture::SetCircleShape(float radius)
{
    DeleteShape();
    m_def.shape = EPhysicsShape::CIRCLE;
    m_def.radius = radius;
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    DeleteShape();
    m_def.shape = EPhysicsShape::BOX;
    m_def.halfWidth = halfWidth;
    m_def.halfHeight = halfHeight;
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    DeleteShape();
    m_def.shape = EPhysicsShape::EDGE;
    AllocVertices(2);
    // If the allocation failed, the shape stays an edge with no points.
    if (m_pointCapacity == 2) {
        m_pPoints[0] = {x1, y1};
        m_pPoints[1] = {x2, y2};
        m_pointCount = 2;
    }
}

void CPhysicsFixture::SetPolygonShape()
{
    DeleteShape();
    m_def.shape = EPhysicsShape::POLYGON;
    // The full buffer is reserved at once, as a polygon never grows beyond it.
    AllocVertices(POLYGON_MAX_POINTS);
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    DeleteShape();
    m_def.shape = EPhysicsShape::CHAIN;
    m_chainLoop = loop;
    // Only a starting capacity; AddShapePoint enlarges it as points arrive.
    AllocVertices(8);
}

bool CPhysicsFixture::OutlineConvex(int count) const
{
    // Tests every edge, including the closing one from the last point to the first, against every
    // point that is not one of its ends. The cost grows with the square of count, which polygons
    // keep at 8 or fewer.
    for (int i = 0; i < count; ++i) {
        const SPhysicsPoint& a = m_pPoints[i];
        const SPhysicsPoint& b = m_pPoints[(i + 1) % count];
        for (int j = 0; j < count; ++j) {
            if (j == i || j == (i + 1) % count)
                continue;
            const SPhysicsPoint& p = m_pPoints[j];
            // The cross product is positive when p lies on the inner side, with y pointing down.
            // For a = (0, 0) and b = (1, 0), p = (1, 1) gives 1 and passes, while p = (1, -1)
            // gives -1 and fails. A point in line with the edge gives 0 and passes.
            if ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) <= CONVEX_TOLERANCE) {
                KZError("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", m_id);
                return false;
            }
        }
    }
    return true;
}

bool CPhysicsFixture::AddShapePoint(float x, float y)
{
    if (m_def.shape == EPhysicsShape::CHAIN) {
        if (m_pointCount >= m_pointCapacity) {
            // Capacity grows by half: 8, 12, 18. Below 2 points the integer product does not grow
            // (1 * 3 / 2 is 1), so 8 is added instead.
            int grown = m_pointCount * 3 / 2;
            AllocVertices(grown > m_pointCount ? grown : m_pointCount + 8);
            // Still full means the reallocation failed; the points already stored are kept.
            if (m_pointCount >= m_pointCapacity)
                return false;
        }
        m_pPoints[m_pointCount++] = {x, y};
        return true;
    }
    // A capacity of 0 means the polygon's buffer could not be allocated.
    if (m_def.shape != EPhysicsShape::POLYGON || m_pointCount >= POLYGON_MAX_POINTS || m_pointCapacity == 0)
        return false;
    m_pPoints[m_pointCount++] = {x, y};
    // The whole outline is tested again, because a new point replaces the closing edge and must
    // also lie inside all the earlier ones. One or two points have no outline to test.
    return m_pointCount < 3 || OutlineConvex(m_pointCount);
}

bool CPhysicsFixture::CheckPolygonIntegrity() const { return m_pointCount <= 2 || OutlineConvex(m_pointCount); }

bool CPhysicsFixture::Finalise(CInstance* inst)
{
    // Only polygons are checked; the other shapes pass, whatever their point count.
    if (m_def.shape == EPhysicsShape::POLYGON && m_pointCount <= 2) {
        char text[512];
        snprintf(text, sizeof(text), "Too few vertices in polygon shape fixture for %s",
                 Object_Name(inst ? inst->i_objindex : -1));
        Error_Show_Action(text, true);
        return false;
    }
    return true;
}

// ---- CPhysicsFixtureFactory ----

CPhysicsFixture* CPhysicsFixtureFactory::CreateFixture()
{
    auto* fixture = new CPhysicsFixture();
    // Incremented before use, so the first id is 1 and 0 never names a fixture.
    fixture->m_id = ++ms_LastFixtureID;
    Fixtures().Insert(fixture->m_id, fixture);
    return fixture;
}

CPhysicsFixture* CPhysicsFixtureFactory::FindFixture(int id)
{
    CPhysicsFixture** found = Fixtures().Find(id);
    // Find yields the address of the table's slot, hence the second dereference.
    return found ? *found : nullptr;
}

int CPhysicsFixtureFactory::DestroyFixture(int id)
{
    CPhysicsFixture* fixture = FindFixture(id);
    if (!fixture)
        return 0;
    // The entry goes first, so the table never holds a pointer to a deleted fixture.
    Fixtures().Delete(id);
    delete fixture;
    return 1;
}

void CPhysicsFixtureFactory::Clear()
{
    // The table owns its fixtures; the entries dangle until the Clear below empties it.
    for (auto entry : Fixtures())
        delete entry.value;
    Fixtures().Clear();
}

void FINALIZE_Physics_Main()
{
    CPhysicsFixtureFactory::Clear();
    CPhysicsJointFactory::Clear();
}

// ---- Binding ----

int Command_PhysicsBindFixture(CInstance* self, int fixtureId, int target, float xOffset, float yOffset)
{
    CPhysicsFixture* fixture = CPhysicsFixtureFactory::FindFixture(fixtureId);
    if (!fixture) {
        Error_Show_Action("The physics fixture does not exist", false);
        return -1;
    }
    // The world comes from the running room, not from the instance.
    CPhysicsWorld* world = Run_Room ? Run_Room->m_pPhysicsWorld : nullptr;
    if (!world) {
        Error_Show_Action("Cannot bind a fixture if no physics world exists for the current room", false);
        return -1;
    }
    int result = -1;
    // One description can serve many instances, each getting its own CreateBody call. The result
    // is overwritten each time, so the last live instance decides it, and -1 remains when there
    // was none.
    for (WithObjIterator it(target, self, self, false); *it; it.Next())
        if (Instance_IsLive(*it))
            result = world->CreateBody(fixture, *it, xOffset, yOffset);
    return result;
}
