// Instances: one running instance of an object in a room, the thing whose events run, that
// moves, draws and collides. Its variables live in the script object it derives from; its
// built-in variables are the fields below, changed through the setters when a change has side
// effects (coupled motion components, a dirty bounding box, the object's instance lists). The
// id map names every instance the running game can reach by id.
#pragma once

#include "core/KZRect.h"
#include "core/ObjectBase.h"
#include "core/OrderedSubList.h"
#include "gameloop/Object.h"

#include <bit>
#include <cstdint>

class CCode;
class CInstance;
class IBuffer;
struct tagIConsole;
class CPhysicsObject;
class CRoom;
class CSkeletonInstance;
class CSprite;

// The number of steps begun on a room's list of instances (the part of the list an instance
// reads to catch up; see CInstance::Settle).
struct SRoomSteps {
    int64_t m_steps = 0;
};

// The link of an intrusive instance list: {next, previous, owning list}. An unlinked link has
// no owner. Lists reach the link through a member pointer (CInstanceLinkList).
struct SInstanceLink {
    CInstance* m_pNext = nullptr;
    CInstance* m_pPrev = nullptr;
    const void* m_pList = nullptr;
};

// Instance id to instance: chains of entries {previous, next, id, instance} per bucket (bucket
// = id & mask), new entries at the chain's tail, so the first entry of an id wins a lookup.
// Starts with 512 buckets and doubles when the chains grow past two entries on average.
class CInstanceIDMap {
public:
    struct Entry {
        Entry* m_pPrev;
        Entry* m_pNext;
        int32_t m_id;
        CInstance* m_pInstance;
    };

    CInstanceIDMap() = default;
    // Frees every entry (the instances are not touched).
    ~CInstanceIDMap();
    CInstanceIDMap(const CInstanceIDMap&) = delete;
    CInstanceIDMap& operator=(const CInstanceIDMap&) = delete;

    // Appends an entry id -> inst; false when memory ran out.
    bool Insert(int id, CInstance* inst);
    // The instance of the first entry with that id, null when none.
    CInstance* Find(int id) const
    {
        if (!m_pBuckets)
            return nullptr;
        for (const Entry* e = m_pBuckets[(uint32_t)id & m_mask].m_pHead; e; e = e->m_pNext)
            if (e->m_id == id)
                return e->m_pInstance;
        return nullptr;
    }
    // Removes the first entry with that id; false when none.
    bool Delete(int id);
    // Removes the entry id -> inst; false when there is none.
    bool Delete(int id, CInstance* inst);
    // Removes one entry and returns its instance; null when the map is empty.
    CInstance* TakeAny();
    // Number of entries.
    int Count() const { return m_count; }
    // Calls f(instance) for every entry, bucket by bucket and each chain from its head; f must
    // not change the map.
    template <class F>
    void ForEach(F f) const
    {
        for (uint32_t b = 0; m_pBuckets && b <= m_mask; ++b)
            for (const Entry* e = m_pBuckets[b].m_pHead; e; e = e->m_pNext)
                f(e->m_pInstance);
    }

private:
    struct Bucket {
        Entry* m_pHead;
        Entry* m_pTail;
    };
    bool Grow();
    void Unlink(Entry* e);

    Bucket* m_pBuckets = nullptr;
    uint32_t m_mask = 0;
    int m_count = 0;
    uint32_t m_scanFrom = 0; // where TakeAny looks first
    Entry* m_pFreeEntries = nullptr;
};

// Alarms per instance.
constexpr int INSTANCE_ALARM_COUNT = 12;

class alignas(64) CInstance : public KZObjectBase {
public:
    // An instance of object objIndex with id id at (x, y): defaults, then the object's sprite,
    // mask, depth and flags (joining its lists with addToObject); registered for the
    // collector. Not entered in the id map nor in a room (the room does that).
    CInstance(float x, float y, int id, int objIndex, bool addToObject);
    // Leaves every object instance list and intrusive list it is in and the collision
    // structures; frees its collector entry. The room takes it out of the id map first.
    ~CInstance() override;

