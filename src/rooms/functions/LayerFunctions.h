// The layer script functions' groups, which CLayerManager::InitLayerFunctions registers in this
// order (the order fixes their call indices).
#pragma once

void InitLayerOwnFunctions();        // layers, their fields, instances and elements (38)
void InitLayerBackgroundFunctions(); // background elements (24)
void InitLayerSpriteFunctions();     // sprite elements (24)
void InitLayerInstanceFunctions();   // instance_activate_layer, instance_deactivate_layer
void InitTilemapFunctions();         // tilemap elements, cells, masks, drawing, tile words (38)
void InitTileElementFunctions();     // tile elements (21)
void InitLayerLastFunctions();       // layer_instance_get_instance, last
