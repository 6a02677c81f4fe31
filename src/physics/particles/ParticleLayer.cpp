// The particle layer of a physics world. Particles sit in one array in creation order, so an
// index names a particle until an earlier one is deleted. The step is kept simple and stable:
// explicit gravity and damping, then one pass over the overlapping pairs, each pushed apart
// along the line between them and losing the speed with which they approach.

#include "physics/particles/ParticleLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps particles as points that fall, slow down and are pushed off one another. Shapes answer in
// coordinates relative to their own centre, and both group filling and deletion by shape rely on
// that. Groups hold no member list: a particle carries a pointer to its group, so group figures
// come from scanning the whole array. Step moves the particles, then SeparatePairs sorts cell
// entries that hold array indices, so the array must not change size or order until that pass
// ends.
float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// A grid cell coordinate, kept inside the key's range.
uint32_t CellOf(float v, float inverseSize)
{
    // The clamp precedes the integer cast, which is undefined for values out of range, and its
    // negated test also catches NaN. With an inverse size of 0.5, -0.5 floors to -1 and gives
    // 0x7FFFFFFF. Results lie between 0x40000000 and 0xBFFFFFFF, so stepping to a neighbouring
    // cell cannot wrap.
    double c = std::floor((double)v * inverseSize);
    if (!(c > -1073741824.0))
        c = -1073741824.0;
    if (c > 1073741823.0)
        c = 1073741823.0;
    return (uint32_t)((int64_t)c + 0x80000000LL);
}

// The column fills the high half, so sorted keys run column by column.
uint64_t Key(uint32_t cx, uint32_t cy) { return (uint64_t)cx << 32 | cy; }

// The mean of two fields over a group's particles; 0 for an empty group.
void GroupMean(const std::vector<SPhysicsParticle>& particles, const CParticleGroup* group,
               float SPhysicsParticle::*fx, float SPhysicsParticle::*fy, float& x, float& y)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (const SPhysicsParticle& p : particles)
        if (p.group == group) {
            sx += p.*fx;
            sy += p.*fy;
            ++n;
        }
    x = n ? (float)(sx / n) : 0.0f;
    y = n ? (float)(sy / n) : 0.0f;
}

} // namespace

// ---- Shapes ----

bool SParticleShape::Contains(float x, float y) const
{
    switch (kind) {
    case CIRCLE:
        return x * x + y * y <= radius * radius;
    case BOX:
        return std::fabs(x) <= halfWidth && std::fabs(y) <= halfHeight;
    case POLYGON:
        if (count < 3)
            return false;
        // The modulo adds the closing edge from the last point to the first. For the edge (0,0) to
        // (1,0) and the point (0.5,-1) the cross product is -1, so the point is outside.
        for (int i = 0; i < count; ++i) {
            const SPhysicsPoint& a = points[i];
            const SPhysicsPoint& b = points[(i + 1) % count];
            // Outside when the point lies on the outer side of any edge of the hull.
            if (Cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) < 0.0f)
                return false;
        }
        return true;
    default:
        return false;
    }
}

void SParticleShape::Bounds(float& loX, float& loY, float& hiX, float& hiY) const
{
    // An empty shape or a polygon without points keeps these zeros.
    loX = loY = hiX = hiY = 0.0f;
    switch (kind) {
    case CIRCLE:
        loX = loY = -radius;
        hiX = hiY = radius;
        break;
    case BOX:
        loX = -halfWidth;
        hiX = halfWidth;
        loY = -halfHeight;
        hiY = halfHeight;
        break;
    case POLYGON:
        if (count < 1)
            break;
        loX = hiX = points[0].x;
        loY = hiY = points[0].y;
        for (int i = 1; i < count; ++i) {
            loX = std::min(loX, points[i].x);
            hiX = std::max(hiX, points[i].x);
            loY = std::min(loY, points[i].y);
            hiY = std::max(hiY, points[i].y);
        }
        break;
    default:
        break;
    }
}

// ---- Particles ----

int CParticleLayer::Create(const SPhysicsParticle& particle)
{
    // A maximum of zero or below means no limit.
    if (m_maxCount > 0 && Count() >= m_maxCount)
        return -1;
    m_particles.push_back(particle);
    return Count() - 1;
}

void CParticleLayer::Destroy(int index)
{
    if (index >= 0 && index < Count())
        m_particles.erase(m_particles.begin() + index);
}

int CParticleLayer::DestroyInShape(const SParticleShape& shape, float x, float y)
{
    const size_t before = m_particles.size();
    // The survivors keep their order, so indices only close up. Subtracting (x, y) moves each
    // position into the shape's own frame.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [&](const SPhysicsParticle& p) { return shape.Contains(p.x - x, p.y - y); }),
                      m_particles.end());
    return (int)(before - m_particles.size());
}

