// Script colours (0x00BBGGRR, red in the low byte) and their RGB and HSV forms.
#pragma once

#include <cstdint>

// Channels in memory order blue, green, red.
struct TRGB {
    uint8_t b;
    uint8_t g;
    uint8_t r;
};

// Hue, saturation and value, each 0..255 (hue 0..255 stands for 0..360 degrees).
struct THSV {
    uint8_t h;
    uint8_t s;
    uint8_t v;
};

// An RGB triple from the low bytes of the arguments.
TRGB Color_RGB(int red, int green, int blue);
// An HSV triple from the low bytes of the arguments.
THSV Color_HSV(int hue, int saturation, int value);
// blue << 16 | green << 8 | red.
uint32_t Color_RGBToColor(TRGB rgb);
// The channels of a colour.
TRGB Color_ColorToRGB(uint32_t colour);
// The HSV form of a colour.
THSV Color_ColorToHSV(uint32_t colour);
// The HSV form of an RGB triple.
THSV Color_RGBtoHSV(TRGB rgb);
// The colour of an HSV triple (a hue of 255 wraps to red).
uint32_t Color_HSVToColor(THSV hsv);
// The RGB triple of an HSV triple.
TRGB Color_HSVToRGB(THSV hsv);
// Each channel round(b * t + a * (1 - t)) (halves to even), cut to 8 bits; top byte 0.
uint32_t Color_Merge(uint32_t a, uint32_t b, float t);
// Color_Merge on two RGB triples.
TRGB Color_MergeRGB(TRGB a, TRGB b, float t);
