// The colour, blending and primitive drawing script functions: thin adapters over the draw
// colour and alpha, the colour conversions, the render-state setters, the 2D primitives and
// the user primitive of the rendering pipeline, plus pixel read-back and screen saving as PNG
// files in the save area.

#include "drawing/functions/ColourFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Colour.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "drawing/functions/DisplayFunctions.h"
#include "drawing/functions/GraphicFunctions.h"
#include "drawing/functions/ResourceSupport.h"
#include "gameloop/Run.h"
#include "gameplay/Path.h"
#include "render/Display.h"
#include "render/DrawColour.h"
#include "render/ImageCodec.h"
#include "render/Primitives.h"
#include "render/RenderStateApi.h"
#include "render/RenderTarget.h"
#include "rooms/GraphicsWindow.h"

#include <cstdint>
#include <iterator>

// Red lies in the low byte, green above it, blue above that: (255, 128, 0) gives 255 + 32768 + 0 =
// 33023, or 0x0080FF. Parts are added, not masked, so one above 255 carries into the next: red 256
// alone equals green 1.
int KZQSL_make_color_rgb(int red, int green, int blue)
{
    // Wrapping 32-bit arithmetic: no clamping, and no overflow trap for wild arguments.
    return (int32_t)((uint32_t)red + ((uint32_t)green << 8) + ((uint32_t)blue << 16));
}

// The script function draw_set_blend_mode goes through this too, so a change here reaches both
// scripts and direct callers.
void KZQSL_draw_set_blend_mode(int mode) { GR_D3D_Set_Blend(mode); }

namespace {

// ---- Argument readers of this family ----

float Float(RValue* args, int i) { return KZGetFloat(args, i); }

// Read as a signed integer and then cast, which keeps the bit pattern: -1 becomes 0xFFFFFFFF. The
// top byte is not masked off, so a callee may receive bits above the 24 of the colour.
uint32_t Colour(RValue* args, int i) { return (uint32_t)KZGetInt32(args, i); }

// The threshold is that of KZGetBool, not the above-0 test of Positive; exchanging the two would
// change how fractions between 0 and 1 may be taken.
bool Flag(RValue* args, int i) { return KZGetBool(args, i); }

// An outline flag that counts as set for any value above 0.
bool Positive(RValue* args, int i) { return KZGetReal(args, i) > 0.0; }

// Arguments read beyond the registered count: only those passed are read, a missing one is 0.
float OptionalFloat(RValue* args, int argc, int i) { return i < argc ? Float(args, i) : 0.0f; }

// The missing value 0 is also the colour black, so the callee cannot tell an absent colour from a
// black one.
uint32_t OptionalColour(RValue* args, int argc, int i) { return i < argc ? Colour(args, i) : 0; }

// ---- Screen and pixels ----

// Saves the rectangle (already clipped to the region) of the frame as an opaque PNG; nothing
// without a file name (an argument that is no string, already reported by its reader).
void SaveScreenRect(const char* name, int x, int y, int width, int height)
{
    // The size test also covers a window region that is still 0 wide or high, where there is
    // nothing to grab.
    if (!name || width <= 0 || height <= 0)
        return;
    // Passed by address, so the grab can change them. From there on only w and h describe the
    // buffer, not width and height.
    int32_t w = width, h = height;
    uint8_t* pixels = Graphics::GrabScreenRect(1, 1, x, y, &w, &h);
    if (!pixels)
        return;
    // Has to come before the write: otherwise the alpha left in the frame buffer by blending would
    // go into the file and make parts of the picture see-through.
    SetImageALPHA(pixels, w, h);
    WritePNG32(name, pixels, w, h);
    // The grabbed buffer belongs to this function and must go back through MemoryManager, not
    // delete or free. The returns above it leave nothing to release.
    MemoryManager::Free(pixels);
}

// Takes the full region from its origin, so it needs no clipping, unlike screen_save_part.
void F_ScreenSave(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    SaveScreenRect(name, 0, 0, GR_Window_Get_Region_Width(), GR_Window_Get_Region_Height());
}

// The rectangle is clipped before the grab, and a false answer from Resource_ClipRect means that
// no file is written. All arguments are read before that, whatever the outcome.
void F_ScreenSavePart(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2), width = KZGetInt32(args, 3), height = KZGetInt32(args, 4);
    if (Resource_ClipRect(x, y, width, height, GR_Window_Get_Region_Width(), GR_Window_Get_Region_Height()))
        SaveScreenRect(name, x, y, width, height);
}

