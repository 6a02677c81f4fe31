// The particle operations of a physics world in room units: single particles, regions, flags,
// the data records written into buffers, the layer's settings, the group definition with its
// shapes and the group slots, and the group queries. The layer works in metres.

#include "physics/PhysicsWorld.h"

#include "containers/Buffer.h"
#include "physics/PhysicsHull.h"

#include <cmath>
#include <cstdlib>

namespace {

// The colour bytes of a script colour 0x00BBGGRR and an alpha of 0..1 (x 255, truncated, low
// 8 bits).
void ColourBytes(uint32_t colour, float alpha, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a)
{
    // Red sits in the lowest byte: 0x00FF8040 gives r 0x40, g 0x80 and b 0xFF.
    r = (uint8_t)(colour & 0xFF);
    g = (uint8_t)(colour >> 8 & 0xFF);
    b = (uint8_t)(colour >> 16 & 0xFF);
    // Alpha 0.5 gives 127. Values above 1 wrap instead of clamping: 1.5 gives 382, whose low byte
    // is 126.
    a = (uint8_t)(KZDoubleToInt32((double)(alpha * 255.0f)) & 0xFF);
}

// Boxes a number as the script value that the buffer's Write takes. A double holds every 32-bit
// integer exactly, so flags and packed colours pass through without loss.
void WriteNumber(IBuffer* buffer, eBuffer_Type type, double value)
{
    RValue v{};
    v.val = value;
    v.kind = KIND_NUMBER;
    buffer->Write(type, &v);
}

} // namespace

// ---- Particles ----

int CPhysicsWorld::CreateParticle(uint32_t flags, float x, float y, float vx, float vy, uint32_t colour, float alpha,
                                  int category)
{
    // Positions and velocities take the same factor, since both are lengths in pixels: at 0.1
    // metres per pixel, 32 becomes 3.2.
    const float s = m_pixelToMetre;
    SPhysicsParticle p;
    p.flags = flags;
    p.x = x * s;
    p.y = y * s;
    p.vx = vx * s;
    p.vy = vy * s;
    ColourBytes(colour, alpha, p.r, p.g, p.b, p.a);
    p.category = category;
    return m_particles.Create(p);
}

void CPhysicsWorld::DeleteParticle(int index) { m_particles.Destroy(index); }

int CPhysicsWorld::DeleteParticleCircleRegion(float x, float y, float radius)
{
    SParticleShape shape;
    shape.kind = SParticleShape::CIRCLE;
    // The sign is dropped, so a radius of -20 at 0.05 metres per pixel selects the same 1 metre
    // circle as 20.
    shape.radius = std::fabs(radius * m_pixelToMetre);
    return m_particles.DestroyInShape(shape, x * m_pixelToMetre, y * m_pixelToMetre);
}

int CPhysicsWorld::DeleteParticleBoxRegion(float x, float y, float halfWidth, float halfHeight)
{
    SParticleShape shape;
    shape.kind = SParticleShape::BOX;
    shape.halfWidth = std::fabs(halfWidth * m_pixelToMetre);
    shape.halfHeight = std::fabs(halfHeight * m_pixelToMetre);
    return m_particles.DestroyInShape(shape, x * m_pixelToMetre, y * m_pixelToMetre);
}

int CPhysicsWorld::DeleteParticlePolyRegion(const SPhysicsPoint* points, int count)
{
    SPhysicsPoint scaled[8];
    // Points after the eighth are ignored; the local array and the shape hold no more.
    const int n = count < 8 ? count : 8;
    for (int i = 0; i < n; ++i)
        scaled[i] = {points[i].x * m_pixelToMetre, points[i].y * m_pixelToMetre};
    SParticleShape shape;
    shape.kind = SParticleShape::POLYGON;
    // The hull may keep fewer points than it was given: a square with a fifth point inside it
    // leaves four corners.
    shape.count = Physics_ConvexHull(scaled, n, shape.points);
    // The corners are already world positions, so the shape is placed at the origin, unlike the
    // circle and box, which carry their size alone.
    return shape.count >= 3 ? m_particles.DestroyInShape(shape, 0.0f, 0.0f) : 0;
}

void CPhysicsWorld::SetParticleFlags(int index, uint32_t flags)
{
    // The new flags replace the old ones; a caller who wants to add a bit must pass the existing
    // bits as well.
    if (index >= 0 && index < m_particles.Count())
        m_particles.m_particles[(size_t)index].flags = flags;
}

