// The object resource functions: query and change the properties of an object type (flags,
// sprite, depth, mask, parent), add and delete objects, and clear an object's event. They work
// on the type alone, never on its instances; the setters store their values unchecked, and a
// missing object makes the getters answer -1 (0 for flags, "<undefined>" for the name) and the
// setters do nothing.

#include "drawing/functions/ResourceFunctions.h"

#include "drawing/functions/ResourceDelete.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "gameloop/Object.h"

#include <iterator>

namespace {

// The highest index a parent link is made for.
constexpr int PARENT_LINK_MAX = 999999;

// True when ancestor is the parent, grandparent and so on of object (found by parent index).
// NOTE: the walk stops after as many steps as there are object slots, so that a parent cycle
// (a malformed file's) cannot hang it.
bool HasAncestor(int object, int ancestor)
{
    const CObjectWZ* current = Object_Data(object);
    for (int steps = 0; current && steps < g_ObjectNumber; ++steps) {
        if (current->m_parentIndex == ancestor)
            return true;
        current = Object_Data(current->m_parentIndex);
    }
    return false;
}

// A getter's answer: what get reads from the object, or missing for an absent one.
template <class F>
void ObjectQuery(RValue& result, RValue* args, double missing, F get)
{
    const CObjectWZ* obj = Object_Data(KZGetInt32(args, 0));
    Result_SetReal(result, obj ? (double)get(*obj) : missing);
}

// Sets or clears flag bits of an existing object from a bool argument.
void SetFlag(RValue* args, uint32_t bits)
{
    const int index = KZGetInt32(args, 0);
    const bool on = KZGetBool(args, 1);
    if (CObjectWZ* obj = Object_Data(index))
        obj->m_flags = on ? obj->m_flags | bits : obj->m_flags & ~bits;
}

// Stores an int32 argument in a field of an existing object.
void SetField(RValue* args, int32_t CObjectWZ::*field)
{
    const int index = KZGetInt32(args, 0);
    const int32_t value = KZGetInt32(args, 1);
    if (CObjectWZ* obj = Object_Data(index))
        obj->*field = value;
}

void F_ObjectExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Object_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_ObjectGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, Object_Name(KZGetInt32(args, 0)));
}

void F_ObjectGetSprite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, -1, [](const CObjectWZ& o) { return o.m_spriteindex; });
}

void F_ObjectGetSolid(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, 0, [](const CObjectWZ& o) { return o.IsSolid(); });
}

void F_ObjectGetVisible(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, 0, [](const CObjectWZ& o) { return o.IsVisible(); });
}

void F_ObjectGetDepth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, -1, [](const CObjectWZ& o) { return o.m_depth; });
}

void F_ObjectSetDepth(RValue&, CInstance*, CInstance*, int, RValue* args) { SetField(args, &CObjectWZ::m_depth); }

void F_ObjectGetPersistent(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, 0, [](const CObjectWZ& o) { return o.IsPersistent(); });
}

void F_ObjectGetMask(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, -1, [](const CObjectWZ& o) { return o.m_maskindex; });
}

void F_ObjectGetParent(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, -1, [](const CObjectWZ& o) { return o.m_parentIndex; });
}

void F_ObjectGetPhysics(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ObjectQuery(result, args, 0, [](const CObjectWZ& o) { return o.m_physicsObject; });
}

// object_is_ancestor(object, ancestor): an object is not its own ancestor.
void F_ObjectIsAncestor(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int object = KZGetInt32(args, 0);
    const int ancestor = KZGetInt32(args, 1);
    Result_SetReal(result, HasAncestor(object, ancestor) ? 1.0 : 0.0);
}

void F_ObjectSetSprite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SetField(args, &CObjectWZ::m_spriteindex);
}

void F_ObjectSetSolid(RValue&, CInstance*, CInstance*, int, RValue* args) { SetFlag(args, OBJECT_FLAG_SOLID); }

void F_ObjectSetVisible(RValue&, CInstance*, CInstance*, int, RValue* args) { SetFlag(args, OBJECT_FLAG_VISIBLE); }

