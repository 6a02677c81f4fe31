// Layers and the layer manager.
// TODO: placeholder until layers exist.

#include "rooms/LayerManager.h"

#include "gameloop/Instance.h"

CLayer* CLayerManager::GetLayerFromID(CRoom*, int32_t) { return nullptr; }

void CLayerManager::AddInstance(CRoom*, CInstance*) {}

CLayer* CLayerManager::GetLayerFromName(CRoom*, const char*) { return nullptr; }

void CLayerManager::RemoveInstance(CRoom*, CInstance* inst)
{
    inst->i_layerid = -1;
    inst->i_onlayer = false;
}

void CLayerManager::AddInstanceToLayer(CRoom*, CLayer* layer, CInstance* inst)
{
    inst->i_layerid = layer->m_id;
    inst->i_depth = (float)layer->m_depth;
    inst->i_onlayer = true;
}

void CLayerManager::ChangeInstanceDepth(CRoom*, CInstance*) {}

void CLayerManager::InitLayerFunctions() {}

void CLayerManager::UpdateInstanceActivation(CRoom*, CInstance*) {}

int32_t CLayerManager::GetLayerIDForInstance(CRoom*, int32_t) { return -1; }

void CLayerManager::BuildRoomLayers(CRoom*, const uint8_t*) {}

void CLayerManager::DuplicateRoomLayers(CRoom*, CRoom*) {}

void CLayerManager::CleanRoomLayers(CRoom*) {}

void CLayerManager::BuildRoomLayerRuntimeData(CRoom*) {}

void CLayerManager::CleanRoomLayerRuntimeData(CRoom*) {}
