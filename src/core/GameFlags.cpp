// Storage of the loaded game's flags; the header reader sets them.
#include "core/GameFlags.h"

bool g_isTolvar = false;
bool g_fJSGarbageCollection = false;
bool g_subFunctionsOption = false;
bool option_variableerrors = false;
int g_wadVersion = 0;
bool option_use_fast_collision = false;
