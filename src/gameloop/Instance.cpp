// Instances: construction with the object's defaults, destruction, object and sprite changes,
// deactivation, ids, copying one instance onto another, the per-step instance arrays and the
// physics body hooks. Motion is in InstanceMotion.cpp, the id map in InstanceIDMap.cpp.

#include "gameloop/Instance.h"

#include "assets/Sprite.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ValuePool.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/InstanceLinkList.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "js/StartUp.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "rooms/LayerDraw.h"
#include "rooms/LayerManager.h"
#include "particles/Skeleton.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstdio>
#include <new>

CInstanceIDMap CInstance::ms_ID2Instance;
int64_t CInstance::ms_CurrentCreateCounter = 0;
int CInstance::ms_markedCount = 0;
int CInstance::ms_armedTimers[INSTANCE_ALARM_COUNT] = {};
SInstanceArray g_InstanceChangeArray;
SInstanceArray g_InstanceChangeDepth;
SInstanceArray g_InstanceActivateDeactive;

namespace {

void ResetTimers(int32_t* timers)
{
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        timers[i] = -1;
}

// Freed instance blocks, chained through their first word. Address-sanitised builds do without
// it, so that a pointer to a deleted instance is still caught when used.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLE_INSTANCES = false;
#else
constexpr bool RECYCLE_INSTANCES = true;
#endif
void* s_pFreeInstances = nullptr;

} // namespace

void* CInstance::operator new(size_t size)
{
    constexpr std::align_val_t kAlign{alignof(CInstance)};
    if (RECYCLE_INSTANCES && size == sizeof(CInstance) && !s_pFreeInstances) {
        // NOTE: instances are carved from blocks, in address order: the walks of the frame go
        // through a room's instances in the order they were made, and a steady stride lets the
        // processor fetch the next ones ahead. Blocks are kept for reuse like freed instances.
        constexpr size_t kBlock = 64;
        auto* block = static_cast<char*>(::operator new(size * kBlock, kAlign));
        for (size_t i = kBlock - 1; i > 0; --i) {
            *(void**)(block + i * size) = s_pFreeInstances;
            s_pFreeInstances = block + i * size;
        }
        return block;
    }
    if (size == sizeof(CInstance) && s_pFreeInstances) {
        void* p = s_pFreeInstances;
        s_pFreeInstances = *(void**)p;
        return p;
    }
    // The class is aligned to a cache line (its hot fields fill two whole lines).
    return ::operator new(size, kAlign);
}

void CInstance::operator delete(void* p, size_t size)
{
    if (!p)
        return;
    if (!RECYCLE_INSTANCES || size != sizeof(CInstance)) {
        ::operator delete(p, std::align_val_t{alignof(CInstance)});
        return;
    }
    *(void**)p = s_pFreeInstances;
    s_pFreeInstances = p;
}

CInstance::CInstance(float x, float y, int id, int objIndex, bool addToObject)
    : KZObjectBase(g_nInstanceVariables, KIND_UNSET), i_objindex(objIndex), i_createcounter(ms_CurrentCreateCounter),
      i_x(x), i_y(y), i_xprevious(x), i_yprevious(y), i_id(id), i_xstart(x), i_ystart(y)
{
    ResetTimers(i_timer);
    SetObjectIndex(objIndex, addToObject);
    // The sprite assignment may have touched the image index; the defaults win.
    i_imageindex = 0.0f;
    i_id = id;
    m_slotIndex = g_slotObjects.AllocSlot(this);
    m_objectKind = OBJECT_KIND_INSTANCE;
    // In object mode each instance built-in variable is also an accessor property.
    if (g_fJSGarbageCollection)
        JS_AddInstanceBuiltinProperties(this);
}

CInstance::~CInstance()
{
    if (i_object)
        i_object->RemoveInstance(this);
    // NOTE: an instance whose object changed this step (or whose parents changed) can still be
    // in other lists; none may keep a pointer to it.
    SInstanceList_RemoveEverywhere(this);
    InstanceLink_Unlink<&CInstance::i_handledlink>(this);
    // NOTE: the pending arrays hold plain pointers, and instances outside any room (the room
    // creation code's own, carried copies) can be queued too; none may outlive the instance.
    g_InstanceChangeArray.Remove(this);
    g_InstanceChangeDepth.Remove(this);
    g_InstanceActivateDeactive.Remove(this);
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        StoreTimer(i, -1);
    delete i_physicsobject;
    i_physicsobject = nullptr;
    CSkeletonInstance::Release(i_skeleton);
    i_skeleton = nullptr;
    CollisionRemove(this);
    if (m_slotIndex >= 0)
        g_slotObjects.FreeSlot(m_slotIndex);
    m_slotIndex = -1;
}

