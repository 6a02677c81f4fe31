// The layer manager's pools, ids and the operations on layers and elements: adding layers in
// depth order, finding them, moving them to a new depth (merging dynamic layers), and adding,
// finding, moving and removing elements with the room's lookups kept in step. The instance
// bookkeeping is in LayerInstances.cpp, the room data (templates, copies, run-time data) in
// LayerRoomData.cpp, saved layers in LayerSave.cpp.

#include "rooms/LayerManager.h"

#include "core/GarbageCollect.h"
#include "core/MemoryManager.h"
#include "gameloop/Command.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/RoomTable.h"
#include "rooms/functions/LayerFunctions.h"

#include <strings.h>

namespace {

// First batches of the pools.
constexpr int LAYER_BATCH = 32;
constexpr int BACKGROUND_BATCH = 32;
constexpr int INSTANCE_BATCH = 256;
constexpr int OLD_TILEMAP_BATCH = 32;
constexpr int SPRITE_BATCH = 64;
constexpr int TILEMAP_BATCH = 32;
constexpr int PARTICLE_BATCH = 32;
constexpr int TILE_BATCH = 1024;
// A count of slabs, not of tiles: 32 slabs of TILE_SLAB_SIZE (32) tiles give room for 1024 legacy
// tiles.
constexpr int SLAB_BATCH = 32;

// Fills a pool with its first batch; the next refill is of the same size.
template <class T>
void FirstFill(ObjectPool<T>& pool, int batch)
{
    pool.Fill(batch);
    pool.m_batchSize = batch;
}

// Unlinks the element from the layer that holds it, resets it and puts it back in its pool.
template <class T>
void Recycle(T* element, ObjectPool<T>& pool)
{
    // Unlinking comes before the reset: the list closes the gap through the element's own links,
    // which the assignment below wipes along with m_pLayer. The reset frees nothing, so whatever
    // the element owns must be freed before this call.
    if (element->m_pLayer)
        element->m_pLayer->m_elements.Remove(element);
    *element = T();
    pool.Put(element);
}

// Removes key from the map only while it names value.
template <class V>
void EraseEntry(CHashMap<int, V*, 7>& map, int key, const void* value)
{
    // When the key has come to name another element, the entry belongs to that one and stays.
    V** found = map.Find(key);
    if (found && *found == value)
        map.Delete(key);
}

// Destroys the live instance of that id with its destroy and clean-up events, as
// instance_destroy does. NOTE: not through instance_destroy's target walk, which would take an
// id below 100000 (possible in a data file) for an object index or a special target.
void DestroyInstanceByID(int id)
{
    // An id without an instance, or with one that is no longer live, is passed over, so no destroy
    // event runs twice.
    CInstance* inst = Instance_Find(id);
    if (inst && Instance_IsLive(inst))
        Command_Destroy(inst);
}

// The next run-time layer id: above every id read from the data file.
int NewLayerID()
{
    // With the last id at 5 and the watermark at 40 the new id is 41; the next call starts from 41
    // and gives 42. With both at 0 the first id is 1.
    int highest = CLayerManager::m_CurrentLayerID > CLayerManager::m_LayerIDWatermark
                      ? CLayerManager::m_CurrentLayerID
                      : CLayerManager::m_LayerIDWatermark;
    // NOTE: a data file may store the largest id; wrap instead of overflowing.
    CLayerManager::m_CurrentLayerID = (int)((uint32_t)highest + 1u);
    return CLayerManager::m_CurrentLayerID;
}

} // namespace

