// Shape checks and library fixture making. The checks follow what the library asserts: sizes
// must be finite; a polygon is welded and wrapped into its hull, which needs three corners,
// edges longer than the float epsilon and an area above it; a box with a density needs a
// positive area; a chain needs two points (three for a loop) and segments longer than the
// linear slop. A chain is made of two-sided edges, one per segment, since the library's chains
// collide on one side only.

#include "physics/box2d/Box2DShapes.h"

#include "physics/PhysicsFixture.h"
#include "physics/PhysicsHull.h"
#include "physics/PhysicsObject.h"

#include <cmath>

namespace {

// Refuse a little before the library's own limits, which it tests after its float rounding.
constexpr float AREA_MIN = 2.0f * b2_epsilon;
constexpr float EDGE_MIN_SQUARED = 4.0f * b2_epsilon * b2_epsilon;

float Cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }

// The polygon's hull as the library builds it: the points welded within half the linear
// slop, then wrapped from the rightmost one. Returns the corner count.
int Hull(const SPhysicsPoint* points, int count, b2Vec2 (&hull)[b2_maxPolygonVertices])
{
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count && i < b2_maxPolygonVertices; ++i) {
        b2Vec2 v(points[i].x, points[i].y);
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(v, ps[j]) >= weld * weld;
        if (unique)
            ps[n++] = v;
    }
    if (n < 3)
        return n;
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y))
            i0 = i;
    int m = 0, ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices)
            return 0;
        hull[m] = ps[ih];
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - hull[m], v = ps[j] - hull[m];
            float c = Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }
    return m;
}

// Twice-checked outline: edges long enough and an area large enough.
bool OutlineUsable(const b2Vec2* v, int count)
{
    if (count < 3)
        return false;
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % count];
        if ((b - a).LengthSquared() <= EDGE_MIN_SQUARED)
            return false;
        area += 0.5f * Cross(a - v[0], b - v[0]);
    }
    return area > AREA_MIN;
}

const wchar_t* ChainProblem(const CPhysicsFixture& f)
{
    const int n = f.PointCount();
    if (n < 2)
        return L"A chain shape needs at least 2 points";
    if (f.m_chainLoop && n < 3)
        return L"A chain loop needs at least 3 points";
    const SPhysicsPoint* p = f.Points();
    const int segments = f.m_chainLoop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const SPhysicsPoint& a = p[i];
        const SPhysicsPoint& b = p[(i + 1) % n];
        float dx = b.x - a.x, dy = b.y - a.y;
        if (dx * dx + dy * dy <= b2_linearSlop * b2_linearSlop)
            return L"Chain shape points are too close together";
    }
    return nullptr;
}

b2Fixture* MakeOne(b2Body* body, const CPhysicsFixture& f, const b2Shape* shape, SBoundFixture* record)
{
    b2FixtureDef def;
    def.shape = shape;
    def.friction = f.m_def.friction;
    def.restitution = f.m_def.restitution;
    def.density = f.m_def.density;
    def.isSensor = f.m_def.sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    b2Fixture* fixture = body->CreateFixture(&def);
    record->parts.push_back(fixture);
    return fixture;
}

} // namespace

const wchar_t* Box2D_ShapeProblem(const CPhysicsFixture& f)
{
    bool finite = std::isfinite(f.m_def.radius) && std::isfinite(f.m_def.halfWidth) && std::isfinite(f.m_def.halfHeight);
    for (int i = 0; i < f.PointCount() && finite; ++i)
        finite = std::isfinite(f.Points()[i].x) && std::isfinite(f.Points()[i].y);
    if (!finite)
        return L"Shape sizes must be finite numbers";
    switch (f.m_def.shape) {
    case EPhysicsShape::BOX:
        if (f.m_def.density > 0.0f &&
            !(f.m_def.halfWidth > 0.0f && f.m_def.halfHeight > 0.0f &&
              4.0f * f.m_def.halfWidth * f.m_def.halfHeight > AREA_MIN))
            return L"A box with a density needs a positive width and height";
        return nullptr;
    case EPhysicsShape::POLYGON: {
        b2Vec2 hull[b2_maxPolygonVertices];
        int m = Hull(f.Points(), f.PointCount(), hull);
        return OutlineUsable(hull, m) ? nullptr : L"The polygon shape is degenerate";
    }
    case EPhysicsShape::CHAIN:
        return ChainProblem(f);
    default:
        return nullptr;
    }
}

void Box2D_MakeFixtures(b2Body* body, const CPhysicsFixture& f, SBoundFixture* record)
{
    const SPhysicsPoint* p = f.Points();
    switch (f.m_def.shape) {
    case EPhysicsShape::CIRCLE: {
        b2CircleShape circle;
        circle.m_radius = f.m_def.radius;
        MakeOne(body, f, &circle, record);
        break;
    }
    case EPhysicsShape::BOX: {
        b2PolygonShape box;
        box.SetAsBox(f.m_def.halfWidth, f.m_def.halfHeight);
        MakeOne(body, f, &box, record);
        break;
    }
    case EPhysicsShape::EDGE: {
        if (f.PointCount() < 2)
            break;
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(p[0].x, p[0].y), b2Vec2(p[1].x, p[1].y));
        MakeOne(body, f, &edge, record);
        break;
    }
    case EPhysicsShape::POLYGON: {
        b2Vec2 v[b2_maxPolygonVertices];
        const int n = f.PointCount() < b2_maxPolygonVertices ? f.PointCount() : b2_maxPolygonVertices;
        for (int i = 0; i < n; ++i)
            v[i].Set(p[i].x, p[i].y);
        b2PolygonShape polygon;
        polygon.Set(v, n);
        MakeOne(body, f, &polygon, record);
        break;
    }
    case EPhysicsShape::CHAIN: {
        const int n = f.PointCount();
        const int segments = f.m_chainLoop ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const SPhysicsPoint& a = p[i];
            const SPhysicsPoint& b = p[(i + 1) % n];
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
            MakeOne(body, f, &edge, record);
        }
        break;
    }
    case EPhysicsShape::NONE:
        break;
    }
}

bool Box2D_MassComputable(const b2Fixture* fixture)
{
    if (fixture->GetType() != b2Shape::e_polygon)
        return true;
    auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    return OutlineUsable(polygon->m_vertices, polygon->m_count);
}

int Physics_ConvexHull(const SPhysicsPoint* points, int count, SPhysicsPoint (&out)[8])
{
    static_assert(b2_maxPolygonVertices == 8);
    if (!points || count < 3)
        return 0;
    for (int i = 0; i < count && i < b2_maxPolygonVertices; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return 0;
    b2Vec2 hull[b2_maxPolygonVertices];
    const int m = Hull(points, count, hull);
    if (!OutlineUsable(hull, m))
        return 0;
    for (int i = 0; i < m; ++i)
        out[i] = {hull[i].x, hull[i].y};
    return m;
}
