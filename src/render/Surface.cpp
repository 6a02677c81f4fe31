// Surfaces: the lookups byte buffers use.
// TODO: placeholder until surfaces exist: no surface exists.

#include "render/Surface.h"

bool GR_Surface_Exists(int) { return false; }
int GR_Surface_Get_Width(int) { return 0; }
int GR_Surface_Get_Height(int) { return 0; }
void* GR_Surface_Get_Texture(int) { return nullptr; }

namespace Graphics {
uint8_t* Surface_GrabRect(void*, int, int, int, int) { return nullptr; }
void Surface_SetRect(const uint8_t*, void*, int, int, int, int) {}
} // namespace Graphics
