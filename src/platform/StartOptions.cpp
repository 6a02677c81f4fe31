// The start-up options, at their values before the command line is read.

#include "platform/StartOptions.h"

// Gives the option variables the values they hold until something sets them: null texts, zero
// numbers and cleared switches, except g_UseSingleDynamicVB and g_fVMUse, which start true.
// Nothing is parsed or allocated here. g_nArgC and g_pArgV must change together, since ParamStr
// checks its index against the count before it reads the array.
int g_nArgC = 0;
char** g_pArgV = nullptr;
char* g_pExitGame_CMD = nullptr;
char* g_pExitDir_CMD = nullptr;
char* g_pIO_RecordFileName = nullptr;
bool g_IO_Record = false;
bool g_IO_Playback = false;
char* g_pPlayerLaunchArg = nullptr;
char* g_ProfileDumpFileName = nullptr;
int g_ProfileDumpInterval = 0;
int g_SleepMargin = 0;
bool g_OverrideSleepMargin = false;
bool g_ConsoleOutput = false;
char* g_ConsoleOutputFileName = nullptr;
bool g_DebugConsoleOutput = false;
char* g_DebugConsoleOutputFileName = nullptr;
bool DebugMode = false;
bool g_fInAWindow = false;
bool g_fHeadless = false;
bool g_fExitAfterFirstRoomCreationCode = false;
bool g_fInhibitDefaultOutput = false;
bool g_fDisableWindow = false;
bool g_SoftwareVertexProcessing = false;
bool g_IntelHWMode = false;
bool g_bManualClear = false;
bool g_bVanillaGFX = false;
bool g_OverrideVBmethod = false;
bool g_UseSingleDynamicVB = true;
bool g_UseDrawPrimitiveUP = false;
bool g_CompressTextures = false;
bool g_ManualVSync = false;
bool g_NoDirectInput = false;
bool g_DebugNetworkOutput = false;
bool g_fVMUse = true;
