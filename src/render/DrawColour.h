// The draw colour and alpha of 2D drawing and the colour helpers that build vertex colours.
// Script colours are 0x00BBGGRR (red in the low byte); vertex colours are 0xAABBGGRR, the
// script colour with an alpha of 0..255 in the top byte. GR_RGBA_To_D3DColor alone packs the
// other way round (0xAARRGGBB) and is kept for its callers.
#pragma once

#include <cstdint>

// The current draw colour as a vertex colour (its alpha byte is the draw alpha); starts as
// opaque black.
extern uint32_t Draw_Color;
// The colour the options give a new game (0x00BBGGRR).
extern uint32_t g_InitialDrawColor;
// The draw alpha, 0..255; starts at 255.
extern int Draw_Alpha;

// (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16: a script colour.
int GR_Draw_Create_Color(int r, int g, int b);
// The draw colour becomes the script colour's low 24 bits with the draw alpha.
void KZQSL_draw_set_colour(int colour);
// The draw alpha becomes alpha (clamped to 0..1) x 255, truncated; also the draw colour's alpha.
void KZQSL_draw_set_alpha(float alpha);
// The draw colour becomes (r, g, b) with the draw alpha.
void GR_Draw_Set_Color3(int r, int g, int b);
// The draw alpha becomes alpha as KZQSL_draw_set_alpha takes it, the draw colour (r, g, b) with it.
void GR_Draw_Set_Color4(int r, int g, int b, float alpha);
// The draw colour, alpha byte included.
uint32_t GR_Draw_Get_Color();
uint32_t GR_Draw_Get_D3DColor();
// The red, green and blue bytes of the draw colour.
int GR_Draw_Get_Color_Red();
int GR_Draw_Get_Color_Green();
int GR_Draw_Get_Color_Blue();
// The draw alpha as 0..1.
float GR_Draw_Get_Alpha();
// alpha clamped to 0..1 (NaN counts as 0), times 255, truncated.
int ConvertAlpha(float alpha);
// a << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF).
uint32_t GR_RGBA_To_D3DColor(int r, int g, int b, uint32_t a);
// alpha << 24 | the colour's low 24 bits (both names do the same).
uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha);
uint32_t GR_D3DColor_Change_Alpha(uint32_t colour, uint32_t alpha);
// The vertex colour as a script colour: the value unchanged (both share the byte order).
uint32_t GR_D3DColor_To_Color(uint32_t colour);
// Per channel of the low three bytes: round(c2 x f + c1 x (1 - f)) in single precision, 8 bits
// each; alpha byte 0.
uint32_t GR_Color_Merge(uint32_t colour1, uint32_t colour2, float f);