void CInstance::SetObjectIndex(int objIndex, bool addToObject)
{
    i_objindex = objIndex;
    if (i_object) {
        i_object->RemoveInstance(this);
        i_object = nullptr;
    }
    // No object has index -1: the instance keeps index 0 and no object.
    if (objIndex == -1)
        i_objindex = 0;
    CObjectWZ* obj = Object_Data(objIndex);
    if (!obj)
        return;
    i_object = obj;
    // An instance that has stored no variable yet keeps them where its object's instances do.
    BindLayout(obj->m_pLayout);
    if (addToObject)
        obj->AddInstance(this);
    i_maskindex = obj->m_maskindex;
    i_depth = (float)obj->m_depth;
    i_solid = obj->IsSolid();
    i_visible = obj->IsVisible();
    i_persistent = obj->IsPersistent();
    SetSpriteIndex(obj->m_spriteindex);
    MarkBBoxDirty();
    Instance_RefreshDrawn(this);
}

void CInstance::ChangeObjectIndex(int objIndex)
{
    g_InstanceChangeArray.Add(this);
    i_objindex = objIndex;
    // Several changes in one step keep the object the instance's lists belong to.
    if (!i_oldobject)
        i_oldobject = i_object;
    CObjectWZ* obj = Object_Data(objIndex);
    if (!obj) {
        i_object = nullptr;
        return;
    }
    i_object = obj;
    i_maskindex = obj->m_maskindex;
    if (!g_isTolvar)
        i_depth = (float)obj->m_depth;
    i_solid = obj->IsSolid();
    i_visible = obj->IsVisible();
    i_persistent = obj->IsPersistent();
    SetSpriteIndex(obj->m_spriteindex);
    if (!g_isTolvar)
        g_InstanceChangeDepth.Add(this);
    DestroyPhysicsBody();
    if (obj->m_physicsObject)
        CreatePhysicsBody(Run_Room);
    MarkBBoxDirty();
    Instance_RefreshDrawn(this);
}

void CInstance::RelinkObjectTypes()
{
    if (i_oldobject) {
        i_oldobject->RemoveInstance(this);
        i_oldobject = nullptr;
    }
    if (i_object)
        i_object->AddInstance(this);
    if (i_deactivated || !Run_Room || !Run_Room->m_Active.Contains(this))
        return;
    Run_Room->m_Active.Remove(this);
    Run_Room->m_Active.InsertByDepth(this);
}

void CInstance::SetDeactivated(bool deactivated)
{
    i_deactivated = deactivated;
    if (g_isTolvar)
        CLayerManager::UpdateInstanceActivation(Run_Room, this);
}

void CInstance::SetID(int id, bool updateMap)
{
    if (!updateMap) {
        i_id = id;
        return;
    }
    // NOTE: the entry removed is this instance's own, not whichever entry of the old id
    // comes first, so another instance sharing the old id stays findable.
    ms_ID2Instance.Delete(i_id, this);
    i_id = id;
    ms_ID2Instance.Insert(id, this);
}

void CInstance::SetSpriteIndex(int sprite)
{
    Settle();
    i_spriteindex = sprite;
    int frames = 0;
    if (CSprite* s = Sprite_Data(sprite)) {
        frames = s->m_numb;
        CSkeletonInstance::Release(i_skeleton);
        i_skeleton = s->m_kind == SPRITE_KIND_SKELETON ? new CSkeletonInstance(s->m_pSkeletonSprite) : nullptr;
    }
    // Compared in double so that any float (NaN, huge) is a defined comparison.
    if (std::trunc((double)i_imageindex) >= (double)frames)
        i_imageindex = 0.0f;
    MarkBBoxDirty();
    NoteAnimated();
    Instance_RefreshDrawn(this);
}