void CParticleLayer::DestroyGroupParticles(const CParticleGroup* group)
{
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [&](const SPhysicsParticle& p) { return p.group == group; }),
                      m_particles.end());
}

float CParticleLayer::ParticleMass() const
{
    // A particle stands for one lattice square, not its disc: radius 1 and density 1 give 1.5 *
    // 1.5 = 2.25. Changing STRIDE changes both spacing and mass.
    const float stride = STRIDE * m_radius;
    return m_density * stride * stride;
}

// ---- Groups ----

CParticleGroup* CParticleLayer::CreateGroup(const SParticleGroupDef& def)
{
    auto* group = new CParticleGroup();
    group->m_flags = def.groupFlags;
    group->m_x = def.x;
    group->m_y = def.y;
    group->m_angle = def.angle;
    group->m_angularVelocity = def.angularVelocity;
    group->m_strength = def.strength;
    group->m_category = def.category;

    const float stride = STRIDE * m_radius;
    float loX, loY, hiX, hiY;
    def.shape.Bounds(loX, loY, hiX, hiY);
    // A zero stride would never advance the loops below. The group is still returned, only without
    // particles.
    if (!(stride > 0.0f) || def.shape.kind == SParticleShape::NONE || !std::isfinite(loX + loY + hiX + hiY))
        return group;
    // NOTE: a lattice of more points than the layer could ever hold is not walked.
    const double cells = ((double)(hiX - loX) / stride + 1.0) * ((double)(hiY - loY) / stride + 1.0);
    if (cells > 1.0e7)
        return group;
    const float c = std::cos(def.angle), s = std::sin(def.angle);
    SPhysicsParticle p;
    p.flags = def.particleFlags;
    p.r = def.r;
    p.g = def.g;
    p.b = def.b;
    p.a = def.a;
    p.category = def.category;
    p.group = group;
    // Starting on a multiple of the stride aligns the lattice with the shape's centre. A box of
    // half width 2 with stride 1.5 visits -3, -1.5, 0 and 1.5; Contains drops -3, leaving three
    // columns.
    for (float y = std::floor(loY / stride) * stride; y < hiY; y += stride)
        for (float x = std::floor(loX / stride) * stride; x < hiX; x += stride) {
            if (!def.shape.Contains(x, y))
                continue;
            const float ox = c * x - s * y, oy = s * x + c * y;
            p.x = def.x + ox;
            p.y = def.y + oy;
            // Spin adds the velocity of a rigid turn, taken from the already turned offset: at (2,
            // 0) an angular velocity of 3 adds (0, 6).
            p.vx = def.vx - def.angularVelocity * oy;
            p.vy = def.vy + def.angularVelocity * ox;
            // Once the layer is full, the particles already placed stay in the group.
            if (Create(p) < 0)
                return group;
        }
    return group;
}

void CParticleLayer::JoinGroups(CParticleGroup* a, const CParticleGroup* b)
{
    for (SPhysicsParticle& p : m_particles)
        if (p.group == b)
            p.group = a;
}

int CParticleLayer::GroupCount(const CParticleGroup* group) const
{
    int n = 0;
    for (const SPhysicsParticle& p : m_particles)
        n += p.group == group;
    return n;
}

float CParticleLayer::GroupMass(const CParticleGroup* group) const { return (float)GroupCount(group) * ParticleMass(); }

void CParticleLayer::GroupCentre(const CParticleGroup* group, float& x, float& y) const
{
    GroupMean(m_particles, group, &SPhysicsParticle::x, &SPhysicsParticle::y, x, y);
}

void CParticleLayer::GroupVelocity(const CParticleGroup* group, float& x, float& y) const
{
    GroupMean(m_particles, group, &SPhysicsParticle::vx, &SPhysicsParticle::vy, x, y);
}

float CParticleLayer::GroupInertia(const CParticleGroup* group) const
{
    float cx, cy;
    // Particles count as point masses about this centre, which must be known before the second
    // scan.
    GroupCentre(group, cx, cy);
    double sum = 0;
    for (const SPhysicsParticle& p : m_particles)
        if (p.group == group)
            sum += (double)(p.x - cx) * (p.x - cx) + (double)(p.y - cy) * (p.y - cy);
    return (float)(sum * ParticleMass());
}

// ---- The step ----

