// Steam services.
// TODO: placeholder until Steam services exist.

#include "services/Steam.h"

int g_SteamAppId = 0;
bool g_SteamWorkshop = false;

void Steam_Shutdown() {}
