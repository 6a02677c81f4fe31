// The steam_ family's registration. The layer starts first: the header has stored a
// development id by now, and a release id may have started it already.
// TODO(steam cloud and workshop): the steam_ functions are registered with the cloud and
// workshop families, in the family's one order.

#include "gameloop/QSLFunctions.h"
#include "services/Steam.h"

void InitSteamFunctions() { Steam_Init(); }