void CParticleLayer::Step(float dt, float gravityX, float gravityY)
{
    if (m_particles.empty() || !(dt > 0.0f))
        return;
    const float gx = gravityX * m_gravityScale * dt, gy = gravityY * m_gravityScale * dt;
    // Held at zero so that strong damping stops a particle instead of reversing it: damping 4 with
    // dt 0.5 would otherwise give -1.
    const float keep = std::max(0.0f, 1.0f - m_damping * dt);
    for (SPhysicsParticle& p : m_particles) {
        if (p.flags & FLAG_WALL) {
            // SeparatePairs reads this velocity when judging approach, so a wall must show none.
            p.vx = p.vy = 0.0f;
            continue;
        }
        p.vx = (p.vx + gx) * keep;
        p.vy = (p.vy + gy) * keep;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    SeparatePairs();
}

void CParticleLayer::SeparatePairs()
{
    const int n = Count();
    const float diameter = 2.0f * m_radius;
    if (n < 2 || !(diameter > 0.0f) || !std::isfinite(diameter))
        return;
    // With cells one diameter wide, particles that overlap when the cells are assigned are in the
    // same or adjoining cells.
    const float inverse = 1.0f / diameter;
    m_cells.resize((size_t)n);
    for (int i = 0; i < n; ++i)
        m_cells[(size_t)i] = {Key(CellOf(m_particles[(size_t)i].x, inverse), CellOf(m_particles[(size_t)i].y, inverse)), i};
    // Pushes build on one another, so ties are settled by index to keep their order repeatable.
    std::sort(m_cells.begin(), m_cells.end(), [](const SCellEntry& a, const SCellEntry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.index < b.index);
    });

    const float limit = diameter * diameter;
    auto separate = [&](int i, int j) {
        SPhysicsParticle& a = m_particles[(size_t)i];
        SPhysicsParticle& b = m_particles[(size_t)j];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < limit))
            return;
        const float wa = (a.flags & FLAG_WALL) ? 0.0f : 1.0f, wb = (b.flags & FLAG_WALL) ? 0.0f : 1.0f;
        if (wa + wb == 0.0f)
            return;
        // Two free particles take half the correction each; beside a wall particle the free one
        // takes it all. The test above rules out a zero divisor.
        const float sa = wa / (wa + wb), sb = wb / (wa + wb);
        const float dist = std::sqrt(d2);
        // Coincident centres give no direction, so the x axis serves.
        float nx = 1.0f, ny = 0.0f;
        if (dist > 1e-6f * diameter) {
            nx = dx / dist;
            ny = dy / dist;
        }
        // With radius 1 and centres at x 0 and 1.5 the overlap is 0.5, and two free particles move
        // to -0.25 and 1.75.
        const float overlap = diameter - dist;
        a.x -= nx * overlap * sa;
        a.y -= ny * overlap * sa;
        b.x += nx * overlap * sb;
        b.y += ny * overlap * sb;
        // Negative while the pair is closing. With normal (1, 0) and x speeds 1 and -1 it is -2,
        // and two free particles both end at 0; motion across the normal is left alone.
        const float vn = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
        if (vn < 0.0f) {
            a.vx += nx * vn * sa;
            a.vy += ny * vn * sa;
            b.vx -= nx * vn * sb;
            b.vy -= ny * vn * sb;
        }
    };
    // The run of entries in one cell, [first, end) of the sorted array.
    auto run = [&](uint64_t cell, size_t& first, size_t& end) {
        // Relies on the sorted array. An absent cell gives first equal to end, so the caller's
        // loop does nothing.
        auto it = std::lower_bound(m_cells.begin(), m_cells.end(), cell,
                                   [](const SCellEntry& e, uint64_t c) { return e.cell < c; });
        first = end = (size_t)(it - m_cells.begin());
        while (end < m_cells.size() && m_cells[end].cell == cell)
            ++end;
    };
    for (size_t start = 0; start < m_cells.size();) {
        const uint64_t cell = m_cells[start].cell;
        size_t stop = start;
        while (stop < m_cells.size() && m_cells[stop].cell == cell)
            ++stop;
        for (size_t i = start; i < stop; ++i)
            for (size_t j = i + 1; j < stop; ++j)
                separate(m_cells[i].index, m_cells[j].index);
        const uint32_t cx = (uint32_t)(cell >> 32), cy = (uint32_t)cell;
        // Each neighbouring pair of cells once: up, and the three cells of the next column.
        const uint64_t neighbours[4] = {Key(cx, cy + 1), Key(cx + 1, cy - 1), Key(cx + 1, cy), Key(cx + 1, cy + 1)};
        // The four opposite directions are covered when the other cell has its turn.
        for (uint64_t other : neighbours) {
            size_t first, end;
            run(other, first, end);
            for (size_t i = start; i < stop; ++i)
                for (size_t j = first; j < end; ++j)
                    separate(m_cells[i].index, m_cells[j].index);
        }
        start = stop;
    }
}
