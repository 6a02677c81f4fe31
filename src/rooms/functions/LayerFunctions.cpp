// The script functions on layers: finding, making and removing them, their fields, the
// instances on them, element membership, the room the functions act on and the forced drawing
// depth. Each is a thin adapter over the layer manager; lookups that find nothing leave the
// function's preset, with a line on the debug console where the function reports it.

#include "rooms/functions/LayerFunctions.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/functions/LayerFunctionFrame.h"

#include <vector>

namespace {

// The instances bound to the layer's instance elements, from the newest.
std::vector<CInstance*> InstancesOn(const CLayer* layer)
{
    // The pointers are copied out first, so callers may change the element list while they go
    // through the result. The copy does not keep an instance alive.
    std::vector<CInstance*> out;
    for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext)
        if (e->m_type == eLayerElementType_Instance)
            if (CInstance* inst = static_cast<const CLayerInstanceElement*>(e)->m_pInstance)
                out.push_back(inst);
    // Elements without a bound instance were skipped, so the result can be shorter than the number
    // of instance elements, and is empty for a layer that has none.
    return out;
}

// ---- Finding, making and removing layers ----

void F_LayerGetId(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_get_id"))
        return;
    // The argument is read as a name only; LayerFn_Layer, which would also take an id, is passed
    // by. A null or empty name is not looked up and leaves -1.
    const char* name = KZGetString(args, 0);
    CLayer* layer = name && *name ? CLayerManager::GetLayerFromName(LayerFn_Room(), name) : nullptr;
    if (layer)
        Result_SetReal(result, layer->m_id);
}

// Unlike the other lookups this one gives an array on each path, a wrong argument count included,
// so a script can read entry 0 without testing the type first.
void F_LayerGetIdAtDepth(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    std::vector<double> ids;
    if (argc != 1) {
        Error_Show("layer_get_id_at_depth() - takes a single argument", false);
    } else {
        const int depth = KZGetInt32(args, 0);
        // Several layers may share a depth, so the walk does not stop at the first match: with
        // depths 100, 0, 100 in the list, asking for 100 gives two ids in list order. Dynamic
        // layers are included, which layer_get_all leaves out. With no room the list stays empty.
        if (CRoom* room = LayerFn_Room())
            for (const CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
                if (layer->m_depth == depth)
                    ids.push_back(layer->m_id);
    }
    // Nothing found, no room and a wrong count all end as an array holding the single number -1.
    if (ids.empty())
        ids.push_back(-1.0);
    LayerFn_SetArray(result, ids);
}

// A layer may itself lie at depth -1, so the number alone does not prove that the lookup failed;
// the console line does.
void F_LayerGetDepth(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_get_depth"))
        return;
    if (const CLayer* layer =
            LayerFn_LayerOrSay(LayerFn_Room(), args, 0, "layer_get_depth() - layer not found in current room\n"))
        Result_SetReal(result, layer->m_depth);
}

void F_LayerCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // LayerFn_Begin is not used because it demands an exact count, and here the name may be left
    // out.
    Result_SetReal(result, -1.0);
    if (argc < 1) {
        Error_Show("layer_create() - must have at least 1 argument", false);
        return;
    }
    const int depth = KZGetInt32(args, 0);
    // Without a second argument AddLayer receives a null name, which is kept apart from an empty
    // one given by the script.
    const char* name = argc >= 2 ? KZGetString(args, 1) : nullptr;
    CRoom* room = LayerFn_Room();
    // A missing room and a layer the manager could not make share one error message.
    CLayer* layer = room ? CLayerManager::AddLayer(room, depth, name) : nullptr;
    if (!layer) {
        Error_Show("layer_create() - can't create layer", false);
        return;
    }
    Result_SetReal(result, layer->m_id);
}

void F_LayerDestroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_destroy"))
        return;
    // The layer is found and removed through the same room pointer, since RemoveLayer takes the
    // room and a layer id, not the layer itself.
    CRoom* room = LayerFn_Room();
    if (const CLayer* layer = LayerFn_LayerOrSay(room, args, 0, "layer_destroy() - layer not found in current room\n"))
        CLayerManager::RemoveLayer(room, layer->m_id, false);
}

