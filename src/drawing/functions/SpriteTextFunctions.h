// Sprite, background and text drawing and the texture functions: the script functions
// (registered by InitSpriteTextFunctions, GraphicFunctions.h) and the direct entries compiled
// code calls with typed arguments. The direct entries skip argument reading; the sprite entries
// also skip the existence check and its message (a missing sprite draws nothing).
#pragma once

#include <cstdint>

class CInstance;

// The parts of the group, registered in this order by InitSpriteTextFunctions.
void InitTextureUVFunctions();     // texture handles, UVs and sampler options
void InitTextFunctions();          // text state, measuring and drawing
void InitSpriteDrawFunctions();    // sprite drawing
void InitBackgroundDrawFunctions(); // background drawing

// Text state.
// Selects a font by index (one that does not exist selects the built-in font).
void KZQSL_draw_set_font(int font);
// 1 centre, 2 right, anything else left.
void KZQSL_draw_set_halign(int halign);
// 1 middle, 2 bottom, anything else top.
void KZQSL_draw_set_valign(int valign);

// Text drawing with the current font and alignment; a null text draws nothing. The plain and
// transformed forms use the draw colour and alpha; the colour forms the four corner colours
// (top-left, top-right, bottom-right, bottom-left) and alpha 0..1. sep and w of -1 are the
// defaults (the font's line height; no wrapping); angles in degrees.
void KZQSL_draw_text(float x, float y, const char* text);
void KZQSL_draw_text_transformed(float x, float y, const char* text, float xscale, float yscale, float angle);
void KZQSL_draw_text_color(float x, float y, const char* text, int c1, int c2, int c3, int c4, float alpha);
void KZQSL_draw_text_transformed_color(float x, float y, const char* text, float xscale, float yscale, float angle,
                                       int c1, int c2, int c3, int c4, float alpha);
void KZQSL_draw_text_ext_color(float x, float y, const char* text, int sep, int w, int c1, int c2, int c3, int c4,
                               float alpha);
void KZQSL_draw_text_ext_transformed_color(float x, float y, const char* text, int sep, int w, float xscale,
                                           float yscale, float angle, int c1, int c2, int c3, int c4, float alpha);

// Sprite drawing. A subimage below 0 takes the instance's image_index truncated toward zero
// (0 without an instance); the frame is taken modulo the sprite's frame count.
// The instance's own sprite, frame and transform.
void KZQSL_draw_self(CInstance* self);
// The frame unscaled, white with the draw alpha.
void KZQSL_draw_sprite(CInstance* self, int sprite, int subimg, float x, float y);
// The frame scaled and rotated (degrees) about its origin, tinted (0x00BBGGRR) with alpha 0..1.
void KZQSL_draw_sprite_ext(CInstance* self, int sprite, int subimg, float x, float y, float xscale, float yscale,
                           float angle, int colour, float alpha);
// A rectangle of the frame with its top-left at (x, y), white with the draw alpha.
void KZQSL_draw_sprite_part(CInstance* self, int sprite, int subimg, float left, float top, float width, float height,
                            float x, float y);
