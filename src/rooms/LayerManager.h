// Layers of the new-format rooms and the manager that keeps every instance of a room on one
// layer.
// TODO: placeholder until layers exist: no room has layers, so no layer is ever found.
#pragma once

#include <cstdint>

class CInstance;
class CRoom;

class CLayer {
public:
    int32_t m_id = -1;
    int32_t m_depth = 0;
    bool m_dynamic = false; // made by the manager for a depth
};

class CLayerManager {
public:
    // The layer of that id in the room, or null.
    static CLayer* GetLayerFromID(CRoom* room, int32_t id);
    // Puts an instance not yet on a layer onto the layer of its layer id, else onto a layer for
    // its depth (made when missing).
    static void AddInstance(CRoom* room, CInstance* inst);

    // The first layer (ascending depth) whose name matches case-insensitively; null for a null
    // name or no match.
    static CLayer* GetLayerFromName(CRoom* room, const char* name);
    // Takes the instance off its layer and clears its layer id and on-layer flag.
    static void RemoveInstance(CRoom* room, CInstance* inst);
    // Puts the instance on the layer and sets its layer id and depth.
    static void AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* inst);
    // After a depth change: the instance's layer takes the depth or the instance moves to a
    // layer of that depth.
    static void ChangeInstanceDepth(CRoom* room, CInstance* inst);
    // Registers the layer script functions.
    static void InitLayerFunctions();
    // After a change of the deactivated flag: moves the instance's layer element.
    static void UpdateInstanceActivation(CRoom* room, CInstance* inst);
    // The id of the layer a room record places instance id on, -1 when none.
    static int32_t GetLayerIDForInstance(CRoom* room, int32_t id);
    // Builds a template's layers from the record's layer list (a checked list, or null).
    static void BuildRoomLayers(CRoom* room, const uint8_t* list);
    // Gives room copies of source's layers.
    static void DuplicateRoomLayers(CRoom* room, CRoom* source);
    // Removes the room's layers.
    static void CleanRoomLayers(CRoom* room);
    // At room start: the layers' runtime data, with every live instance on its layer.
    static void BuildRoomLayerRuntimeData(CRoom* room);
    // At room end: frees that runtime data.
    static void CleanRoomLayerRuntimeData(CRoom* room);
};
