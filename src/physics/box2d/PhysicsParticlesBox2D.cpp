// The particle step against the library world: after the layer's own step, each particle that
// reaches into a solid fixture (its circle of the particle radius overlapping the shape) is
// moved out to the surface along the shortest way and loses the speed with which it went in.
// Particles do not push bodies back. Wall particles stay where they are.

#include "physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

class CFixtureQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (!fixture->IsSensor())
            found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;
};

// The way out of a polygon whose core holds the point: the face the point is least deep
// behind. Sets the world normal and how far the point is beyond that face (negative inside).
void PolygonExit(const b2PolygonShape* polygon, const b2Transform& xf, const b2Vec2& p, b2Vec2& normal, float& depth)
{
    const b2Vec2 local = b2MulT(xf, p);
    int best = 0;
    float bestSeparation = -b2_maxFloat;
    for (int i = 0; i < polygon->m_count; ++i) {
        const float s = b2Dot(polygon->m_normals[i], local - polygon->m_vertices[i]);
        if (s > bestSeparation) {
            bestSeparation = s;
            best = i;
        }
    }
    normal = b2Mul(xf.q, polygon->m_normals[best]);
    depth = bestSeparation;
}

// Moves one particle out of one child shape of a fixture.
void Resolve(SPhysicsParticle& particle, const b2Fixture* fixture, int child, float radius)
{
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Vec2 point(particle.x, particle.y);
    b2DistanceInput input;
    input.proxyA.Set(shape, child);
    input.proxyB.Set(&point, 1, 0.0f);
    input.transformA = xf;
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);

    const float reach = shape->m_radius + radius;
    b2Vec2 normal(0.0f, -1.0f);
    float push;
    if (output.distance > 1e-6f) {
        if (output.distance >= reach)
            return;
        normal = (point - output.pointA);
        normal *= 1.0f / output.distance;
        push = reach - output.distance;
    } else if (shape->GetType() == b2Shape::e_polygon) {
        float depth;
        PolygonExit(static_cast<const b2PolygonShape*>(shape), xf, point, normal, depth);
        push = reach - depth;
    } else if (shape->GetType() == b2Shape::e_edge) {
        auto* edge = static_cast<const b2EdgeShape*>(shape);
        b2Vec2 along = b2Mul(xf.q, edge->m_vertex2 - edge->m_vertex1);
        along.Normalize();
        normal.Set(along.y, -along.x);
        // Back out the way the particle came.
        if (normal.x * particle.vx + normal.y * particle.vy > 0.0f)
            normal = -normal;
        push = reach;
    } else {
        push = reach; // the centre of a circle: straight up
    }
    if (!(push > 0.0f) || !std::isfinite(push))
        return;
    particle.x += normal.x * push;
    particle.y += normal.y * push;
    const float inward = normal.x * particle.vx + normal.y * particle.vy;
    if (inward < 0.0f) {
        particle.vx -= normal.x * inward;
        particle.vy -= normal.y * inward;
    }
}

} // namespace

void CPhysicsWorld::StepParticles(float dt)
{
    if (m_particles.Count() == 0)
        return;
    const b2Vec2 gravity = m_pWorld->GetGravity();
    m_particles.Step(dt, gravity.x, gravity.y);
    const float radius = m_particles.m_radius;
    if (!(radius >= 0.0f) || !std::isfinite(radius))
        return;
    CFixtureQuery query;
    for (SPhysicsParticle& p : m_particles.m_particles) {
        if ((p.flags & CParticleLayer::FLAG_WALL) || !std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        query.found.clear();
        b2AABB box;
        box.lowerBound.Set(p.x - radius, p.y - radius);
        box.upperBound.Set(p.x + radius, p.y + radius);
        m_pWorld->QueryAABB(&query, box);
        for (b2Fixture* f : query.found)
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
                Resolve(p, f, child, radius);
    }
}