ObjectPool<CLayer> CLayerManager::m_LayerPool(LAYER_BATCH);
ObjectPool<CLayerBackgroundElement> CLayerManager::m_BackgroundElementPool(BACKGROUND_BATCH);
ObjectPool<CLayerInstanceElement> CLayerManager::m_InstanceElementPool(INSTANCE_BATCH);
ObjectPool<CLayerOldTilemapElement> CLayerManager::m_OldTilemapElementPool(OLD_TILEMAP_BATCH);
ObjectPool<CLayerSpriteElement> CLayerManager::m_SpriteElementPool(SPRITE_BATCH);
ObjectPool<CLayerTilemapElement> CLayerManager::m_TilemapElementPool(TILEMAP_BATCH);
ObjectPool<CLayerParticleElement> CLayerManager::m_ParticleElementPool(PARTICLE_BATCH);
ObjectPool<CLayerTileElement> CLayerManager::m_TileElementPool(TILE_BATCH);
ObjectPool<CTileSlab> CLayerManager::m_TilePool(SLAB_BATCH);
// The last layer id given out, raised before use; m_CurrentElementID below is the next one to
// give, raised after use, so element ids start at 0.
int CLayerManager::m_CurrentLayerID = 0;
int CLayerManager::m_LayerIDWatermark = 0;
int CLayerManager::m_CurrentElementID = 0;
// -1 means no target is set, and GetTargetRoomObj then answers with the running room.
int CLayerManager::m_nTargetRoom = -1;
// While set, DrawRoomLayers draws each layer at m_ForcedDepth. The layers' own depths, and with
// them the drawing order, stay as they are.
bool CLayerManager::m_ForceDepth = false;
int CLayerManager::m_ForcedDepth = 0;
// Owned here: made on demand by MakeScriptInstance and deleted by DropScriptInstance.
CInstance* CLayerManager::m_pScriptInstance = nullptr;
uint32_t CLayerManager::m_TiledataMask = 0x7FFFFFFF;
bool CLayerManager::m_bInitialised = false;

// ---- CLayer ----

void CLayer::FreeName()
{
    // A name inside the data file is not a block of the memory manager, so it must not be handed
    // to Free.
    if (m_pName && !MemoryInWad(m_pName))
        MemoryManager::Free(const_cast<char*>(m_pName));
    // Null afterwards, so that the destructor can follow a Reset without freeing the name twice.
    m_pName = nullptr;
}

// Layers cannot be assigned, so unlike an element a layer is restored field by field: a field
// added to the class needs a line here too, or a reused layer keeps its old value.
void CLayer::Reset()
{
    FreeName();
    m_id = -1;
    m_depth = 0;
    m_xoffset = m_yoffset = m_hspeed = m_vspeed = 0.0f;
    m_visible = true;
    m_dynamic = false;
    m_beginScript = m_endScript = m_shader = -1;
    m_timer = CTimingSource();
    // This drops the links without releasing any element, so the layer must be empty by now. The
    // fresh list's version and epoch differ from the current ones, which makes the next
    // PrepareDraws build the draw list anew.
    m_elements = CLayerElementList();
    m_pNext = m_pPrev = nullptr;
}

// ---- Set-up ----

void CLayerManager::Init()
{
    if (!m_bInitialised) {
        FirstFill(m_LayerPool, LAYER_BATCH);
        FirstFill(m_BackgroundElementPool, BACKGROUND_BATCH);
        FirstFill(m_InstanceElementPool, INSTANCE_BATCH);
        FirstFill(m_OldTilemapElementPool, OLD_TILEMAP_BATCH);
        FirstFill(m_SpriteElementPool, SPRITE_BATCH);
        FirstFill(m_TilemapElementPool, TILEMAP_BATCH);
        FirstFill(m_ParticleElementPool, PARTICLE_BATCH);
        FirstFill(m_TileElementPool, TILE_BATCH);
        FirstFill(m_TilePool, SLAB_BATCH);
        DropScriptInstance();
        m_bInitialised = true;
    }
    // Outside the guard: a repeated Init puts the mask back to its default while the pools keep
    // their contents.
    m_TiledataMask = 0x7FFFFFFF;
}

void CLayerManager::Close()
{
    if (!m_bInitialised)
        return;
    m_LayerPool.Free();
    m_BackgroundElementPool.Free();
    m_InstanceElementPool.Free();
    m_OldTilemapElementPool.Free();
    m_SpriteElementPool.Free();
    m_TilemapElementPool.Free();
    m_ParticleElementPool.Free();
    m_TileElementPool.Free();
    m_TilePool.Free();
    DropScriptInstance();
    // With the flag cleared a second Close does nothing, and a later Init fills the pools again.
    m_bInitialised = false;
}

// Lowering the watermark does not bring ids back into use, because NewLayerID goes on from the
// larger of the watermark and the last id given.
void CLayerManager::SetLayerIndexWatermark(int id) { m_LayerIDWatermark = id; }

