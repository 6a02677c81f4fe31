// The display and window script functions: thin adapters over the display answers of the
// rendering back end, the window layer of the rooms (caption, colour, size limits, view
// conversions of the pointer) and the platform's window services (full screen, cursor,
// position, size, screens). Display mode requests are accepted without effect on this platform
// and several window options are empty. The three vector-sprite antialiasing names are a group
// of their own, registered last of the graphic family.

#include "drawing/functions/DisplayFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/ValueArray.h"
#include "drawing/functions/ArrayResult.h"
#include "drawing/functions/GraphicFunctions.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "platform/WindowServices.h"
#include "render/Display.h"
#include "render/Surface.h"
#include "rooms/GraphicsWindow.h"
#include "services/PlatformHooks.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

// The switch and the level are separate: draw_enable_swf_aa changes only the flag,
// draw_set_swf_aa_level only the scale. Setting a level does not turn the antialiasing on.
bool g_SWF_AA = false;
// Stays between 0 and 1 when set through the script function, which clamps it.
float g_AA_extrascale = 1.0f;

// The same call as the script function window_set_caption makes, for callers that already have the
// text and need no argument reading.
void KZQSL_window_set_caption(const char* text) { GR_Window_Set_Caption(text, false); }

// Makes an image fully opaque in place. The buffer must hold width * height pixels of four bytes
// each without padding between rows; the colour bytes are not touched.
void SetImageALPHA(uint8_t* pixels, int width, int height)
{
    // A negative size must stop here: cast to size_t below, it would become an enormous count and
    // the loop would run far past the buffer.
    if (width <= 0 || height <= 0)
        return;
    // Each factor is widened before multiplying, because the product may not fit an int: 50000 *
    // 50000 is 2500000000. In a 2 x 2 image the count is 4 and the bytes written are 3, 7, 11 and
    // 15.
    const size_t count = (size_t)width * (size_t)height;
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = 255;
}

// Exchanges the first and third byte of each pixel in place; green and alpha stay where they are.
// The exchange is its own inverse, so a second call restores the old order, and the function must
// run exactly once per conversion.
void ImageBGRAtoRGBA(uint8_t* pixels, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t count = (size_t)width * (size_t)height;
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

namespace {

// The window-visible flag: nothing in this family changes it.
constexpr bool kWindowVisible = true;

// A display mode change: the platform's answer is the result, then the graphics are reset at
// once (every surface freed).
void ResetAfterModeChange(RValue& result, bool answer)
{
    // The reset follows whether the answer was yes or no, so a refused request frees the surfaces
    // too. The script has to create them again after any of the display_set calls that come
    // through here.
    Result_SetReal(result, answer ? 1.0 : 0.0);
    GR_D3D_Reset();
}

// ---- Display ----

void F_DisplayGetWidth(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, Graphics_DisplayWidth());
}

void F_DisplayGetHeight(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, Graphics_DisplayHeight());
}

void F_DisplayGetColordepth(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DisplayColorDepth());
}

void F_DisplayGetFrequency(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DisplayFrequency());
}

void F_DisplayGetOrientation(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GetOrientation());
}

void F_DisplaySetSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Read in separate declarations, so the width is read before the height. As arguments of one
    // call their order of evaluation would be unspecified.
    const int width = KZGetInt32(args, 0), height = KZGetInt32(args, 1);
    ResetAfterModeChange(result, DisplaySetSize(width, height));
}

void F_DisplaySetColordepth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ResetAfterModeChange(result, DisplaySetColorDepth(KZGetInt32(args, 0)));
}

void F_DisplaySetFrequency(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    ResetAfterModeChange(result, DisplaySetFrequency(KZGetInt32(args, 0)));
}

void F_DisplaySetAll(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int width = KZGetInt32(args, 0), height = KZGetInt32(args, 1);
    // The script gives the frequency before the depth, while the platform call takes the depth
    // first. So display_set_all(1920, 1080, 60, 32) becomes DisplaySet(1920, 1080, 32, 60). Keep
    // the names in step when editing this.
    const int frequency = KZGetInt32(args, 2), depth = KZGetInt32(args, 3);
    ResetAfterModeChange(result, DisplaySet(width, height, depth, frequency));
}