// The frame-buffer word 0xAABBGGRR under a room point of the view being drawn.
uint32_t PixelUnder(RValue* args)
{
    // Filled in by the conversion below. It uses the view current at the moment of the call, so
    // the same room point can read a different pixel in another view.
    int wx = 0, wy = 0;
    GR_Window_View_Convert_World(Current_View, Float(args, 0), Float(args, 1), wx, wy);
    return GR_D3D_GetPixel(wx, wy);
}

// Drops the alpha byte so that the result can be compared with colours from make_color_rgb: an
// opaque red pixel 0xFF0000FF gives 255.
void F_DrawGetPixel(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, PixelUnder(args) & 0xFFFFFF);
}

// Keeps the alpha in the top byte, so the same opaque red pixel gives 4278190335 and does not
// equal the plain colour 255.
void F_DrawGetPixelExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, PixelUnder(args));
}

// ---- Colour state and colour values ----

void F_DrawSetColor(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_draw_set_colour(KZGetInt32(args, 0)); }

void F_DrawSetAlpha(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_draw_set_alpha(Float(args, 0)); }

// Masked to 24 bits for the same reason as draw_getpixel: the script gets back a plain colour
// without alpha.
void F_DrawGetColor(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Draw_Get_Color() & 0xFFFFFF);
}

// The alpha is held on a scale of 0 to 255 and scaled back to 0 to 1 here. A stored 128 gives
// about 0.502, so a script should not test the answer for equality with the fraction it set.
void F_DrawGetAlpha(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, (float)Draw_Alpha / 255.0f);
}

void F_MakeColorRGB(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Reading into locals fixes the order from left to right; inside a call's argument list C++
    // leaves the order of the reads open.
    const int red = KZGetInt32(args, 0), green = KZGetInt32(args, 1), blue = KZGetInt32(args, 2);
    Result_SetReal(result, KZQSL_make_color_rgb(red, green, blue));
}

// The three numbers go to the conversion unclamped, in the order hue, saturation, value.
void F_MakeColorHSV(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int hue = KZGetInt32(args, 0), saturation = KZGetInt32(args, 1), value = KZGetInt32(args, 2);
    Result_SetReal(result, Color_HSVToColor(Color_HSV(hue, saturation, value)));
}

// NOTE: div and rem truncate toward zero, so a negative colour gives channels of 0 or below.
void F_ColorGetRed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The colour 33023 (0x0080FF) gives 33023 % 256 = 255. A colour of -1 gives -1.
    Result_SetReal(result, KZGetInt32(args, 0) % 256);
}

void F_ColorGetGreen(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // For 33023 the division gives 128 and the remainder leaves it at 128. For -1 the division
    // already gives 0, so its green is 0 although its red is -1.
    Result_SetReal(result, KZGetInt32(args, 0) / 256 % 256);
}

void F_ColorGetBlue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The final remainder drops bits above the blue byte: 0x01800000 divided by 65536 is 384, and
    // 384 % 256 is 128.
    Result_SetReal(result, KZGetInt32(args, 0) / 65536 % 256);
}

// Hue, saturation and value each convert the whole colour and return one field, so reading all
// three costs three conversions.
void F_ColorGetHue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Color_ColorToHSV(Colour(args, 0)).h);
}

void F_ColorGetSaturation(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Color_ColorToHSV(Colour(args, 0)).s);
}