// Elements from these getters have no id and no layer yet; AddNewElement gives both, and it
// accepts a null from an exhausted pool by returning -1.
CLayerBackgroundElement* CLayerManager::GetNewBackgroundElement() { return m_BackgroundElementPool.Get(); }
CLayerInstanceElement* CLayerManager::GetNewInstanceElement() { return m_InstanceElementPool.Get(); }
CLayerOldTilemapElement* CLayerManager::GetNewOldTilemapElement() { return m_OldTilemapElementPool.Get(); }
CLayerSpriteElement* CLayerManager::GetNewSpriteElement() { return m_SpriteElementPool.Get(); }
CLayerTilemapElement* CLayerManager::GetNewTilemapElement() { return m_TilemapElementPool.Get(); }
CLayerParticleElement* CLayerManager::GetNewParticleElement() { return m_ParticleElementPool.Get(); }
CLayerTileElement* CLayerManager::GetNewTileElement() { return m_TileElementPool.Get(); }

// ---- Layers ----

CLayer* CLayerManager::AddLayer(CRoom* room, int depth, const char* name)
{
    CLayer* layer = m_LayerPool.Get();
    if (!layer)
        return nullptr;
    // Id and depth are set before the layer is inserted: the depth decides its place in the list
    // and the id is its key in the lookup.
    layer->m_id = NewLayerID();
    layer->m_depth = depth;
    // The layer gets its own copy, which FreeName releases, so the caller's text may go away after
    // the call.
    layer->m_pName = name ? KZStrDup(name) : nullptr;
    layer->m_timer.Reset();
    // Without a room the layer is in no list and no lookup, and the caller has to keep hold of it.
    if (room)
        InsertLayerIntoActiveList(room, layer);
    return layer;
}

CLayer* CLayerManager::AddDynamicLayer(CRoom* room, int depth)
{
    // A dynamic layer has no name, so GetLayerFromName passes it; it is found by its id or depth.
    CLayer* layer = AddLayer(room, depth, nullptr);
    if (layer)
        layer->m_dynamic = true;
    return layer;
}

// The layer must already be out of the room's list and lookup and hold no elements: Reset clears
// its links without mending those of its neighbours.
void CLayerManager::ReleaseLayer(CLayer* layer)
{
    layer->Reset();
    m_LayerPool.Put(layer);
}

void CLayerManager::RemoveLayer(CRoom* room, int id, bool)
{
    CLayer* layer = GetLayerFromID(room, id);
    if (!layer)
        return;
    // NOTE: the layer leaves the room before its elements go: the destroy events of its
    // instances run meanwhile, and scripts must find neither it nor a half-emptied copy.
    room->m_Layers.Remove(layer);
    room->m_LayerLookup.Delete(id);
    // The head is read afresh on each turn instead of keeping a next pointer, since a destroy
    // event may remove or add elements of this layer. Releasing an element unlinks it, which moves
    // the loop on.
    while (CLayerElementBase* element = layer->m_elements.m_pFirst)
        RemoveElement(room, layer, element, true);
    ReleaseLayer(layer);
}

CLayer* CLayerManager::GetLayerFromID(CRoom* room, int id)
{
    if (!room)
        return nullptr;
    CLayer** found = room->m_LayerLookup.Find(id);
    return found ? *found : nullptr;
}

