// The colour, blending and primitive drawing script functions (draw_set_colour, make_colour_*,
// colour_get_*, merge_colour, the blend and alpha-test setters, draw_clear, the 2D primitives,
// user primitives, pixel read-back and screen saving) and their direct entries for compiled
// code.
#pragma once

// make_colour_rgb without argument reading: red + (green << 8) + (blue << 16), unclamped.
int KZQSL_make_color_rgb(int red, int green, int blue);
// draw_set_blend_mode without argument reading: 1 add, 2 max, 3 subtract, else normal.
void KZQSL_draw_set_blend_mode(int mode);