    // Instances are recycled through a free list: rooms make and drop thousands per step.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    // Sets the object (leaving the old one's lists; -1 is stored as 0 with no object) and takes
    // the object's mask, depth, flags and sprite; joins its lists with addToObject.
    void SetObjectIndex(int objIndex, bool addToObject);
    // First half of instance_change: the new object's mask, depth, flags and sprite; the list
    // change waits for RelinkObjectTypes (listed in g_InstanceChangeArray).
    void ChangeObjectIndex(int objIndex);
    // Second half: leaves the old object's lists, joins the new one's and, unless deactivated,
    // takes its place again in the running room's list by depth.
    void RelinkObjectTypes();
    // Sets the deactivated flag; in the new format the instance's layer element moves to the
    // tail of its layer (deactivated) or its head (active).
    void SetDeactivated(bool deactivated);
    // Sets the id; with updateMap the id map follows (old entry removed, new one added).
    void SetID(int id, bool updateMap);
    // Sets the sprite; an image index at or beyond its frame count goes back to 0.
    void SetSpriteIndex(int sprite);
    // The skeleton state of a skeleton sprite, made on first use; null otherwise.
    CSkeletonInstance* SkeletonAnimation();
    // Sets the mask sprite (-1: the sprite itself).
    void Set_MaskIndex(int mask);
    // Frames of the sprite, 0 without one.
    int GetImageNumber();
    // The sprite that gives the instance its shape: the mask when one is set (>= 0), else the
    // sprite; null when that sprite does not exist.
    CSprite* MaskSprite() const;
    // Alarm i (-1 inactive); -1 for an index outside 0 to 11.
    int GetTimer(int i) const { return i >= 0 && i < INSTANCE_ALARM_COUNT ? i_timer[i] : -1; }
    // Sets alarm i; indices outside 0 to 11 are ignored.
    void SetTimer(int i, int value)
    {
        if (i >= 0 && i < INSTANCE_ALARM_COUNT)
            StoreTimer(i, value);
    }
    // One step of alarm i (0 to 11): a set timer counts down; true when it has just reached 0.
    // A timer at 0 runs out without its event: it becomes -1.
    bool TickTimer(int i)
    {
        if (i_timer[i] < 0)
            return false;
        StoreTimer(i, i_timer[i] - 1);
        return i_timer[i] == 0;
    }
    // Copies another instance's state (identity, image, motion, box, flags, object, alarms,
    // variables, path, timeline) onto this one; joins the object's lists with addToObject.
    void Assign(CInstance* other, bool addToObject);
    // Makes the physics body for the room's world when the object uses physics.
    void CreatePhysicsBody(CRoom* room);
    // Destroys the physics body and makes it again for the room.
    void RebuildPhysicsBody(CRoom* room);
    // Destroys the physics body in its world; the instance has none afterwards.
    void DestroyPhysicsBody();

    // Marks the bounding box for recomputation and queues the instance for the collision tree.
    void MarkBBoxDirty();
    // Recomputes the bounding box and i_precise from the mask sprite, position, scale and
    // angle; with updateTree the instance's collision-tree entry follows the box.
    void Compute_BoundingBox(bool updateTree);

    // Collision tests. Each rejects on the bounding box (recomputed first when dirty) and, when
    // asked for precision and the mask allows it, hands the exact test to the mask sprite (or
    // the skeleton). Marked instances collide with nothing.
    // The point (x, y) lies on the instance.
    bool Collision_Point(float x, float y, bool precise);
    // The rectangle (corners in any order) touches the instance.
    bool Collision_Rectangle(float x1, float y1, float x2, float y2, bool precise);
    // The ellipse inscribed in the rectangle touches the instance.
    bool Collision_Ellipse(float x1, float y1, float x2, float y2, bool precise);
    // The segment touches the instance.
    bool Collision_Line(float x1, float y1, float x2, float y2, bool precise);
    // The two instances overlap (never an instance with itself).
    bool Collision_Instance(CInstance* other, bool precise);
    // Collision_Instance for an instance with a skeleton against other.
    bool Collision_Skeleton(CInstance* other, bool precise);
    // Moves to (x, y) when either differs.
    void SetPosition(float x, float y);
    // Image scale and angle; a change marks the box dirty.
    void SetImageScaleX(float scale);
    void SetImageScaleY(float scale);
    void SetImageAngle(float angle);
    // Direction in degrees, brought into 0 to 360; components recomputed.
    void SetDirection(float direction);
    // Speed (may be negative); components recomputed.
    void SetSpeed(float speed);
    // Velocity components; direction and speed recomputed.
    void SetHspeed(float hspeed);
    void SetVspeed(float vspeed);
    // Direction and speed from the components.
    void Compute_Speed1();
    // Components from direction and speed, snapped to integers within 0.0001.
    void Compute_Speed2();
    // Adds a vector (motion_add).
    void AddTo_Speed(float direction, float length);
    // One step of friction and gravity.
    void Adapt_Speed();
    // Starts path following (a negative path stops it).
    void Assign_Path(int path, float speed, float scale, float orientation, bool relative, int endAction);
    // One step along the path; true when its end was reached with a non-zero path speed.
    bool Adapt_Path();
    // Path position and previous position, clamped to 0..1; path speed.
    void SetPathPosition(float position);
    void SetPathPositionPrevious(float position);
    void SetPathSpeed(float speed) { i_pathspeed = speed; }
    // Gravity (the motion pass applies it).
    void SetGravity(float gravity);
    // After a change of speed, gravity or path: an instance that may move now joins the movers
    // of its room list (Instance_MayMove).
    void NoteMotion();
    // Whether its timeline runs.
    void SetTimelineRunning(bool running);
    // After a change of sprite or timeline: an instance the step's start must visit now joins
    // the animated of its room list (Instance_Animated).
    void NoteAnimated();