CLayer* CLayerManager::GetLayerFromName(CRoom* room, const char* name)
{
    if (!room || !name)
        return nullptr;
    // Case is ignored, and of several layers with the name the one nearest the head, with the
    // smallest depth, is returned.
    for (CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
        if (layer->m_pName && strcasecmp(layer->m_pName, name) == 0)
            return layer;
    return nullptr;
}

int CLayerManager::GetLayerDepth(CRoom* room, int id)
{
    CLayer* layer = GetLayerFromID(room, id);
    // An unknown id gives -1, which is also a possible depth; a caller that must tell the two
    // apart needs GetLayerFromID.
    return layer ? layer->m_depth : -1;
}

CLayer* CLayerManager::GetLayerWithDepth(CRoom* room, int depth, bool dynamicOnly)
{
    CLayer* head = room ? room->m_Layers.m_pFirst : nullptr;
    CLayer* tail = room ? room->m_Layers.m_pLast : nullptr;
    // Depths rise from head to tail, so the two ends bound them all: with layers at 0, 100 and
    // 300, a search for 400 ends here without a walk.
    if (!head || depth < head->m_depth || depth > tail->m_depth)
        return nullptr;
    auto fits = [&](const CLayer* layer) { return layer->m_depth == depth && (!dynamicOnly || layer->m_dynamic); };
    // The walk starts at the nearer end (instances are made at every depth, often the deepest
    // or the nearest); of several layers of the depth the one nearest the head is found.
    if ((int64_t)depth - head->m_depth <= (int64_t)tail->m_depth - depth) {
        // With layers at -100, 0 and 900, a wanted depth of 0 is 100 from the head and 900 from
        // the tail, so the walk starts here. The distances are taken in 64 bits because the
        // difference of two ints can overflow.
        for (CLayer* layer = head; layer && layer->m_depth <= depth; layer = layer->m_pNext)
            if (fits(layer))
                return layer;
        return nullptr;
    }
    CLayer* found = nullptr;
    // No return at the first match, because a later one lies nearer the head. With depths 0, 100,
    // 100 and 120 and a wanted depth of 100, the walk passes 120 and both layers at 100, stops at
    // 0 and returns the first of the two.
    for (CLayer* layer = tail; layer && layer->m_depth >= depth; layer = layer->m_pPrev)
        if (fits(layer))
            found = layer;
    return found;
}

int CLayerManager::GetNumLayersInRoom(CRoom* room) { return room ? room->m_Layers.m_Count : 0; }

CLayer* CLayerManager::GetNthLayerInRoom(CRoom* room, int n)
{
    if (!room || n < 0)
        return nullptr;
    // Layer 0 is the head, the one with the smallest depth; an n past the end runs off the list
    // and gives null.
    CLayer* layer = room->m_Layers.m_pFirst;
    for (; layer && n > 0; --n)
        layer = layer->m_pNext;
    return layer;
}

void CLayerManager::ChangeLayerDepth(CRoom* room, int id, int depth, bool mergeDynamic)
{
    ChangeLayerDepth(room, GetLayerFromID(room, id), depth, mergeDynamic);
}

void CLayerManager::ChangeLayerDepth(CRoom* room, CLayer* layer, int depth, bool mergeDynamic)
{
    if (!room || !layer || depth == layer->m_depth)
        return;
    const bool shallower = depth < layer->m_depth;
    // Until the layer is relinked below, its depth and its place in the list disagree, so nothing
    // that relies on the order may run in between.
    layer->m_depth = depth;
    if (shallower) {
        // After the nearest layer above the new depth: before every layer of equal depth.
        CLayer* after = layer->m_pPrev;
        // With depths 0, 50, 50 and 100, moving the last to 50 passes both layers at 50 and stops
        // at 0, so the moved layer lands in front of them. Running off the list leaves null, which
        // makes the layer the new head.
        while (after && after->m_depth >= depth)
            after = after->m_pPrev;
        room->m_Layers.Remove(layer);
        room->m_Layers.InsertAfter(layer, after);
        return;
    }
    CLayer* before = layer->m_pNext;
    for (; before && before->m_depth <= depth; before = before->m_pNext) {
        // Two dynamic layers of one depth become one here; layers from the room data are not
        // merged. Merging is looked for in moves to a greater depth alone.
        if (mergeDynamic && before->m_depth == depth && before->m_dynamic && layer->m_dynamic) {
            // The moved layer goes back to its pool in this call, so neither this method nor its
            // caller may use the pointer afterwards.
            MergeLayer(room, layer, before);
            return;
        }
    }
    // Before the first layer beyond the new depth: after every layer of equal depth.
    room->m_Layers.Remove(layer);
    // With depths 0, 50 and 100, moving the first to 50 stops at 100 and places it behind the
    // layer already at 50. A null here, when no deeper layer is left, makes it the tail.
    room->m_Layers.InsertBefore(layer, before);
}

// Moves the elements of one layer to the tail of another in their old order, then releases the
// emptied layer. Its offsets, speeds, scripts and shader are lost; the receiving layer keeps its
// own.
void CLayerManager::MergeLayer(CRoom* room, CLayer* from, CLayer* into)
{
    while (CLayerElementBase* element = from->m_elements.m_pFirst) {
        // An element carries its own links, so it has to leave one list before it joins the other.
        // The room's lookups go by element and instance id and need no change.
        from->m_elements.Remove(element);
        into->m_elements.AddTail(element);
        element->m_pLayer = into;
        if (element->m_type == eLayerElementType_Instance) {
            // The instance finds its layer by this id, which would otherwise name a layer that is
            // about to leave the lookup.
            if (CInstance* inst = static_cast<CLayerInstanceElement*>(element)->m_pInstance)
                inst->i_layerid = into->m_id;
        }
    }
    // NOTE: the merged elements went to the tail, behind any deactivated instance's element,
    // where drawing would never reach them; deactivated ones go back to the tail.
    SortDeactivatedInstances(into);
    room->m_Layers.Remove(from);
    room->m_LayerLookup.Delete(from->m_id);
    ReleaseLayer(from);
}

void CLayerManager::InsertLayerIntoActiveList(CRoom* room, CLayer* layer)
{
    if (!room || !layer)
        return;
    CLayer* before = room->m_Layers.m_pFirst;
    // Passing equal depths puts the new layer behind the older ones. Drawing runs from the tail,
    // so the new layer is drawn before them and they cover it. In an empty list the walk ends at
    // null and the layer becomes the only one.
    while (before && before->m_depth <= layer->m_depth)
        before = before->m_pNext;
    room->m_Layers.InsertBefore(layer, before);
    room->m_LayerLookup.Insert(layer->m_id, layer);
}

CRoom* CLayerManager::GetTargetRoomObj()
{
    // A target number without a room falls through to the running room, which is null when no room
    // runs.
    if (m_nTargetRoom != -1)
        if (CRoom* room = Room_Data(m_nTargetRoom))
            return room;
    return Run_Room;
}

// ---- Elements ----

int CLayerManager::AddNewElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool buildRuntime)
{
    // On -1 nothing was linked and the element is still the caller's to release.
    if (!room || !layer || !element)
        return -1;
    // The id comes first because AddElementToLayer uses it as the key of the lookup.
    element->m_id = m_CurrentElementID++;
    AddElementToLayer(room, layer, element, false);
    if (buildRuntime && !element->m_runtimeBuilt)
        BuildElementRuntimeData(room, layer, element);
    return element->m_id;
}

