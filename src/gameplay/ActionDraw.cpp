// The CD, cursor, web page, window and drawing actions. The audio-CD services are empty on this
// platform (a drive that plays nothing), and so is opening a web page. The drawing actions
// draw in the current draw colour, alpha and font unless they name colours; the relative flag
// moves every coordinate they are given by self's position.

#include "gameplay/ActionSupport.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Support.h"
#include "drawing/functions/SpriteArgs.h"
#include "gameloop/Command.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "gameplay/DialogSupport.h"
#include "particles/Effects.h"
#include "platform/Shell.h"
#include "platform/SupportFile.h"
#include "platform/WindowServices.h"
#include "render/DrawColour.h"
#include "assets/GraphicsText.h"
#include "render/Primitives.h"
#include "rooms/Room.h"

#include <iterator>

namespace {

// The sprite and background actions pass this colour with a fixed 1.0f instead of reading the
// current draw colour, so action_color has no part in what they pass.
constexpr uint32_t WHITE = 0xFFFFFF;
// Separation and wrap width that mean the font's own line height and no wrapping.
constexpr int TEXT_DEFAULT = -1;
// GR_Window_Set_Cursor: the normal pointer, or none.
constexpr int CURSOR_SHOWN = 0, CURSOR_NONE = -1;
// action_fullscreen: 1 windowed, 2 full screen, anything else switches.
constexpr int FULLSCREEN_OFF = 1, FULLSCREEN_ON = 2;

// The first four arguments as the corners of a box, moved by the relative flag.
struct SBox {
    // The corners stay in argument order and are not sorted, so x1 may be greater than x2. The
    // line and arrow actions use the same struct for their two ends, where swapping them would
    // turn the arrow round.
    float x1, y1, x2, y2;
};
// Both corners get the same offset, so a relative box keeps its size: with self at (100, 50), the
// arguments 0, 0, 32, 16 become 100, 50, 132, 66. Callers read their own further arguments from
// index 4 on.
SBox BoxArgs(const CInstance* self, const RValue* args)
{
    // Braced initialisers are evaluated left to right, so arguments 0 to 3 are converted in order;
    // the arguments of an ordinary call would have no such guarantee.
    SBox box{KZGetFloat(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3)};
    // Action_Relative changes the pair it is given in place, hence one call for each corner.
    Action_Relative(self, box.x1, box.y1);
    Action_Relative(self, box.x2, box.y2);
    return box;
}

void F_ActionCdPlay(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Reading into locals first fixes the order in which the two arguments are converted.
    const int first = KZGetInt32(args, 0);
    const int last = KZGetInt32(args, 1);
    CD_Play(first, last);
}

void F_ActionCdStop(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Stop(); }

void F_ActionCdPause(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Pause(); }

void F_ActionCdResume(RValue&, CInstance*, CInstance*, int, RValue*) { CD_Resume(); }

void F_ActionCdPresent(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, CD_Present() ? 1.0 : 0.0);
}

void F_ActionCdPlaying(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, CD_Playing() ? 1.0 : 0.0);
}

void F_ActionSetCursor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The sprite and the pointer are set independently: choosing a sprite does not hide the system
    // pointer, which depends on the second argument alone.
    Cursor_Sprite = KZGetInt32(args, 0);
    option_showcursor = Action_Positive(args, 1);
    GR_Window_Set_Cursor(option_showcursor ? CURSOR_SHOWN : CURSOR_NONE);
}

void F_ActionWebpage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The text can be null, in which case nothing is launched and the message below is shown, just
    // as when the launch fails.
    const char* address = RV_Text(&args[0]);
    bool opened = false;
    if (address) {
        // The folder string belongs to this function, which frees it after the launch. The empty
        // literal stands in only for the call, so Free gets the original pointer and never the
        // literal.
        char* folder = GetCurrentDir();
        opened = File_ShellExecute(address, "", folder ? folder : "");
        MemoryManager::Free(folder);
    }
    if (!opened)
        Error_Show_Action("Failed to open the webpage.", false);
}