    // NOTE: the start of each step (DoAStep) takes the previous position and path position and
    // animates the image of every instance of the running room's active list, but visits only
    // the animated ones (Instance_Animated); for the others that work is done when one of the
    // fields it concerns is next read or written. So i_xprevious, i_yprevious,
    // i_pathpositionprevious and i_imageindex are read, and they, i_x, i_y, i_pathposition and
    // i_imagespeed are written, only after Settle (the setters and accessors here do it).
    // Settle brings those fields to what the steps begun on its room list since it was last
    // settled have made them.
    void Settle()
    {
        if (i_roomlist && i_roomlist->m_steps != i_animstep)
            CatchUp(i_roomlist->m_steps);
    }
    // The same up to the given step count of its list.
    void CatchUp(int64_t steps);
    // The fields of Settle, settled first.
    float XPrevious() { Settle(); return i_xprevious; }
    float YPrevious() { Settle(); return i_yprevious; }
    float PathPositionPrevious() { Settle(); return i_pathpositionprevious; }
    float ImageIndex() { Settle(); return i_imageindex; }
    void SetXPrevious(float x) { Settle(); i_xprevious = x; }
    void SetYPrevious(float y) { Settle(); i_yprevious = y; }
    void SetImageIndex(float index) { Settle(); i_imageindex = index; }
    void SetImageSpeed(float speed) { Settle(); i_imagespeed = speed; }

    // Writes the saved form: the 256-byte record of fields (the box recomputed first when
    // dirty), then the property list in object mode and the variable slots.
    void Serialise(IBuffer* buffer);
    // Reads a saved form into this instance's fields and variables, applying the object index
    // through SetObjectIndex (joining its lists with addToObject unless deactivated); the id map
    // is the caller's. False when the buffer ran out or held impossible counts.
    bool DeSerialise(IBuffer* buffer, bool addToObject);
    // Prints the fields, the property list and the set variables on a console.
    void Dump(tagIConsole& console);

    // NOTE: the fields are laid out by the frame's passes over every instance. The first line
    // after the script object's own fields holds the room-list links and the flags read when
    // lists change. The frame line that follows holds all that the event walks, the motion pass
    // and the drawing of an instance without a sprite read, so each of them touches that one
    // line per instance; the next line starts with the previous values the animation walk writes
    // and the image fields drawing a sprite reads.
    CInstance* i_prev = nullptr; // links of the running room's active or deactivated list
    CInstance* i_next = nullptr;
    bool i_bboxdirty = true;
    bool i_solid = false;
    bool i_persistent = false;
    bool i_destroyed = false;   // the destroy and clean-up events have run
    bool i_roomcarried = false; // carried into the room being started (its create event skipped once)
    bool i_created = false;     // the create event has run
    bool i_drawn = false;       // drawing visits its layer element (rooms/LayerDraw.h), as last worked out

    alignas(64) bool i_marked = false; // destroyed, waiting for removal at the end of the step
    bool i_deactivated = false;
    bool i_visible = true;
    bool i_timelinerunning = false;
    int32_t i_objindex;
    int64_t i_createcounter; // pass stamp: ms_CurrentCreateCounter when made
    CObjectWZ* i_object = nullptr;
    float i_x;
    float i_y;
    int32_t i_spriteindex = -1;
    float i_imageindex = 0.0f;
    float i_imagespeed = 1.0f;
    int32_t i_pathindex = -1;
    float i_friction = 0.0f;
    float i_gravity = 0.0f;
    float i_hspeed = 0.0f;
    float i_vspeed = 0.0f;

    float i_xprevious;
    float i_yprevious;
    float i_pathposition = 0.0f;
    float i_pathpositionprevious = 0.0f;
    float i_imagescalex = 1.0f;
    float i_imagescaley = 1.0f;
    float i_imageangle = 0.0f;
    float i_imagealpha = 1.0f;
    uint32_t i_imageblend = 0xFFFFFF;
    float i_depth = 0.0f;
    float i_speed = 0.0f;
    float i_direction = 0.0f;
    float i_gravitydir = 270.0f;
    int32_t i_id;

