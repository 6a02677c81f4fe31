// The start-up options: the switches of the command line and what they set, read by the
// platform, the graphics back end and the input layer. The game loop's command line fills them
// (gameloop/CommandLine.h) before the shell starts the game.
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
// "-oldexec" clears it: bytecode does not run in the interpreter (a debug key flips it).
extern bool g_fVMUse;
