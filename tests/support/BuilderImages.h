// Images for data-file builder descriptions.
#pragma once

#include <string>

// A w x h image of one colour (hex RGBA, e.g. "ff0000ff"), as the builder reads an image.
inline std::string SolidImage(int w, int h, const char* rgba)
{
    std::string hex;
    for (int i = 0; i < w * h; ++i)
        hex += rgba;
    return R"({"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "rgba": ")" + hex +
           "\"}";
}