    CPhysicsObject* i_physicsobject = nullptr;
    CSkeletonInstance* i_skeleton = nullptr;
    int32_t i_maskindex = -1;
    bool i_precise = false;
    float i_xstart;
    float i_ystart;
    tagKZRECT i_bbox;
    float i_pathspeed = 0.0f;
    float i_pathscale = 1.0f;
    float i_pathorientation = 0.0f;
    int32_t i_pathend = 0; // 0 stop, 1 restart, 2 continue, 3 reverse
    float i_pathxstart = 0.0f;
    float i_pathystart = 0.0f;
    int32_t i_timelineindex = -1;
    float i_timelineprevposition = 0.0f;
    float i_timelineposition = 0.0f;
    float i_timelinespeed = 1.0f;
    bool i_timelineloop = false;
    bool i_outside = false;
    CCode* i_creationcode = nullptr; // the room's creation code for this instance (not owned)
    CObjectWZ* i_oldobject = nullptr; // object before a pending object change
    int32_t i_mousestate = 2;
    int32_t i_layerid = -1;
    bool i_onlayer = false;
    float i_sortdepth = 0.0f; // depth at which it was last put into the room list
    int32_t i_collisiontest = -1;
    bool i_intree = false; // may have an entry in the collision tree (false: certainly none)
    SInstanceLink i_testlink;
    SInstanceLink i_dirtylink;
    SInstanceLink i_handledlink;
    SInstanceList::Node* i_objectnodes = nullptr; // the object list nodes holding it
    SRoomSteps* i_roomlist = nullptr;  // the room list linking i_prev and i_next (an SRoomInstanceList)
    int64_t i_animstep = 0;            // its step count when last settled
    SSubLink<CInstance> i_movelink;    // in that list's movers
    SSubLink<CInstance> i_animlink;    // in that list's animated

    // Every instance the running game can name, by id.
    static CInstanceIDMap ms_ID2Instance;
    // Pass counter: an event pass takes its value and advances it; new instances store it.
    static int64_t ms_CurrentCreateCounter;
    // Instances marked for removal and not yet removed (0: none is marked).
    static int ms_markedCount;
    // For each alarm, how many instances have it set (0 or more); 0 lets the alarm pass skip it.
    static int ms_armedTimers[INSTANCE_ALARM_COUNT];

private:
    // Speed, hspeed and vspeed to 0.
    void StopMotion();
    // Stores alarm i, keeping the count of set alarms.
    void StoreTimer(int i, int32_t value)
    {
        ms_armedTimers[i] += (value >= 0) - (i_timer[i] >= 0);
        i_timer[i] = value;
    }

    // NOTE: written only through StoreTimer, so that ms_armedTimers stays exact.
    int32_t i_timer[INSTANCE_ALARM_COUNT];
};

// A growable list of instances, each listed once.
struct SInstanceArray {
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    CInstance** m_ppItems = nullptr;

    // Appends inst unless it is listed already (doubling the capacity when full).
    void Add(CInstance* inst);
    // Removes inst when listed (the order of the others is kept).
    void Remove(CInstance* inst);
    // Forgets every entry.
    void Clear();
};

// Instances whose object changed this step, whose depth changed this step, and instances
// waiting for activation or deactivation; the frame applies and empties them.
extern SInstanceArray g_InstanceChangeArray;
extern SInstanceArray g_InstanceChangeDepth;
extern SInstanceArray g_InstanceActivateDeactive;

// Whether the integer point lies in the ellipse inscribed in rect.
bool InEll(const tagKZRECT* rect, int32_t x, int32_t y);

// Asks for the frame line of inst (see the fields) ahead of a walk reaching it, and with
// nextLine also for the line after it.
inline void Instance_Prefetch(const CInstance* inst, bool nextLine = false)
{
    __builtin_prefetch(&inst->i_marked);
    if (nextLine)
        __builtin_prefetch(&inst->i_xprevious);
}
// True when the motion pass may change the instance: it has a speed, a velocity component or
// gravity (of either sign; NaN counts), or follows a path. Friction acts only on a speed.
inline bool Instance_MayMove(const CInstance* inst)
{
    const uint32_t bits = std::bit_cast<uint32_t>(inst->i_hspeed) | std::bit_cast<uint32_t>(inst->i_vspeed) |
                          std::bit_cast<uint32_t>(inst->i_speed) | std::bit_cast<uint32_t>(inst->i_gravity);
    return (bits << 1) != 0 || inst->i_pathindex >= 0;
}
// True when the step's start visits the instance (CInstance::Settle): it has a sprite (whose
// animation wraps and may end) or a running timeline.
inline bool Instance_Animated(const CInstance* inst) { return inst->i_spriteindex >= 0 || inst->i_timelinerunning; }
// True when the instance is neither marked for destruction nor deactivated.
inline bool Instance_IsLive(const CInstance* inst) { return !inst->i_marked && !inst->i_deactivated; }
// The instance of that id in the id map, or null.
inline CInstance* Instance_Find(int id) { return CInstance::ms_ID2Instance.Find(id); }
// At shutdown: deletes every instance left in the id map and empties it.
void FINALIZE_Instance_Class();
