// The built-in functions of the platform-service module, as its registration table binds
// them: the platform information (PlatformInfo.cpp) and the stubs of the services this
// platform does not have (PlatformStubs.cpp). Each is a TRoutine.
#pragma once

#include "core/Functions.h"

// The last tilt reading and whether an on-screen keypad is open; nothing on this platform
// changes them.
extern float g_AccelX;
extern float g_AccelY;
extern float g_AccelZ;
extern bool g_fKeypadOpen;

#define ZUMO_ROUTINE(name) void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

// ---- Platform information ----

ZUMO_ROUTINE(F_Zumo_GetPlatform);        // 1, as os_type
ZUMO_ROUTINE(F_Zumo_GetDevice);          // -1
ZUMO_ROUTINE(F_Zumo_GetCPUDetails);      // 0
ZUMO_ROUTINE(F_Zumo_GetTimer);           // microseconds since the clock started
ZUMO_ROUTINE(F_Zumo_GetConfig);          // the header's configuration name
ZUMO_ROUTINE(F_Zumo_OsGetInfo);          // a new ds_map of the OpenGL strings
ZUMO_ROUTINE(F_Zumo_GetLanguage);        // "en"
ZUMO_ROUTINE(F_Zumo_GetRegion);          // "GB"
ZUMO_ROUTINE(F_Zumo_IsNetworkConnected); // 1 or 0
ZUMO_ROUTINE(F_Zumo_OSHasFocus);         // 1
ZUMO_ROUTINE(F_CodeIsCompiled);          // 1
ZUMO_ROUTINE(F_Zumo_GetDPIX);            // the display's dots per inch, 0 without a window
ZUMO_ROUTINE(F_Zumo_GetDPIY);
ZUMO_ROUTINE(F_Zumo_GetTiltX);           // the tilt reading
ZUMO_ROUTINE(F_Zumo_GetTiltY);
ZUMO_ROUTINE(F_Zumo_GetTiltZ);
ZUMO_ROUTINE(F_Zumo_IsKeypadOpen);       // 1 or 0
ZUMO_ROUTINE(F_Zumo_OSPauseEvent);       // 1 during the step after a pause notice, else 0

// ---- Stubs ----

ZUMO_ROUTINE(F_Stub_Undefined);                  // leaves the result undefined
ZUMO_ROUTINE(F_Stub_Zero);                       // 0
ZUMO_ROUTINE(F_Stub_EmptyString);                // ""
ZUMO_ROUTINE(F_Platform_Function_Not_Supported); // -1, whatever the arguments
ZUMO_ROUTINE(F_Zumo_EnableAds);                  // reads two integers
ZUMO_ROUTINE(F_Ads_Enable);                      // reads x, y and the slot
ZUMO_ROUTINE(F_Zumo_DisableAds);                 // checks the slot (0 without an argument)
ZUMO_ROUTINE(F_Ads_Move);                        // checks the slot (argument 2), reads x and y
ZUMO_ROUTINE(F_Ads_GetDisplaySize);              // checks the slot; 0
ZUMO_ROUTINE(F_Ads_Event);                       // reads a text
ZUMO_ROUTINE(F_Zumo_LeaveRating);                // reads four texts
ZUMO_ROUTINE(F_Facebook_Login);                  // reads two integers; 0
ZUMO_ROUTINE(F_Facebook_Status);                 // "IDLE"
ZUMO_ROUTINE(F_Facebook_GraphRequest);           // reads two texts and two integers; 0
ZUMO_ROUTINE(F_Facebook_Dialog);                 // reads a text and two integers; 0
ZUMO_ROUTINE(F_Facebook_PostMessage);            // reads seven texts; 0
ZUMO_ROUTINE(F_Facebook_SendInvite);             // reads four texts and an integer; 0
ZUMO_ROUTINE(F_Analytics_Event);                 // reads the event name
ZUMO_ROUTINE(F_Analytics_EventExt);              // checks the name's key and number pairs
ZUMO_ROUTINE(F_Immersion_PlayEffect);            // reads the effect number
ZUMO_ROUTINE(F_Tombforge);                       // a string without text
ZUMO_ROUTINE(F_WinPhone_TileTitle);              // one text: the not-supported line, else usage
ZUMO_ROUTINE(F_WinPhone_TileBackTitle);
ZUMO_ROUTINE(F_WinPhone_TileBackContent);
ZUMO_ROUTINE(F_WinPhone_TileBackContentWide);
ZUMO_ROUTINE(F_WinPhone_TileFrontImage);
ZUMO_ROUTINE(F_WinPhone_TileFrontImageSmall);
ZUMO_ROUTINE(F_WinPhone_TileFrontImageWide);
ZUMO_ROUTINE(F_WinPhone_TileBackImage);
ZUMO_ROUTINE(F_WinPhone_TileBackImageWide);
ZUMO_ROUTINE(F_WinPhone_TileIconImage);
ZUMO_ROUTINE(F_WinPhone_TileSmallIconImage);
ZUMO_ROUTINE(F_WinPhone_TileSmallBackgroundImage);
ZUMO_ROUTINE(F_WinPhone_TileUnchecked);          // the not-supported line, result undefined
ZUMO_ROUTINE(F_WinPhone_TileWideContent);        // the not-supported line; 0
ZUMO_ROUTINE(F_WinPhone_TileCycleImages);        // one to nine file names; 0

#undef ZUMO_ROUTINE
