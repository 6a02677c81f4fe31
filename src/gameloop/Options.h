// The game options: the options chunk ("OPTN", in an older and a newer layout) with the
// project's constants, their defaults, and the platform settings of "options.ini" (section
// "Mac").
#pragma once

#include "core/Constants.h"

#include <cstdint>

class IniFile;

extern bool option_fullscreen;
extern bool option_interpolate;
extern bool option_noborder;
extern bool option_showcursor;
extern int option_scale;
extern bool option_sizeable;
extern bool option_stayontop;
extern int option_windowcolor;
extern bool option_changeresolution;
extern int option_colordepth;
extern int option_resolution;
extern int option_frequency;
extern bool option_nobuttons;
extern int option_sync_vertex;
extern bool option_screenkey;
extern bool option_helpkey;
extern bool option_quitkey;
extern bool option_savekey;
extern bool option_screenshotkey;
extern bool option_closeesc;
extern int option_priority;
extern bool option_freeze;
extern bool option_showprogress;
// The load image: a pointer into the loaded file (null when none).
extern const uint8_t* option_WADloadimage;
extern bool option_loadtransparent;
extern int option_loadalpha;
extern bool option_scaleprogress;
extern bool option_writeerrors;
extern bool option_CreationEventOrder;
extern bool option_use_front_touch;
extern bool option_use_rear_touch;
extern bool option_use_fast_collision;
extern bool option_fast_collision_compatibility;
// The project's constants (option_const_name, option_const_val, option_const_numb) are
// declared with the constant list (core/Constants.h); Option_Load fills them.
// Default screen orientations of options.ini.
extern bool g_DefaultOrient_landscape;
extern bool g_DefaultOrient_landscapeFlipped;
extern bool g_DefaultOrient_portrait;
extern bool g_DefaultOrient_portraitFlipped;

// Every option back to its default (start of every data load).
void Option_Init();
// The "OPTN" reader. False for a malformed chunk.
bool Option_Load(const uint8_t* body, int size, const uint8_t* base);
// Frees the constant tables.
void Option_Quit();
// options.ini: the display name, copyright and version keys and the game service's release id
// ("KZMacSteamId", which starts the service), then the orientations, "Debug"
// and "Trace".
void Platform_SetupM(IniFile* ini);
void Platform_Setup(IniFile* ini);
