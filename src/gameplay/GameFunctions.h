// The game-world family of script functions: movement, paths and motion planning, collisions
// and instances, room and game flow, saved games and geometry. InitGameFunctions (declared
// with the other families in gameloop/QSLFunctions.h) registers them all, in one order that
// gives them call indices 0 to 93 (to 92 in the new format). The room and game flow functions
// only request a change; the frame carries it out at its end.
#pragma once

// Direct entries for compiled code, as the script functions.
// Requests the room before the current one in the room order (fatal in the first room).
void KZQSL_room_goto_previous();
// Requests the room after the current one (fatal in the last room).
void KZQSL_room_goto_next();
// Requests the current room again.
void KZQSL_room_restart();
// Requests the end of the game (the pending room code becomes -100).
void KZQSL_game_end();
// Requests a restart of the game (-200).
void KZQSL_game_restart();
