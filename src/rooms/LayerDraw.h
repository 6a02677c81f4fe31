// Layer drawing: the layers of a new-format room from the deepest to the nearest, and how each
// element kind draws.
#pragma once

#include "core/KZRect.h"

class CInstance;
class CLayer;
class CLayerBackgroundElement;
class CLayerOldTilemapElement;
class CLayerTileElement;

// Draws every visible layer of the running room into the current view; flushes at the end.
void DrawRoomLayers(tagKZRECT* area);
// After a change of what decides whether drawing visits an instance's element (its sprite, its
// object, its deactivated flag; see CLayerElementList): the element follows. Cheap when that
// did not change.
void Instance_RefreshDrawn(CInstance* inst);
// One element each (tilemaps: rooms/TilemapDraw.h). A background element without a sprite fills the whole target with its
// colour and alpha.
void DrawLayerBackgroundElement(tagKZRECT* area, CLayer* layer, CLayerBackgroundElement* element);
void DrawLayerOldTilemapElement(tagKZRECT* area, CLayer* layer, CLayerOldTilemapElement* element);
void DrawLayerTileElement(tagKZRECT* area, CLayer* layer, CLayerTileElement* element);
