// Builder image fields for the sprite and text function tests.
#pragma once

#include <string>

// The "width", "height" and "rgba" fields of a w x h image of one colour ("rrggbbaa").
inline std::string SpriteText_ImageFields(int w, int h, const char* rgba)
{
    std::string hex;
    for (int i = 0; i < w * h; ++i)
        hex += rgba;
    return R"("width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "rgba": ")" + hex + "\"";
}
