// Upload of PVR texture data: the PVRTC data after the header are decompressed to RGBA on the
// CPU (the desktop OpenGL context has no PVRTC support) and uploaded as plain RGBA.
#include "platform/PVRTDecompress.h"

#include "render/Texture.h"
#include "render/gl/GLApi.h"

#include <vector>

void GLUploadPVRTTexture(int, int, const uint8_t* blob, uint32_t length)
{
    if (!blob || length < kPVRHeaderSize || TextureData_Word(blob + 44) != kTextureTagPVR)
        return;
    const uint32_t start = TextureData_Word(blob);
    const int height = (int)TextureData_Word(blob + 4), width = (int)TextureData_Word(blob + 8);
    const bool twoBit = TextureData_Word(blob + 24) == 2;
    if (start < kPVRHeaderSize || start > length || PVRTCDataSize(twoBit, width, height) == 0)
        return;
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    if (!PVRTDecompressPVRTC(blob + start, length - start, twoBit, width, height, rgba.data()))
        return;
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}
