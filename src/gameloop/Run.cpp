// The game's life: the pending room code and the running room.
// TODO(issue 9): placeholder until rooms and the game's life exist.

#include "gameloop/Run.h"

int New_Room = -1;
CRoom* Run_Room = nullptr;
