// The Steam services layer.
// TODO: placeholder until Steam services exist.

#include "services/Steam.h"

bool g_SteamWorkshop = false;
int g_SteamAppId = 0;

void Steam_Shutdown() {}
