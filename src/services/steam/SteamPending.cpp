// The cloud-file, screenshot and workshop services' start and end.
// TODO(steam cloud and workshop): placeholders until those services are built.

#include "services/steam/SteamServices.h"

void Steam_RemoteStorage_Init() {}
void Steam_RemoteStorage_Shutdown() {}
void Steam_Screenshots_Init() {}
void Steam_Screenshots_Shutdown() {}
void Steam_UGC_Init() {}
void Steam_UGC_Shutdown() {}
