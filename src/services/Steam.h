// Steam services: what the header and the command line set.
// TODO: placeholder until Steam services exist.
#pragma once

// The Steam application id of the header (0 = none).
extern int g_SteamAppId;
// "-steam" or the header's Workshop flag: the external-call functions and their constants
// are not registered.
extern bool g_SteamWorkshop;

// Shutdown.
void Steam_Shutdown();