// Removes the layer's instance elements one by one; sprites, tiles and other kinds stay. The layer
// itself is not removed directly, but may go when it is dynamic and becomes empty.
void F_LayerDestroyInstances(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 1, "layer_destroy_instances() - takes one argument"))
        return;
    CRoom* room = LayerFn_Room();
    const CLayer* layer = LayerFn_LayerOrSay(room, args, 0, "layer_destroy_instances() - can't find specified layer\n");
    if (!layer)
        return;
    // NOTE: each removal runs destroy events, which may change this layer, remove other
    // elements or the layer itself: the ids are taken first and each is looked up again.
    const int layerID = layer->m_id;
    // Element ids, not instance ids: the loop below hands them to the element lookup.
    std::vector<int> ids;
    for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext)
        if (e->m_type == eLayerElementType_Instance)
            ids.push_back(e->m_id);
    for (int id : ids) {
        // The layer is looked up by id on each round because the pointer from before the last
        // removal may no longer be valid. Once the layer is gone, the remaining ids have nothing
        // to be removed from.
        CLayer* current = CLayerManager::GetLayerFromID(room, layerID);
        if (!current)
            break;
        // The search covers the whole room, so an element that an event moved to another layer is
        // still found and must be told apart by its layer. With ids 5, 6 and 7, if removing 5 also
        // removes 6 and moves 7 elsewhere, 6 gives null, 7 fails the layer test and both are
        // skipped.
        CLayerElementBase* e = CLayerManager::GetElementFromID(room, id, nullptr);
        if (e && e->m_pLayer == current)
            CLayerManager::RemoveElement(room, current, e, true);
    }
}

// ---- Instances on layers ----

// Takes the instance's element off the layer without removing the layer when that empties it
// (the instance is about to go back on it).
void TakeOffOwnLayer(CRoom* room, CLayer* layer, int instanceID)
{
    // The room's lookup is keyed by instance id. Find gives the address of the stored element
    // pointer, or null, hence the double indirection. An instance that has no entry, or is on
    // another layer, is left alone.
    CLayerInstanceElement** found = room->m_InstanceElementLookup.Find(instanceID);
    if (found && (*found)->m_pLayer == layer)
        CLayerManager::RemoveElement(room, layer, *found, false);
}

// The running-room half of layer_add_instance: a live instance is taken off whatever layer it is
// on and then bound to the new one.
void AddToRunningRoom(CRoom* room, CLayer* layer, int id)
{
    // Negative ids are refused before the search, so they count as instances that could not be
    // found.
    CInstance* inst = id >= 0 ? Instance_Find(id) : nullptr;
    if (!inst) {
        Error_Show("layer_add_instance() - could not find specified instance", false);
        return;
    }
    // The instance carries its own note of where it is, i_onlayer and i_layerid. The old
    // membership has to end before AddInstanceToLayer, or its old element would remain on the
    // former layer.
    if (inst->i_onlayer) {
        CLayer* current = CLayerManager::GetLayerFromID(room, inst->i_layerid);
        // NOTE: taken off its own dynamic layer the usual way, the emptied layer would be
        // removed under the caller's feet.
        if (current == layer) {
            TakeOffOwnLayer(room, layer, inst->i_id);
        } else if (current) {
            // On a different layer the usual removal is right, since losing an emptied former
            // layer does not affect the one about to be used.
            CLayerManager::RemoveInstanceFromLayer(room, current, inst);
        } else {
            // The instance names a layer the room does not have, so there is no element list to
            // remove it from and its own fields are reset by hand.
            inst->i_onlayer = false;
            inst->i_layerid = -1;
        }
    }
    // Reached from all branches, including an instance that was on no layer.
    CLayerManager::AddInstanceToLayer(room, layer, inst);
}

