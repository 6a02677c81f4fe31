// Splash screens for scripts: the settings are stored, and the shows go to the game loop's
// splash functions, which on this platform show nothing and succeed; each show clears the
// input state afterwards.

#include "gameplay/SplashFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/GraphicsStart.h"
#include "platform/IO.h"

#include <iterator>

// Keeps the splash settings in globals and turns script calls into changes to them or into shows.
// The splash_set_ handlers only store, while the splash_show_ handlers pass their arguments to
// ShowVideo, ShowImage or ShowText under the settings as they stand. The show_ handlers first
// overwrite the full-screen pair through SetFullScreen, and that change stays for later shows.
// Scripts reach the handlers through s_functions once AddSplashFunctions has registered it.
char* splash_opt_caption = nullptr;
bool splash_opt_fullscreen = false;
int splash_opt_width = 640;
int splash_opt_height = 480;
bool splash_opt_adapt = true;
bool splash_opt_showborder = true;
bool splash_opt_ontop = true;
int splash_opt_backcol = 0;
bool splash_opt_inmain = true;
double splash_opt_scale = -1.0;
bool splash_opt_showcursor = true;
bool splash_opt_modal = true;
bool splash_opt_stop_key = true;
bool splash_opt_stop_mouse = true;

namespace {

void F_SplashSetCaption(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The old copy is released before its pointer is overwritten, or it would leak; the new text
    // is duplicated because the setting outlives this call.
    MemoryManager::Free(splash_opt_caption);
    splash_opt_caption = KZStrDup(KZGetString(args, 0));
}

// A bool setting stored from argument 0.
template <bool* Setting>
void F_SplashSetBool(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    *Setting = KZGetBool(args, 0);
}

void F_SplashSetSize(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    splash_opt_width = KZGetInt32(args, 0);
    splash_opt_height = KZGetInt32(args, 1);
}

void F_SplashSetColor(RValue&, CInstance*, CInstance*, int, RValue* args) { splash_opt_backcol = KZGetInt32(args, 0); }

// Read as a double, so a fractional scale survives, unlike the whole-number size and colour.
void F_SplashSetScale(RValue&, CInstance*, CInstance*, int, RValue* args) { splash_opt_scale = KZGetReal(args, 0); }

// The shows: a failure is reported without ending the game.
void ShowVideo(const char* name, bool loop)
{
    if (!Splash_Show_Movie(name, loop))
        Error_Show_Action("Video file not found (or name too long).", false);
    // Runs after a failed show as well as a successful one, once the failure has been reported.
    IO_Clear();
}

void ShowImage(const char* name, int delay)
{
    if (!Splash_Show_Image(name, delay))
        Error_Show_Action("Image file not found.", false);
    IO_Clear();
}

void ShowText(const char* name, int delay)
{
    if (!Splash_Show_Text(name, delay))
        Error_Show_Action("Text file not found.", false);
    IO_Clear();
}

void F_SplashShowVideo(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ShowVideo(KZGetString(args, 0), KZGetBool(args, 1));
}

void F_SplashShowImage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ShowImage(KZGetString(args, 0), KZGetInt32(args, 1));
}

void F_SplashShowText(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ShowText(KZGetString(args, 0), KZGetInt32(args, 1));
}

// show_image, show_video and show_text: argument 1 chooses full screen (else the game window).
void SetFullScreen(RValue* args)
{
    splash_opt_fullscreen = KZGetBool(args, 1);
    // The two flags are kept opposite: argument 1 true gives fullscreen true and inmain false.
    // This replaces whatever splash_set_fullscreen or splash_set_main stored before.
    splash_opt_inmain = !splash_opt_fullscreen;
}

void F_ShowImage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Must come before the show, since ShowImage takes only the name and delay and the window
    // choice travels through the globals.
    SetFullScreen(args);
    ShowImage(KZGetString(args, 0), KZGetInt32(args, 2));
}

void F_ShowText(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SetFullScreen(args);
    // The colour takes argument 2, so the delay moves to argument 3, where show_image has it at 2.
    // The colour stays set afterwards.
    splash_opt_backcol = KZGetInt32(args, 2);
    ShowText(KZGetString(args, 0), KZGetInt32(args, 3));
}

// The number in each row is one more than the highest argument index its handler reads: show_text
// reads up to args[3], so 4. Keep them in step when a handler changes.
const SFunctionEntry s_functions[] = {
    {"splash_set_caption", F_SplashSetCaption, 1, true},
    {"splash_set_fullscreen", F_SplashSetBool<&splash_opt_fullscreen>, 1, true},
    {"splash_set_border", F_SplashSetBool<&splash_opt_showborder>, 1, true},
    {"splash_set_size", F_SplashSetSize, 2, true},
    {"splash_set_adapt", F_SplashSetBool<&splash_opt_adapt>, 1, true},
    {"splash_set_top", F_SplashSetBool<&splash_opt_ontop>, 1, true},
    {"splash_set_color", F_SplashSetColor, 1, true},
    {"splash_set_main", F_SplashSetBool<&splash_opt_inmain>, 1, true},
    {"splash_set_scale", F_SplashSetScale, 1, true},
    {"splash_set_cursor", F_SplashSetBool<&splash_opt_showcursor>, 1, true},
    {"splash_set_interrupt", F_SplashSetBool<&splash_opt_modal>, 1, true},
    {"splash_set_stop_key", F_SplashSetBool<&splash_opt_stop_key>, 1, true},
    {"splash_set_stop_mouse", F_SplashSetBool<&splash_opt_stop_mouse>, 1, true},
    {"splash_show_video", F_SplashShowVideo, 2, true},
    {"splash_show_image", F_SplashShowImage, 2, true},
    {"splash_show_text", F_SplashShowText, 2, true},
    {"show_image", F_ShowImage, 3, true},
    {"show_video", F_ShowVideo, 3, true},
    {"show_text", F_ShowText, 4, true},
};

} // namespace

// Defined outside the unnamed namespace because the header declares it for other files; the table
// above can name it through that declaration.
void F_ShowVideo(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    SetFullScreen(args);
    ShowVideo(KZGetString(args, 0), KZGetBool(args, 2));
}

// The row count comes from the array itself, so a new row needs no change here.
void AddSplashFunctions() { Family_Register(s_functions, std::size(s_functions)); }
