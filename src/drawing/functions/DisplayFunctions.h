// The display and window script functions (display_*, window_*, draw_enable_drawevent and the
// vector-sprite antialiasing names), the antialiasing state they set, the caption's direct entry
// for compiled code and the pixel helpers of screen saving.
#pragma once

#include <cstdint>

// Vector sprites are drawn antialiased; the antialiasing level, 0 to 1 (1 at start).
extern bool g_SWF_AA;
extern float g_AA_extrascale;

// window_set_caption without argument reading: the caption stored and set as the window title.
void KZQSL_window_set_caption(const char* text);

// Sets the alpha byte of each of width x height RGBA pixels to 255; nothing for an empty size.
void SetImageALPHA(uint8_t* pixels, int width, int height);
// Swaps the first and third byte of each of width x height 4-byte pixels in place.
void ImageBGRAtoRGBA(uint8_t* pixels, int width, int height);