void CLayerManager::AddElementToLayer(CRoom* room, CLayer* layer, CLayerElementBase* element, bool atTail)
{
    if (!room || !layer || !element)
        return;
    // The list asks at once whether the element draws, which for an instance's element depends on
    // its bound instance, so the binding must be made before this call. At the head an element is
    // drawn first, beneath the rest of its layer.
    if (atTail)
        layer->m_elements.AddTail(element);
    else
        layer->m_elements.AddHead(element);
    element->m_pLayer = layer;
    // The element's id, and the instance id below, must be final by now: changing either later
    // would leave the entry under the old key.
    room->m_ElementLookup.Insert(element->m_id, element);
    if (element->m_type == eLayerElementType_Instance) {
        auto* instance = static_cast<CLayerInstanceElement*>(element);
        room->m_InstanceElementLookup.Insert(instance->m_instanceID, instance);
    }
}

int CLayerManager::AddNewElementAtDepth(CRoom* room, int depth, CLayerElementBase* element, bool buildRuntime,
                                        bool dynamicOnly)
{
    if (!room || !element)
        return -1;
    CLayer* layer = GetLayerWithDepth(room, depth, dynamicOnly);
    // A missing layer is made only when a dynamic one was asked for; otherwise the result is -1
    // and the element stays with the caller.
    if (!layer && dynamicOnly)
        layer = AddDynamicLayer(room, depth);
    return layer ? AddNewElement(room, layer, element, buildRuntime) : -1;
}

// Takes the element out of the room's lookups. It must run before the element is recycled, since
// the reset sets the ids used as keys back to -1.
void CLayerManager::ForgetElement(CRoom* room, CLayerElementBase* element)
{
    EraseEntry(room->m_ElementLookup, element->m_id, element);
    // The remembered last result has to go too, or GetElementFromID could answer with an element
    // that is in the pool or already reused elsewhere.
    if (room->m_lastElementLookup == element)
        room->m_lastElementLookup = nullptr;
    if (element->m_type == eLayerElementType_Instance)
        EraseEntry(room->m_InstanceElementLookup, static_cast<CLayerInstanceElement*>(element)->m_instanceID,
                   element);
}

void CLayerManager::RemoveElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool destroyInstance)
{
    if (!layer || !element)
        return;
    if (room)
        ForgetElement(room, element);
    // Run-time data is cleaned while the element is still whole and linked; the release below
    // resets it.
    CleanElementRuntimeData(element);
    ReleaseElement(element, destroyInstance);
}

