// PVRTC (version 1) texture decompression to RGBA, 2 and 4 bits per pixel, written from the
// published format: 64-bit blocks of 4 x 4 pixels (8 x 4 at 2 bits) in Morton order, each
// holding two low-resolution colours that are bilinearly upscaled across neighbouring blocks
// and blended per pixel by a modulation value.
#pragma once

#include <cstddef>
#include <cstdint>

// Decompresses width x height pixels from length bytes of PVRTC data into rgba (width x height
// x 4 bytes, rows top first). Images smaller than the format's minimum (8 x 8, or 16 x 8 at 2
// bits) are decoded at the minimum and cropped. False, writing nothing, when the sizes are not
// positive, the block grid is not a power of two each way, or the data are shorter than the
// grid needs.
bool PVRTDecompressPVRTC(const uint8_t* data, size_t length, bool twoBit, int width, int height, uint8_t* rgba);
// The bytes of PVRTC data an image of that size needs (0 for sizes the decoder refuses).
size_t PVRTCDataSize(bool twoBit, int width, int height);

// Decompresses the PVRTC data of a PVR (version 2) blob of length bytes and uploads them as RGBA
// bytes to the bound texture, sized by the header (width at byte 8, height at 4; 2-bit data when
// the bits-per-pixel word at 24 is 2). Nothing unless the word at 44 is the "PVR!" tag; nothing
// uploaded when the data are shorter than the header says.
void GLUploadPVRTTexture(int width, int height, const uint8_t* blob, uint32_t length);