void F_DisplayTestAll(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int width = KZGetInt32(args, 0), height = KZGetInt32(args, 1);
    const int frequency = KZGetInt32(args, 2), depth = KZGetInt32(args, 3);
    // Only asks: unlike F_DisplaySetAll there is no reset, so surfaces survive the test. The same
    // exchange of depth and frequency applies.
    Result_SetReal(result, DisplayTest(width, height, depth, frequency) ? 1.0 : 0.0);
}

// Registered with one argument: the vsync flag is read only when it was passed (else off).
void F_DisplayReset(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // Called without arguments, this selects 0 samples. Both settings are stored before the reset
    // is requested, so they are in place when it runs.
    Graphics::SetMultiSample(argc > 0 ? KZGetInt32(args, 0) : 0);
    Graphics::SetVSync(argc > 1 && KZGetBool(args, 1));
    // The frame loop resets the graphics before the next frame.
    g_DoReset = 1;
}

void F_DisplayMouseGetX(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DisplayGetMouseX());
}

void F_DisplayMouseGetY(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DisplayGetMouseY());
}

void F_DisplayMouseSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int x = KZGetInt32(args, 0), y = KZGetInt32(args, 1);
    DisplaySetMouse(x, y);
}

void F_DrawEnableDrawEvent(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Only sets the flag; nothing is drawn or skipped by this call itself.
    Draw_Automatic = KZGetBool(args, 0);
}


// ---- Vector-sprite antialiasing ----

void F_DrawEnableSWFAA(RValue&, CInstance*, CInstance*, int, RValue* args) { g_SWF_AA = KZGetBool(args, 0); }

void F_DrawSetSWFAAlevel(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float level = KZGetFloat(args, 0);
    // Clamps to 0..1: 1.7 gives 1, -0.2 gives 0 and 0.25 stays. A NaN fails both comparisons and
    // ends as 0.
    g_AA_extrascale = level > 1.0f ? 1.0f : (level > 0.0f ? level : 0.0f);
}

void F_DrawGetSWFAAlevel(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Answers the clamped value, which may differ from what the script set: after setting 3 it
    // reads 1.
    Result_SetReal(result, g_AA_extrascale);
}

// ---- Options without effect here ----

// Setters that change nothing; getters that always answer 0 (the other systems' display
// options, the window's border, icons, stay-on-top and sizing).
void F_Ignore(RValue&, CInstance*, CInstance*, int, RValue*) {}

void F_Zero(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_WindowGetVisible(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Constantly 1: window_set_visible is registered to F_Ignore, so a script that hides the
    // window still reads it as visible.
    Result_SetReal(result, kWindowVisible ? 1.0 : 0.0);
}

// ---- Window ----

void F_WindowSetFullscreen(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_Window_Set_FullScreen(KZGetBool(args, 0));
}

void F_WindowGetFullscreen(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Get_FullScreen() ? 1.0 : 0.0);
}

void F_WindowSetCaption(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The text is passed on without a null check here, unlike the getter below, which replaces a
    // missing caption.
    GR_Window_Set_Caption(KZGetString(args, 0), false);
}

void F_WindowGetCaption(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    const char* caption = GR_Window_Get_Caption();
    // With no caption set the script still gets a string, the empty one, and need not test for
    // another type.
    KZCreateString(&result, caption ? caption : "");
}

void F_WindowSetCursor(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Window_Set_Cursor(KZGetInt32(args, 0)); }

void F_WindowGetCursor(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Get_Cursor());
}

void F_WindowSetColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The bits are passed on as an unsigned colour; the value is neither masked nor clamped here.
    GR_Window_Set_Color((uint32_t)KZGetInt32(args, 0));
}

void F_WindowGetColor(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Get_Color());
}