void F_ColorGetValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Color_ColorToHSV(Colour(args, 0)).v);
}

// The amount is the share between the two colours and is passed on unclamped; the health bar uses
// the same Color_Merge with 0.5 for its middle colour.
void F_MergeColor(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const uint32_t first = Colour(args, 0), second = Colour(args, 1);
    Result_SetReal(result, Color_Merge(first, second, Float(args, 2)));
}

// ---- Blending, alpha test and clearing ----

void F_DrawSetBlendMode(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_draw_set_blend_mode(KZGetInt32(args, 0)); }

void F_DrawSetBlendModeExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int source = KZGetInt32(args, 0), destination = KZGetInt32(args, 1);
    GR_D3D_Set_Blend_Ext(source, destination);
}

// Sets the four channels together: a script that wants to switch off one must also pass the wanted
// state of the other three.
void F_DrawSetColorWriteEnable(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const bool red = Flag(args, 0), green = Flag(args, 1), blue = Flag(args, 2), alpha = Flag(args, 3);
    GR_D3D_Set_Colour_Write_Enable(red, green, blue, alpha);
}

void F_DrawSetAlphaTest(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_D3D_Set_Alpha_Test_Enable(Flag(args, 0)); }

void F_DrawSetAlphaTestRefValue(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_D3D_Set_Alpha_Test_Ref((uint32_t)KZGetInt32(args, 0));
}

void F_DrawGetAlphaTest(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_D3D_Get_Alpha_Test_Enable() ? 1.0 : 0.0);
}

void F_DrawGetAlphaTestRefValue(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_D3D_Get_Alpha_Test_Ref());
}

// The top byte is forced to 0xFF, so the clear is opaque whatever the script's colour holds there:
// 255 becomes 0xFF0000FF. draw_clear_alpha is the way to clear to another alpha.
void F_DrawClear(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Draw_Clear(Colour(args, 0) | 0xFF000000); }

void F_DrawClearAlpha(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The colour goes on without the forced top byte of draw_clear, because the alpha travels as
    // its own argument.
    const uint32_t colour = Colour(args, 0);
    GR_Draw_Clear_Alpha(colour, Float(args, 1));
}

// ---- Primitives in the draw colour ----

// The first n arguments as floats.
template <int N>
void Floats(RValue* args, float (&out)[N])
{
    // N is taken from the caller's array, so the size in its declaration decides how many
    // arguments are read, starting at 0. It must not exceed the registered count, as argc is not
    // looked at. Arguments after these are read singly from index N: float a[4] is followed by
    // index 4.
    for (int i = 0; i < N; ++i)
        out[i] = Float(args, i);
}

void F_DrawPoint(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[2];
    Floats(args, a);
    KZQSL_draw_point(a[0], a[1]);
}

void F_DrawLine(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Line(a[0], a[1], a[2], a[3]);
}

void F_DrawLineWidth(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[5];
    Floats(args, a);
    GR_Draw_Line_Width(a[0], a[1], a[2], a[3], a[4]);
}

void F_DrawRectangle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    KZQSL_draw_rectangle(a[0], a[1], a[2], a[3], Flag(args, 4));
}

// Corner radii of the rounded rectangles without their own.
constexpr float kRoundRectRadius = 10.0f;

// Both radii are the fixed 10 units, which leaves argument 4 free for the outline flag; in
// draw_roundrect_ext that place holds the first radius.
void F_DrawRoundRect(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_RoundRect(a[0], a[1], a[2], a[3], kRoundRectRadius, kRoundRectRadius, Flag(args, 4));
}

// Registered with five arguments, reads seven: the radii first, then the corners.
void F_DrawRoundRect_EXT(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // Arguments 0 to 3 are the corners, 4 and 5 the radii, 6 the outline flag. A call with just
    // the registered five gives rx alone, with ry 0 and no outline, so argument 4 is never taken
    // as the flag.
    const float rx = OptionalFloat(args, argc, 4), ry = OptionalFloat(args, argc, 5);
    float a[4];
    Floats(args, a);
    const bool outline = argc > 6 && Positive(args, 6);
    GR_Draw_RoundRect(a[0], a[1], a[2], a[3], rx, ry, outline);
}

