// The player script functions' requests.
// TODO: placeholder until platform services exist.

#include "services/Player.h"

char* g_pExecuteGame = nullptr;
char* g_pExitGame = nullptr;