// The half for a room that is not running. No live instance is looked for: the id and the room's
// lookup of instance elements are all it works with.
void AddToTemplate(CRoom* room, CLayer* layer, int id)
{
    CLayerInstanceElement** found = room->m_InstanceElementLookup.Find(id);
    if (found && (*found)->m_pLayer) {
        // The same split as in AddToRunningRoom: on the target layer itself the removal must not
        // take the emptied layer along, because it is used again just below.
        if ((*found)->m_pLayer == layer)
            TakeOffOwnLayer(room, layer, id);
        else
            CLayerManager::RemoveStorageInstanceFromLayer(room, (*found)->m_pLayer, id);
    }
    // The old element is not carried over; a new one is made that is given just the instance id.
    CLayerInstanceElement* element = CLayerManager::GetNewInstanceElement();
    if (!element)
        return;
    element->m_instanceID = id;
    // The last argument is a plain false because this path is taken only when the room is not
    // Run_Room, the comparison the create functions pass in its place.
    CLayerManager::AddNewElement(room, layer, element, false);
}

void F_LayerAddInstance(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "layer_add_instance"))
        return;
    // One room pointer serves both the layer lookup and the choice of path below, so the layer
    // passed on belongs to the room passed with it.
    CRoom* room = LayerFn_Room();
    CLayer* layer = LayerFn_Layer(room, args, 0);
    if (!layer) {
        Error_Show("layer_add_instance() - could not find specified layer in current room", false);
        return;
    }
    const int id = KZGetInt32(args, 1);
    // Live instances belong to the running room, so only there can the instance itself be moved.
    // For another target room the change is made to its stored elements. The result stays -1 on
    // both paths, success included.
    if (room == Run_Room)
        AddToRunningRoom(room, layer, id);
    else
        AddToTemplate(room, layer, id);
}

// Argument 1 may be an instance id or an object index. The answer is 1 for yes and -1 for no,
// never 0.
void F_LayerHasInstance(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "layer_has_instance"))
        return;
    const CLayer* layer = LayerFn_LayerOrSay(LayerFn_Room(), args, 0,
                                             "layer_has_instance() - could not find specified layer in current room\n");
    if (!layer)
        return;
    const int target = KZGetInt32(args, 1);
    // The size of the number decides: 100001 is looked up as an instance, 12 is taken as an object
    // index, and 99999 is the last value treated as an object.
    if (target > 99999) {
        // For one instance its own layer fields are compared and the layer's elements are not
        // walked. An instance on another layer leaves -1 without a message; only an unknown one is
        // reported.
        const CInstance* inst = Instance_Find(target);
        if (!inst)
            LayerFn_Message("layer_has_instance() - could not find specified instance\n");
        else if (inst->i_onlayer && inst->i_layerid == layer->m_id)
            Result_SetReal(result, 1.0);
        return;
    }
    // For an object the first match ends the search. Elements with no bound instance do not count,
    // as InstancesOn leaves them out.
    for (const CInstance* inst : InstancesOn(layer)) {
        const CObjectWZ* object = Object_Data(inst->i_objindex);
        // A child object counts too: if object 12 is the parent of 15, an instance of 15 gives 1
        // when asked for 12. The index is compared first, so an exact match does not need the
        // object data, which may be null.
        if (inst->i_objindex == target || (object && object->IsDecendentOf(target))) {
            Result_SetReal(result, 1.0);
            return;
        }
    }
}

// The result is 0 whether or not anything was activated. A missing layer is passed over without a
// message.
void F_LayerActivate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, 0.0, argc, 1, "instance_activate_layer"))
        return;
    // The instances are listed first: each change moves its element inside the layer.
    if (const CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        for (CInstance* inst : InstancesOn(layer))
            if (inst->i_deactivated)
                inst->SetDeactivated(false);
}

// The mirror of F_LayerActivate, working on the same kind of copied list. Instances already in the
// wanted state are skipped, so SetDeactivated is called only for a real change.
void F_LayerDeactivate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, 0.0, argc, 1, "instance_deactivate_layer"))
        return;
    if (const CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        for (CInstance* inst : InstancesOn(layer))
            if (!inst->i_deactivated)
                inst->SetDeactivated(true);
}

