// Room layers: what the start-up needs of the layer manager.
// TODO: placeholder until rooms and views exist.
#pragma once

class CLayerManager {
public:
    // Registers the layer script functions.
    static void InitLayerFunctions();
};