void CPhysicsWorld::SetParticleCategoryFlags(int category, uint32_t flags)
{
    // Category 0 is the wildcard, so particles whose own category is 0 cannot be picked out
    // separately here.
    for (SPhysicsParticle& p : m_particles.m_particles)
        if (category == 0 || p.category == category)
            p.flags = flags;
}

int CPhysicsWorld::GetParticleCount() const { return m_particles.Count(); }

// ---- Data records ----

void CPhysicsWorld::WriteParticleData(IBuffer* buffer, uint32_t flags, int first, int end, const CParticleGroup* group)
{
    // Items go out in the fixed order of the tests below, with no header or tag, so a reader must
    // know the flags. All five bits give 4 + 8 + 8 + 4 + 4 = 28 bytes of items per particle; flags
    // 3 gives 12.
    const int start = buffer->m_Position;
    const float toPixels = 1.0f / m_pixelToMetre;
    for (int i = first; i < end; ++i) {
        const SPhysicsParticle& p = m_particles.m_particles[(size_t)i];
        // Skipped particles leave no gap, so a group's records follow one another directly.
        if (group && p.group != group)
            continue;
        if (flags & 1)
            WriteNumber(buffer, eBuffer_U32, p.flags);
        if (flags & 2) {
            WriteNumber(buffer, eBuffer_F32, p.x * toPixels);
            WriteNumber(buffer, eBuffer_F32, p.y * toPixels);
        }
        if (flags & 4) {
            WriteNumber(buffer, eBuffer_F32, p.vx * toPixels);
            WriteNumber(buffer, eBuffer_F32, p.vy * toPixels);
        }
        // Packed with alpha on top and blue lowest, unlike the script colour order: r 0x40, g
        // 0x80, b 0xFF and a 0x7F give 0x7F4080FF. The casts come before the shifts because an
        // alpha of 128 or more would not fit a signed int after shifting by 24.
        if (flags & 8)
            WriteNumber(buffer, eBuffer_U32, (double)((uint32_t)p.a << 24 | (uint32_t)p.r << 16 | (uint32_t)p.g << 8 | p.b));
        if (flags & 16)
            WriteNumber(buffer, eBuffer_S32, p.category);
    }
    // The data stays where it was written; the next write lands on it again.
    buffer->Seek(0, start);
}

void CPhysicsWorld::GetParticleData(IBuffer* buffer, uint32_t flags, int first, int end)
{
    // end is exclusive and a bad range is refused whole, not clipped: with 10 particles, 8 to 10
    // writes two records and 8 to 12 none. An empty layer is refused as well, since first cannot
    // be below a count of 0.
    const int count = m_particles.Count();
    if (!buffer || end > count || end < first || first < 0 || first >= count)
        return;
    WriteParticleData(buffer, flags, first, end, nullptr);
}

void CPhysicsWorld::GetParticleData(IBuffer* buffer, uint32_t flags) { GetParticleData(buffer, flags, 0, m_particles.Count()); }

void CPhysicsWorld::GetParticleDataParticle(int index, IBuffer* buffer, uint32_t flags)
{
    // Checked before index + 1 is formed: the largest int has no successor.
    if (index >= 0 && index < m_particles.Count())
        GetParticleData(buffer, flags, index, index + 1);
}

void CPhysicsWorld::GetParticleDataGroup(int slot, IBuffer* buffer, uint32_t flags)
{
    const CParticleGroup* group = GetParticleGroup(slot);
    // Members can lie anywhere in the particle array, so the full range is walked and filtered by
    // group. This skips the range check of GetParticleData; 0 to Count() is valid even when empty.
    if (group && buffer)
        WriteParticleData(buffer, flags, 0, m_particles.Count(), group);
}

// ---- Settings ----

int CPhysicsWorld::GetParticleMaxCount() const { return m_particles.m_maxCount; }
// A negative count is stored as 0. Only the limit changes here; particles already present are not
// removed by this call.
void CPhysicsWorld::SetParticleMaxCount(int count) { m_particles.m_maxCount = count > 0 ? count : 0; }
float CPhysicsWorld::GetParticleRadius() const { return m_particles.m_radius / m_pixelToMetre; }
void CPhysicsWorld::SetParticleRadius(float radius) { m_particles.m_radius = radius * m_pixelToMetre; }
// Density, damping and gravity scale pass through unconverted; of these settings the radius alone
// is a length in pixels.
float CPhysicsWorld::GetParticleDensity() const { return m_particles.m_density; }
void CPhysicsWorld::SetParticleDensity(float density) { m_particles.m_density = density; }
float CPhysicsWorld::GetParticleDamping() const { return m_particles.m_damping; }
void CPhysicsWorld::SetParticleDamping(float damping) { m_particles.m_damping = damping; }
float CPhysicsWorld::GetParticleGravityScale() const { return m_particles.m_gravityScale; }
void CPhysicsWorld::SetParticleGravityScale(float scale) { m_particles.m_gravityScale = scale; }

