// The splash_ script functions and show_image, show_video and show_text: the settings of the
// splash screens and the shows themselves, which this platform does not draw. The settings are
// kept for completeness; nothing reads them here. InitInteractionFunctions registers them.
#pragma once

#include "core/Functions.h"

// The splash settings.
extern char* splash_opt_caption; // memory-manager copy, null until set
extern bool splash_opt_fullscreen;
extern int splash_opt_width;
extern int splash_opt_height;
extern bool splash_opt_adapt;
extern bool splash_opt_showborder;
extern bool splash_opt_ontop;
extern int splash_opt_backcol;
extern bool splash_opt_inmain;
extern double splash_opt_scale;
extern bool splash_opt_showcursor;
extern bool splash_opt_modal;
extern bool splash_opt_stop_key;
extern bool splash_opt_stop_mouse;

// Registers the thirteen splash_set_ functions, the three splash_show_ functions, show_image,
// show_video and show_text.
void AddSplashFunctions();

// show_video(file, full screen, loop): the splash options, the show and its failure message.
void F_ShowVideo(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
