// Game flow script functions.
// TODO: placeholder until the gameplay script functions exist.
#pragma once

// Requests the end of the game (the pending room code becomes -100).
void KZQSL_game_end();