void F_LayerInstanceGetInstance(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The preset is -4 here, not -1, and it also stands for an element of another kind.
    if (!LayerFn_Begin(result, -4.0, argc, 1, "layer_instance_get_instance"))
        return;
    // Reads the id kept in the element, not the instance pointer, so it also answers for elements
    // with no bound instance, for example in a room that is not running.
    if (const auto* e = LayerFn_ElementOf<CLayerInstanceElement>(LayerFn_Room(), args, 0))
        Result_SetReal(result, e->m_instanceID);
}

// ---- Fields ----

void F_LayerSetVisible(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "layer_set_visible"))
        return;
    // The value is read only when the layer was found, and the result stays -1 even after a
    // successful change.
    if (CLayer* layer = LayerFn_LayerOrSay(LayerFn_Room(), args, 0,
                                           "layer_set_visible() - could not find specified layer in current room\n"))
        layer->m_visible = KZGetBool(args, 1);
}

void F_LayerGetVisible(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // A missing layer reads as 0, the same as a hidden one; the console line is what tells them
    // apart.
    if (!LayerFn_Begin(result, 0.0, argc, 1, "layer_get_visible"))
        return;
    if (const CLayer* layer = LayerFn_LayerOrSay(
            LayerFn_Room(), args, 0, "layer_get_visible() - could not find specified layer in current room\n"))
        Result_SetReal(result, layer->m_visible ? 1.0 : 0.0);
}

void F_LayerExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The count is tested first, so the layer argument is not touched when there are too few. A
    // missing layer is an ordinary answer here, so no message is printed.
    if (LayerFn_Begin(result, 0.0, argc, 1, "layer_exists") && LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, 1.0);
}

// Setters and getters of one layer field, silent when the layer is missing.
template <SFnName Name, float CLayer::*Field>
void F_LayerSetFloat(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The wrong-count message is built from the template's Name, so each instance reports under
    // its own script name.
    if (!LayerFn_Begin(result, -1.0, argc, 2, Name.text))
        return;
    // The field is a float, so the value is rounded to that precision: after layer_x(layer, 0.1),
    // layer_get_x gives about 0.10000000149.
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        layer->*Field = KZGetFloat(args, 1);
}

// The integer twin of F_LayerSetFloat, kept apart because the member pointer's type and the reader
// must agree.
template <SFnName Name, int32_t CLayer::*Field>
void F_LayerSetInt(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, Name.text))
        return;
    if (CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        layer->*Field = KZGetInt32(args, 1);
}

// One getter serves both kinds of field, since Field is deduced and the cast to double holds each
// int32 and float value exactly.
template <SFnName Name, auto Field, int Preset>
void F_LayerGetField(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Preset is the answer for a wrong count and for a missing layer alike. This differs from
    // F_ElementGet, where a wrong count gives -1 whatever the default is.
    if (!LayerFn_Begin(result, Preset, argc, 1, Name.text))
        return;
    if (const CLayer* layer = LayerFn_Layer(LayerFn_Room(), args, 0))
        Result_SetReal(result, (double)(layer->*Field));
}

