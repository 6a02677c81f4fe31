// The player functions: another game file the runner starts when this one ends, and the game
// to come back to afterwards. The main loop ends the run after the step in which
// g_pExecuteGame is set, and the restart consumes these fields.
#pragma once

// Another game to run next and the game to run after that (memory-manager copies; null: none).
extern char* g_pExecuteGame;
extern char* g_pExitGame;
// The save folder named for the next game (a memory-manager copy of its save-area path; null:
// none). Kept for the next game; nothing on this platform reads it.
extern char* g_pNextSaveDirectory;
