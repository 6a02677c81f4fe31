// Image files.
// TODO: placeholder until image encoding exists.

#include "render/ImageCodec.h"

bool WritePNG32(const char*, const uint8_t*, int32_t, int32_t) { return false; }
