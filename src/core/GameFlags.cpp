// Storage of the loaded game's flags; the header reader sets them.
#include "core/GameFlags.h"

bool g_isTolvar = false;
bool g_fJSGarbageCollection = false;
bool g_subFunctionsOption = false;
bool option_variableerrors = false;
bool g_DebugMode = true;
bool g_SteamWorkshop = false;
