// The game's life: the pending room code.
// TODO(issue 9): placeholder until rooms and the game's life exist.

#include "gameloop/Run.h"

int New_Room = -1;