void F_DrawTriangle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[6];
    Floats(args, a);
    // The outline is read with Positive, as in draw_roundrect_ext, so 0.25 already counts as set.
    // The other shapes use Flag.
    GR_Draw_Triangle(a[0], a[1], a[2], a[3], a[4], a[5], Positive(args, 6));
}

void F_DrawCircle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[3];
    Floats(args, a);
    GR_Draw_Circle(a[0], a[1], a[2], Flag(args, 3));
}

void F_DrawEllipse(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Ellipse(a[0], a[1], a[2], a[3], Flag(args, 4));
}

void F_DrawArrow(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[5];
    Floats(args, a);
    GR_Draw_Arrow(a[0], a[1], a[2], a[3], a[4]);
}

void F_DrawButton(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Button(a[0], a[1], a[2], a[3], Flag(args, 4));
}

// Eleven arguments in four groups: five floats, three colours, the direction and two flags. The
// order of the groups is fixed by the indexes, so a new argument in the middle would shift all the
// later ones.
void F_DrawHealthbar(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[5];
    Floats(args, a);
    const uint32_t back = Colour(args, 5), low = Colour(args, 6), high = Colour(args, 7);
    const int direction = KZGetInt32(args, 8);
    const bool showBack = Flag(args, 9), showBorder = Flag(args, 10);
    // The script names only the colours for low and high; the one between them is mixed half and
    // half here, because the primitive wants three.
    GR_Draw_Healthbar(a[0], a[1], a[2], a[3], a[4], back, low, Color_Merge(low, high, 0.5f), high, direction, showBack,
                      showBorder);
}

void F_DrawPath(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int path = KZGetInt32(args, 0);
    const float x = Float(args, 1), y = Float(args, 2);
    const bool absolute = Flag(args, 3);
    // The test has to stay ahead of the drawing: Path_Data's answer is used below without a null
    // check.
    if (!Path_Exists(path)) {
        Error_Show_Action("Trying to drawn non-existing path.", false);
        return;
    }
    // With absolute set, the x and y passed by the script are ignored and the path is drawn with
    // an offset of 0, 0.
    if (absolute)
        Path_Data(path)->Draw(0.0f, 0.0f, true);
    else
        Path_Data(path)->Draw(x, y, false);
}

// ---- Primitives with their own colours ----

void F_DrawPointExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The colour is read after the coordinates and handed over with the call, so this function
    // does not set the draw colour itself.
    float a[2];
    Floats(args, a);
    KZQSL_draw_point_ext(a[0], a[1], Colour(args, 2));
}

void F_DrawLineExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Line_Ext(a[0], a[1], a[2], a[3], Colour(args, 4), Colour(args, 5));
}

void F_DrawLineWidthExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[5];
    Floats(args, a);
    GR_Draw_Line_Width_Ext(a[0], a[1], a[2], a[3], a[4], Colour(args, 5), Colour(args, 6));
}

// Four colours at indexes 4 to 7 are passed on in the script's order, one for each corner; the
// outline flag comes last at 8.
void F_DrawRectangleExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Rectangle_Ext(a[0], a[1], a[2], a[3], Colour(args, 4), Colour(args, 5), Colour(args, 6), Colour(args, 7),
                          Flag(args, 8));
}

// The colours sit at 4 and 5, where draw_roundrect_colour_ext expects the radii, so the argument
// lists of the two are not interchangeable even though both are registered with seven.
void F_DrawRoundRectColour(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_RoundRect_Ext(a[0], a[1], a[2], a[3], kRoundRectRadius, kRoundRectRadius, Colour(args, 4), Colour(args, 5),
                          Flag(args, 6));
}

