// Surfaces: render targets named by id, whose pixels byte buffers read and write.
// TODO: placeholder until surfaces exist: no surface exists.
#pragma once

#include <cstdint>

// True when the id names a surface.
bool GR_Surface_Exists(int surface);
// The surface's size in pixels (0 for no surface).
int GR_Surface_Get_Width(int surface);
int GR_Surface_Get_Height(int surface);
// The back-end texture of a surface (its record's texture through GR_Texture_Get_Surface, render/TextureTable.h); null
// for no surface.
void* GR_Surface_Get_Texture(int surface);

namespace Graphics {
// A new memory-manager block of width x height RGBA pixels (rows top first) read back from the
// texture; the caller frees it. Null when nothing could be read.
uint8_t* Surface_GrabRect(void* texture, int x, int y, int width, int height);
// Writes RGBA pixels into the texture rectangle (clipped to the texture).
void Surface_SetRect(const uint8_t* pixels, void* texture, int x, int y, int width, int height);
} // namespace Graphics
