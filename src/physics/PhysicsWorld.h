// The physics world of a room: the library world, the step that moves the bodies of the
// room's instances and writes their positions back, the 32 collision slots from which every
// fixture's filter is built, and the contacts of the last step with their collision events.
// Rooms work in pixels and degrees, the world in metres (pixels x m_pixelToMetre) and radians.
// The library calls are in physics/box2d/.
#pragma once

#include "physics/ContactsStack.h"
#include "physics/PhysicsJoint.h"
#include "physics/particles/ParticleLayer.h"

#include <cstdint>
#include <vector>

class b2World;
class b2Contact;
class CInstance;
class CPhysicsFixture;
class CPhysicsDebugRender;
class CPhysicsObject;
class CRunnerContactFilter;
class IBuffer;
class CRunnerContactListener;
struct SBoundFixture;

// A collision category slot: the object it belongs to (-1 free), its category bit and the
// categories it collides with.
struct CollisionSlot {
    int32_t object = -1;
    uint32_t category = 0;
    uint32_t mask = 0;
};

class CPhysicsWorld {
public:
    static constexpr int SLOT_COUNT = 32;
    static constexpr float DEG_TO_RAD = 0.01745329238474369f;
    static constexpr float RAD_TO_DEG = 57.2957763671875f;

    // A world of scale metres per pixel stepping updateSpeed times per second of game time,
    // with gravity (0, 10).
    CPhysicsWorld(float scale, int updateSpeed);
    // A new, empty world with the source's iterations, update speed, scale and gravity (the
    // running copy of a room).
    explicit CPhysicsWorld(const CPhysicsWorld* source);
    // Removes the bodies of the instances in it (their wrappers go), then the library world.
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // One game step at roomSpeed steps per second: the path update when asked, the library
    // sub-steps, the write-back into the instances and the collision events.
    void Update(int roomSpeed, bool updatePaths);
    // Path following of the room's instances; bodies that are not dynamic follow them.
    void UpdatePaths();
    // Gravity in metres per second squared (y down); a non-zero gravity wakes sleeping bodies.
    void SetGravity(float x, float y);
    void GetGravity(float& x, float& y) const;

    // The slot of object, or -1.
    int GetCollisionCategory(int object) const;
    // The slot of object, else the first free one taken for it; -1 when all are used.
    int AssignCollisionCategory(int object);
    // The object whose slot object shares: up its parent chain while each parent has exactly
    // partnerCount collision pairs.
    int FindBaseObjectForCollisions(int object, int partnerCount) const;
    // The slot for object's fixtures, with its and its partners' masks widened; -1 when the
    // object has no collision partner or no slot is left (reported).
    int BuildCollisionBits(int object);
    // Gives every bound body's fixtures its slot's category and mask again.
    void UpdateInstantiatedShapesCollisionBits();
    const CollisionSlot& Slot(int i) const { return m_slots[i]; }

    // Step 3 and step 5 of Update on their own, and the offset turn of the write-back.
    void StorePreviousPositions();
    void TransferPhysicalPositions();
    static void ApplyVisualOffset(float angle, float ox, float oy, float& rx, float& ry);

    // Binds fixture to inst (offset in pixels): a new body, or one more fixture on its body.
    // The fixture's index on the body, -1 when nothing was bound.
    int CreateBody(CPhysicsFixture* fixture, CInstance* inst, float xOffset, float yOffset);
    // Destroys the wrapper's body in this world.
    void DestroyBody(CPhysicsObject* object);
    // Deletes the wrappers of every instance with a body in this world.
    void DestroyBodies();
    // Destroys every joint of the world through the joint table.
    void DestroyJoints();
    // Whether inst's shapes placed at (x, y) metres, turned by angle radians, overlap
    // other's shapes where its body is.
    bool TestOverlap(CInstance* inst, CInstance* other, float x, float y, float angle);