void CLayerManager::ReleaseElement(CLayerElementBase* element, bool destroyInstance)
{
    // The element classes have no virtual methods, so the kind picks the pool; an element put into
    // another kind's pool would be handed out as the wrong type. The lookups are not touched here:
    // ForgetElement comes before.
    switch (element->m_type) {
    case eLayerElementType_Background:
        RemoveBackgroundElement(element->m_pLayer, static_cast<CLayerBackgroundElement*>(element));
        break;
    case eLayerElementType_Instance:
        RemoveInstanceElement(element->m_pLayer, static_cast<CLayerInstanceElement*>(element), destroyInstance);
        break;
    case eLayerElementType_OldTilemap:
        RemoveOldTilemapElement(element->m_pLayer, static_cast<CLayerOldTilemapElement*>(element));
        break;
    case eLayerElementType_Sprite:
        RemoveSpriteElement(element->m_pLayer, static_cast<CLayerSpriteElement*>(element));
        break;
    case eLayerElementType_Tilemap:
        RemoveTilemapElement(element->m_pLayer, static_cast<CLayerTilemapElement*>(element));
        break;
    case eLayerElementType_ParticleSystem:
        RemoveParticleElement(element->m_pLayer, static_cast<CLayerParticleElement*>(element));
        break;
    case eLayerElementType_Tile:
        RemoveTileElement(element->m_pLayer, static_cast<CLayerTileElement*>(element));
        break;
    default:
        break;
    }
}

void CLayerManager::RemoveElement(CRoom* room, int id, bool removeEmptyDynamicLayer, bool destroyInstance)
{
    CLayer* layer = nullptr;
    CLayerElementBase* element = GetElementFromID(room, id, &layer);
    if (!element || !layer)
        return;
    // NOTE: a destroy event may remove the layer meanwhile: it is found again by its id.
    const int layerID = layer->m_id;
    RemoveElement(room, layer, element, destroyInstance);
    if (!removeEmptyDynamicLayer)
        return;
    layer = GetLayerFromID(room, layerID);
    // Layers that are not dynamic stay in the room even when their last element goes.
    if (layer && layer->m_dynamic && layer->m_elements.m_Count == 0)
        RemoveLayer(room, layerID, false);
}

CLayerElementBase* CLayerManager::GetElementFromID(CRoom* room, int id, CLayer** outLayer)
{
    if (!room)
        return nullptr;
    // Repeated calls for the same element, common when a script sets several of its properties,
    // are answered without a hash lookup.
    CLayerElementBase* element = room->m_lastElementLookup;
    if (!element || element->m_id != id) {
        CLayerElementBase** found = room->m_ElementLookup.Find(id);
        if (!found)
            return nullptr;
        element = room->m_lastElementLookup = *found;
    }
    // Written on success alone, so a caller that tests the layer should start it at null, as
    // RemoveElement does.
    if (outLayer)
        *outLayer = element->m_pLayer;
    return element;
}

CLayerElementBase* CLayerManager::GetElementFromID(CLayer* layer, int id)
{
    if (!layer)
        return nullptr;
    for (CLayerElementBase* element = layer->m_elements.m_pFirst; element; element = element->m_pNext)
        if (element->m_id == id)
            return element;
    return nullptr;
}

CLayerElementBase* CLayerManager::GetElementFromName(CRoom* room, const char* name, CLayer** outLayer)
{
    if (!room || !name)
        return nullptr;
    // Layers are searched from the smallest depth up and each from its head, so the first match in
    // that order hides others of the same name.
    for (CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext) {
        if (CLayerElementBase* element = GetElementFromName(layer, name)) {
            if (outLayer)
                *outLayer = layer;
            return element;
        }
    }
    return nullptr;
}

CLayerElementBase* CLayerManager::GetElementFromName(CLayer* layer, const char* name)
{
    if (!layer || !name)
        return nullptr;
    for (CLayerElementBase* element = layer->m_elements.m_pFirst; element; element = element->m_pNext)
        if (element->m_pName && strcasecmp(element->m_pName, name) == 0)
            return element;
    return nullptr;
}

void CLayerManager::MoveElement(CRoom* room, CLayerElementBase* element, CLayer* target)
{
    // An element already on the target keeps its place in the list.
    if (!element || !target || element->m_pLayer == target)
        return;
    if (element->m_pLayer)
        element->m_pLayer->m_elements.Remove(element);
    // The lookups are not updated, so the target has to be a layer of the same room. The layer
    // left behind stays, even when it is dynamic and now empty.
    target->m_elements.AddHead(element);
    element->m_pLayer = target;
    if (element->m_type != eLayerElementType_Instance)
        return;
    if (CInstance* inst = static_cast<CLayerInstanceElement*>(element)->m_pInstance) {
        inst->i_layerid = target->m_id;
        inst->i_onlayer = true;
        // Needs the layer id and flag set just above. It takes a deactivated instance from the
        // head to the tail; left at the head, it would stop the drawing of the whole layer there.
        UpdateInstanceActivation(room, inst);
    }
}