// ---- The group definition ----

void CPhysicsWorld::BeginParticleGroup(uint32_t particleFlags, uint32_t groupFlags, float x, float y, float angle,
                                       float vx, float vy, float angularVelocity, uint32_t colour, float alpha,
                                       float strength, int category)
{
    // Sets everything except the shape, which stays as the last shape call left it until another
    // one replaces it. Nothing is created before EndParticleGroup.
    const float s = m_pixelToMetre;
    SParticleGroupDef& d = m_groupDef;
    d.particleFlags = particleFlags;
    d.groupFlags = groupFlags;
    d.x = x * s;
    d.y = y * s;
    // The sign is turned as well as the unit: 90 degrees become about -1.571 radians. The angular
    // velocity below keeps its sign.
    d.angle = angle * -DEG_TO_RAD; // the image_angle sense
    d.vx = vx * s;
    d.vy = vy * s;
    d.angularVelocity = angularVelocity * DEG_TO_RAD;
    ColourBytes(colour, alpha, d.r, d.g, d.b, d.a);
    d.strength = strength;
    d.destroyAutomatically = true;
    d.category = category;
}

void CPhysicsWorld::ParticleGroupCircle(float radius)
{
    // Starting from a fresh shape drops the sizes or points of the previous one.
    m_groupDef.shape = SParticleShape();
    m_groupDef.shape.kind = SParticleShape::CIRCLE;
    m_groupDef.shape.radius = std::fabs(radius * m_pixelToMetre);
}

void CPhysicsWorld::ParticleGroupBox(float halfWidth, float halfHeight)
{
    m_groupDef.shape = SParticleShape();
    m_groupDef.shape.kind = SParticleShape::BOX;
    // A zero half size counts as one pixel, so the box keeps an area: at 0.1 metres per pixel, 0
    // gives 0.1 and -8 gives 0.8.
    m_groupDef.shape.halfWidth = std::fabs((halfWidth == 0.0f ? 1.0f : halfWidth) * m_pixelToMetre);
    m_groupDef.shape.halfHeight = std::fabs((halfHeight == 0.0f ? 1.0f : halfHeight) * m_pixelToMetre);
}

void CPhysicsWorld::ParticleGroupPoly()
{
    // Begins a new outline and discards the points of an earlier one. ParticleGroupAddPoint needs
    // this call first, as it ignores points while the shape is a circle or box.
    m_groupDef.shape = SParticleShape();
    m_groupDef.shape.kind = SParticleShape::POLYGON;
}

void CPhysicsWorld::ParticleGroupAddPoint(float x, float y)
{
    SParticleShape& shape = m_groupDef.shape;
    // A ninth point is dropped silently. Points are kept in the order given; the hull is formed in
    // EndParticleGroup.
    if (shape.kind == SParticleShape::POLYGON && shape.count < 8)
        shape.points[shape.count++] = {x * m_pixelToMetre, y * m_pixelToMetre};
}

// ---- Group slots ----

int CPhysicsWorld::GetFreeParticleGroupSlot()
{
    // The slot found is not reserved: until a group is stored in it, another call returns the same
    // one.
    for (size_t i = 0; i < m_particleGroups.size(); ++i)
        if (!m_particleGroups[i])
            return (int)i;
    const int first = (int)m_particleGroups.size();
    // The new size always exceeds the old, so the index first exists afterwards: from 3 slots, (9
    // + 3) / 2 gives 6 and slot 3 is returned. The added slots are null, which marks them free.
    m_particleGroups.resize((size_t)((first * 3 + 3) / 2), nullptr);
    return first;
}

int CPhysicsWorld::EndParticleGroup()
{
    SParticleGroupDef def = m_groupDef;
    if (def.shape.kind == SParticleShape::POLYGON) {
        // The library's outline of the stored points; the stored points stay for the next group.
        def.shape.count = Physics_ConvexHull(m_groupDef.shape.points, m_groupDef.shape.count, def.shape.points);
        // Refused before a slot is looked for, so a bad outline does not grow the table.
        if (def.shape.count < 3)
            return -1;
    }
    const int slot = GetFreeParticleGroupSlot();
    m_particleGroups[(size_t)slot] = m_particles.CreateGroup(def);
    return slot;
}

