// The layout step: puts the chunk bodies in file order behind the "FORM" head,
// inserts the description's extra chunks, then fills every fix-up and patch now
// that absolute positions are known.
#pragma once

#include "DataBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBuildContext;
class CChunkBuffer;

// A chunk given as raw bytes by the description ("extraChunks"), placed right after
// the chunk tagged `after` ("FORM" = first in the file).
struct SExtraChunk
{
    std::string tag;
    std::string after;
    std::vector<uint8_t> body;
    std::string field;
};

// Reads the "extraChunks" section; false (error in the context) on bad input.
bool DataBuilder_ReadExtraChunks(CBuildContext& ctx, std::vector<SExtraChunk>& extras);

// Lays out the built chunks (in file order) and the extras, writes the file image into
// out and, when given, the layout map. False (error in the context) when a reference
// cannot be resolved.
bool DataBuilder_Layout(CBuildContext& ctx, const std::vector<const CChunkBuffer*>& chunks,
                        const std::vector<SExtraChunk>& extras, std::vector<uint8_t>& out,
                        SDataBuilderLayout* layout);
