// The game's life: the running room and the pending room code acted on at the end of the frame.
// TODO(issue 9): placeholder until rooms and the game's life exist.
#pragma once

class CRoom;

// -1 nothing pending; a room index; -100 end the game; -200 restart; -300 load; -400 end the run.
extern int New_Room;
// The running room, null outside rooms.
extern CRoom* Run_Room;