// Registered with seven arguments, reads nine: the radii first, then the corners.
void F_DrawRoundRectColour_EXT(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // Arguments 4 and 5 are the radii, 6 and 7 the centre and edge colours, 8 the outline flag.
    // With the registered seven the edge is 0, which is black, and there is no outline.
    const float rx = OptionalFloat(args, argc, 4), ry = OptionalFloat(args, argc, 5);
    float a[4];
    Floats(args, a);
    const uint32_t centre = OptionalColour(args, argc, 6), edge = OptionalColour(args, argc, 7);
    // argc is tested first, so the flag is never read when it was not passed. It is read with
    // Flag, unlike the one in draw_roundrect_ext.
    const bool outline = argc > 8 && Flag(args, 8);
    GR_Draw_RoundRect_Ext(a[0], a[1], a[2], a[3], rx, ry, centre, edge, outline);
}

// Six floats for three points, then one colour for each point and the flag: ten arguments,
// matching the registered count.
void F_DrawTriangleExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[6];
    Floats(args, a);
    GR_Draw_Triangle_Ext(a[0], a[1], a[2], a[3], a[4], a[5], Colour(args, 6), Colour(args, 7), Colour(args, 8),
                         Flag(args, 9));
}

void F_DrawCircleExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[3];
    Floats(args, a);
    GR_Draw_Circle_Ext(a[0], a[1], a[2], Colour(args, 3), Colour(args, 4), Flag(args, 5));
}

void F_DrawEllipseExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Ellipse_Ext(a[0], a[1], a[2], a[3], Colour(args, 4), Colour(args, 5), Flag(args, 6));
}

// ---- User primitives and circle precision ----

void F_DrawSetCirclePrecision(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_Draw_Circle_Precision(KZGetInt32(args, 0));
}

// Starts the user primitive that the draw_vertex functions add to and draw_primitive_end closes;
// nothing in these adapters checks that order. The -1 fills the place where the textured variant
// passes its texture.
void F_DrawPrimitiveBegin(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Draw_Primitive_Begin(KZGetInt32(args, 0), -1); }

void F_DrawPrimitiveBeginTexture(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int kind = KZGetInt32(args, 0);
    // The texture may arrive as a pointer or as an integer, so it must not be read with
    // KZGetInt32, which would cut a 64-bit pointer.
    GR_Draw_Primitive_Begin(kind, KZGetPtrOrInt(args, 1));
}

void F_DrawPrimitiveEnd(RValue&, CInstance*, CInstance*, int, RValue*) { GR_Draw_Primitive_End(); }

// Passes a position only; colour, alpha and texture coordinates are left for GR_Draw_Vertex to
// settle.
void F_DrawVertex(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[2];
    Floats(args, a);
    GR_Draw_Vertex(a[0], a[1]);
}

// The colour and its alpha are separate arguments, the alpha a float at index 3, so the colour's
// top byte is not where the script sets transparency.
void F_DrawVertexColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[2];
    Floats(args, a);
    GR_Draw_Vertex_Color(a[0], a[1], Colour(args, 2), Float(args, 3));
}

void F_DrawVertexTexture(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Vertex_Texture(a[0], a[1], a[2], a[3]);
}

// Joins the other two layouts: position and texture coordinates first, then colour at 4 and alpha
// at 5.
void F_DrawVertexTextureColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    float a[4];
    Floats(args, a);
    GR_Draw_Vertex_Texture_Color(a[0], a[1], a[2], a[3], Colour(args, 4), Float(args, 5));
}

