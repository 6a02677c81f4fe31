// The physics world of a room: the library world, the step that moves the bodies of the
// room's instances and writes their positions back, the 32 collision slots from which every
// fixture's filter is built, and the contacts of the last step with their collision events.
// Rooms work in pixels and degrees, the world in metres (pixels x m_pixelToMetre) and radians.
// The library calls are in physics/box2d/.
#pragma once

#include "physics/ContactsStack.h"

#include <cstdint>

class b2World;
class b2Contact;
class CInstance;
class CPhysicsFixture;
class CPhysicsObject;
class CRunnerContactFilter;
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
    // Destroys every joint of the world.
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

private:
    // Listener, filter and free slots of a new world.
    void Init();

    b2World* m_pWorld;
    CRunnerContactListener* m_pContactListener = nullptr;
    CRunnerContactFilter* m_pContactFilter = nullptr;
    CollisionSlot m_slots[SLOT_COUNT];
};
