// The collision and instance script functions over the instance commands. What is done here
// rather than in the commands: the target walks of instance_find, instance_exists and
// instance_destroy (which, unlike the commands, also see instances whose object change or
// activation is still pending), the copy of an instance, and the point search of
// position_meeting, which searches the collision tree for `all` and for busy objects.

#include "gameplay/GameFunctionsInstance.h"

#include "core/ArgReaders.h"
#include "gameloop/CollisionMath.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/Run.h"
#include "gameloop/WithObjIterator.h"
#include "gameplay/GameFunctionsSupport.h"
#include "rooms/Room.h"

namespace {

// The point search of position_meeting: the integer point, the target and the answer.
int32_t s_positionMeetingX = 0;
int32_t s_positionMeetingY = 0;
int s_positionMeetingTarget = TARGET_ALL;
bool s_result = false;

bool collisionResultPM(CInstance* found, void*)
{
    if (!TreeTargetAccepts(found, s_positionMeetingTarget))
        return true;
    if (!found->Collision_Point((float)s_positionMeetingX, (float)s_positionMeetingY, true))
        return true;
    s_result = true;
    return false;
}

// The n-th live instance (from 0) of the walk of target; null when the walk runs out.
CInstance* FindLive(int target, int n, CInstance* self, CInstance* other)
{
    int counter = -1;
    for (WithObjIterator it(target, self, other, false); CInstance* inst = *it; it.Next()) {
        // NOTE: one deactivated and re-activated before the list update is still in its
        // object's lists; the walk yields it again with the pending activations.
        if (it.InActivations() && inst->i_objectnodes)
            continue;
        if (Instance_IsLive(inst) && ++counter == n)
            return inst;
    }
    return nullptr;
}

// An instance result as an id, or noone.
void Result_SetId(RValue& result, const CInstance* inst) { Result_SetReal(result, inst ? inst->i_id : TARGET_NOONE); }

// A shape query over two corners (x1, y1, x2, y2), then target, precise and notme.
void CornerQuery(RValue& result, CInstance* self, RValue* args,
                 CInstance* (*query)(CInstance*, float, float, float, float, int, bool, bool))
{
    const float x1 = KZGetFloat(args, 0);
    const float y1 = KZGetFloat(args, 1);
    const float x2 = KZGetFloat(args, 2);
    const float y2 = KZGetFloat(args, 3);
    const int target = KZGetInt32(args, 4);
    const bool precise = KZGetBool(args, 5);
    const bool notme = KZGetBool(args, 6);
    Result_SetId(result, query(self, x1, y1, x2, y2, target, precise, notme));
}

// Reads x, y and target, then answers with the instance the query finds.
void PointQuery(RValue& result, RValue* args, CInstance* (*query)(float, float, int))
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int target = KZGetInt32(args, 2);
    Result_SetId(result, query(x, y, target));
}

} // namespace

void F_CollisionPoint(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int target = KZGetInt32(args, 2);
    const bool precise = KZGetBool(args, 3);
    const bool notme = KZGetBool(args, 4);
    Result_SetId(result, Command_CollisionPoint(self, x, y, target, precise, notme));
}

void F_CollisionRectangle(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    CornerQuery(result, self, args, Command_CollisionRectangle);
}

void F_CollisionCircle(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const float r = KZGetFloat(args, 2);
    const int target = KZGetInt32(args, 3);
    const bool precise = KZGetBool(args, 4);
    const bool notme = KZGetBool(args, 5);
    Result_SetId(result, Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, target, precise, notme));
}

void F_CollisionEllipse(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    CornerQuery(result, self, args, Command_CollisionEllipse);
}

void F_CollisionLine(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    CornerQuery(result, self, args, Command_CollisionLine);
}

void F_InstanceFind(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    const int n = KZGetInt32(args, 1);
    Result_SetInstance(result, FindLive(target, n, self, other), TARGET_NOONE);
}

