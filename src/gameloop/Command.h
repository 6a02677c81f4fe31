// Instance actions and game flow commands: room changes are requests that the frame acts on.
// TODO(issue 10): placeholder until the commands exist: only the room and game requests.
#pragma once

// Requests a change to room (the pending room code becomes room, the transition kind 0).
void Command_GotoRoom(int room);
// Requests the room before / after the running one in the room order; at the first / last
// room a fatal error that ends the run.
void Command_PreviousRoom();
void Command_NextRoom();
// Requests the running room again.
void Command_CurrentRoom();
// Requests the end (-100) or a restart (-200) of the game.
void Command_EndGame();
void Command_RestartGame();
