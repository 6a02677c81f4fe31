// Textures.
// TODO: placeholder until the rendering pipeline exists.

#include "render/Texture.h"

#include <vector>

namespace {

// Records the pointer and size of each image in a list whose index is the texture id, copying no
// image bytes.
struct STexture {
    const uint8_t* image;
    int size;
};

std::vector<STexture>& Textures()
{
    static std::vector<STexture> textures;
    return textures;
}

} // namespace

int GR_Texture_Create(const uint8_t* image, int size, int, bool)
{
    Textures().push_back({image, size});
    return (int)Textures().size() - 1;
}

// Both outputs are left untouched when the id is out of range.
bool GR_Texture_Source(int id, const uint8_t** image, int* size)
{
    if (id < 0 || id >= (int)Textures().size())
        return false;
    *image = Textures()[id].image;
    *size = Textures()[id].size;
    return true;
}

void GR_Texture_Clear() { Textures().clear(); }
