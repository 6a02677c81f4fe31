// The built-in functions of the platform-service module, as its registration table binds
// them: the platform information (PlatformInfo.cpp), achievements (AchievementFunctions.cpp),
// cloud saves and virtual keys (CloudFunctions.cpp), digests (DigestFunctions.cpp), URLs
// (UrlFunctions.cpp), orientation and power saving (OrientationFunctions.cpp), device mice
// (DeviceMouse.cpp), the GUI layer and application surface (ApplicationFunctions.cpp), the
// player (Player.cpp) and the stubs of the services this platform does not have
// (PlatformStubs.cpp). Each is a TRoutine.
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

// ---- Achievements, leaderboards and challenges ----

ZUMO_ROUTINE(F_Zumo_LoginAchievements);
ZUMO_ROUTINE(F_Zumo_LogoutAchievements);
ZUMO_ROUTINE(F_Zumo_AchievementsAvailable);        // 1 when an online system is present
ZUMO_ROUTINE(F_Zumo_PostAchievement);              // (id, value): 0; checked, then to the backend
ZUMO_ROUTINE(F_Zumo_IncrementAchievement);
ZUMO_ROUTINE(F_Zumo_PostScore);
ZUMO_ROUTINE(F_Zumo_AchievementEvent);             // 0
ZUMO_ROUTINE(F_Zumo_AchievementReset);
ZUMO_ROUTINE(F_Zumo_AchievementsShowAchievements);
ZUMO_ROUTINE(F_Zumo_AchievementsShow);
ZUMO_ROUTINE(F_Zumo_AchievementsShowLeaderboards);
ZUMO_ROUTINE(F_Zumo_AchievementsLoadFriends);
ZUMO_ROUTINE(F_Zumo_AchievementLoadLeaderboard);   // 0
ZUMO_ROUTINE(F_Zumo_Achievement_GetPic);
ZUMO_ROUTINE(F_Zumo_Achievement_GetInfo);          // 0
ZUMO_ROUTINE(F_Zumo_AchievementLoadProgress);      // 0
ZUMO_ROUTINE(F_Zumo_AchievementSendChallenge);     // 0
ZUMO_ROUTINE(F_Zumo_AchievementGetChallenges);
ZUMO_ROUTINE(F_Zumo_AchievementShowChallengeNotifications);
ZUMO_ROUTINE(F_Zumo_Achievement_IsOnline);         // the login status
ZUMO_ROUTINE(F_Zumo_OF_StartDashboard);
ZUMO_ROUTINE(F_Zumo_OF_AddAchievement);
ZUMO_ROUTINE(F_Zumo_OF_AddLeaderboard);
ZUMO_ROUTINE(F_Zumo_OF_SendChallenge);
ZUMO_ROUTINE(F_Zumo_OF_SendInvite);
ZUMO_ROUTINE(F_Zumo_OF_SendSocial);
ZUMO_ROUTINE(F_Zumo_OF_SetURL);
ZUMO_ROUTINE(F_Zumo_OF_AcceptChallenge);           // ""
ZUMO_ROUTINE(F_Zumo_OF_SendChallengeResult);

// ---- Cloud saves and virtual keys ----

ZUMO_ROUTINE(F_Zumo_CloudFileSave);    // the request id, 0 on failure
ZUMO_ROUTINE(F_Zumo_CloudStringSave);  // the request id, 0 on failure
ZUMO_ROUTINE(F_Zumo_CloudSynchronise); // the request id
ZUMO_ROUTINE(F_IO_AddVirtualKey);      // handle 1 to 128, -1 when the table is full
ZUMO_ROUTINE(F_IO_DeleteVirtualKey);
ZUMO_ROUTINE(F_IO_ShowVirtualKey);
ZUMO_ROUTINE(F_IO_HideVirtualKey);

// ---- Encodings, digests and URLs ----

ZUMO_ROUTINE(F_Zumo_Base64Encode);
ZUMO_ROUTINE(F_Zumo_Base64Decode);  // cut at the first zero byte
ZUMO_ROUTINE(F_Zumo_MD5Utf8);       // lowercase hex
ZUMO_ROUTINE(F_Zumo_MD5Unicode);
ZUMO_ROUTINE(F_Zumo_MD5File);       // "" for a missing file
ZUMO_ROUTINE(F_Zumo_SHA1Utf8);
ZUMO_ROUTINE(F_Zumo_SHA1Unicode);
ZUMO_ROUTINE(F_Zumo_SHA1File);
ZUMO_ROUTINE(F_Zumo_OpenURL);       // 0
ZUMO_ROUTINE(F_Zumo_OpenURL_ext);
ZUMO_ROUTINE(F_Zumo_OpenURL_full);
ZUMO_ROUTINE(F_Zumo_GetDomain);     // "localhost"

// ---- Orientation and power saving ----

ZUMO_ROUTINE(F_Zumo_LockOrientation); // 0
ZUMO_ROUTINE(F_Zumo_PowersaveEnable);

// ---- Device mice, GUI layer, application surface and player ----

ZUMO_ROUTINE(F_Zumo_MouseCheckButton); // (device, button): 1 or 0
ZUMO_ROUTINE(F_Zumo_MouseCheckButtonPressed);
ZUMO_ROUTINE(F_Zumo_MouseCheckButtonReleased);
ZUMO_ROUTINE(F_Zumo_MouseX);           // room coordinates
ZUMO_ROUTINE(F_Zumo_MouseY);
ZUMO_ROUTINE(F_Zumo_MouseXRaw);        // window coordinates
ZUMO_ROUTINE(F_Zumo_MouseYRaw);
ZUMO_ROUTINE(F_MouseXToGUI);           // GUI coordinates; undefined for a device outside 0 to 9
ZUMO_ROUTINE(F_MouseYToGUI);
ZUMO_ROUTINE(F_Zumo_SetGUISize);       // 0
ZUMO_ROUTINE(F_Zumo_SetGUIMaximise);
ZUMO_ROUTINE(F_Zumo_GetGUIWidth);
ZUMO_ROUTINE(F_Zumo_GetGUIHeight);
ZUMO_ROUTINE(F_AppSurfaceEnable);
ZUMO_ROUTINE(F_AppSurfaceIsEnabled);   // 1 or 0
ZUMO_ROUTINE(F_QSLApplicationSurfaceDrawEnable);
ZUMO_ROUTINE(F_ApplicationGetPos);     // [x, y, width, height]
ZUMO_ROUTINE(F_QSLReleaseMode);
ZUMO_ROUTINE(F_PlayerRun);
ZUMO_ROUTINE(F_PlayerRestarted);       // 1 or 0
ZUMO_ROUTINE(F_PlayerGetLaunchArgs);   // string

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