// Each of the four size limits is set on its own. Nothing here compares a minimum with its
// maximum.
void F_WindowSetMinWidth(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Window_Set_Min_Width(KZGetInt32(args, 0)); }

void F_WindowSetMaxWidth(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Window_Set_Max_Width(KZGetInt32(args, 0)); }

void F_WindowSetMinHeight(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_Window_Set_Min_Height(KZGetInt32(args, 0));
}

void F_WindowSetMaxHeight(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_Window_Set_Max_Height(KZGetInt32(args, 0));
}

void F_WindowSetPosition(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int x = KZGetInt32(args, 0), y = KZGetInt32(args, 1);
    GR_Window_Set_Position(x, y);
}

void F_WindowSetSize(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Read as 64-bit numbers so that the size check sees the real request. Cast to int first,
    // 4294967936 would turn into 640 and look like an ordinary width.
    const int64_t width = KZGetInt64(args, 0), height = KZGetInt64(args, 1);
    // The name tells the check which script function is asking. If it refuses, the window keeps
    // its size; the casts below run only for accepted sizes.
    if (GR_Target_Size_Check("window_set_size", width, height))
        GR_Window_Set_Size((int)width, (int)height);
}

void F_WindowSetRectangle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int x = KZGetInt32(args, 0), y = KZGetInt32(args, 1);
    const int64_t width = KZGetInt64(args, 2), height = KZGetInt64(args, 3);
    // Refusing the size also drops the move: position and size are applied by one call or not at
    // all.
    if (GR_Target_Size_Check("window_set_rectangle", width, height))
        GR_Window_Set_Rectangle(x, y, (int)width, (int)height);
}

void F_WindowCenter(RValue&, CInstance*, CInstance*, int, RValue*) { GR_Window_Center(); }

void F_WindowGetX(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, GR_Window_Get_X()); }

void F_WindowGetY(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, GR_Window_Get_Y()); }

void F_WindowGetWidth(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The window's own size, as opposed to display_get_width, which asks for the display's.
    Result_SetReal(result, GR_Window_Get_Width());
}

void F_WindowGetHeight(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Get_Height());
}

// For every display eight reals: the part of the rectangle on it, then the display itself.
void F_DisplayGetVisibleRects(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int x1 = KZDoubleToInt32(KZGetReal(args, 0)), y1 = KZDoubleToInt32(KZGetReal(args, 1));
    const int x2 = KZDoubleToInt32(KZGetReal(args, 2)), y2 = KZDoubleToInt32(KZGetReal(args, 3));
    // Starts as null so that a call that delivers no block can be recognised below. The block that
    // comes back belongs to this function, which frees it at the end.
    double* rects = nullptr;
    const int count = GR_Display_Get_Visible_Rects(x1, y1, x2, y2, &rects);
    // The result is made an array before the loop, so the script gets an empty array, not an
    // undefined value, when there are no rectangles.
    CreateArray(result, 0);
    // The last cell first: the row grows once to its whole length.
    for (int i = rects ? count * 8 - 1 : -1; i >= 0; --i)
        if (RValue* cell = ARRAY_LVAL_RValue(&result, i))
            RV_SetReal(cell, rects[i]);
    // Paired with an allocation on the C heap, so it must stay free and not become delete. A null
    // pointer is allowed here and does nothing.
    free(rects);
}

void F_WindowMouseGetX(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Mouse_Get_X());
}

void F_WindowMouseGetY(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Mouse_Get_Y());
}

void F_WindowMouseSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int x = KZGetInt32(args, 0), y = KZGetInt32(args, 1);
    // Takes window coordinates; display_mouse_set goes through DisplaySetMouse instead.
    GR_Window_Mouse_Set(x, y);
}

void F_WindowViewMouseGetX(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The argument picks the view whose coordinates are wanted; the number is passed on without a
    // range check here.
    Result_SetReal(result, GR_Window_View_Mouse_Get_X(KZGetInt32(args, 0)));
}

