// The command line: its tokens and the settings its words change. The shell hands over the
// process arguments as words (or one text, which is cut into tokens: blanks separate, double
// quotes group and are dropped).
#pragma once

// Every token read, switches and their arguments alike, copied, in order.
extern int g_nArgC;
extern char** g_pArgV;
// "-exit" game to start when this one ends; "-dir" directory (kept, read by nothing).
extern char* g_pExitGame_CMD;
extern char* g_pExitDir_CMD;
// Input recording or playback ("-record", "-playback"), one file name for both.
extern char* g_pIO_RecordFileName;
extern bool g_IO_Record;
extern bool g_IO_Playback;
// The launch argument of a "wzplayer:" link.
extern char* g_pPlayerLaunchArg;
// "-profiledump" file and interval.
extern char* g_ProfileDumpFileName;
extern int g_ProfileDumpInterval;
// "-sleepmargin": stored only.
extern int g_SleepMargin;
extern bool g_OverrideSleepMargin;
// "-output" and "-debugoutput" files.
extern bool g_ConsoleOutput;
extern char* g_ConsoleOutputFileName;
extern bool g_DebugConsoleOutput;
extern char* g_DebugConsoleOutputFileName;
// Debug mode ("-debug" before "-game", or "Debug" in options.ini).
extern bool DebugMode;
// "-inawindow": the full-screen flags of header and options are ignored.
extern bool g_fInAWindow;
// "-headless": no window, no splash, no error window, no default output; the process exits
// with status 0 right after the first room's creation code.
extern bool g_fHeadless;
extern bool g_fExitAfterFirstRoomCreationCode;
extern bool g_fInhibitDefaultOutput;
extern bool g_fDisableWindow;
// Graphics and input switches, read by the graphics back end and the input layer.
extern bool g_SoftwareVertexProcessing;
extern bool g_IntelHWMode;
extern bool g_bManualClear;
extern bool g_bVanillaGFX;
extern bool g_OverrideVBmethod;
extern bool g_UseSingleDynamicVB;
extern bool g_UseDrawPrimitiveUP;
extern bool g_CompressTextures;
extern bool g_ManualVSync;
extern bool g_NoDirectInput;
// "-networkdebug".
extern bool g_DebugNetworkOutput;

// Cuts text into tokens and acts on them (see ProcessCommandArguments). Null: only the reset.
void ProcessCommandLine(const char* text);
// Acts on the words in order (each word one token, never cut again): resets the switches,
// records every word in g_pArgV and applies the known switches.
void ProcessCommandArguments(int argc, const char* const* argv);
// Reads one token of text from position pos, appends a copy to g_pArgV and returns the
// position after it.
int GetNextCmd(int pos, const char* text);
// Frees the recorded tokens and the names the command line set.
void CommandLine_Free();
// Called right after the first room's creation code: in headless mode the process ends there
// with status 0.
void CommandLine_AfterFirstRoomCreationCode();
