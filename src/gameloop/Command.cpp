// Instance actions and game flow commands.
// TODO(issue 10): placeholder; the room is not checked against the room table yet.

#include "gameloop/Command.h"

#include "gameloop/Run.h"

void Command_GotoRoom(int room)
{
    New_Room = room;
    Transition_Kind = 0;
}
