// The layer manager: a class of static functions and state that owns the pools layers and
// elements come from, hands out layer and element ids, keeps each room's layer list in depth
// order with the room's three lookups (layer id, element id, instance id) in step, keeps every
// instance of a new-format room on exactly one layer, builds template layers from the data
// file, copies them into the running room, builds and cleans their run-time data and saves and
// restores them.
//
// Order rules that drawing and the script functions rely on: a room's layers run from the
// smallest depth (head) to the greatest (tail), a layer going before the first layer of
// strictly greater depth; a new element goes to the head of its layer; the elements of
// deactivated instances are kept at the tail.
#pragma once

#include "rooms/Layer.h"

#include <cstdint>

class CInstance;
class CRoom;
class IBuffer;

class CLayerManager {
public:
    // ---- Set-up ----

    // Fills the pools with their first batches (once) and drops the layer-script instance; on
    // every call sets the global tilemap mask back to 0x7FFFFFFF.
    static void Init();
    // Frees every pooled layer, element and slab and the layer-script instance.
    static void Close();
    // Sets the greatest layer id read from the data file.
    static void SetLayerIndexWatermark(int id);
    // One element of the kind from its pool, in its default state (null when memory ran out).
    static CLayerBackgroundElement* GetNewBackgroundElement();
    static CLayerInstanceElement* GetNewInstanceElement();
    static CLayerOldTilemapElement* GetNewOldTilemapElement();
    static CLayerSpriteElement* GetNewSpriteElement();
    static CLayerTilemapElement* GetNewTilemapElement();
    static CLayerParticleElement* GetNewParticleElement();
    static CLayerTileElement* GetNewTileElement();

    // ---- Layers ----

    // A new layer with a run-time id, the depth and an owned copy of the name (null: none),
    // linked into the room by depth; unlinked with a null room.
    static CLayer* AddLayer(CRoom* room, int depth, const char* name);
    // The same, unnamed and dynamic.
    static CLayer* AddDynamicLayer(CRoom* room, int depth);
    // Removes the layer of that id with its elements, destroying its instances; an unknown id
    // does nothing.
    static void RemoveLayer(CRoom* room, int id, bool unused);
    // The layer of that id, or null.
    static CLayer* GetLayerFromID(CRoom* room, int id);
    // The first layer from the head whose name matches ignoring case; null for a null name or
    // no match.
    static CLayer* GetLayerFromName(CRoom* room, const char* name);
    // The depth of the layer of that id, -1 when there is none.
    static int GetLayerDepth(CRoom* room, int id);
    // The first layer from the head of exactly that depth (and dynamic, when asked), or null.
    static CLayer* GetLayerWithDepth(CRoom* room, int depth, bool dynamicOnly);
    // The number of layers, 0 for a null room.
    static int GetNumLayersInRoom(CRoom* room);
    // The n-th layer from the head (from 0), or null.
    static CLayer* GetNthLayerInRoom(CRoom* room, int n);
    // Gives the layer a new depth and moves it to its place; moving back onto a dynamic layer
    // of that depth with mergeDynamic merges a dynamic layer into it.
    static void ChangeLayerDepth(CRoom* room, CLayer* layer, int depth, bool mergeDynamic);
    static void ChangeLayerDepth(CRoom* room, int id, int depth, bool mergeDynamic);
    // Links an unlinked layer into the room by depth and enters it in the layer lookup.
    static void InsertLayerIntoActiveList(CRoom* room, CLayer* layer);
    // The room the layer script functions act on: the room of m_nTargetRoom when it exists,
    // else the running room.
    static CRoom* GetTargetRoomObj();

    // ---- Elements ----

