// Colour packing and the RGB/HSV conversions behind the colour script functions.
// NOTE: the arithmetic is single precision on purpose: a hue of 255 must map to exactly 360
// degrees (and so wrap to red), which only holds with float constants.
#include "core/Colour.h"

#include <algorithm>
#include <cmath>

// Converts script colours between their packed form, RGB bytes and HSV bytes, and blends two
// colours. Functions taking packed colours unpack them with Color_ColorToRGB, and those returning
// one pack with Color_RGBToColor, so the channel order is settled there. The HSV conversions
// compute in floats and round back to bytes, so a round trip can shift a channel slightly. No
// state is kept between calls.
static uint8_t ToByte(float x)
{
    int v = (int)std::clamp(x * 255.0f + 0.5f, 0.0f, 255.0f);
    return (uint8_t)v;
}

TRGB Color_RGB(int red, int green, int blue)
{
    // The casts wrap rather than clamp: 256 becomes 0 and -1 becomes 255.
    return TRGB{(uint8_t)blue, (uint8_t)green, (uint8_t)red};
}

THSV Color_HSV(int hue, int saturation, int value)
{
    return THSV{(uint8_t)hue, (uint8_t)saturation, (uint8_t)value};
}

uint32_t Color_RGBToColor(TRGB rgb)
{
    return (uint32_t)rgb.b << 16 | (uint32_t)rgb.g << 8 | rgb.r;
}

TRGB Color_ColorToRGB(uint32_t colour)
{
    // The top byte of the colour is dropped.
    return TRGB{(uint8_t)(colour >> 16), (uint8_t)(colour >> 8), (uint8_t)colour};
}

THSV Color_ColorToHSV(uint32_t colour)
{
    return Color_RGBtoHSV(Color_ColorToRGB(colour));
}

THSV Color_RGBtoHSV(TRGB rgb)
{
    const float k = 1.0f / 255.0f;
    float r = rgb.r * k, g = rgb.g * k, b = rgb.b * k;
    float max = std::max({r, g, b});
    float delta = max - std::min({r, g, b});
    float s = max != 0.0f ? delta / max : 0.0f;
    float h = 0.0f;
    // A nonzero s implies a nonzero delta, so the divisions below are defined; greys and black
    // keep hue 0.
    if (s != 0.0f) {
        const float kDegPerStep = 0.23529413f;  // 60 / 255
        if (r == max)
            h = (float)(rgb.g - rgb.b) * kDegPerStep / delta;
        else if (g != max)
            h = (float)(rgb.r - rgb.g) * kDegPerStep / delta + 240.0f;
        else
            h = (float)(rgb.b - rgb.r) * kDegPerStep / delta + 120.0f;
        // Red 255, green 0, blue 128 gives about -30.1 degrees, wrapped to 329.9 and stored as hue
        // 234.
        if (h < 0.0f)
            h += 360.0f;
    }
    auto clampByte = [](float x) { return (uint8_t)(int)std::clamp(x, 0.0f, 255.0f); };
    return THSV{clampByte(std::trunc(h * 0.7083333f + 0.5f)), clampByte(std::trunc(s * 255.0f + 0.5f)),
                clampByte(std::trunc(max * 255.0f + 0.5f))};
}

TRGB Color_HSVToRGB(THSV hsv)
{
    float s = hsv.s / 255.0f;
    float v = hsv.v / 255.0f;
    if (s == 0.0f) {
        uint8_t c = ToByte(v);
        return TRGB{c, c, c};
    }
    float h6 = hsv.h * 0.023529414f;  // 6 / 255
    // Without this reset h6 would reach 6 with f near 0, and the default case would give magenta
    // at full saturation.
    if (hsv.h * 1.4117647f == 360.0f)  // 360 / 255: the top hue is red again
        h6 = 0.0f;
    int i = (int)h6;
    float f = h6 - (float)i;
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    float r, g, b;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return TRGB{ToByte(b), ToByte(g), ToByte(r)};
}

uint32_t Color_HSVToColor(THSV hsv)
{
    return Color_RGBToColor(Color_HSVToRGB(hsv));
}

// round-half-even in the default rounding mode; lrintf never traps on a huge t.
static uint8_t MergeChannel(uint8_t a, uint8_t b, float t)
{
    // A t outside 0..1 wraps instead of saturating: a 0, b 255, t 2 gives 510, stored as 254.
    return (uint8_t)(std::lrintf((float)b * t + (float)a * (1.0f - t)) & 0xFF);
}

TRGB Color_MergeRGB(TRGB a, TRGB b, float t)
{
    return TRGB{MergeChannel(a.b, b.b, t), MergeChannel(a.g, b.g, t), MergeChannel(a.r, b.r, t)};
}

uint32_t Color_Merge(uint32_t a, uint32_t b, float t)
{
    return Color_RGBToColor(Color_MergeRGB(Color_ColorToRGB(a), Color_ColorToRGB(b), t));
}
