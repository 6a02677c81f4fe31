// Room layers.
// TODO: placeholder until rooms and views exist.

#include "rooms/LayerManager.h"

void CLayerManager::InitLayerFunctions() {}