CSkeletonInstance* CInstance::SkeletonAnimation()
{
    CSprite* s = Sprite_Data(i_spriteindex);
    CSkeletonSprite* sprite = s && s->m_kind == SPRITE_KIND_SKELETON ? s->m_pSkeletonSprite : nullptr;
    // A state made from data that the sprite no longer holds (the sprite was replaced or
    // deleted) is dropped before it is used.
    if (i_skeleton && (!sprite || i_skeleton->Data() != sprite->Data())) {
        CSkeletonInstance::Release(i_skeleton);
        i_skeleton = nullptr;
    }
    if (!i_skeleton && s && s->m_kind == SPRITE_KIND_SKELETON)
        i_skeleton = new CSkeletonInstance(sprite);
    return i_skeleton;
}

void CInstance::Set_MaskIndex(int mask)
{
    if (mask == i_maskindex)
        return;
    i_maskindex = mask;
    MarkBBoxDirty();
}

int CInstance::GetImageNumber()
{
    CSprite* s = Sprite_Data(i_spriteindex);
    if (s && s->m_kind == SPRITE_KIND_SKELETON) {
        CSkeletonInstance* skeleton = SkeletonAnimation();
        return skeleton ? skeleton->FrameCount(0) : 0;
    }
    return s ? s->m_numb : 0;
}

void CInstance::Assign(CInstance* other, bool addToObject)
{
    if (!other || other == this)
        return;
    // Both as of the steps begun on their lists: this one then takes the other's fields.
    other->Settle();
    Settle();
    if (i_object)
        i_object->RemoveInstance(this);
    SInstanceList_RemoveEverywhere(this);
    i_roomcarried = false;

    i_id = other->i_id;
    i_spriteindex = other->i_spriteindex;
    i_imageindex = other->i_imageindex;
    i_imagespeed = other->i_imagespeed;
    i_imagescalex = other->i_imagescalex;
    i_imagescaley = other->i_imagescaley;
    i_imageangle = other->i_imageangle;
    i_imagealpha = other->i_imagealpha;
    i_imageblend = other->i_imageblend;
    i_maskindex = other->i_maskindex;
    i_depth = other->i_depth;
    i_precise = other->i_precise;
    i_x = other->i_x;
    i_y = other->i_y;
    i_xstart = other->i_xstart;
    i_ystart = other->i_ystart;
    i_xprevious = other->i_xprevious;
    i_yprevious = other->i_yprevious;
    i_direction = other->i_direction;
    i_speed = other->i_speed;
    i_friction = other->i_friction;
    i_gravitydir = other->i_gravitydir;
    i_gravity = other->i_gravity;
    i_hspeed = other->i_hspeed;
    i_vspeed = other->i_vspeed;
    i_bboxdirty = other->i_bboxdirty;
    if (i_bboxdirty)
        CollisionMarkDirty(this);
    i_bbox = other->i_bbox;
    i_visible = other->i_visible;
    i_solid = other->i_solid;
    i_persistent = other->i_persistent;
    i_objindex = other->i_objindex;
    i_object = other->i_object;
    if (addToObject && i_object)
        i_object->AddInstance(this);
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        StoreTimer(i, other->i_timer[i]);

    if (m_pProperties && other->m_pProperties)
        m_pProperties->Assign(other->m_pProperties);
    if (other->HasVarCells()) {
        FreeVars();
        other->ForEachVarCell([this](int slot, RValue* cell) { COPY_RValue(InternalGetKZVar(slot), cell); });
    }

    if (other->i_marked && !i_marked)
        ++ms_markedCount;
    i_marked = other->i_marked;
    i_deactivated = other->i_deactivated;
    i_pathindex = other->i_pathindex;
    i_pathposition = other->i_pathposition;
    i_pathpositionprevious = other->i_pathpositionprevious;
    i_pathspeed = other->i_pathspeed;
    i_pathscale = other->i_pathscale;
    i_pathorientation = other->i_pathorientation;
    i_pathend = other->i_pathend;
    i_timelineindex = other->i_timelineindex;
    i_timelineprevposition = other->i_timelineprevposition;
    i_timelineposition = other->i_timelineposition;
    i_timelinespeed = other->i_timelinespeed;
    i_timelinerunning = other->i_timelinerunning;
    i_timelineloop = other->i_timelineloop;
    i_outside = other->i_outside;
    i_creationcode = other->i_creationcode;
    if (other->i_skeleton) {
        CSkeletonInstance::Release(i_skeleton);
        i_skeleton = new CSkeletonInstance(other->i_skeleton);
    }
    i_layerid = other->i_layerid;
    NoteMotion();
    NoteAnimated();
    Instance_RefreshDrawn(this);
}

