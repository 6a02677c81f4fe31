// Embedded images.
// TODO: placeholder until the rendering pipeline exists.

#include "render/EmbeddedImages.h"

bool EmbeddedImages_Load(const uint8_t*, int, const uint8_t*) { return true; }