CParticleGroup* CPhysicsWorld::GetParticleGroup(int slot) const
{
    // Slot numbers come from scripts and may be stale or out of range, so the other group
    // operations go through this check before they touch a group.
    return slot >= 0 && slot < (int)m_particleGroups.size() ? m_particleGroups[(size_t)slot] : nullptr;
}

void CPhysicsWorld::JoinParticleGroups(int slotA, int slotB)
{
    CParticleGroup* a = GetParticleGroup(slotA);
    CParticleGroup* b = GetParticleGroup(slotB);
    // Joining a group to itself must stop here, because the delete below would destroy the group
    // being kept.
    if (!a || !b || a == b)
        return;
    // The join runs while both groups exist. Afterwards b is deleted and its slot cleared for
    // reuse, while slotA goes on naming the joined group.
    m_particles.JoinGroups(a, b);
    delete b;
    m_particleGroups[(size_t)slotB] = nullptr;
}

void CPhysicsWorld::DeleteParticleGroup(int slot)
{
    CParticleGroup* group = GetParticleGroup(slot);
    if (!group)
        return;
    // The particles go first, because each one points to its group and would otherwise be left
    // with a dangling pointer.
    m_particles.DestroyGroupParticles(group);
    delete group;
    m_particleGroups[(size_t)slot] = nullptr;
}

void CPhysicsWorld::SetParticleGroupFlags(int slot, uint32_t flags)
{
    if (CParticleGroup* group = GetParticleGroup(slot))
        group->m_flags = flags;
}

uint32_t CPhysicsWorld::GetParticleGroupFlags(int slot) const
{
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? group->m_flags : 0;
}

// ---- Group queries ----

float CPhysicsWorld::GroupPixels(int slot, GroupPair figure, bool second) const
{
    // Shared by the centre and velocity getters: figure picks the layer method that fills both
    // components, and second picks the one returned. A missing group leaves zeros, which stay 0
    // after the division; 1.5 metres at 0.1 metres per pixel reads as 15.
    const CParticleGroup* group = GetParticleGroup(slot);
    float x = 0.0f, y = 0.0f;
    if (group)
        (m_particles.*figure)(group, x, y);
    return (second ? y : x) / m_pixelToMetre;
}

int CPhysicsWorld::GetParticleGroupCount(int slot) const
{
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? m_particles.GroupCount(group) : 0;
}

float CPhysicsWorld::GetParticleGroupMass(int slot) const
{
    // Mass, like the inertia below, is returned in the layer's own units, with no pixel
    // conversion.
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? m_particles.GroupMass(group) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupInertia(int slot) const
{
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? m_particles.GroupInertia(group) : 0.0f;
}

float CPhysicsWorld::GetParticleGroupCentreX(int slot) const { return GroupPixels(slot, &CParticleLayer::GroupCentre, false); }
float CPhysicsWorld::GetParticleGroupCentreY(int slot) const { return GroupPixels(slot, &CParticleLayer::GroupCentre, true); }
float CPhysicsWorld::GetParticleGroupVelocityX(int slot) const
{
    return GroupPixels(slot, &CParticleLayer::GroupVelocity, false);
}
float CPhysicsWorld::GetParticleGroupVelocityY(int slot) const
{
    return GroupPixels(slot, &CParticleLayer::GroupVelocity, true);
}

float CPhysicsWorld::GetParticleGroupOmega(int slot) const
{
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? group->m_angularVelocity * RAD_TO_DEG : 0.0f;
}

float CPhysicsWorld::GetParticleGroupX(int slot) const
{
    // Reads the position stored in the group, whereas GetParticleGroupCentreX asks the layer for
    // the centre.
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? group->m_x / m_pixelToMetre : 0.0f;
}

float CPhysicsWorld::GetParticleGroupY(int slot) const
{
    const CParticleGroup* group = GetParticleGroup(slot);
    return group ? group->m_y / m_pixelToMetre : 0.0f;
}

float CPhysicsWorld::GetParticleGroupAngle(int slot) const
{
    // NOTE: read back in the physics sense, while the group was begun in the image_angle sense.
    const CParticleGroup* group = GetParticleGroup(slot);
    // The result is not wrapped to one turn: an m_angle of 7 radians reads as about 401 degrees.
    return group ? group->m_angle * RAD_TO_DEG : 0.0f;
}