// The offset setters replace the stored value and do not add to it: two calls with 10 leave 10,
// not 20.
constexpr TRoutine F_LayerX = F_LayerSetFloat<"layer_x", &CLayer::m_xoffset>;
constexpr TRoutine F_LayerY = F_LayerSetFloat<"layer_y", &CLayer::m_yoffset>;
// The offset and speed getters answer 0 for a missing layer, which a real layer may also hold;
// layer_exists settles the doubt.
constexpr TRoutine F_LayerGetX = F_LayerGetField<"layer_get_x", &CLayer::m_xoffset, 0>;
constexpr TRoutine F_LayerGetY = F_LayerGetField<"layer_get_y", &CLayer::m_yoffset, 0>;
constexpr TRoutine F_LayerHspeed = F_LayerSetFloat<"layer_hspeed", &CLayer::m_hspeed>;
constexpr TRoutine F_LayerVspeed = F_LayerSetFloat<"layer_vspeed", &CLayer::m_vspeed>;
constexpr TRoutine F_LayerGetHspeed = F_LayerGetField<"layer_get_hspeed", &CLayer::m_hspeed, 0>;
constexpr TRoutine F_LayerGetVspeed = F_LayerGetField<"layer_get_vspeed", &CLayer::m_vspeed, 0>;
// Scripts and the shader are stored as plain integers, without a check here that the index exists.
constexpr TRoutine F_LayerScriptBegin = F_LayerSetInt<"layer_script_begin", &CLayer::m_beginScript>;
constexpr TRoutine F_LayerScriptEnd = F_LayerSetInt<"layer_script_end", &CLayer::m_endScript>;
constexpr TRoutine F_LayerShader = F_LayerSetInt<"layer_shader", &CLayer::m_shader>;
// These three getters use -1 when there is no layer, since 0 could be a real index.
constexpr TRoutine F_LayerGetScriptBegin = F_LayerGetField<"layer_get_script_begin", &CLayer::m_beginScript, -1>;
constexpr TRoutine F_LayerGetScriptEnd = F_LayerGetField<"layer_get_script_end", &CLayer::m_endScript, -1>;
constexpr TRoutine F_LayerGetShader = F_LayerGetField<"layer_get_shader", &CLayer::m_shader, -1>;

// ---- The target room and the layer lists ----

void F_LayerSetTargetRoom(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Only the number is stored. LayerFn_Room resolves it anew on each later call, so the setting
    // lasts until it is changed or reset, and a number that names no room makes the functions fall
    // back to the running room.
    CLayerManager::m_nTargetRoom = KZGetInt32(args, 0);
}

void F_LayerGetTargetRoom(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Gives the stored number, not the room in effect: after a reset it is -1 although the
    // functions then act on the running room.
    Result_SetReal(result, CLayerManager::m_nTargetRoom);
}

void F_LayerResetTargetRoom(RValue&, CInstance*, CInstance*, int, RValue*) { CLayerManager::m_nTargetRoom = -1; }

void F_LayerGetAll(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 0, "layer_get_all() - doesn't take any arguments"))
        return;
    CRoom* room = LayerFn_Room();
    if (!room)
        return;
    std::vector<double> ids;
    // Dynamic layers are left out, so a layer that layer_get_id_at_depth reports can be absent
    // from this list.
    for (const CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
        if (!layer->m_dynamic)
            ids.push_back(layer->m_id);
    // With a room but no fitting layer this is an empty array; the number -1 remains only for a
    // wrong count or no room.
    LayerFn_SetArray(result, ids);
}

void F_LayerGetAllElements(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 1, "layer_get_all_elements() - takes one argument"))
        return;
    const CLayer* layer =
        LayerFn_LayerOrSay(LayerFn_Room(), args, 0, "layer_get_all_elements() - can't find specified layer\n");
    if (!layer)
        return;
    std::vector<double> ids;
    // The walk ends at the list's end or after m_Count ids, whichever comes first, so the array is
    // never longer than the layer's own count.
    for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e && (int)ids.size() < layer->m_elements.m_Count;
         e = e->m_pNext)
        ids.push_back(e->m_id);
    // Ids of all kinds of element are mixed in list order; layer_get_element_type tells them
    // apart. An empty layer gives an empty array.
    LayerFn_SetArray(result, ids);
}

void F_LayerGetName(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 1, "layer_get_name() - takes a layer name or ID"))
        return;
    const CLayer* layer =
        LayerFn_LayerOrSay(LayerFn_Room(), args, 0, "layer_get_name() - can't find specified layer\n");
    if (!layer)
        return;
    // The number set as the preset is replaced by a string. A layer without a name gives an empty
    // string, so a numeric -1 still means that no layer was found.
    KZCreateString(&result, layer->m_pName ? layer->m_pName : "");
}

