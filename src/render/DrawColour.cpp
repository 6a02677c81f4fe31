// The draw colour and alpha, and the small helpers that turn script colours and alphas into
// vertex colours. Every 2D primitive and text draw reads Draw_Color and Draw_Alpha from here.
#include "render/DrawColour.h"

#include "core/Colour.h"

uint32_t Draw_Color = 0xFF000000u;
uint32_t g_InitialDrawColor = 0;
int Draw_Alpha = 255;

int GR_Draw_Create_Color(int r, int g, int b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }

void KZQSL_draw_set_colour(int colour) { Draw_Color = GR_Color_To_D3DColor((uint32_t)colour, (uint32_t)Draw_Alpha); }

void KZQSL_draw_set_alpha(float alpha)
{
    Draw_Alpha = ConvertAlpha(alpha);
    Draw_Color = GR_D3DColor_Change_Alpha(Draw_Color, (uint32_t)Draw_Alpha);
}

// NOTE: the vertex colour is built here (red in the low byte), so that draw_set_colour and these
// agree and the getters read back what was set; GR_RGBA_To_D3DColor would put red in byte 2.
void GR_Draw_Set_Color3(int r, int g, int b)
{
    Draw_Color = GR_Color_To_D3DColor((uint32_t)GR_Draw_Create_Color(r, g, b), (uint32_t)Draw_Alpha);
}

void GR_Draw_Set_Color4(int r, int g, int b, float alpha)
{
    Draw_Alpha = ConvertAlpha(alpha);
    GR_Draw_Set_Color3(r, g, b);
}

uint32_t GR_Draw_Get_Color() { return Draw_Color; }

uint32_t GR_Draw_Get_D3DColor() { return Draw_Color; }

int GR_Draw_Get_Color_Red() { return (int)(Draw_Color & 0xFF); }

int GR_Draw_Get_Color_Green() { return (int)(Draw_Color >> 8 & 0xFF); }

int GR_Draw_Get_Color_Blue() { return (int)(Draw_Color >> 16 & 0xFF); }

float GR_Draw_Get_Alpha() { return (float)Draw_Alpha * 0.003921569f; }

int ConvertAlpha(float alpha)
{
    // Written so that NaN falls to 0: no float-to-int conversion out of range.
    const float a = alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f;
    return (int)(a * 255.0f);
}

uint32_t GR_RGBA_To_D3DColor(int r, int g, int b, uint32_t a)
{
    return a << 24 | (uint32_t)(r & 0xFF) << 16 | (uint32_t)(g & 0xFF) << 8 | (uint32_t)(b & 0xFF);
}

uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }

uint32_t GR_D3DColor_Change_Alpha(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }

uint32_t GR_D3DColor_To_Color(uint32_t colour) { return colour; }

uint32_t GR_Color_Merge(uint32_t colour1, uint32_t colour2, float f) { return Color_Merge(colour1, colour2, f); }
