// The Steam services layer.
// TODO: placeholder until Steam services exist: only the workshop flag.
#pragma once

// Set by the Steam layer for workshop builds; the calling-convention constants are left out
// while it is set.
extern bool g_SteamWorkshop;
// The Steam application id of the header (0 = none).
extern int g_SteamAppId;

// Shutdown.
void Steam_Shutdown();