// Each name spelt with color has a twin spelt with colour that shares its function and count, so a
// change to one row must be made to both. The count is what the function may read without looking
// at argc; anything past it, as in draw_roundrect_ext, needs an argc test first.
const SFunctionEntry s_colourFunctions[] = {
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},

    {"draw_set_color", F_DrawSetColor, 1},
    {"draw_set_colour", F_DrawSetColor, 1},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_color", F_DrawGetColor, 0},
    {"draw_get_colour", F_DrawGetColor, 0},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"make_color", F_MakeColorRGB, 3},
    {"make_colour", F_MakeColorRGB, 3},
    {"make_color_rgb", F_MakeColorRGB, 3},
    {"make_colour_rgb", F_MakeColorRGB, 3},
    {"make_color_hsv", F_MakeColorHSV, 3},
    {"make_colour_hsv", F_MakeColorHSV, 3},
    {"color_get_red", F_ColorGetRed, 1},
    {"colour_get_red", F_ColorGetRed, 1},
    {"color_get_green", F_ColorGetGreen, 1},
    {"colour_get_green", F_ColorGetGreen, 1},
    {"color_get_blue", F_ColorGetBlue, 1},
    {"colour_get_blue", F_ColorGetBlue, 1},
    {"color_get_hue", F_ColorGetHue, 1},
    {"colour_get_hue", F_ColorGetHue, 1},
    {"color_get_saturation", F_ColorGetSaturation, 1},
    {"colour_get_saturation", F_ColorGetSaturation, 1},
    {"color_get_value", F_ColorGetValue, 1},
    {"colour_get_value", F_ColorGetValue, 1},
    {"merge_color", F_MergeColor, 3},
    {"merge_colour", F_MergeColor, 3},

    {"draw_set_blend_mode", F_DrawSetBlendMode, 1, true},
    {"draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2, true},
    {"draw_set_color_write_enable", F_DrawSetColorWriteEnable, 4, true},
    {"draw_set_colour_write_enable", F_DrawSetColorWriteEnable, 4, true},
    {"draw_set_alpha_test", F_DrawSetAlphaTest, 1},
    {"draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRefValue, 1},
    {"draw_get_alpha_test", F_DrawGetAlphaTest, 0},
    {"draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRefValue, 0},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},

    {"draw_point", F_DrawPoint, 2},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRect_EXT, 5},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_path", F_DrawPath, 4},

    {"draw_point_color", F_DrawPointExt, 3, true},
    {"draw_point_colour", F_DrawPointExt, 3, true},
    {"draw_line_color", F_DrawLineExt, 6, true},
    {"draw_line_colour", F_DrawLineExt, 6, true},
    {"draw_line_width_color", F_DrawLineWidthExt, 7, true},
    {"draw_line_width_colour", F_DrawLineWidthExt, 7, true},
    {"draw_rectangle_color", F_DrawRectangleExt, 9, true},
    {"draw_rectangle_colour", F_DrawRectangleExt, 9, true},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7, true},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7, true},
    {"draw_roundrect_color_ext", F_DrawRoundRectColour_EXT, 7, true},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColour_EXT, 7, true},
    {"draw_triangle_color", F_DrawTriangleExt, 10, true},
    {"draw_triangle_colour", F_DrawTriangleExt, 10, true},
    {"draw_circle_color", F_DrawCircleExt, 6, true},
    {"draw_circle_colour", F_DrawCircleExt, 6, true},
    {"draw_ellipse_color", F_DrawEllipseExt, 7, true},
    {"draw_ellipse_colour", F_DrawEllipseExt, 7, true},

    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1, true},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1, true},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2, true},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0, true},
    {"draw_vertex", F_DrawVertex, 2, true},
    {"draw_vertex_color", F_DrawVertexColor, 4, true},
    {"draw_vertex_colour", F_DrawVertexColor, 4, true},
    {"draw_vertex_texture", F_DrawVertexTexture, 4, true},
    {"draw_vertex_texture_color", F_DrawVertexTextureColor, 6, true},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColor, 6, true},
};

} // namespace

// Makes the whole family known to the script engine in one call; until then none of these names is
// registered by this table.
void InitColourFunctions() { Family_Register(s_colourFunctions, std::size(s_colourFunctions)); }
