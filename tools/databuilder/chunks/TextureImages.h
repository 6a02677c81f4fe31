// Images for texture pages: read from a PNG file named in the description or given inline as
// hex RGBA, and trimmed to the bounding box of their non-transparent pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuildContext;
class CJsonObject;

// An 8-bit RGBA image, rows top first.
struct STexImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Reads an image description: {"file": "name.png"} (relative to the description's folder) or
// {"width": w, "height": h, "rgba": "hex, four bytes per pixel"}. The keys are read from o,
// which the caller finishes. False (error in the context) on a bad description or file.
bool DataBuilder_ReadImage(CBuildContext& ctx, CJsonObject& o, STexImage& out);

// The bounding box of the pixels whose alpha is not 0; a fully transparent image gives its
// top-left pixel.
void DataBuilder_TrimBox(const STexImage& image, int& left, int& top, int& width, int& height);

// An 8-bit RGBA PNG file of the image; empty when it cannot be encoded.
std::vector<uint8_t> DataBuilder_EncodePNG(const STexImage& image);
