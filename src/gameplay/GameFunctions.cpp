// Game flow script functions.
// TODO: placeholder until the gameplay script functions exist.

#include "gameplay/GameFunctions.h"

#include "gameloop/Run.h"

void KZQSL_game_end() { New_Room = -100; }
