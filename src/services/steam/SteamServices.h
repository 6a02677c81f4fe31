// The game-service operations behind the steam_ script functions: user, friends, overlay,
// languages and the start and end of every service. Each expects a started layer (the script
// functions test it first) and gives its failure value when the client lacks the interface.
#pragma once

#include <cstdint>

// ---- Friends callbacks (the overlay-active flag) ----

void Steam_Friends_Init();
void Steam_Friends_Shutdown();

// ---- User, utilities, applications ----

// Whether the user is logged on.
bool Steam_User_IsLoggedOn();
// The user's 64-bit id (0 without the user interface).
uint64_t Steam_User_GetSteamID();
// The low 32 bits of the user's id.
uint32_t Steam_User_GetAccountID();
// The running application's id.
uint32_t Steam_Utils_GetAppId();
// Whether the overlay can be shown (false without the utilities interface).
bool Steam_Utils_IsOverlayEnabled();
// The game's current language and the languages it has (null when unknown).
const char* Steam_Apps_CurrentGameLanguage();
const char* Steam_Apps_AvailableGameLanguages();

// ---- Friends and overlay ----

// The user's persona name ("Unknown" without the friends interface).
const char* Steam_Friends_GetPersonaName();
// Another user's persona name as a request: a new request id; when the client knows the name
// already, a "user_persona_name" event with that id is queued.
int Steam_Friends_GetUserPersonaName(uint64_t id);
// Opens the overlay on page 0 to 5 ("Friends" ... "Achievements"): 1; 0 for another page or
// without the friends interface.
int Steam_Friends_ActivateGameOverlay(int32_t page);
// Whether the overlay shows now (false without the friends callbacks).
bool Steam_Friends_IsOverlayActive();
// Opens the overlay on a web page, a user dialog or the application's store page: 1.
int Steam_Friends_ActivateOverlayBrowser(const char* url);
int Steam_Friends_ActivateOverlayUser(const char* dialog, uint64_t id);
int Steam_Friends_ActivateOverlayStore(uint32_t app);

// ---- Cloud files, screenshots and workshop items ----

void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();
