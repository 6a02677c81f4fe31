// Room layers inside the rooms chunk: the layer list of a room record of version 2
// and its layer records with their background, instance, asset and tilemap content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuildContext;
class CChunkBuffer;
class CJsonArray;

// Reads the description's layers of one room and writes the layer list at the
// current position, then the records. Instance layers name the room's instances by
// their position in its "instances" list; instanceIds gives the ids to store.
bool DataBuilder_PutRoomLayers(CBuildContext& ctx, CChunkBuffer& out, CJsonArray& layers,
                               const std::vector<int32_t>& instanceIds, const std::string& field);
