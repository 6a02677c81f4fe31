// Instance actions and game flow commands: room changes are requests that the frame acts on.
// TODO(issue 10): placeholder until the commands exist: only the room request.
#pragma once

// Requests a change to room (the pending room code becomes room, the transition kind 0).
void Command_GotoRoom(int room);