void CInstance::CreatePhysicsBody(CRoom* room)
{
    if (!room || !i_object || !i_object->m_physicsObject || !Sprite_Exists(i_spriteindex) || !room->m_pPhysicsWorld)
        return;
    CPhysicsWorld* world = room->m_pPhysicsWorld;
    const CObjectWZ* obj = i_object;
    const float s = world->m_pixelToMetre;
    const int count = obj->m_physicsShapePointCount;
    const float* points = obj->m_pPhysicsShapePoints;
    char text[512];
    CPhysicsFixture* fixture = CPhysicsFixtureFactory::CreateFixture();
    float offsetX = 0.0f, offsetY = 0.0f;
    bool shaped = true;
    if (obj->m_physicsShape == 1 || obj->m_physicsShape == 2) {
        fixture->SetPolygonShape();
        const bool reverse = i_imagescalex * i_imagescaley < 0.0f;
        for (int k = 0; k < count && points; ++k) {
            const int i = reverse ? count - 1 - k : k;
            fixture->AddShapePoint(points[2 * i] * s * i_imagescalex, points[2 * i + 1] * s * i_imagescaley);
        }
    } else if (obj->m_physicsShape == 0) {
        const bool corrupt = count < 2 || !points;
        if (corrupt) {
            snprintf(text, sizeof(text), "Corrupt shape data for %s\n", Object_Name(i_objindex));
            Error_Show(text, false);
        }
        float f = i_imagescalex;
        if (fabsf(i_imagescalex - i_imagescaley) >= 0.0001f) {
            snprintf(text, sizeof(text),
                     "Image scale for physics object using circle collision should not vary across axes: %s\n",
                     Object_Name(i_objindex));
            Error_Show(text, false);
            f = 1.0f;
        }
        // NOTE: corrupt data gives no body: there is no radius to give it.
        shaped = !corrupt;
        if (shaped) {
            fixture->SetCircleShape(s * f * points[2]);
            offsetX = -points[0] * f;
            offsetY = -points[1] * f;
        }
    }
    fixture->m_linearDamping = obj->m_physicsLinearDamping;
    fixture->m_angularDamping = obj->m_physicsAngularDamping;
    fixture->m_awake = obj->m_physicsAwake;
    if (obj->m_physicsKinematic)
        fixture->m_bodyKind = 1;
    fixture->m_def.friction = obj->m_physicsFriction;
    fixture->m_def.restitution = obj->m_physicsRestitution;
    fixture->m_def.density = obj->m_physicsDensity;
    fixture->m_def.sensor = obj->m_physicsSensor;
    fixture->m_def.group = (int16_t)obj->m_physicsGroup;
    if (shaped)
        world->CreateBody(fixture, this, offsetX, offsetY);
    CPhysicsFixtureFactory::DestroyFixture(fixture->m_id);
}

void CInstance::DestroyPhysicsBody()
{
    if (i_physicsobject)
        i_physicsobject->World()->DestroyBody(i_physicsobject);
    i_physicsobject = nullptr;
}

void CInstance::RebuildPhysicsBody(CRoom* room)
{
    DestroyPhysicsBody();
    if (i_object && i_object->m_physicsObject)
        CreatePhysicsBody(room);
}

void CInstance::MarkBBoxDirty()
{
    i_bboxdirty = true;
    CollisionMarkDirty(this);
}

void SInstanceArray::Add(CInstance* inst)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_ppItems[i] == inst)
            return;
    if (m_count == m_capacity) {
        int32_t grown = m_capacity > 0 ? m_capacity * 2 : 8;
        if (!MemoryManager::SetLength((void**)&m_ppItems, sizeof(CInstance*) * (size_t)grown, __FILE__, __LINE__))
            return;
        m_capacity = grown;
    }
    m_ppItems[m_count++] = inst;
}

void SInstanceArray::Remove(CInstance* inst)
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_ppItems[i] != inst)
            continue;
        for (int32_t j = i + 1; j < m_count; ++j)
            m_ppItems[j - 1] = m_ppItems[j];
        --m_count;
        return;
    }
}

void SInstanceArray::Clear() { m_count = 0; }

void FINALIZE_Instance_Class()
{
    // The destructor takes each instance out of the pending arrays.
    while (CInstance* inst = CInstance::ms_ID2Instance.TakeAny())
        delete inst;
}
