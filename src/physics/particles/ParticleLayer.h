// The liquid particles of a physics world: single particles and groups filled from a shape,
// stepped after each library step (gravity, damping, pairs pushed apart on a uniform grid;
// the solid fixtures are met by the world, physics/box2d/), numbered by their index, which
// closes up when a particle is deleted. Units are metres and seconds.
#pragma once

#include "physics/PhysicsFixture.h"

#include <cstdint>
#include <vector>

class CParticleGroup;

// One particle: position, velocity, flags, colour bytes, the script's category and its group.
struct SPhysicsParticle {
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
    uint32_t flags = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    int32_t category = 0;
    CParticleGroup* group = nullptr;
};

// A region of space: a circle, an axis-aligned box or a convex polygon (up to 8 points in the
// library's order), around a centre; points of a polygon are relative to that centre.
struct SParticleShape {
    enum EKind : uint8_t { NONE, CIRCLE, BOX, POLYGON };
    EKind kind = NONE;
    float radius = 0.0f;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    int count = 0;
    SPhysicsPoint points[8] = {};

    // Whether a point relative to the centre lies inside (edges included).
    bool Contains(float x, float y) const;
    // The bounds of the shape relative to the centre.
    void Bounds(float& loX, float& loY, float& hiX, float& hiY) const;
};

// What a new group is made from (kept by the world between groups).
struct SParticleGroupDef {
    uint32_t particleFlags = 0;
    uint32_t groupFlags = 0;
    float x = 0.0f, y = 0.0f, angle = 0.0f; // angle in radians, the physics sense
    float vx = 0.0f, vy = 0.0f, angularVelocity = 0.0f;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float strength = 1.0f;
    SParticleShape shape;
    bool destroyAutomatically = true;
    int32_t category = 0;
};

// A group: its flags and the placement it was begun with.
class CParticleGroup {
public:
    uint32_t m_flags = 0;
    float m_x = 0.0f, m_y = 0.0f, m_angle = 0.0f, m_angularVelocity = 0.0f;
    float m_strength = 1.0f;
    int32_t m_category = 0;
};

class CParticleLayer {
public:
    static constexpr uint32_t FLAG_WALL = 4;
    // Lattice spacing of a filled group, in particle radii.
    static constexpr float STRIDE = 1.5f;

    // Adds a particle; its index, -1 when the maximum count is reached.
    int Create(const SPhysicsParticle& particle);
    // Removes the particle of index (later indices move down); nothing for a bad index.
    void Destroy(int index);
    // Removes the particles whose position lies in shape placed at (x, y); how many went.
    int DestroyInShape(const SParticleShape& shape, float x, float y);
    // Removes a group's particles.
    void DestroyGroupParticles(const CParticleGroup* group);
    // Fills the definition's shape, turned by its angle, with particles on a lattice and makes
    // them a new group (empty when nothing fits); the caller owns the group.
    CParticleGroup* CreateGroup(const SParticleGroupDef& def);
    // Moves b's particles into a (b is left empty).
    void JoinGroups(CParticleGroup* a, const CParticleGroup* b);

    // Figures of a group: particle count, mass, rotational inertia about the centre, centre and
    // mean velocity (0 for an empty group).
    int GroupCount(const CParticleGroup* group) const;
    float GroupMass(const CParticleGroup* group) const;
    float GroupInertia(const CParticleGroup* group) const;
    void GroupCentre(const CParticleGroup* group, float& x, float& y) const;
    void GroupVelocity(const CParticleGroup* group, float& x, float& y) const;

    // One step of dt seconds under gravity (metres per second squared): velocities take gravity
    // and damping, positions move, and pairs closer than two radii are pushed apart. Wall
    // particles stay where they are.
    void Step(float dt, float gravityX, float gravityY);

    // The mass of one particle.
    float ParticleMass() const;
    int Count() const { return (int)m_particles.size(); }

    std::vector<SPhysicsParticle> m_particles;
    int32_t m_maxCount = 0; // 0: no limit
    float m_radius = 1.0f;
    float m_density = 1.0f;
    float m_damping = 1.0f;
    float m_gravityScale = 1.0f;

private:
    // Pushes apart the pairs that overlap, found through a grid of cells one diameter wide.
    void SeparatePairs();

    struct SCellEntry {
        uint64_t cell;
        int index;
    };
    std::vector<SCellEntry> m_cells; // kept between steps
};