void F_InstanceExists(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    Result_SetReal(result, KZQSL_instance_exists(self, other, KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_InstanceNumber(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    Result_SetReal(result, KZQSL_instance_number(self, other, KZGetInt32(args, 0)));
}

void F_InstancePosition(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PointQuery(result, args, Command_InstancePosition);
}

void F_InstanceNearest(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PointQuery(result, args, Command_InstanceNearest);
}

void F_InstanceFurthest(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PointQuery(result, args, Command_InstanceFurthest);
}

void F_InstancePlace(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int target = KZGetInt32(args, 2);
    Result_SetId(result, Command_InstancePlace(self, x, y, target));
}

void F_InstanceCreate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int object = KZGetInt32(args, 2);
    Result_SetInstance(result, Command_Create(object, x, y), -1);
}

void F_InstanceCreateDepth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int depth = KZGetInt32(args, 2);
    const int object = KZGetInt32(args, 3);
    Result_SetInstance(result, Command_Create_Depth(object, x, y, depth), -1);
}

void F_InstanceCreateLayer(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const bool byName = (args[2].kind & KIND_MASK) == KIND_STRING;
    const char* name = byName ? KZGetString(args, 2) : nullptr;
    const int layerId = byName ? -1 : KZGetInt32(args, 2);
    const int object = KZGetInt32(args, 3);
    CInstance* inst = byName ? Command_Create_Layer(object, x, y, name) : Command_Create_Layer(object, x, y, layerId);
    Result_SetInstance(result, inst, TARGET_NOONE);
}

void F_InstanceCopy(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const bool perform = KZGetBool(args, 0);
    if (!self || !Run_Room)
        return;
    CInstance* copy = Run_Room->AddInstance(self->i_x, self->i_y, self->i_objindex);
    if (!copy)
        return;
    const int id = copy->i_id;
    copy->Assign(self, true);
    copy->SetID(id, false); // the id map already names the copy under its own id
    g_InstanceChangeDepth.Add(copy);
    if (perform) {
        Perform_Event(copy, copy, EVENT_CREATE, 0);
        copy->i_created = true;
    }
    Result_SetReal(result, id);
}

void F_InstanceChange(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int object = KZGetInt32(args, 0);
    const bool perform = KZGetBool(args, 1);
    KZQSL_instance_change(self, object, perform);
}

void F_InstanceDestroy(RValue&, CInstance* self, CInstance* other, int argc, RValue* args)
{
    const int target = argc >= 1 ? KZGetInt32(args, 0) : TARGET_SELF;
    const bool runDestroyEvent = argc >= 2 ? KZGetBool(args, 1) : true;
    DoInstanceDestroy(self, other, target, runDestroyEvent);
}

void F_InstanceSprite(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    Command_SetSprite(self, KZGetInt32(args, 0));
}

void F_PositionEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    Result_SetReal(result, Command_InstancePosition(x, y, TARGET_ALL) ? 0.0 : 1.0);
}

void F_PositionMeeting(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int target = KZGetInt32(args, 2);
    Result_SetBool(result, KZQSL_position_meeting(self, other, x, y, target) != 0);
}

void F_PositionDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    Command_DestroyAt(x, y);
}

void F_PositionChange(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const int object = KZGetInt32(args, 2);
    const bool perform = KZGetBool(args, 3);
    Command_ChangeAt(x, y, object, perform);
}

void F_InstanceIdGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 0);
    CInstance* inst = nullptr;
    if (Run_Room && n >= 0 && n < Run_Room->m_Active.m_Count) {
        inst = Run_Room->m_Active.m_pFirst;
        for (int i = 0; inst && i < n; ++i)
            inst = inst->i_next;
    }
    Result_SetId(result, inst);
}

void DoInstanceDestroy(CInstance* self, CInstance* other, int target, bool runDestroyEvent)
{
    // Each instance is tested when it is reached: an earlier one's events may have destroyed
    // or deactivated it. Marked instances stay in their lists, so the walk goes on safely.
    for (WithObjIterator it(target, self, other, false); CInstance* inst = *it; it.Next()) {
        if (!Instance_IsLive(inst))
            continue;
        if (runDestroyEvent) {
            Command_Destroy(inst);
            continue;
        }
        // NOTE: flagged as destroyed before its clean-up event runs, so that an
        // instance_destroy inside that event does not start it again.
        if (inst->i_destroyed)
            continue;
        inst->i_destroyed = true;
        Perform_Event(inst, inst, EVENT_CLEANUP, 0);
        inst->i_marked = true;
        ++CInstance::ms_markedCount;
    }
}

bool KZQSL_instance_exists(CInstance* self, CInstance* other, int target)
{
    return FindLive(target, 0, self, other) != nullptr;
}

int KZQSL_instance_number(CInstance* self, CInstance* other, int target)
{
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        const CInstance* inst = target == TARGET_SELF ? self : other;
        return inst && Instance_IsLive(inst) ? 1 : 0;
    }
    return Command_InstanceNumber(target);
}

int KZQSL_instance_create(float x, float y, int object)
{
    const CInstance* inst = Command_Create(object, x, y);
    return inst ? inst->i_id : -1;
}

void KZQSL_instance_destroy(CInstance* self, CInstance* other, int argc, KZRValue** args)
{
    const int target = argc >= 1 && args[0] ? KZGetInt32(args[0], 0) : TARGET_SELF;
    const bool runDestroyEvent = argc >= 2 && args[1] ? KZGetBool(args[1], 0) : true;
    DoInstanceDestroy(self, other, target, runDestroyEvent);
}

void KZQSL_instance_change(CInstance* self, int object, bool perform) { Command_Change(self, object, perform); }

int KZQSL_position_meeting(CInstance* self, CInstance* other, float x, float y, int target)
{
    target = Target_ResolveSelfOther(target, self, other);
    switch (ShouldUseFastCollision(target, nullptr)) {
    case -1: // no object of that index
        return 0;
    case 2:
        return Command_InstancePosition(x, y, target) ? 1 : 0;
    default:
        break;
    }
    UpdateTree();
    s_positionMeetingX = Collision_Trunc(x);
    s_positionMeetingY = Collision_Trunc(y);
    s_positionMeetingTarget = target;
    s_result = false;
    const tagKZRECT point{s_positionMeetingX, s_positionMeetingY, s_positionMeetingX, s_positionMeetingY};
    CollisionSearch(point, collisionResultPM, nullptr);
    return s_result ? 1 : 0;
}