    // Gives the element the next element id and links it at the head of the layer, entered in
    // the lookups; with buildRuntime builds its run-time data. The id, -1 for a null argument.
    static int AddNewElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool buildRuntime);
    // Links an element that has an id already, at the tail or the head, entered in the lookups.
    static void AddElementToLayer(CRoom* room, CLayer* layer, CLayerElementBase* element, bool atTail);
    // AddNewElement on the first layer of that depth (dynamic only, when asked; such a layer is
    // made when missing). The id, -1 when no layer was found or made.
    static int AddNewElementAtDepth(CRoom* room, int depth, CLayerElementBase* element, bool buildRuntime,
                                    bool dynamicOnly);
    // Removes the element from the layer and the lookups and puts it back into its pool; an
    // instance element's instance is destroyed when asked.
    static void RemoveElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool destroyInstance);
    // The same for the element of that id, then removes its layer when asked and that layer is
    // dynamic and empty.
    static void RemoveElement(CRoom* room, int id, bool removeEmptyDynamicLayer, bool destroyInstance);
    // The element of that id (its layer through outLayer when given), or null.
    static CLayerElementBase* GetElementFromID(CRoom* room, int id, CLayer** outLayer);
    // The element of that id on one layer, or null.
    static CLayerElementBase* GetElementFromID(CLayer* layer, int id);
    // The first element, walking the layers and their elements from the head, whose name
    // matches ignoring case (its layer through outLayer when given), or null.
    static CLayerElementBase* GetElementFromName(CRoom* room, const char* name, CLayer** outLayer);
    // The same on one layer.
    static CLayerElementBase* GetElementFromName(CLayer* layer, const char* name);
    // Moves the element to the head of the target layer; an instance element's instance
    // follows it. An emptied dynamic layer stays.
    static void MoveElement(CRoom* room, CLayerElementBase* element, CLayer* target);
    // The per-kind part of a removal: releases what the element owns, unlinks it, resets it and
    // pools it (the room's lookups are the caller's).
    static void RemoveBackgroundElement(CLayer* layer, CLayerBackgroundElement* element);
    static void RemoveInstanceElement(CLayer* layer, CLayerInstanceElement* element, bool destroyInstance);
    static void RemoveOldTilemapElement(CLayer* layer, CLayerOldTilemapElement* element);
    static void RemoveSpriteElement(CLayer* layer, CLayerSpriteElement* element);
    static void RemoveTilemapElement(CLayer* layer, CLayerTilemapElement* element);
    static void RemoveParticleElement(CLayer* layer, CLayerParticleElement* element);
    static void RemoveTileElement(CLayer* layer, CLayerTileElement* element);

    // ---- Instances ----

    // Puts an instance not yet on a layer onto the layer of its layer id, else onto the first
    // dynamic layer of its depth, made when missing (new format only).
    static void AddInstance(CRoom* room, CInstance* inst);
    // Puts an instance not yet on a layer onto the layer: its layer id, on-layer flag and depth
    // follow the layer.
    static void AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* inst);
    // Takes the instance off its layer (clearing its layer id and on-layer flag).
    static void RemoveInstance(CRoom* room, CInstance* inst);
    // Takes the instance off that layer; an emptied dynamic layer is removed.
    static void RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* inst);
    // The same for a stored instance record's id (no live instance).
    static void RemoveStorageInstanceFromLayer(CRoom* room, CLayer* layer, int instanceID);
    // After the instance's depth changed: its layer follows it when it is the layer's only
    // element, else it moves to a dynamic layer of the new depth.
    static void ChangeInstanceDepth(CRoom* room, CInstance* inst);
    // The id of the layer holding the instance id's element; -1 when none.
    static int GetLayerIDForInstance(CRoom* room, int instanceID);
    // After the instance was activated or deactivated: its element moves to the head or the
    // tail of its layer.
    static void UpdateInstanceActivation(CRoom* room, CInstance* inst);
    // Moves the elements of deactivated instances to the tail of the layer, in their order.
    static CLayer* SortDeactivatedInstances(CLayer* layer);

    // Integrity checks: the element list runs into a cycle; the room's depths never decrease
    // from the head.
    static bool ElementsHaveLoop(const LinkedList<CLayerElementBase>& list);
    static bool IsLayerListInOrder(CRoom* room);

    // ---- Room data ----

    // Builds a template's layers from the room record's layer list (checked here: every
    // record, name, id list, asset list and cell array must lie inside the loaded file). False,
    // with *field naming the fault, for a malformed list; nothing for a null room or list.
    static bool BuildRoomLayers(CRoom* room, const uint8_t* list, const char** field);
    // Replaces the destination's layers with copies of the source's (element ids kept).
    static void DuplicateRoomLayers(CRoom* dest, CRoom* source);
    // Puts every layer and element of the room back into the pools.
    static void CleanRoomLayers(CRoom* room);
    // Room start (new format): binds elements to instances and tiles, puts every registered
    // instance on a layer, makes the layer-script instance.
    static void BuildRoomLayerRuntimeData(CRoom* room);
    // Builds one element's run-time data when not built yet.
    static void BuildElementRuntimeData(CRoom* room, CLayer* layer, CLayerElementBase* element);
    static void BuildBackgroundElementRuntimeData(CRoom* room, CLayer* layer, CLayerBackgroundElement* element);
    static void BuildInstanceElementRuntimeData(CRoom* room, CLayer* layer, CLayerInstanceElement* element);
    static void BuildOldTilemapElementRuntimeData(CRoom* room, CLayer* layer, CLayerOldTilemapElement* element);
    static void BuildSpriteElementRuntimeData(CRoom* room, CLayer* layer, CLayerSpriteElement* element);
    static void BuildTilemapElementRuntimeData(CRoom* room, CLayer* layer, CLayerTilemapElement* element);
    static void BuildParticleElementRuntimeData(CRoom* room, CLayer* layer, CLayerParticleElement* element);
    static void BuildTileElementRuntimeData(CRoom* room, CLayer* layer, CLayerTileElement* element);
    // Room end: unbinds every element (they stay on their layers) and destroys the
    // layer-script instance.
    static void CleanRoomLayerRuntimeData(CRoom* room);
    // Cleans one element's run-time data; the element.
    static CLayerElementBase* CleanElementRuntimeData(CLayerElementBase* element);
    static void CleanBackgroundElementRuntimeData(CLayerBackgroundElement* element);
    static void CleanInstanceElementRuntimeData(CLayerInstanceElement* element);
    static void CleanOldTilemapElementRuntimeData(CLayerOldTilemapElement* element);
    static void CleanSpriteElementRuntimeData(CLayerSpriteElement* element);
    static void CleanTilemapElementRuntimeData(CLayerTilemapElement* element);
    static void CleanParticleElementRuntimeData(CLayerParticleElement* element);
    static void CleanTileElementRuntimeData(CLayerTileElement* element);
    // ceil(n / 32) slabs from the pool (none for n <= 0).
    static LinkedList<CTileSlab> GetTilesFromPool(int n);
    // Reads one saved layer record into the room (null: the layer stays unlinked and is
    // pooled again). Counts and sizes are checked against the bytes left: false for a bad or
    // short record, which changes nothing.
    static bool DeSerializeLayer(CRoom* room, IBuffer* buffer);

    // Registers the layer script functions.
    static void InitLayerFunctions();

    // ---- State ----

    static ObjectPool<CLayer> m_LayerPool;
    static ObjectPool<CLayerBackgroundElement> m_BackgroundElementPool;
    static ObjectPool<CLayerInstanceElement> m_InstanceElementPool;
    static ObjectPool<CLayerOldTilemapElement> m_OldTilemapElementPool;
    static ObjectPool<CLayerSpriteElement> m_SpriteElementPool;
    static ObjectPool<CLayerTilemapElement> m_TilemapElementPool;
    static ObjectPool<CLayerParticleElement> m_ParticleElementPool;
    static ObjectPool<CLayerTileElement> m_TileElementPool;
    static ObjectPool<CTileSlab> m_TilePool;
    static int m_CurrentLayerID;     // the last id given to a layer made at run time
    static int m_LayerIDWatermark;   // the greatest layer id read from the data file
    static int m_CurrentElementID;   // the next element id (never reused in a run)
    static int m_nTargetRoom;        // the room the layer functions act on; -1: the running room
    static bool m_ForceDepth;        // draw every layer at m_ForcedDepth
    static int m_ForcedDepth;
    static CInstance* m_pScriptInstance; // layer scripts run on it while a room runs
    static uint32_t m_TiledataMask;  // global tilemap cell mask
    static bool m_bInitialised;      // the pools have been filled

private:
    // Resets a layer that is in no room and puts it back in the pool.
    static void ReleaseLayer(CLayer* layer);
    // Moves every element of `from` behind those of `into` and drops `from`.
    static void MergeLayer(CRoom* room, CLayer* from, CLayer* into);
    // The per-kind removal of an element that is in no lookup (linked to a layer or not).
    static void ReleaseElement(CLayerElementBase* element, bool destroyInstance);
    // Takes the element out of the room's lookups and its cache.
    static void ForgetElement(CRoom* room, CLayerElementBase* element);
    // Puts every slab of the list back in the pool; the list is empty.
    static void ReturnSlabs(LinkedList<CTileSlab>& slabs);
    // The layer-script instance: made at room start, a root of the collector while it lives.
    static void MakeScriptInstance();
    static void DropScriptInstance();
    static void MarkScriptInstance(uint8_t* markMap, int length);
};