// Changes the layer's depth and then brings the instances on it to the same depth, since each
// instance holds a depth of its own.
void F_LayerDepth(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 2, "layer_depth() - wrong number of parameters"))
        return;
    CRoom* room = LayerFn_Room();
    CLayer* layer = LayerFn_LayerOrSay(room, args, 0, "layer_depth() - can't find specified layer\n");
    if (!layer)
        return;
    const int depth = KZGetInt32(args, 1);
    // At an unchanged depth nothing is moved and no instance is queued, even one whose own depth
    // differs from its layer's.
    if (depth == layer->m_depth)
        return;
    CLayerManager::ChangeLayerDepth(room, layer, depth, false);
    // The frame re-sorts the listed instances by depth after the event pass.
    for (CInstance* inst : InstancesOn(layer)) {
        // Instance depth is a float, so whole numbers above 16777216 may be rounded here while the
        // layer keeps the exact integer.
        inst->i_depth = (float)depth;
        // Setting the field alone does not move the instance in the drawing order; being listed
        // here is what brings about the later sort.
        g_InstanceChangeDepth.Add(inst);
    }
}

// ---- Elements ----

// The element argument 0 names, with the function's messages for a missing room or element.
CLayerElementBase* ElementArg(const RValue* args, const char* noRoom, const char* noElement)
{
    CRoom* room = LayerFn_Room();
    // The room is tested before the lookup so that the two failures get different messages;
    // callers only see null and need not report again.
    if (!room) {
        LayerFn_Message(noRoom);
        return nullptr;
    }
    CLayerElementBase* e = LayerFn_Element(room, args, 0);
    if (!e)
        LayerFn_Message(noElement);
    return e;
}

void F_LayerGetElementLayer(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 1, "layer_get_element_layer() - takes a single parameter"))
        return;
    const CLayerElementBase* e = ElementArg(args, "layer_get_element_layer() - room is invalid\n",
                                            "layer_get_element_layer() - can't find specified element\n");
    // Three outcomes: an element on a layer gives that layer's id, one without a layer gets its
    // own message, and for a missing one ElementArg has already printed, so nothing more is said.
    if (e && e->m_pLayer)
        Result_SetReal(result, e->m_pLayer->m_id);
    else if (e)
        LayerFn_Message("layer_get_element_layer() - element is not on a valid layer\n");
}

void F_LayerGetElementType(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 1, "layer_get_element_type() - takes a single parameter"))
        return;
    // The result is the numeric value of eLayerElementType, the same field that LayerFn_ElementOf
    // compares.
    if (const CLayerElementBase* e = ElementArg(args, "layer_get_element_type() - room is invalid\n",
                                                "layer_get_element_type() - can't find specified element\n"))
        Result_SetReal(result, e->m_type);
}

void F_LayerElementMove(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 2, "layer_element_move() - takes two parameters"))
        return;
    // The element is found first, so when both arguments are wrong only the element is reported.
    CLayerElementBase* e = ElementArg(args, "layer_element_move() - room is invalid\n",
                                      "layer_element_move() - can't find specified element\n");
    if (!e)
        return;
    // Not null here: ElementArg returns an element only when this same lookup gave a room.
    CRoom* room = LayerFn_Room();
    // The target is taken by id only; a layer name is not accepted, unlike in functions that use
    // LayerFn_Layer. It is searched for in the element's room, so an element cannot be moved to
    // another room this way.
    CLayer* target = CLayerManager::GetLayerFromID(room, KZGetInt32(args, 1));
    if (!target) {
        LayerFn_Message("layer_element_move() - can't find target layer\n");
        return;
    }
    CLayerManager::MoveElement(room, e, target);
}

// ---- Forced drawing depth ----

void F_LayerForceDrawDepth(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // The result is not set on any path, and with a wrong count the earlier setting stays in
    // force.
    if (argc != 2) {
        Error_Show("layer_force_draw_depth() - takes two parameters", false);
        return;
    }
    // The switch and the depth are stored separately. After a call with false and 50,
    // layer_is_draw_depth_forced gives 0 while layer_get_forced_depth gives 50.
    CLayerManager::m_ForceDepth = KZGetBool(args, 0);
    CLayerManager::m_ForcedDepth = KZGetInt32(args, 1);
}

