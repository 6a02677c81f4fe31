// The game-service layer's life: the start once an application id is known, the pump of the
// client library once per step, the shutdown, and the state every service and script function
// tests first.
#pragma once

// g_SteamWorkshop, the flag of workshop builds, is one of the game's flags.
#include "core/GameFlags.h"

// The application id: 0 none; positive a development id (from the header); negative a release
// id stored negated (from the "KZMacSteamId" setting).
extern int g_SteamAppId;
// An id was present when the start ran.
extern bool g_bUseSteam;
// The start succeeded (until the shutdown).
extern bool g_bSteamInitialised;
// A start failed: no other start is tried in this process.
extern bool g_bSteamInitFailed;

// The release id setting's text: a non-zero decimal number becomes the (negated) id and the
// layer starts.
void MacAppSteamInit(const char* text);
// Starts the layer when an id is known and no start has run or failed yet.
void Steam_Init();
// Once per step: the library's callbacks and call results, then the pending statistics store.
void Steam_Process();
// Ends the services and the library's session (when started); a later start may run again.
void Steam_Shutdown();
// Whether the layer is started.
bool Steam_IsInitialised();