// A negative subimage draws self's current image.
void F_ActionDrawSprite(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    // This needs self because a negative subimage is resolved from the instance, so it has to be
    // read here and not passed on as a plain number.
    const int frame = SpriteArg_SubImage(args, 3, self);
    // The arguments have already been converted at this point, so a missing sprite skips only the
    // offset and the drawing.
    if (!sprite) {
        Error_Show_Action("Trying to draw a non-existing sprite.", false);
        return;
    }
    Action_Relative(self, x, y);
    sprite->Draw(frame, x, y, 1.0f, 1.0f, 0.0f, WHITE, 1.0f);
}

void F_ActionDrawBackground(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    CBackground* background = Background_Data(KZGetInt32(args, 0));
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    // One argument governs both directions: it is passed twice to DrawTiled below, so this action
    // cannot tile along a single axis.
    const bool tiled = Action_Positive(args, 3);
    if (!background) {
        Error_Show_Action("Trying to draw a non-existing background.", false);
        return;
    }
    Action_Relative(self, x, y);
    // With no running room the area is 0 by 0 rather than a read through a null pointer.
    const float width = Run_Room ? (float)Run_Room->m_width : 0.0f;
    const float height = Run_Room ? (float)Run_Room->m_height : 0.0f;
    background->DrawTiled(x, y, 1.0f, 1.0f, tiled, tiled, 0.0f, 0.0f, width, height, WHITE, 1.0f);
}

void F_ActionDrawText(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    // The holder lives until the function returns, so the pointer from get() stays usable for the
    // whole draw call.
    CDialogText text(&args[0]);
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    Action_Relative(self, x, y);
    GR_Text_Draw(x, y, text.get(), TEXT_DEFAULT, TEXT_DEFAULT);
}

void F_ActionDrawTextTransformed(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int32_t size = 0;
    // The returned buffer is owned here and must be freed on every path out; a return added before
    // the last line would leak it.
    char* text = StringEdit_ValueText(&args[0], &size);
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    const float xscale = KZGetFloat(args, 3), yscale = KZGetFloat(args, 4), angle = KZGetFloat(args, 5);
    Action_Relative(self, x, y);
    // A null text is drawn as an empty string. The position follows the relative flag, but the
    // scales and the angle are used as given.
    GR_Text_Draw_Transformed(x, y, text ? text : "", TEXT_DEFAULT, TEXT_DEFAULT, xscale, yscale, angle);
    MemoryManager::Free(text);
}

void F_ActionDrawRectangle(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    // The fifth argument goes through Action_Positive here and through KZGetBool in the ellipse
    // action, so the two conversions should not be merged without comparing them.
    KZQSL_draw_rectangle(b.x1, b.y1, b.x2, b.y2, Action_Positive(args, 4));
}

// Colour 1 on the left, colour 2 on the right.
void F_ActionDrawGradientHor(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    const uint32_t c1 = (uint32_t)KZGetInt32(args, 4), c2 = (uint32_t)KZGetInt32(args, 5);
    // The colours go round the corners from the top left: c1, c2, c2, c1 puts c1 on both left
    // corners and c2 on both right ones.
    GR_Draw_Rectangle_Ext(b.x1, b.y1, b.x2, b.y2, c1, c2, c2, c1, false);
}

// Colour 1 at the top, colour 2 at the bottom.
void F_ActionDrawGradientVert(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    const uint32_t c1 = (uint32_t)KZGetInt32(args, 4), c2 = (uint32_t)KZGetInt32(args, 5);
    // In the same corner order, c1, c1, c2, c2 gives the two top corners c1 and the two bottom
    // ones c2.
    GR_Draw_Rectangle_Ext(b.x1, b.y1, b.x2, b.y2, c1, c1, c2, c2, false);
}

void F_ActionDrawEllipse(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    GR_Draw_Ellipse(b.x1, b.y1, b.x2, b.y2, KZGetBool(args, 4));
}

// Colour 1 in the centre, colour 2 at the edge.
void F_ActionDrawEllipseGradient(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    GR_Draw_Ellipse_Ext(b.x1, b.y1, b.x2, b.y2, (uint32_t)KZGetInt32(args, 4), (uint32_t)KZGetInt32(args, 5), false);
}

