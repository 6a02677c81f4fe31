// Deactivation and activation of instances. A change only sets the instance's deactivated flag
// and lists the instance (once) in g_InstanceActivateDeactive; the room moves it between its
// active and deactivated lists, and out of or back into its object's lists, at the list update
// after the event pass. Nothing here moves an instance between lists, so the room's two lists
// can be walked while instances change. Target walks see re-activated instances through the
// activation list before they are back in their object's lists.

#include "gameplay/GameFunctionsActivate.h"

#include "assets/Sprite.h"
#include "core/ArgReaders.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Run.h"
#include "gameloop/WithObjIterator.h"
#include "gameplay/GameFunctionsSupport.h"
#include "rooms/Room.h"

namespace {

// The region of the region functions: inside selects the instances that overlap it, else the
// others.
struct SInstanceRegion {
    bool inside;
    float left, top, right, bottom;
};
SInstanceRegion g_instanceRegion{};

void SetActive(CInstance* inst, bool active)
{
    inst->SetDeactivated(!active);
    g_InstanceActivateDeactive.Add(inst);
    // NOTE: the tree entry of an instance that is not live is not kept up to date; moves made
    // while it was deactivated must reach the tree before it collides again.
    if (active)
        CollisionMarkDirty(inst);
}

// Calls act for every instance of the running room's active list, then of its deactivated list.
template <class F>
void ForEachRoomInstance(F act)
{
    if (!Run_Room)
        return;
    for (SRoomInstanceList* list : {&Run_Room->m_Active, &Run_Room->m_Deactive}) {
        for (CInstance* inst = list->m_pFirst; inst;) {
            CInstance* next = inst->i_next;
            act(inst);
            inst = next;
        }
    }
}

bool Deactivated(const CInstance* inst) { return inst->i_deactivated && !inst->i_marked; }

// The region test: the instance's box (its position without a sprite) against the region.
bool RegionSelects(CInstance* inst)
{
    const SInstanceRegion& r = g_instanceRegion;
    bool overlaps;
    if (Sprite_Exists(inst->i_spriteindex) || Sprite_Exists(inst->i_maskindex)) {
        if (inst->i_bboxdirty)
            inst->Compute_BoundingBox(true);
        const tagKZRECT& b = inst->i_bbox;
        overlaps = (float)b.right >= r.left && (float)b.bottom >= r.top && (float)b.left <= r.right &&
                   (float)b.top <= r.bottom;
    } else {
        overlaps = r.left <= inst->i_x && inst->i_x <= r.right && r.top <= inst->i_y && inst->i_y <= r.bottom;
    }
    return overlaps == r.inside;
}

// Sets the region from the first five arguments (left, top, width, height, inside).
void ReadRegion(RValue* args)
{
    const float left = KZGetFloat(args, 0);
    const float top = KZGetFloat(args, 1);
    const float width = KZGetFloat(args, 2);
    const float height = KZGetFloat(args, 3);
    const bool inside = KZGetBool(args, 4);
    g_instanceRegion = {inside, left, top, left + width, top + height};
}

// With notme, self stays active (when it is not marked).
void KeepSelf(CInstance* self, bool notme)
{
    if (self && notme && !self->i_marked && self->i_deactivated)
        SetActive(self, true);
}

void ActivateAll()
{
    ForEachRoomInstance([](CInstance* inst) {
        if (Deactivated(inst))
            SetActive(inst, true);
    });
}

} // namespace

void F_InstanceDeactivateAll(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const bool notme = KZGetBool(args, 0);
    ForEachRoomInstance([](CInstance* inst) {
        if (Instance_IsLive(inst))
            SetActive(inst, false);
    });
    KeepSelf(self, notme);
}

void F_InstanceDeactivateObject(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    for (WithObjIterator it(target, self, other, false); CInstance* inst = *it; it.Next())
        if (Instance_IsLive(inst))
            SetActive(inst, false);
}

void F_InstanceDeactivateRegion(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    ReadRegion(args);
    const bool notme = KZGetBool(args, 5);
    ForEachRoomInstance([](CInstance* inst) {
        if (Instance_IsLive(inst) && RegionSelects(inst))
            SetActive(inst, false);
    });
    KeepSelf(self, notme);
}

void F_InstanceActivateAll(RValue&, CInstance*, CInstance*, int, RValue*) { ActivateAll(); }

void F_InstanceActivateObject(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    if (target == TARGET_ALL) {
        ActivateAll();
    } else if (target == TARGET_SELF || target == TARGET_OTHER) {
        CInstance* inst = target == TARGET_SELF ? self : other;
        if (inst && !inst->i_marked)
            SetActive(inst, true);
    } else if (target >= TARGET_FIRST_ID) {
        CInstance* inst = Instance_Find(target);
        if (inst && Deactivated(inst))
            SetActive(inst, true);
    } else if (target >= 0) {
        ForEachRoomInstance([target](CInstance* inst) {
            if (Deactivated(inst) &&
                (inst->i_objindex == target || (inst->i_object && inst->i_object->IsDecendentOf(target))))
                SetActive(inst, true);
        });
    }
}

void F_InstanceActivateRegion(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ReadRegion(args);
    ForEachRoomInstance([](CInstance* inst) {
        if (Deactivated(inst) && RegionSelects(inst))
            SetActive(inst, true);
    });
}

bool KZQSL_instance_waiting_for_activation(int object)
{
    for (int32_t i = 0; i < g_InstanceActivateDeactive.m_count; ++i) {
        const CInstance* inst = g_InstanceActivateDeactive.m_ppItems[i];
        if (Instance_IsLive(inst) &&
            (inst->i_objindex == object || (inst->i_object && inst->i_object->IsDecendentOf(object))))
            return true;
    }
    return false;
}