    // Stores one contact the library reported (called from the contact listener).
    void RegisterContactResult(b2Contact* contact);
    // Stored contacts stop naming the fixture (before it is removed).
    void InvalidateFixture(const SBoundFixture* fixture);
    // Runs the collision events of the stored contacts, last stored first.
    void DispatchContactEvents();
    // The contact whose events are running when inst takes part in it, else null.
    const SContactRecord* GetValidCollisionData(CInstance* inst) const;
    // Contact points of the collision being reported when inst takes part in it, else 0.
    int GetCurrentContactPointCount(CInstance* inst) const;
    // Point (pixels) or normal of point n of that collision; false when there is none.
    bool GetCurrentContactPosition(CInstance* inst, int n, float& x, float& y) const;
    bool GetCurrentContactNormal(CInstance* inst, int n, float& x, float& y) const;

    // ---- Joints (pixels and degrees as scripts give them, physics/PhysicsJoint.h) ----
    // Each wakes both bodies and returns the new joint's id; -1 (with a message) when the
    // library cannot take the parameters, a gear also (silently) unless both of its joints are
    // revolute or prismatic.
    int CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, const SJointAnchors& p, bool collide);
    int CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, const SJointAnchors& p, float maxLength, bool collide);
    int CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, const SRevoluteJointParams& p);
    int CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, const SPrismaticJointParams& p);
    int CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, const SPulleyJointParams& p);
    int CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, const SWheelJointParams& p);
    int CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, const SWeldJointParams& p);
    int CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, const SFrictionJointParams& p);
    int CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1, CPhysicsJoint* j2, float ratio);
    // Deletes the joint of id when it belongs to this world; 1 when it did, else 0.
    int DeleteJoint(int id);

    // ---- Particles (pixels, degrees and script colours at this interface) ----
    // One particle; its index, -1 when the maximum count is reached.
    int CreateParticle(uint32_t flags, float x, float y, float vx, float vy, uint32_t colour, float alpha, int category);
    void DeleteParticle(int index);
    // Delete the particles inside a circle, an axis-aligned box or the hull of up to 8 points
    // (nothing without three corners); how many went.
    int DeleteParticleCircleRegion(float x, float y, float radius);
    int DeleteParticleBoxRegion(float x, float y, float halfWidth, float halfHeight);
    int DeleteParticlePolyRegion(const SPhysicsPoint* points, int count);
    // Flags of the particle of index (when there is one), or of every particle of a category
    // (0: all).
    void SetParticleFlags(int index, uint32_t flags);
    void SetParticleCategoryFlags(int category, uint32_t flags);
    // Writes the records of particles first to end - 1 (flags choose the items) at the
    // buffer's position and seeks back to it; nothing for a range outside the particles.
    void GetParticleData(IBuffer* buffer, uint32_t flags, int first, int end);
    void GetParticleData(IBuffer* buffer, uint32_t flags);
    void GetParticleDataParticle(int index, IBuffer* buffer, uint32_t flags);
    int GetParticleCount() const;
    // Settings of the particle layer; the radius in pixels.
    int GetParticleMaxCount() const;
    void SetParticleMaxCount(int count);
    float GetParticleRadius() const;
    void SetParticleRadius(float radius);
    float GetParticleDensity() const;
    void SetParticleDensity(float density);
    float GetParticleDamping() const;
    void SetParticleDamping(float damping);
    float GetParticleGravityScale() const;
    void SetParticleGravityScale(float scale);

    // The group definition: placement, motion and colour, then one shape, then the group.
    void BeginParticleGroup(uint32_t particleFlags, uint32_t groupFlags, float x, float y, float angle, float vx,
                            float vy, float angularVelocity, uint32_t colour, float alpha, float strength, int category);
    void ParticleGroupCircle(float radius);
    void ParticleGroupBox(float halfWidth, float halfHeight);
    void ParticleGroupPoly();
    void ParticleGroupAddPoint(float x, float y);
    // Makes the group in the first free slot (the table grows 1, 3, 6, 10 ...); its slot, -1
    // for a polygon without three corners.
    int EndParticleGroup();
    // The first free slot, the table grown when there is none.
    int GetFreeParticleGroupSlot();
    // The group of a slot, null for an empty or out-of-range one.
    CParticleGroup* GetParticleGroup(int slot) const;
    void JoinParticleGroups(int slotA, int slotB);
    void DeleteParticleGroup(int slot);
    void SetParticleGroupFlags(int slot, uint32_t flags);
    uint32_t GetParticleGroupFlags(int slot) const;
    // Group queries in pixels and degrees; 0 for an empty or out-of-range slot.
    int GetParticleGroupCount(int slot) const;
    void GetParticleDataGroup(int slot, IBuffer* buffer, uint32_t flags);
    float GetParticleGroupMass(int slot) const;
    float GetParticleGroupInertia(int slot) const;
    float GetParticleGroupCentreX(int slot) const;
    float GetParticleGroupCentreY(int slot) const;
    float GetParticleGroupVelocityX(int slot) const;
    float GetParticleGroupVelocityY(int slot) const;
    float GetParticleGroupOmega(int slot) const;
    float GetParticleGroupX(int slot) const;
    float GetParticleGroupY(int slot) const;
    float GetParticleGroupAngle(int slot) const;
    // Draws the particles a type mask and category select with a sprite frame: in their own
    // colours, or scaled, turned (radians) and in one colour.
    void DrawParticles(uint32_t typeMask, int category, int sprite, int subImage);
    void DrawParticlesExt(uint32_t typeMask, int category, int sprite, int subImage, float xScale, float yScale,
                          float angle, uint32_t colour, float alpha);
    // One particle step of dt seconds after a library step: the layer's step, then particles
    // inside fixtures are moved out to their surface.
    void StepParticles(float dt);
    CParticleLayer& Particles() { return m_particles; }

    // Draws the world with the library's debug drawing; flags are the script's
    // phy_debug_render_ bits.
    void DebugRender(uint32_t flags);

    // Installs the reporter of shapes and values the library cannot take ("-debug", "Debug"
    // in options.ini): each is then also shown as a non-fatal error with the trace text.
    static void SetDebugMode();
    // Keeps at most 511 characters of text for the reporter, while it is installed.
    static void SetTraceMsg(const char* text);
    // Reports a refused shape or value when the reporter is installed.
    static void ReportRefusal(const wchar_t* message);
    static bool ms_debugMode;
    static char ms_debugTraceMsg[512];

    // Called before every library step with its time step and iteration count (tests).
    using StepHook = void (*)(float timeStep, int iterations);
    static StepHook ms_stepHook;

    b2World* LibraryWorld() const { return m_pWorld; }

    ContactsStack m_contacts;
    SContactRecord* m_pCollisionData = nullptr; // the record whose events are running
    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_pixelToMetre; // metres per pixel
    bool m_paused = false;

    SParticleGroupDef m_groupDef;

private:
    // Listener, filter and free slots of a new world.
    void Init();
    // The records of particles first to end - 1 that belong to group (null: all) at the
    // buffer's position, which is then sought back.
    void WriteParticleData(IBuffer* buffer, uint32_t flags, int first, int end, const CParticleGroup* group);
    // One component (x, or y when second) of a pair of a group's figures, in pixels.
    using GroupPair = void (CParticleLayer::*)(const CParticleGroup*, float&, float&) const;
    float GroupPixels(int slot, GroupPair figure, bool second) const;

    b2World* m_pWorld;
    CRunnerContactListener* m_pContactListener = nullptr;
    CRunnerContactFilter* m_pContactFilter = nullptr;
    CollisionSlot m_slots[SLOT_COUNT];
    CParticleLayer m_particles;
    std::vector<CParticleGroup*> m_particleGroups; // the group slots
    CPhysicsDebugRender* m_pDebugDraw = nullptr; // owned
};