void F_ActionDrawLine(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    GR_Draw_Line(b.x1, b.y1, b.x2, b.y2);
}

void F_ActionDrawArrow(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const SBox b = BoxArgs(self, args);
    // The fifth argument is a size and not a coordinate, so the relative flag leaves it alone.
    GR_Draw_Arrow(b.x1, b.y1, b.x2, b.y2, KZGetFloat(args, 4));
}

void F_ActionColor(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_draw_set_colour(KZGetInt32(args, 0)); }

void F_ActionFont(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // One action sets two pieces of text state, the font and the horizontal alignment, which the
    // text actions then use without naming them.
    GR_Text_Set_Font(KZGetInt32(args, 0));
    GR_Text_Set_HAlign(KZGetInt32(args, 1));
}

void F_ActionFullscreen(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    KZQSL_action_fullscreen(KZGetInt32(args, 0));
}

void F_ActionSnapshot(RValue&, CInstance*, CInstance*, int, RValue* args) { Command_ScreenShot(Arg_Text(args, 0)); }

void F_ActionEffect(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int kind = KZGetInt32(args, 0);
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    const int size = KZGetInt32(args, 3);
    const uint32_t colour = (uint32_t)KZGetInt32(args, 4);
    const bool above = KZGetBool(args, 5);
    Action_Relative(self, x, y);
    // The first parameter has the opposite sense to the action's argument, so the flag is
    // inverted: above = false passes true.
    Effect_Create(!above, kind, x, y, size, colour);
}

// The functions read args by index without looking at the count they receive, so each count must
// cover the highest index used: action_effect reads args[5] and declares 6. Row order is part of
// the call-index order, so inserting or moving a row shifts the indices of those after it.
const SFunctionEntry s_other[] = {
    {"action_cd_play", F_ActionCdPlay, 2, true},
    {"action_cd_stop", F_ActionCdStop, 0, true},
    {"action_cd_pause", F_ActionCdPause, 0, true},
    {"action_cd_resume", F_ActionCdResume, 0, true},
    {"action_cd_present", F_ActionCdPresent, 0, true},
    {"action_cd_playing", F_ActionCdPlaying, 0, true},
    {"action_set_cursor", F_ActionSetCursor, 2, true},
    {"action_webpage", F_ActionWebpage, 1, true},
    {"action_draw_sprite", F_ActionDrawSprite, 4},
    {"action_draw_background", F_ActionDrawBackground, 4},
    {"action_draw_text", F_ActionDrawText, 3},
    {"action_draw_text_transformed", F_ActionDrawTextTransformed, 6, true},
    {"action_draw_rectangle", F_ActionDrawRectangle, 5},
    {"action_draw_gradient_hor", F_ActionDrawGradientHor, 6, true},
    {"action_draw_gradient_vert", F_ActionDrawGradientVert, 6, true},
    {"action_draw_ellipse", F_ActionDrawEllipse, 5},
    {"action_draw_ellipse_gradient", F_ActionDrawEllipseGradient, 6, true},
    {"action_draw_line", F_ActionDrawLine, 4},
    {"action_draw_arrow", F_ActionDrawArrow, 5},
    {"action_color", F_ActionColor, 1},
    {"action_colour", F_ActionColor, 1},
    {"action_font", F_ActionFont, 2},
    {"action_fullscreen", F_ActionFullscreen, 1},
    {"action_snapshot", F_ActionSnapshot, 1, true},
    {"action_effect", F_ActionEffect, 6, true},
};

} // namespace

// This family is registered last by InitActionFunctions, so rows added at its end do not move the
// index of any other action.
void AddActionOtherFunctions() { Family_Register(s_other, std::size(s_other)); }

void KZQSL_action_fullscreen(int action)
{
    // Only 1 and 2 name a mode. Any other number, 0 and negatives included, reads the present mode
    // and sets its opposite, so repeating the call switches back and forth.
    if (action == FULLSCREEN_OFF)
        GR_Window_Set_FullScreen(false);
    else if (action == FULLSCREEN_ON)
        GR_Window_Set_FullScreen(true);
    else
        GR_Window_Set_FullScreen(!GR_Window_Get_FullScreen());
}