void F_WindowViewMouseGetY(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Window_View_Mouse_Get_Y(KZGetInt32(args, 0)));
}

void F_WindowViewsMouseGetX(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The views form takes no script argument: the 0 is supplied here, and the window layer does
    // the choosing.
    Result_SetReal(result, GR_Window_Views_Mouse_Get_X(0));
}

void F_WindowViewsMouseGetY(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GR_Window_Views_Mouse_Get_Y(0));
}

// The setters under F_Zero and those under F_Ignore both change nothing, but the first set the
// result to 0 while the second leave it alone. The argument counts are still those a script
// passes. An option that gains an effect needs only its handler replaced in the row; the color and
// colour pairs must be changed together.
const SFunctionEntry s_displayFunctions[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_colordepth", F_DisplayGetColordepth, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0},
    {"display_set_size", F_DisplaySetSize, 2, true},
    {"display_set_colordepth", F_DisplaySetColordepth, 1, true},
    {"display_set_frequency", F_DisplaySetFrequency, 1, true},
    {"display_set_all", F_DisplaySetAll, 4, true},
    {"display_test_all", F_DisplayTestAll, 4, true},
    {"display_reset", F_DisplayReset, 1, true},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1},
    {"display_get_windows_vertex_buffer_method", F_Zero, 0},
    {"display_get_windows_alternate_sync", F_Zero, 0},
    {"display_set_windows_vertex_buffer_method", F_Zero, 1},
    {"display_set_windows_alternate_sync", F_Zero, 1},
    {"display_set_ui_visibility", F_Zero, 1},

    {"window_set_visible", F_Ignore, 1},
    {"window_set_showborder", F_Ignore, 1},
    {"window_set_showicons", F_Ignore, 1},
    {"window_set_stayontop", F_Ignore, 1},
    {"window_set_sizeable", F_Ignore, 1},
    {"window_get_visible", F_WindowGetVisible, 0},
    {"window_get_showborder", F_Zero, 0},
    {"window_get_showicons", F_Zero, 0},
    {"window_get_stayontop", F_Zero, 0},
    {"window_get_sizeable", F_Zero, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_color", F_WindowSetColor, 1},
    {"window_set_colour", F_WindowSetColor, 1},
    {"window_get_color", F_WindowGetColor, 0},
    {"window_get_colour", F_WindowGetColor, 0},
    {"window_set_min_width", F_WindowSetMinWidth, 1},
    {"window_set_max_width", F_WindowSetMaxWidth, 1},
    {"window_set_min_height", F_WindowSetMinHeight, 1},
    {"window_set_max_height", F_WindowSetMaxHeight, 1},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_default", F_Ignore, 0},
    {"window_get_x", F_WindowGetX, 0},
    {"window_get_y", F_WindowGetY, 0},
    {"window_get_width", F_WindowGetWidth, 0},
    {"window_get_height", F_WindowGetHeight, 0},
    {"window_get_visible_rects", F_DisplayGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowMouseGetX, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_view_mouse_set", F_Ignore, 3},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_views_mouse_set", F_Ignore, 2},
};

// Kept apart from the table above so that these names can be registered at a different moment,
// through InitDisplayAAFunctions.
const SFunctionEntry s_antialiasFunctions[] = {
    {"draw_enable_swf_aa", F_DrawEnableSWFAA, 1, true},
    {"draw_set_swf_aa_level", F_DrawSetSWFAAlevel, 1, true},
    {"draw_get_swf_aa_level", F_DrawGetSWFAAlevel, 0, true},
};

} // namespace

// std::size takes the count from the array, so a new row is registered without touching this line.
void InitDisplayFunctions() { Family_Register(s_displayFunctions, std::size(s_displayFunctions)); }

// A separate entry point: calling InitDisplayFunctions alone does not make the three antialiasing
// names known to scripts.
void InitDisplayAAFunctions() { Family_Register(s_antialiasFunctions, std::size(s_antialiasFunctions)); }