void F_LayerIsDrawDepthForced(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, CLayerManager::m_ForceDepth ? 1.0 : 0.0);
}

void F_LayerGetForcedDepth(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The number last stored, whether or not forcing is switched on; ask
    // layer_is_draw_depth_forced before relying on it.
    Result_SetReal(result, CLayerManager::m_ForcedDepth);
}

// The counts mirror those the routines check, except layer_create: it is listed with 2 but accepts
// a single argument. The two depth queries and the target-room functions do no check of their own,
// so for them the count appears only here.
const SFunctionEntry s_layerFunctions[] = {
    {"layer_get_id", F_LayerGetId, 1, true},
    {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1, true},
    {"layer_get_depth", F_LayerGetDepth, 1, true},
    {"layer_create", F_LayerCreate, 2, true},
    {"layer_destroy", F_LayerDestroy, 1, true},
    {"layer_destroy_instances", F_LayerDestroyInstances, 1, true},
    {"layer_add_instance", F_LayerAddInstance, 2, true},
    {"layer_has_instance", F_LayerHasInstance, 2, true},
    {"layer_set_visible", F_LayerSetVisible, 2, true},
    {"layer_get_visible", F_LayerGetVisible, 1, true},
    {"layer_exists", F_LayerExists, 1, true},
    {"layer_x", F_LayerX, 2, true},
    {"layer_y", F_LayerY, 2, true},
    {"layer_get_x", F_LayerGetX, 1, true},
    {"layer_get_y", F_LayerGetY, 1, true},
    {"layer_hspeed", F_LayerHspeed, 2, true},
    {"layer_vspeed", F_LayerVspeed, 2, true},
    {"layer_get_hspeed", F_LayerGetHspeed, 1, true},
    {"layer_get_vspeed", F_LayerGetVspeed, 1, true},
    {"layer_script_begin", F_LayerScriptBegin, 2, true},
    {"layer_script_end", F_LayerScriptEnd, 2, true},
    {"layer_shader", F_LayerShader, 2, true},
    {"layer_get_script_begin", F_LayerGetScriptBegin, 1, true},
    {"layer_get_script_end", F_LayerGetScriptEnd, 1, true},
    {"layer_get_shader", F_LayerGetShader, 1, true},
    {"layer_set_target_room", F_LayerSetTargetRoom, 1, true},
    {"layer_get_target_room", F_LayerGetTargetRoom, 0, true},
    {"layer_reset_target_room", F_LayerResetTargetRoom, 0, true},
    {"layer_get_all", F_LayerGetAll, 0, true},
    {"layer_get_all_elements", F_LayerGetAllElements, 1, true},
    {"layer_get_name", F_LayerGetName, 1, true},
    {"layer_depth", F_LayerDepth, 2, true},
    {"layer_get_element_layer", F_LayerGetElementLayer, 1, true},
    {"layer_get_element_type", F_LayerGetElementType, 1, true},
    {"layer_element_move", F_LayerElementMove, 2, true},
    {"layer_force_draw_depth", F_LayerForceDrawDepth, 2, true},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0, true},
    {"layer_get_forced_depth", F_LayerGetForcedDepth, 0, true},
};

// Kept apart from the main table because it is registered by its own function. The script names
// begin with instance_, and the routines' error messages use the same names.
const SFunctionEntry s_layerInstanceFunctions[] = {
    {"instance_activate_layer", F_LayerActivate, 1, true},
    {"instance_deactivate_layer", F_LayerDeactivate, 1, true},
};

// A table of one row, so that this function too can be registered separately from the others.
const SFunctionEntry s_lastFunctions[] = {
    {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1, true},
};

} // namespace

// The three registration functions are independent of each other: each hands over one table, and
// the length follows from the table itself.
void InitLayerOwnFunctions() { Family_Register(s_layerFunctions, std::size(s_layerFunctions)); }

void InitLayerInstanceFunctions() { Family_Register(s_layerInstanceFunctions, std::size(s_layerInstanceFunctions)); }

void InitLayerLastFunctions() { Family_Register(s_lastFunctions, std::size(s_lastFunctions)); }