void F_ObjectSetPersistent(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SetFlag(args, OBJECT_FLAG_PERSISTENT);
}

void F_ObjectSetMask(RValue&, CInstance*, CInstance*, int, RValue* args) { SetField(args, &CObjectWZ::m_maskindex); }

void F_ObjectSetParent(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const int parent = KZGetInt32(args, 1);
    CObjectWZ* obj = Object_Data(index);
    if (index == parent || !obj)
        return;
    if (parent < 0) {
        obj->m_parentIndex = -1;
        obj->m_pParent = nullptr;
        Create_Object_Lists();
        return;
    }
    CObjectWZ* parentObj = Object_Data(parent);
    if (!parentObj) {
        Error_Show_Action("Setting a non-existing parent.", false);
        return;
    }
    if (HasAncestor(parent, index)) {
        Error_Show_Action("Creating a cycle in the parent relation.", false);
        return;
    }
    obj->m_parentIndex = parent;
    if (parent <= PARENT_LINK_MAX)
        obj->m_pParent = parentObj;
    Create_Object_Lists();
}

void F_ObjectSetCollisions(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SetFlag(args, OBJECT_FLAG_COLLISION_TREE);
}

void F_ObjectAdd(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, Object_Add()); }

void F_ObjectDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_Deleted(result, Object_Delete(KZGetInt32(args, 0)), "Trying to delete non-existing object.");
}

// object_event_clear(object, type, number): clearing a handler leaves it as it is on this
// system; the event lists are rebuilt all the same.
void F_ObjectEventClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const int type = KZGetInt32(args, 1);
    const int number = KZGetInt32(args, 2);
    CObjectWZ* obj = Object_Data(index);
    if (!obj)
        return;
    if (CEvent* event = obj->GetEventDirect(type, number)) {
        event->Clear();
        Create_Object_Lists();
    }
}

void F_ObjectEventAdd(RValue&, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("object_event_add :: deprecated function\n");
}

const SFunctionEntry s_objectFunctions[] = {
    {"object_name", F_ObjectGetName, 1},
    {"object_exists", F_ObjectExists, 1},
    {"object_get_name", F_ObjectGetName, 1},
    {"object_get_sprite", F_ObjectGetSprite, 1},
    {"object_get_solid", F_ObjectGetSolid, 1},
    {"object_get_visible", F_ObjectGetVisible, 1},
    {"object_get_depth", F_ObjectGetDepth, 1},
    {"object_set_depth", F_ObjectSetDepth, 2, true},
    {"object_get_persistent", F_ObjectGetPersistent, 1},
    {"object_get_mask", F_ObjectGetMask, 1},
    {"object_get_parent", F_ObjectGetParent, 1},
    {"object_get_physics", F_ObjectGetPhysics, 1},
    {"object_is_ancestor", F_ObjectIsAncestor, 2},
    {"object_set_sprite", F_ObjectSetSprite, 2, true},
    {"object_set_solid", F_ObjectSetSolid, 2, true},
    {"object_set_visible", F_ObjectSetVisible, 2, true},
    {"object_set_persistent", F_ObjectSetPersistent, 2, true},
    {"object_set_mask", F_ObjectSetMask, 2, true},
    {"object_set_parent", F_ObjectSetParent, 2, true},
    {"object_set_collisions", F_ObjectSetCollisions, 2, true},
    {"object_add", F_ObjectAdd, 0, true},
    {"object_delete", F_ObjectDelete, 1, true},
    {"object_event_clear", F_ObjectEventClear, 3, true},
    {"object_event_add", F_ObjectEventAdd, 4, true},
};

} // namespace

// The depth of an object type exists only in the legacy format.
void InitObjectResourceFunctions()
{
    for (const SFunctionEntry& row : s_objectFunctions)
        if (!(g_isTolvar && (row.function == F_ObjectGetDepth || row.function == F_ObjectSetDepth)))
            Function_Add(row.name, row.function, row.argumentCount, row.flag);
}
