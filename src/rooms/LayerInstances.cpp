// The layer manager's instance bookkeeping: every instance of a new-format room is bound to
// exactly one instance element, whose layer its layer id names; while bound its on-layer flag
// is set. Instances without a layer of their own go to a dynamic layer of their depth, made
// when missing and dropped when its last instance leaves. The elements of deactivated
// instances are kept at the tail of their layer.

#include "rooms/LayerManager.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/RValue.h"
#include "gameloop/Instance.h"
#include "rooms/Room.h"

namespace {

CLayerInstanceElement* ElementOf(CRoom* room, int instanceID)
{
    CLayerInstanceElement** found = room->m_InstanceElementLookup.Find(instanceID);
    return found ? *found : nullptr;
}

} // namespace

void CLayerManager::AddInstance(CRoom* room, CInstance* inst)
{
    if (!g_isTolvar || !room || !inst || inst->i_onlayer)
        return;
    CLayer* layer = inst->i_layerid != -1 ? GetLayerFromID(room, inst->i_layerid) : nullptr;
    // NOTE: an element waiting for this instance id (a persistent instance back in a kept
    // room) is where the instance goes; a dynamic layer made for it would stay empty.
    if (CLayerInstanceElement* waiting = layer ? nullptr : ElementOf(room, inst->i_id);
        waiting && !waiting->m_pInstance)
        layer = waiting->m_pLayer;
    if (!layer) {
        const int depth = KZDoubleToInt32(inst->i_depth);
        layer = GetLayerWithDepth(room, depth, true);
        if (!layer)
            layer = AddDynamicLayer(room, depth);
    }
    AddInstanceToLayer(room, layer, inst);
}

void CLayerManager::AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* inst)
{
    if (!room || !layer || !inst || inst->i_onlayer)
        return;
    CLayerInstanceElement* element = ElementOf(room, inst->i_id);
    if (element && !element->m_pLayer)
        element = nullptr;
    if (element && element->m_pInstance) {
        dbg_csol->Output("Attempting to add instance %d multiple times to a layer", inst->i_id);
        return;
    }
    const bool reused = element != nullptr;
    if (!reused) {
        if (!(element = GetNewInstanceElement()))
            return;
        element->m_id = m_CurrentElementID++;
        element->m_instanceID = inst->i_id;
    }
    // NOTE: a reused element keeps its place, so the instance takes the layer that holds it:
    // its layer id must name the element's layer, or removing the instance would miss the
    // element and leave it bound to a deleted instance.
    CLayer* home = reused ? element->m_pLayer : layer;
    element->m_pInstance = inst;
    element->m_runtimeBuilt = true;
    inst->i_layerid = home->m_id;
    inst->i_onlayer = true;
    inst->i_depth = (float)home->m_depth;
    if (!reused) {
        AddElementToLayer(room, layer, element, inst->i_deactivated);
        return;
    }
    home->m_elements.RefreshDraw(element);
    if (inst->i_deactivated)
        UpdateInstanceActivation(room, inst);
}

void CLayerManager::RemoveInstance(CRoom* room, CInstance* inst)
{
    if (!room || !inst || !inst->i_onlayer)
        return;
    CLayer* layer = GetLayerFromID(room, inst->i_layerid);
    // NOTE: the element bound to the instance knows where it is, also when the layer id was
    // overwritten (an instance taking another's state); leaving it bound would leave it
    // pointing at a deleted instance.
    CLayerInstanceElement* element = ElementOf(room, inst->i_id);
    if (element && element->m_pInstance == inst && element->m_pLayer)
        layer = element->m_pLayer;
    if (layer) {
        RemoveInstanceFromLayer(room, layer, inst);
    } else {
        inst->i_onlayer = false;
        inst->i_layerid = -1;
    }
}

void CLayerManager::RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* inst)
{
    if (!room || !layer || !inst || !inst->i_onlayer)
        return;
    CLayerInstanceElement* element = ElementOf(room, inst->i_id);
    if (!element || !element->m_pLayer)
        return;
    if (element->m_pLayer != layer) {
        dbg_csol->Output("Layer system integrity compromised, instance %d not on layer %d\n", inst->i_id, layer->m_id);
        return;
    }
    ForgetElement(room, element);
    RemoveInstanceElement(layer, element, false);
    inst->i_onlayer = false;
    inst->i_layerid = -1;
    if (layer->m_dynamic && layer->m_elements.m_Count == 0)
        RemoveLayer(room, layer->m_id, false);
}

void CLayerManager::RemoveStorageInstanceFromLayer(CRoom* room, CLayer* layer, int instanceID)
{
    if (!room || !layer || instanceID == -1)
        return;
    CLayerInstanceElement* element = ElementOf(room, instanceID);
    if (!element || !element->m_pLayer)
        return;
    if (element->m_pLayer != layer) {
        dbg_csol->Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceID, layer->m_id);
        return;
    }
    ForgetElement(room, element);
    RemoveInstanceElement(layer, element, false);
    if (layer->m_dynamic && layer->m_elements.m_Count == 0)
        RemoveLayer(room, layer->m_id, false);
}

void CLayerManager::ChangeInstanceDepth(CRoom* room, CInstance* inst)
{
    if (!room || !inst || !inst->i_onlayer)
        return;
    CLayer* layer = GetLayerFromID(room, inst->i_layerid);
    if (!layer)
        return;
    const int depth = KZDoubleToInt32(inst->i_depth);
    if (depth == layer->m_depth)
        return;
    if (layer->m_elements.m_Count == 1) {
        // The instance is the layer's only element: the whole layer follows it.
        const CLayerElementBase* only = layer->m_elements.m_pFirst;
        if (only->m_type == eLayerElementType_Instance
            && static_cast<const CLayerInstanceElement*>(only)->m_pInstance == inst)
            ChangeLayerDepth(room, layer, depth, true);
        return;
    }
    RemoveInstanceFromLayer(room, layer, inst);
    inst->i_layerid = -1;
    AddInstance(room, inst);
}

int CLayerManager::GetLayerIDForInstance(CRoom* room, int instanceID)
{
    if (!room)
        return -1;
    CLayerInstanceElement* element = ElementOf(room, instanceID);
    return element && element->m_pLayer ? element->m_pLayer->m_id : -1;
}

void CLayerManager::UpdateInstanceActivation(CRoom* room, CInstance* inst)
{
    if (!room || !inst || !g_isTolvar || !inst->i_onlayer)
        return;
    CLayerInstanceElement* element = ElementOf(room, inst->i_id);
    if (!GetLayerFromID(room, inst->i_layerid) || !element || !element->m_pLayer)
        return;
    CLayerElementList& list = element->m_pLayer->m_elements;
    list.Remove(element);
    if (inst->i_deactivated)
        list.AddTail(element);
    else
        list.AddHead(element);
}

CLayer* CLayerManager::SortDeactivatedInstances(CLayer* layer)
{
    if (!layer)
        return layer;
    LinkedList<CLayerElementBase> moved;
    for (CLayerElementBase* element = layer->m_elements.m_pFirst; element;) {
        CLayerElementBase* next = element->m_pNext;
        if (element->m_type == eLayerElementType_Instance) {
            const CInstance* inst = static_cast<CLayerInstanceElement*>(element)->m_pInstance;
            if (inst && inst->i_deactivated) {
                layer->m_elements.Remove(element);
                moved.AddTail(element);
            }
        }
        element = next;
    }
    while (CLayerElementBase* element = moved.m_pFirst) {
        moved.Remove(element);
        layer->m_elements.AddTail(element);
    }
    return layer;
}