void CLayerManager::RemoveBackgroundElement(CLayer*, CLayerBackgroundElement* element)
{
    // Freed before the recycling, which sets the pointer to null and would lose the block.
    MemoryManager::Free(element->m_pBackground);
    Recycle(element, m_BackgroundElementPool);
}

void CLayerManager::RemoveInstanceElement(CLayer*, CLayerInstanceElement* element, bool destroyInstance)
{
    // Copied out first, because recycling sets the element's instance id back to -1.
    const int id = element->m_instanceID;
    Recycle(element, m_InstanceElementPool);
    // NOTE: last, once the element is gone: the destroy event may change any layer.
    if (destroyInstance)
        DestroyInstanceByID(id);
}

void CLayerManager::RemoveOldTilemapElement(CLayer*, CLayerOldTilemapElement* element)
{
    MemoryManager::Free(element->m_pTileRecords);
    // The slabs leave before the element is reset, as the reset would drop the list that leads to
    // them.
    ReturnSlabs(element->m_slabs);
    Recycle(element, m_OldTilemapElementPool);
}

void CLayerManager::RemoveSpriteElement(CLayer*, CLayerSpriteElement* element)
{
    Recycle(element, m_SpriteElementPool);
}

void CLayerManager::RemoveTilemapElement(CLayer*, CLayerTilemapElement* element)
{
    // Cells still inside the data file are not a block of their own and must not be freed.
    if (!MemoryInWad(element->m_pTiles))
        MemoryManager::Free(element->m_pTiles);
    Recycle(element, m_TilemapElementPool);
}

void CLayerManager::RemoveParticleElement(CLayer*, CLayerParticleElement* element)
{
    Recycle(element, m_ParticleElementPool);
}

void CLayerManager::RemoveTileElement(CLayer*, CLayerTileElement* element) { Recycle(element, m_TileElementPool); }

bool CLayerManager::ElementsHaveLoop(const LinkedList<CLayerElementBase>& list)
{
    const CLayerElementBase* slow = list.m_pFirst;
    const CLayerElementBase* fast = list.m_pFirst;
    // One pointer takes single steps and the other double steps: they meet if the links run in a
    // circle, and the fast one reaches null if not. For 1, 2, 3 and back to 2 they stand at 2 and
    // 3, then both at 3. Lists of no or one element give false.
    while (fast && fast->m_pNext) {
        slow = slow->m_pNext;
        fast = fast->m_pNext->m_pNext;
        if (slow == fast)
            return true;
    }
    return false;
}

bool CLayerManager::IsLayerListInOrder(CRoom* room)
{
    if (!room)
        return true;
    // Equal depths count as ordered. GetLayerWithDepth and the insertions stop early on the
    // strength of this order, so a list that fails here could hide layers from them.
    for (const CLayer* layer = room->m_Layers.m_pFirst; layer && layer->m_pNext; layer = layer->m_pNext)
        if (layer->m_pNext->m_depth < layer->m_depth)
            return false;
    return true;
}

void CLayerManager::InitLayerFunctions()
{
    InitLayerOwnFunctions();
    InitLayerBackgroundFunctions();
    InitLayerSpriteFunctions();
    InitLayerInstanceFunctions();
    InitTilemapFunctions();
    InitTileElementFunctions();
    InitLayerLastFunctions();
}

void CLayerManager::MarkScriptInstance(uint8_t* markMap, int length)
{
    // The collector may call this after DropScriptInstance, when there is nothing to mark.
    if (m_pScriptInstance)
        m_pScriptInstance->Mark4GC(markMap, length);
}

void CLayerManager::MakeScriptInstance()
{
    if (m_pScriptInstance)
        return;
    m_pScriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
    // Registered as a root so that what the instance refers to is marked while this manager alone
    // holds the instance.
    GC_AddRoots(MarkScriptInstance);
}

void CLayerManager::DropScriptInstance()
{
    delete m_pScriptInstance;
    // Cleared so that a second drop is harmless and MakeScriptInstance can make a new one.
    m_pScriptInstance = nullptr;
}
