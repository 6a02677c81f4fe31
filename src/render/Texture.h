// Textures: the engine texture table that texture pages are registered in.
// TODO: placeholder until the rendering pipeline exists: textures are only recorded.
#pragma once

#include <cstdint>

// A new texture for an encoded page image of size bytes (null: no image), uploaded at first
// use; scaled: follows the global texture scale. Its texture id.
int GR_Texture_Create(const uint8_t* image, int size, int unused, bool scaled);
// The image and size a texture was made from; false for an unknown id.
bool GR_Texture_Source(int id, const uint8_t** image, int* size);
// Forgets every texture.
void GR_Texture_Clear();
